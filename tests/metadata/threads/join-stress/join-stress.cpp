// Runtime threads started and ending in numbers while another thread joins
// the ended ones, as the finaliser thread does, and thread creation joins
// them too; half the starters join their thread through the managed join.
// The registry's detach-with-lock hands each runtime thread to the join
// tables, as the collector does. Every native thread must be joined exactly
// once (ThreadSanitizer reports one never joined; a second join of the same
// thread would fail), and the tables end empty.
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "metadata/gc-client/joinable-threads.h"
#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-join.h"
#include "metadata/threads/thread-record.h"
#include "support/fake-thread-hooks.h"
#include "../thread-record-fixture.h"
#include "utils/thread-hooks.h"

namespace {

void hand_over(VexaThreadInfo* info) { vexa_threads_add_joinable_runtime_thread(info); }

void install_hooks() {
  fake_thread_hooks::init_registry();
  static VexaThreadInfoCallbacks table = *fake_thread_hooks::runtime_services_callbacks();
  table.thread_detach_with_lock = hand_over;
  vexa_thread_info_callbacks_init(&table);
}

void count_run(void* arg) { static_cast<std::atomic<int>*>(arg)->fetch_add(1); }

TEST(JoinStress, ThreadsStartAndEndWhileJoinersReclaimThem) {
  install_hooks();
  constexpr int kStarters = 8, kRounds = 30;
  std::atomic<int> runs{0};
  std::atomic<bool> stop{false};
  std::thread joiner([&] {
    vexa_thread_info_attach();
    while (!stop.load()) {
      vexa_threads_join_threads();
      std::this_thread::yield();
    }
    vexa_thread_info_detach();
  });
  std::vector<std::thread> starters;
  for (int s = 0; s < kStarters; s++) {
    starters.emplace_back([&, s] {
      vexa_thread_info_attach();
      for (int i = 0; i < kRounds; i++) {
        VexaInternalThread t{};
        vexa_thread_init_record(&t);
        ASSERT_TRUE(vexa_thread_create_for_record(&t, count_run, &runs, 0, 0));
        if (s % 2 == 0) {
          VexaError error;
          error_init(&error);
          EXPECT_TRUE(vexa_thread_join_managed(&t, -1, &error));
        } else {
          EXPECT_EQ(vexa_thread_info_wait_one_handle(t.thread_handle, VEXA_INFINITE_WAIT, false), 0);
        }
        vexa_thread_free_internal(&t);
      }
      vexa_thread_info_detach();
    });
  }
  for (auto& s : starters) s.join();
  stop = true;
  joiner.join();
  // A thread may be seen ended a moment before it leaves the collector.
  for (int i = 0; i < 20000 && vexa_threads_pending_joinable_count() != 0; ++i) usleep(100);
  EXPECT_EQ(vexa_threads_pending_joinable_count(), 0);
  vexa_threads_join_threads();
  EXPECT_EQ(vexa_threads_joinable_count(), 0);
  EXPECT_EQ(runs.load(), kStarters * kRounds);
  discard_exit_notifications();
}

}  // namespace
