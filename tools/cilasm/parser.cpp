#include "tools/cilasm/parser.h"

#include "tools/cilasm/il.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unordered_map>

namespace cilasm {

// ---- opcode table ---------------------------------------------------------------------------------------------

namespace {

struct OpInfo {
  const char* name;
  uint8_t arg;
};

constexpr OpInfo kOps[] = {
#define VEXA_OPCODE(id, name, number, arg, flow) {name, arg},
#include "metadata/cil-opcodes.def"
};
static_assert(sizeof(kOps) / sizeof(kOps[0]) == 329, "opcode table covers numbers 0..328");

const std::unordered_map<std::string, int>& op_names() {
  static const std::unordered_map<std::string, int> map = [] {
    std::unordered_map<std::string, int> m;
    for (int i = 0; i < 0x125; i++) {
      std::string n = kOps[i].name;
      if (n.rfind("unused", 0) == 0 || n.rfind("prefix", 0) == 0 || n == "illegal" || n == "endmac") continue;
      m[n] = i;
    }
    // Second spellings.
    const std::pair<const char*, const char*> aliases[] = {
        {"ldelem.any", "ldelem"}, {"stelem.any", "stelem"}, {"ldc.i4.M1", "ldc.i4.m1"},
        {"brnull", "brfalse"},    {"brnull.s", "brfalse.s"}, {"brzero", "brfalse"},
        {"brzero.s", "brfalse.s"}, {"brinst", "brtrue"},     {"brinst.s", "brtrue.s"},
        {"endfault", "endfinally"}, {"ldind.u8", "ldind.i8"}, {"ldelem.u8", "ldelem.i8"},
        {"tail", "tail."}, {"volatile", "volatile."}, {"unaligned", "unaligned."},
        {"constrained", "constrained."}, {"readonly", "readonly."}, {"no", "no."}};
    for (auto& [a, b] : aliases) m[a] = m.at(b);
    return m;
  }();
  return map;
}

}  // namespace

int opcode_by_name(const std::string& name) {
  auto& m = op_names();
  auto it = m.find(name);
  return it == m.end() ? -1 : it->second;
}

int opcode_arg_kind(int number) { return number >= 0 && number < 329 ? kOps[number].arg : -1; }
const char* opcode_name(int number) { return number >= 0 && number < 329 ? kOps[number].name : "?"; }

std::string ClassName::text() const {
  std::string s;
  if (scope == Assembly) s = "[" + scope_name + "]";
  if (scope == Module) s = "[.module " + scope_name + "]";
  for (size_t i = 0; i < path.size(); i++) s += (i ? "/" : "") + path[i];
  return s;
}

std::string TypeDecl::full_path() const {
  std::string own = ns.empty() ? name : ns + "." + name;
  return enclosing ? enclosing->full_path() + "/" + own : own;
}

// ---- parser ---------------------------------------------------------------------------------------------------

namespace {

struct ParseError {};

enum : uint8_t {
  ET_VOID = 1, ET_BOOL, ET_CHAR, ET_I1, ET_U1, ET_I2, ET_U2, ET_I4, ET_U4, ET_I8, ET_U8, ET_R4, ET_R8, ET_STRING,
  ET_CLASS = 0x12, ET_TYPEDREF = 0x16, ET_I = 0x18, ET_U = 0x19, ET_OBJECT = 0x1c, ET_SZARRAY = 0x1d,
};

void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back((uint8_t)v);
  b.push_back((uint8_t)(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v);
  put16(b, v >> 16);
}
void put64(std::vector<uint8_t>& b, uint64_t v) {
  put32(b, (uint32_t)v);
  put32(b, (uint32_t)(v >> 32));
}
void put_compressed(std::vector<uint8_t>& b, uint32_t v) {
  if (v < 0x80) {
    b.push_back((uint8_t)v);
  } else if (v < 0x4000) {
    b.push_back((uint8_t)(0x80 | (v >> 8)));
    b.push_back((uint8_t)v);
  } else {
    b.push_back((uint8_t)(0xC0 | (v >> 24)));
    b.push_back((uint8_t)(v >> 16));
    b.push_back((uint8_t)(v >> 8));
    b.push_back((uint8_t)v);
  }
}

// UTF-8 to UTF-16LE bytes; bad sequences become U+FFFD.
std::vector<uint8_t> utf16(const std::string& s) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < s.size();) {
    uint32_t c = (uint8_t)s[i];
    uint32_t cp = 0xFFFD;
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      i++;
    } else {
      cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
      for (size_t k = 1; k < n; k++) cp = (cp << 6) | ((uint8_t)s[i + k] & 0x3F);
      i += n;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      put16(out, 0xD800 + (cp >> 10));
      put16(out, 0xDC00 + (cp & 0x3FF));
    } else {
      put16(out, cp);
    }
  }
  return out;
}

void put_ser_string(std::vector<uint8_t>& b, const std::string& s) {
  put_compressed(b, (uint32_t)s.size());
  b.insert(b.end(), s.begin(), s.end());
}

class Parser {
 public:
  Parser(const std::string& src, uint32_t file, const std::string& path, Module& m, Diag& d, const ParseOptions& o)
      : lex_(src, file, d), m_(m), d_(d), path_(path), opt_(o) {
    adv();
  }
  // A parser for one token operand at a known place of the source.
  Parser(const std::string& src, const Fixup& fx, Module& m, Diag& d, const ParseOptions& o)
      : lex_(src, fx.pos.file, d), m_(m), d_(d), opt_(o) {
    lex_.seek(fx.source_offset, fx.pos);
    adv();
  }

  std::unique_ptr<Operand> operand_again(uint8_t kind) {
    Method scratch;
    Instr in;
    in.op = kind == 1 ? 0x8C : kind == 2 ? 0x7B : kind == 3 ? 0x28 : kind == 4 ? 0xD0 : kind == 5 ? 0x72 : 0x29;
    try {
      operand(scratch, in, true);
    } catch (ParseError&) {
      return nullptr;
    }
    return std::move(in.x);
  }

  void run() {
    while (cur_.kind != Tok::End) top_decl();
  }

 private:
  // -- tokens
  void adv() {
    if (has_peek_) {
      cur_ = std::move(peek_);
      has_peek_ = false;
    } else {
      cur_ = lex_.next();
    }
  }
  const Token& peek() {
    if (!has_peek_) {
      peek_ = lex_.next();
      has_peek_ = true;
    }
    return peek_;
  }
  [[noreturn]] void fail(Pos p, const std::string& msg) {
    // Running out of input is reported once, not again by every enclosing block.
    if (cur_.kind == Tok::End) {
      if (eof_reported_) throw ParseError{};
      eof_reported_ = true;
    }
    d_.syntax_error(p, msg);
    throw ParseError{};
  }
  [[noreturn]] void fail_here(const std::string& what) {
    std::string got = cur_.kind == Tok::End ? "end of file"
                      : cur_.kind == Tok::String ? "string"
                      : cur_.kind == Tok::Int || cur_.kind == Tok::Float ? "number '" + cur_.text + "'"
                                                                          : "'" + cur_.text + "'";
    fail(cur_.pos, "expected " + what + ", found " + got);
  }
  bool accept(const char* p) {
    if (cur_.punct(p)) {
      adv();
      return true;
    }
    return false;
  }
  void expect(const char* p) {
    if (!accept(p)) fail_here(std::string("'") + p + "'");
  }
  bool accept_id(const char* w) {
    if (cur_.id(w)) {
      adv();
      return true;
    }
    return false;
  }
  void expect_id(const char* w) {
    if (!accept_id(w)) fail_here(std::string("'") + w + "'");
  }
  bool is_name() const { return cur_.kind == Tok::Id || cur_.kind == Tok::SqString; }
  std::string name() {
    if (!is_name()) fail_here("a name");
    std::string s = cur_.text;
    adv();
    return s;
  }
  // dotted name: parts joined by '.', each an identifier or quoted name
  std::string dotted() {
    std::string s = name();
    while (cur_.punct(".") && (peek().kind == Tok::Id || peek().kind == Tok::SqString)) {
      adv();
      s += "." + name();
    }
    return s;
  }
  std::string qstring() {
    if (cur_.kind != Tok::String) fail_here("a string");
    std::string s = cur_.text;
    adv();
    while (cur_.punct("+") && peek().kind == Tok::String) {
      adv();
      s += cur_.text;
      adv();
    }
    return s;
  }
  std::string name_or_string() { return cur_.kind == Tok::String ? qstring() : dotted(); }
  int64_t integer() {
    bool neg = accept("-");
    if (cur_.kind != Tok::Int) fail_here("an integer");
    int64_t v = (int64_t)cur_.ival;
    adv();
    return neg ? -v : v;
  }
  int64_t int_in(int64_t lo, int64_t hi, const char* what) {
    Pos p = cur_.pos;
    int64_t v = integer();
    if (v < lo || v > hi) fail(p, std::string(what) + " out of range");
    return v;
  }
  double floating() {
    bool neg = accept("-");
    double v;
    if (cur_.kind == Tok::Float) {
      v = cur_.fval;
    } else if (cur_.kind == Tok::Int) {
      v = (double)cur_.ival;
    } else if (cur_.id("inf") || cur_.id("infinity")) {
      v = INFINITY;
    } else if (cur_.id("nan") || cur_.id("NaN")) {
      v = NAN;
    } else {
      fail_here("a floating-point number");
    }
    adv();
    return neg ? -v : v;
  }
  std::vector<uint8_t> bytes() {
    if (!cur_.punct("(") || has_peek_) fail_here("'(' and a byte list");
    std::vector<uint8_t> b;
    Pos at = cur_.pos;
    bool ok = lex_.read_bytes(b, at);
    adv();
    if (!ok) throw ParseError{};
    return b;
  }

  // Skips to the next place a declaration can start: a directive at the nesting level where the error occurred,
  // or the '}' that closes it. Inside a body, a new line starting a statement also ends the skip.
  void sync(bool in_body, uint32_t err_line) {
    int depth = 0;
    while (cur_.kind != Tok::End) {
      if (depth == 0 && cur_.kind == Tok::Directive && cur_.text != ".ctor" && cur_.text != ".cctor") return;
      if (depth == 0 && cur_.kind == Tok::Hash) return;
      if (in_body && depth == 0 && cur_.kind == Tok::Id && cur_.pos.line > err_line) return;
      if (cur_.punct("{")) depth++;
      if (cur_.punct("}")) {
        if (depth == 0) return;
        depth--;
      }
      adv();
    }
  }

  // -- declarations
  void top_decl() {
    Pos p = cur_.pos;
    try {
      if (cur_.kind == Tok::Directive) {
        std::string dname = cur_.text;
        if (dname == ".assembly") return assembly();
        if (dname == ".module") return module();
        if (dname == ".class") return class_decl(nullptr);
        if (dname == ".namespace") return namespace_decl();
        if (dname != ".custom") field_list_ = nullptr;
        if (dname == ".field") {
          m_.global->fields.push_back(field_decl());
          field_list_ = &m_.global->fields;
          return;
        }
        if (dname == ".method") return method_decl(m_.global);
        if (dname == ".data" || dname == ".tls") return data_decl();
        if (dname == ".custom") {
          CustomAttr c = custom();
          (field_list_ ? field_list_->back().customs : m_.module_customs).push_back(std::move(c));
          return;
        }
        if (dname == ".file") return file_decl();
        if (dname == ".mresource") return mresource();
        if (dname == ".corflags") return adv(), void(m_.corflags = (uint32_t)int_in(INT32_MIN, UINT32_MAX, "value"));
        if (dname == ".subsystem") return adv(), void(m_.subsystem = (uint32_t)int_in(0, 0xFFFF, "value"));
        if (dname == ".imagebase") return adv(), void(m_.imagebase = (uint64_t)integer());
        if (dname == ".stackreserve") return adv(), void(m_.stackreserve = (uint64_t)integer());
        if (dname == ".line") return line_directive();
        if (dname == ".permissionset") return m_.assembly.security.push_back(permissionset());
      } else if (cur_.kind == Tok::Hash && cur_.text == "#line") {
        return line_directive();
      }
      fail(p, cur_.kind == Tok::Directive || cur_.kind == Tok::Hash ? "unknown directive '" + cur_.text + "'"
                                                                     : "expected a declaration, found '" + cur_.text + "'");
    } catch (ParseError&) {
      if (cur_.pos.line == p.line && cur_.pos.col == p.col && cur_.kind != Tok::End) adv();
      sync(false, p.line);
    }
  }

  // ".line N[,M] [: C[,D]] ['file']" and "#line N "file"". Inside a method body the source position is kept
  // for the next instruction (for debug information, not written yet); elsewhere it is accepted and dropped.
  void line_directive(Method* m = nullptr) {
    adv();
    SourceLine l;
    l.start_line = l.end_line = (uint32_t)int_in(0, UINT32_MAX, "line");
    if (accept(",")) l.end_line = (uint32_t)int_in(0, UINT32_MAX, "line");
    if (accept(":")) {
      l.start_col = l.end_col = (uint32_t)int_in(0, UINT32_MAX, "column");
      if (accept(",")) l.end_col = (uint32_t)int_in(0, UINT32_MAX, "column");
    }
    if (cur_.kind == Tok::String || cur_.kind == Tok::SqString) {
      document_ = cur_.text;
      adv();
    }
    l.document = document_;
    if (m) {
      l.instr = (uint32_t)m->code.size();
      m->lines.push_back(std::move(l));
    }
  }

  void namespace_decl() {
    adv();
    std::string ns = dotted();
    expect("{");
    std::string saved = ns_;
    ns_ = ns_.empty() ? ns : ns_ + "." + ns;
    while (!cur_.punct("}") && cur_.kind != Tok::End) top_decl();
    ns_ = saved;
    expect("}");
  }

  void version(uint16_t* v) {
    for (int i = 0; i < 4; i++) {
      if (i) expect(":");
      v[i] = (uint16_t)int_in(0, 0xFFFF, "version number");
    }
  }

  void assembly() {
    adv();
    if (accept_id("extern")) return assembly_extern();
    AssemblyDecl& a = m_.assembly;
    if (a.present) d_.error(cur_.pos, "second .assembly declaration");
    a.present = true;
    a.pos = cur_.pos;
    for (;;) {
      if (accept_id("retargetable")) a.flags |= 0x100;
      else if (accept_id("legacy")) expect_id("library");
      else if (accept_id("cil") || accept_id("x86") || accept_id("amd64") || accept_id("arm") || accept_id("arm64") ||
               accept_id("noplatform")) {
      } else break;
    }
    a.name = name_or_string();
    expect("{");
    while (!cur_.punct("}")) {
      Pos p = cur_.pos;
      try {
        if (cur_.is(Tok::Directive, ".ver")) {
          adv();
          version(a.ver);
        } else if (cur_.is(Tok::Directive, ".publickey")) {
          adv();
          expect("=");
          a.public_key = bytes();
          a.flags |= 1;
        } else if (cur_.is(Tok::Directive, ".hash")) {
          adv();
          expect_id("algorithm");
          a.hash_alg = (uint32_t)int_in(0, UINT32_MAX, "hash algorithm");
        } else if (cur_.is(Tok::Directive, ".culture") || cur_.is(Tok::Directive, ".locale")) {
          adv();
          a.culture = name_or_string();
        } else if (cur_.is(Tok::Directive, ".custom")) {
          a.customs.push_back(custom());
        } else if (cur_.is(Tok::Directive, ".permissionset")) {
          a.security.push_back(permissionset());
        } else if (cur_.is(Tok::Directive, ".line") || cur_.is(Tok::Hash, "#line")) {
          line_directive();
        } else if (cur_.kind == Tok::End) {
          fail_here("'}'");
        } else {
          fail(p, "unknown directive '" + cur_.text + "' in .assembly");
        }
      } catch (ParseError&) {
        if (cur_.kind == Tok::End) throw;
        if (cur_.pos.line == p.line && cur_.pos.col == p.col) adv();
        sync(false, p.line);
      }
    }
    adv();
  }

  void assembly_extern() {
    AssemblyRef r;
    r.pos = cur_.pos;
    while (accept_id("retargetable")) r.flags |= 0x100;
    r.name = name_or_string();
    r.alias = r.name;
    if (accept_id("as")) r.alias = name_or_string();
    expect("{");
    while (!cur_.punct("}")) {
      Pos p = cur_.pos;
      try {
        if (cur_.is(Tok::Directive, ".ver")) {
          adv();
          version(r.ver);
        } else if (cur_.is(Tok::Directive, ".publickeytoken")) {
          adv();
          expect("=");
          r.key = bytes();
        } else if (cur_.is(Tok::Directive, ".publickey")) {
          adv();
          expect("=");
          r.key = bytes();
          r.flags |= 1;
        } else if (cur_.is(Tok::Directive, ".hash")) {
          adv();
          expect("=");
          r.hash = bytes();
        } else if (cur_.is(Tok::Directive, ".culture") || cur_.is(Tok::Directive, ".locale")) {
          adv();
          r.culture = name_or_string();
        } else if (cur_.is(Tok::Directive, ".custom")) {
          r.customs.push_back(custom());
        } else if (cur_.kind == Tok::End) {
          fail_here("'}'");
        } else {
          fail(p, "unknown directive '" + cur_.text + "' in .assembly extern");
        }
      } catch (ParseError&) {
        if (cur_.kind == Tok::End) throw;
        if (cur_.pos.line == p.line && cur_.pos.col == p.col) adv();
        sync(false, p.line);
      }
    }
    adv();
    for (auto& o : m_.asm_refs)
      if (o.alias == r.alias) {
        d_.error(r.pos, "assembly reference '" + r.alias + "' declared twice");
        return;
      }
    m_.asm_refs.push_back(std::move(r));
  }

  void module() {
    adv();
    if (accept_id("extern")) {
      std::string n = name_or_string();
      for (auto& o : m_.module_refs)
        if (o == n) return;
      m_.module_refs.push_back(n);
      return;
    }
    if (is_name() || cur_.kind == Tok::String) m_.module_name = name_or_string();
  }

  void file_decl() {
    FileDecl f;
    f.pos = cur_.pos;
    adv();
    if (cur_.id("alignment") && peek().kind == Tok::Int) {  // ".file alignment N": the PE file alignment
      adv();
      m_.file_alignment = (uint32_t)int_in(512, 65536, "file alignment");
      if (*m_.file_alignment & (*m_.file_alignment - 1)) fail(f.pos, "file alignment must be a power of two");
      return;
    }
    if (accept_id("nometadata")) f.flags = 1;
    f.name = name_or_string();
    if (cur_.is(Tok::Directive, ".hash")) {
      adv();
      expect("=");
      f.hash = bytes();
    }
    if (cur_.is(Tok::Directive, ".entrypoint")) {
      adv();
      f.entrypoint = true;
    }
    m_.files.push_back(std::move(f));
  }

  uint32_t type_visibility_and_flags(bool nested_allowed) {
    uint32_t f = 0;
    for (;;) {
      const std::string& w = cur_.text;
      if (cur_.kind != Tok::Id) break;
      if (w == "public") f = (f & ~7u) | 1;
      else if (w == "private") f = (f & ~7u) | 0;
      else if (w == "nested" && nested_allowed) {
        adv();
        const std::string& v = cur_.text;
        uint32_t vis = v == "public" ? 2 : v == "private" ? 3 : v == "family" ? 4 : v == "assembly" ? 5
                     : v == "famandassem" ? 6 : v == "famorassem" ? 7 : 0;
        if (!vis || cur_.kind != Tok::Id) fail_here("a nested visibility");
        f = (f & ~7u) | vis;
      } else if (w == "auto") f = (f & ~0x18u);
      else if (w == "sequential") f = (f & ~0x18u) | 0x8;
      else if (w == "explicit") f = (f & ~0x18u) | 0x10;
      else if (w == "ansi") f = (f & ~0x30000u);
      else if (w == "unicode") f = (f & ~0x30000u) | 0x10000;
      else if (w == "autochar") f = (f & ~0x30000u) | 0x20000;
      else if (w == "interface") f |= 0x20 | 0x80;
      else if (w == "abstract") f |= 0x80;
      else if (w == "sealed") f |= 0x100;
      else if (w == "specialname") f |= 0x400;
      else if (w == "rtspecialname") f |= 0x800;
      else if (w == "import") f |= 0x1000;
      else if (w == "serializable") f |= 0x2000;
      else if (w == "windowsruntime") f |= 0x4000;
      else if (w == "beforefieldinit") f |= 0x100000;
      else if (w == "forwarder") f |= 0x200000;
      else if (w == "value") value_ = true;
      else if (w == "enum") enum_ = true;
      else if (w == "flags") {
        adv();
        expect("(");
        f |= (uint32_t)int_in(0, UINT32_MAX, "flags");
        if (!cur_.punct(")")) fail_here("')'");
      } else break;
      adv();
    }
    return f;
  }

  void class_extern() {
    ExportedTypeDecl e;
    e.pos = cur_.pos;
    e.flags = type_visibility_and_flags(true);
    std::string full = dotted();
    while (accept("/")) full += "/" + dotted();
    e.full = full;
    std::string last = full.substr(full.rfind('/') == std::string::npos ? 0 : full.rfind('/') + 1);
    if (full.find('/') == std::string::npos && last.rfind('.') != std::string::npos) {
      e.ns = last.substr(0, last.rfind('.'));
      e.name = last.substr(last.rfind('.') + 1);
    } else {
      e.name = last;
    }
    expect("{");
    while (!cur_.punct("}")) {
      if (cur_.is(Tok::Directive, ".file")) {
        adv();
        accept_id("nometadata");
        e.impl = ExportedTypeDecl::File;
        e.impl_name = name_or_string();
      } else if (cur_.is(Tok::Directive, ".assembly")) {
        adv();
        expect_id("extern");
        e.impl = ExportedTypeDecl::Assembly;
        e.impl_name = name_or_string();
      } else if (cur_.is(Tok::Directive, ".class")) {
        adv();
        expect_id("extern");
        e.impl = ExportedTypeDecl::Enclosing;
        std::string n = dotted();
        while (accept("/")) n += "/" + dotted();
        e.impl_name = n;
      } else if (cur_.is(Tok::Directive, ".custom")) {
        e.customs.push_back(custom());
      } else {
        fail_here("'.file', '.assembly extern', '.class extern' or '.custom'");
      }
    }
    adv();
    if (e.impl == ExportedTypeDecl::None) fail(e.pos, "exported type '" + full + "' names no implementation");
    m_.exported.push_back(std::move(e));
  }

  void mresource() {
    ResourceDecl r;
    r.pos = cur_.pos;
    adv();
    r.flags = 1;
    for (;;) {
      if (accept_id("public")) r.flags = 1;
      else if (accept_id("private")) r.flags = 2;
      else break;
    }
    r.name = name_or_string();
    if (accept("=")) {
      r.data = bytes();
      r.embedded = true;
    }
    expect("{");
    while (!cur_.punct("}")) {
      if (cur_.is(Tok::Directive, ".file")) {
        adv();
        r.impl = ResourceDecl::File;
        r.impl_name = name_or_string();
        expect_id("at");
        r.impl_offset = (uint32_t)int_in(0, UINT32_MAX, "offset");
      } else if (cur_.is(Tok::Directive, ".assembly")) {
        adv();
        expect_id("extern");
        r.impl = ResourceDecl::Assembly;
        r.impl_name = name_or_string();
      } else if (cur_.is(Tok::Directive, ".custom")) {
        r.customs.push_back(custom());
      } else {
        fail_here("'.file', '.assembly extern' or '.custom'");
      }
    }
    adv();
    if (!r.embedded && r.impl == ResourceDecl::None) {
      // Embedded from the file of that name, beside the source first, then in the -I folders.
      std::string dir = path_.rfind('/') == std::string::npos ? "" : path_.substr(0, path_.rfind('/') + 1);
      std::vector<std::string> candidates{dir + r.name};
      for (auto& inc : opt_.include_dirs) candidates.push_back(inc + "/" + r.name);
      bool found = false;
      for (auto& c : candidates) {
        std::ifstream in(c, std::ios::binary);
        if (!in) continue;
        r.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        found = true;
        break;
      }
      if (!found) fail(r.pos, "resource file '" + r.name + "' not found");
      r.embedded = true;
    }
    m_.resources.push_back(std::move(r));
  }

  // .class ...
  void class_decl(TypeDecl* enclosing) {
    Pos at = cur_.pos;
    adv();
    if (!enclosing && accept_id("extern")) return class_extern();
    value_ = enum_ = false;
    uint32_t flags = type_visibility_and_flags(enclosing != nullptr);
    bool is_value = value_, is_enum = enum_;
    if (!enclosing && (flags & 7) > 1) fail(at, "nested visibility on a top-level class");
    if (enclosing && (flags & 7) < 2) flags = (flags & ~7u) | ((flags & 7) == 1 ? 2 : 3);
    auto t = std::make_unique<TypeDecl>();
    TypeDecl* td = t.get();
    td->pos = cur_.pos;
    td->flags = flags;
    std::string full = dotted();
    if (!enclosing) {
      full = ns_.empty() ? full : ns_ + "." + full;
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
      do {
        td->implements.push_back(type_spec());
        td->implements_customs.emplace_back();
      } while (accept(","));
    }
    if (!td->extends && !(flags & 0x20)) {
      TypeNode base;
      base.kind = TypeNode::Class;
      base.pos = td->pos;
      base.cls = std::make_shared<ClassName>();
      base.cls->scope = ClassName::Assembly;
      base.cls->scope_name = "\x01corlib";  // the core library, whatever its name
      base.cls->path = {is_enum ? "System.Enum" : is_value ? "System.ValueType" : "System.Object"};
      base.cls->pos = td->pos;
      td->extends = base;
      if (is_enum || is_value) td->flags |= 0x100;
    }
    // A duplicate definition is reported by the emitter, which sees every file.
    m_.types.push_back(std::move(t));
    if (enclosing) enclosing->nested.push_back(td);
    expect("{");
    // A .custom opening a class body belongs to the class, never to the last
    // field or parameter of the class (or nested class) declared before it.
    field_list_ = nullptr;
    custom_target_ = nullptr;
    while (!cur_.punct("}") && cur_.kind != Tok::End) class_member(td);
    expect("}");
    field_list_ = nullptr;
    custom_target_ = nullptr;
  }

  std::vector<GenericParam> generic_params() {
    expect("<");
    std::vector<GenericParam> out;
    do {
      GenericParam g;
      g.pos = cur_.pos;
      for (;;) {
        if (accept("+")) g.flags |= 1;
        else if (accept("-")) g.flags |= 2;
        else if (accept_id("class")) g.flags |= 4;
        else if (accept_id("valuetype")) g.flags |= 8;
        else if (cur_.is(Tok::Directive, ".ctor")) { adv(); g.flags |= 0x10; }
        else if (accept_id("byreflike")) g.flags |= 0x20;
        else if (accept("(")) {
          if (!cur_.punct(")")) {
            do g.constraints.push_back(type_spec());
            while (accept(","));
          }
          expect(")");
        } else break;
      }
      g.name = dotted();
      g.constraint_customs.resize(g.constraints.size());
      out.push_back(std::move(g));
    } while (accept(","));
    expect(">");
    return out;
  }

  // Class members; `param_type` tracks the generic parameter a following .custom attaches to.
  void class_member(TypeDecl* td) {
    Pos p = cur_.pos;
    try {
      if (cur_.kind != Tok::Directive && !cur_.is(Tok::Hash, "#line"))
        fail(p, "expected a class member, found '" + cur_.text + "'");
      const std::string dname = cur_.text;
      if (dname != ".custom") {
        custom_target_ = nullptr;
        field_list_ = nullptr;
      }
      if (dname == ".field") {
        td->fields.push_back(field_decl());
        field_list_ = &td->fields;  // a .custom right after a field belongs to it
        return;
      }
      if (dname == ".method") return method_decl(td);
      if (dname == ".class") return class_decl(td);
      if (dname == ".property" || dname == ".event") return prop_or_event(td, dname == ".event");
      if (dname == ".custom") {
        CustomAttr c = custom();
        (custom_target_ ? *custom_target_ : field_list_ ? field_list_->back().customs : td->customs)
            .push_back(std::move(c));
        return;
      }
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
          mi.decl.owner = owner_spec();
          expect("::");
          mi.decl.name = method_name();
          expect_id("with");
          accept_id("method");
          mi.body = method_ref(false);
          mi.decl.sig = mi.body.sig;
          mi.decl.pos = p;
        }
        td->impls.push_back(std::move(mi));
        return;
      }
      if (dname == ".param") {
        adv();
        expect_id("type");
        custom_target_ = &generic_by_ref(td->generics, p)->customs;
        return;
      }
      if (dname == ".interfaceimpl") {
        adv();
        expect_id("type");
        TypeNode t = type_spec();
        (void)t;
        fail(p, ".interfaceimpl is not supported");
      }
      if (dname == ".permissionset") return td->security.push_back(permissionset());
      if (dname == ".data" || dname == ".tls") return data_decl();
      if (dname == ".line" || dname == "#line") return line_directive();
      fail(p, "unknown directive '" + dname + "' in .class");
    } catch (ParseError&) {
      if (cur_.kind == Tok::End) return;
      if (cur_.pos.line == p.line && cur_.pos.col == p.col) adv();
      sync(false, p.line);
    }
  }

  GenericParam* generic_by_ref(std::vector<GenericParam>& gens, Pos p) {
    if (accept("[")) {
      int64_t n = integer();
      expect("]");
      if (n < 1 || (size_t)n > gens.size()) fail(p, "generic parameter number out of range");
      return &gens[(size_t)n - 1];
    }
    std::string n = dotted();
    for (auto& g : gens)
      if (g.name == n) return &g;
    fail(p, "unknown generic parameter '" + n + "'");
  }

  std::optional<Constant> constant_init() {
    Constant c;
    Pos p = cur_.pos;
    if (cur_.kind == Tok::String) {
      c.elem = ET_STRING;
      c.bytes = utf16(qstring());
      return c;
    }
    if (accept_id("nullref")) {
      c.elem = ET_CLASS;
      put32(c.bytes, 0);
      return c;
    }
    if (accept_id("bytearray")) {
      c.elem = ET_STRING;
      c.bytes = bytes();
      return c;
    }
    if (!constant_value(c)) fail(p, "expected a constant");
    return c;
  }

  // int8(1) ... float64(1.5), bool(true), char(65); nothing consumed when the current token is not one of them.
  bool constant_value(Constant& c) {
    if (cur_.kind != Tok::Id) return false;
    std::string w = cur_.text;
    static const std::unordered_map<std::string, uint8_t> kinds = {
        {"bool", ET_BOOL},   {"char", ET_CHAR},   {"int8", ET_I1},    {"uint8", ET_U1},   {"int16", ET_I2},
        {"uint16", ET_U2},   {"int32", ET_I4},    {"uint32", ET_U4},  {"int64", ET_I8},   {"uint64", ET_U8},
        {"float32", ET_R4},  {"float64", ET_R8}};
    bool unsig = false;
    if (w == "unsigned" && (peek().id("int8") || peek().id("int16") || peek().id("int32") || peek().id("int64"))) {
      adv();
      unsig = true;
      w = "u" + cur_.text;
    }
    auto it = kinds.find(w);
    if (it == kinds.end()) return false;
    (void)unsig;
    adv();
    c.elem = it->second;
    expect("(");
    c.bytes.clear();
    switch (c.elem) {
      case ET_BOOL: {
        uint8_t v;
        if (accept_id("true")) v = 1;
        else if (accept_id("false")) v = 0;
        else v = integer() != 0;
        c.bytes.push_back(v);
        break;
      }
      case ET_CHAR: case ET_I2: case ET_U2: put16(c.bytes, (uint32_t)int_in(-0x8000, 0xFFFF, "value")); break;
      case ET_I1: case ET_U1: c.bytes.push_back((uint8_t)int_in(-0x80, 0xFF, "value")); break;
      case ET_I4: case ET_U4: put32(c.bytes, (uint32_t)int_in(INT32_MIN, UINT32_MAX, "value")); break;
      case ET_I8: case ET_U8: put64(c.bytes, (uint64_t)integer()); break;
      case ET_R4: {
        if (cur_.kind == Tok::Int && cur_.text.size() > 2 && cur_.text[1] == 'x') {
          put32(c.bytes, (uint32_t)int_in(0, UINT32_MAX, "value"));
        } else {
          float f = (float)floating();
          uint32_t u;
          std::memcpy(&u, &f, 4);
          put32(c.bytes, u);
        }
        break;
      }
      case ET_R8: {
        if (cur_.kind == Tok::Int && cur_.text.size() > 2 && cur_.text[1] == 'x') {
          put64(c.bytes, (uint64_t)integer());
        } else {
          double f = floating();
          uint64_t u;
          std::memcpy(&u, &f, 8);
          put64(c.bytes, u);
        }
        break;
      }
    }
    expect(")");
    return true;
  }

  // .field [[N]] flags type name [at L] [= const]
  Field field_decl() {
    Field f;
    f.pos = cur_.pos;
    adv();
    if (accept("[")) {
      f.offset = (uint32_t)int_in(0, UINT32_MAX, "field offset");
      expect("]");
    }
    for (;;) {
      if (cur_.kind != Tok::Id) break;
      const std::string& w = cur_.text;
      uint16_t acc = w == "privatescope" || w == "compilercontrolled" ? 0x10
                   : w == "private" ? 1 : w == "famandassem" ? 2 : w == "assembly" ? 3 : w == "family" ? 4
                   : w == "famorassem" ? 5 : w == "public" ? 6 : 0;
      if (acc) f.flags = (uint16_t)((f.flags & ~7u) | (acc & 7));
      else if (w == "static") f.flags |= 0x10;
      else if (w == "initonly") f.flags |= 0x20;
      else if (w == "literal") f.flags |= 0x40;
      else if (w == "notserialized") f.flags |= 0x80;
      else if (w == "specialname") f.flags |= 0x200;
      else if (w == "rtspecialname") f.flags |= 0x400;
      else if (w == "marshal") {
        adv();
        f.marshal = marshal();
        f.has_marshal = true;
        f.flags |= 0x1000;
        continue;
      } else break;
      adv();
    }
    f.type = type();
    f.name = dotted();
    if (accept_id("at")) {
      f.data_label = dotted();
      f.flags |= 0x100;
    }
    if (accept("=")) {
      f.value = constant_init();
      f.flags |= 0x8000;
    }
    return f;
  }

  // marshal ( native type )
  std::vector<uint8_t> marshal() {
    expect("(");
    std::vector<uint8_t> b;
    if (!cur_.punct(")")) native_type(b);
    expect(")");
    return b;
  }

  void native_type(std::vector<uint8_t>& b) {
    Pos p = cur_.pos;
    std::string w = cur_.kind == Tok::Id ? cur_.text : "";
    static const std::unordered_map<std::string, uint8_t> simple = {
        {"bool", 0x02},    {"int8", 0x03},        {"uint8", 0x04},    {"int16", 0x05},     {"uint16", 0x06},
        {"int32", 0x07},   {"uint32", 0x08},      {"int64", 0x09},    {"uint64", 0x0a},    {"float32", 0x0b},
        {"float64", 0x0c}, {"currency", 0x0f},    {"bstr", 0x13},     {"lpstr", 0x14},     {"lpwstr", 0x15},
        {"lptstr", 0x16},  {"iunknown", 0x19},    {"idispatch", 0x1a}, {"struct", 0x1b},   {"interface", 0x1c},
        {"int", 0x1f},     {"byvalstr", 0x22},    {"tbstr", 0x24},    {"method", 0x26},    {"lpstruct", 0x2b},
        {"error", 0x2d},   {"asany", 0x28},       {"void", 0x01},     {"lpvoid", 0x2b},    {"syschar", 0x0b}};
    uint8_t code = 0;
    if (w == "unsigned") {
      adv();
      w = cur_.text;
      code = w == "int8" ? 0x04 : w == "int16" ? 0x06 : w == "int32" ? 0x08 : w == "int64" ? 0x0a : w == "int" ? 0x20 : 0;
      if (!code) fail(p, "bad native type");
      adv();
    } else if (w == "ansi") {
      adv();
      expect_id("bstr");
      code = 0x23;
    } else if (w == "variant") {
      adv();
      expect_id("bool");
      code = 0x25;
    } else if (w == "fixed") {
      adv();
      if (accept_id("sysstring")) {
        expect("[");
        b.push_back(0x17);
        put_compressed(b, (uint32_t)int_in(0, 0x1FFFFFFF, "size"));
        expect("]");
      } else {
        expect_id("array");
        expect("[");
        b.push_back(0x1e);
        put_compressed(b, (uint32_t)int_in(0, 0x1FFFFFFF, "size"));
        expect("]");
        if (!cur_.punct(")")) native_type(b);
      }
      return;
    } else if (w == "safearray") {
      adv();
      b.push_back(0x1d);
      if (cur_.kind == Tok::Id) {
        static const std::unordered_map<std::string, uint8_t> vt = {
            {"int16", 2}, {"int32", 3}, {"float32", 4}, {"float64", 5}, {"bstr", 8}, {"error", 10}, {"bool", 11},
            {"variant", 12}, {"int8", 16}, {"uint8", 17}, {"int64", 20}, {"int", 22}};
        auto it = vt.find(cur_.text);
        if (it == vt.end()) fail(cur_.pos, "bad variant type");
        put_compressed(b, it->second);
        adv();
      }
      return;
    } else if (w == "custom") {
      adv();
      expect("(");
      std::vector<std::string> parts;
      do parts.push_back(qstring());
      while (accept(","));
      expect(")");
      if (parts.size() != 2 && parts.size() != 4) fail(p, "custom marshaller needs 2 or 4 strings");
      b.push_back(0x2c);
      if (parts.size() == 2) parts = {"", "", parts[0], parts[1]};
      for (auto& s : parts) put_ser_string(b, s);
      return;
    } else if (w == "native") {
      adv();
      if (accept_id("unsigned")) {
        expect_id("int");
        code = 0x20;
      } else {
        expect_id("int");
        code = 0x1f;
      }
    } else if (w.empty() && cur_.punct("[")) {
      code = 0x50;  // array of unspecified element type
    } else {
      auto it = simple.find(w);
      if (it == simple.end()) fail(p, "bad native type '" + cur_.text + "'");
      code = it->second;
      adv();
    }
    if (cur_.punct("[")) {
      // element[] / element[N] / element[+P] / element[N+P]: an array with optional parameter index and count
      adv();
      b.push_back(0x2a);
      b.push_back(code);
      std::optional<int64_t> count, param;
      if (cur_.kind == Tok::Int) count = integer();
      if (accept("+")) param = integer();
      expect("]");
      if (param || count) put_compressed(b, (uint32_t)param.value_or(0));
      if (count) put_compressed(b, (uint32_t)*count);
      return;
    }
    b.push_back(code);
  }

  SecurityDecl permissionset() {
    SecurityDecl s;
    s.pos = cur_.pos;
    adv();
    static const std::unordered_map<std::string, uint16_t> actions = {
        {"request", 1},       {"demand", 2},        {"assert", 3},         {"deny", 4},
        {"permitonly", 5},    {"linkcheck", 6},     {"inheritcheck", 7},   {"reqmin", 8},
        {"reqopt", 9},        {"reqrefuse", 10},    {"prejitgrant", 11},   {"prejitdeny", 12},
        {"noncasdemand", 13}, {"noncaslinkdemand", 14}, {"noncasinheritance", 15}};
    auto it = actions.find(cur_.text);
    if (cur_.kind != Tok::Id || it == actions.end()) fail_here("a security action");
    s.action = it->second;
    adv();
    expect("=");
    if (accept_id("bytearray")) s.blob = bytes();
    else s.blob = bytes();
    return s;
  }

  // .data [tls] [L =] items
  void data_decl() {
    DataDecl dd;
    dd.pos = cur_.pos;
    dd.tls = cur_.text == ".tls";
    adv();
    if (accept_id("tls")) dd.tls = true;
    else accept_id("cil");
    if (is_name() && peek().punct("=")) {
      dd.label = dotted();
      expect("=");
    }
    if (accept("{")) {
      do data_item(dd.bytes);
      while (accept(","));
      expect("}");
    } else {
      data_item(dd.bytes);
    }
    m_.data.push_back(std::move(dd));
  }

  void data_item(std::vector<uint8_t>& out) {
    Pos p = cur_.pos;
    if (accept_id("bytearray")) {
      auto b = bytes();
      out.insert(out.end(), b.begin(), b.end());
      return;
    }
    if (accept_id("char")) {
      expect("*");
      expect("(");
      auto b = utf16(qstring());
      expect(")");
      out.insert(out.end(), b.begin(), b.end());
      put16(out, 0);
      return;
    }
    std::string w = cur_.kind == Tok::Id ? cur_.text : "";
    int width = w == "int8" ? 1 : w == "int16" ? 2 : w == "int32" ? 4 : w == "int64" ? 8 : w == "float32" ? -4
              : w == "float64" ? -8 : 0;
    if (!width) fail(p, "expected a data item");
    adv();
    std::vector<uint8_t> one;
    if (accept("(")) {
      if (width == -4) {
        float f = (float)floating();
        uint32_t u;
        std::memcpy(&u, &f, 4);
        put32(one, u);
      } else if (width == -8) {
        double f = floating();
        uint64_t u;
        std::memcpy(&u, &f, 8);
        put64(one, u);
      } else {
        uint64_t v = (uint64_t)integer();
        for (int i = 0; i < width; i++) one.push_back((uint8_t)(v >> (8 * i)));
      }
      expect(")");
    } else {
      one.assign((size_t)std::abs(width), 0);
    }
    int64_t count = 1;
    if (accept("[")) {
      count = int_in(0, 1 << 28, "repeat count");
      expect("]");
    }
    for (int64_t i = 0; i < count; i++) out.insert(out.end(), one.begin(), one.end());
  }

  // .custom [(owner)] ctor [= (bytes) | = { typed }]
  CustomAttr custom() {
    CustomAttr c;
    c.pos = cur_.pos;
    adv();
    if (cur_.punct("(")) fail(cur_.pos, "'.custom (owner)' is not supported");
    c.ctor = method_ref(false);
    if (accept("=")) {
      c.has_blob = true;
      if (cur_.punct("(")) {
        c.blob = bytes();
      } else if (accept("{")) {
        typed_blob(c.blob);
      } else if (cur_.kind == Tok::String) {
        std::string s = qstring();
        c.blob.assign(s.begin(), s.end());
      } else {
        fail_here("'(' or '{'");
      }
    }
    return c;
  }

  // Name of a type for custom-attribute blobs: "Ns.Outer+Inner[, Assembly]".
  std::string reflection_name(const ClassName& cn) {
    std::string s;
    for (size_t i = 0; i < cn.path.size(); i++) s += (i ? "+" : "") + cn.path[i];
    if (cn.scope == ClassName::Assembly && cn.scope_name[0] != '\x01') {
      std::string asmname = cn.scope_name;
      for (auto& r : m_.asm_refs)
        if (r.alias == cn.scope_name) asmname = r.name;
      s += ", " + asmname;
    }
    return s;
  }

  // One element type of a typed custom-attribute value, its FieldOrPropType encoding into `type_bytes`.
  struct CaType {
    uint8_t elem = 0;  // ELEMENT_TYPE, 0x50 type, 0x51 boxed, 0x55 enum
    bool array = false;
    std::string enum_name;
    uint8_t enum_width = 4;
  };

  void ca_type_bytes(const CaType& t, std::vector<uint8_t>& out) {
    if (t.array) out.push_back(ET_SZARRAY);
    out.push_back(t.elem);
    if (t.elem == 0x55) put_ser_string(out, t.enum_name);
  }

  bool ca_type(CaType& t) {
    static const std::unordered_map<std::string, uint8_t> kinds = {
        {"bool", ET_BOOL},  {"char", ET_CHAR},   {"int8", ET_I1},    {"uint8", ET_U1},     {"int16", ET_I2},
        {"uint16", ET_U2},  {"int32", ET_I4},    {"uint32", ET_U4},  {"int64", ET_I8},     {"uint64", ET_U8},
        {"float32", ET_R4}, {"float64", ET_R8},  {"string", ET_STRING}, {"type", 0x50},    {"object", 0x51}};
    if (cur_.kind != Tok::Id) return false;
    if (cur_.text == "enum") {
      adv();
      t.elem = 0x55;
      TypeNode tn = type_spec();
      if (!tn.cls) fail(tn.pos, "enum type must be a class name");
      t.enum_name = reflection_name(*tn.cls);
    } else {
      auto it = kinds.find(cur_.text);
      if (it == kinds.end()) return false;
      t.elem = it->second;
      adv();
    }
    if (cur_.punct("[") && peek().punct("]")) {
      adv();
      adv();
      t.array = true;
    }
    return true;
  }

  void ca_scalar(const CaType& t, std::vector<uint8_t>& out) {
    switch (t.elem) {
      case ET_STRING:
        if (accept_id("nullref")) out.push_back(0xFF);
        else put_ser_string(out, cur_.kind == Tok::SqString ? name() : qstring());
        return;
      case 0x50:
        if (accept_id("nullref")) {
          out.push_back(0xFF);
        } else if (cur_.kind == Tok::String) {
          put_ser_string(out, qstring());
        } else {
          TypeNode tn = type_spec();
          if (!tn.cls) fail(tn.pos, "type() needs a class name");
          put_ser_string(out, reflection_name(*tn.cls));
        }
        return;
      case 0x51: {
        CaType inner;
        if (!ca_type(inner)) fail_here("a typed value");
        ca_type_bytes(inner, out);
        expect("(");
        ca_values(inner, out);
        expect(")");
        return;
      }
      case 0x55: {
        Constant c;
        if (cur_.kind == Tok::Id && constant_value(c)) {
          out.insert(out.end(), c.bytes.begin(), c.bytes.end());
        } else {
          put32(out, (uint32_t)int_in(INT32_MIN, UINT32_MAX, "enum value"));
        }
        return;
      }
      case ET_BOOL:
        out.push_back(accept_id("true") ? 1 : accept_id("false") ? 0 : integer() != 0);
        return;
      case ET_R4: {
        float f = (float)floating();
        uint32_t u;
        std::memcpy(&u, &f, 4);
        put32(out, u);
        return;
      }
      case ET_R8: {
        double f = floating();
        uint64_t u;
        std::memcpy(&u, &f, 8);
        put64(out, u);
        return;
      }
      default: {
        int width = t.elem <= ET_U1 ? 1 : t.elem <= ET_U2 ? 2 : t.elem <= ET_U4 ? 4 : 8;
        if (t.elem == ET_CHAR) width = 2;
        uint64_t v = (uint64_t)integer();
        for (int i = 0; i < width; i++) out.push_back((uint8_t)(v >> (8 * i)));
      }
    }
  }

  // Values inside "T(...)": one scalar, or for arrays a count then the elements.
  void ca_values(const CaType& t, std::vector<uint8_t>& out) {
    if (!t.array) return ca_scalar(t, out);
    if (accept_id("nullref")) {
      put32(out, 0xFFFFFFFF);
      return;
    }
    CaType e = t;
    e.array = false;
    std::vector<uint8_t> items;
    uint32_t n = 0;
    while (!cur_.punct(")")) {
      ca_scalar(e, items);
      n++;
      accept(",");
    }
    put32(out, n);
    out.insert(out.end(), items.begin(), items.end());
  }

  void typed_blob(std::vector<uint8_t>& out) {
    out = {0x01, 0x00};
    std::vector<uint8_t> named;
    uint16_t nnamed = 0;
    while (!accept("}")) {
      if (cur_.id("field") || cur_.id("property")) {
        named.push_back(cur_.text == "field" ? 0x53 : 0x54);
        adv();
        CaType t;
        if (!ca_type(t)) fail_here("a custom-attribute value type");
        ca_type_bytes(t, named);
        put_ser_string(named, name_or_string());
        expect("=");
        CaType vt;
        if (!ca_type(vt)) fail_here("a typed value");
        expect("(");
        ca_values(vt, named);
        expect(")");
        nnamed++;
        continue;
      }
      CaType t;
      if (!ca_type(t)) fail_here("a typed custom-attribute value");
      if (t.array && !cur_.punct("(")) {
        // "int32[3](1 2 3)": the count is written as well; the values define it
      }
      expect("(");
      ca_values(t, out);
      expect(")");
    }
    put16(out, nnamed);
    out.insert(out.end(), named.begin(), named.end());
  }

  // -- types

  std::shared_ptr<ClassName> class_name() {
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

  TypeNode class_type(bool value_type) {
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
    }
    return t;
  }

  TypeNode prim(uint8_t e, Pos p) {
    TypeNode t;
    t.kind = TypeNode::Prim;
    t.elem = e;
    t.pos = p;
    return t;
  }

  TypeNode type() {
    TypeNode t = type_prefix();
    type_suffixes(t);
    return t;
  }

  TypeNode type_prefix() {
    Pos p = cur_.pos;
    if (cur_.punct("!") || cur_.punct("!!")) {
      TypeNode t;
      t.pos = p;
      t.kind = cur_.text == "!" ? TypeNode::Var : TypeNode::MVar;
      adv();
      if (cur_.kind == Tok::Int) {
        t.index = (int32_t)int_in(0, 0xFFFF, "generic parameter number");
      } else {
        t.x = std::make_shared<TypeExtra>();
        t.x->name = dotted();
      }
      return t;
    }
    if (cur_.kind != Tok::Id) fail_here("a type");
    const std::string w = cur_.text;
    static const std::unordered_map<std::string, uint8_t> prims = {
        {"void", ET_VOID},   {"bool", ET_BOOL},   {"char", ET_CHAR},     {"int8", ET_I1},    {"uint8", ET_U1},
        {"int16", ET_I2},    {"uint16", ET_U2},   {"int32", ET_I4},      {"uint32", ET_U4},  {"int64", ET_I8},
        {"uint64", ET_U8},   {"float32", ET_R4},  {"float64", ET_R8},    {"string", ET_STRING},
        {"object", ET_OBJECT}, {"typedref", ET_TYPEDREF}};
    auto it = prims.find(w);
    if (it != prims.end()) {
      adv();
      return prim(it->second, p);
    }
    if (w == "unsigned") {
      adv();
      const std::string& u = cur_.text;
      uint8_t e = u == "int8" ? ET_U1 : u == "int16" ? ET_U2 : u == "int32" ? ET_U4 : u == "int64" ? ET_U8 : 0;
      if (!e || cur_.kind != Tok::Id) fail_here("int8, int16, int32 or int64");
      adv();
      return prim(e, p);
    }
    if (w == "native") {
      adv();
      if (accept_id("int")) return prim(ET_I, p);
      if (accept_id("uint")) return prim(ET_U, p);
      expect_id("unsigned");
      expect_id("int");
      return prim(ET_U, p);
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
      expect("*");
      params(*t.x->fnptr, true);
      return t;
    }
    fail(p, "unknown type '" + w + "'");
  }

  void type_suffixes(TypeNode& t) {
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
          for (;;) {
            std::optional<int32_t> lo, size;
            if (accept("...")) {
            } else if (cur_.kind == Tok::Int || cur_.punct("-")) {
              int64_t v = int_in(INT32_MIN, INT32_MAX, "array bound");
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
        t = std::move(a);
      } else if ((cur_.punct("*") && !peek().punct("(")) || cur_.punct("&") || cur_.id("pinned")) {
        // ("*(" is the star of a function-pointer type: "method int32 *(int32)")
        TypeNode a;
        a.pos = t.pos;
        a.kind = cur_.punct("*") ? TypeNode::Ptr : cur_.punct("&") ? TypeNode::ByRef : TypeNode::Pinned;
        adv();
        a.sub.push_back(std::move(t));
        t = std::move(a);
      } else if (cur_.id("modreq") || cur_.id("modopt")) {
        TypeNode a;
        a.pos = t.pos;
        a.kind = cur_.text == "modreq" ? TypeNode::ModReq : TypeNode::ModOpt;
        adv();
        expect("(");
        TypeNode m = type_spec();
        if (!m.cls || m.kind == TypeNode::GenInst) fail(m.pos, "a modifier must name a class");
        a.cls = m.cls;
        expect(")");
        a.sub.push_back(std::move(t));
        t = std::move(a);
      } else {
        return;
      }
    }
  }

  // typeSpec: a class name ("[A]N.T/U", "N.T") or any type.
  TypeNode type_spec() {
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
      }
      return t;
    }
    return type();
  }

  static bool is_type_keyword(const std::string& w) {
    static const char* kw[] = {"void", "bool", "char", "int8", "uint8", "int16", "uint16", "int32", "uint32",
                               "int64", "uint64", "float32", "float64", "string", "object", "typedref",
                               "unsigned", "native", "class", "valuetype", "value", "method"};
    for (auto k : kw)
      if (w == k) return true;
    return false;
  }

  Owner owner_spec() {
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

  void call_conv(MethodSig& s) {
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
  void params(MethodSig& s, bool) {
    expect("(");
    if (accept(")")) return;
    do {
      Param p;
      p.pos = cur_.pos;
      if (accept("...")) {
        p.type.kind = TypeNode::Sentinel;
        p.type.pos = p.pos;
        s.params.push_back(std::move(p));
        continue;
      }
      while (cur_.punct("[") && (peek().id("in") || peek().id("out") || peek().id("opt"))) {
        adv();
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

  std::string method_name() {
    if (cur_.kind == Tok::Directive && (cur_.text == ".ctor" || cur_.text == ".cctor")) {
      std::string n = cur_.text;
      adv();
      return n;
    }
    return dotted();
  }

  // callconv type [owner::]name[<inst>](params); without an owner, a global method.
  MethodRef method_ref(bool) {
    MethodRef r;
    r.pos = cur_.pos;
    call_conv(r.sig);
    r.sig.ret = type();
    if (cur_.kind == Tok::Directive) {
      r.name = method_name();
    } else if ((cur_.kind == Tok::Id && is_type_keyword(cur_.text)) || cur_.punct("!") || cur_.punct("!!")) {
      r.owner = owner_spec();
      expect("::");
      r.name = method_name();
    } else {
      // "[A]N.T::M", "N.T/U::M", or a global method "M"
      std::shared_ptr<ClassName> cn = class_name();
      if (accept("::")) {
        r.owner.present = true;
        r.owner.is_class = true;
        r.owner.cls = cn;
        r.name = method_name();
      } else {
        if (cn->scope != ClassName::Local || cn->path.size() > 1) fail_here("'::'");
        r.name = cn->path[0];
      }
    }
    if (cur_.punct("<")) {
      adv();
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

  FieldRef field_ref() {
    FieldRef f;
    f.pos = cur_.pos;
    f.type = type();
    if ((cur_.kind == Tok::Id && is_type_keyword(cur_.text)) || cur_.punct("!") || cur_.punct("!!")) {
      f.owner = owner_spec();
      expect("::");
      f.name = dotted();
      return f;
    }
    bool scoped = cur_.punct("[");
    std::shared_ptr<ClassName> cn = class_name();
    if (accept("::")) {
      f.owner.present = true;
      f.owner.is_class = true;
      f.owner.cls = cn;
      f.name = dotted();
    } else {
      if (scoped || cn->path.size() > 1) fail_here("'::'");
      f.name = cn->path[0];
    }
    return f;
  }

  // -- methods

  void method_decl(TypeDecl* td) {
    auto mp = std::make_unique<Method>();
    Method& m = *mp;
    m.pos = cur_.pos;
    adv();
    for (;;) {
      if (cur_.kind != Tok::Id) break;
      const std::string& w = cur_.text;
      uint16_t acc = w == "privatescope" || w == "compilercontrolled" ? 0x10
                   : w == "private" ? 1 : w == "famandassem" ? 2 : w == "assembly" ? 3 : w == "family" ? 4
                   : w == "famorassem" ? 5 : w == "public" ? 6 : 0;
      if (acc) m.flags = (uint16_t)((m.flags & ~7u) | (acc & 7));
      else if (w == "static") m.flags |= 0x10;
      else if (w == "final") m.flags |= 0x20;
      else if (w == "virtual") m.flags |= 0x40;
      else if (w == "hidebysig") m.flags |= 0x80;
      else if (w == "newslot") m.flags |= 0x100;
      else if (w == "strict") m.flags |= 0x200;
      else if (w == "abstract") m.flags |= 0x400;
      else if (w == "specialname") m.flags |= 0x800;
      else if (w == "rtspecialname") m.flags |= 0x1000;
      else if (w == "unmanagedexp") m.flags |= 0x8;
      else if (w == "reqsecobj") m.flags |= 0x8000;
      else if (w == "pinvokeimpl") {
        adv();
        pinvoke(m);
        continue;
      } else if (w == "flags") {
        adv();
        expect("(");
        m.flags |= (uint16_t)int_in(0, 0xFFFF, "flags");
        if (!cur_.punct(")")) fail_here("')'");
      } else break;
      adv();
    }
    call_conv(m.sig);
    if (!(m.flags & 0x10) && td != m_.global) m.sig.has_this = true;
    if (m.flags & 0x10) m.sig.has_this = false;
    m.sig.ret = type();
    if (accept_id("marshal")) {
      m.more().ret_marshal = marshal();
      m.more().ret_has_marshal = true;
    }
    m.name = method_name();
    if (cur_.punct("<")) {
      m.generics = generic_params();
      m.sig.gen_arity = (uint32_t)m.generics.size();
    }
    params(m.sig, false);
    for (;;) {
      if (cur_.kind != Tok::Id) break;
      const std::string& w = cur_.text;
      if (w == "cil") m.impl_flags &= (uint16_t)~0x3u;
      else if (w == "managed") m.impl_flags &= (uint16_t)~0x4u;
      else if (w == "native") m.impl_flags = (uint16_t)((m.impl_flags & ~3u) | 1);
      else if (w == "optil") m.impl_flags = (uint16_t)((m.impl_flags & ~3u) | 2);
      else if (w == "runtime") m.impl_flags = (uint16_t)((m.impl_flags & ~3u) | 3);
      else if (w == "unmanaged") m.impl_flags |= 4;
      else if (w == "noinlining") m.impl_flags |= 8;
      else if (w == "forwardref") m.impl_flags |= 0x10;
      else if (w == "synchronized") m.impl_flags |= 0x20;
      else if (w == "nooptimization") m.impl_flags |= 0x40;
      else if (w == "preservesig") m.impl_flags |= 0x80;
      else if (w == "aggressiveinlining") m.impl_flags |= 0x100;
      else if (w == "aggressiveoptimization") m.impl_flags |= 0x200;
      else if (w == "internalcall") m.impl_flags |= 0x1000;
      else if (w == "flags") {
        adv();
        expect("(");
        m.impl_flags |= (uint16_t)int_in(0, 0xFFFF, "flags");
        if (!cur_.punct(")")) fail_here("')'");
      } else break;
      adv();
    }
    Method* raw = mp.get();
    td->methods.push_back(std::move(mp));
    expect("{");
    method_ = raw;
    custom_target_ = nullptr;
    label_seq_ = 0;
    size_t syntax_before = d_.syntax_errors();
    body_items(*raw, 0);
    // A body with a syntax error is not encoded: its labels may have been skipped, and no image is written.
    if (d_.syntax_errors() == syntax_before) encode_body_il(*raw, d_);
    else std::vector<Instr>().swap(raw->code);
    method_ = nullptr;
    custom_target_ = nullptr;
  }

  void pinvoke(Method& m) {
    m.more().pinvoke = true;
    m.flags |= 0x2000;
    expect("(");
    if (cur_.kind == Tok::String) {
      m.more().pinvoke_module = qstring();
      if (accept_id("as")) m.more().pinvoke_entry = qstring();
    }
    static const std::unordered_map<std::string, uint16_t> fl = {
        {"nomangle", 0x1},  {"ansi", 0x2},      {"unicode", 0x4},   {"autochar", 0x6}, {"lasterr", 0x40},
        {"winapi", 0x100},  {"cdecl", 0x200},   {"stdcall", 0x300}, {"thiscall", 0x400}, {"fastcall", 0x500}};
    while (cur_.kind == Tok::Id) {
      std::string w = cur_.text;
      adv();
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

  std::string new_label() { return "\x01" + std::to_string(label_seq_++); }

  void define_label(Method& m, const std::string& name, Pos p) {
    if (!m.labels.emplace(name, m.code.size()).second) d_.error(p, "duplicate label '" + name + "'");
  }

  // Statements up to the closing '}' of a body or scope block (consumed).
  void body_items(Method& m, int depth) {
    for (;;) {
      if (cur_.kind == Tok::End) fail_here("'}'");
      if (accept("}")) return;
      Pos p = cur_.pos;
      try {
        body_item(m, depth);
      } catch (ParseError&) {
        if (cur_.kind == Tok::End) throw;
        if (cur_.pos.line == p.line && cur_.pos.col == p.col) adv();
        sync(true, p.line);
      }
    }
  }

  void scoped_block(Method& m, int depth, std::string& start, std::string& end) {
    Pos p = cur_.pos;
    expect("{");
    start = new_label();
    define_label(m, start, p);
    body_items(m, depth + 1);
    end = new_label();
    define_label(m, end, p);
  }

  void handler_range(Method& m, int depth, EHClause& c) {
    if (accept_id("handler")) {
      c.handler_start = dotted();
      expect_id("to");
      c.handler_end = dotted();
    } else {
      scoped_block(m, depth, c.handler_start, c.handler_end);
    }
  }

  void try_block(Method& m, int depth) {
    Pos p = cur_.pos;
    adv();
    std::string ts, te;
    if (cur_.punct("{")) {
      scoped_block(m, depth, ts, te);
    } else {
      ts = dotted();
      expect_id("to");
      te = dotted();
    }
    bool any = false;
    for (;;) {
      EHClause c;
      c.pos = cur_.pos;
      c.try_start = ts;
      c.try_end = te;
      if (accept_id("catch")) {
        c.kind = EHClause::Catch;
        c.catch_type = type_spec();
      } else if (accept_id("finally")) {
        c.kind = EHClause::Finally;
      } else if (accept_id("fault")) {
        c.kind = EHClause::Fault;
      } else if (accept_id("filter")) {
        c.kind = EHClause::Filter;
        if (cur_.punct("{")) {
          std::string fe;
          scoped_block(m, depth, c.filter_start, fe);
        } else {
          c.filter_start = dotted();
        }
      } else {
        break;
      }
      handler_range(m, depth, c);
      m.eh.push_back(std::move(c));
      any = true;
    }
    if (!any) fail(p, ".try without a handler");
  }

  void body_item(Method& m, int depth) {
    Pos p = cur_.pos;
    if (cur_.punct("{")) {
      adv();
      return body_items(m, depth + 1);
    }
    if (cur_.kind == Tok::Hash) {
      if (cur_.text == "#line") return line_directive(&m);
      fail(p, "unknown directive '" + cur_.text + "'");
    }
    if (cur_.kind == Tok::Directive) {
      const std::string dn = cur_.text;
      if (dn != ".custom") custom_target_ = nullptr;
      if (dn == ".maxstack") {
        adv();
        m.maxstack = (uint32_t)int_in(0, 0xFFFF, ".maxstack");
        m.has_maxstack = true;
        return;
      }
      if (dn == ".entrypoint") return adv(), void(m.entrypoint = true);
      if (dn == ".locals") {
        adv();
        if (accept_id("init")) m.init_locals = true;
        expect("(");
        if (!accept(")")) {
          do {
            if (accept("[")) {
              integer();
              expect("]");
            }
            Local l;
            l.type = type();
            if (is_name()) l.name = dotted();
            m.locals.push_back(std::move(l));
          } while (accept(","));
          expect(")");
        }
        return;
      }
      if (dn == ".zeroinit") return adv(), void(m.init_locals = true);
      if (dn == ".custom") {
        CustomAttr c = custom();
        (custom_target_ ? *custom_target_ : m.more().customs).push_back(std::move(c));
        return;
      }
      if (dn == ".param") {
        adv();
        if (accept_id("type")) {
          custom_target_ = &generic_by_ref(m.generics, p)->customs;
          return;
        }
        expect("[");
        int64_t n = int_in(0, 0xFFFF, "parameter number");
        expect("]");
        if ((size_t)n > m.sig.params.size()) fail(p, "parameter number out of range");
        ParamDecl* pd = nullptr;
        for (auto& q : m.more().param_decls)
          if (q.index == (uint32_t)n) pd = &q;
        if (!pd) {
          m.more().param_decls.push_back(ParamDecl{});
          pd = &m.more().param_decls.back();
          pd->index = (uint32_t)n;
        }
        if (accept("=")) pd->value = constant_init();
        custom_target_ = &pd->customs;
        return;
      }
      if (dn == ".override") {
        adv();
        Override o;
        o.pos = p;
        if (accept_id("method")) {
          o.decl = method_ref(true);
          if (!o.decl.owner.present) fail(p, ".override needs an owner type");
        } else {
          o.decl.owner = owner_spec();
          expect("::");
          o.decl.name = method_name();
          o.decl.sig = m.sig;
          o.decl.pos = p;
        }
        m.more().overrides.push_back(std::move(o));
        return;
      }
      if (dn == ".try") return try_block(m, depth);
      if (dn == ".line") return line_directive(&m);
      if (dn == ".permissionset") return m.more().security.push_back(permissionset());
      if (dn == ".data" || dn == ".tls") return data_decl();
      fail(p, "unknown directive '" + dn + "' in method body");
    }
    if (is_name() && peek().punct(":")) {
      std::string l = name();
      adv();
      define_label(m, l, p);
      return;
    }
    if (cur_.kind != Tok::Id) fail(p, "expected an instruction, found '" + cur_.text + "'");
    int op = opcode_by_name(cur_.text);
    if (op < 0) fail(p, "unknown instruction '" + cur_.text + "'");
    adv();
    Instr in;
    in.op = (uint16_t)op;
    in.pos = p;
    operand(m, in);
    m.code.push_back(std::move(in));
  }


  uint16_t var_index(Method& m, bool is_arg, Pos p) {
    if (cur_.kind == Tok::Int) return (uint16_t)int_in(0, 0xFFFF, "variable number");
    std::string n = name();
    if (is_arg) {
      for (size_t i = 0; i < m.sig.params.size(); i++)
        if (m.sig.params[i].name == n) return (uint16_t)(i + (m.sig.has_this ? 1 : 0));
      fail(p, "unknown parameter '" + n + "'");
    }
    for (size_t i = 0; i < m.locals.size(); i++)
      if (m.locals[i].name == n) return (uint16_t)i;
    fail(p, "unknown local variable '" + n + "'");
  }

  void branch_target(Instr& in) {
    if (cur_.kind == Tok::Int || cur_.punct("-")) {
      in.arg = Instr::Arg::Int;  // a displacement written as a number
      in.ival = int_in(INT32_MIN, INT32_MAX, "branch displacement");
      return;
    }
    in.arg = Instr::Arg::Label;
    in.x = std::make_unique<Operand>();
    in.x->label_pos.push_back(cur_.pos);
    in.x->label = dotted();
  }

  // `keep`: the parsed token operand stays in `in.x`; otherwise only its place is recorded, and the parsed form
  // is dropped (it is read again on emission).
  void operand(Method& m, Instr& in, bool keep = false) {
    int kind = opcode_arg_kind(in.op);
    if (kind >= 1 && kind <= 6) {
      in.operand_pos = cur_.pos;
      in.operand_offset = cur_.offset;
      token_operand(in, kind);
      if (!keep) in.x.reset();
      return;
    }
    operand_other(m, in, kind);
  }

  void token_operand(Instr& in, int kind) {
    in.x = std::make_unique<Operand>();
    switch (kind) {
      case 1:
        in.arg = Instr::Arg::Type;
        in.x->type = std::make_unique<TypeNode>(type_spec());
        return;
      case 2:
        in.arg = Instr::Arg::Field;
        in.x->field = std::make_unique<FieldRef>(field_ref());
        return;
      case 3:
        in.arg = Instr::Arg::Method;
        in.x->method = std::make_unique<MethodRef>(method_ref(true));
        return;
      case 4:  // ldtoken
        if (accept_id("method")) {
          in.arg = Instr::Arg::Method;
          in.x->method = std::make_unique<MethodRef>(method_ref(true));
        } else if (accept_id("field")) {
          in.arg = Instr::Arg::Field;
          in.x->field = std::make_unique<FieldRef>(field_ref());
        } else {
          in.arg = Instr::Arg::Type;
          in.x->type = std::make_unique<TypeNode>(type_spec());
        }
        return;
      case 5:
        in.arg = Instr::Arg::String;
        if (accept_id("bytearray")) {
          auto b = bytes();
          in.x->str.assign(b.begin(), b.end());
          in.x->str_bytes = true;
        } else {
          in.x->str = qstring();
        }
        return;
      case 6:
        in.arg = Instr::Arg::Sig;
        in.x->sig = std::make_unique<MethodSig>();
        call_conv(*in.x->sig);
        in.x->sig->ret = type();
        params(*in.x->sig, true);
        return;
      default: return;
    }
  }

  void operand_other(Method& m, Instr& in, int kind) {
    Pos p = cur_.pos;
    if (kind == 11) in.x = std::make_unique<Operand>();
    switch (kind) {
      case 0: return;
      case 7:
      case 8: {
        std::string nm = opcode_name(in.op);
        bool is_arg = nm.find("arg") != std::string::npos;
        in.arg = Instr::Arg::Int;
        in.ival = var_index(m, is_arg, p);
        if (kind == 8 && in.ival > 255) fail(p, "variable number " + std::to_string(in.ival) + " does not fit a short form");
        return;
      }
      case 9:
      case 10: return branch_target(in);
      case 11:
        in.arg = Instr::Arg::Labels;
        expect("(");
        if (!cur_.punct(")")) {
          do {
            in.x->label_pos.push_back(cur_.pos);
            in.x->labels.push_back(dotted());
          } while (accept(","));
        }
        expect(")");
        return;
      case 12:
      case 13: {
        in.arg = Instr::Arg::Float;
        const char* bitsname = kind == 12 ? "float64" : "float32";
        if (accept_id(bitsname)) {
          expect("(");
          in.float_bits = true;
          in.ival = integer();
          expect(")");
        } else if (cur_.punct("(")) {
          auto b = bytes();
          if (b.size() != (kind == 12 ? 8u : 4u)) fail(p, "wrong number of bytes for a floating-point constant");
          uint64_t v = 0;
          for (size_t i = 0; i < b.size(); i++) v |= (uint64_t)b[i] << (8 * i);
          in.float_bits = true;
          in.ival = (int64_t)v;
        } else {
          in.fval = floating();
        }
        return;
      }
      case 14:
        in.arg = Instr::Arg::Int;
        in.ival = int_in(INT32_MIN, UINT32_MAX, "int32 constant");
        return;
      case 15:
        in.arg = Instr::Arg::Int;
        in.ival = int_in(-128, 255, "int8 constant");
        return;
      case 16:
        in.arg = Instr::Arg::Int;
        in.ival = integer();
        return;
      default: fail(p, "bad operand kind");
    }
  }

  // -- properties and events

  void prop_or_event(TypeDecl* td, bool is_event) {
    PropOrEvent pe;
    pe.is_event = is_event;
    pe.pos = cur_.pos;
    adv();
    for (;;) {
      if (accept_id("specialname")) pe.flags |= is_event ? 0x200 : 0x200;
      else if (accept_id("rtspecialname")) pe.flags |= 0x400;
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
        pe.flags |= 0x1000;
      }
    }
    expect("{");
    while (!accept("}")) {
      if (cur_.kind != Tok::Directive) fail_here("a directive");
      std::string dn = cur_.text;
      uint16_t sem = dn == ".set" ? 1 : dn == ".get" ? 2 : dn == ".other" ? 4 : dn == ".addon" ? 8
                   : dn == ".removeon" ? 0x10 : dn == ".fire" ? 0x20 : 0;
      if (dn == ".custom") {
        pe.customs.push_back(custom());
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

  Lexer lex_;
  Module& m_;
  Diag& d_;
  std::string path_;
  const ParseOptions& opt_;
  Token cur_, peek_;
  bool has_peek_ = false;
  std::string ns_;
  bool value_ = false, enum_ = false;
  Method* method_ = nullptr;
  std::vector<CustomAttr>* custom_target_ = nullptr;
  std::vector<Field>* field_list_ = nullptr;  // the last declaration was a field of this list
  bool eof_reported_ = false;
  uint32_t label_seq_ = 0;
  std::string document_;  // of the last .line that named one
};

}  // namespace

std::unique_ptr<Operand> reparse_operand(const Module& module, const Fixup& fx, Diag& diag) {
  static const ParseOptions no_options;
  Module& m = const_cast<Module&>(module);  // operands never add declarations
  Parser p(module.sources.at(fx.pos.file), fx, m, diag, no_options);
  return p.operand_again(fx.kind);
}

void parse_file(std::string text, uint32_t file, const std::string& path, Module& module, Diag& diag,
                const ParseOptions& options) {
  if (module.sources.size() <= file) module.sources.resize(file + 1);
  module.sources[file] = std::move(text);
  const std::string& src = module.sources[file];
  if (!module.global) {
    auto g = std::make_unique<TypeDecl>();
    g->name = "<Module>";
    module.global = g.get();
    module.types.insert(module.types.begin(), std::move(g));
  }
  Parser p(src, file, path, module, diag, options);
  try {
    p.run();
  } catch (ParseError&) {
    // an error at the end of the file: already reported
  }
}

}  // namespace cilasm
