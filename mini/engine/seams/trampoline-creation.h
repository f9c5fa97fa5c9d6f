// Creation of trampolines (lazy compilation): the JIT and jump trampolines of
// a method, cached per memory manager, and the specific trampoline that
// carries an argument to the generic trampoline of a kind.
// A seam: the engine's sub-rooms (frames, generic sharing, AOT) call these and
// sit below the engine, so the declarations live here; `mini/engine/trampoline-creation.cpp` defines them.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "utils/error.h"

extern "C" {
typedef struct VexaMemoryManager VexaMemoryManager;

void* vexa_create_jit_trampoline(VexaMethod* method, VexaError* error);
void* vexa_create_jump_trampoline(VexaMethod* method, int add_sync_wrapper, VexaError* error);
// An AOT trampoline for a method of an AOT image named by its definition
// token, not loaded before its first call (not cached).
void* vexa_create_jit_trampoline_from_token(VexaImage* image, uint32_t token);
// A specific trampoline of a kind (VCALL 6: a vtable or IMT slot, the slot
// index as argument) in a memory manager.
void* vexa_create_specific_trampoline(VexaMemoryManager* mem_manager, void* arg, int tramp_type, uint32_t* code_len);
}
