// OS events (single and multiple waits, timeouts, alertable waits) and the
// LIFO semaphore.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake-thread-hooks.h"
#include "utils/clocks.h"
#include "utils/lifo-semaphore.h"
#include "utils/os-event.h"

namespace {

using namespace std::chrono_literals;

class OSEventTest : public testing::Test {
 protected:
  void SetUp() override {
    fake_thread_hooks::init_registry();
    for (auto& e : events) vexa_os_event_init(&e, false);
  }
  void TearDown() override {
    // No thread may still be waiting here, since destroying an event that has waiters aborts the
    // process.
    for (auto& e : events) vexa_os_event_destroy(&e);
  }
  VexaOSEvent events[3];
  // The index that a wait for any event returns is a position in this array.
  VexaOSEvent* all[3] = {&events[0], &events[1], &events[2]};
};

TEST_F(OSEventTest, WaitForAnyGivesTheLowestSetEventAndWaitForAllNeedsEveryOne) {
  EXPECT_EQ(vexa_os_event_wait_multiple(all, 3, false, 0, false), VEXA_OS_EVENT_WAIT_RET_TIMEOUT);
  // The higher event is set first, so a result of 1 shows that the choice goes by index and not by
  // the order of setting.
  vexa_os_event_set(&events[2]);
  vexa_os_event_set(&events[1]);
  EXPECT_EQ(vexa_os_event_wait_multiple(all, 3, false, 0, false), 1);
  EXPECT_EQ(vexa_os_event_wait_multiple(all, 3, true, 0, false), VEXA_OS_EVENT_WAIT_RET_TIMEOUT);
  vexa_os_event_set(&events[0]);
  // A wait for all events reports success as 0, not as the index of some event.
  EXPECT_EQ(vexa_os_event_wait_multiple(all, 3, true, 0, false), 0);
  EXPECT_EQ(vexa_os_event_wait_one(&events[1], VEXA_OS_EVENT_INFINITE, false), 0) << "an event stays set";
}

TEST_F(OSEventTest, AWaiterWakesWhenAnotherThreadSetsTheEvent) {
  std::thread setter([&] {
    // The delay makes it likely that the wait has begun, but the result is 1 in either order.
    std::this_thread::sleep_for(10ms);
    vexa_os_event_set(&events[1]);
  });
  EXPECT_EQ(vexa_os_event_wait_multiple(all, 3, false, VEXA_OS_EVENT_INFINITE, false), 1);
  setter.join();
}

TEST_F(OSEventTest, ATimedWaitDoesNotReturnEarly) {
  // Measured on the millisecond tick clock the wait itself counts in.
  int64_t start = vexa_msec_ticks();
  EXPECT_EQ(vexa_os_event_wait_one(&events[0], 30, false), VEXA_OS_EVENT_WAIT_RET_TIMEOUT);
  EXPECT_GE(vexa_msec_ticks() - start, 30);
}

TEST_F(OSEventTest, AlertableWaits) {
  // The test body runs on a thread of its own, so attaching, interrupting and detaching leave the
  // main thread's state alone.
  std::thread t([&] {
    VexaThreadInfo* info = vexa_thread_info_attach();
    // Interrupted before it waits: -1 at once.
    vexa_thread_info_self_interrupt();
    // The event is not set and the timeout is infinite, so only the interrupt can end this wait.
    EXPECT_EQ(vexa_os_event_wait_one(&events[0], VEXA_OS_EVENT_INFINITE, true), VEXA_OS_EVENT_WAIT_RET_ALERTED);
    // The interrupted state lasts until it is cleared; left in place, it would end the next wait
    // before the other thread had done anything.
    vexa_thread_info_clear_self_interrupt();

    // Interrupted by another thread while it waits.
    std::atomic<bool> done{false};
    std::thread interrupter([&] {
      while (!done) {
        std::this_thread::sleep_for(2ms);
        vexa_thread_info_finish_interrupt(vexa_thread_info_prepare_interrupt(info));
      }
    });
    EXPECT_EQ(vexa_os_event_wait_multiple(all, 3, false, VEXA_OS_EVENT_INFINITE, true),
              VEXA_OS_EVENT_WAIT_RET_ALERTED);
    done = true;
    // The interrupter is joined before the state is cleared, so no late interrupt can reach the
    // last wait or use the info after the detach.
    interrupter.join();
    vexa_thread_info_clear_self_interrupt();

    // Not interrupted: the wait's own data is released (checked by the leak checker).
    vexa_os_event_set(&events[2]);
    EXPECT_EQ(vexa_os_event_wait_one(&events[2], 0, true), 0);
    vexa_thread_info_detach();
  });
  t.join();
}

TEST(OSEventDeathTest, Misuse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      ([] {
        VexaOSEvent e;
        vexa_os_event_init(&e, false);
        std::thread([&] { vexa_os_event_wait_one(&e, VEXA_OS_EVENT_INFINITE, false); }).detach();
        // The pause lets the detached thread register as a waiter, which the destroy must then
        // find and count.
        std::this_thread::sleep_for(50ms);
        vexa_os_event_destroy(&e);
      })(),
      "vexa_os_event_destroy: cannot destroy osevent, there are still 1 threads waiting on it");
  EXPECT_DEATH(
      ([] {
        std::vector<VexaOSEvent> es(65);
        std::vector<VexaOSEvent*> ps;
        for (auto& e : es) {
          // All 65 events are set, so the wait itself would succeed at once and only the check on
          // the count can end the process.
          vexa_os_event_init(&e, true);
          ps.push_back(&e);
        }
        vexa_os_event_wait_multiple(ps.data(), 65, false, 0, false);
      })(),
      "nevents <= VEXA_OS_EVENT_WAIT_MAXIMUM_OBJECTS");
}

TEST(LifoSemaphore, ReleasesWakeTheNewestWaiterFirstAndKeepTheRest) {
  fake_thread_hooks::init_registry();
  VexaLifoSemaphore* sem = vexa_lifo_semaphore_init();
  std::vector<int> order;
  std::mutex order_mutex;
  // Each waiter notes its id after waking. The list has its own mutex because two threads append
  // to it.
  auto waiter = [&](int id) {
    EXPECT_TRUE(vexa_lifo_semaphore_timed_wait(sem, -1));
    std::lock_guard<std::mutex> lock(order_mutex);
    order.push_back(id);
  };
  // Counts the queued waiters under the semaphore's own mutex until there are exactly n. This
  // fixes the order of arrival, which starting the threads alone would not.
  auto waiting = [&](int n) {
    for (;;) {
      vexa_os_mutex_lock(&sem->mutex);
      int count = 0;
      for (auto* e = sem->head; e != nullptr; e = e->next) ++count;
      vexa_os_mutex_unlock(&sem->mutex);
      if (count == n) return;
      std::this_thread::yield();
    }
  };
  std::thread older(waiter, 1);
  waiting(1);
  std::thread newer(waiter, 2);
  waiting(2);
  vexa_lifo_semaphore_release(sem, 1);
  // Joining here makes sure that 2 is recorded before the older thread is released; otherwise the
  // two could append in either order.
  newer.join();
  // Two releases meet one waiter: one wakes it and the other stays behind as the single pending
  // signal checked below.
  vexa_lifo_semaphore_release(sem, 2);
  older.join();
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
  EXPECT_EQ(sem->pending_signals, 1u);
  EXPECT_TRUE(vexa_lifo_semaphore_timed_wait(sem, 0)) << "the pending release is taken at once";
  // The pending signal was used up by the wait before, so this one has to time out.
  EXPECT_FALSE(vexa_lifo_semaphore_timed_wait(sem, 10));
  EXPECT_EQ(sem->head, nullptr) << "a timed-out waiter leaves the list";
  vexa_lifo_semaphore_delete(sem);
}

}  // namespace
