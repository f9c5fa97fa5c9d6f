// Fake of the collector's client (the runtime side), for tests and
// benchmarks of the collector core: hand-laid classes, vtables and objects
// that obey the layout constants of metadata/objects/sgen-client.h, and recorded
// client events. The runtime's real client later runs the same tests.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <string>
#include <vector>

#include "metadata/gc-client/sgen-client-options.h"
#include "metadata/objects/sgen-client.h"

struct SgenThreadInfo;

namespace fake_sgen {

// A class record: what the client needs to answer the collector's queries.
struct Class {
  const char* name_space;
  const char* name;
  uint32_t instance_size;  // header included
  int32_t element_size;    // arrays
  uint8_t rank;            // arrays
  bool critical_finalizer = false;
  // Arrays of value types: the element type's descriptor.
  uintptr_t element_descriptor = 0;
  bool element_is_valuetype = false;
  // Words of the object that are weak fields.
  const uintptr_t* weak_bitmap = nullptr;
  int weak_bits = 0;
  const Class* parent = nullptr;
  // Byte offset of the 32-bit field "__test" that the test bridge reads;
  // negative for a class without one.
  int32_t test_field_offset = -1;
};

// A vtable laid out as the runtime's: class at word 0, descriptor at word 1,
// domain, loader allocator, rank and collector bits at their offsets. Kept in
// non-heap memory, 8-byte aligned.
struct alignas(8) VTable {
  unsigned char bytes[64];
};
static_assert(sizeof(VTable) >= SGEN_CLIENT_VTABLE_GC_BITS_OFFSET + 1);

VTable* make_vtable(const Class* klass, uintptr_t descriptor);
void free_vtable(VTable* vtable);

// Lays out an object header (vtable word, zero sync word) in buf.
GCObject* lay_object(void* buf, VTable* vtable);
// Lays out a vector of count elements (no bounds) in buf.
GCObject* lay_vector(void* buf, VTable* vtable, uint32_t count);
// Lays out a string of length characters in buf.
GCObject* lay_string(void* buf, VTable* vtable, uint32_t length);

// The calling thread can use the collector's internal memory: a small id
// for the hazard pointers of the lock-free allocator, and the allocator
// initialised once per process. For tests that do not run start-up.
void init_thread();

// Registers the calling thread with the thread registry (initialised once,
// with the collector's record size) and points the collector's thread-local
// key at its record, as the runtime side's attach hook does. Idempotent.
SgenThreadInfo* attach_thread();
// Unregisters the calling thread; its allocated bytes go to the detached sum.
void detach_thread();

// The filler class's vtable, built by the fake's start-up hook.
VTable* filler_vtable();

// GC handles created and destroyed by the calling thread.
long gchandles_created();
long gchandles_destroyed();

// Collections as the fake runtime side sees them. The hooks are called on
// the collecting thread: restart_hook while the world is still stopped,
// finalizer for every finaliser the finaliser drain runs.
struct World {
  std::atomic<long> stops{0};
  std::atomic<long> restarts{0};
  std::atomic<int> last_generation{-1};
  std::atomic<long> finalize_notifications{0};
  // vexa_100ns_ticks at the start of the last stop.
  std::atomic<int64_t> stop_ticks{0};
  void (*restart_hook)(int generation) = nullptr;
  void (*finalizer)(GCObject* obj) = nullptr;
};
World& world();

// Installs the register-saving hook of the registry, chooses the cooperative
// suspend policy (unless "VEXA_THREADS_SUSPEND" is set) and listens for GC
// events. Called once by attach_thread before the registry starts.
void init_stop_the_world();
// init_stop_the_world, then the runtime services' registry hooks over the
// collector's (attach, detach, critical region, no-GC flag changes), as the
// runtime's thread-callback start-up installs them.
void install_thread_hooks();
// A safepoint poll: stops here while a collection runs on another thread.
void safepoint();
// The heap size the memory governor last announced, as a profiler listening
// for heap resizes hears it.
size_t announced_heap_size();

// The domain every fake vtable points at (the "no target" metadata of GC
// handles), and its ephemeron tombstone.
void* default_metadata();
void set_ephemeron_tombstone(GCObject* tombstone);

// Runtime-side options recorded by the fake's option handlers (the runtime
// side's own parser fills the record).
VexaGcClientOptions& client_options();

}  // namespace fake_sgen
