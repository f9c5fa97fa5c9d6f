// Types and signatures: class names with their resolution scope, primitive and constructed types with their
// suffixes (arrays, pointers, by-refs, modifiers), calling conventions, parameter lists, and the method and field
// references that instructions and directives name.
#include "tools/cilasm/parser-internal.h"

namespace cilasm {

// The path runs from the outermost class inwards, with the namespace kept inside the first part:
// "[A]N.T/U" gives scope Assembly, scope_name "A" and path {"N.T", "U"}. Without brackets the
// scope is left untouched, which member_owner_and_name tests as Local.
std::shared_ptr<ClassName> Parser::class_name() {
  auto cn = std::make_shared<ClassName>();
  cn->pos = cur_.pos;
  if (accept("[")) {
    if (cur_.is(Tok::Directive, ".module")) {
      adv();
      cn->scope = ClassName::Module;
      cn->scope_name = name_or_string();
    } else {
      cn->scope = ClassName::Assembly;
      cn->scope_name = name_or_string();
    }
    expect("]");
  }
  cn->path.push_back(dotted());
  while (accept("/")) cn->path.push_back(dotted());
  return cn;
}

// The caller has already consumed the keyword and passes on which one it was. For a generic
// instance the kind becomes GenInst, so the class or value type choice survives only in
// value_type.
TypeNode Parser::class_type(bool value_type) {
  TypeNode t;
  t.pos = cur_.pos;
  t.cls = class_name();
  t.kind = value_type ? TypeNode::ValueType : TypeNode::Class;
  if (cur_.punct("<")) {
    adv();
    t.kind = TypeNode::GenInst;
    t.value_type = value_type;
    do t.sub.push_back(type());
    while (accept(","));
    expect(">");
    // Must follow the argument loop, because set_height reads the heights of the finished
    // arguments.
    set_height(t);
  }
  return t;
}

TypeNode Parser::prim(uint8_t e, Pos p) {
  TypeNode t;
  t.kind = TypeNode::Prim;
  t.elem = e;
  t.pos = p;
  return t;
}

TypeNode Parser::type() {
  // Counts recursion through generic arguments and function-pointer signatures. Suffixes are read
  // in a loop and do not recurse, so their depth is bounded by set_height instead.
  Nesting level(*this, cur_.pos);
  TypeNode t = type_prefix();
  type_suffixes(t);
  return t;
}

TypeNode Parser::type_prefix() {
  Pos p = cur_.pos;
  if (cur_.punct("!") || cur_.punct("!!")) {
    TypeNode t;
    t.pos = p;
    // The kind is taken before adv() replaces the token's text.
    t.kind = cur_.text == "!" ? TypeNode::Var : TypeNode::MVar;
    adv();
    if (cur_.kind == Tok::Int) {
      // "!0" is stored as an index, while "!T" keeps only its name in the extra data and gets no
      // index here.
      t.index = (int32_t)int_in(0, 0xFFFF, "generic parameter number");
    } else {
      t.x = std::make_shared<TypeExtra>();
      t.x->name = dotted();
    }
    return t;
  }
  if (cur_.kind != Tok::Id) fail_here("a type");
  std::string_view w = cur_.text;  // compared before the parser moves on
  if (uint8_t elem = primitive_type(w)) {
    adv();
    return prim(elem, p);
  }
  if (w == "unsigned") {
    adv();
    std::string_view u = cur_.text;
    uint8_t e = u == "int8" ? iw::ET_U1 : u == "int16" ? iw::ET_U2 : u == "int32" ? iw::ET_U4
              : u == "int64" ? iw::ET_U8 : 0;
    // The kind is tested as well as the text, so a token of another kind that happens to read
    // "int8" is refused.
    if (!e || cur_.kind != Tok::Id) fail_here("int8, int16, int32 or int64");
    adv();
    return prim(e, p);
  }
  if (w == "native") {
    adv();
    if (accept_id("int")) return prim(iw::ET_I, p);
    if (accept_id("uint")) return prim(iw::ET_U, p);
    // The two-word spelling "native unsigned int" yields the same ET_U as "native uint".
    expect_id("unsigned");
    expect_id("int");
    return prim(iw::ET_U, p);
  }
  if (w == "class") {
    adv();
    return class_type(false);
  }
  if (w == "valuetype") {
    adv();
    return class_type(true);
  }
  if (w == "value") {
    adv();
    expect_id("class");
    return class_type(true);
  }
  if (w == "method") {
    adv();
    TypeNode t;
    t.pos = p;
    t.kind = TypeNode::FnPtr;
    t.x = std::make_shared<TypeExtra>();
    t.x->fnptr = std::make_shared<MethodSig>();
    call_conv(*t.x->fnptr);
    t.x->fnptr->ret = type();
    // The return type's suffix loop leaves this star because "(" follows it. In "method int32*
    // *(int32)" the first star is followed by another star and makes a pointer, and the second one
    // is left for this line.
    expect("*");
    params(*t.x->fnptr, true);
    set_height(t);
    return t;
  }
  // Every branch that advances also returns or throws, so w still views the unread token's text
  // here.
  fail(p, "unknown type '" + std::string(w) + "'");
}

// Each suffix wraps what was read so far as the only child of a new node, so the last suffix is
// the outermost: "int32*[]" is an SzArray of a Ptr of int32. The wrapper keeps the position of the
// innermost type, and set_height on every wrap limits a long run of suffixes.
void Parser::type_suffixes(TypeNode& t) {
  for (;;) {
    if (cur_.punct("[")) {
      // An array suffix holds only bounds; "[Name]" after a type begins a class name.
      const Token& n = peek();
      if (!(n.punct("]") || n.punct(",") || n.punct("...") || n.punct("-") || n.kind == Tok::Int)) return;
      adv();
      TypeNode a;
      a.pos = t.pos;
      a.sub.push_back(std::move(t));
      if (accept("]")) {
        a.kind = TypeNode::SzArray;
      } else {
        a.kind = TypeNode::Array;
        a.x = std::make_shared<TypeExtra>();
        // Each round adds one entry to both lobounds and sizes, so their lengths equal the rank.
        // An empty entry means the bound was not given: "[,]" has rank 2 and four empty entries.
        for (;;) {
          std::optional<int32_t> lo, size;
          if (accept("...")) {
          } else if (cur_.kind == Tok::Int || cur_.punct("-")) {
            int64_t v = int_in(INT32_MIN, INT32_MAX, "array bound");
            // Both ends of a range are included: "2...5" gives lower bound 2 and size 5 - 2 + 1 =
            // 4. "2..." gives only the lower bound, and a plain "5" means lower bound 0 and size
            // 5.
            if (accept("...")) {
              lo = (int32_t)v;
              if (cur_.kind == Tok::Int || cur_.punct("-")) {
                int64_t hi = int_in(INT32_MIN, INT32_MAX, "array bound");
                size = (int32_t)(hi - v + 1);
              }
            } else {
              lo = 0;
              size = (int32_t)v;
            }
          }
          a.x->rank++;
          a.x->lobounds.push_back(lo);
          a.x->sizes.push_back(size);
          if (accept("]")) break;
          expect(",");
        }
      }
      set_height(a);
      t = std::move(a);
    } else if ((cur_.punct("*") && !peek().punct("(")) || cur_.punct("&") || cur_.id("pinned")) {
      // ("*(" is the star of a function-pointer type: "method int32 *(int32)")
      TypeNode a;
      a.pos = t.pos;
      a.kind = cur_.punct("*") ? TypeNode::Ptr : cur_.punct("&") ? TypeNode::ByRef : TypeNode::Pinned;
      adv();
      a.sub.push_back(std::move(t));
      set_height(a);
      t = std::move(a);
    } else if (cur_.id("modreq") || cur_.id("modopt")) {
      TypeNode a;
      a.pos = t.pos;
      a.kind = cur_.text == "modreq" ? TypeNode::ModReq : TypeNode::ModOpt;
      adv();
      expect("(");
      TypeNode m = type_spec();
      // Only the class name is carried over to the modifier node. A generic instance has a class
      // name too, but its arguments would be lost, so it is refused along with types that have
      // none.
      if (!m.cls || m.kind == TypeNode::GenInst) fail(m.pos, "a modifier must name a class");
      a.cls = m.cls;
      expect(")");
      a.sub.push_back(std::move(t));
      set_height(a);
      t = std::move(a);
    } else {
      return;
    }
  }
}

// typeSpec: a class name ("[A]N.T/U", "N.T") or any type.
TypeNode Parser::type_spec() {
  // A quoted name is a class name even if it spells a keyword, as keywords are checked for plain
  // identifiers only. This branch reads no suffixes, so a "*" or "[" after a bare class name is
  // left to the caller.
  if (cur_.punct("[") || cur_.kind == Tok::SqString ||
      (cur_.kind == Tok::Id && !is_type_keyword(cur_.text))) {
    TypeNode t;
    t.pos = cur_.pos;
    t.kind = TypeNode::Class;
    t.cls = class_name();
    if (cur_.punct("<")) {  // "N.List`1<int32>" without "class": read as a class instance
      adv();
      t.kind = TypeNode::GenInst;
      do t.sub.push_back(type());
      while (accept(","));
      expect(">");
      set_height(t);
    }
    return t;
  }
  return type();
}

bool Parser::is_type_keyword(const std::string& w) {
  // Must list the non-primitive words that type_prefix handles. A word known there but absent here
  // would be read as a class name by type_spec and member_owner_and_name.
  static constexpr std::string_view kConstructors[] = {"unsigned", "native", "class", "valuetype", "value", "method"};
  if (primitive_type(w)) return true;
  for (std::string_view k : kConstructors)
    if (w == k) return true;
  return false;
}

// A plain class is reduced to its name, so "N.T", "class N.T" and "valuetype N.T" give the same
// owner. Anything else, generic instances included, is kept as a whole type.
Owner Parser::owner_spec() {
  Owner o;
  o.present = true;
  TypeNode t = type_spec();
  if (t.kind == TypeNode::Class || t.kind == TypeNode::ValueType) {
    o.is_class = true;
    o.cls = t.cls;
  } else {
    o.type = std::move(t);
  }
  return o;
}

// Words are taken in any order until one does not match. The last convention wins, while has_this
// and explicit_this are only ever set. "unmanaged" alone gives 9, and "unmanaged cdecl" gives 1.
void Parser::call_conv(MethodSig& s) {
  for (;;) {
    if (accept_id("instance")) s.has_this = true;
    else if (accept_id("explicit")) s.explicit_this = true;
    else if (accept_id("default")) s.conv = 0;
    else if (accept_id("vararg")) s.conv = 5;
    else if (accept_id("unmanaged")) {
      s.conv = 9;
      if (accept_id("cdecl")) s.conv = 1;
      else if (accept_id("stdcall")) s.conv = 2;
      else if (accept_id("thiscall")) s.conv = 3;
      else if (accept_id("fastcall")) s.conv = 4;
    } else if (accept_id("callconv")) {
      expect("(");
      s.conv = (uint8_t)int_in(0, 15, "calling convention");
      expect(")");
    } else return;
  }
}

// ( [in] [out] [opt] type [marshal(...)] [name], ... ), or "..." (the vararg sentinel of a call site)
void Parser::params(MethodSig& s, bool call_site) {
  expect("(");
  if (accept(")")) return;
  if (call_site) s.params.reserve(4);  // read and dropped: one allocation for the usual few
  do {
    Param p;
    p.pos = cur_.pos;
    if (accept("...")) {
      p.type.kind = TypeNode::Sentinel;
      p.type.pos = p.pos;
      s.params.push_back(std::move(p));
      // In a do-while, continue jumps to the condition, so the comma after the sentinel is still
      // consumed.
      continue;
    }
    while (cur_.punct("[") && (peek().id("in") || peek().id("out") || peek().id("opt"))) {
      adv();
      // Flags add up: "[in][out]" gives 1 | 2 = 3.
      p.flags |= cur_.text == "in" ? 1 : cur_.text == "out" ? 2 : 0x10;
      adv();
      expect("]");
    }
    p.type = type();
    if (accept_id("marshal")) {
      p.marshal = marshal();
      p.has_marshal = true;
    }
    if (is_name()) p.name = dotted();
    s.params.push_back(std::move(p));
  } while (accept(","));
  expect(")");
}

std::string Parser::method_name() {
  // Constructor names arrive as directive tokens, which dotted() would reject.
  if (cur_.kind == Tok::Directive && (cur_.text == ".ctor" || cur_.text == ".cctor")) {
    std::string n = cur_.text;
    adv();
    return n;
  }
  return dotted();
}

// callconv type [owner::]name[<inst>](params); without an owner, a global method.
MethodRef Parser::method_ref(bool) {
  MethodRef r;
  r.pos = cur_.pos;
  call_conv(r.sig);
  r.sig.ret = type();
  if (cur_.kind == Tok::Directive) r.name = method_name();  // a global .ctor
  else member_owner_and_name(r.owner, r.name, true);
  if (cur_.punct("<")) {
    adv();
    // "<[2]>" states only the arity and leaves inst empty, whereas "<int32,string>" fills inst and
    // derives arity 2 from it.
    if (accept("[")) {
      r.sig.gen_arity = (uint32_t)int_in(0, 0xFFFF, "generic arity");
      expect("]");
    } else {
      do r.inst.push_back(type());
      while (accept(","));
      r.sig.gen_arity = (uint32_t)r.inst.size();
    }
    expect(">");
  }
  params(r.sig, true);
  return r;
}

FieldRef Parser::field_ref() {
  FieldRef f;
  f.pos = cur_.pos;
  f.type = type();
  member_owner_and_name(f.owner, f.name, false);
  return f;
}

// [owner::]name of a member reference; without an owner, a global member of this module. The owner is a class
// name or, after a type keyword or a type parameter, any type.
void Parser::member_owner_and_name(Owner& owner, std::string& name, bool method) {
  auto member_name = [&] { return method ? method_name() : dotted(); };
  if ((cur_.kind == Tok::Id && is_type_keyword(cur_.text)) || cur_.punct("!") || cur_.punct("!!")) {
    owner = owner_spec();
    expect("::");
    name = member_name();
    return;
  }
  // "[A]N.T::M", "N.T/U::M", or a global member "M"
  std::shared_ptr<ClassName> cn = class_name();
  if (accept("::")) {
    owner.present = true;
    owner.is_class = true;
    owner.cls = cn;
    name = member_name();
    return;
  }
  // Without "::" the text just read must itself be the member name, so it may have neither a scope
  // nor a nested part. "M" passes and leaves the owner as it was, while "[A]M" and "T/U" fail.
  if (cn->scope != ClassName::Local || cn->path.size() > 1) fail_here("'::'");
  name = cn->path[0];
}

// "owner::name" of an .override without a signature of its own.
MethodRef Parser::owner_and_method_name(Pos p) {
  MethodRef r;
  r.pos = p;
  r.owner = owner_spec();
  expect("::");
  r.name = method_name();
  return r;
}

}  // namespace cilasm
