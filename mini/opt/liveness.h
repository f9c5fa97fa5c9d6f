// Liveness of the unit's variables: the exception-clause pass that keeps in
// memory every variable code reachable from a handler touches, and the
// data-flow analysis that gives each variable its live range (a pair of
// positions), its spill cost and the per-block live sets the global register
// allocator and SSA construction read.
//
// A position names one instruction: the block's `dfn` in the upper 32 bits,
// 2n for the block's n-th instruction (from 1) below; a use is at the even
// position, a definition at position | 1. Positions are 64-bit so that any
// number of blocks and of instructions per block keeps blocks apart.
#pragma once

#include <stdbool.h>

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

#define VEXA_LIVE_BLOCK_SHIFT 32
#define VEXA_LIVE_BLOCK_START(dfn) ((uint64_t)(uint32_t)(dfn) << VEXA_LIVE_BLOCK_SHIFT)
#define VEXA_LIVE_BLOCK_END(dfn) (VEXA_LIVE_BLOCK_START(dfn) | 0xffffffffu)

// Marks every variable touched in code an exception handler can reach `VEXA_INST_VOLATILE`.
void vexa_liveness_handle_exception_clauses(VexaCompile* cfg);
// Block live sets, variable ranges (`first_use`, `last_use`) and spill costs;
// flags never-used arguments dead and drops useless constant initialisations
// of locals in the block after the entry. Runs once per compile.
void vexa_analyze_liveness(VexaCompile* cfg);
// Prints "{i, j, ...}" and a newline.
void vexa_bitset_print(const VexaBitSet* set);

// Live intervals as sorted lists of ranges (used by stack-slot sharing).
typedef struct VexaLiveRange {
  int32_t from;
  int32_t to;
  struct VexaLiveRange* next;
} VexaLiveRange;
typedef struct {
  VexaLiveRange* range;
  VexaLiveRange* last_range;
} VexaLiveInterval;

// Whether some range has from <= pos <= to.
bool vexa_linterval_covers(const VexaLiveInterval* interval, int32_t pos);
// The start of the first overlap of the two intervals, or -1.
int32_t vexa_linterval_get_intersect_pos(const VexaLiveInterval* i1, const VexaLiveInterval* i2);

#ifdef __cplusplus
}
#endif
