// The ILAsm parser's core: reading tokens, reporting errors and skipping to the next declaration after one, the
// top-level declarations and the entry points that parse a file or one token operand again. The declarations
// themselves are read by the parse-*.cpp files (see parser-internal.h).
#include <algorithm>
#include <cmath>

#include "tools/cilasm/parser-internal.h"
#include "utils/string-join.h"

namespace cilasm {

// Rebuilds the source spelling, such as "[A]N.T/U"; a name without a scope gets no prefix.
std::string ClassName::text() const {
  std::string s;
  if (scope == Assembly) s = "[" + scope_name + "]";
  if (scope == Module) s = "[.module " + scope_name + "]";
  for (size_t i = 0; i < path.size(); i++) s += (i ? "/" : "") + path[i];
  return s;
}

// Recurses outwards, so the outermost class comes first: U nested in N.T gives "N.T/U".
std::string TypeDecl::full_path() const {
  std::string own = ns.empty() ? name : ns + "." + name;
  return enclosing ? enclosing->full_path() + "/" + own : own;
}

std::vector<uint8_t> utf16(const std::string& s) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < s.size();) {
    uint32_t c = (uint8_t)s[i];
    uint32_t cp = 0xFFFD;
    // The lead byte's high bits give the sequence length: 0xE2 >> 4 is 14, so three bytes. Zero
    // marks a byte that cannot start a sequence.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      // Only one byte is skipped, so decoding resumes at the next byte and each bad lead byte
      // yields its own U+FFFD.
      i++;
    } else {
      cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
      for (size_t k = 1; k < n; k++) cp = (cp << 6) | ((uint8_t)s[i + k] & 0x3F);
      i += n;
    }
    // Values above 0xFFFF need a surrogate pair. For U+1F600 the remainder is 0xF600, whose upper
    // bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      iw::put_u16(out, 0xD800 + (cp >> 10));
      iw::put_u16(out, 0xDC00 + (cp & 0x3FF));
    } else {
      iw::put_u16(out, cp);
    }
  }
  return out;
}

void put_ser_string(std::vector<uint8_t>& b, const std::string& s) {
  // The length counts UTF-8 bytes, not characters.
  iw::put_compressed(b, (uint32_t)s.size());
  b.insert(b.end(), s.begin(), s.end());
}

std::unique_ptr<Operand> Parser::operand_again(uint8_t kind) {
  auto x = std::make_unique<Operand>();
  Instr::Arg arg;
  // Both parser exceptions end here as a null result, so reparse_operand can be called without a
  // handler for them.
  try {
    token_operand(*x, arg, kind);
  } catch (ParseError&) {
    return nullptr;
  } catch (NestingTooDeep&) {
    return nullptr;
  }
  return x;
}

void Parser::run() {
  try {
    while (cur_.kind != Tok::End) top_decl();
  } catch (NestingTooDeep&) {
    // reported; the rest of the file is not read
  }
}

void Parser::enter_nesting(Pos pos) {
  // Tested before counting: if this throws, the Nesting constructor has not finished and its
  // destructor will not run, so the count must not have been raised. Level 256 is accepted and
  // level 257 fails.
  if (nesting_ >= kMaxNesting) too_deep(pos);
  ++nesting_;
}

void Parser::too_deep(Pos pos) {
  // Reported directly rather than through fail(), whose ParseError top_decl would catch and then
  // go on parsing.
  d_.syntax_error(pos, "nesting too deep (more than " + std::to_string(kMaxNesting) + " levels)");
  throw NestingTooDeep{};
}

// Reads the stored heights of the direct parts instead of walking the tree, so those parts must be
// complete first. A node whose tallest part has height 3 gets 4.
void Parser::set_height(TypeNode& t) {
  int height = 0;
  for (const TypeNode& s : t.sub) height = std::max<int>(height, s.height);
  if (t.kind == TypeNode::FnPtr && t.x && t.x->fnptr) {
    height = std::max<int>(height, t.x->fnptr->ret.height);
    for (const Param& p : t.x->fnptr->params) height = std::max<int>(height, p.type.height);
  }
  if (height >= kMaxNesting) too_deep(t.pos);
  t.height = (uint16_t)(height + 1);
}

// Replaces the contents of cur_, and after a lookahead those of peek_ too. Views of cur_.text and
// references returned by peek() must not be relied on across this call.
void Parser::adv() {
  if (has_peek_) {
    std::swap(cur_, peek_);
    has_peek_ = false;
  } else {
    lex_.next(cur_);
  }
}

// Looks one token ahead at most; repeated calls return the same token until adv() takes it.
// Meanwhile the lexer already stands behind that token, which matters to bytes().
const Token& Parser::peek() {
  if (!has_peek_) {
    lex_.next(peek_);
    has_peek_ = true;
  }
  return peek_;
}

void Parser::fail(Pos p, const std::string& msg) {
  // Running out of input is reported once, not again by every enclosing block.
  if (cur_.kind == Tok::End) {
    // The exception is thrown even when the message is held back, so callers unwind the same way.
    if (eof_reported_) throw ParseError{};
    eof_reported_ = true;
  }
  d_.syntax_error(p, msg);
  throw ParseError{};
}

void Parser::fail_here(const std::string& what) {
  // Describes the current token, so callers must not have moved past the offending one. A string
  // is named by its kind alone, without its contents.
  std::string got = cur_.kind == Tok::End ? "end of file"
                    : cur_.kind == Tok::String ? "string"
                    : cur_.kind == Tok::Int || cur_.kind == Tok::Float ? "number '" + cur_.text + "'"
                                                                        : "'" + cur_.text + "'";
  fail(cur_.pos, "expected " + what + ", found " + got);
}

// Moves on only when the token matches, so callers can try alternatives one after another.
bool Parser::accept(std::string_view p) {
  if (cur_.punct(p)) {
    adv();
    return true;
  }
  return false;
}

void Parser::expect(std::string_view p) {
  if (!accept(p)) fail_here("'" + std::string(p) + "'");
}

bool Parser::accept_id(std::string_view w) {
  if (cur_.id(w)) {
    adv();
    return true;
  }
  return false;
}

void Parser::expect_id(std::string_view w) {
  if (!accept_id(w)) fail_here("'" + std::string(w) + "'");
}

bool Parser::is_name() const { return cur_.kind == Tok::Id || cur_.kind == Tok::SqString; }

bool Parser::accept_directive(std::string_view d) {
  if (cur_.is(Tok::Directive, d)) {
    adv();
    return true;
  }
  return false;
}

std::string Parser::name() {
  if (!is_name()) fail_here("a name");
  std::string s = cur_.text;
  adv();
  return s;
}

// dotted name: parts joined by '.', each an identifier or quoted name
std::string Parser::dotted() {
  std::string s = name();
  // The dot is consumed only if a name follows; otherwise it stays current for the caller.
  while (cur_.punct(".") && (peek().kind == Tok::Id || peek().kind == Tok::SqString)) {
    adv();
    s += string_join(".", name());
  }
  return s;
}

std::string Parser::qstring() {
  if (cur_.kind != Tok::String) fail_here("a string");
  std::string s = cur_.text;
  adv();
  // Adjacent strings joined by "+" form one value: "ab" + "cd" gives abcd. A "+" before anything
  // else is left unread.
  while (cur_.punct("+") && peek().kind == Tok::String) {
    adv();
    s += cur_.text;
    adv();
  }
  return s;
}

std::string Parser::name_or_string() { return cur_.kind == Tok::String ? qstring() : dotted(); }

int64_t Parser::integer() {
  bool neg = accept("-");
  if (cur_.kind != Tok::Int) fail_here("an integer");
  uint64_t v = cur_.ival;
  adv();
  // Negated as a bit pattern: "-9223372036854775808" is the most negative number, and no value overflows.
  return (int64_t)(neg ? 0 - v : v);
}

int64_t Parser::int_in(int64_t lo, int64_t hi, const char* what) {
  // Saved first, because integer() moves past the number and the message should point at its
  // start, including a minus sign.
  Pos p = cur_.pos;
  int64_t v = integer();
  if (v < lo || v > hi) fail(p, std::string(what) + " out of range");
  return v;
}

double Parser::floating() {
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
    // Does not return, so v is set on every path that reaches the end.
    fail_here("a floating-point number");
  }
  adv();
  // The sign is applied last, so it also works for infinity, and "-0" gives negative zero.
  return neg ? -v : v;
}

std::vector<uint8_t> Parser::bytes() {
  // The lexer reads the list itself, straight after the parenthesis. If a token had been peeked,
  // the lexer would already be past the first byte.
  if (!cur_.punct("(") || has_peek_) fail_here("'(' and a byte list");
  std::vector<uint8_t> b;
  Pos at = cur_.pos;
  bool ok = lex_.read_bytes(b, at);
  // Runs before the failure check, so the parser has left the "(" even when the list was bad.
  adv();
  if (!ok) throw ParseError{};
  return b;
}

// Skips to the next place a declaration can start: a directive at the nesting level where the error occurred,
// or the '}' that closes it. Inside a body, a new line starting a statement also ends the skip.
void Parser::sync(bool in_body, uint32_t err_line) {
  int depth = 0;
  while (cur_.kind != Tok::End) {
    // Constructor names are directive tokens but do not start a declaration, so the skip goes past
    // them.
    if (depth == 0 && cur_.kind == Tok::Directive && cur_.text != ".ctor" && cur_.text != ".cctor") return;
    if (depth == 0 && cur_.kind == Tok::Hash) return;
    if (in_body && depth == 0 && cur_.kind == Tok::Id && cur_.pos.line > err_line) return;
    // Only braces opened during the skip are counted, so a whole block is passed over. A closing
    // brace at depth 0 is not consumed, because the enclosing block needs it.
    if (cur_.punct("{")) depth++;
    if (cur_.punct("}")) {
      if (depth == 0) return;
      depth--;
    }
    adv();
  }
}

void Parser::top_decl() {
  Pos p = cur_.pos;
  try {
    if (cur_.kind == Tok::Directive) {
      std::string dname = cur_.text;
      if (dname == ".assembly") return assembly();
      if (dname == ".module") return module();
      if (dname == ".class") return class_decl(nullptr);
      if (dname == ".namespace") return namespace_decl();
      // Attributes after a .field belong to that field. As .custom does not clear the list,
      // several in a row reach the same field.
      if (dname != ".custom") field_list_ = nullptr;
      if (dname == ".field") {
        m_.global->fields.push_back(field_decl());
        // Points to the list rather than the new element, so it stays usable when the vector
        // grows; back() then finds the latest field.
        field_list_ = &m_.global->fields;
        return;
      }
      if (dname == ".method") return method_decl(m_.global);
      if (dname == ".data" || dname == ".tls") return data_decl();
      if (dname == ".custom") return custom_into(field_list_ ? field_list_->back().customs : m_.module_customs);
      if (dname == ".file") return file_decl();
      if (dname == ".mresource") return mresource();
      // The range covers signed and unsigned 32-bit spellings: -1 and 0xFFFFFFFF store the same
      // bits.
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
    // If the error consumed nothing, one token is skipped by force. Otherwise sync() could stop at
    // once on the same directive or brace, and the caller's loop would never advance.
    if (cur_.pos.line == p.line && cur_.pos.col == p.col && cur_.kind != Tok::End) adv();
    sync(false, p.line);
  }
}

// ".line N[,M] [: C[,D]] ['file']" and "#line N "file"". Inside a method body the source position is kept
// for the next instruction (for debug information, not written yet); elsewhere it is accepted and dropped.
void Parser::line_directive(Method* m) {
  adv();
  SourceLine l;
  l.start_line = l.end_line = (uint32_t)int_in(0, UINT32_MAX, "line");
  if (accept(",")) l.end_line = (uint32_t)int_in(0, UINT32_MAX, "line");
  if (accept(":")) {
    l.start_col = l.end_col = (uint32_t)int_in(0, UINT32_MAX, "column");
    if (accept(",")) l.end_col = (uint32_t)int_in(0, UINT32_MAX, "column");
  }
  if (cur_.kind == Tok::String || cur_.kind == Tok::SqString) {
    // Remembered, so later line directives without a file name keep using this one.
    document_ = cur_.text;
    adv();
  }
  l.document = document_;
  if (m) {
    // The current size is the index the next instruction will get.
    l.instr = (uint32_t)m->code.size();
    m->lines.push_back(std::move(l));
  }
}

void Parser::namespace_decl() {
  Nesting level(*this, cur_.pos);
  adv();
  std::string ns = dotted();
  expect("{");
  std::string saved = ns_;
  // Nested namespaces are joined: B inside A becomes "A.B".
  ns_ = ns_.empty() ? ns : ns_ + "." + ns;
  while (!cur_.punct("}") && cur_.kind != Tok::End) top_decl();
  // Restored before the closing brace is required, so an error about a missing brace does not
  // leave the inner namespace in force.
  ns_ = saved;
  expect("}");
}

std::unique_ptr<Operand> reparse_operand(const Module& module, const Fixup& fx, Diag& diag) {
  static const ParseOptions no_options;
  Module& m = const_cast<Module&>(module);  // operands never add declarations
  Parser p(module.sources.at(fx.pos.file), fx, m, diag, no_options);
  return p.operand_again(fx.kind);
}

void parse_file(std::string text, uint32_t file, const std::string& path, Module& module, Diag& diag,
                const ParseOptions& options) {
  if (module.sources.size() <= file) module.sources.resize(file + 1);
  // The preprocessed text is kept in the module because reparse_operand later seeks into it by
  // offset.
  module.sources[file] = preprocess(std::move(text), file, module.macros, diag);
  const std::string& src = module.sources[file];
  // The first file creates the global type and puts it at the front of the list; later files share
  // it. The raw pointer stays valid when the list changes, because only the owning pointers move.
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
