// The profiler's events that the layers below the profiler raise: code-chunk
// creation and destruction (the code manager), image and assembly loading and
// unloading (the image and assembly layers), class creation (the type system). Each is raised unconditionally;
// the profiler passes it on only while some installed profiler listens.
//
// This header is the one declaration of that seam; the profiler defines every
// entry point. Until it exists, tests link the counting fake
// tests/support/fake-profiler-events.cpp and the tools link the stand-in
// tools/stand-ins/profiler-events.cpp.
#pragma once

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

#ifdef __cplusplus
}
#endif
