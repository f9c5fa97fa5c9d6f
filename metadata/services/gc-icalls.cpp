// The internal calls of the core library's GC class: collections and their
// counts, the used heap size and the heap figures, an object's generation, memory pressure,
// allocated bytes, ephemeron arrays, the oldest
// generation's number, the root domain's ephemeron tombstone, and finaliser
// registration (new, removed). Waiting for pending finalisers is the thread
// services' (metadata/threads/finalizer-handshake.cpp).
#include "metadata/loader/domain.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/types/class-queries.h"
#include "utils/collector-services.h"
#include "utils/type-system-names.h"

extern "C" {

// A minor and a major generation.
int32_t ves_icall_System_GC_GetMaxGeneration(void) { return 1; }

void ves_icall_System_GC_InternalCollect(int32_t generation) { vexa_gc_collect(generation); }

int32_t ves_icall_System_GC_GetCollectionCount(int32_t generation) { return vexa_gc_collection_count(generation); }

int64_t ves_icall_System_GC_GetTotalMemory(bool force_collection) {
  if (force_collection) vexa_gc_collect(ves_icall_System_GC_GetMaxGeneration());
  return vexa_gc_get_used_size();
}

void ves_icall_System_GC_GetGCMemoryInfo(int64_t* high_memory_load_threshold_bytes, int64_t* memory_load_bytes,
                                         int64_t* total_available_memory_bytes, int64_t* total_committed_bytes,
                                         int64_t* heap_size_bytes, int64_t* fragmented_bytes) {
  vexa_gc_get_gcmemoryinfo(high_memory_load_threshold_bytes, memory_load_bytes, total_available_memory_bytes,
                           total_committed_bytes, heap_size_bytes, fragmented_bytes);
}

void ves_icall_System_GC_AddPressure(uint64_t bytes) { vexa_gc_add_memory_pressure(bytes); }
void ves_icall_System_GC_RemovePressure(uint64_t bytes) { vexa_gc_remove_memory_pressure(bytes); }

int64_t ves_icall_System_GC_GetAllocatedBytesForCurrentThread(void) {
  return vexa_gc_get_allocated_bytes_for_current_thread();
}

int64_t ves_icall_System_GC_GetTotalAllocatedBytes(bool precise, VexaError*) {
  return vexa_gc_get_total_allocated_bytes(precise);
}

void ves_icall_System_GC_register_ephemeron_array(VexaObjectHandle array, VexaError* error) {
  if (!vexa_gc_ephemeron_array_add(vexa_handle_get(array))) vexa_error_set_out_of_memory(error, "%s", "");
}

int32_t ves_icall_System_GC_GetGeneration(VexaObjectHandle obj, VexaError*) {
  return vexa_gc_get_generation(vexa_handle_get(obj));
}

VexaObjectHandle ves_icall_System_GC_get_ephemeron_tombstone(VexaError*) {
  return vexa_handle_new(vexa_get_root_domain()->ephemeron_tombstone, nullptr);
}

void ves_icall_System_GC_ReRegisterForFinalize(VexaObjectHandle obj, VexaError* error) {
  if (VEXA_HANDLE_IS_NULL(obj)) {
    vexa_error_set_argument_null(error, "obj", "%s", "");
    return;
  }
  vexa_object_register_finalizer(*obj);
}

// A delegate stays registered: its finalisation frees its native-callable
// entry rather than running managed code.
void ves_icall_System_GC_SuppressFinalize(VexaObjectHandle obj, VexaError* error) {
  if (VEXA_HANDLE_IS_NULL(obj)) {
    vexa_error_set_argument_null(error, "obj", "%s", "");
    return;
  }
  if (vexa_class_is_delegate(vexa_object_get_class(*obj))) return;
  vexa_gc_register_for_finalization(*obj, nullptr);
}

}  // extern "C"
