// Block-local copy and constant propagation with strength reduction (see
// local-propagation.cpp).
#pragma once

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// Propagates copies and constants inside each block, folds constant
// operations, takes immediate forms and reduces immediate multiplications,
// divisions and remainders. May allocate vregs.
void vexa_local_cprop(VexaCompile* cfg);

#ifdef __cplusplus
}
#endif
