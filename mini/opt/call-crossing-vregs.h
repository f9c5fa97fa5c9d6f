// Block-local integer vregs whose value is read after a call that follows
// their definition become variables, so that the global register allocator
// can keep them in a callee-saved register across the call. Left as vregs,
// the local allocator (which hands out only caller-saved registers) stores
// each of them to the frame before the call and reloads it after.
#pragma once

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// Runs after the last pass that turns single-block variables back into
// vregs and before liveness. Returns the number of variables created.
int vexa_promote_call_crossing_vregs(VexaCompile* cfg);

#ifdef __cplusplus
}
#endif
