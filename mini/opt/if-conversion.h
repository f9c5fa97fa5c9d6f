// If-conversion: small branch shapes to conditional moves, and two-test
// range checks to one unsigned compare (see if-conversion.cpp).
#pragma once

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// Rewrites two-armed and one-armed assignments into conditional moves and
// `x < 0 || x > limit` into one unsigned test, then cleans up after itself.
// Does nothing unless the optimisation "cmov" is on.
void vexa_if_conversion(VexaCompile* cfg);

#ifdef __cplusplus
}
#endif
