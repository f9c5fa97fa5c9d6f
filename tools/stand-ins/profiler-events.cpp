// The tools' stand-in for the profiler's events (utils/profiler-events.h): no
// profiler is installed, so no event goes anywhere.
#include "utils/profiler-events.h"

extern "C" {
// Defines the raise calls as empty functions with C linkage, so that code reporting JIT chunks,
// image and assembly loading, class and vtable set-up, method invokes and collector activity links
// and runs with its reports dropped. No call reads its arguments, keeps state or depends on
// another, so they may come in any order, from any thread and with null pointers. The one query,
// vexa_profiler_gc_listens, answers false whatever number it is given, so a caller that asks first
// can skip gathering event data.
void vexa_profiler_raise_jit_chunk_created(void*, uintptr_t) {}
void vexa_profiler_raise_jit_chunk_destroyed(void*) {}
void vexa_profiler_raise_image_loading(VexaImage*) {}
void vexa_profiler_raise_image_loaded(VexaImage*) {}
void vexa_profiler_raise_image_failed(VexaImage*) {}
void vexa_profiler_raise_image_unloading(VexaImage*) {}
void vexa_profiler_raise_image_unloaded(VexaImage*) {}
void vexa_profiler_raise_assembly_loading(VexaAssembly*) {}
void vexa_profiler_raise_assembly_loaded(VexaAssembly*) {}
void vexa_profiler_raise_assembly_unloading(VexaAssembly*) {}
void vexa_profiler_raise_assembly_unloaded(VexaAssembly*) {}
void vexa_profiler_raise_class_loading(VexaClass*) {}
void vexa_profiler_raise_class_failed(VexaClass*) {}
void vexa_profiler_raise_class_loaded(VexaClass*) {}
void vexa_profiler_raise_vtable_loading(VexaVTable*) {}
void vexa_profiler_raise_vtable_failed(VexaVTable*) {}
void vexa_profiler_raise_vtable_loaded(VexaVTable*) {}
void vexa_profiler_raise_method_begin_invoke(VexaMethod*) {}
void vexa_profiler_raise_method_end_invoke(VexaMethod*) {}
void vexa_profiler_raise_gc_event(uint32_t, uint32_t, uint32_t) {}
void vexa_profiler_raise_gc_moves(void* const*, uint64_t) {}
void vexa_profiler_raise_gc_resize(uintptr_t) {}
void vexa_profiler_raise_gc_roots(uint64_t, const void* const*, VexaObject* const*) {}
void vexa_profiler_raise_gc_root_register(const void*, uintptr_t, uint32_t, const void*, const char*) {}
bool vexa_profiler_gc_listens(int) { return false; }
}
