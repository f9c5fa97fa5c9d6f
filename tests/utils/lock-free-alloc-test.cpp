// Lock-free slot allocator, single-threaded: block layout, slot reuse,
// returning empty blocks, the size-class checks, and per-thread slot caches
// (each used on threads of its own, whose caches return when they end).
#include <gtest/gtest.h>

#include <set>
#include <thread>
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

// An allocator asked to keep empty blocks keeps at most its own limit, and all
// allocators together at most LOCK_FREE_ALLOC_KEPT_BYTES_LIMIT bytes; its next
// new blocks are the kept ones, and releasing them unmaps them.
TEST_F(LockFreeAllocTest, KeptEmptyBlocksAreBoundedAndReused) {
  struct Case {
    unsigned block_size, keep, blocks, kept;
  } cases[] = {
      {8192, 2, 5, 2},
      {65536, LOCK_FREE_ALLOC_MAX_KEPT_BLOCKS, 160, LOCK_FREE_ALLOC_KEPT_BYTES_LIMIT / 65536},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block_size);
    VexaLockFreeAllocSizeClass sc;
    VexaLockFreeAllocator heap;
    unsigned slot_size = (c.block_size - LOCK_FREE_ALLOC_SB_HEADER_SIZE) / 2;  // two slots per block
    vexa_lock_free_allocator_init_size_class(&sc, slot_size, c.block_size);
    vexa_lock_free_allocator_init_allocator(&heap, &sc, VEXA_MEM_ACCOUNT_SGEN_DEBUGGING);
    vexa_lock_free_allocator_keep_empty_blocks(&heap, c.keep);
    auto mapped = [] { return vexa_valloc_get_allocation_count(VEXA_MEM_ACCOUNT_SGEN_DEBUGGING); };
    uint64_t before = mapped();
    auto fill = [&] {
      std::vector<void*> slots;
      for (unsigned i = 0; i < 2 * c.blocks; ++i) slots.push_back(vexa_lock_free_alloc(&heap));
      return slots;
    };
    auto empty = [&](const std::vector<void*>& slots) {
      for (void* p : slots) vexa_lock_free_free(p, c.block_size);
      vexa_thread_hazardous_try_free_all();
    };
    std::vector<void*> slots = fill();
    std::set<uintptr_t> blocks;
    for (void* p : slots) blocks.insert((uintptr_t)p & ~(uintptr_t)(c.block_size - 1));
    empty(slots);
    // Descriptor batches may be mapped once on top (less than a block here).
    EXPECT_GE(mapped(), before + (uint64_t)c.kept * c.block_size);
    EXPECT_LT(mapped(), before + (uint64_t)(c.kept + 1) * c.block_size);
    uint64_t kept = mapped();
    slots = fill();
    size_t reused = 0;
    for (void* p : slots) reused += blocks.count((uintptr_t)p & ~(uintptr_t)(c.block_size - 1));
    EXPECT_GE(reused, 2u * c.kept);  // both slots of every kept block
    EXPECT_EQ(mapped(), kept + (uint64_t)(c.blocks - c.kept) * c.block_size);
    empty(slots);
    vexa_lock_free_allocator_release_kept_blocks(&heap);
    EXPECT_LT(mapped(), before + c.block_size);
  }
}

// Runs body on a new thread with hazard pointers and waits for it to end.
template <class Body>
void on_own_thread(Body body) {
  std::thread([&] {
    vexa_test::attach_hazard_pointers();
    body();
  }).join();
}

// A slot in a thread's cache counts as allocated: no other thread gets it
// while its thread runs, and its thread gets it back first.
TEST_F(LockFreeAllocTest, CachedSlotStaysWithItsThread) {
  VexaLockFreeAllocSizeClass sc;
  VexaLockFreeAllocator heap;
  vexa_lock_free_allocator_init_size_class(&sc, 32, 4096);
  vexa_lock_free_allocator_init_allocator(&heap, &sc, VEXA_MEM_ACCOUNT_SGEN_INTERNAL);
  vexa_lock_free_allocator_cache_per_thread(&heap, 4);
  on_own_thread([&] {
    void* keep = vexa_lock_free_alloc(&heap);
    void* cached = vexa_lock_free_alloc(&heap);
    vexa_lock_free_free(cached, 4096);
    void* other = nullptr;
    on_own_thread([&] { other = vexa_lock_free_alloc(&heap); });
    EXPECT_NE(other, cached);
    EXPECT_EQ(vexa_lock_free_alloc(&heap), cached);
    for (void* p : {keep, cached, other}) vexa_lock_free_free(p, 4096);
  });
}

// Every cached slot returns to its allocator: when a full cache overflows,
// when another allocator takes over the cache entry (more allocators than
// entries), and when the thread ends; so emptied blocks are unmapped.
TEST_F(LockFreeAllocTest, CachedSlotsReturnAndEmptyBlocksAreUnmapped) {
  struct Case {
    int heaps;
    unsigned cache;
  } cases[] = {{1, 16}, {1, 2}, {40, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heaps);
    std::vector<VexaLockFreeAllocSizeClass> scs(c.heaps);
    std::vector<VexaLockFreeAllocator> heaps(c.heaps);
    for (int h = 0; h < c.heaps; ++h) {
      vexa_lock_free_allocator_init_size_class(&scs[h], 64, 4096);
      vexa_lock_free_allocator_init_allocator(&heaps[h], &scs[h], VEXA_MEM_ACCOUNT_SGEN_DEBUGGING);
      vexa_lock_free_allocator_cache_per_thread(&heaps[h], c.cache);
    }
    auto mapped = [] { return vexa_valloc_get_allocation_count(VEXA_MEM_ACCOUNT_SGEN_DEBUGGING); };
    uint64_t before = mapped();
    on_own_thread([&] {
      for (int round = 0; round < 2; ++round) {
        std::vector<std::vector<void*>> slots(c.heaps);
        std::set<void*> distinct;
        for (int h = 0; h < c.heaps; ++h)
          for (int i = 0; i < 150; ++i) {  // three blocks of 63 slots
            slots[h].push_back(vexa_lock_free_alloc(&heaps[h]));
            distinct.insert(slots[h].back());
          }
        EXPECT_EQ(distinct.size(), 150u * c.heaps);
        for (int h = 0; h < c.heaps; ++h)
          for (void* p : slots[h]) vexa_lock_free_free(p, 4096);
      }
    });
    vexa_thread_hazardous_try_free_all();
    // Only descriptor batches (mapped once, kept) remain beyond what was there before.
    EXPECT_LT(mapped(), before + 4096 * 3);
  }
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
