// Lookups served by AOT modules: a method's code (by token, by hash for
// generic instances and wrappers), the JIT information of a code address,
// cached class information and classes by name.
#pragma once

#include <stdint.h>

#include <atomic>

#include "metadata/loader/types.h"
#include "metadata/types/method-queries.h"
#include "mini/engine/aot/aot-module.h"
#include "mini/base/jit-info.h"
#include "utils/error.h"

typedef struct VexaVTable VexaVTable;

// Steps taken along class-name chains, over all modules.
extern std::atomic<uint64_t> name_table_accesses;

extern "C" {

enum {
  VEXA_AOT_METHOD_FLAG_HAS_CCTOR = 0x1,
  VEXA_AOT_METHOD_FLAG_GSHAREDVT_VARIABLE = 0x2,
  VEXA_AOT_METHOD_FLAG_HAS_PATCHES = 0x4,
  VEXA_AOT_METHOD_FLAG_HAS_CONTEXT = 0x8,
  VEXA_AOT_METHOD_FLAG_NO_INTERP_CALL = 0x10,
};

// Sorts n method addresses ascending, moving each one's method index with it.
// Among equal addresses (methods sharing code) the later entry comes first,
// so the entry that covers the code, the last of them, is the first method.
void msort_method_addresses_internal(intptr_t* addrs, int32_t* indexes, int n);

void* vexa_aot_get_method(VexaMethod* method, VexaError* error);
void* vexa_aot_get_method_from_token(VexaImage* image, uint32_t token, VexaError* error);
VexaJitInfo* vexa_aot_find_jit_info(VexaImage* image, void* addr);
// The runtime callbacks' form: the module is found from the address.
VexaJitInfo* vexa_aot_find_jit_info_by_address(void* addr);
const uint8_t* vexa_aot_get_unwind_info(VexaJitInfo* ji, uint32_t* unwind_info_len);
// The unwind bytes at `offset` of the module's unwind table (a length, then
// the bytes), or null when they lie outside it.
const uint8_t* vexa_aot_unwind_bytes(VexaAotModule* amodule, uint32_t offset, uint32_t* len);
// The index of a method found by its hash (generic instances, wrappers) and
// the module holding it; 0xFFFFFF when none.
uint32_t vexa_aot_find_method_and_module(VexaMethod* method, VexaAotModule** amodule);
int vexa_aot_get_cached_class_info(VexaClass* klass, void* res);
int vexa_aot_get_class_from_name(VexaImage* image, const char* name_space, const char* name, VexaClass** klass);
uint32_t vexa_aot_find_method_index(VexaMethod* method);
// The image's code of the method in vtable slot `slot` of the vtable's
// class, as the class's cached information lists it; null when the image
// has none (interfaces, arrays, a slot marked to go without AOT code).
void* vexa_aot_get_method_from_vt_slot(VexaVTable* vtable, int slot, VexaError* error);
uint32_t vexa_aot_get_method_flags(uint8_t* code);
}
