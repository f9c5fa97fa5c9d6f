// The value-type pass of the compile driver (defined by the front end, whose
// memory-copy emitters it uses).
#pragma once

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// Lowers value-type moves, loads, stores, zeroing, out-arguments, result
// buffers and value-type calls to address arithmetic and copies.
void vexa_decompose_vtype_opts(VexaCompile* cfg);

#ifdef __cplusplus
}
#endif
