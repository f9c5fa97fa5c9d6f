// The ILAsm parser: reads the declarations of one source file into the module model. Several files parse into the
// same model, so a module can be split over files. Every syntax error is reported with its position; the parser
// then skips to the next declaration (or, inside a method body, to the next line that starts an instruction or
// directive) so that one mistake gives one message.
#pragma once

#include <string>
#include <vector>

#include "tools/cilasm/ast.h"

namespace cilasm {

struct ParseOptions {
  std::vector<std::string> include_dirs;  // searched for .mresource files after the source's own folder
};

// Parses `src` (the text of file number `file` in diag.files) into `module`.
// The module keeps the text (token operands are read again from it on emission).
void parse_file(std::string src, uint32_t file, const std::string& path, Module& module, Diag& diag,
                const ParseOptions& options);

// Reads again the token operand of `fx` (of an instruction with that argument kind) from the module's source.
std::unique_ptr<Operand> reparse_operand(const Module& module, const Fixup& fx, Diag& diag);

}  // namespace cilasm
