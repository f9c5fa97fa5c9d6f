// Tokens, source positions and diagnostics of the IL assembler.
//
// The lexer reads one source file on demand: the parser holds one current token and asks for the next. Identifiers
// take in the dots between their parts ("System.Object", "ldc.i4.s", "tail."), so a dotted name or an instruction
// name is one token; a word that starts with a dot is a directive (".class", ".ctor"), one that starts with '#' a
// hash directive ("#line"). Numbers are integers or floats, quoted strings are decoded, single-quoted names keep
// their text. Byte lists "( 01 AB ... )" are read raw by `read_bytes`, because hex pairs are not tokens.
// Every token carries FILE:LINE:COL; every problem goes to `Diag` and lexing goes on.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace cilasm {

struct Pos {
  uint32_t file = 0;  // index into Diag::files
  uint32_t line = 0;  // 1-based
  uint32_t col = 0;   // 1-based, in bytes
};

class Diag {
 public:
  std::vector<std::string> files;  // names as given on the command line
  void error(Pos pos, const std::string& message);
  void warning(Pos pos, const std::string& message);
  void error_plain(const std::string& message);  // no position: command line, output file
  // A syntax error: the declarations around it are incomplete, so name resolution is not attempted.
  void syntax_error(Pos pos, const std::string& message) {
    ++syntax_errors_;
    error(pos, message);
  }
  size_t errors() const { return errors_; }
  size_t syntax_errors() const { return syntax_errors_; }
  // Every message, by file and position (messages without a position last).
  std::vector<std::string> lines() const;

 private:
  std::string where(Pos pos) const;
  size_t errors_ = 0, syntax_errors_ = 0;
  std::vector<std::string> lines_;  // every message, sorted by position when read
  std::vector<std::tuple<uint32_t, uint32_t, uint32_t, size_t>> order_;  // file, line, col, arrival
};

enum class Tok : uint8_t {
  End,
  Id,         // identifier or dotted name, keywords included
  Directive,  // ".class"
  Hash,       // "#line"
  Int,
  Float,
  String,    // "..." (decoded)
  SqString,  // '...' (decoded)
  Punct,     // one of ( ) [ ] { } < > , = * & + - : :: / ! !! ... ;
};

struct Token {
  Tok kind = Tok::End;
  Pos pos;
  uint32_t offset = 0;  // in the source text
  std::string text;  // identifier, directive, punctuation or decoded string
  uint64_t ival = 0;
  double fval = 0;
  bool is(Tok k, std::string_view t) const { return kind == k && text == t; }
  bool punct(std::string_view t) const { return kind == Tok::Punct && text == t; }
  bool id(std::string_view t) const { return kind == Tok::Id && text == t; }
};

class Lexer {
 public:
  Lexer(std::string_view src, uint32_t file, Diag& diag) : src_(src), file_(file), diag_(diag) {}
  // Reads the next token into `t` (reusing its text's storage).
  void next(Token& t);
  // Continues lexing at `offset`, which is at `pos` (a place an earlier pass saw a token start).
  void seek(uint32_t offset, Pos pos) {
    pos_ = offset;
    line_ = pos.line;
    col_ = pos.col;
  }
  // The rest of the line from `offset` on, without its line break and trailing blanks.
  std::string_view rest_of_line(uint32_t offset) const {
    std::string_view rest = src_.substr(offset);
    rest = rest.substr(0, rest.find('\n'));
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.remove_suffix(1);
    return rest;
  }
  // Reads whitespace-separated hex byte pairs up to and including ')'. The current token must be the '('.
  bool read_bytes(std::vector<uint8_t>& out, Pos at);
  // The position just after the last token returned (for "( bytes )" after '(').
  Pos here() const { return Pos{file_, line_, col_}; }
  // The source offset just after the last token returned.
  size_t offset() const { return pos_; }

 private:
  int peekc(size_t ahead = 0) const { return pos_ + ahead < src_.size() ? (unsigned char)src_[pos_ + ahead] : -1; }
  void advance(size_t n = 1);
  // Moves over n characters that are not line breaks.
  void bump(size_t n = 1) {
    pos_ += n;
    col_ += (uint32_t)n;
  }
  void skip_space();
  void lex_number(Token& t);
  void lex_string(Token& t, char quote);

  std::string_view src_;
  uint32_t file_;
  Diag& diag_;
  size_t pos_ = 0;
  uint32_t line_ = 1;
  uint32_t col_ = 1;
};

// Character classes of identifiers, by byte: 1 may start one, 2 may follow in one.
inline constexpr std::array<uint8_t, 256> kIdClass = [] {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; c++) {
    bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c == '@' || c == '?' ||
                 c == '`' || c >= 0x80;
    t[c] = start ? 3 : (c >= '0' && c <= '9') ? 2 : 0;
  }
  return t;
}();
inline bool is_id_start(int c) { return c >= 0 && (kIdClass[c] & 1); }
inline bool is_id_char(int c) { return c >= 0 && (kIdClass[c] & 2); }

}  // namespace cilasm
