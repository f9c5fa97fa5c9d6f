// The fixed ids of the JIT internal calls (mini/jit-icall-ids.def), for the
// back end, which names the helper a patch calls without needing the registry.
#pragma once

extern "C" {

typedef enum {
#define VEXA_JIT_ICALL(id, name, func, sig, no_wrapper, symbol) VEXA_JIT_ICALL_##name = id,
#include "mini/jit-icall-ids.def"
#undef VEXA_JIT_ICALL
} VexaJitICallId;

}  // extern "C"
