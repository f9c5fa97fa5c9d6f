// Folding of one IR instruction whose operands are known constants (see
// constant-folding.cpp), and the power-of-two test strength reduction uses.
#pragma once

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// Folds `ins` given the defining instructions of its first and second source
// (`def2` may be null; for immediate forms and compares without a second
// register `inst_imm` is the second operand). With `overwrite` the result is
// `ins` rewritten in place (also when nothing changed); without it a new,
// unlinked instruction or null. Null also when the opcode does not fold or a
// division is refused (divisor 0 or MinValue / -1: the fault stays at run time).
VexaInst* vexa_constant_fold_ins(VexaCompile* cfg, VexaInst* ins, VexaInst* def1, VexaInst* def2, bool overwrite);

// k when the value is exactly 2^k (k in 0..31), else -1 (also for 0).
int vexa_is_power_of_two(uint32_t value);

#ifdef __cplusplus
}
#endif
