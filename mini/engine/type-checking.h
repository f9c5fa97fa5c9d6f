// The expansion of the `castclass` and `isinst` IR instructions into class,
// interface and array tests.
#pragma once

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// Replaces every `castclass` and `isinst` of the unit by explicit IR: a null
// test, the object's vtable and class, then a hierarchy, sealed-class,
// interface-bitmap or array test, or a call of a cached cast wrapper.
void vexa_decompose_typechecks(VexaCompile* cfg);

#ifdef __cplusplus
}
#endif
