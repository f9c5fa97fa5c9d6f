// The assembler's conditional text and macros: "#define NAME ["text"]", "#undef NAME", "#ifdef NAME",
// "#ifndef NAME", "#else" and "#endif", applied to a source before it is parsed.
//
// A macro's use is a whole identifier token (outside strings and comments) equal to its name; it is replaced by
// the macro's text, which is not scanned again for macros. The directives and the text of a branch not taken
// become blanks and every line break stays, so that lines keep their numbers and, on lines without a macro
// use, their columns; diagnostics therefore point into the original source. Macros defined in one file stay
// defined for the files after it, as the files of a module are read one after the other.
#pragma once

#include <map>
#include <string>

#include "tools/cilasm/lexer.h"

namespace cilasm {

using Macros = std::map<std::string, std::string, std::less<>>;

// `src` with the directives applied; problems (an unbalanced #else or #endif, a directive without its name, an
// expansion that grows past a bound) go to `diag` with their position.
std::string preprocess(std::string src, uint32_t file, Macros& macros, Diag& diag);

}  // namespace cilasm
