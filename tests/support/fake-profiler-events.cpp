// Recording wrappers over the profiler's real raise functions (see
// fake-profiler-events.h). Programs that link this file link with
// `-Wl,--wrap=` for each event of utils/profiler-events.h (the
// `profiler_event_wraps` options of tests/support/CMakeLists.txt): the layers'
// calls land here, are counted, and go on to the real raise function.
#include "fake-profiler-events.h"

#include "utils/profiler-events.h"

namespace fake_profiler_events {
// Stands between the layers that raise profiler events and the real raise functions: a wrapper
// notes the event, runs a hook if one applies, then calls its __real_ counterpart. Counters and
// switches are atomics, while the detailed lists share one mutex and are read as copies. Collector
// details are recorded only when the matching switch is on, and the same switches feed the answer
// to whether anyone listens.
std::atomic<int> image_events[kImageEvents];
std::atomic<int> assembly_events[kAssemblyEvents];
std::atomic<int> chunks_created;
std::atomic<int> chunks_destroyed;
std::atomic<void*> last_chunk;
std::atomic<uintptr_t> last_chunk_size;
std::atomic<int> class_loading, class_loaded, class_failed;
std::atomic<int> vtable_loading, vtable_loaded, vtable_failed;
// Static storage starts these as false, so a test has to switch on what it wants to observe.
std::atomic<bool> gc_listening, gc_moves_listening, gc_resize_listening;
std::atomic<bool> gc_recording;
std::atomic<void (*)(uint32_t event, uint32_t generation)> gc_event_hook;
// Recursive, so that the thread holding it between events 6 and 9 can lock it again, for instance
// from a hook, without deadlocking.
std::recursive_mutex gc_listener_lock;
std::atomic<uint64_t> moved_pointers;
std::atomic<void (*)(void* const* objects, uint64_t count)> gc_moves_hook;
std::atomic<bool> gc_roots_listening, gc_root_register_listening;
std::atomic<int> resizes;
std::atomic<uintptr_t> last_resize;
namespace {
// Guards the three lists below. It is not recursive, so it must not be held while a hook runs.
std::mutex events_lock;
std::vector<GCEvent>& recorded = *new std::vector<GCEvent>();
std::vector<std::vector<RootEntry>>& recorded_roots = *new std::vector<std::vector<RootEntry>>();
std::vector<RootRegistration>& recorded_registrations = *new std::vector<RootRegistration>();
// A copy of one of the records, taken under their lock.
template <typename Records>
Records copy_of(const Records& records) {
  // The returned copy is built before the guard is released, so it cannot catch a list halfway
  // through a change.
  std::lock_guard<std::mutex> g(events_lock);
  return records;
}
}  // namespace
std::vector<GCEvent> gc_events() { return copy_of(recorded); }
void clear_gc_events() {
  std::lock_guard<std::mutex> g(events_lock);
  recorded.clear();
}
std::vector<std::vector<RootEntry>> root_batches() { return copy_of(recorded_roots); }
std::vector<RootRegistration> root_registrations() { return copy_of(recorded_registrations); }
void clear_root_reports() {
  std::lock_guard<std::mutex> g(events_lock);
  recorded_roots.clear();
  recorded_registrations.clear();
}
}  // namespace fake_profiler_events

using namespace fake_profiler_events;

// One wrapper: records, then raises the event for real.
#define RECORDING_WRAPPER(name, type, record)      \
  void __real_vexa_profiler_raise_##name(type);    \
  void __wrap_vexa_profiler_raise_##name(type arg) { \
    record;                                        \
    __real_vexa_profiler_raise_##name(arg);        \
  }

extern "C" {
void __real_vexa_profiler_raise_jit_chunk_created(void* chunk, uintptr_t size);
void __wrap_vexa_profiler_raise_jit_chunk_created(void* chunk, uintptr_t size) {
  chunks_created++;
  last_chunk = chunk;
  last_chunk_size = size;
  __real_vexa_profiler_raise_jit_chunk_created(chunk, size);
}
// The parentheses keep the comma from splitting the record into two macro arguments.
// last_chunk_size is left alone, so it still holds the size from the latest creation.
RECORDING_WRAPPER(jit_chunk_destroyed, void*, (chunks_destroyed++, last_chunk = arg))

RECORDING_WRAPPER(image_loading, VexaImage*, image_events[kImageLoading]++)
RECORDING_WRAPPER(image_loaded, VexaImage*, image_events[kImageLoaded]++)
RECORDING_WRAPPER(image_failed, VexaImage*, image_events[kImageFailed]++)
RECORDING_WRAPPER(image_unloading, VexaImage*, image_events[kImageUnloading]++)
RECORDING_WRAPPER(image_unloaded, VexaImage*, image_events[kImageUnloaded]++)

RECORDING_WRAPPER(assembly_loading, VexaAssembly*, assembly_events[kAssemblyLoading]++)
RECORDING_WRAPPER(assembly_loaded, VexaAssembly*, assembly_events[kAssemblyLoaded]++)
RECORDING_WRAPPER(assembly_unloading, VexaAssembly*, assembly_events[kAssemblyUnloading]++)
RECORDING_WRAPPER(assembly_unloaded, VexaAssembly*, assembly_events[kAssemblyUnloaded]++)

RECORDING_WRAPPER(class_loading, VexaClass*, class_loading++)
RECORDING_WRAPPER(class_loaded, VexaClass*, class_loaded++)
RECORDING_WRAPPER(class_failed, VexaClass*, class_failed++)
RECORDING_WRAPPER(vtable_loading, VexaVTable*, vtable_loading++)
RECORDING_WRAPPER(vtable_failed, VexaVTable*, vtable_failed++)
RECORDING_WRAPPER(vtable_loaded, VexaVTable*, vtable_loaded++)

// The collector's events: recorded (the listener's lock is held from the
// stop request to the restart, as a real listener may), then raised for real.
void __real_vexa_profiler_raise_gc_event(uint32_t event, uint32_t generation, uint32_t is_serial);
// The order matters: lock at event 6, record, run the hook, unlock at event 9, so that both end
// events are themselves handled under the listener's lock. Events 6 and 9 must arrive in pairs on
// the same thread, and gc_listening must keep its value between them, or the lock and unlock no
// longer match.
void __wrap_vexa_profiler_raise_gc_event(uint32_t event, uint32_t generation, uint32_t is_serial) {
  if (gc_listening) {
    if (event == 6) gc_listener_lock.lock();
    if (gc_recording) {
      // The guard's scope ends before the hook is called, so a hook may use gc_events or
      // clear_gc_events without deadlocking.
      std::lock_guard<std::mutex> g(events_lock);
      recorded.push_back({event, generation, is_serial});
    }
    // The pointer is loaded once, so the null test and the call see the same hook even if a test
    // clears it meanwhile. The hook runs whether or not gc_recording is set.
    if (auto hook = gc_event_hook.load()) hook(event, generation);
    if (event == 9) gc_listener_lock.unlock();
  }
  // Reached with gc_listening off as well, so an installed profiler sees the event either way.
  __real_vexa_profiler_raise_gc_event(event, generation, is_serial);
}
void __real_vexa_profiler_raise_gc_moves(void* const* objects, uint64_t count);
void __wrap_vexa_profiler_raise_gc_moves(void* const* objects, uint64_t count) {
  // Counts pointers, not objects: each move is an old and a new address, so a batch of 3 moved
  // objects adds 6. gc_moves_listening is not consulted here; it only affects the answer of
  // vexa_profiler_gc_listens.
  moved_pointers += count;
  if (auto hook = gc_moves_hook.load()) hook(objects, count);
  __real_vexa_profiler_raise_gc_moves(objects, count);
}
void __real_vexa_profiler_raise_gc_resize(uintptr_t size);
void __wrap_vexa_profiler_raise_gc_resize(uintptr_t size) {
  resizes++;
  last_resize = size;
  __real_vexa_profiler_raise_gc_resize(size);
}
void __real_vexa_profiler_raise_gc_roots(uint64_t count, const void* const* addresses, VexaObject* const* objects);
void __wrap_vexa_profiler_raise_gc_roots(uint64_t count, const void* const* addresses, VexaObject* const* objects) {
  if (gc_roots_listening) {
    std::vector<RootEntry> batch;
    // The entries are copied because the arrays belong to the caller. Building the batch before
    // taking the lock keeps the locked part to a single push.
    for (uint64_t i = 0; i < count; ++i) batch.push_back({addresses[i], objects[i]});
    std::lock_guard<std::mutex> g(events_lock);
    // One element is added per call, so batch boundaries are preserved, and a call with count 0
    // leaves an empty batch.
    recorded_roots.push_back(std::move(batch));
  }
  __real_vexa_profiler_raise_gc_roots(count, addresses, objects);
}
void __real_vexa_profiler_raise_gc_root_register(const void* start, uintptr_t size, uint32_t source, const void* key,
                                                 const char* name);
void __wrap_vexa_profiler_raise_gc_root_register(const void* start, uintptr_t size, uint32_t source, const void* key,
                                                 const char* name) {
  if (gc_root_register_listening) {
    std::lock_guard<std::mutex> g(events_lock);
    // A std::string cannot be built from a null pointer, so a root registered without a name is
    // recorded with an empty one.
    recorded_registrations.push_back({start, size, source, key, name ? name : ""});
  }
  __real_vexa_profiler_raise_gc_root_register(start, size, source, key, name);
}
// Tests switch each kind of collector event on; an installed profiler still can.
bool __real_vexa_profiler_gc_listens(int kind);
// A switch can only turn the answer to true. When it is off, or the kind is not listed, the real
// function decides, so clearing a switch does not silence an installed profiler.
bool __wrap_vexa_profiler_gc_listens(int kind) {
  switch (kind) {
    case VEXA_PROFILER_GC_EVENTS:
      if (gc_listening) return true;
      break;
    case VEXA_PROFILER_GC_MOVES:
      if (gc_moves_listening) return true;
      break;
    case VEXA_PROFILER_GC_RESIZE:
      if (gc_resize_listening) return true;
      break;
    case VEXA_PROFILER_GC_ROOTS:
      if (gc_roots_listening) return true;
      break;
    case VEXA_PROFILER_GC_ROOT_REGISTER:
      if (gc_root_register_listening) return true;
      break;
    default:
      break;
  }
  return __real_vexa_profiler_gc_listens(kind);
}
}
