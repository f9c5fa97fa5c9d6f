// The instantiation a frame of shared generic code runs for: the compiled
// method records where it keeps its generic-context value (a register or a
// frame slot, per code range); a stack walk reads that value from the frame's
// registers and turns it into the generic context and the inflated method.
#pragma once

#include "metadata/loader/types.h"
#include "utils/context.h"

typedef struct VexaJitInfo VexaJitInfo;

extern "C" {

// The frame's generic-sharing value: the method rgctx (methods with a method
// instantiation, static methods, methods of value types, default interface
// methods) or the vtable of the receiver's class (word 0 of the value kept
// for the others); null when the JIT info is not shared code or the value is
// not set.
void* vexa_get_generic_info_from_stack_frame(VexaJitInfo* ji, VexaContext* ctx);
// The generic context that value stands for (both instantiations null when
// it cannot be told).
VexaGenericContext vexa_get_generic_context_from_stack_frame(VexaJitInfo* ji, void* generic_info);
// The instantiated method the frame runs: the shared method's definition
// inflated with that context; the JIT info's own method when there is none.
VexaMethod* get_method_from_stack_frame(VexaJitInfo* ji, void* generic_info);
// A method inlined into the frame's code as it ran: code compiled shared
// names its inlined callees over the shared type parameters, which the
// frame's generic context replaces; unchanged when there is none.
VexaMethod* vexa_get_inlined_method_from_stack_frame(VexaJitInfo* ji, void* generic_info, VexaMethod* inlined);
}
