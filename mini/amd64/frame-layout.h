// The x86-64 frame of a compiled method and the questions the compile
// driver asks the back end before code generation: which variables and
// callee-saved registers the global allocator may use, whether the method
// runs without a frame pointer, and where every argument, local and the
// return value live in the frame.
#pragma once

#include "eglib/glib.h"
#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// Register-sized locals and arguments that are neither volatile, address-taken
// nor dead and whose first use lies before their last, sorted by first use
// (a list of VexaMethodVar*).
GList* vexa_arch_get_allocatable_int_vars(VexaCompile* cfg);

#ifdef __cplusplus
}
#endif
