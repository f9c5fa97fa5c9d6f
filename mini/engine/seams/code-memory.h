// Code memory of the engine: the reserved code region, the JIT-wide mutex,
// the global code manager for stubs that belong to no load context, the
// registry of stub descriptors that makes generated stubs visible to stack
// walks, and the direct-jump sites repointed once a method has code.
// A seam: the engine's sub-rooms (frames, generic sharing, AOT) call these and
// sit below the engine, so the declarations live here; `mini/engine/code-memory.cpp` defines them.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "eglib/glib.h"
#include "metadata/loader/memory-manager.h"
#include "mini/ir/compile-records.h"
#include "mini/ir/patch-kinds.h"
#include "utils/code-manager.h"

extern "C" {

// Size of the code region start-up reserves: every rel32 inside it reaches.
enum { VEXA_CODE_REGION_SIZE = 1 << 30 };
// Reserves the code region (once; later calls do nothing).
void mini_code_memory_init(void);

// The memory manager of the default load context: stubs made for no
// particular method live there.
VexaMemoryManager* mini_get_default_mem_manager(void);

// The recursive mutex guarding JIT-wide caches.
void mini_jit_lock(void);
void mini_jit_unlock(void);

// The global code manager (created by start-up, or on first use).
void mini_global_codeman_init(void);
void* vexa_global_codeman_reserve(int size);
void vexa_global_codeman_foreach(VexaCodeManagerFunc func, void* user_data);

// The descriptor of one generated stub.
typedef struct VexaTrampInfo {
  uint8_t* code;
  uint32_t code_size;
  char* name;
  VexaJumpInfo* ji;
  GSList* unwind_ops;  // VexaUnwindOp
  VexaMethod* method;
  uint8_t* uw_info;
  uint32_t uw_info_len;
  uint8_t owns_uw_info;
} VexaTrampInfo;

VexaUnwindOp* vexa_create_unwind_op(int when, int tag, int reg, int val);
VexaTrampInfo* vexa_tramp_info_create(const char* name, uint8_t* code, uint32_t code_size, VexaJumpInfo* ji,
                                      GSList* unwind_ops);
void vexa_tramp_info_free(VexaTrampInfo* info);
// Registers a copy and frees the given descriptor.
void vexa_tramp_info_register(VexaTrampInfo* info, VexaMemoryManager* mem_manager);
void vexa_aot_tramp_info_register(VexaTrampInfo* info, VexaMemoryManager* mem_manager);
// Descriptors registered before the root domain existed, oldest first;
// start-up enters them into the JIT-info table and empties the list.
void mini_register_pending_tramp_infos(void);

// Diagnostics: a patch as IR dumps print it; the method or stub an address
// belongs to, as new text (null when none) or printed to standard output.
void vexa_print_ji(const VexaJumpInfo* ji);
char* vexa_get_method_from_ip(void* ip);
void vexa_print_method_from_ip(void* ip);

// Direct jumps to a method that get repointed when it has code.
void mini_register_jump_site(VexaMethod* method, void* ip);
void mini_patch_jump_sites(VexaMethod* method, void* addr);
// Writes the address into every slot registered for the method.
void mini_patch_llvm_jit_callees(VexaMethod* method, void* addr);
}
