// Records of the collector's entry points kept by the recording wrappers of
// recording-collector.cpp, for tests that run on the real collector: GC
// handles live from creation to release (with the kind they were made as),
// allocation requests in order (failing on demand), finaliser registrations,
// barrier uses in order and generic stores counted. Whether the collector
// moves objects is a switch the tests may turn off for the runtime's
// non-moving paths (true by default).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "utils/collector-services.h"

namespace recording_collector {
// GC handles created and not yet freed, and frees of a handle that was not live.
size_t live_handles();
size_t bad_frees();
enum class HandleKind { Normal, Pinned, Weak, WeakTrack };
// The kind of a live handle (false when it is not live).
bool handle_kind(VexaGCHandle handle, HandleKind* kind);

// Allocation requests, in order (the result null when the request failed).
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
// more than `max_size` bytes; 0 turns either off.
void fail_allocation(size_t nth);
void fail_allocations_above(size_t max_size);
// Objects registered for finalisation.
const std::vector<VexaObject*>& finalizers();

// Barrier uses, in order; generic stores are counted only.
enum class Barrier { SetField, SetArrayRef, ArrayRefCopy, ValueCopy, ObjectCopy };
struct BarrierUse {
  Barrier kind;
  void* dest;
  const void* src;    // copies; the stored value for single stores
  int count;          // copies
  VexaClass* klass;   // value copies
};
const std::vector<BarrierUse>& barrier_log();
void clear_barrier_log();
size_t barrier_stores();

// What vexa_gc_is_moving answers (true by default).
void set_moving(bool moving);
}  // namespace recording_collector
