// Recording stand-in for the collector's root registration and write barrier,
// for tests of the GC-aware hash tables: it remembers every registered root
// range and counts barrier stores (which it performs as plain stores).
#pragma once

#include <cstddef>

namespace fake_collector_roots {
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
size_t gc_lock_invocations();
void reset_counters();
}  // namespace fake_collector_roots
