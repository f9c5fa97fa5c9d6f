// The split nursery: the barrier between the mutators' part and the aging
// space, survivors aged in the aging space until the promotion age and then
// promoted, old slots that keep referring to an aged copy, no aging space
// when the ratio leaves none, and the option errors. The row's environment
// gives the configuration; VEXA_TEST_PROMOTION_AGE the age it sets.
#include <stdlib.h>

#include "sgen/sgen-minor-collector.h"
#include "tests/sgen/collect/collect-test-support.h"

namespace {

using namespace collect_test;

GCObject** field(GCObject* obj, int i) { return (GCObject**)obj + 3 + i; }

int expected_promotion_age() {
  const char* age = getenv("VEXA_TEST_PROMOTION_AGE");
  return age ? atoi(age) : 2;
}

class SplitNurseryTest : public testing::Test {
 protected:
  void SetUp() override {
    start_collector("major=marksweep,minor=split", kHeapChecks);
    clear_roots();
    sgen_gc_collect(1);
    alloc(kLeaf, 0, 0);  // keeps stale stack words off the test's objects
  }
  void TearDown() override { clear_roots(); }
};

char* barrier() { return sgen_split_nursery_promotion_barrier(); }
bool has_aging_space() { return barrier() < sgen_nursery_start + sgen_nursery_size; }

TEST_F(SplitNurseryTest, MutatorsAllocateBelowTheBarrier) {
  ASSERT_NE(barrier(), nullptr);
  if (sgen_nursery_size == ((size_t)4 << 20) && !getenv("VEXA_TEST_ALLOC_RATIO")) {
    EXPECT_EQ(barrier() - sgen_nursery_start, 2516576);
  }
  for (uint32_t i = 1; i <= 200; ++i) {
    auto* obj = (char*)alloc(kPair, 0, i);
    EXPECT_LT(obj, barrier());
  }
}

void make_survivor() {
  GCObject* young = alloc(kPair, 0, 7);
  GCObject* old = alloc(kPair, 0, 8, 2);  // mature: in the major heap
  roots().precise[0] = young;
  roots().precise[1] = old;
  generic_store(field(old, 0), young);
}

TEST_F(SplitNurseryTest, SurvivorsAgeUntilThePromotionAge) {
  run_on_helper(make_survivor);
  int aging_collections = has_aging_space() ? expected_promotion_age() : 0;
  for (int collection = 1; collection <= aging_collections + 1; ++collection) {
    SCOPED_TRACE(testing::Message() << "collection " << collection);
    collect_elsewhere(0);
    // Read on a helper: an address left on this thread's stack would pin the
    // copy at the next collection.
    run_on_helper([&] {
      GCObject* young = roots().precise[0];
      GCObject* old = roots().precise[1];
      EXPECT_EQ(object_id(young), 7u);
      // The old object's slot follows every move (it is remembered while the
      // copy stays in the nursery).
      EXPECT_EQ(*field(old, 0), young);
      if (collection <= aging_collections) {
        EXPECT_TRUE(sgen_ptr_in_nursery(young));
        EXPECT_GE((char*)young, barrier());  // in the aging space
      } else {
        EXPECT_FALSE(sgen_ptr_in_nursery(young));  // promoted
      }
    });
  }
}

using SplitNurseryOptionsDeathTest = testing::Test;

TEST_F(SplitNurseryOptionsDeathTest, OutOfRangeValuesEndTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* params;
    const char* message;
  };
  for (Case c : {Case{"major=marksweep,minor=split,alloc-ratio=0", "alloc-ratio must be an integer in the range 1-100"},
                 Case{"major=marksweep,minor=split,alloc-ratio=x", "alloc-ratio must be an integer in the range 1-100"},
                 Case{"major=marksweep,minor=split,promotion-age=15",
                      "promotion-age must be an integer in the range 1-14"}}) {
    EXPECT_EXIT(
        {
          setenv("VEXA_GC_PARAMS", c.params, 1);
          unsetenv("VEXA_GC_DEBUG");
          sgen_gc_init();
        },
        testing::ExitedWithCode(1), c.message)
        << c.params;
  }
}

}  // namespace
