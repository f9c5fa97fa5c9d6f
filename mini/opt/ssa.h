// Static single assignment form of a unit's variables (see ssa.cpp), the
// passes that run over it (ssa-cprop.cpp) and bounds-check removal
// (abcrem.cpp). All need the depth-first numbering and the dominator tree.
#pragma once

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// `comp_done` bit: constant propagation marked the blocks it found
// reachable (`BB_REACHABLE`); SSA removal drops the others.
enum { VEXA_COMP_REACHABILITY = 128 };

// One use of an SSA variable, in the `uses` list of its VexaMethodVar
// (most recent first); records come from the unit's pool.
typedef struct VexaVarUsage {
  VexaBasicBlock* bb;
  VexaInst* inst;
  struct VexaVarUsage* next;
} VexaVarUsage;

// Places phis at the iterated dominance frontiers of each variable's
// definitions (where the variable is live) and gives every definition its own
// version; records each version's definition and uses.
void vexa_ssa_compute(VexaCompile* cfg);
// Turns the phis into copies at the ends of the predecessors and drops the
// blocks constant propagation found unreachable.
void vexa_ssa_remove(VexaCompile* cfg);

// (Re)builds every SSA variable's definition and use list.
void vexa_ssa_create_def_use(VexaCompile* cfg);
// Sparse conditional constant propagation over integer constants.
void vexa_ssa_cprop(VexaCompile* cfg);
// Copy propagation, then removal of phis, copies and constants nothing reads.
void vexa_ssa_deadce(VexaCompile* cfg);

// Removes bounds checks, `check_this` and explicit null checks that the
// definitions and the branch conditions prove redundant.
void vexa_perform_abc_removal(VexaCompile* cfg);

#ifdef __cplusplus
}
#endif
