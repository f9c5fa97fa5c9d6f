// Delayed freeing under concurrency: items queued by several threads are
// freed exactly once, never while a hazard slot names them, and a drain that
// sets aside more protected items than the queue held when it started copes.
#include <gtest/gtest.h>

#include "stress-support.h"
#include "utils/lock-free-array-queue.h"

namespace {

std::atomic<long> protected_frees;  // frees of the pointer while a holder protects it
std::atomic<long> shared_frees;
std::atomic<bool> holder_protects;
int shared_target;

// Nothing is released: the argument is a static int, so the same address can be queued any number
// of times and the callback only counts.
void free_shared(void*) {
  if (holder_protects.load()) protected_frees.fetch_add(1);
  shared_frees.fetch_add(1);
}

TEST(HazardFreeQueueStress, ProtectedItemsSurviveConcurrentDrains) {
  constexpr int kProducers = 3, kDrainers = 2;
  protected_frees = 0;
  shared_frees = 0;
  std::atomic<long> queued{0};
  std::atomic<int> producers_done{0};
  std::atomic<bool> holder_ready{false}, release{false};
  // Thread 0 holds the pointer, threads 1 to 3 queue frees and threads 4 and 5 drain.
  vexa_stress::run_threads(1 + kProducers + kDrainers, [&](int t) {
    VexaHazardPointers* hp = vexa_hazard_pointer_get();
    if (t == 0) {  // the holder
      // The slot is set before the flag is raised, and below the flag drops before the slot is
      // cleared. The flag is therefore true only while the slot protects the pointer, and a free
      // allowed by the clearing is not miscounted.
      vexa_hazard_pointer_set(hp, 0, &shared_target);
      holder_protects = true;
      holder_ready = true;
      while (!release.load()) std::this_thread::yield();
      holder_protects = false;
      vexa_hazard_pointer_clear(hp, 0);
      return;
    }
    while (!holder_ready.load()) std::this_thread::yield();
    if (t <= kProducers) {
      vexa_stress::Budget budget(std::chrono::milliseconds(400), 5000);
      while (budget.more()) {
        vexa_thread_hazardous_queue_free(&shared_target, free_shared);
        queued.fetch_add(1);
      }
      // fetch_add returns the old count, so the last producer sees 2 + 1 == 3 and ends both the
      // holder and the drainers. Until then the pointer stays protected.
      if (producers_done.fetch_add(1) + 1 == kProducers) release = true;
      return;
    }
    while (!release.load()) {
      vexa_thread_hazardous_try_free_all();
      vexa_thread_hazardous_try_free_some();
    }
  });
  EXPECT_EQ(protected_frees.load(), 0);
  // run_threads registers only the threads it starts, so this one needs its own small id before it
  // drains what is left.
  vexa_thread_info_register_small_id();
  vexa_thread_hazardous_try_free_all();
  EXPECT_EQ(shared_frees.load(), queued.load());
}

TEST(LockFreeArrayQueueStress, EveryPushedValuePopsOnce) {
  constexpr int kThreads = 6, kPerThread = 5000;
  VexaLockFreeArrayQueue q = VEXA_LOCK_FREE_ARRAY_QUEUE_INIT(sizeof(int64_t), VEXA_MEM_ACCOUNT_OTHER);
  std::vector<std::atomic<int>> seen(kThreads * kPerThread);
  std::atomic<long> popped{0};
  vexa_stress::run_threads(kThreads, [&](int t) {
    for (int i = 0; i < kPerThread; ++i) {
      // Values are unique and index seen directly: thread 2 at i = 7 pushes 10007, and the largest
      // is 29999.
      int64_t v = t * kPerThread + i;
      vexa_lock_free_array_queue_push(&q, &v);
      int64_t out;
      // Popping only on odd i takes out at most half of the pushes, so the loop after the threads
      // have joined has values left to drain.
      if (i % 2 && vexa_lock_free_array_queue_pop(&q, &out)) {
        seen[out].fetch_add(1);
        popped.fetch_add(1);
      }
    }
  });
  int64_t out;
  while (vexa_lock_free_array_queue_pop(&q, &out)) {
    seen[out].fetch_add(1);
    popped.fetch_add(1);
  }
  EXPECT_EQ(popped.load(), kThreads * kPerThread);
  // The total alone could hide one value popped twice and another lost, so each count is checked.
  for (auto& s : seen) ASSERT_EQ(s.load(), 1);
}

}  // namespace
