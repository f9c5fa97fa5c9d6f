// Counting stand-in for the profiler's events (see fake-profiler-events.h).
#include "fake-profiler-events.h"

#include "utils/profiler-events.h"

namespace fake_profiler_events {
std::atomic<int> image_events[kImageEvents];
std::atomic<int> assembly_events[kAssemblyEvents];
std::atomic<int> chunks_created;
std::atomic<int> chunks_destroyed;
std::atomic<void*> last_chunk;
std::atomic<uintptr_t> last_chunk_size;
std::atomic<int> class_loading, class_loaded, class_failed;
}  // namespace fake_profiler_events

using namespace fake_profiler_events;

extern "C" {
void vexa_profiler_raise_jit_chunk_created(void* chunk, uintptr_t size) {
  chunks_created++;
  last_chunk = chunk;
  last_chunk_size = size;
}
void vexa_profiler_raise_jit_chunk_destroyed(void* chunk) {
  chunks_destroyed++;
  last_chunk = chunk;
}

void vexa_profiler_raise_image_loading(VexaImage*) { image_events[kImageLoading]++; }
void vexa_profiler_raise_image_loaded(VexaImage*) { image_events[kImageLoaded]++; }
void vexa_profiler_raise_image_failed(VexaImage*) { image_events[kImageFailed]++; }
void vexa_profiler_raise_image_unloading(VexaImage*) { image_events[kImageUnloading]++; }
void vexa_profiler_raise_image_unloaded(VexaImage*) { image_events[kImageUnloaded]++; }

void vexa_profiler_raise_assembly_loading(VexaAssembly*) { assembly_events[kAssemblyLoading]++; }
void vexa_profiler_raise_assembly_loaded(VexaAssembly*) { assembly_events[kAssemblyLoaded]++; }
void vexa_profiler_raise_assembly_unloading(VexaAssembly*) { assembly_events[kAssemblyUnloading]++; }
void vexa_profiler_raise_assembly_unloaded(VexaAssembly*) { assembly_events[kAssemblyUnloaded]++; }

void vexa_profiler_raise_class_loading(VexaClass*) { class_loading++; }
void vexa_profiler_raise_class_loaded(VexaClass*) { class_loaded++; }
void vexa_profiler_raise_class_failed(VexaClass*) { class_failed++; }
}
