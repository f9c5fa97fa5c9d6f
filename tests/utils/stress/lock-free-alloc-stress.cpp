// Lock-free allocator under contention: slots are never handed out twice,
// frees from other threads are accepted, and emptied blocks are returned; also
// with per-thread slot caches, and when blocks' anchors keep coming back to
// earlier values.
#include <gtest/gtest.h>
#include <string.h>

#include "stress-support.h"
#include "utils/lock-free-alloc.h"
#include "utils/lock-free-array-queue.h"
#include "utils/valloc.h"

namespace {

struct SizeCase {
  unsigned slot_size, block_size, keep;  // keep: empty blocks the allocator keeps mapped
  unsigned cache = 0;                    // slots each thread may cache
};

class LockFreeAllocStress : public ::testing::TestWithParam<SizeCase> {};

TEST_P(LockFreeAllocStress, SlotsAreExclusiveAcrossThreads) {
  constexpr int kThreads = 6;
  SizeCase c = GetParam();
  VexaLockFreeAllocSizeClass sc;
  VexaLockFreeAllocator heap;
  vexa_lock_free_allocator_init_size_class(&sc, c.slot_size, c.block_size);
  vexa_lock_free_allocator_init_allocator(&heap, &sc, VEXA_MEM_ACCOUNT_SGEN_INTERNAL);
  vexa_lock_free_allocator_keep_empty_blocks(&heap, c.keep);
  if (c.cache) vexa_lock_free_allocator_cache_per_thread(&heap, c.cache);
  // Slots handed between threads, to be freed by another thread than the one that allocated them.
  VexaLockFreeArrayQueue handoff = VEXA_LOCK_FREE_ARRAY_QUEUE_INIT(sizeof(void*), VEXA_MEM_ACCOUNT_OTHER);
  std::atomic<bool> corrupt{false};
  vexa_stress::run_threads(kThreads, [&](int t) {
    std::vector<unsigned char*> mine;
    vexa_stress::Budget budget(vexa_stress::kBudget, 2000);
    unsigned step = 0;
    while (budget.more()) {
      ++step;
      if (mine.size() < 200 && (step % 3 != 0 || mine.empty())) {
        auto* p = (unsigned char*)vexa_lock_free_alloc(&heap);
        memset(p, t + 1, c.slot_size);
        mine.push_back(p);
      } else {
        unsigned char* p = mine.back();
        mine.pop_back();
        for (unsigned i = 0; i < c.slot_size; ++i)
          if (p[i] != t + 1) corrupt = true;
        if (step % 2) {
          memset(p, 0xFF, c.slot_size);
          vexa_lock_free_array_queue_push(&handoff, &p);
        } else {
          vexa_lock_free_free(p, c.block_size);
        }
      }
      void* other;
      if (step % 5 == 0 && vexa_lock_free_array_queue_pop(&handoff, &other)) vexa_lock_free_free(other, c.block_size);
    }
    for (unsigned char* p : mine) vexa_lock_free_free(p, c.block_size);
  });
  // On a thread of its own, whose cache goes back to the allocator when it ends.
  vexa_stress::run_threads(1, [&](int) {
    void* other;
    while (vexa_lock_free_array_queue_pop(&handoff, &other)) vexa_lock_free_free(other, c.block_size);
  });
  vexa_thread_hazardous_try_free_all();
  vexa_lock_free_allocator_release_kept_blocks(&heap);
  EXPECT_FALSE(corrupt.load());
}

INSTANTIATE_TEST_SUITE_P(SizeClasses, LockFreeAllocStress,
                         ::testing::Values(SizeCase{16, 4096, 0}, SizeCase{64, 16384, 0}, SizeCase{512, 4096, 0},
                                           SizeCase{512, 4096, 4}, SizeCase{64, 16384, 2},
                                           SizeCase{16, 4096, 0, 16}, SizeCase{512, 4096, 2, 2}));

// Threads taking two slots and giving them back in the other order, from a
// size class of three-slot blocks: the anchor of the block being allocated
// from returns to the same first-free slot and count again and again, the
// pattern where a reservation made against a stale anchor would succeed (ABA)
// and hand a taken slot out a second time.
TEST(LockFreeAllocStressAba, AnchorsReturningToAnEarlierValueHandOutNoSlotTwice) {
  constexpr int kThreads = 8;
  constexpr unsigned kSlot = 1360, kBlock = 4096;
  VexaLockFreeAllocSizeClass sc;
  VexaLockFreeAllocator heap;
  vexa_lock_free_allocator_init_size_class(&sc, kSlot, kBlock);
  vexa_lock_free_allocator_init_allocator(&heap, &sc, VEXA_MEM_ACCOUNT_SGEN_INTERNAL);
  vexa_lock_free_allocator_keep_empty_blocks(&heap, 16);
  std::atomic<bool> corrupt{false};
  vexa_stress::run_threads(kThreads, [&](int t) {
    const auto owner = (unsigned char)(t + 1);
    auto take = [&] {
      auto* p = (unsigned char*)vexa_lock_free_alloc(&heap);
      memset(p, owner, 64);
      return p;
    };
    auto give_back = [&](unsigned char* p) {
      for (unsigned i = 0; i < 64; ++i)
        if (p[i] != owner) corrupt = true;
      vexa_lock_free_free(p, kBlock);
    };
    vexa_stress::Budget budget(vexa_stress::kBudget, 5000);
    while (budget.more()) {
      unsigned char* a = take();
      unsigned char* b = take();
      give_back(b);
      give_back(a);
    }
  });
  vexa_thread_hazardous_try_free_all();
  vexa_lock_free_allocator_release_kept_blocks(&heap);
  EXPECT_FALSE(corrupt.load());
}

}  // namespace
