// Object allocation: the TLAB rules, the small/large boundary, canaries,
// pinned and mature objects, and the allocated-bytes accounting.
#include <string.h>

#include "sgen/sgen-los.h"
#include "sgen/sgen-major-collector.h"
#include "tests/sgen/heap/heap-test-support.h"

namespace {

using heap_test::vtable_of_size;

using AllocTest = HeapTest;

// Gives the thread a 4096-byte TLAB with `left` bytes free.
void set_tlab_left(SgenThreadInfo* info, size_t left) {
  size_t got;
  auto* start = (char*)sgen_nursery_alloc_range(4096, 4096, &got);
  ASSERT_NE(start, nullptr);
  memset(start, 0, got);
  info->tlab_start = start;
  info->tlab_end = start + got;
  info->tlab_next = info->tlab_end - left;
  info->tlab_scan_limit = info->tlab_end;
}

TEST_F(AllocTest, TlabRules) {
  struct Case {
    size_t left, size;
    bool in_old_tlab, new_tlab;
  } cases[] = {
      {600, 704, false, false},  // more than 512 left: placed alone, TLAB kept
      {400, 704, false, true},   // at most 512 left: a new TLAB
      {600, 64, true, false},    // fits: a bump
      {4096, 4096, false, false},  // a bump needs room past the object
      {4096, 4104, false, false},  // above the TLAB size: placed alone
  };
  SgenThreadInfo* info = sgen_thread_info_current();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << " left, " << c.size << " bytes");
    set_tlab_left(info, c.left);
    char* old_start = info->tlab_start;
    char* old_next = info->tlab_next;
    auto* obj = (char*)sgen_alloc_obj(vtable_of_size(c.size), c.size);
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(sgen_ptr_in_nursery(obj));
    EXPECT_EQ(obj == old_next, c.in_old_tlab);
    EXPECT_EQ(info->tlab_start != old_start, c.new_tlab);
    if (c.new_tlab) {
      EXPECT_EQ(obj, info->tlab_start);
      EXPECT_EQ(sgen_nursery_section->scan_starts[(size_t)(obj - sgen_nursery_start) / SGEN_SCAN_START_SIZE].load(),
                obj);
    }
    heap_test::empty_nursery();
  }
}

TEST_F(AllocTest, SmallLargePinnedAndMatureObjects) {
  struct Case {
    size_t size;
    bool pinned, mature, nursery, los;
  } cases[] = {
      {8000, false, false, true, false}, {8008, false, false, false, true}, {64, true, false, false, false},
      {9000, true, false, false, true},  {64, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << (c.pinned ? " pinned" : c.mature ? " mature" : ""));
    GCVTable vt = vtable_of_size(c.size);
    GCObject* obj = c.pinned ? sgen_alloc_obj_pinned(vt, c.size)
                    : c.mature ? sgen_alloc_obj_mature(vt, c.size)
                               : sgen_alloc_obj(vt, c.size);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(sgen_client_object_vtable_word(obj), vt);
    EXPECT_EQ(sgen_ptr_in_nursery(obj), c.nursery);
    char* start = nullptr;
    EXPECT_EQ(sgen_ptr_is_in_los((char*)obj, &start), c.los);
    if (!c.nursery && !c.los) {
      EXPECT_TRUE(sgen_major_collector.is_valid_object((char*)obj));
      EXPECT_EQ(sgen_major_collector.ptr_is_from_pinned_alloc((char*)obj), c.pinned);
    }
  }
  sgen_los_sweep();  // nothing is marked: the large objects go
}

TEST_F(AllocTest, CanariesFollowNurseryObjects) {
  bool saved = sgen_enable_nursery_canaries;
  sgen_enable_nursery_canaries = true;
  SgenThreadInfo* info = sgen_thread_info_current();
  auto* a = (char*)sgen_alloc_obj(vtable_of_size(24), 24);
  auto* b = (char*)sgen_alloc_obj(vtable_of_size(24), 24);
  sgen_enable_nursery_canaries = saved;
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(b - a, 32);
  EXPECT_EQ(memcmp(a + 24, "koupepia", 8), 0);
  EXPECT_EQ(info->tlab_next, b + 32);
}

TEST_F(AllocTest, AllocatedBytesCountEveryObject) {
  SgenThreadInfo* info = sgen_thread_info_current();
  uint64_t before = info->allocated_bytes + (uint64_t)(info->tlab_next - info->tlab_start);
  uint64_t expected = 0;
  for (size_t size : {16, 40, 700, 4104, 8000, 9000}) {
    ASSERT_NE(sgen_alloc_obj(vtable_of_size(size), size), nullptr);
    expected += SGEN_ALIGN_UP(size);
  }
  uint64_t after = info->allocated_bytes + (uint64_t)(info->tlab_next - info->tlab_start);
  EXPECT_EQ(after - before, expected);
  // Without precision the figure only moves when TLABs are cleared.
  uint64_t total = sgen_get_total_allocated_bytes(false);
  ASSERT_NE(sgen_alloc_obj(vtable_of_size(64), 64), nullptr);
  EXPECT_EQ(sgen_get_total_allocated_bytes(false), total);
  sgen_clear_tlabs();
  EXPECT_GT(sgen_get_total_allocated_bytes(false), total);
  sgen_los_sweep();
}

TEST_F(AllocTest, OversizedRequestsYieldNull) {
  EXPECT_EQ(sgen_alloc_obj(vtable_of_size(64), ~(size_t)0), nullptr);
  EXPECT_EQ(sgen_alloc_obj_pinned(vtable_of_size(64), ~(size_t)0 - 3), nullptr);
}

}  // namespace
