// Seeded faults that the heap checks must catch: a store that bypasses the
// write barrier leaves an old-to-young reference the remembered set does not
// know ("check-remset-consistency"), and a reference overwritten to point
// into free nursery space is an invalid pointer ("verify-before-collections").
// The same faults again through the runtime's own entry points: objects the
// runtime allocated natively and a minor collection promoted, a plain store
// beside the runtime's field and array-slot barriers, and a reference that
// points outside every object stored through the runtime's barrier. Each
// fault runs in a child process, with the checks on.
#include "tests/sgen/collect/collect-test-support.h"
#include "utils/collector-services.h"

namespace {

using namespace collect_test;

class SeededFaultDeathTest : public testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

GCObject** field(GCObject* obj, int i) { return (GCObject**)obj + 3 + i; }

// An old object in a precise root, whose field gets `value` without a barrier.
void store_without_barrier() {
  start_collector("major=marksweep", kHeapChecks);
  run_on_helper([] {
    roots().precise[0] = alloc(kPair, 0, 1, 2);
    alloc(kLeaf, 0, 0);  // keep the young object off the nursery's first word
    *field(roots().precise[0], 0) = alloc(kLeaf, 0, 2);
  });
  collect_elsewhere(0);
}

// An old object whose field, stored through the barrier, points into free
// nursery space.
void store_pointer_into_free_space() {
  start_collector("major=marksweep", kHeapChecks);
  run_on_helper([] {
    roots().precise[0] = alloc(kPair, 0, 1, 2);
    char* free_space = nullptr;
    for (auto* f = (SgenFragment*)sgen_mutator_allocator.alloc_head.load(); f && !free_space;
         f = (SgenFragment*)(f->next.load() & ~(uintptr_t)3))
      if (f->fragment_end - f->fragment_next.load() > 4096) free_space = f->fragment_end - 1024;
    sgen_get_remset()->wbarrier_set_field(roots().precise[0], field(roots().precise[0], 0), (GCObject*)free_space);
  });
  collect_elsewhere(0);
}

TEST_F(SeededFaultDeathTest, StoreBypassingTheBarrier) {
  EXPECT_DEATH(store_without_barrier(), "Oldspace->newspace reference 0x[0-9a-f]+ at offset 24 in object "
                                        "0x[0-9a-f]+ \\(Test\\.Pair\\) not found in remsets");
}

TEST_F(SeededFaultDeathTest, ReferenceIntoFreeNurserySpace) {
  EXPECT_DEATH(store_pointer_into_free_space(), "Invalid object pointer 0x[0-9a-f]+ at offset 24 in object "
                                                "0x[0-9a-f]+ \\(Test\\.Pair\\):.*!broken_heap");
}

// A container of type t (a pair or a vector of references) allocated through
// the runtime's native allocation and promoted by a minor collection, held in
// precise root 0. A stale word on a conservatively scanned stack can pin a
// container in the nursery; a fresh one is then allocated and promoted.
GCObject* promoted_container(Type t) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    run_on_helper([t] {
      auto* vt = (VexaVTable*)vtable(t);
      roots().precise[0] = t == kPair ? (GCObject*)vexa_gc_alloc_obj(vt, SGEN_ALIGN_UP(object_size(t, 0)))
                                      : (GCObject*)vexa_gc_alloc_vector(vt, SGEN_ALIGN_UP(object_size(t, 4)), 4);
    });
    collect_elsewhere(0);
    if (!sgen_ptr_in_nursery(roots().precise[0])) break;
  }
  EXPECT_FALSE(sgen_ptr_in_nursery(roots().precise[0]));
  return roots().precise[0];
}

GCObject** container_slot(GCObject* obj, Type t) {
  return t == kPair ? field(obj, 0) : (GCObject**)((char*)obj + SGEN_CLIENT_ARRAY_DATA_OFFSET) + 1;
}

// Stores value into the container's slot, through the runtime's barrier for
// its kind of slot or as a plain store that bypasses it.
void runtime_store(GCObject* obj, Type t, GCObject* value, bool through_barrier) {
  GCObject** slot = container_slot(obj, t);
  if (!through_barrier)
    *slot = value;
  else if (t == kPair)
    vexa_gc_wbarrier_set_field_internal((VexaObject*)obj, slot, (VexaObject*)value);
  else
    vexa_gc_wbarrier_set_arrayref_internal((VexaObject*)obj, slot, (VexaObject*)value);
}

// A new nursery object stored into a promoted container, then a minor
// collection with the checks on. Returns what the slot holds afterwards.
GCObject* store_young_object(Type t, bool through_barrier) {
  start_collector("major=marksweep", kHeapChecks);
  clear_roots();
  GCObject* container = promoted_container(t);
  run_on_helper([=] {
    auto* leaf = (VexaVTable*)vtable(kLeaf);
    size_t size = SGEN_ALIGN_UP(object_size(kLeaf, 0));
    vexa_gc_alloc_obj(leaf, size);  // keep the young object off the nursery's first word
    runtime_store(container, t, (GCObject*)vexa_gc_alloc_obj(leaf, size), through_barrier);
  });
  collect_elsewhere(0);
  GCObject* held = *container_slot(roots().precise[0], t);
  clear_roots();
  return held;
}

struct RuntimeStoreCase {
  Type type;
  const char* bypass_message;
};
const RuntimeStoreCase kRuntimeStores[] = {
    {kPair, "Oldspace->newspace reference 0x[0-9a-f]+ at offset 24 in object 0x[0-9a-f]+ \\(Test\\.Pair\\) "
            "not found in remsets"},
    {kRefVector, "Oldspace->newspace reference 0x[0-9a-f]+ at offset 40 in object 0x[0-9a-f]+ "
                 "\\(Test\\.Object\\[\\]\\) not found in remsets"},
};

// Through the runtime's barrier the young object is remembered and promoted;
// the same store made plainly is caught.
TEST_F(SeededFaultDeathTest, RuntimeStoreBypassingTheRuntimesBarrier) {
  for (const RuntimeStoreCase& c : kRuntimeStores) {
    GCObject* held = store_young_object(c.type, true);
    ASSERT_NE(held, nullptr) << c.type;
    EXPECT_FALSE(sgen_ptr_in_nursery(held)) << c.type;
    EXPECT_EQ(sgen_client_object_vtable_word(held), (GCVTable)vtable(kLeaf)) << c.type;
    EXPECT_DEATH(store_young_object(c.type, false), c.bypass_message) << c.type;
  }
}

// A reference to no object, stored through the runtime's barrier into a
// promoted pair: memory outside every heap space, or the inside of a live
// old object.
void store_corrupted_reference(bool interior) {
  start_collector("major=marksweep", kHeapChecks);
  clear_roots();
  alignas(16) static uintptr_t nowhere[8];
  GCObject* container = promoted_container(kPair);
  GCObject* value = interior ? (GCObject*)((char*)container + 16) : (GCObject*)&nowhere[2];
  runtime_store(container, kPair, value, true);
  collect_elsewhere(0);
}

TEST_F(SeededFaultDeathTest, CorruptedReferenceStoredThroughTheRuntime) {
  for (bool interior : {false, true})
    EXPECT_DEATH(store_corrupted_reference(interior), "Invalid object pointer 0x[0-9a-f]+ at offset 24 in object "
                                                      "0x[0-9a-f]+ \\(Test\\.Pair\\):.*!broken_heap")
        << interior;
}

}  // namespace
