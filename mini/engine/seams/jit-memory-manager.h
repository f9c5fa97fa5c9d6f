// The execution engine's data of one memory manager: the code hash of the
// compiled bodies with its own mutex, and the caches and site lists the
// trampolines, delegates and patch targets keep per manager.
// A seam: the engine's sub-rooms (frames, generic sharing, AOT) call these and
// sit below the engine, so the declarations live here; `mini/engine/jit-memory-manager.cpp` defines them.
#pragma once

#include <stddef.h>

#include "eglib/glib.h"
#include "metadata/loader/memory-manager.h"
#include "mini/base/jit-info.h"
#include "utils/conc-hash-table.h"
#include "utils/internal-hash-table.h"
#include "utils/os-mutex.h"

extern "C" {

typedef struct VexaJitMemoryManager {
  VexaMemoryManager* mem_manager;
  GHashTable* got_slot_wait_list;
  GHashTable* jump_target_hash;  // method (shared form) -> GSList of direct-jump sites
  GHashTable* jump_trampoline_hash;
  GHashTable* jit_trampoline_hash;
  GHashTable* delegate_info_hash;
  GHashTable* method_delegate_keys;
  GHashTable* static_rgctx_trampoline_hash;
  GHashTable* dynamic_code_hash;  // dynamic method -> VexaJitDynamicMethodInfo
  VexaConcurrentHashTable* runtime_invoke_hash;  // method -> RuntimeInvokeInfo, lock-free reads
  GHashTable* seq_points;
  void* debugger_data;
  GHashTable* arch_seq_points;
  GHashTable* gsharedvt_arg_tramp_hash;
  GHashTable* llvm_jit_callees;  // method -> GSList of slots
  VexaInternalHashTable interp_code_hash;
  GHashTable* mrgctx_hash;
  GHashTable* interp_method_pointer_hash;
  VexaInternalHashTable jit_code_hash;  // method -> VexaJitInfo, linked through the record
  VexaOSMutex jit_code_hash_lock;       // recursive
  GPtrArray* jit_infos;                 // records of a collectible manager, heap-allocated
} VexaJitMemoryManager;

// The record of one dynamic method's code: its JIT info and its own code manager.
typedef struct VexaJitDynamicMethodInfo {
  VexaJitInfo* ji;
  VexaCodeManager* code_mp;
} VexaJitDynamicMethodInfo;

// The runtime callbacks init_mem_manager and free_mem_manager.
void init_jit_mem_manager(VexaMemoryManager* mem_manager);
void free_jit_mem_manager(VexaMemoryManager* mem_manager);

// The engine's data of a manager, made on first use when the manager was
// created before the engine installed its callbacks.
VexaJitMemoryManager* jit_mm_for(VexaMemoryManager* mem_manager);

// Frees a dynamic method's compiled body and the engine's data of it (the
// runtime callback free_method).
void vexa_jit_free_method(VexaMethod* method);

// Zeroed memory for a JIT-info record of that size.
void* mini_alloc_jinfo(VexaJitMemoryManager* jit_mm, int size);

// Code memory for a generic-virtual or IMT thunk, from the memory manager
// that owns the vtable's class.
typedef struct VexaVTable VexaVTable;
void* mini_alloc_generic_virtual_trampoline(VexaVTable* vtable, int size);

// The code hash: the record of a method's published body, or null.
VexaJitInfo* mini_jit_code_hash_lookup(VexaJitMemoryManager* jit_mm, VexaMethod* method);
void mini_jit_code_hash_insert(VexaJitMemoryManager* jit_mm, VexaJitInfo* ji);
}
