#include "tools/cilasm/preprocess.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

namespace cilasm {

namespace {

constexpr std::string_view kDirectives[] = {"#define", "#undef", "#ifdef", "#ifndef", "#else", "#endif"};

// Whether the text may hold anything to apply: a directive, or a use of a macro an earlier file defined.
bool needs_work(std::string_view src, const Macros& macros) {
  if (!macros.empty()) return true;
  return std::any_of(std::begin(kDirectives), std::end(kDirectives),
                     [&](std::string_view d) { return src.find(d) != std::string_view::npos; });
}

// An #ifdef or #ifndef being read: where it stands, and whether its current branch is taken.
struct Branch {
  Pos pos;
  std::string_view directive;
  bool outer_active;  // the text around the #ifdef is taken
  bool taking;        // the condition selects the branch being read
  bool seen_else;
  bool active() const { return outer_active && taking; }
};

struct Lexed {
  Token tok;
  size_t end = 0;  // source offset after the token
};

class Preprocessor {
 public:
  Preprocessor(std::string_view src, uint32_t file, Macros& macros, Diag& diag)
      : src_(src), lex_(src, file, lexing_), macros_(macros), diag_(diag),
        // A bound on what macro uses may add, so that a few long macros used many times cannot exhaust memory.
        limit_(std::max<size_t>(src.size() * 16, size_t(1) << 20)) {}

  std::string run() {
    out_.reserve(src_.size());
    for (;;) {
      Lexed t = next();
      if (t.tok.kind == Tok::End) break;
      if (t.tok.kind == Tok::Hash && is_ours(t.tok.text)) {
        directive(t);
      } else if (t.tok.kind == Tok::Id && active()) {
        expand(t);
      } else {
        copy_to(t.end);
      }
    }
    copy_to(src_.size());
    for (const Branch& b : branches_)
      diag_.syntax_error(b.pos, std::string(b.directive) + " without #endif");
    return std::move(out_);
  }

 private:
  static bool is_ours(std::string_view w) {
    return std::find(std::begin(kDirectives), std::end(kDirectives), w) != std::end(kDirectives);
  }
  bool active() const { return branches_.empty() || branches_.back().active(); }

  Lexed next() {
    if (has_pending_) {
      has_pending_ = false;
      return std::move(pending_);
    }
    Lexed t;
    lex_.next(t.tok);
    t.end = lex_.offset();
    return t;
  }
  // The next token when it stands on `line` and is of kind `kind`; otherwise it is kept for the main loop.
  bool argument(uint32_t line, Tok kind, Lexed& out) {
    Lexed t = next();
    if (t.tok.kind == kind && t.tok.pos.line == line) {
      out = std::move(t);
      return true;
    }
    pending_ = std::move(t);
    has_pending_ = true;
    return false;
  }

  // Source text up to `offset`: as it is where the text is taken, as blanks (line breaks kept) where not.
  void copy_to(size_t offset) {
    if (offset <= copied_) return;
    if (active()) {
      out_.append(src_.substr(copied_, offset - copied_));
    } else {
      blank(copied_, offset);
    }
    copied_ = offset;
  }
  void blank(size_t from, size_t to) {
    for (size_t i = from; i < to; i++) out_ += src_[i] == '\n' ? '\n' : ' ';
    copied_ = to;
  }

  void expand(const Lexed& t) {
    auto it = macros_.find(t.tok.text);
    if (it == macros_.end() || too_large_) return copy_to(t.end);
    copy_to(t.tok.offset);
    if (out_.size() + it->second.size() > limit_) {
      too_large_ = true;
      diag_.syntax_error(t.tok.pos, "macro expansion makes the source too large");
      return copy_to(t.end);
    }
    // Line breaks of the text become blanks, so the lines after the use keep their numbers.
    for (char c : it->second) out_ += c == '\n' ? ' ' : c;
    copied_ = t.end;
  }

  void directive(const Lexed& d) {
    copy_to(d.tok.offset);
    std::string_view which = *std::find(std::begin(kDirectives), std::end(kDirectives), d.tok.text);
    const uint32_t line = d.tok.pos.line;
    size_t end = d.end;
    Lexed name, text;
    bool has_name = false;
    if (which != "#else" && which != "#endif") {
      has_name = argument(line, Tok::Id, name);
      if (has_name) end = name.end;
      else diag_.syntax_error(d.tok.pos, "expected a name after " + std::string(which));
    }
    bool has_text = has_name && which == "#define" && argument(line, Tok::String, text);
    if (has_text) end = text.end;
    if (which == "#ifdef" || which == "#ifndef") {
      bool defined = has_name && macros_.count(name.tok.text);
      branches_.push_back({d.tok.pos, which, active(), defined == (which == "#ifdef"), false});
    } else if (which == "#else" || which == "#endif") {
      if (branches_.empty()) {
        diag_.syntax_error(d.tok.pos, std::string(which) + " without #ifdef or #ifndef");
      } else if (which == "#endif") {
        branches_.pop_back();
      } else if (branches_.back().seen_else) {
        diag_.syntax_error(d.tok.pos, "second #else for one #ifdef or #ifndef");
      } else {
        branches_.back().seen_else = true;
        branches_.back().taking = !branches_.back().taking;
      }
    } else if (has_name && active()) {
      if (which == "#define") macros_[name.tok.text] = has_text ? text.tok.text : std::string();
      else macros_.erase(name.tok.text);
    }
    blank(d.tok.offset, end);
  }

  std::string_view src_;
  Diag lexing_;  // the parser reports what the lexer finds; this pass only needs the tokens
  Lexer lex_;
  Macros& macros_;
  Diag& diag_;
  size_t limit_;
  std::string out_;
  size_t copied_ = 0;  // source text before this offset is in out_
  std::vector<Branch> branches_;
  Lexed pending_;
  bool has_pending_ = false;
  bool too_large_ = false;
};

}  // namespace

std::string preprocess(std::string src, uint32_t file, Macros& macros, Diag& diag) {
  if (!needs_work(src, macros)) return src;
  return Preprocessor(src, file, macros, diag).run();
}

}  // namespace cilasm
