// Concurrency stress of the thread services (also run under ThreadSanitizer):
// threads starting and being joined while others attach and detach, and
// events set and waited on from many threads.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-name.h"
#include "metadata/threads/thread-record.h"
#include "metadata/threads/w32event.h"
#include "support/fake-thread-hooks.h"

namespace {

void count_run(void* arg) { static_cast<std::atomic<int>*>(arg)->fetch_add(1); }

TEST(ThreadsStress, StartingJoiningAttachingAndDetaching) {
  fake_thread_hooks::init_registry();
  constexpr int kThreads = 8, kRounds = 25;
  std::atomic<int> runs{0};
  const int32_t before = vexa_threads_count();
  std::vector<std::thread> workers;
  for (int w = 0; w < kThreads; w++) {
    workers.emplace_back([&, w] {
      vexa_thread_info_attach();
      for (int i = 0; i < kRounds; i++) {
        VexaInternalThread t{};
        vexa_thread_init_record(&t);
        if (w % 2 == 0) {
          // A runtime thread started and joined through its handle.
          ASSERT_TRUE(vexa_thread_create_for_record(&t, count_run, &runs, 0, 0));
          EXPECT_EQ(vexa_thread_info_wait_one_handle(t.thread_handle, VEXA_INFINITE_WAIT, false), 0);
        } else {
          // The calling thread itself attaches and detaches.
          ASSERT_TRUE(vexa_thread_attach_internal(&t, false));
          vexa_thread_set_state(&t, VEXA_THREAD_STATE_BACKGROUND);
          vexa_thread_detach_internal(&t);
          runs.fetch_add(1);
        }
        vexa_thread_free_internal(&t);
      }
      vexa_thread_info_detach();
    });
  }
  for (auto& w : workers) w.join();
  EXPECT_EQ(runs.load(), kThreads * kRounds);
  EXPECT_EQ(vexa_threads_count(), before);
}

TEST(ThreadsStress, EventsSetAndWaitedOnFromManyThreads) {
  fake_thread_hooks::init_registry();
  vexa_w32handle_init();
  vexa_w32event_init();
  constexpr int kWaiters = 4, kSignals = 200;
  void* automatic = vexa_w32event_create(false, false);
  std::atomic<int> taken{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> waiters;
  for (int i = 0; i < kWaiters; i++) {
    waiters.emplace_back([&] {
      while (!stop) {
        if (vexa_w32handle_wait_one(automatic, 5, false) == VEXA_W32HANDLE_WAIT_RET_SUCCESS_0) taken.fetch_add(1);
      }
    });
  }
  // Each set releases exactly one waiter: wait until it has been taken before the next.
  for (int s = 0; s < kSignals; s++) {
    vexa_w32event_set(automatic);
    while (taken.load() <= s) std::this_thread::yield();
  }
  stop = true;
  for (auto& w : waiters) w.join();
  EXPECT_EQ(taken.load(), kSignals);
  vexa_w32event_close(automatic);
}

}  // namespace
