// Global register allocation by linear scan: variables that live across
// blocks get the callee-saved integer registers the back end offers, one
// register shared by variables whose live ranges do not overlap. Also the
// variable-list helpers the back end and stack-slot sharing use.
#pragma once

#include "eglib/glib.h"
#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// Sort orders of variable lists.
enum { VEXA_VARLIST_BY_FIRST_USE = 0, VEXA_VARLIST_BY_LAST_USE = 1, VEXA_VARLIST_BY_SPILL_COST = 2 };

// Assigns `reg` of every candidate (a hard register or -1), turns the winners
// into `regvar`, stores the count in `stat_n_regvars` and ORs the registers
// used into *used_mask. `vars` (VexaMethodVar*, sorted by first use) and
// `regs` (register numbers) are taken over and freed.
void vexa_linear_scan(VexaCompile* cfg, GList* vars, GList* regs, uint64_t* used_mask);
// Inserts var into a list sorted by sort_type, before the first element it
// does not come strictly after.
GList* vexa_varlist_insert_sorted(VexaCompile* cfg, GList* list, VexaMethodVar* var, int sort_type);
// Sorts by first use (the only order asked for).
GList* vexa_varlist_sort(VexaCompile* cfg, GList* list, int sort_type);

// From the back end: what it costs to keep the variable in a callee-saved
// register (its save and restore).
uint32_t vexa_arch_regalloc_cost(VexaCompile* cfg, VexaMethodVar* vmv);

#ifdef __cplusplus
}
#endif
