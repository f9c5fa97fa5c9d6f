// Threads waiting for pending finalisers while others wake the finaliser
// loop: every wait returns, and each returns only after a pass that began
// after it asked. The threads are the test's own and joined by it.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "metadata/threads/finalizer-handshake.h"
#include "metadata/threads/thread-globals.h"
#include "support/fake-collector-services.h"
#include "support/fake-thread-hooks.h"
#include "../thread-record-fixture.h"

namespace {

TEST(FinalizerStress, WaitersAndWakeUpsAgainstTheLoop) {
  fake_thread_hooks::init_registry();
  vexa_thread_info_attach();
  vexa_finalizer_handshake_init();
  fake_collector_services::pending_finalizers = true;
  Record stand_in;  // the finaliser thread's object; the loop below runs its passes
  stand_in.t.state_bits = VEXA_THREAD_STATE_UNSTARTED;
  vexa_finalizer_set_thread(&stand_in.t);

  std::atomic<bool> stop{false};
  std::atomic<int> passes_started{0};
  std::thread loop([&] {
    vexa_thread_info_attach();
    bool wait = true;
    while (!stop.load()) {
      vexa_finalizer_wait_for_work(wait);
      passes_started.fetch_add(1);
      wait = vexa_finalizer_end_pass();
    }
    vexa_thread_info_detach();
  });

  constexpr int kWaiters = 4, kWaits = 25, kNotifiers = 2, kNotifies = 200;
  std::atomic<int> returned{0};
  std::atomic<int> early{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kWaiters; ++i)
    threads.emplace_back([&] {
      vexa_thread_info_attach();
      for (int k = 0; k < kWaits; ++k) {
        const int asked_at = passes_started.load();
        ves_icall_System_GC_WaitForPendingFinalizers();
        if (passes_started.load() <= asked_at) early.fetch_add(1);
        returned.fetch_add(1);
      }
      vexa_thread_info_detach();
    });
  for (int i = 0; i < kNotifiers; ++i)
    threads.emplace_back([] {
      for (int k = 0; k < kNotifies; ++k) vexa_gc_finalize_notify();
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(returned.load(), kWaiters * kWaits);
  EXPECT_EQ(early.load(), 0) << "a wait returned before any pass that began after it";

  stop = true;
  vexa_gc_finalize_notify();
  loop.join();
  while (!vexa_finalizer_end_pass()) {
  }
  vexa_finalizer_set_thread(nullptr);
  fake_collector_services::pending_finalizers = false;
  vexa_thread_info_detach();
}

}  // namespace
