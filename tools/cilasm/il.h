// IL encoding of one method body, done as soon as the body is parsed: instruction offsets, label and branch
// resolution (a short branch out of range is an error, never silently widened), switch tables, exception-clause
// offsets. Token operands are left as zero with a fixup, resolved by the emitter once every definition is known;
// the parsed instructions are then released, so a large module never holds more than one body's instructions.
#pragma once

#include "tools/cilasm/ast.h"

namespace cilasm {

void encode_body_il(Method& m, Diag& diag);

}  // namespace cilasm
