// Machine-code emission of the x86-64 back end: the register-allocated
// blocks of a method, then its out-of-line throw sequences and constants.
#pragma once

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// The most bytes the block's instructions may take, loop-head alignment
// included: the prolog stores it in bb->max_length for the short-branch
// estimate.
int vexa_arch_block_max_length(VexaCompile* cfg, VexaBasicBlock* bb);

// Emits one register-allocated block at the compile's code length (the
// buffer grows as needed) and advances the code length.
void vexa_arch_output_basic_block(VexaCompile* cfg, VexaBasicBlock* bb);

// Appends the method's throw sequences and constant pool behind its code and
// points the EXC, R4, R8, X128 and card-table patches at them. An EXC patch
// on a mov r64, imm64 stays in the list as a LABEL patch (target: a `label`
// holding the sequence's offset), so that the address is written once the
// code sits in code memory.
void vexa_arch_emit_exceptions(VexaCompile* cfg);

// Grows the code buffer (heap memory, may move) until `need` more bytes fit
// after the code length with 16 to spare.
void vexa_amd64_grow_code(VexaCompile* cfg, int need);

#ifdef __cplusplus
}
#endif
