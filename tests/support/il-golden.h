// Golden IL of generated wrappers: a wrapper rendered as text through the IL
// disassembler, with a header (kind, subtype, name, signature, locals,
// clauses) and data tokens printed by what they stand for, so that the text
// holds no addresses; and the comparison of a family's text with its golden
// file (rewritten instead when VEXA_UPDATE_GOLDENS is set, for review as a
// diff).
#pragma once

#include <string>

#include "metadata/types/method.h"

namespace il_golden {

std::string render(VexaMethod* wrapper);

// Empty when `text` equals the file's content (or the file was rewritten),
// else a message that shows both.
std::string compare_with_file(const std::string& path, const std::string& text);

}  // namespace il_golden
