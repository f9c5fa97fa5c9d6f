// Counters of the profiler's events (utils/profiler-events.h) that the
// layers raise, kept by recording wrappers over the real raise functions:
// each event kind has a counter, and the last code chunk is remembered.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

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

// The collector's events. While `gc_listening` is set, every GC event is
// recorded, and the listener holds `gc_listener_lock` from WORLD_STOPPING (6)
// to WORLD_RESTARTED (9), as a bridge holding its own lock across a stop
// does. Moves and heap sizes are counted while `gc_moves_listening` /
// `gc_resize_listening` are set.
extern std::atomic<bool> gc_listening, gc_moves_listening, gc_resize_listening;
// Events are recorded only while `gc_recording` is set; the hook sees all.
extern std::atomic<bool> gc_recording;
extern std::atomic<void (*)(uint32_t event, uint32_t generation)> gc_event_hook;
extern std::recursive_mutex gc_listener_lock;
struct GCEvent {
  uint32_t event, generation, is_serial;
};
std::vector<GCEvent> gc_events();  // a copy
void clear_gc_events();
extern std::atomic<uint64_t> moved_pointers;
// Shown every batch of moves (count pointers: old, new, old, new, ...).
extern std::atomic<void (*)(void* const* objects, uint64_t count)> gc_moves_hook;
// Root reports and root registrations, recorded while `gc_roots_listening` /
// `gc_root_register_listening` are set: every batch of roots as handed over.
extern std::atomic<bool> gc_roots_listening, gc_root_register_listening;
struct RootEntry {
  const void* address;
  const void* object;
  bool operator==(const RootEntry&) const = default;
};
struct RootRegistration {
  const void* start;
  uintptr_t size;
  uint32_t source;
  const void* key;
  std::string name;
};
std::vector<std::vector<RootEntry>> root_batches();  // a copy
std::vector<RootRegistration> root_registrations();  // a copy
void clear_root_reports();
extern std::atomic<int> resizes;
extern std::atomic<uintptr_t> last_resize;
}  // namespace fake_profiler_events
