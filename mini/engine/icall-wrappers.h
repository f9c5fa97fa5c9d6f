// The managed wrappers of the JIT internal calls compiled code calls.
#pragma once

#include "metadata/loader/types.h"
#include "mini/ir/engine-services.h"

extern "C" {
// The wrapper of a JIT internal call: its cached code, the code compiled now
// (do_compile), or a lazy-compilation trampoline of it.
void* vexa_icall_get_wrapper_full(VexaJitICallInfo* callinfo, int do_compile);
void* vexa_icall_get_wrapper(VexaJitICallInfo* callinfo);
VexaMethod* vexa_icall_get_wrapper_method(VexaJitICallInfo* callinfo);
}
