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

// Whether casts to `klass` must take variance into account: a covariant or
// contravariant parameter of the generic instance (or, with a non-zero
// `context_used`, of the generic definition) has a reference-type argument.
bool mini_class_has_reference_variant_generic_argument(VexaCompile* cfg, VexaClass* klass, int context_used);

#ifdef __cplusplus
}
#endif
