// Lowering: the module model becomes rows of the image writer.
//
// Order of work. TypeDef rows are final in the order they are added and the model lists types in declaration
// order (an enclosing type before its nested ones), so each type's token is known before any row is written; a
// signature can therefore name a type declared later. Then: type rows, nested-class and generic-parameter rows,
// fields and methods with their signatures (kept per type and name for member lookup), then everything that
// refers to members (properties, events, overrides, custom attributes, entry point), and last the method bodies:
// their IL was encoded when parsed (il.cpp); here the token operands are read again from the source, resolved
// and written into the IL, and the bodies are handed to the writer.
//
// Field, MethodDef, Param and the sorted tables get provisional tokens from the writer, which rewrites them in
// table cells, IL token operands (listed per body) and catch clauses when it lays the tables out.
//
// Errors are reported where the offending name or instruction is written. A name that failed once is not
// reported again through what depends on it: a method whose own signature failed is never "missing".
#include "tools/cilasm/emit.h"

#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include "tools/cilasm/il.h"
#include "tools/cilasm/parser.h"
#include "tools/imagewriter/image-writer.h"

namespace cilasm {

namespace iw = imagewriter;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr uint32_t kModuleToken = 0x00000001;
constexpr uint32_t kAssemblyToken = 0x20000001;
// Parameters are numbered 1..65535 and generic parameters 0..65535 by two-byte columns.
constexpr size_t kMaxParamSequence = 0xFFFF;
constexpr size_t kMaxGenericParamNumber = 0xFFFF;

struct Ctx {
  const TypeDecl* type = nullptr;
  const Method* method = nullptr;
};

struct MethodInfo {
  Method* m = nullptr;
  TypeDecl* owner = nullptr;
  uint32_t token = 0;
  Bytes sig;
  bool bad = false;  // its signature had errors
};

struct FieldInfo {
  Field* f = nullptr;
  TypeDecl* owner = nullptr;
  uint32_t token = 0;
  Bytes sig;
  bool bad = false;
};

struct TypeInfo {
  std::unordered_map<std::string, std::vector<MethodInfo*>> methods;
  std::unordered_map<std::string, std::vector<FieldInfo*>> fields;
  bool any_bad = false;
};

std::string split_ns(const std::string& full, std::string& name) {
  size_t dot = full.rfind('.');
  if (dot == std::string::npos || dot == 0) {
    name = full;
    return "";
  }
  name = full.substr(dot + 1);
  return full.substr(0, dot);
}

class Emitter {
 public:
  Emitter(Module& m, Diag& d, const EmitOptions& o) : m_(m), d_(d), o_(o), mb_(module_name()) {}

  std::optional<iw::Image> run();

 private:
  std::string module_name() const {
    return m_.module_name.empty() ? o_.default_module_name : m_.module_name;
  }
  bool building_corlib() const { return m_.assembly.present && m_.assembly.name == o_.corlib; }

  // -- names
  uint32_t corlib_ref();
  uint32_t class_token(const ClassName& cn);
  TypeDecl* local_type(const ClassName& cn, bool report);
  uint32_t type_token(const TypeNode& t, const Ctx& c);  // TypeDefOrRef token for any type
  bool enc_type(Bytes& b, const TypeNode& t, const Ctx& c);
  bool enc_method_sig(Bytes& b, const MethodSig& s, const Ctx& c, bool call_site);
  int32_t generic_index(const TypeNode& t, const Ctx& c);
  uint32_t method_token(const MethodRef& r, const Ctx& c, bool allow_spec = true);
  uint32_t field_token(const FieldRef& r, const Ctx& c);
  bool member_owner(const Owner& o, const Ctx& c, uint32_t* parent, TypeDecl** local);
  void no_such_member(const TypeDecl* local, const Pos& pos, const char* kind, const std::string& name,
                      const char* match);

  // -- declarations
  void declare_types();
  void declare_members();
  void add_generic_params(const std::vector<GenericParam>& gens, uint32_t owner, const Ctx& c);
  void add_customs(const std::vector<CustomAttr>& cs, uint32_t parent, const Ctx& c);
  void add_security(const std::vector<SecurityDecl>& s, uint32_t parent);
  void add_constant(const Constant& k, uint32_t parent);
  void second_pass();
  void bodies();
  void encode_body(MethodInfo& mi);
  uint32_t operand_token(const Fixup& fx, const Ctx& c);
  void manifest();

  Module& m_;
  Diag& d_;
  const EmitOptions& o_;
  iw::ModuleBuilder mb_;
  std::unordered_map<std::string, TypeDecl*> types_by_path_;
  std::unordered_map<const TypeDecl*, TypeInfo> info_;
  std::vector<std::unique_ptr<MethodInfo>> methods_;
  std::vector<std::unique_ptr<FieldInfo>> fields_;
  std::unordered_map<std::string, uint32_t> asm_ref_tokens_;  // by alias
  uint32_t corlib_ref_ = 0;
  std::unordered_map<std::string, std::pair<iw::DataSection, uint32_t>> data_labels_;
  std::map<std::pair<const TypeDecl*, uint32_t>, uint32_t> interface_impls_;  // (class, interface) -> its row
  struct LaterCustoms {
    const std::vector<CustomAttr>* customs;
    uint32_t parent;
    Ctx ctx;
  };
  std::vector<LaterCustoms> later_customs_;  // of rows added before every method was declared
  std::unordered_map<OperandText, uint32_t, OperandTextHash> operand_tokens_;  // texts of resolved operands
  uint32_t entry_point_ = 0;
  Pos entry_pos_;
};

// ---- names ---------------------------------------------------------------------------------------------------

uint32_t Emitter::corlib_ref() {
  if (!corlib_ref_) {
    auto it = asm_ref_tokens_.find(o_.corlib);
    if (it != asm_ref_tokens_.end()) {
      corlib_ref_ = it->second;
    } else {
      iw::AssemblyRefRow r;
      r.name = o_.corlib;
      corlib_ref_ = mb_.add_assembly_ref(r);
      asm_ref_tokens_[o_.corlib] = corlib_ref_;
    }
  }
  return corlib_ref_;
}

TypeDecl* Emitter::local_type(const ClassName& cn, bool report) {
  std::string key;
  for (size_t i = 0; i < cn.path.size(); i++) key += (i ? "/" : "") + cn.path[i];
  auto it = types_by_path_.find(key);
  if (it != types_by_path_.end()) return it->second;
  if (report) d_.error(cn.pos, "unknown type '" + cn.text() + "'");
  return nullptr;
}

uint32_t Emitter::class_token(const ClassName& cn) {
  uint32_t scope = 0;
  if (cn.scope == ClassName::Assembly) {
    bool implicit_corlib = cn.scope_name == "\x01corlib";
    const std::string& name = implicit_corlib ? o_.corlib : cn.scope_name;
    if (m_.assembly.present && name == m_.assembly.name && !asm_ref_tokens_.count(name)) {
      scope = 0;  // the assembly being built
    } else if (auto it = asm_ref_tokens_.find(name); it != asm_ref_tokens_.end()) {
      scope = it->second;
    } else if (name == o_.corlib) {
      scope = corlib_ref();
    } else {
      d_.error(cn.pos, "unknown assembly '" + name + "' (no .assembly extern)");
      return 0;
    }
  } else if (cn.scope == ClassName::Module) {
    if (cn.scope_name != module_name()) scope = mb_.intern_module_ref(cn.scope_name);
  }
  if (!scope && cn.scope == ClassName::Local && !building_corlib() && cn.path[0].find('.') != std::string::npos &&
      !local_type(cn, false)) {
    // A name with a namespace but no scope that this module does not define is taken from the core library:
    // sources write "class System.String" for the core library's types. A name without a namespace cannot be
    // one of those, so it stays an unknown type (most often a misspelt local one).
    scope = corlib_ref();
  }
  if (!scope) {
    TypeDecl* t = local_type(cn, true);
    return t ? iw::make_token(iw::kTypeDef, t->row) : 0;
  }
  std::string name;
  std::string ns = split_ns(cn.path[0], name);
  uint32_t tok = mb_.intern_type_ref({scope, name, ns});
  for (size_t i = 1; i < cn.path.size(); i++) tok = mb_.intern_type_ref({tok, cn.path[i], ""});
  return tok;
}

int32_t Emitter::generic_index(const TypeNode& t, const Ctx& c) {
  if (t.index >= 0) return t.index;
  const std::vector<GenericParam>* gens = nullptr;
  if (t.kind == TypeNode::Var && c.type) gens = &c.type->generics;
  if (t.kind == TypeNode::MVar && c.method) gens = &c.method->generics;
  if (gens)
    for (size_t i = 0; i < gens->size(); i++)
      if ((*gens)[i].name == t.x->name) return (int32_t)i;
  d_.error(t.pos, std::string("unknown generic parameter '") + (t.kind == TypeNode::Var ? "!" : "!!") + t.x->name + "'");
  return -1;
}

// Recursive over the type's tree, whose height the parser keeps within kMaxNesting.
bool Emitter::enc_type(Bytes& b, const TypeNode& t, const Ctx& c) {
  switch (t.kind) {
    case TypeNode::Prim: b.push_back(t.elem); return true;
    case TypeNode::Class:
    case TypeNode::ValueType: {
      uint32_t tok = class_token(*t.cls);
      if (!tok) return false;
      b.push_back(t.kind == TypeNode::Class ? iw::ET_CLASS : iw::ET_VALUETYPE);
      iw::put_compressed(b, iw::encode_coded_index(iw::Coded::TypeDefOrRef, tok));
      return true;
    }
    case TypeNode::GenInst: {
      uint32_t tok = class_token(*t.cls);
      bool ok = tok != 0;
      b.push_back(iw::ET_GENERICINST);
      b.push_back(t.value_type ? iw::ET_VALUETYPE : iw::ET_CLASS);
      if (ok) iw::put_compressed(b, iw::encode_coded_index(iw::Coded::TypeDefOrRef, tok));
      iw::put_compressed(b, (uint32_t)t.sub.size());
      for (auto& a : t.sub) ok = enc_type(b, a, c) && ok;
      return ok;
    }
    case TypeNode::Var:
    case TypeNode::MVar: {
      int32_t i = generic_index(t, c);
      if (i < 0) return false;
      b.push_back(t.kind == TypeNode::Var ? iw::ET_VAR : iw::ET_MVAR);
      iw::put_compressed(b, (uint32_t)i);
      return true;
    }
    case TypeNode::SzArray: b.push_back(iw::ET_SZARRAY); return enc_type(b, t.sub[0], c);
    case TypeNode::Ptr: b.push_back(iw::ET_PTR); return enc_type(b, t.sub[0], c);
    case TypeNode::ByRef: b.push_back(iw::ET_BYREF); return enc_type(b, t.sub[0], c);
    case TypeNode::Pinned: b.push_back(iw::ET_PINNED); return enc_type(b, t.sub[0], c);
    case TypeNode::Array: {
      b.push_back(iw::ET_ARRAY);
      bool ok = enc_type(b, t.sub[0], c);
      const TypeExtra& shape = *t.x;
      iw::put_compressed(b, shape.rank);
      // Sizes and lower bounds are written up to the last dimension that gives one.
      size_t nsizes = 0, nlo = 0;
      for (size_t i = 0; i < shape.rank; i++) {
        if (shape.sizes[i]) nsizes = i + 1;
        if (shape.lobounds[i]) nlo = i + 1;
      }
      iw::put_compressed(b, (uint32_t)nsizes);
      for (size_t i = 0; i < nsizes; i++) {
        int32_t s = shape.sizes[i].value_or(0);
        if (s < 0 || s > 0x1FFFFFFF) {
          d_.error(t.pos, "array size out of range");
          return false;
        }
        iw::put_compressed(b, (uint32_t)s);
      }
      iw::put_compressed(b, (uint32_t)nlo);
      for (size_t i = 0; i < nlo; i++) {
        int32_t lo = shape.lobounds[i].value_or(0);
        if (lo < -(1 << 28) || lo >= (1 << 28)) {
          d_.error(t.pos, "array lower bound out of range");
          return false;
        }
        iw::put_compressed_signed(b, lo);
      }
      return ok;
    }
    case TypeNode::ModReq:
    case TypeNode::ModOpt: {
      uint32_t tok = class_token(*t.cls);
      b.push_back(t.kind == TypeNode::ModReq ? iw::ET_CMOD_REQD : iw::ET_CMOD_OPT);
      if (tok) iw::put_compressed(b, iw::encode_coded_index(iw::Coded::TypeDefOrRef, tok));
      return enc_type(b, t.sub[0], c) && tok;
    }
    case TypeNode::FnPtr: b.push_back(iw::ET_FNPTR); return enc_method_sig(b, *t.x->fnptr, c, true);
    case TypeNode::Sentinel: d_.error(t.pos, "'...' outside a vararg parameter list"); return false;
  }
  return false;
}

bool Emitter::enc_method_sig(Bytes& b, const MethodSig& s, const Ctx& c, bool call_site) {
  b.reserve(b.size() + 4 + 2 * s.params.size());  // most types are one or two bytes
  uint8_t first = s.conv;
  if (s.has_this) first |= iw::CC_HASTHIS;
  if (s.explicit_this) first |= iw::CC_EXPLICITTHIS;
  if (s.gen_arity) first |= iw::CC_GENERIC;
  b.push_back(first);
  if (s.gen_arity) iw::put_compressed(b, s.gen_arity);
  uint32_t n = 0;
  bool sentinel = false;
  for (auto& p : s.params) {
    if (p.type.kind == TypeNode::Sentinel) {
      if (sentinel || !call_site || s.conv != 5) {
        d_.error(p.pos, "'...' is allowed once, in the arguments of a vararg call");
        return false;
      }
      sentinel = true;
    } else {
      n++;
    }
  }
  iw::put_compressed(b, n);
  bool ok = enc_type(b, s.ret, c);
  for (auto& p : s.params) {
    if (p.type.kind == TypeNode::Sentinel) b.push_back(iw::ET_SENTINEL);
    else ok = enc_type(b, p.type, c) && ok;
  }
  return ok;
}

uint32_t Emitter::type_token(const TypeNode& t, const Ctx& c) {
  if ((t.kind == TypeNode::Class || t.kind == TypeNode::ValueType) && t.cls) return class_token(*t.cls);
  Bytes sig;
  sig.reserve(8);
  if (!enc_type(sig, t, c)) return 0;
  return mb_.intern_type_spec(sig);
}

// The owner of a member reference: `parent` gets its MemberRef parent, and
// `local` the local TypeDef when the owner is one (the global type when no
// owner is written). False when the owner does not resolve (reported).
bool Emitter::member_owner(const Owner& o, const Ctx& c, uint32_t* parent, TypeDecl** local) {
  *local = nullptr;
  *parent = 0;
  if (!o.present) {
    *local = m_.global;
    return true;
  }
  if (o.is_class) {
    *parent = class_token(*o.cls);
    if (iw::token_table(*parent) == iw::kTypeDef) *local = local_type(*o.cls, false);
  } else {
    *parent = type_token(o.type, c);
  }
  return *parent != 0;
}

// Reports a reference to a member of a local type that has none of that name
// and signature ("no method 'T::m' with this signature").
void Emitter::no_such_member(const TypeDecl* local, const Pos& pos, const char* kind, const std::string& name,
                             const char* match) {
  std::string owner = local == m_.global ? "" : local->full_path() + "::";
  d_.error(pos, std::string("no ") + kind + " '" + owner + name + "' " + match);
}

uint32_t Emitter::method_token(const MethodRef& r, const Ctx& c, bool allow_spec) {
  TypeDecl* local = nullptr;
  uint32_t parent = 0;
  if (!member_owner(r.owner, c, &parent, &local)) return 0;
  Bytes sig;
  if (!enc_method_sig(sig, r.sig, c, true)) return 0;
  bool vararg_site = false;
  for (auto& p : r.sig.params) vararg_site |= p.type.kind == TypeNode::Sentinel;
  uint32_t tok = 0;
  if (local) {
    // The definition's signature is the call-site one without the arguments after "...".
    Bytes def_sig = sig;
    if (vararg_site) {
      MethodSig ds = r.sig;
      size_t k = 0;
      while (ds.params[k].type.kind != TypeNode::Sentinel) k++;
      ds.params.resize(k);
      def_sig.clear();
      enc_method_sig(def_sig, ds, c, true);
    }
    TypeInfo& ti = info_[local];
    auto it = ti.methods.find(r.name);
    bool bad = false;
    if (it != ti.methods.end()) {
      for (MethodInfo* mi : it->second) {
        bad |= mi->bad;
        if (mi->sig == def_sig) tok = mi->token;
      }
    }
    if (!tok) {
      if (!bad) no_such_member(local, r.pos, "method", r.name, "with this signature");
      return 0;
    }
    if (vararg_site) tok = mb_.intern_member_ref({tok, r.name, sig});
  } else {
    tok = mb_.intern_member_ref({parent, r.name, sig});
  }
  if (!r.inst.empty()) {
    if (!allow_spec) {
      d_.error(r.pos, "a method instantiation is not allowed here");
      return 0;
    }
    Bytes inst{iw::CC_GENERICINST};
    iw::put_compressed(inst, (uint32_t)r.inst.size());
    bool ok = true;
    for (auto& a : r.inst) ok = enc_type(inst, a, c) && ok;
    if (!ok) return 0;
    tok = mb_.intern_method_spec({tok, inst});
  }
  return tok;
}

uint32_t Emitter::field_token(const FieldRef& r, const Ctx& c) {
  TypeDecl* local = nullptr;
  uint32_t parent = 0;
  if (!member_owner(r.owner, c, &parent, &local)) return 0;
  Bytes sig;
  sig.reserve(8);
  sig.push_back(iw::CC_FIELD);
  if (!enc_type(sig, r.type, c)) return 0;
  if (local) {
    TypeInfo& ti = info_[local];
    auto it = ti.fields.find(r.name);
    bool bad = false;
    if (it != ti.fields.end())
      for (FieldInfo* fi : it->second) {
        bad |= fi->bad;
        if (fi->sig == sig) return fi->token;
      }
    if (!bad) no_such_member(local, r.pos, "field", r.name, "of this type");
    return 0;
  }
  return mb_.intern_member_ref({parent, r.name, sig});
}

// ---- declarations --------------------------------------------------------------------------------------------

void Emitter::declare_types() {
  for (size_t i = 0; i < m_.types.size(); i++) {
    TypeDecl* t = m_.types[i].get();
    t->row = (uint32_t)i + 1;
    if (t == m_.global) continue;
    if (!types_by_path_.emplace(t->full_path(), t).second) d_.error(t->pos, "type '" + t->full_path() + "' defined twice");
  }
  for (size_t i = 1; i < m_.types.size(); i++) {
    TypeDecl* t = m_.types[i].get();
    Ctx c{t, nullptr};
    uint32_t extends = 0;
    if (t->extends) {
      const TypeNode& e = *t->extends;
      bool self = e.cls && e.cls->scope_name == "\x01corlib" && building_corlib() && e.cls->path.size() == 1 &&
                  e.cls->path[0] == t->full_path();
      if (!self) extends = type_token(e, c);
    }
    if (!t->security.empty()) t->flags |= 0x40000;
    uint32_t tok = mb_.add_type_def({t->flags, t->name, t->ns, extends});
    if (iw::token_row(tok) != t->row) d_.error(t->pos, "internal error: type rows out of order");
  }
  for (size_t i = 1; i < m_.types.size(); i++) {
    TypeDecl* t = m_.types[i].get();
    uint32_t tok = iw::make_token(iw::kTypeDef, t->row);
    Ctx c{t, nullptr};
    if (t->enclosing) mb_.add_nested_class({tok, iw::make_token(iw::kTypeDef, t->enclosing->row)});
    add_generic_params(t->generics, tok, c);
    for (const TypeNode& implemented : t->implements) {
      uint32_t itf = type_token(implemented, c);
      if (itf) interface_impls_[{t, itf}] = mb_.add_interface_impl({tok, itf});
    }
    if (t->pack || t->size) mb_.add_class_layout({t->pack.value_or(0), t->size.value_or(0), tok});
  }
}

void Emitter::add_generic_params(const std::vector<GenericParam>& gens, uint32_t owner, const Ctx& c) {
  for (size_t i = 0; i < gens.size(); i++) {
    const GenericParam& g = gens[i];
    if (i > kMaxGenericParamNumber) {
      // GenericParam.Number is two bytes: another would take a number already given.
      d_.error(g.pos, "too many generic parameters (more than " + std::to_string(kMaxGenericParamNumber + 1) + ")");
      return;
    }
    uint32_t gp = mb_.add_generic_param({(uint16_t)i, g.flags, owner, g.name});
    std::unordered_map<uint32_t, uint32_t> constraint_rows;  // constraint type -> its row
    for (auto& con : g.constraints) {
      uint32_t ct = type_token(con, c);
      if (ct) constraint_rows[ct] = mb_.add_generic_param_constraint({gp, ct});
    }
    // Their constructors may be methods not declared yet: added with the other attributes.
    later_customs_.push_back({&g.customs, gp, c});
    for (const CustomsOfType& cc : g.constraint_customs) {
      uint32_t ct = type_token(cc.type, c);
      auto it = constraint_rows.find(ct);
      if (it != constraint_rows.end()) later_customs_.push_back({&cc.customs, it->second, c});
      else if (ct) d_.error(cc.pos, "'" + g.name + "' has no such constraint");
    }
  }
}

void Emitter::add_constant(const Constant& k, uint32_t parent) { mb_.add_constant({k.elem, parent, k.bytes}); }

void Emitter::declare_members() {
  // Data blocks first: fields refer to their labels.
  for (auto& dd : m_.data) {
    iw::DataSection sec = dd.tls ? iw::DataSection::Tls : iw::DataSection::Data;
    uint32_t off = mb_.add_data(sec, dd.bytes, 8);
    if (!dd.label.empty() && !data_labels_.emplace(dd.label, std::make_pair(sec, off)).second)
      d_.error(dd.pos, "data label '" + dd.label + "' defined twice");
  }
  for (auto& tp : m_.types) {
    TypeDecl* t = tp.get();
    uint32_t ttok = iw::make_token(iw::kTypeDef, t->row);
    TypeInfo& ti = info_[t];
    Ctx tc{t, nullptr};
    for (auto& f : t->fields) {
      auto fi = std::make_unique<FieldInfo>();
      fi->f = &f;
      fi->owner = t;
      fi->sig.reserve(8);
      fi->sig.push_back(iw::CC_FIELD);
      fi->bad = !enc_type(fi->sig, f.type, tc);
      if (t == m_.global) f.flags |= 0x10;  // global fields are static
      fi->token = mb_.add_field(ttok, {f.flags, f.name, fi->sig});
      for (FieldInfo* o : ti.fields[f.name])
        if (o->sig == fi->sig && !fi->bad) d_.error(f.pos, "field '" + f.name + "' defined twice");
      ti.fields[f.name].push_back(fi.get());
      if (f.value) add_constant(*f.value, fi->token);
      if (f.has_marshal) mb_.add_field_marshal({fi->token, f.marshal});
      if (f.offset) mb_.add_field_layout({*f.offset, fi->token});
      if (!f.data_label.empty()) {
        auto it = data_labels_.find(f.data_label);
        if (it == data_labels_.end()) d_.error(f.pos, "undefined data label '" + f.data_label + "'");
        else mb_.add_field_rva({fi->token, it->second.first, it->second.second, std::nullopt});
      }
      fields_.push_back(std::move(fi));
    }
    for (auto& mp : t->methods) {
      Method& m = *mp;
      Ctx c{t, &m};
      auto mi = std::make_unique<MethodInfo>();
      mi->m = &m;
      mi->owner = t;
      mi->bad = !enc_method_sig(mi->sig, m.sig, c, false);
      if (t == m_.global && !(m.flags & 0x10)) {
        m.flags |= 0x10;
      }
      if (!m.get().security.empty()) m.flags |= 0x4000;
      mi->token = mb_.add_method(ttok, {m.impl_flags, m.flags, m.name, mi->sig, -1, 0});
      for (MethodInfo* o : ti.methods[m.name])
        if (o->sig == mi->sig && !mi->bad) d_.error(m.pos, "method '" + m.name + "' defined twice with one signature");
      ti.methods[m.name].push_back(mi.get());
      ti.any_bad |= mi->bad;
      // Parameters: the return value when it carries anything, then one row per parameter.
      const ParamDecl* ret_decl = nullptr;
      for (auto& pd : m.get().param_decls)
        if (pd.index == 0) ret_decl = &pd;
      if (m.get().ret_has_marshal || ret_decl) {
        uint16_t fl = (uint16_t)((m.get().ret_has_marshal ? 0x2000 : 0) | (ret_decl && ret_decl->value ? 0x1000 : 0));
        uint32_t p = mb_.add_param(mi->token, {fl, 0, ""});
        if (m.get().ret_has_marshal) mb_.add_field_marshal({p, m.get().ret_marshal});
        if (ret_decl && ret_decl->value) add_constant(*ret_decl->value, p);
        if (ret_decl) add_customs(ret_decl->customs, p, c);
      }
      for (size_t i = 0; i < m.sig.params.size(); i++) {
        const Param& prm = m.sig.params[i];
        if (i + 1 > kMaxParamSequence) {
          // Param.Sequence is two bytes: a later parameter would take the number of an earlier one.
          d_.error(prm.pos, "too many parameters (more than " + std::to_string(kMaxParamSequence) + ")");
          break;
        }
        const ParamDecl* pd = nullptr;
        for (auto& q : m.get().param_decls)
          if (q.index == i + 1) pd = &q;
        uint16_t fl = (uint16_t)(prm.flags | (prm.has_marshal ? 0x2000 : 0) | (pd && pd->value ? 0x1000 : 0));
        uint32_t p = mb_.add_param(mi->token, {fl, (uint16_t)(i + 1), prm.name});
        if (prm.has_marshal) mb_.add_field_marshal({p, prm.marshal});
        if (pd && pd->value) add_constant(*pd->value, p);
        if (pd) add_customs(pd->customs, p, c);
      }
      add_generic_params(m.generics, mi->token, c);
      std::vector<Param>().swap(m.sig.params);  // in the writer's rows now; the memory serves the bodies
      if (m.get().pinvoke) {
        uint32_t scope = mb_.intern_module_ref(m.get().pinvoke_module);
        mb_.add_impl_map({m.get().pinvoke_flags, mi->token, m.get().pinvoke_entry.empty() ? m.name : m.get().pinvoke_entry, scope});
      }
      if (m.entrypoint) {
        if (entry_point_) d_.error(m.pos, "second .entrypoint");
        entry_point_ = mi->token;
        entry_pos_ = m.pos;
      }
      methods_.push_back(std::move(mi));
    }
  }
}

void Emitter::add_customs(const std::vector<CustomAttr>& cs, uint32_t parent, const Ctx& c) {
  for (auto& ca : cs) {
    uint32_t ctor = method_token(ca.ctor, c, false);
    if (!ctor) continue;
    Bytes blob = ca.blob;
    if (!ca.has_blob) {
      size_t n = 0;
      for (auto& p : ca.ctor.sig.params) n += p.type.kind != TypeNode::Sentinel;
      if (n) {
        d_.error(ca.pos, "custom attribute with constructor arguments needs a value");
        continue;
      }
      blob = {1, 0, 0, 0};
    }
    mb_.add_custom_attribute({parent, ctor, blob});
  }
}

void Emitter::add_security(const std::vector<SecurityDecl>& s, uint32_t parent) {
  for (auto& sd : s) mb_.add_decl_security({sd.action, parent, sd.blob});
}

void Emitter::second_pass() {
  for (auto& tp : m_.types) {
    TypeDecl* t = tp.get();
    uint32_t ttok = iw::make_token(iw::kTypeDef, t->row);
    Ctx tc{t, nullptr};
    if (t != m_.global) add_customs(t->customs, ttok, tc);
    add_security(t->security, ttok);
    for (const CustomsOfType& ic : t->implements_customs) {
      uint32_t itf = type_token(ic.type, tc);
      auto it = interface_impls_.find({t, itf});
      if (it != interface_impls_.end()) add_customs(ic.customs, it->second, tc);
      else if (itf) d_.error(ic.pos, "type '" + t->full_path() + "' does not implement this interface");
    }
    for (auto& pe : t->props) {
      Bytes sig{(uint8_t)(iw::CC_PROPERTY | (pe.sig.has_this ? iw::CC_HASTHIS : 0))};
      iw::put_compressed(sig, (uint32_t)pe.sig.params.size());
      bool ok = enc_type(sig, pe.sig.ret, tc);
      for (auto& p : pe.sig.params) ok = enc_type(sig, p.type, tc) && ok;
      uint32_t ptok = mb_.add_property(ttok, {pe.flags, pe.name, sig});
      if (pe.value) add_constant(*pe.value, ptok);
      for (auto& [sem, ref] : pe.methods) {
        uint32_t mt = method_token(ref, tc, false);
        if (mt && iw::token_table(mt) != iw::kMethodDef) d_.error(ref.pos, "a property accessor must be a method of this module");
        else if (mt) mb_.add_method_semantics({sem, mt, ptok});
      }
      add_customs(pe.customs, ptok, tc);
    }
    for (auto& pe : t->events) {
      uint32_t et = pe.has_event_type ? type_token(pe.event_type, tc) : 0;
      uint32_t etok = mb_.add_event(ttok, {pe.flags, pe.name, et});
      for (auto& [sem, ref] : pe.methods) {
        uint32_t mt = method_token(ref, tc, false);
        if (mt && iw::token_table(mt) != iw::kMethodDef) d_.error(ref.pos, "an event accessor must be a method of this module");
        else if (mt) mb_.add_method_semantics({sem, mt, etok});
      }
      add_customs(pe.customs, etok, tc);
    }
    for (auto& mi : t->impls) {
      uint32_t body = method_token(mi.body, tc, false);
      uint32_t decl = method_token(mi.decl, tc, false);
      if (body && decl) mb_.add_method_impl({ttok, body, decl});
    }
  }
  for (auto& fi : fields_) add_customs(fi->f->customs, fi->token, Ctx{fi->owner, nullptr});
  for (auto& mi : methods_) {
    Method& m = *mi->m;
    Ctx c{mi->owner, &m};
    add_customs(m.get().customs, mi->token, c);
    add_security(m.get().security, mi->token);
    for (auto& ov : m.get().overrides) {
      uint32_t decl = method_token(ov.decl, c, false);
      if (decl) mb_.add_method_impl({iw::make_token(iw::kTypeDef, mi->owner->row), mi->token, decl});
    }
  }
  add_customs(m_.module_customs, kModuleToken, Ctx{});
  for (const LaterCustoms& l : later_customs_) add_customs(*l.customs, l.parent, l.ctx);
  for (const OwnedCustomAttr& o : m_.owned_customs) {
    Ctx c{o.scope, nullptr};
    uint32_t owner = o.method  ? method_token(*o.method, c)
                     : o.field ? field_token(*o.field, c)
                               : type_token(*o.type, c);
    if (owner) add_customs({o.attr}, owner, c);
  }
}

// ---- method bodies -------------------------------------------------------------------------------------------

// The token of an instruction's operand, read again from the source; 0 when it does not resolve (reported).
// An operand whose text was resolved before gives the same token again: the text names the same thing wherever
// it stands, unless it names a generic parameter of the method or type around it.
uint32_t Emitter::operand_token(const Fixup& fx, const Ctx& c) {
  std::string_view text = std::string_view(m_.sources.at(fx.pos.file)).substr(fx.source_offset, fx.source_length);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  OperandText key{text, fx.kind};
  bool context_free = text.find('!') == std::string_view::npos;
  if (context_free) {
    auto it = operand_tokens_.find(key);
    if (it != operand_tokens_.end()) return it->second;
  }
  std::unique_ptr<Operand> opp = reparse_operand(m_, fx, d_);
  if (!opp) return 0;
  const Operand& op = *opp;
  size_t errors = d_.errors();
  uint32_t tok = 0;
  switch (fx.kind) {
    case VexaInlineTok:
      tok = op.method ? method_token(*op.method, c) : op.field ? field_token(*op.field, c) : type_token(*op.type, c);
      break;
    case VexaInlineType: tok = type_token(*op.type, c); break;
    case VexaInlineField: tok = field_token(*op.field, c); break;
    case VexaInlineMethod: tok = method_token(*op.method, c); break;
    case VexaInlineSig: {
      Bytes sig;
      tok = enc_method_sig(sig, *op.sig, c, true) ? mb_.intern_standalone_sig(sig) : 0;
      break;
    }
    case VexaInlineString: {
      std::u16string s;
      const std::string& str = op.str;
      if (op.str_bytes) {  // bytearray: UTF-16 code units as written
        if (str.size() % 2) d_.error(fx.pos, "bytearray string has an odd number of bytes");
        for (size_t k = 0; k + 1 < str.size(); k += 2) s += (char16_t)((uint8_t)str[k] | ((uint8_t)str[k + 1] << 8));
      } else {
        try {
          s = iw::utf8_to_utf16(str);
        } catch (iw::Error&) {
          d_.error(fx.pos, "string is not valid UTF-8");
        }
      }
      tok = mb_.user_string(s);
      break;
    }
    default: break;
  }
  if (context_free && tok && d_.errors() == errors) operand_tokens_.emplace(key, tok);
  return tok;
}

void Emitter::encode_body(MethodInfo& mi) {
  Method& m = *mi.m;
  Ctx c{mi.owner, &m};
  bool no_body_allowed = (m.flags & 0x400) || (m.flags & 0x2000) || (m.impl_flags & 0x1003) != 0;
  if (!m.has_body) {
    if (!no_body_allowed) d_.error(m.pos, "method '" + m.name + "' has no body");
    return;
  }
  if (no_body_allowed) {
    d_.error(m.pos, "method '" + m.name + "' must not have a body (abstract, pinvokeimpl, runtime or internalcall)");
    return;
  }
  iw::MethodBody body;
  body.il = std::move(m.il);
  Bytes& il = body.il;
  for (const Fixup& fx : m.fixups) {
    uint32_t at = fx.offset;
    uint32_t tok = operand_token(fx, c);
    if (!tok) continue;  // reported
    bool remap = fx.kind != VexaInlineSig && fx.kind != VexaInlineString;
    if (remap) body.token_offsets.push_back(at);
    for (int k = 0; k < 4; k++) il[at + k] = (uint8_t)(tok >> (8 * k));
  }
  for (auto& eh : m.eh) {
    if (!eh.valid) continue;
    iw::ExceptionClause cl;
    cl.flags = eh.kind;
    cl.try_offset = eh.try_offset;
    cl.try_length = eh.try_length;
    cl.handler_offset = eh.handler_offset;
    cl.handler_length = eh.handler_length;
    if (eh.kind == EHClause::Catch) cl.class_token_or_filter = type_token(eh.catch_type, c);
    if (eh.kind == EHClause::Filter) cl.class_token_or_filter = eh.filter_offset;
    body.clauses.push_back(cl);
  }
  for (auto& l : m.lines)
    body.lines.push_back({l.il_offset, l.start_line, l.start_col, l.end_line, l.end_col, l.document});
  body.max_stack = (uint16_t)m.maxstack;
  body.init_locals = m.init_locals;
  if (!m.locals.empty()) {
    Bytes sig;
    sig.reserve(4 + 2 * m.locals.size());
    sig.push_back(iw::CC_LOCAL_SIG);
    iw::put_compressed(sig, (uint32_t)m.locals.size());
    for (auto& l : m.locals) {
      enc_type(sig, l.type, c);
      body.local_names.push_back(l.name);
    }
    body.locals_signature = std::move(sig);
  }
  int32_t idx = mb_.add_method_body(std::move(body));
  mb_.tables().methods[iw::token_row(mi.token) - 1].body = idx;
  std::vector<Fixup>().swap(m.fixups);
  std::vector<Local>().swap(m.locals);
}

void Emitter::bodies() {
  mb_.reserve_method_bodies(methods_.size());
  for (auto& mi : methods_) encode_body(*mi);
}

// ---- manifest ------------------------------------------------------------------------------------------------

void Emitter::manifest() {
  if (m_.assembly.present) {
    const AssemblyDecl& a = m_.assembly;
    iw::AssemblyRow r;
    if (a.hash_alg) r.hash_alg_id = a.hash_alg;
    r.major = a.ver[0];
    r.minor = a.ver[1];
    r.build = a.ver[2];
    r.revision = a.ver[3];
    r.flags = a.flags;
    r.public_key = a.public_key;
    r.name = a.name;
    r.culture = a.culture;
    mb_.set_assembly(r);
    add_customs(a.customs, kAssemblyToken, Ctx{});
    add_security(a.security, kAssemblyToken);
  } else if (!m_.assembly.customs.empty()) {
    d_.error(m_.assembly.customs[0].pos, "assembly attributes without an .assembly declaration");
  }
  for (size_t i = 0; i < m_.asm_refs.size(); i++) {
    AssemblyRef& r = m_.asm_refs[i];
    uint32_t tok = asm_ref_tokens_.at(r.alias);
    add_customs(r.customs, tok, Ctx{});
  }
  std::unordered_map<std::string, uint32_t> files;
  for (auto& f : m_.files) {
    uint32_t tok = mb_.add_file({f.flags, f.name, f.hash});
    files[f.name] = tok;
    if (f.entrypoint) {
      if (entry_point_) d_.error(f.pos, "second .entrypoint");
      entry_point_ = tok;
    }
    add_customs(f.customs, tok, Ctx{});
  }
  std::unordered_map<std::string, uint32_t> exported;
  for (size_t i = 0; i < m_.exported.size(); i++) exported[m_.exported[i].full] = iw::make_token(iw::kExportedType, (uint32_t)i + 1);
  for (auto& e : m_.exported) {
    uint32_t impl = 0;
    if (e.impl == ExportedTypeDecl::File) {
      auto it = files.find(e.impl_name);
      if (it == files.end()) d_.error(e.pos, "unknown file '" + e.impl_name + "'");
      else impl = it->second;
    } else if (e.impl == ExportedTypeDecl::Assembly) {
      auto it = asm_ref_tokens_.find(e.impl_name);
      if (it == asm_ref_tokens_.end() && e.impl_name == o_.corlib) impl = corlib_ref();
      else if (it == asm_ref_tokens_.end()) d_.error(e.pos, "unknown assembly '" + e.impl_name + "' (no .assembly extern)");
      else impl = it->second;
    } else {
      auto it = exported.find(e.impl_name);
      if (it == exported.end()) d_.error(e.pos, "unknown exported type '" + e.impl_name + "'");
      else impl = it->second;
    }
    uint32_t tok = mb_.add_exported_type({e.flags, e.type_def_id, e.name, e.ns, impl});
    add_customs(e.customs, tok, Ctx{});
  }
  for (auto& r : m_.resources) {
    uint32_t tok = 0;
    if (r.embedded) {
      tok = mb_.add_resource(r.name, r.flags, r.data);
    } else {
      uint32_t impl = 0;
      if (r.impl == ResourceDecl::File) {
        auto it = files.find(r.impl_name);
        if (it == files.end()) d_.error(r.pos, "unknown file '" + r.impl_name + "'");
        else impl = it->second;
      } else {
        auto it = asm_ref_tokens_.find(r.impl_name);
        if (it == asm_ref_tokens_.end()) d_.error(r.pos, "unknown assembly '" + r.impl_name + "' (no .assembly extern)");
        else impl = it->second;
      }
      tok = mb_.add_manifest_resource({r.impl_offset, r.flags, r.name, impl});
    }
    add_customs(r.customs, tok, Ctx{});
  }
}

std::optional<iw::Image> Emitter::run() {
  try {
    for (auto& r : m_.asm_refs) {
      iw::AssemblyRefRow row;
      row.major = r.ver[0];
      row.minor = r.ver[1];
      row.build = r.ver[2];
      row.revision = r.ver[3];
      row.flags = r.flags;
      row.public_key_or_token = r.key;
      row.name = r.name;
      row.culture = r.culture;
      row.hash_value = r.hash;
      asm_ref_tokens_[r.alias] = mb_.add_assembly_ref(row);
    }
    for (auto& mr : m_.module_refs) mb_.intern_module_ref(mr);
    declare_types();
    declare_members();
    second_pass();
    manifest();
    bodies();
    if (d_.errors()) return std::nullopt;
    bool exe = o_.kind == OutputKind::Exe || (o_.kind == OutputKind::Auto && entry_point_);
    if (exe && !entry_point_) {
      d_.error_plain("an executable needs an .entrypoint");
      return std::nullopt;
    }
    if (entry_point_) mb_.set_entry_point(entry_point_);
    // Everything is in the writer's tables now: release the parsed module so that laying out the image reuses
    // its memory (a large module otherwise touches twice the pages).
    methods_.clear();
    fields_.clear();
    info_.clear();
    types_by_path_.clear();
    m_.types.clear();
    m_.global = nullptr;
    m_.sources.clear();
    iw::WriteOptions wo;
    wo.kind = exe ? iw::ImageKind::Exe : iw::ImageKind::Dll;
    wo.pe32plus = o_.pe32plus;
    if (m_.subsystem) wo.subsystem = (uint16_t)*m_.subsystem;
    if (m_.imagebase) wo.image_base = *m_.imagebase;
    if (m_.stackreserve) wo.stack_reserve = *m_.stackreserve;
    if (m_.corflags) wo.cli_flags = *m_.corflags;
    if (m_.file_alignment) wo.file_alignment = *m_.file_alignment;
    wo.pdb = o_.pdb;
    wo.pdb_path = o_.pdb_path;
    return mb_.build(wo);
  } catch (iw::Error& e) {
    d_.error_plain(std::string("image writer: ") + e.what());
    return std::nullopt;
  }
}

}  // namespace

std::optional<iw::Image> emit_image(Module& module, Diag& diag, const EmitOptions& options) {
  Emitter e(module, diag, options);
  return e.run();
}

}  // namespace cilasm
