// Local alias analysis: accesses through the address of a local variable
// forwarded to the variable itself (see alias-analysis.cpp).
#pragma once

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// Turns loads and stores at offset 0 through a variable's address (taken in
// the same block) into register moves and constants, drops null checks of
// such addresses, and clears the address-taken mark of the variables whose
// addresses no longer appear.
void vexa_local_alias_analysis(VexaCompile* cfg);

#ifdef __cplusplus
}
#endif
