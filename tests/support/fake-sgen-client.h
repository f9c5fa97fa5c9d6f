// Fake of the collector's client (the runtime side), for tests and
// benchmarks of the collector core: hand-laid classes, vtables and objects
// that obey the layout constants of metadata/sgen-client.h, and recorded
// client events. The runtime's real client later runs the same tests.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <string>
#include <vector>

#include "metadata/sgen-client.h"

struct SgenThreadInfo;

namespace fake_sgen {

// A class record: what the client needs to answer the collector's queries.
struct Class {
  const char* name_space;
  const char* name;
  uint32_t instance_size;  // header included
  int32_t element_size;    // arrays
  uint8_t rank;            // arrays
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

// Recorded client events.
struct Events {
  std::atomic<long> workers_registered{0};
  std::atomic<long> heap_changes{0};
  std::atomic<size_t> last_heap_size{0};
};
Events& events();

// The domain used as the "no target" metadata of GC handles.
void* default_metadata();

// Runtime-side options recorded by the fake's option handlers.
struct ClientOptions {
  bool conservative_stack_mark = true;
  bool do_not_finalize = false;
  std::vector<std::string> do_not_finalize_class_names;
  bool log_finalizers = false;
  bool use_managed_allocator = true;
};
ClientOptions& client_options();

}  // namespace fake_sgen
