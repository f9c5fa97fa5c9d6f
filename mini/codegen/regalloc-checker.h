// The allocator checker: a symbolic re-execution of an allocated block
// against the block as it was before allocation (regalloc-checker.cpp).
#pragma once

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaRegallocSnapshot VexaRegallocSnapshot;

// Records the block's instructions and operands before allocation.
VexaRegallocSnapshot* vexa_regalloc_snapshot(VexaCompile* cfg, VexaBasicBlock* bb);

// Checks the allocated block against the snapshot, which it frees: null when
// every operand holds the value the block named before allocation, else a
// newly allocated message naming the first fault.
char* vexa_regalloc_check(VexaCompile* cfg, VexaBasicBlock* bb, VexaRegallocSnapshot* snapshot);

#ifdef __cplusplus
}
#endif
