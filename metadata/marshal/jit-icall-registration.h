// Seam: the marshalling layer registers the JIT internal calls its wrappers
// call with the engine's registry, by their fixed ids. The engine defines it
// (mini/marshal-icall-registration.cpp) over its registry, taking each id's
// signature from its id list.
#pragma once

extern "C" {

// Registers `func` under `id` with its name; `no_wrapper` when compiled code
// calls it directly, without an internal-call wrapper.
void vexa_marshal_register_jit_icall(int id, const void* func, const char* name, int no_wrapper);

}  // extern "C"
