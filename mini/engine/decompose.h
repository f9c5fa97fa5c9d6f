// IR decomposition: the rewrites that turn instructions the x86-64 code
// generator does not implement into ones it does (checked arithmetic and
// conversions, emulated opcodes, array lengths and bounds checks).
#pragma once

#include "mini/front/back-end-calls.h"
#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// vexa_decompose_opcode, called for each instruction the front end appends
// to cfg->cbb (declared with what the front end asks of the back end): rewrites
// it in place or replaces it by instructions appended after it (it then
// becomes `nop`), and returns the instruction that now defines its destination.

// Splits 64-bit operations into 32-bit pairs on 32-bit targets: nothing here.
void vexa_decompose_long_opts(VexaCompile* cfg);

// Replaces every instruction that has a registered emulation by a call of
// its JIT icall.
void vexa_local_emulate_ops(VexaCompile* cfg);

// Lowers lengths and bounds checks in the blocks the front end marked as
// having array accesses.
void vexa_decompose_array_access_opts(VexaCompile* cfg);

#ifdef __cplusplus
}
#endif
