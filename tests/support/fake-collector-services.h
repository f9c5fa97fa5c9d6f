// Recording stand-in for the collector's services (utils/collector-services.h),
// for programs that do not run the real collector (tests that run on it
// record through recording-collector.h instead): GC handles are fresh even
// numbers mapped to their targets, and frees of handles that are not live
// are counted, so tests catch double releases; allocation is calloc-backed
// and writes the header, lengths and bounds pointer as the collector does;
// barriers are plain stores and copies; registered roots are remembered and
// generic stores counted; the GC lock only runs its callback; fixed roots are
// zero-filled blocks that stay allocated, and the last one is kept; threads
// are created the way the collector creates them. The root descriptors are the
// collector's own (sgen/sgen-descriptor.cpp): programs that link this fake
// link the collector. The handles, the allocation and the GC lock and threads
// are files of their own, which programs that link the runtime side's leave
// out.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "utils/collector-services.h"

namespace fake_collector_services {
// GC handles created and not yet freed.
size_t live_handles();
// Frees of a handle that was not live (double or foreign frees).
size_t bad_frees();
// Forgets every handle and resets the bad-free count.
void reset_handles();

struct Root {
  char* start;
  size_t size;
  int source;
  const char* msg;
};
// Registered and not yet deregistered roots.
size_t live_roots();
// True when [addr, addr + size) lies inside a live root.
bool is_root(const void* addr, size_t size);
// The live root that starts at `start` (null when none).
const Root* find_root(const void* start);
size_t barrier_stores();
void reset_counters();

struct FixedAlloc {
  void* block;
  size_t size;
  void* descr;
  int source;
  void* key;
  std::string msg;
};
// The most recent fixed allocation (block null when none).
FixedAlloc last_fixed_alloc();

// What vexa_gc_pending_finalizers answers (false at first).
extern std::atomic<bool> pending_finalizers;
// The finalisation callback an object is registered with (null: none).
VexaGCFinalizerCallback finalizer_of(VexaObject* obj);

// Frees every object allocated so far (the objects must no longer be used).
void reset_allocations();
}  // namespace fake_collector_services
