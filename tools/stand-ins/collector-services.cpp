// The tools' stand-in for the collector's services
// (utils/collector-services.h). A tool allocates no managed object, so there
// is nothing to collect: a GC handle is a fresh even number that names no
// object, roots are not tracked, barrier stores are plain stores, fixed roots
// are plain zero-filled blocks, and threads are created directly.
#include "utils/collector-services.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>

namespace {
// Handles run 2, 4, 6 and so on, so the first ones are non-zero and the lowest bit stays clear.
// The counter is atomic so that threads asking at the same time get different values.
std::atomic<uintptr_t> next_handle{2};
}  // namespace

extern "C" {
// The object is not recorded, which is why looking up the target of any handle gives null and
// freeing one has nothing to release.
VexaGCHandle vexa_gchandle_new_internal(VexaObject*, bool) {
  return reinterpret_cast<VexaGCHandle>(next_handle.fetch_add(2));
}
VexaObject* vexa_gchandle_get_target_internal(VexaGCHandle) { return nullptr; }
void vexa_gchandle_free_internal(VexaGCHandle) {}
// Draws from the same counter as strong handles, so a weak handle does not share its value with a
// strong one.
VexaGCHandle vexa_gchandle_new_weakref_internal(VexaObject*, bool) {
  return reinterpret_cast<VexaGCHandle>(next_handle.fetch_add(2));
}
void vexa_gchandle_set_target(VexaGCHandle, VexaObject*) {}

// No heap: every allocation fails as an exhausted heap would.
VexaObject* vexa_gc_alloc_obj(VexaVTable*, size_t) { return nullptr; }
VexaObject* vexa_gc_alloc_pinned_obj(VexaVTable*, size_t) { return nullptr; }
VexaObject* vexa_gc_alloc_mature(VexaVTable*, size_t) { return nullptr; }
VexaObject* vexa_gc_alloc_vector(VexaVTable*, size_t, uintptr_t) { return nullptr; }
VexaObject* vexa_gc_alloc_pinned_vector(VexaVTable*, size_t, uintptr_t) { return nullptr; }
VexaObject* vexa_gc_alloc_array(VexaVTable*, size_t, uintptr_t, uintptr_t) { return nullptr; }
VexaObject* vexa_gc_alloc_string(VexaVTable*, size_t, int32_t) { return nullptr; }
void vexa_object_register_finalizer(VexaObject*) {}

// Nothing to collect or finalise.
void vexa_gc_collect(int) {}
int vexa_gc_collection_count(int) { return 0; }
int64_t vexa_gc_get_used_size(void) { return 0; }
void vexa_gc_get_gcmemoryinfo(int64_t* threshold, int64_t* load, int64_t* available, int64_t* committed,
                              int64_t* heap, int64_t* fragmented) {
  *threshold = *load = *available = *committed = *heap = *fragmented = 0;
}
int vexa_gc_get_generation(VexaObject*) { return 0; }
void vexa_gc_register_for_finalization(VexaObject*, VexaGCFinalizerCallback) {}
// Agrees with the zero from the invoke function below: a caller that loops until nothing is
// pending stops at once.
bool vexa_gc_pending_finalizers(void) { return false; }
int vexa_gc_invoke_finalizers(void) { return 0; }
void vexa_gc_add_memory_pressure(uint64_t) {}
void vexa_gc_remove_memory_pressure(uint64_t) {}
int64_t vexa_gc_get_allocated_bytes_for_current_thread(void) { return 0; }
int64_t vexa_gc_get_total_allocated_bytes(bool) { return 0; }
bool vexa_gc_ephemeron_array_add(VexaObject*) { return true; }

void vexa_gc_register_root_wbarrier(char*, size_t, void*, int, void*, const char*) {}
// Reports success although nothing is recorded, so callers that check the result carry on.
// Deregistering therefore has nothing to undo.
bool vexa_gc_register_root(char*, size_t, void*, int, void*, const char*) { return true; }
void vexa_gc_deregister_root(char*) {}
void* vexa_gc_make_vector_descr(void) { return reinterpret_cast<void*>(static_cast<uintptr_t>(4)); }
// The release order makes what was written to the object before the store visible to a thread that
// reads the slot with acquire order. The slot must be aligned for a pointer, as it is accessed as
// an atomic one.
void vexa_gc_wbarrier_generic_store_internal(void* ptr, VexaObject* value) {
  reinterpret_cast<std::atomic<VexaObject*>*>(ptr)->store(value, std::memory_order_release);
}
void vexa_gc_wbarrier_generic_nostore_internal(void*) {}
// The owning object is not needed: the address of the field alone says where to store. The array
// version below works the same way.
void vexa_gc_wbarrier_set_field_internal(VexaObject*, void* field_ptr, VexaObject* value) {
  vexa_gc_wbarrier_generic_store_internal(field_ptr, value);
}
void vexa_gc_wbarrier_set_arrayref_internal(VexaObject*, void* slot_ptr, VexaObject* value) {
  vexa_gc_wbarrier_generic_store_internal(slot_ptr, value);
}
void vexa_gc_wbarrier_arrayref_copy_internal(void* dest_ptr, const void* src_ptr, int count) {
  // `count` is in references, not bytes: 3 copies 24 bytes where pointers have 8. memmove allows
  // the ranges to overlap, as when elements shift within one array. The test also keeps a negative
  // count from turning into an enormous size_t.
  if (count > 0) memmove(dest_ptr, src_ptr, (size_t)count * sizeof(void*));
}
// Value and object copies need objects, which a tool never has.
void vexa_gc_wbarrier_value_copy_internal(void*, const void*, int, VexaClass*) { abort(); }
void vexa_gc_wbarrier_object_copy_internal(VexaObject*, VexaObject*) { abort(); }
// Calls the function directly on the caller's thread and passes its result back; no lock is taken,
// as no collection can run.
void* vexa_gc_invoke_with_gc_lock(VexaGCLockedCallbackFunc func, void* data) { return func(data); }

int vexa_gc_is_moving(void) { return 1; }
int vexa_gc_get_vtable_bits(VexaClass*) { return 0; }
void* vexa_gc_make_descr_from_bitmap(uintptr_t*, int) { return nullptr; }
void* vexa_gc_make_descr_for_object(uintptr_t*, int, size_t) { return nullptr; }
void* vexa_gc_make_descr_for_array(int, uintptr_t*, int, size_t) { return nullptr; }
void* vexa_gc_make_descr_for_string(uintptr_t*, int) { return nullptr; }
// Callers get zeroed memory, or null when calloc fails. The block must be given back through
// vexa_gc_free_fixed, which pairs with calloc.
void* vexa_gc_alloc_fixed(size_t size, void*, int, void*, const char*) { return calloc(1, size); }
void vexa_gc_free_fixed(void* addr) { free(addr); }

// Hands back pthread_create's own result: 0 on success, otherwise an error number, in which case
// `new_thread` must not be used.
int vexa_gc_pthread_create(pthread_t* new_thread, const pthread_attr_t* attr, VexaThreadStartFunc start_routine,
                           void* arg) {
  return pthread_create(new_thread, attr, start_routine, arg);
}
}
