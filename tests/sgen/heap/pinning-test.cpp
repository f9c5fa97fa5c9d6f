// The pin queue's filter and searches, and cementing thresholds, collisions,
// resets and forcing.
#include <string.h>

#include "sgen/sgen-object.h"
#include "tests/sgen/heap/heap-test-support.h"

namespace {

using PinningTest = HeapTest;

TEST_F(PinningTest, StagingFilterAndSearch) {
  sgen_init_pinning();
  char* base = sgen_nursery_start + 4096;
  sgen_pin_stage_ptr(base);
  sgen_pin_stage_ptr(base);  // an immediate repeat is filtered
  EXPECT_EQ(sgen_get_pinned_count(), 1u);
  // Two addresses that share a filter slot (p * 623 mod 1024 repeats every
  // 1024 bytes) alternate and are both added.
  char* other = base + 1024;
  sgen_pin_stage_ptr(other);
  sgen_pin_stage_ptr(base);
  EXPECT_EQ(sgen_get_pinned_count(), 3u);
  sgen_optimize_pin_queue();
  EXPECT_EQ(sgen_get_pinned_count(), 2u);
  size_t first, last;
  EXPECT_FALSE(sgen_find_optimized_pin_queue_area(base + 8, other, &first, &last));
  EXPECT_EQ(first, last);
  EXPECT_TRUE(sgen_find_optimized_pin_queue_area(base, base + 8, &first, &last));
  EXPECT_EQ(last - first, 1u);
  sgen_finish_pinning();
  EXPECT_EQ(sgen_get_pinned_count(), 0u);
}

// A fresh pinned nursery object for each cementing case.
GCObject* nursery_object() { return sgen_alloc_obj(heap_test::vtable_of_size(64), 64); }

void register_times(GCObject* obj, int n) {
  for (int i = 0; i < n; ++i) sgen_cement_lookup_or_register(obj);
}

TEST_F(PinningTest, CementingAtTheThousandthReference) {
  GCObject* obj = nursery_object();
  register_times(obj, 999);
  EXPECT_FALSE(sgen_object_is_cemented(obj));
  EXPECT_FALSE(sgen_cement_lookup_or_register(obj));  // the 1000th cements and returns false
  EXPECT_TRUE(sgen_object_is_cemented(obj));
  EXPECT_TRUE(sgen_cement_lookup_or_register(obj));  // the 1001st
  EXPECT_TRUE(sgen_cement_lookup(obj));

  // Another object hashing to the same entry is never counted.
  GCObject* twin = (GCObject*)((char*)obj + 32768);  // ((o >> 3) ^ (o >> 9)) & 63 repeats
  if (sgen_ptr_in_nursery(twin)) {
    EXPECT_FALSE(sgen_cement_lookup_or_register(twin));
    EXPECT_FALSE(sgen_cement_lookup(twin));
  }

  // It survives clearing below the threshold; a forced one survives a reset once.
  sgen_cement_clear_below_threshold();
  EXPECT_TRUE(sgen_cement_lookup(obj));
  sgen_init_pinning();
  sgen_pin_stage_ptr((char*)obj + 8);
  sgen_optimize_pin_queue();
  sgen_cement_force_pinned();
  sgen_finish_pinning();
  EXPECT_TRUE(sgen_cement_is_forced(obj));
  sgen_cement_reset();
  EXPECT_TRUE(sgen_cement_lookup(obj));
  EXPECT_FALSE(sgen_cement_is_forced(obj));
  sgen_cement_reset();
  EXPECT_FALSE(sgen_cement_lookup(obj));

  // With cementing off nothing registers.
  sgen_cement_init(false);
  GCObject* off = nursery_object();
  register_times(off, 1001);
  sgen_cement_init(true);
  EXPECT_FALSE(sgen_cement_lookup(off));
  sgen_cement_reset();
  sgen_object_set_header(obj, sgen_object_header(obj) & ~SGEN_VTABLE_BITS_MASK);
}

TEST_F(PinningTest, MisuseIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  static GCObject* outside[2];
  EXPECT_DEATH(sgen_cement_lookup_or_register((GCObject*)outside), "Can only cement pointers to nursery objects");
  EXPECT_DEATH(sgen_cement_lookup((GCObject*)outside), "Looking up cementing for non-nursery objects makes no sense");
  EXPECT_DEATH(sgen_pinning_get_entry(sgen_get_pinned_count() + 1), "Pin queue entry out of range");
}

}  // namespace
