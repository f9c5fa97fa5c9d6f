// Loop-invariant loads. A loop that tests `i < s.Length` (or an array's or
// a span's length) re-reads the length on every pass, and the bounds check
// of `s[i]` reads it once more; a span's data pointer and a by-reference
// local (a pinned array's data pointer) are read from their stack slots on
// every pass. Where such a value cannot change while the loop runs, it is
// read once before the loop into a variable and the loop uses that variable.
#pragma once

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// Runs on the loops found by the natural-loop analysis (which needs the
// dominators), after the global vregs are made and before the array
// accesses are decomposed. Returns the number of values moved out of loops.
int vexa_hoist_loop_invariant_lengths(VexaCompile* cfg);

#ifdef __cplusplus
}
#endif
