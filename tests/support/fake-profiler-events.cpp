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
std::atomic<int> vtable_loading, vtable_loaded, vtable_failed;
std::atomic<bool> gc_listening, gc_moves_listening, gc_resize_listening;
std::atomic<bool> gc_recording;
std::atomic<void (*)(uint32_t event, uint32_t generation)> gc_event_hook;
std::recursive_mutex gc_listener_lock;
std::atomic<uint64_t> moved_pointers;
std::atomic<int> resizes;
std::atomic<uintptr_t> last_resize;
namespace {
std::mutex events_lock;
std::vector<GCEvent>& recorded = *new std::vector<GCEvent>();
}  // namespace
std::vector<GCEvent> gc_events() {
  std::lock_guard<std::mutex> g(events_lock);
  return recorded;
}
void clear_gc_events() {
  std::lock_guard<std::mutex> g(events_lock);
  recorded.clear();
}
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
void vexa_profiler_raise_vtable_loading(VexaVTable*) { vtable_loading++; }
void vexa_profiler_raise_vtable_failed(VexaVTable*) { vtable_failed++; }
void vexa_profiler_raise_vtable_loaded(VexaVTable*) { vtable_loaded++; }

void vexa_profiler_raise_gc_event(uint32_t event, uint32_t generation, uint32_t is_serial) {
  if (!gc_listening) return;
  if (event == 6) gc_listener_lock.lock();
  if (gc_recording) {
    std::lock_guard<std::mutex> g(events_lock);
    recorded.push_back({event, generation, is_serial});
  }
  if (auto hook = gc_event_hook.load()) hook(event, generation);
  if (event == 9) gc_listener_lock.unlock();
}
void vexa_profiler_raise_gc_moves(void* const*, uint64_t count) { moved_pointers += count; }
void vexa_profiler_raise_gc_resize(uintptr_t size) {
  resizes++;
  last_resize = size;
}
bool vexa_profiler_gc_listens(int kind) {
  switch (kind) {
    case VEXA_PROFILER_GC_EVENTS:
      return gc_listening;
    case VEXA_PROFILER_GC_MOVES:
      return gc_moves_listening;
    case VEXA_PROFILER_GC_RESIZE:
      return gc_resize_listening;
    default:
      return false;
  }
}
}
