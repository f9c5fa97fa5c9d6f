// Control-flow clean-up: branch optimisation and the exception-target
// shortcut (see branch-opts.cpp).
#pragma once

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// Removes blocks that only jump elsewhere and unreachable fall-through
// blocks, drops branches to the next block, threads branches to branches,
// resolves folded conditional branches, merges blocks and moves out-of-line
// targets of conditional branches to the end of the method. Code inside
// exception clauses is left alone.
void vexa_optimize_branches(VexaCompile* cfg);

// The most passes vexa_optimize_branches makes over a method of that many blocks.
int vexa_branch_opt_pass_limit(int num_bblocks);

// A new, unlinked `br` to the handler that catches the core-library
// exception "System".`exception_name` thrown from `bb`, or null when no such
// shortcut is possible (the handler must not read the exception object).
VexaInst* vexa_branch_optimize_exception_target(VexaCompile* cfg, VexaBasicBlock* bb, const char* exception_name);

#ifdef __cplusplus
}
#endif
