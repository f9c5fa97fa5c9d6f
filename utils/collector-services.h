// The collector's entry points that the layers below it call: GC handles (the
// error record, the load contexts), roots registered for stores through the
// write barrier and the generic store barrier itself, the collector's
// interruption lock (the GC-aware hash tables), fixed roots and the
// descriptors that describe them (the root domain), and thread creation inside
// a GC-safe region (the thread layer).
//
// This header is the one declaration of that seam; the collector and its
// runtime side define every entry point (sgen/, metadata/gc-client/), and the
// tools run them. Tests that do not start the collector link the recording
// fake tests/support/fake-collector-services.cpp; those that do record
// through the wrappers of tests/support/recording-collector.cpp.
#pragma once

#include <pthread.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaObject VexaObject;
typedef struct VexaClass VexaClass;
// The runtime's form of a GC handle: a pointer-sized word; null is no handle.
typedef struct VexaGCHandleOpaque* VexaGCHandle;
typedef void* (*VexaThreadStartFunc)(void* arg);
typedef void* (*VexaGCLockedCallbackFunc)(void* data);

// GC handles: strong (optionally pinned) handles, their targets, release.
VexaGCHandle vexa_gchandle_new_internal(VexaObject* obj, bool pinned);
VexaObject* vexa_gchandle_get_target_internal(VexaGCHandle gchandle);
void vexa_gchandle_free_internal(VexaGCHandle gchandle);
// A new strong GC handle for the object a handle (the address of a
// handle-stack slot) holds.
VexaGCHandle vexa_gchandle_from_handle(VexaObject** handle, bool pinned);

// Weak GC handles (`track`: the target is followed through resurrection),
// and a new target for a live handle.
VexaGCHandle vexa_gchandle_new_weakref_internal(VexaObject* obj, bool track);
void vexa_gchandle_set_target(VexaGCHandle gchandle, VexaObject* obj);

// Allocation: zero-filled memory with the vtable stored in its first word;
// null when the heap is exhausted. Vectors get their length, arrays their
// length and their bounds pointer (the last `bounds_size` bytes), strings
// their length.
typedef struct VexaVTable VexaVTable;
VexaObject* vexa_gc_alloc_obj(VexaVTable* vtable, size_t size);
VexaObject* vexa_gc_alloc_pinned_obj(VexaVTable* vtable, size_t size);
VexaObject* vexa_gc_alloc_mature(VexaVTable* vtable, size_t size);
VexaObject* vexa_gc_alloc_vector(VexaVTable* vtable, size_t size, uintptr_t max_length);
VexaObject* vexa_gc_alloc_pinned_vector(VexaVTable* vtable, size_t size, uintptr_t max_length);
VexaObject* vexa_gc_alloc_array(VexaVTable* vtable, size_t size, uintptr_t max_length, uintptr_t bounds_size);
VexaObject* vexa_gc_alloc_string(VexaVTable* vtable, size_t size, int32_t len);
// Queues the object for finalisation when it dies.
void vexa_object_register_finalizer(VexaObject* obj);

// Collections and finalisation: a collection of a generation (0 minor, 1
// major) and the count of each so far, the heap's used size, an object's
// generation; registration of an object for finalisation (a null callback
// removes it), whether finalisers are queued, and running the queued ones
// on the calling thread (the count run).
typedef void (*VexaGCFinalizerCallback)(VexaObject* obj, void* data);
void vexa_gc_collect(int generation);
int vexa_gc_collection_count(int generation);
int64_t vexa_gc_get_used_size(void);
// The heap figures of the last collection, in this order: the memory-load
// threshold, the memory load, the memory available, the committed bytes,
// the heap size and its fragmented part (bytes each).
void vexa_gc_get_gcmemoryinfo(int64_t* high_memory_load_threshold_bytes, int64_t* memory_load_bytes,
                              int64_t* total_available_memory_bytes, int64_t* total_committed_bytes,
                              int64_t* heap_size_bytes, int64_t* fragmented_bytes);
int vexa_gc_get_generation(VexaObject* obj);
void vexa_gc_register_for_finalization(VexaObject* obj, VexaGCFinalizerCallback callback);
bool vexa_gc_pending_finalizers(void);
// Queues every object registered for finalisation, reachable or not.
void vexa_gc_finalize_domain(void);
int vexa_gc_invoke_finalizers(void);
// Accounting: external memory pressure added and removed (bytes), the bytes
// the calling thread has allocated, the bytes all threads have (`precise`:
// counted with the world stopped), and an ephemeron array to keep (false
// when out of memory).
void vexa_gc_add_memory_pressure(uint64_t bytes);
void vexa_gc_remove_memory_pressure(uint64_t bytes);
int64_t vexa_gc_get_allocated_bytes_for_current_thread(void);
int64_t vexa_gc_get_total_allocated_bytes(bool precise);
bool vexa_gc_ephemeron_array_add(VexaObject* array);

// Store barriers: a reference into a field of an object or an element of an
// array, a copy of `count` references, of `count` values of a value type
// (`klass`), and of an object's contents after its header.
void vexa_gc_wbarrier_set_field_internal(VexaObject* obj, void* field_ptr, VexaObject* value);
void vexa_gc_wbarrier_set_arrayref_internal(VexaObject* arr, void* slot_ptr, VexaObject* value);
void vexa_gc_wbarrier_arrayref_copy_internal(void* dest_ptr, const void* src_ptr, int count);
void vexa_gc_wbarrier_value_copy_internal(void* dest, const void* src, int count, VexaClass* klass);
void vexa_gc_wbarrier_object_copy_internal(VexaObject* obj, VexaObject* src);

// Roots whose stores go through the write barrier, and the barrier.
void vexa_gc_register_root_wbarrier(char* start, size_t size, void* descr, int source, void* key, const char* msg);
void vexa_gc_deregister_root(char* addr);
void* vexa_gc_make_vector_descr(void);
void vexa_gc_wbarrier_generic_store_internal(void* ptr, VexaObject* value);
// The barrier alone, for a location already stored to (by compare-and-swap).
void vexa_gc_wbarrier_generic_nostore_internal(void* ptr);
// Runs func(data) holding the collector's interruption lock.
void* vexa_gc_invoke_with_gc_lock(VexaGCLockedCallbackFunc func, void* data);

// True when the collector may move objects (field layout asks).
int vexa_gc_is_moving(void);
// The collector's bits for a class's runtime vtable (at most four).
int vexa_gc_get_vtable_bits(VexaClass* klass);

// Descriptors of objects, arrays (`vector`: one-dimensional, zero-based) and
// strings, made from reference bitmaps.
void* vexa_gc_make_descr_for_object(uintptr_t* bitmap, int numbits, size_t obj_size);
void* vexa_gc_make_descr_for_array(int vector, uintptr_t* elem_bitmap, int numbits, size_t elem_size);
void* vexa_gc_make_descr_for_string(uintptr_t* bitmap, int numbits);

// What a registered root belongs to: a number the collector stores with the
// root and reports to profilers.
enum VexaRootSource {
  VEXA_ROOT_SOURCE_STACK = 1,
  VEXA_ROOT_SOURCE_FINALIZER_QUEUE = 2,
  VEXA_ROOT_SOURCE_STATIC = 3,
  VEXA_ROOT_SOURCE_THREAD_STATIC = 4,
  VEXA_ROOT_SOURCE_GC_HANDLE = 6,
  VEXA_ROOT_SOURCE_THREADING = 8,
  VEXA_ROOT_SOURCE_DOMAIN = 9,
  VEXA_ROOT_SOURCE_REFLECTION = 10,
  VEXA_ROOT_SOURCE_HANDLE = 14,
  VEXA_ROOT_SOURCE_EPHEMERON = 15,
  VEXA_ROOT_SOURCE_TOGGLEREF = 16,
};

// Fixed roots: zero-filled memory the collector scans with a descriptor.
void* vexa_gc_make_descr_from_bitmap(uintptr_t* bitmap, int numbits);
void* vexa_gc_alloc_fixed(size_t size, void* descr, int source, void* key, const char* msg);
void vexa_gc_free_fixed(void* addr);
// A root over [start, start + size): precise with a descriptor, else pinning.
bool vexa_gc_register_root(char* start, size_t size, void* descr, int source, void* key, const char* msg);

// Thread creation inside a GC-safe region, holding the registry's join lock.
int vexa_gc_pthread_create(pthread_t* new_thread, const pthread_attr_t* attr, VexaThreadStartFunc start_routine,
                           void* arg);

#ifdef __cplusplus
}
#endif
