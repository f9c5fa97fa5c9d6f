// Seeded faults that the heap checks must catch: a store that bypasses the
// write barrier leaves an old-to-young reference the remembered set does not
// know ("check-remset-consistency"), and a reference overwritten to point
// into free nursery space is an invalid pointer ("verify-before-collections").
// Each runs in a child process, with the checks on.
#include "tests/sgen/collect/collect-test-support.h"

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

}  // namespace
