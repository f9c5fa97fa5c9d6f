/*
 * Turns source text into tokens on demand and collects messages for sorted output. `next` skips
 * blanks and comments, notes position and offset, then picks a path by the first character:
 * number, name, quoted text or punctuation. The cursor is pos_, line_ and col_, which must move
 * together: `advance` checks for line breaks and the end of the text, while `bump` does neither
 * and suits only text known to hold no line break. Bad input is reported and scanning goes on, so
 * `next` still ends with a token. `read_bytes` moves the same cursor, so it must start right after
 * the '('.
 */
#include "tools/cilasm/lexer.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <algorithm>

namespace cilasm {

std::string Diag::where(Pos pos) const {
  // A file index with no entry in `files` falls back to "<input>".
  std::string name = pos.file < files.size() ? files[pos.file] : "<input>";
  return name + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.col) + ": ";
}

void Diag::error(Pos pos, const std::string& message) {
  ++errors_;
  // The size before the push is the index the message is about to get. As the last field it leads
  // `lines` back to the text and keeps messages at one position in order of arrival.
  order_.emplace_back(pos.file, pos.line, pos.col, lines_.size());
  lines_.push_back(where(pos) + "error: " + message);
}

void Diag::warning(Pos pos, const std::string& message) {
  order_.emplace_back(pos.file, pos.line, pos.col, lines_.size());
  lines_.push_back(where(pos) + "warning: " + message);
}

void Diag::error_plain(const std::string& message) {
  ++errors_;
  // The largest file index puts these behind every positioned message when the tuples are sorted.
  order_.emplace_back(UINT32_MAX, 0, 0, lines_.size());
  lines_.push_back("cilasm: error: " + message);
}

std::vector<std::string> Diag::lines() const {
  auto order = order_;
  std::stable_sort(order.begin(), order.end());
  std::vector<std::string> out;
  for (auto& o : order) out.push_back(lines_[std::get<3>(o)]);
  return out;
}

static bool is_prefix_word(std::string_view w) {
  return w == "tail" || w == "volatile" || w == "unaligned" || w == "constrained" || w == "readonly" || w == "no";
}

// Gives -1 for the end of input too, so callers can pass peekc() straight in.
static int hexval(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void Lexer::advance(size_t n) {
  for (size_t i = 0; i < n && pos_ < src_.size(); i++) {
    if (src_[pos_] == '\n') {
      line_++;
      col_ = 1;
    } else {
      col_++;
    }
    pos_++;
  }
}

void Lexer::skip_space() {
  for (;;) {
    // Runs of blanks and line breaks, the common case, in one loop.
    size_t p = pos_, n = src_.size();
    for (; p < n; p++) {
      char b = src_[p];
      if (b == '\n') {
        line_++;
        col_ = 1;
      } else if (b == ' ' || b == '\t' || b == '\r' || b == '\f' || b == '\v') {
        col_++;
      } else {
        break;
      }
    }
    // pos_ has to catch up before the peekc() calls below, which read from it.
    pos_ = p;
    int c = peekc();
    if (c == '/' && peekc(1) == '/') {
      while (peekc() != -1 && peekc() != '\n') bump();
    } else if (c == '/' && peekc(1) == '*') {
      // Kept so that an unterminated comment is reported where it opens, not at the end of the
      // file.
      Pos at = here();
      advance(2);
      while (peekc() != -1 && !(peekc() == '*' && peekc(1) == '/')) advance();
      if (peekc() == -1) {
        diag_.syntax_error(at, "unterminated comment");
        return;
      }
      advance(2);
    } else {
      return;
    }
  }
}

void Lexer::lex_number(Token& t) {
  Pos at = t.pos;
  size_t start = pos_;
  if (peekc() == '0' && (peekc(1) == 'x' || peekc(1) == 'X') && hexval(peekc(2)) >= 0) {
    bump(2);
    uint64_t v = 0;
    bool overflow = false;
    while (hexval(peekc()) >= 0) {
      // A set bit among the top four would be lost by the shift. 0xFFFFFFFFFFFFFFFF passes, a 17th
      // significant digit is reported, and leading zeros never count.
      if (v >> 60) overflow = true;
      v = (v << 4) | (uint64_t)hexval(peekc());
      bump();
    }
    if (overflow) diag_.syntax_error(at, "integer constant too large");
    t.kind = Tok::Int;
    t.ival = v;
    t.text.assign(src_.data() + start, pos_ - start);
    return;
  }
  auto digit = [&](size_t ahead) { return peekc(ahead) >= '0' && peekc(ahead) <= '9'; };
  // An exponent at `ahead`: "e5", "E-3".
  auto exponent = [&](size_t ahead) {
    int e = peekc(ahead);
    // Without a digit the letter is no exponent: "1e" gives the integer 1 and then the word "e".
    return (e == 'e' || e == 'E') && (digit(ahead + 1) || ((peekc(ahead + 1) == '+' || peekc(ahead + 1) == '-') &&
                                                          digit(ahead + 2)));
  };
  while (digit(0)) bump();
  bool is_float = false;
  // The dot of a real: "1.5", "1.e5", and a trailing one, "3." (as disassemblers write whole reals). It stays
  // out of the number before a second dot ("0..." array bounds) and before a word, so a directive or dotted
  // name written against the number (".maxstack 8.locals") is still lexed as one.
  if (peekc() == '.' && (digit(1) || exponent(1) || !(peekc(1) == '.' || is_id_char(peekc(1))))) {
    is_float = true;
    bump();
    while (digit(0)) bump();
  }
  if (exponent(0)) {
    is_float = true;
    // Passes the 'e' and either the sign or the first digit; the loop takes what is left, if
    // anything.
    bump(2);
    while (digit(0)) bump();
  }
  t.text.assign(src_.data() + start, pos_ - start);
  if (is_float) {
    t.kind = Tok::Float;
    t.fval = std::strtod(t.text.c_str(), nullptr);
  } else {
    t.kind = Tok::Int;
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would be
    // taken for an error here.
    errno = 0;
    t.ival = std::strtoull(t.text.c_str(), nullptr, 10);
    if (errno == ERANGE) diag_.syntax_error(at, "integer constant too large");
  }
}

static void put_utf8(std::string& s, uint32_t cp) {
  if (cp < 0x80) {
    s += (char)cp;
  } else if (cp < 0x800) {
    s += (char)(0xC0 | (cp >> 6));
    s += (char)(0x80 | (cp & 0x3F));
  } else {
    // Three bytes are enough: callers pass at most four hex digits, so cp stays within 0xFFFF. For
    // example 0x20AC becomes E2 82 AC.
    s += (char)(0xE0 | (cp >> 12));
    s += (char)(0x80 | ((cp >> 6) & 0x3F));
    s += (char)(0x80 | (cp & 0x3F));
  }
}

void Lexer::lex_string(Token& t, char quote) {
  Pos at = t.pos;
  advance();  // opening quote
  for (;;) {
    int c = peekc();
    // The line break is left unread, so lexing resumes on the next line and one missing quote does
    // not swallow the rest of the file.
    if (c == -1 || c == '\n') {
      diag_.syntax_error(at, "unterminated string");
      return;
    }
    advance();
    if (c == quote) return;
    if (c != '\\') {
      t.text += (char)c;
      continue;
    }
    int e = peekc();
    // A backslash as the last character: the next round sees the end and reports the string.
    if (e == -1) continue;
    advance();
    switch (e) {
      case 'n': t.text += '\n'; break;
      case 't': t.text += '\t'; break;
      case 'r': t.text += '\r'; break;
      case 'a': t.text += '\a'; break;
      case 'b': t.text += '\b'; break;
      case 'f': t.text += '\f'; break;
      case 'v': t.text += '\v'; break;
      case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
        uint32_t v = (uint32_t)(e - '0');
        // At most three octal digits in all: "\101" is 1*64 + 0*8 + 1 = 65, 'A', and a fourth
        // digit is ordinary text.
        for (int i = 0; i < 2 && peekc() >= '0' && peekc() <= '7'; i++) {
          v = v * 8 + (uint32_t)(peekc() - '0');
          advance();
        }
        put_utf8(t.text, v);
        break;
      }
      case 'x': {
        uint32_t v = 0;
        int n = 0;
        while (n < 4 && hexval(peekc()) >= 0) {
          v = v * 16 + (uint32_t)hexval(peekc());
          advance();
          n++;
        }
        put_utf8(t.text, v);
        break;
      }
      case '\n': break;  // line continuation
      default: t.text += (char)e; break;  // \\ \" \' \?
    }
  }
}

void Lexer::next(Token& t) {
  for (;;) {
    skip_space();
    t.text.clear();
    t.ival = 0;
    t.fval = 0;
    t.pos = here();
    t.offset = (uint32_t)pos_;
    int c = peekc();
    if (c == -1) {
      t.kind = Tok::End;
      return;
    }
    if (c >= '0' && c <= '9') return lex_number(t);
    if (is_id_start(c) || ((c == '.' || c == '#') && is_id_start(peekc(1)))) {
      size_t start = pos_;
      t.kind = c == '.' ? Tok::Directive : c == '#' ? Tok::Hash : Tok::Id;
      size_t p = pos_ + 1, n = src_.size();
      for (;;) {
        while (p < n && is_id_char((unsigned char)src_[p])) p++;
        // A dot joins the name only when an identifier character follows, so "a.b" is one token
        // while the dots of "a..." stay outside.
        if (p + 1 < n && src_[p] == '.' && is_id_char((unsigned char)src_[p + 1])) {
          p += 2;
        } else {
          if (p < n && src_[p] == '.' && t.kind == Tok::Id && is_prefix_word(src_.substr(start, p - start)))
            p++;  // prefix instructions: "tail.", "volatile."
          break;
        }
      }
      bump(p - pos_);
      t.text.assign(src_.data() + start, pos_ - start);
      return;
    }
    if (c == '"' || c == '\'') {
      t.kind = c == '"' ? Tok::String : Tok::SqString;
      lex_string(t, (char)c);
      return;
    }
    t.kind = Tok::Punct;
    // Longer marks are tried before their single characters, or "::" would come out as two ":"
    // tokens.
    if (c == ':' && peekc(1) == ':') {
      t.text = "::";
    } else if (c == '.' && peekc(1) == '.' && peekc(2) == '.') {
      t.text = "...";
    } else if (c == '!' && peekc(1) == '!') {
      t.text = "!!";
    } else if (std::string_view("()[]{}<>,=*&+-:/!;.").find((char)c) != std::string_view::npos) {
      t.text.assign(1, (char)c);
    } else {
      // The character is dropped and the loop starts over, so the caller sees only the next good
      // token.
      diag_.syntax_error(t.pos, std::string("unexpected character '") + (char)c + "'");
      advance();
      continue;
    }
    bump(t.text.size());
    return;
  }
}

bool Lexer::read_bytes(std::vector<uint8_t>& out, Pos at) {
  for (;;) {
    skip_space();
    int c = peekc();
    if (c == ')') {
      advance();
      return true;
    }
    // Two digits must be adjacent, but pairs need no blank between them: "01AB" gives 01 and AB.
    if (hexval(c) >= 0 && hexval(peekc(1)) >= 0) {
      out.push_back((uint8_t)(hexval(c) * 16 + hexval(peekc(1))));
      advance(2);
      continue;
    }
    if (c == -1) {
      diag_.syntax_error(at, "unterminated byte list");
      return false;
    }
    // One report covers the rest of the list. The loop then meets the ')' and returns true with
    // the bytes read so far, or meets the end of input and returns false.
    diag_.syntax_error(here(), "expected a hex byte pair or ')'");
    while (peekc() != -1 && peekc() != ')') advance();
  }
}

}  // namespace cilasm
