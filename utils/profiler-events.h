// The profiler's events that the layers below the profiler raise: code-chunk
// creation and destruction (the code manager), image and assembly loading and
// unloading (the image and assembly layers), class creation and runtime
// invoke (the type system), the collector's phases, object moves, heap size
// and roots (the collector's runtime side). Each is raised unconditionally;
// the profiler passes it on only while some installed profiler listens, and
// `vexa_profiler_gc_listens` lets the collector skip preparing arguments
// nobody reads.
//
// This header is the one declaration of that seam; the profiler
// (metadata/diagnostics/profiler.cpp) defines every entry point. Tests wrap
// them with the recording wrappers of tests/support/fake-profiler-events.cpp.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaImage VexaImage;
typedef struct VexaAssembly VexaAssembly;
typedef struct VexaClass VexaClass;

void vexa_profiler_raise_jit_chunk_created(void* chunk, uintptr_t size);
void vexa_profiler_raise_jit_chunk_destroyed(void* chunk);

void vexa_profiler_raise_image_loading(VexaImage* image);
void vexa_profiler_raise_image_loaded(VexaImage* image);
void vexa_profiler_raise_image_failed(VexaImage* image);
void vexa_profiler_raise_image_unloading(VexaImage* image);
void vexa_profiler_raise_image_unloaded(VexaImage* image);

void vexa_profiler_raise_assembly_loading(VexaAssembly* assembly);
void vexa_profiler_raise_assembly_loaded(VexaAssembly* assembly);
void vexa_profiler_raise_assembly_unloading(VexaAssembly* assembly);
void vexa_profiler_raise_assembly_unloaded(VexaAssembly* assembly);

void vexa_profiler_raise_class_loading(VexaClass* klass);
void vexa_profiler_raise_class_failed(VexaClass* klass);
void vexa_profiler_raise_class_loaded(VexaClass* klass);

typedef struct VexaVTable VexaVTable;
void vexa_profiler_raise_vtable_loading(VexaVTable* vtable);
void vexa_profiler_raise_vtable_failed(VexaVTable* vtable);
void vexa_profiler_raise_vtable_loaded(VexaVTable* vtable);

// Runtime invoke from native code, around the engine's call.
typedef struct VexaMethod VexaMethod;
void vexa_profiler_raise_method_begin_invoke(VexaMethod* method);
void vexa_profiler_raise_method_end_invoke(VexaMethod* method);

// The collector's events: a phase (VexaGCEvent) with the generation and a
// flag, a batch of (old, new) address pairs (count pointers), the heap size,
// a batch of roots (count addresses, each with the object it keeps alive)
// and the registration of a root under its source kind and name.
typedef struct VexaObject VexaObject;
void vexa_profiler_raise_gc_event(uint32_t event, uint32_t generation, uint32_t is_serial);
void vexa_profiler_raise_gc_moves(void* const* objects, uint64_t count);
void vexa_profiler_raise_gc_resize(uintptr_t size);
void vexa_profiler_raise_gc_roots(uint64_t count, const void* const* addresses, VexaObject* const* objects);
void vexa_profiler_raise_gc_root_register(const void* start, uintptr_t size, uint32_t source, const void* key,
                                          const char* name);
enum {
  VEXA_PROFILER_GC_EVENTS = 0,
  VEXA_PROFILER_GC_MOVES = 1,
  VEXA_PROFILER_GC_RESIZE = 2,
  VEXA_PROFILER_GC_ROOTS = 3,
  VEXA_PROFILER_GC_ROOT_REGISTER = 4,
};
// True while some installed profiler listens for that kind of collector event.
bool vexa_profiler_gc_listens(int kind);

#ifdef __cplusplus
}
#endif
