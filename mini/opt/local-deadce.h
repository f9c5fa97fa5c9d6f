// Block-local dead-code elimination (see local-deadce.cpp).
#pragma once

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// Removes definitions nothing later in their block reads and that have no
// side effects, and folds a copy into the definition right before it.
void vexa_local_deadce(VexaCompile* cfg);

#ifdef __cplusplus
}
#endif
