// Seam: the marshalling layer registers the JIT internal calls its wrappers
// call with the engine's registry, by their fixed ids, and reads the
// registry's records when it builds an internal call's wrapper. The engine
// defines both (mini/engine/marshal-icall-registration.cpp registers, taking each
// id's signature from its id list; mini/engine/jit-icall.cpp holds the registry).
#pragma once

#include "metadata/loader/types.h"

extern "C" {

// The record of one JIT internal call: its registry index is its id.
enum { VEXA_JIT_ICALL_count = 303 };
typedef struct {
  const char* name;
  const void* func;
  const void* wrapper;     // the function itself without a wrapper, else set on first use
  const void* trampoline;  // lazy-compilation trampoline of the wrapper, set on first use
  VexaMethodSignature* sig;
  const char* c_symbol;
  VexaMethod* wrapper_method;
} VexaJitICallInfo;
extern VexaJitICallInfo vexa_jit_icall_info[VEXA_JIT_ICALL_count];

// Registers `func` under `id` with its name; `no_wrapper` when compiled code
// calls it directly, without an internal-call wrapper.
void vexa_marshal_register_jit_icall(int id, const void* func, const char* name, int no_wrapper);

}  // extern "C"
