// Recording stand-in for the collector's services (utils/collector-services.h):
// GC handles are fresh even numbers mapped to their targets (with their kind),
// and frees of handles that are not live are counted, so tests catch double
// releases; allocation is calloc-backed, writes the header, lengths and bounds
// pointer as the collector does, logs every request and fails on demand;
// barriers perform their store and log it; whether the collector moves
// objects is a switch;
// registered roots are remembered and barrier stores and lock calls counted
// (stores are performed as plain stores); fixed roots are zero-filled blocks
// that stay allocated, and the last one is kept; threads are created the way
// the collector creates them. The root descriptors are the collector's own
// (sgen/sgen-descriptor.cpp): programs that link this fake link the collector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
size_t gc_lock_invocations();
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

// GC-handle kinds as the fake records them.
enum class HandleKind { Normal, Pinned, Weak, WeakTrack };
// The kind of a live handle (false when it is not live).
bool handle_kind(VexaGCHandle handle, HandleKind* kind);

// Allocation requests, in order.
enum class AllocKind { Object, Pinned, Mature, Vector, PinnedVector, Array, String };
struct Alloc {
  AllocKind kind;
  VexaVTable* vtable;
  size_t size;
  uintptr_t length;       // vectors, arrays and strings
  uintptr_t bounds_size;  // arrays
  VexaObject* result;
};
const std::vector<Alloc>& allocations();
// Fail the `nth` request from now (1 = the next one), and every request of
// more than `max_size` bytes; 0 turns either off. Failures are logged with a
// null result.
void fail_allocation(size_t nth);
void fail_allocations_above(size_t max_size);
// Frees every object allocated so far and clears the log and the failure
// settings (the objects must no longer be used).
void reset_allocations();
// Objects registered for finalisation.
const std::vector<VexaObject*>& finalizers();

// Barrier uses, in order.
enum class Barrier { SetField, SetArrayRef, ArrayRefCopy, ValueCopy, ObjectCopy, GenericStore };
struct BarrierUse {
  Barrier kind;
  void* dest;
  const void* src;    // copies; the stored value for single stores
  int count;          // copies
  VexaClass* klass;   // value copies
};
const std::vector<BarrierUse>& barrier_log();
void clear_barrier_log();

// What vexa_gc_is_moving answers (true by default).
void set_moving(bool moving);
}  // namespace fake_collector_services
