// Lock-free slot allocator, single-threaded: block layout, slot reuse,
// returning empty blocks, and the size-class checks.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "memory-test-support.h"
#include "utils/lock-free-alloc.h"
#include "utils/valloc.h"

namespace {

class LockFreeAllocTest : public ::testing::Test {
 protected:
  void SetUp() override { vexa_test::attach_hazard_pointers(); }
  void TearDown() override { vexa_thread_hazardous_try_free_all(); }
};

TEST_F(LockFreeAllocTest, FirstSlotFollowsTheBlockHeaderAndSlotsAreDistinct) {
  VexaLockFreeAllocSizeClass sc;
  VexaLockFreeAllocator heap;
  vexa_lock_free_allocator_init_size_class(&sc, 8, 4096);
  vexa_lock_free_allocator_init_allocator(&heap, &sc, VEXA_MEM_ACCOUNT_SGEN_INTERNAL);
  char* first = (char*)vexa_lock_free_alloc(&heap);
  EXPECT_EQ((uintptr_t)first % 4096, 8u);
  std::set<char*> seen{first};
  for (int i = 1; i < 511; ++i) {  // (4096 - 8) / 8 slots in the block
    char* p = (char*)vexa_lock_free_alloc(&heap);
    EXPECT_EQ(p - first, i * 8);
    seen.insert(p);
  }
  char* next_block = (char*)vexa_lock_free_alloc(&heap);
  EXPECT_NE((uintptr_t)next_block & ~4095u, (uintptr_t)first & ~4095u);
  EXPECT_EQ(seen.size(), 511u);
  for (char* p : seen) vexa_lock_free_free(p, 4096);
  vexa_lock_free_free(next_block, 4096);
}

TEST_F(LockFreeAllocTest, FreedSlotIsReusedFirst) {
  VexaLockFreeAllocSizeClass sc;
  VexaLockFreeAllocator heap;
  vexa_lock_free_allocator_init_size_class(&sc, 32, 16384);
  vexa_lock_free_allocator_init_allocator(&heap, &sc, VEXA_MEM_ACCOUNT_SGEN_INTERNAL);
  void* a = vexa_lock_free_alloc(&heap);
  void* b = vexa_lock_free_alloc(&heap);
  EXPECT_EQ((uintptr_t)a % 16384, 8u);  // aligned block larger than a page
  vexa_lock_free_free(a, 16384);
  EXPECT_EQ(vexa_lock_free_alloc(&heap), a);
  vexa_lock_free_free(a, 16384);
  vexa_lock_free_free(b, 16384);
}

TEST_F(LockFreeAllocTest, EmptyBlocksAreUnmapped) {
  VexaLockFreeAllocSizeClass sc;
  VexaLockFreeAllocator heap;
  vexa_lock_free_allocator_init_size_class(&sc, 64, 8192);
  vexa_lock_free_allocator_init_allocator(&heap, &sc, VEXA_MEM_ACCOUNT_SGEN_DEBUGGING);
  uint64_t before = vexa_valloc_get_allocation_count(VEXA_MEM_ACCOUNT_SGEN_DEBUGGING);
  std::vector<void*> slots;
  for (int i = 0; i < 1000; ++i) slots.push_back(vexa_lock_free_alloc(&heap));  // several blocks
  EXPECT_GE(vexa_valloc_get_allocation_count(VEXA_MEM_ACCOUNT_SGEN_DEBUGGING), before + 8 * 8192);
  for (void* p : slots) vexa_lock_free_free(p, 8192);
  vexa_thread_hazardous_try_free_all();
  // Only descriptor batches (mapped once, kept) remain beyond what was there before.
  EXPECT_LT(vexa_valloc_get_allocation_count(VEXA_MEM_ACCOUNT_SGEN_DEBUGGING), before + 8192);
}

TEST_F(LockFreeAllocTest, SizeClassChecks) {
  VexaLockFreeAllocSizeClass sc;
  struct Case {
    unsigned slot_size, block_size;
    const char* message;
  } cases[] = {
      {8, 0, "condition `block_size > 0' not met"},
      {8, 3000, "condition `\\(block_size & \\(block_size - 1\\)\\) == 0' not met"},
      {2045, 4096, "slot_size \\* 2 <= LOCK_FREE_ALLOC_SB_USABLE_SIZE"},
      // 8-byte slots in a 512 KiB block: more slots than the 15-bit anchor fields can count.
      {8, 524288, "/ slot_size <= 0x7fff' not met"},
  };
  for (const Case& c : cases)
    EXPECT_DEATH(vexa_lock_free_allocator_init_size_class(&sc, c.slot_size, c.block_size), c.message);
  vexa_lock_free_allocator_init_size_class(&sc, 8, 262144);  // 32767 slots: the most that fit
}

}  // namespace
