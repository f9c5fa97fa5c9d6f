// Collections, finalisation and accounting as the runtime services ask for
// them: a collection on request with its counts, the used heap size, an
// object's generation (the nursery is 0, everything else 1), the heap
// figures of the last collection, the
// finalisation registrations and queue of the collector core, memory
// pressure and allocated bytes. The core runs every queued
// finaliser through the runtime's one finaliser routine
// (sgen_client_run_finalize), so a registration's callback only marks the
// object as registered.
#include "metadata/objects/handles.h"
#include "sgen/sgen-public.h"
#include "utils/collector-services.h"

extern "C" {

// The public entry: a caller in a GC-safe region (a blocking call, the
// finaliser thread waiting) leaves it for the collection, so that taking the
// GC lock and stopping the world start from the running state they expect.
void vexa_gc_collect(int generation) {
  VEXA_ENTER_GC_UNSAFE;
  sgen_gc_collect(generation < 0 ? 0 : generation);
  VEXA_EXIT_GC_UNSAFE;
}

int vexa_gc_collection_count(int generation) {
  return generation == 0 || generation == 1 ? sgen_gc_collection_count(generation) : 0;
}

int64_t vexa_gc_get_used_size(void) { return (int64_t)sgen_gc_get_used_size(); }

void vexa_gc_get_gcmemoryinfo(int64_t* high_memory_load_threshold_bytes, int64_t* memory_load_bytes,
                              int64_t* total_available_memory_bytes, int64_t* total_committed_bytes,
                              int64_t* heap_size_bytes, int64_t* fragmented_bytes) {
  constexpr auto relaxed = std::memory_order_relaxed;
  *high_memory_load_threshold_bytes = (int64_t)sgen_gc_info.high_memory_load_threshold_bytes.load(relaxed);
  *memory_load_bytes = (int64_t)sgen_gc_info.memory_load_bytes.load(relaxed);
  *total_available_memory_bytes = (int64_t)sgen_gc_info.total_available_memory_bytes.load(relaxed);
  *total_committed_bytes = (int64_t)sgen_gc_info.total_committed_bytes.load(relaxed);
  *heap_size_bytes = (int64_t)sgen_gc_info.heap_size_bytes.load(relaxed);
  *fragmented_bytes = (int64_t)sgen_gc_info.fragmented_bytes.load(relaxed);
}

int vexa_gc_get_generation(VexaObject* obj) { return sgen_ptr_in_nursery(obj) ? 0 : 1; }

void vexa_gc_register_for_finalization(VexaObject* obj, VexaGCFinalizerCallback callback) {
  sgen_object_register_for_finalization((GCObject*)obj, (void*)callback);
}

bool vexa_gc_pending_finalizers(void) { return sgen_have_pending_finalizers(); }

void vexa_gc_finalize_domain(void) { sgen_finalize_all(); }

int vexa_gc_invoke_finalizers(void) { return sgen_gc_invoke_finalizers(); }

void vexa_gc_add_memory_pressure(uint64_t bytes) { sgen_add_memory_pressure(bytes); }
void vexa_gc_remove_memory_pressure(uint64_t bytes) { sgen_remove_memory_pressure(bytes); }

// What the thread's finished allocation buffers hold, and the used part of
// its current one.
int64_t vexa_gc_get_allocated_bytes_for_current_thread(void) {
  SgenThreadInfo* info = sgen_thread_info_current();
  return info ? (int64_t)(info->allocated_bytes + (uint64_t)(info->tlab_next - info->tlab_start)) : 0;
}

int64_t vexa_gc_get_total_allocated_bytes(bool precise) { return (int64_t)sgen_get_total_allocated_bytes(precise); }

}  // extern "C"
