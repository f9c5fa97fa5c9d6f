// Classes and their members: .class with its flags, generic parameters, base type and interfaces; inside it
// fields, methods (their flags, signature, implementation flags and pinvokeimpl), nested classes, properties and
// events, .override, .param type, .pack and .size. A method's body is read by parse-body.cpp.
#include <unordered_map>

#include "metadata/image/attribute-flags.h"
#include "tools/cilasm/il.h"
#include "tools/cilasm/parser-internal.h"

namespace cilasm {

namespace {

// `impl_flags` with its code type replaced by `code_type`.
uint16_t code_type(uint16_t impl_flags, uint16_t code_type) {
  // The code type is a field of several bits, so the old value is cleared before the new one goes
  // in. Or-ing native (1) and then optil (2) without that would give 3, which is runtime.
  return (uint16_t)((impl_flags & ~VEXA_METHOD_IMPL_CODE_TYPE_MASK) | code_type);
}

}  // namespace

// Reads flag words in any order and stops, without consuming it, at the first token that is not
// one of them; that token starts the class name. The words "value" and "enum" have no bit of their
// own and go back to class_decl through value_ and enum_, which it resets before the call.
uint32_t Parser::type_visibility_and_flags(bool nested_allowed) {
  uint32_t f = 0;
  for (;;) {
    std::string_view w = cur_.text;
    if (cur_.kind != Tok::Id) break;
    // Visibility, layout and string format are fields of several bits, so each word clears its
    // field first and the last word of a group wins: "public private" ends as private. Words that
    // stand for a single bit are simply or-ed in.
    if (w == "public") f = (f & ~VEXA_TYPE_ATTR_VISIBILITY_MASK) | VEXA_TYPE_ATTR_PUBLIC;
    else if (w == "private") f = (f & ~VEXA_TYPE_ATTR_VISIBILITY_MASK) | VEXA_TYPE_ATTR_NOT_PUBLIC;
    else if (w == "nested" && nested_allowed) {
      adv();
      std::string_view v = cur_.text;
      uint32_t vis = v == "public"        ? VEXA_TYPE_ATTR_NESTED_PUBLIC
                     : v == "private"     ? VEXA_TYPE_ATTR_NESTED_PRIVATE
                     : v == "family"      ? VEXA_TYPE_ATTR_NESTED_FAMILY
                     : v == "assembly"    ? VEXA_TYPE_ATTR_NESTED_ASSEMBLY
                     : v == "famandassem" ? VEXA_TYPE_ATTR_NESTED_FAM_AND_ASSEM
                     : v == "famorassem"  ? VEXA_TYPE_ATTR_NESTED_FAM_OR_ASSEM
                                          : 0;
      // None of the nested visibilities has the value 0, so 0 can stand for "no match". The kind
      // is tested as well because a token of another kind may carry the same text.
      if (!vis || cur_.kind != Tok::Id) fail_here("a nested visibility");
      f = (f & ~VEXA_TYPE_ATTR_VISIBILITY_MASK) | vis;
    } else if (w == "auto") f = (f & ~VEXA_TYPE_ATTR_LAYOUT_MASK) | VEXA_TYPE_ATTR_AUTO_LAYOUT;
    else if (w == "sequential") f = (f & ~VEXA_TYPE_ATTR_LAYOUT_MASK) | VEXA_TYPE_ATTR_SEQUENTIAL_LAYOUT;
    else if (w == "explicit") f = (f & ~VEXA_TYPE_ATTR_LAYOUT_MASK) | VEXA_TYPE_ATTR_EXPLICIT_LAYOUT;
    else if (w == "ansi") f = (f & ~VEXA_TYPE_ATTR_STRING_FORMAT_MASK) | VEXA_TYPE_ATTR_ANSI_CLASS;
    else if (w == "unicode") f = (f & ~VEXA_TYPE_ATTR_STRING_FORMAT_MASK) | VEXA_TYPE_ATTR_UNICODE_CLASS;
    else if (w == "autochar") f = (f & ~VEXA_TYPE_ATTR_STRING_FORMAT_MASK) | VEXA_TYPE_ATTR_AUTO_CLASS;
    else if (w == "interface") f |= VEXA_TYPE_ATTR_INTERFACE | VEXA_TYPE_ATTR_ABSTRACT;
    else if (w == "abstract") f |= VEXA_TYPE_ATTR_ABSTRACT;
    else if (w == "sealed") f |= VEXA_TYPE_ATTR_SEALED;
    else if (w == "specialname") f |= VEXA_TYPE_ATTR_SPECIAL_NAME;
    else if (w == "rtspecialname") f |= VEXA_TYPE_ATTR_RT_SPECIAL_NAME;
    else if (w == "import") f |= VEXA_TYPE_ATTR_IMPORT;
    else if (w == "serializable") f |= VEXA_TYPE_ATTR_SERIALIZABLE;
    else if (w == "windowsruntime") f |= 0x4000;
    else if (w == "beforefieldinit") f |= VEXA_TYPE_ATTR_BEFORE_FIELD_INIT;
    else if (w == "forwarder") f |= VEXA_TYPE_ATTR_IS_TYPE_FORWARDER;
    else if (w == "value") value_ = true;
    else if (w == "enum") enum_ = true;
    else if (w == "flags") f |= (uint32_t)flags_operand(UINT32_MAX);
    else break;
    // One step serves all words. "nested" leaves the parser on its visibility word and
    // flags_operand leaves it on the ')', so this consumes the last token of those forms too.
    adv();
  }
  return f;
}

// .class ...
void Parser::class_decl(TypeDecl* enclosing) {
  Pos at = cur_.pos;
  Nesting level(*this, at);
  adv();
  // "extern" has this meaning only at the top level. Inside a class it is not looked for, and the
  // word goes on to the flag and name parsing.
  if (!enclosing && accept_id("extern")) return class_extern();
  value_ = enum_ = false;
  uint32_t flags = type_visibility_and_flags(enclosing != nullptr);
  // value_ and enum_ are parser state that the next .class overwrites, so they are copied into
  // locals at once.
  bool is_value = value_, is_enum = enum_;
  const uint32_t visibility = flags & VEXA_TYPE_ATTR_VISIBILITY_MASK;
  // The nested visibilities are numerically above public. The word "nested" is not taken as a flag
  // at the top level, so such a value gets here through "flags(N)", for instance flags(2).
  if (!enclosing && visibility > VEXA_TYPE_ATTR_PUBLIC) fail(at, "nested visibility on a top-level class");
  // A nested class may be written with a plain visibility or none. "public" (1) becomes nested
  // public; "private" or no word at all (0) becomes nested private.
  if (enclosing && visibility < VEXA_TYPE_ATTR_NESTED_PUBLIC)
    flags = (flags & ~VEXA_TYPE_ATTR_VISIBILITY_MASK) |
            (visibility == VEXA_TYPE_ATTR_PUBLIC ? VEXA_TYPE_ATTR_NESTED_PUBLIC : VEXA_TYPE_ATTR_NESTED_PRIVATE);
  auto t = std::make_unique<TypeDecl>();
  // The raw pointer stays valid after the unique_ptr moves into m_.types, because the object on
  // the heap does not move. Nested classes keep it as their `enclosing`.
  TypeDecl* td = t.get();
  td->pos = cur_.pos;
  td->flags = flags;
  std::string full = dotted();
  if (!enclosing) {
    full = ns_.empty() ? full : ns_ + "." + full;
    // The enclosing .namespace and a dotted class name are joined first and then split at the last
    // dot. With ns_ "A.B" and the name "C.D", the namespace is "A.B.C" and the name "D". A nested
    // class skips this: it keeps its dotted name whole and has no namespace.
    size_t dot = full.rfind('.');
    if (dot != std::string::npos) {
      td->ns = full.substr(0, dot);
      td->name = full.substr(dot + 1);
    } else {
      td->name = full;
    }
  } else {
    td->name = full;
  }
  td->enclosing = enclosing;
  if (cur_.punct("<")) td->generics = generic_params();
  if (accept_id("extends")) td->extends = type_spec();
  if (accept_id("implements")) {
    do td->implements.push_back(type_spec());
    while (accept(","));
  }
  // Only a class without "extends" gets a base here, and an interface gets none. "enum" is tested
  // before "value", so a type with both words derives from System.Enum.
  if (!td->extends && !(flags & VEXA_TYPE_ATTR_INTERFACE)) {
    TypeNode base;
    base.kind = TypeNode::Class;
    base.pos = td->pos;
    base.cls = std::make_shared<ClassName>();
    base.cls->scope = ClassName::Assembly;
    // The leading \x01 is what reflection_name tests to leave the assembly part off a type name,
    // so the two places must agree on it.
    base.cls->scope_name = "\x01corlib";  // the core library, whatever its name
    base.cls->path = {is_enum ? "System.Enum" : is_value ? "System.ValueType" : "System.Object"};
    base.cls->pos = td->pos;
    td->extends = base;
    // The sealed flag is added only together with the implied base; a type that names its base
    // keeps the flags as written.
    if (is_enum || is_value) td->flags |= VEXA_TYPE_ATTR_SEALED;
  }
  // A duplicate definition is reported by the emitter, which sees every file.
  m_.types.push_back(std::move(t));
  // The class is already in m_.types before its body is read, so an enclosing class comes before
  // its nested classes in that list. Moving the push below the body would reverse this order.
  if (enclosing) enclosing->nested.push_back(td);
  // Puts class_ back to the enclosing class when this function ends, also when a ParseError passes
  // through it. Otherwise the members after a failed nested class would be read with the wrong
  // current class.
  struct Restore {
    const TypeDecl*& current;
    const TypeDecl* outer;
    ~Restore() { current = outer; }
  } restore{class_, class_};
  class_ = td;
  expect("{");
  // A .custom opening a class body belongs to the class, never to the last
  // field or parameter of the class (or nested class) declared before it.
  field_list_ = nullptr;
  custom_target_ = nullptr;
  while (!cur_.punct("}") && cur_.kind != Tok::End) class_member(td);
  // The member loop also ends at the end of the input, so a missing brace is met here and does not
  // keep the loop running.
  expect("}");
  // Both may still point into this class. If it is nested, a .custom after its closing brace
  // belongs to the enclosing class, which class_member picks only when both are null.
  field_list_ = nullptr;
  custom_target_ = nullptr;
}

// Parses "<" modifiers name, ... ">", where the modifiers come before the name, may be in any
// order and may repeat; several constraint lists add up. The order of the result matters, since
// generic_by_ref resolves "[n]" by position.
std::vector<GenericParam> Parser::generic_params() {
  expect("<");
  std::vector<GenericParam> out;
  do {
    GenericParam g;
    g.pos = cur_.pos;
    for (;;) {
      if (accept("+")) g.flags |= VEXA_GENERIC_PARAM_COVARIANT;
      else if (accept("-")) g.flags |= VEXA_GENERIC_PARAM_CONTRAVARIANT;
      else if (accept_id("class")) g.flags |= VEXA_GENERIC_PARAM_REFERENCE_TYPE_CONSTRAINT;
      else if (accept_id("valuetype")) g.flags |= VEXA_GENERIC_PARAM_NOT_NULLABLE_VALUE_TYPE_CONSTRAINT;
      else if (cur_.is(Tok::Directive, ".ctor")) {
        // ".ctor" arrives as a directive token because of its leading dot, which is why accept_id
        // is not used for it as for the other words.
        adv();
        g.flags |= VEXA_GENERIC_PARAM_DEFAULT_CONSTRUCTOR_CONSTRAINT;
      } else if (accept_id("byreflike"))
        g.flags |= 0x20;
      else if (accept("(")) {
        // Empty parentheses are accepted and add no constraint.
        if (!cur_.punct(")")) {
          do g.constraints.push_back(type_spec());
          while (accept(","));
        }
        expect(")");
      } else break;
    }
    g.name = dotted();
    out.push_back(std::move(g));
  } while (accept(","));
  expect(">");
  return out;
}

// Class members; `param_type` tracks the generic parameter a following .custom attaches to.
void Parser::class_member(TypeDecl* td) {
  // The start of the member is kept for messages and for recovery: the handler compares it with
  // the current position to see whether anything was consumed.
  Pos p = cur_.pos;
  try {
    if (cur_.kind != Tok::Directive && !cur_.is(Tok::Hash, "#line"))
      fail(p, "expected a class member, found '" + cur_.text + "'");
    const std::string dname = cur_.text;
    // A run of .custom lines shares one target, so only another directive ends it. Clearing here
    // also means that the pointers are gone before the vectors they point into can grow.
    if (dname != ".custom") {
      custom_target_ = nullptr;
      field_list_ = nullptr;
    }
    if (dname == ".field") {
      td->fields.push_back(field_decl());
      // This points to the vector and not to the new element; the .custom branch takes back() at
      // the time of use, so a move of the elements does no harm.
      field_list_ = &td->fields;  // a .custom right after a field belongs to it
      return;
    }
    if (dname == ".method") return method_decl(td);
    if (dname == ".class") return class_decl(td);
    if (dname == ".property" || dname == ".event") return prop_or_event(td, dname == ".event");
    // The most specific owner wins: an explicit target set by .param or .interfaceimpl, then the
    // last field, then the class itself.
    if (dname == ".custom")
      return custom_into(custom_target_ ? *custom_target_ : field_list_ ? field_list_->back().customs : td->customs);
    if (dname == ".pack") return adv(), void(td->pack = (uint16_t)int_in(0, 0xFFFF, ".pack"));
    if (dname == ".size") return adv(), void(td->size = (uint32_t)int_in(0, UINT32_MAX, ".size"));
    if (dname == ".override") {
      adv();
      MethodImplDecl mi;
      mi.pos = p;
      // .override T::M with callconv ret T2::M2(params)
      // .override method callconv ret T::M(params) with method callconv ret T2::M2(params)
      if (accept_id("method")) {
        mi.decl = method_ref(false);
        expect_id("with");
        expect_id("method");
        mi.body = method_ref(false);
      } else {
        // The short form names only the type and method being overridden, so it has no signature
        // of its own. The signature of the body method after "with" is copied to it below, which
        // works because an override has the signature of what it overrides.
        mi.decl = owner_and_method_name(p);
        expect_id("with");
        accept_id("method");
        mi.body = method_ref(false);
        mi.decl.sig = mi.body.sig;
      }
      td->impls.push_back(std::move(mi));
      return;
    }
    if (dname == ".param") {
      adv();
      if (!param_of_generic(td->generics, p)) fail_here("'type' or 'constraint'");
      return;
    }
    if (dname == ".interfaceimpl") {  // ".interfaceimpl type T": the .custom lines after it are T's
      adv();
      expect_id("type");
      // The target taken on the next line is the address of an element of this vector. It holds
      // because any directive other than .custom clears custom_target_ before another entry can be
      // pushed.
      td->implements_customs.push_back({type_spec(), {}, p});
      custom_target_ = &td->implements_customs.back().customs;
      return;
    }
    if (dname == ".permissionset") return td->security.push_back(permissionset());
    if (dname == ".data" || dname == ".tls") return data_decl();
    if (dname == ".line" || dname == "#line") return line_directive();
    fail(p, "unknown directive '" + dname + "' in .class");
  } catch (ParseError&) {
    if (cur_.kind == Tok::End) return;
    // If the failed member consumed nothing, one token is skipped by force. Without this the loop
    // in class_decl would meet the same token again and never end. At the end of the input there
    // is nothing to skip, hence the return above.
    if (cur_.pos.line == p.line && cur_.pos.col == p.col) adv();
    sync(false, p.line);
  }
}

// After ".param": "type P" (the .custom lines after it are the generic parameter P's) or "constraint P, T" (they
// are those of P's constraint T); false, with nothing read, when neither word follows.
bool Parser::param_of_generic(std::vector<GenericParam>& gens, Pos p) {
  if (accept_id("type")) {
    custom_target_ = &generic_by_ref(gens, p)->customs;
    return true;
  }
  if (!accept_id("constraint")) return false;
  GenericParam* g = generic_by_ref(gens, p);
  expect(",");
  g->constraint_customs.push_back({type_spec(), {}, p});
  custom_target_ = &g->constraint_customs.back().customs;
  return true;
}

// Finds a parameter by number, "[n]", or by name. The result is never null, since a bad number or
// an unknown name ends in fail; callers use it without a test.
GenericParam* Parser::generic_by_ref(std::vector<GenericParam>& gens, Pos p) {
  if (accept("[")) {
    int64_t n = integer();
    expect("]");
    // Numbers count from 1. With two parameters "[2]" gives gens[1], while "[0]" and "[3]" are
    // refused. The test for n < 1 comes first so that a negative number is never cast to size_t.
    if (n < 1 || (size_t)n > gens.size()) fail(p, "generic parameter number out of range");
    return &gens[(size_t)n - 1];
  }
  std::string n = dotted();
  for (auto& g : gens)
    if (g.name == n) return &g;
  fail(p, "unknown generic parameter '" + n + "'");
}

// "flags ( N )" among flag words: N, with the parser left on the ')' (consumed with the word list's last word).
int64_t Parser::flags_operand(int64_t max) {
  adv();
  expect("(");
  int64_t v = int_in(0, max, "flags");
  // The ')' is checked but not consumed. The callers' loops end with one adv(), which would
  // otherwise swallow the word after it.
  if (!cur_.punct(")")) fail_here("')'");
  return v;
}

// The flag of the current word when `words` lists it; false when it does not.
template <size_t N>
bool Parser::flag_word(const FlagWord (&words)[N], uint16_t& flags) {
  // Does not advance: the caller steps over the word once for this table and for the other flag
  // words alike.
  for (const FlagWord& fw : words) {
    if (cur_.text == fw.word) {
      flags |= fw.bits;
      return true;
    }
  }
  return false;
}

// The access word of a field or method (the low three flag bits); false when the current word is none.
bool Parser::member_access(uint16_t& flags) {
  std::string_view w = cur_.text;
  // The value of privatescope is 0, which here already means "no access word". It is therefore
  // carried as 0x10, which makes the function return true, and the mask with 7 turns it back into
  // 0.
  uint16_t acc = w == "privatescope" || w == "compilercontrolled" ? 0x10
               : w == "private" ? 1 : w == "famandassem" ? 2 : w == "assembly" ? 3 : w == "family" ? 4
               : w == "famorassem" ? 5 : w == "public" ? 6 : 0;
  // The old access is cleared first, so the last word wins: "private public" gives 6, not 1 | 6 =
  // 7.
  if (acc) flags = (uint16_t)((flags & ~7u) | (acc & 7));
  return acc != 0;
}

// .field [[N]] flags type name [at L] [= const]
Field Parser::field_decl() {
  Field f;
  f.pos = cur_.pos;
  adv();
  // The offset for explicit layout comes before the flags: ".field [8] public int32 x" sets offset
  // 8.
  if (accept("[")) {
    f.offset = (uint32_t)int_in(0, UINT32_MAX, "field offset");
    expect("]");
  }
  for (;;) {
    if (cur_.kind != Tok::Id) break;
    static const FlagWord kFieldFlags[] = {
        {"static", VEXA_FIELD_ATTR_STATIC},
        {"initonly", VEXA_FIELD_ATTR_INIT_ONLY},
        {"literal", VEXA_FIELD_ATTR_LITERAL},
        {"notserialized", VEXA_FIELD_ATTR_NOT_SERIALIZED},
        {"specialname", VEXA_FIELD_ATTR_SPECIAL_NAME},
        {"rtspecialname", VEXA_FIELD_ATTR_RT_SPECIAL_NAME}};
    // The empty branch is intended: the call has already set the flag, and the word is consumed by
    // the adv() at the end of the loop. "marshal" reads its own operand up to the ')' and so must
    // skip that adv().
    if (member_access(f.flags) || flag_word(kFieldFlags, f.flags)) {
    } else if (cur_.text == "marshal") {
      adv();
      f.marshal = marshal();
      f.has_marshal = true;
      f.flags |= VEXA_FIELD_ATTR_HAS_FIELD_MARSHAL;
      continue;
    } else break;
    adv();
  }
  f.type = type();
  f.name = dotted();
  if (accept_id("at")) {
    // The label is kept as text and not looked up here; the flag records that the field has mapped
    // data.
    f.data_label = dotted();
    f.flags |= VEXA_FIELD_ATTR_HAS_FIELD_RVA;
  }
  if (accept("=")) {
    f.value = constant_init();
    f.flags |= VEXA_FIELD_ATTR_HAS_DEFAULT;
  }
  return f;
}

// Reads the header, then the body, and encodes the body at once. An error in the header leaves by
// exception while `mp` still owns the method, so a half-read method never gets into td->methods.
void Parser::method_decl(TypeDecl* td) {
  auto mp = std::make_unique<Method>();
  Method& m = *mp;
  m.pos = cur_.pos;
  adv();
  for (;;) {
    if (cur_.kind != Tok::Id) break;
    static const FlagWord kMethodFlags[] = {
        {"static", VEXA_METHOD_ATTR_STATIC},
        {"final", VEXA_METHOD_ATTR_FINAL},
        {"virtual", VEXA_METHOD_ATTR_VIRTUAL},
        {"hidebysig", VEXA_METHOD_ATTR_HIDE_BY_SIG},
        {"newslot", VEXA_METHOD_ATTR_NEW_SLOT},
        {"strict", VEXA_METHOD_ATTR_STRICT},
        {"abstract", VEXA_METHOD_ATTR_ABSTRACT},
        {"specialname", VEXA_METHOD_ATTR_SPECIAL_NAME},
        {"rtspecialname", VEXA_METHOD_ATTR_RT_SPECIAL_NAME},
        {"unmanagedexp", VEXA_METHOD_ATTR_UNMANAGED_EXPORT},
        {"reqsecobj", VEXA_METHOD_ATTR_REQUIRE_SEC_OBJECT}};
    std::string_view w = cur_.text;
    if (member_access(m.flags) || flag_word(kMethodFlags, m.flags)) {
    } else if (w == "pinvokeimpl") {
      adv();
      pinvoke(m);
      continue;
    } else if (w == "flags") {
      m.flags |= (uint16_t)flags_operand(0xFFFF);
    } else break;
    adv();
  }
  call_conv(m.sig);
  // `this` follows from the flags rather than from the word "instance": a method of a class has it
  // unless it is static, and "static" removes it even if the calling convention asked for it.
  // Functions of the global class do not get it by default.
  if (!(m.flags & VEXA_METHOD_ATTR_STATIC) && td != m_.global) m.sig.has_this = true;
  if (m.flags & VEXA_METHOD_ATTR_STATIC) m.sig.has_this = false;
  m.sig.ret = type();
  if (accept_id("marshal")) {
    m.more().ret_marshal = marshal();
    m.more().ret_has_marshal = true;
  }
  m.name = method_name();
  // Constructors are special by their name: sources commonly leave the two
  // flags out, and the runtime recognises a constructor by them.
  if (m.name == ".ctor" || m.name == ".cctor") m.flags |= VEXA_METHOD_ATTR_SPECIAL_NAME | VEXA_METHOD_ATTR_RT_SPECIAL_NAME;
  // generic_params consumes the "<" itself, so it is only looked at here. The arity in the
  // signature must match the number of parameters declared.
  if (cur_.punct("<")) {
    m.generics = generic_params();
    m.sig.gen_arity = (uint32_t)m.generics.size();
  }
  params(m.sig, false);
  for (;;) {
    if (cur_.kind != Tok::Id) break;
    std::string_view w = cur_.text;
    // IL and managed are the zero values of their fields, so there is no bit to set for these
    // words; they clear what an earlier word left.
    if (w == "cil" || w == "il") m.impl_flags &= (uint16_t)~VEXA_METHOD_IMPL_CODE_TYPE_MASK;  // "il" is an older spelling of "cil"
    else if (w == "managed") m.impl_flags &= (uint16_t)~VEXA_METHOD_IMPL_MANAGED_MASK;
    else if (w == "native") m.impl_flags = code_type(m.impl_flags, VEXA_METHOD_IMPL_NATIVE);
    else if (w == "optil") m.impl_flags = code_type(m.impl_flags, VEXA_METHOD_IMPL_OPTIL);
    else if (w == "runtime") m.impl_flags = code_type(m.impl_flags, VEXA_METHOD_IMPL_RUNTIME);
    else if (w == "unmanaged") m.impl_flags |= VEXA_METHOD_IMPL_UNMANAGED;
    else if (w == "noinlining") m.impl_flags |= VEXA_METHOD_IMPL_NO_INLINING;
    else if (w == "forwardref") m.impl_flags |= VEXA_METHOD_IMPL_FORWARD_REF;
    else if (w == "synchronized") m.impl_flags |= VEXA_METHOD_IMPL_SYNCHRONIZED;
    else if (w == "nooptimization") m.impl_flags |= VEXA_METHOD_IMPL_NO_OPTIMIZATION;
    else if (w == "preservesig") m.impl_flags |= VEXA_METHOD_IMPL_PRESERVE_SIG;
    else if (w == "aggressiveinlining") m.impl_flags |= VEXA_METHOD_IMPL_AGGRESSIVE_INLINING;
    else if (w == "aggressiveoptimization") m.impl_flags |= VEXA_METHOD_IMPL_AGGRESSIVE_OPTIMIZATION;
    else if (w == "internalcall") m.impl_flags |= VEXA_METHOD_IMPL_INTERNAL_CALL;
    else if (w == "flags") m.impl_flags |= (uint16_t)flags_operand(0xFFFF);
    else break;
    adv();
  }
  // Ownership moves to the class on the next line, which leaves mp empty; the body is read through
  // this pointer.
  Method* raw = mp.get();
  td->methods.push_back(std::move(mp));
  expect("{");
  method_ = raw;
  custom_target_ = nullptr;
  label_seq_ = 0;
  // The errors are counted before and after the body because body_items can return normally after
  // reporting some. An error in an earlier method does not stop this one from being encoded.
  size_t syntax_before = d_.syntax_errors();
  raw->code.swap(code_buffer_);  // instructions live only until the body is encoded: one buffer serves all
  body_items(*raw, 0);
  // A body with a syntax error is not encoded: its labels may have been skipped, and no image is written.
  if (d_.syntax_errors() == syntax_before) encode_body_il(*raw, d_);
  // Emptied only after encoding, which reads the instructions. Swapping back returns the allocated
  // storage to code_buffer_ for the next method.
  raw->code.clear();
  code_buffer_.swap(raw->code);
  method_ = nullptr;
  custom_target_ = nullptr;
}

// Reads "(" then an optional module name, an optional entry point after "as", and flag words up to
// ")", as in ("m" as "e" winapi lasterr). An entry point can only follow a module name.
void Parser::pinvoke(Method& m) {
  m.more().pinvoke = true;
  m.flags |= VEXA_METHOD_ATTR_PINVOKE_IMPL;
  expect("(");
  if (cur_.kind == Tok::String) {
    m.more().pinvoke_module = qstring();
    if (accept_id("as")) m.more().pinvoke_entry = qstring();
  }
  static const std::unordered_map<std::string, uint16_t> fl = {
      {"nomangle", VEXA_PINVOKE_NO_MANGLE},
      {"ansi", VEXA_PINVOKE_CHAR_SET_ANSI},
      {"unicode", VEXA_PINVOKE_CHAR_SET_UNICODE},
      {"autochar", VEXA_PINVOKE_CHAR_SET_AUTO},
      {"lasterr", VEXA_PINVOKE_SUPPORTS_LAST_ERROR},
      {"winapi", VEXA_PINVOKE_CALL_CONV_PLATFORMAPI},
      {"cdecl", VEXA_PINVOKE_CALL_CONV_CDECL},
      {"stdcall", VEXA_PINVOKE_CALL_CONV_STDCALL},
      {"thiscall", VEXA_PINVOKE_CALL_CONV_THISCALL},
      {"fastcall", VEXA_PINVOKE_CALL_CONV_FASTCALL}};
  while (cur_.kind == Tok::Id) {
    std::string w = cur_.text;
    adv();
    // These two take ":on" or ":off", and each answer has a bit of its own, so leaving the word
    // out differs from "off". "bestfit:off" sets 0x20, "bestfit:on" sets 0x10.
    if (w == "bestfit" || w == "charmaperror") {
      expect(":");
      bool on = accept_id("on");
      if (!on) expect_id("off");
      m.more().pinvoke_flags |= w == "bestfit" ? (on ? 0x10 : 0x20) : (on ? 0x1000 : 0x2000);
      continue;
    }
    auto it = fl.find(w);
    if (it == fl.end()) fail(cur_.pos, "unknown pinvokeimpl flag '" + w + "'");
    m.more().pinvoke_flags |= it->second;
  }
  expect(")");
}

void Parser::prop_or_event(TypeDecl* td, bool is_event) {
  PropOrEvent pe;
  pe.is_event = is_event;
  pe.pos = cur_.pos;
  adv();
  for (;;) {
    if (accept_id("specialname")) pe.flags |= is_event ? VEXA_EVENT_ATTR_SPECIAL_NAME : VEXA_PROPERTY_ATTR_SPECIAL_NAME;
    else if (accept_id("rtspecialname"))
      pe.flags |= is_event ? VEXA_EVENT_ATTR_RT_SPECIAL_NAME : VEXA_PROPERTY_ATTR_RT_SPECIAL_NAME;
    else break;
  }
  if (is_event) {
    // [type] name
    if (!(is_name() && peek().punct("{"))) {
      pe.event_type = type_spec();
      pe.has_event_type = true;
    }
    pe.name = dotted();
  } else {
    call_conv(pe.sig);
    pe.sig.ret = type();
    pe.name = dotted();
    params(pe.sig, false);
    if (accept("=")) {
      pe.value = constant_init();
      pe.flags |= VEXA_PROPERTY_ATTR_HAS_DEFAULT;
    }
  }
  expect("{");
  while (!accept("}")) {
    if (cur_.kind != Tok::Directive) fail_here("a directive");
    std::string dn = cur_.text;
    // The value also tells where a directive may stand. Setter, getter and other are 1, 2 and 4;
    // add, remove and fire are 8, 16 and 32. A property accepts values up to 4 and an event those
    // from 4, so ".other" fits both, and 0 marks an unknown directive.
    uint16_t sem = dn == ".set"        ? VEXA_METHOD_SEMANTICS_SETTER
                   : dn == ".get"      ? VEXA_METHOD_SEMANTICS_GETTER
                   : dn == ".other"    ? VEXA_METHOD_SEMANTICS_OTHER
                   : dn == ".addon"    ? VEXA_METHOD_SEMANTICS_ADD_ON
                   : dn == ".removeon" ? VEXA_METHOD_SEMANTICS_REMOVE_ON
                   : dn == ".fire"     ? VEXA_METHOD_SEMANTICS_FIRE
                                       : 0;
    if (dn == ".custom") {
      // The attributes of a property or event are collected directly in `pe`; custom_target_ and
      // field_list_ play no part inside its braces.
      custom_into(pe.customs);
    } else if (dn == ".line") {
      line_directive();
    } else if (sem && (is_event ? sem >= 4 : sem <= 4)) {
      adv();
      pe.methods.emplace_back(sem, method_ref(true));
    } else {
      fail(cur_.pos, "unknown directive '" + dn + "' in " + (is_event ? ".event" : ".property"));
    }
  }
  (is_event ? td->events : td->props).push_back(std::move(pe));
}

}  // namespace cilasm
