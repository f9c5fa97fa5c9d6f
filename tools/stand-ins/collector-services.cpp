// The tools' stand-in for the collector's services
// (utils/collector-services.h). A tool allocates no managed object, so there
// is nothing to collect: a GC handle is a fresh even number that names no
// object, roots are not tracked, barrier stores are plain stores, fixed roots
// are plain zero-filled blocks, and threads are created directly.
#include "utils/collector-services.h"

#include <stdlib.h>

#include <atomic>

namespace {
std::atomic<uintptr_t> next_handle{2};
}  // namespace

extern "C" {
VexaGCHandle vexa_gchandle_new_internal(VexaObject*, bool) {
  return reinterpret_cast<VexaGCHandle>(next_handle.fetch_add(2));
}
VexaObject* vexa_gchandle_get_target_internal(VexaGCHandle) { return nullptr; }
void vexa_gchandle_free_internal(VexaGCHandle) {}
VexaGCHandle vexa_gchandle_from_handle(VexaObject**, bool pinned) { return vexa_gchandle_new_internal(nullptr, pinned); }

void vexa_gc_register_root_wbarrier(char*, size_t, void*, int, void*, const char*) {}
void vexa_gc_deregister_root(char*) {}
void* vexa_gc_make_vector_descr(void) { return reinterpret_cast<void*>(static_cast<uintptr_t>(4)); }
void vexa_gc_wbarrier_generic_store_internal(void* ptr, VexaObject* value) {
  reinterpret_cast<std::atomic<VexaObject*>*>(ptr)->store(value, std::memory_order_release);
}
void* vexa_gc_invoke_with_gc_lock(VexaGCLockedCallbackFunc func, void* data) { return func(data); }

int vexa_gc_is_moving(void) { return 1; }
void* vexa_gc_make_descr_from_bitmap(uintptr_t*, int) { return nullptr; }
void* vexa_gc_alloc_fixed(size_t size, void*, int, void*, const char*) { return calloc(1, size); }

int vexa_gc_pthread_create(pthread_t* new_thread, const pthread_attr_t* attr, VexaThreadStartFunc start_routine,
                           void* arg) {
  return pthread_create(new_thread, attr, start_routine, arg);
}
}
