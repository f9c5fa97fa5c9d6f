// Helpers of the collection tests: start-up once per process with the
// configuration the test row's environment gives ("VEXA_GC_PARAMS",
// "VEXA_GC_DEBUG"; "major=marksweep" when unset), a table of test types that
// covers every descriptor kind, objects identified by a 32-bit id kept in
// their synchronisation word (it survives moves), and the places tests keep
// heap references so that the collector sees them: a precise root array, a
// conservative (pinning) root array and a write-barrier root array.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <functional>
#include <mutex>

#include "sgen/sgen-alloc.h"
#include "sgen/sgen-cardtable.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-gchandles.h"
#include "sgen/sgen-los.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-memory-governor.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-object.h"
#include "sgen/sgen-public.h"
#include "sgen/sgen-roots.h"
#include "tests/support/fake-sgen-client.h"

namespace collect_test {

// Test types, one per descriptor kind and shape.
enum Type {
  kLeaf,         // 24 bytes, pointer-free (small pointer-free)
  kPair,         // two references (small bitmap)
  kSparse,       // references at words 80-99 (run length)
  kGappy,        // references at words 3 and 70 (complex)
  kBigRefs,      // 9000 bytes with references (complex, large-object space)
  kBigNoRefs,    // 20000 bytes pointer-free (large pointer-free)
  kRefVector,    // vector of references
  kStructVector, // vector of 16-byte structs, reference in word 1 (vector bitmap)
  kWideStructs,  // vector of 480-byte structs, references at words 0 and 55 (complex array)
  kBytes,        // vector of bytes
  kRank2,        // rank-2 array of references with bounds
  kString,       // string
  kFinalizable,  // a pair whose class has a finaliser
  kCritical,     // a pair whose class has a critical finaliser
  kNumTypes
};

struct TypeInfo {
  fake_sgen::Class klass;
  fake_sgen::VTable* vtable;
  bool is_array;
};

TypeInfo& type_info(Type t);
fake_sgen::VTable* vtable(Type t);

// Bytes of an object of type t with `count` elements (arrays and strings).
size_t object_size(Type t, uint32_t count);

// Sets the configuration (unless the environment gives one), starts the
// collector once and attaches the calling thread.
void start_collector(const char* params = "major=marksweep", const char* debug = nullptr);

// The heap checks the collection tests run after every collection.
constexpr const char* kHeapChecks =
    "verify-before-collections,check-remset-consistency,check-mark-bits,check-nursery-untag,check-scan-starts";

inline uint32_t object_id(GCObject* obj) { return (uint32_t)((uintptr_t*)obj)[1]; }
inline void set_object_id(GCObject* obj, uint32_t id) { ((uintptr_t*)obj)[1] = id; }

// Allocates an object of type t (count elements for arrays) and lays its
// header words; kind 0 nursery, 1 pinned, 2 mature. Null when out of memory.
GCObject* alloc(Type t, uint32_t count, uint32_t id, int kind = 0);

// Calls visit(slot) for every reference slot of obj.
template <typename Visit>
void foreach_slot(GCObject* obj, Visit&& visit);

// The generic store barrier, for collector-side object pointers.
inline void generic_store(void* slot, GCObject* value) {
  vexa_gc_wbarrier_generic_store_internal(slot, (VexaObject*)value);
}

// The roots tests keep objects in.
constexpr int kRootSlots = 64;
struct Roots {
  GCObject* precise[kRootSlots];
  void* pinned[kRootSlots];  // conservative: any word pins what it points into
  GCObject* wbarrier[kRootSlots];
};
Roots& roots();
// Clears every root slot (a test starts from no roots).
void clear_roots();

// Overwrites the stack below the caller and the callee-saved registers, so
// that stale words no longer pin garbage before a test asserts a death.
void scrub_stack();

// Scrubs the stack and runs a collection on a no-GC helper thread while the
// calling thread waits in a GC-safe region: the collector's own frames lie
// on the helper's stack, which is not scanned, and only what the caller
// really holds is scanned conservatively.
void collect_elsewhere(int generation);

// Runs fn on a short-lived attached helper thread while the caller waits in
// a GC-safe region: what fn leaves on its stack is gone afterwards.
void run_on_helper(const std::function<void()>& fn);

// Calls fn(arg) with masked ^ mask in r12-r15 (callee-saved: wherever fn's
// callees save them, the value stays out of any frame the caller wrote) and
// returns r12 afterwards. With a masked object address, the object is held
// only in those registers while fn runs.
constexpr uintptr_t kMask = 0x5a5a5a5a5a5a5a5a;
extern "C" uintptr_t collect_test_park_in_registers(uintptr_t masked, uintptr_t mask, void (*fn)(void*), void* arg);
inline uintptr_t park_in_registers(uintptr_t masked, uintptr_t mask, void (*fn)(void*), void* arg) {
  return collect_test_park_in_registers(masked, mask, fn, arg);
}

// Runs every due finaliser on the calling thread (the fake finaliser thread).
int run_finalizers();

// An old-generation request that is not forced, under the GC lock: with the
// concurrent collector it starts a concurrent collection, or finishes the
// one running.
void request_old_generation();
}  // namespace collect_test

#include "tests/sgen/collect/collect-test-support-inl.h"
