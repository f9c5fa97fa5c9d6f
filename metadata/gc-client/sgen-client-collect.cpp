// Collections, finalisation and accounting as the runtime services ask for
// them: a collection on request with its counts, the used heap size, an
// object's generation (the nursery is 0, everything else 1), the
// finalisation registrations and queue of the collector core, memory
// pressure and allocated bytes. The core runs every queued
// finaliser through the runtime's one finaliser routine
// (sgen_client_run_finalize), so a registration's callback only marks the
// object as registered.
#include "sgen/sgen-public.h"
#include "utils/collector-services.h"

extern "C" {

void vexa_gc_collect(int generation) { sgen_gc_collect(generation < 0 ? 0 : generation); }

int vexa_gc_collection_count(int generation) {
  return generation == 0 || generation == 1 ? sgen_gc_collection_count(generation) : 0;
}

int64_t vexa_gc_get_used_size(void) { return (int64_t)sgen_gc_get_used_size(); }

int vexa_gc_get_generation(VexaObject* obj) { return sgen_ptr_in_nursery(obj) ? 0 : 1; }

void vexa_gc_register_for_finalization(VexaObject* obj, VexaGCFinalizerCallback callback) {
  sgen_object_register_for_finalization((GCObject*)obj, (void*)callback);
}

bool vexa_gc_pending_finalizers(void) { return sgen_have_pending_finalizers(); }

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
