// Counters of the profiler's events (utils/profiler-events.h) that the
// layers raise, kept by recording wrappers over the real raise functions:
// each event kind has a counter, and the last code chunk is remembered.
#pragma once

#include <atomic>
#include <cstdint>

namespace fake_profiler_events {
enum ImageEvent { kImageLoading, kImageLoaded, kImageFailed, kImageUnloading, kImageUnloaded, kImageEvents };
enum AssemblyEvent { kAssemblyLoading, kAssemblyLoaded, kAssemblyUnloading, kAssemblyUnloaded, kAssemblyEvents };
extern std::atomic<int> image_events[kImageEvents];
extern std::atomic<int> assembly_events[kAssemblyEvents];
extern std::atomic<int> chunks_created;
extern std::atomic<int> chunks_destroyed;
extern std::atomic<void*> last_chunk;
extern std::atomic<uintptr_t> last_chunk_size;
// Class events (the type system announces only published records).
extern std::atomic<int> class_loading, class_loaded, class_failed;
extern std::atomic<int> vtable_loading, vtable_loaded, vtable_failed;
}  // namespace fake_profiler_events
