// The collector's entry points that the layers below it call: GC handles (the
// error record, the load contexts), roots registered for stores through the
// write barrier and the generic store barrier itself, the collector's
// interruption lock (the GC-aware hash tables), fixed roots and the
// descriptors that describe them (the root domain), and thread creation inside
// a GC-safe region (the thread layer).
//
// This header is the one declaration of that seam; the collector defines
// every entry point (the root descriptors already, in sgen/). Until the rest
// exists, tests link the recording fake tests/support/fake-collector-services.cpp
// and the tools link the stand-in tools/stand-ins/collector-services.cpp.
#pragma once

#include <pthread.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaObject VexaObject;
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

// Roots whose stores go through the write barrier, and the barrier.
void vexa_gc_register_root_wbarrier(char* start, size_t size, void* descr, int source, void* key, const char* msg);
void vexa_gc_deregister_root(char* addr);
void* vexa_gc_make_vector_descr(void);
void vexa_gc_wbarrier_generic_store_internal(void* ptr, VexaObject* value);
// Runs func(data) holding the collector's interruption lock.
void* vexa_gc_invoke_with_gc_lock(VexaGCLockedCallbackFunc func, void* data);

// True when the collector may move objects (field layout asks).
int vexa_gc_is_moving(void);

// Fixed roots: zero-filled memory the collector scans with a descriptor.
void* vexa_gc_make_descr_from_bitmap(uintptr_t* bitmap, int numbits);
void* vexa_gc_alloc_fixed(size_t size, void* descr, int source, void* key, const char* msg);

// Thread creation inside a GC-safe region, holding the registry's join lock.
int vexa_gc_pthread_create(pthread_t* new_thread, const pthread_attr_t* attr, VexaThreadStartFunc start_routine,
                           void* arg);

#ifdef __cplusplus
}
#endif
