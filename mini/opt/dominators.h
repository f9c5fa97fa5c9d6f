// Dominators, dominance frontiers and natural loops of a unit's control-flow
// graph. All work over the depth-first numbering the driver made (`dfn`,
// `bblocks`); blocks it did not reach are ignored. Results live in the unit's
// pool and are recorded in `comp_done`, so each is computed once per compile.
#pragma once

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// Dominator sets and immediate dominators (with `VEXA_COMP_DOM` in flags),
// then dominance frontiers (with `VEXA_COMP_DFRONTIER`), each unless current.
void vexa_compile_dominator_info(VexaCompile* cfg, uint32_t flags);
// A new pool set over `dfn`: the iterated dominance frontier of the blocks in set.
VexaBitSet* vexa_compile_iterated_dfrontier(VexaCompile* cfg, VexaBitSet* set);
// Loop bodies (`loop_blocks`, a GList of blocks on the header), loop depth
// (`nesting`) and the first block of each loop in emission order
// (`loop_body_start_flag`). Needs dominators.
void vexa_compute_natural_loops(VexaCompile* cfg);
// Drops the dominator-tree lists and the loop data.
void vexa_free_loop_info(VexaCompile* cfg);

#ifdef __cplusplus
}
#endif
