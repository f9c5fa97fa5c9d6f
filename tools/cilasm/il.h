// IL encoding of one method body, done as soon as the body is parsed: instruction offsets, label and branch
// resolution (a short branch out of range is an error, never silently widened), switch tables, exception-clause
// offsets. Token operands are left as zero with a fixup, resolved by the emitter once every definition is known;
// the parsed instructions are then cleared, so a large module never holds more than one body's instructions.
// The instructions and their operand kinds are those of the runtime's opcode list, metadata/image/cil-opcodes.def.
#pragma once

#include <string>

#include "metadata/image/opcodes.h"
#include "tools/cilasm/ast.h"

namespace cilasm {

void encode_body_il(Method& m, Diag& diag);

// Opcode number by instruction name, aliases included; -1 when unknown.
int opcode_by_name(const std::string& name);
// Operand kind of an opcode number (a VexaOpcodeArgument).
VexaOpcodeArgument opcode_arg_kind(int number);
// Whether operands of this kind are metadata tokens (resolved on emission).
constexpr bool is_token_kind(int kind) { return kind >= VexaInlineType && kind <= VexaInlineSig; }

}  // namespace cilasm
