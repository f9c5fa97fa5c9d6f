// The large-object space: placement within the slack of a run, free-list
// splitting, the section limit, and the sweep's release of sections.
#include <set>

#include "sgen/sgen-gray.h"
#include "sgen/sgen-los.h"
#include "sgen/sgen-memory-governor.h"
#include "sgen/sgen-pinning.h"
#include "tests/sgen/heap/heap-test-support.h"

namespace {

using heap_test::vtable_of_size;

// Starts from an empty space: every large object of earlier tests is freed.
class LosTest : public HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    sgen_los_sweep();
  }
  void TearDown() override {
    sgen_los_sweep();
    HeapTest::TearDown();
  }
};

GCObject* alloc_large(size_t size) { return sgen_los_alloc_large_inner(vtable_of_size(size), size); }

TEST_F(LosTest, PlacementAndAccounting) {
  struct Case {
    size_t size;
    size_t memory;  // LOS memory added
  } cases[] = {
      {8002, LOS_SECTION_SIZE},  // two chunks of a new section, 174 bytes of slack
      {LOS_SECTION_OBJECT_LIMIT, LOS_SECTION_SIZE},  // a whole section, no slack
      {LOS_SECTION_OBJECT_LIMIT + 2, (LOS_SECTION_OBJECT_LIMIT + 2 + 16 + 4095) & ~(size_t)4095},  // own pages
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    size_t total = sgen_los_memory_usage_total, used = sgen_los_memory_usage;
    size_t heap = sgen_memgov_allocated_heap();
    GCObject* obj = alloc_large(c.size);
    ASSERT_NE(obj, nullptr);
    LOSObject* header = sgen_los_header_for_object(obj);
    EXPECT_EQ(sgen_los_object_size(header), c.size);
    EXPECT_EQ((uintptr_t)obj % 8, 0u);
    size_t run = (c.size + 16 + 4095) & ~(size_t)4095;
    size_t offset = (uintptr_t)header & 4095;
    EXPECT_LE(offset + c.size + 16, run);
    EXPECT_EQ(sgen_los_memory_usage_total - total, c.memory);
    EXPECT_EQ(sgen_memgov_allocated_heap() - heap, c.memory);
    EXPECT_EQ(sgen_los_memory_usage - used, c.size);
    char* start = nullptr;
    EXPECT_TRUE(sgen_ptr_is_in_los((char*)obj + c.size - 1, &start));
    EXPECT_EQ(start, (char*)obj);
    EXPECT_TRUE(sgen_los_is_valid_object((char*)obj));
    EXPECT_FALSE(sgen_los_is_valid_object((char*)obj + 8));
  }
  // The sweep frees every unmarked object and the sections they emptied.
  sgen_los_sweep();
  EXPECT_EQ(sgen_los_num_sections(), 0u);
  EXPECT_EQ(sgen_los_memory_usage_total, 0u);
  EXPECT_EQ(sgen_los_memory_usage, 0u);
}

TEST_F(LosTest, FreeRunsAreSplitOntoTheirLists) {
  // A run of 40 free chunks (the first object freed, the second kept marked),
  // then a request of 33 chunks: 7 chunks go to list 7.
  GCObject* a = alloc_large(40 * LOS_CHUNK_SIZE - 16);
  GCObject* b = alloc_large((LOS_SECTION_NUM_CHUNKS - 40) * LOS_CHUNK_SIZE - 16);
  ASSERT_EQ(sgen_los_num_sections(), 1u);
  sgen_los_pin_object(b);
  sgen_los_sweep();
  EXPECT_FALSE(sgen_los_object_is_pinned(b));
  EXPECT_EQ(sgen_los_num_objects(), 1u);
  ASSERT_NE(sgen_los_free_list_head(0), nullptr);
  EXPECT_EQ(sgen_los_free_list_head(0)->size, 40 * LOS_CHUNK_SIZE);
  GCObject* c = alloc_large(33 * LOS_CHUNK_SIZE - 16);
  EXPECT_EQ(c, a);
  EXPECT_EQ(sgen_los_free_list_head(0), nullptr);
  ASSERT_NE(sgen_los_free_list_head(7), nullptr);
  EXPECT_EQ(sgen_los_free_list_head(7)->size, 7 * LOS_CHUNK_SIZE);
  EXPECT_EQ(sgen_los_num_sections(), 1u);
}

TEST_F(LosTest, PinQueueEntriesPinOnce) {
  GCObject* a = alloc_large(20000);
  GCObject* b = alloc_large(20000);
  sgen_init_pinning();
  sgen_pin_stage_ptr((char*)a + 100);
  sgen_pin_stage_ptr((char*)a + 5000);
  sgen_optimize_pin_queue();
  SgenGrayQueue queue{};
  sgen_los_pin_objects(&queue, false);
  sgen_finish_pinning();
  EXPECT_TRUE(sgen_los_object_is_pinned(a));
  EXPECT_FALSE(sgen_los_object_is_pinned(b));
  sgen_los_sweep();
  EXPECT_EQ(sgen_los_num_objects(), 1u);
  EXPECT_TRUE(sgen_los_is_valid_object((char*)a));
}

TEST_F(LosTest, BadSizesAreFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(alloc_large(8001), "size > SGEN_MAX_SMALL_OBJ_SIZE|\\(size & 1\\) == 0");
  EXPECT_DEATH(alloc_large(8000), "size > SGEN_MAX_SMALL_OBJ_SIZE");
}

}  // namespace
