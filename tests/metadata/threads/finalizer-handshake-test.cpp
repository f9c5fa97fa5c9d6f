// The finaliser thread's wake-ups and the handshake of
// GC.WaitForPendingFinalizers, over a stand-in finaliser loop: wake-ups
// posted during a pass make it run again at once, the waiter returns after a
// pass that ends with none pending, an interrupted waiter stops waiting, and
// the calls that return at once post nothing.
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "metadata/threads/finalizer-handshake.h"
#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-globals.h"
#include "support/fake-collector-services.h"
#include "support/fake-thread-hooks.h"
#include "thread-record-fixture.h"

namespace {

using namespace std::chrono_literals;

class FinalizerHandshakeTest : public testing::Test {
 protected:
  void SetUp() override {
    fake_thread_hooks::init_registry();
    vexa_thread_info_attach();
    vexa_finalizer_handshake_init();
    drain();
  }
  void TearDown() override {
    vexa_finalizer_set_thread(nullptr);
    fake_collector_services::pending_finalizers = false;
    drain();
    vexa_thread_info_detach();
  }
  // Takes every pending wake-up; answers how many there were.
  static int drain() {
    int taken = 0;
    while (!vexa_finalizer_end_pass()) ++taken;
    return taken;
  }
};

TEST_F(FinalizerHandshakeTest, WakeUpsDuringAPassRunFurtherPassesWithoutWaiting) {
  vexa_gc_finalize_notify();
  vexa_finalizer_wait_for_work(true);  // the wake-up that starts the pass
  vexa_gc_finalize_notify();
  vexa_gc_finalize_notify();
  EXPECT_FALSE(vexa_finalizer_end_pass()) << "second pass at once";
  EXPECT_FALSE(vexa_finalizer_end_pass()) << "third pass at once";
  EXPECT_TRUE(vexa_finalizer_end_pass()) << "then wait, reporting pending_done";
}

TEST_F(FinalizerHandshakeTest, SemaphoreWaits) {
  VexaOSSemaphore sem;
  vexa_os_sem_init(&sem, 0);
  struct Case {
    int posts, ms, expected;
  } cases[] = {{0, 0, VEXA_SEM_TIMEDWAIT_RET_TIMEDOUT},
               {1, 0, VEXA_SEM_TIMEDWAIT_RET_SUCCESS},
               {0, 20, VEXA_SEM_TIMEDWAIT_RET_TIMEDOUT},
               {1, -1, VEXA_SEM_TIMEDWAIT_RET_SUCCESS},
               {2, 20, VEXA_SEM_TIMEDWAIT_RET_SUCCESS}};
  for (const Case& c : cases) {
    for (int i = 0; i < c.posts; ++i) vexa_os_sem_post(&sem);
    EXPECT_EQ(vexa_coop_sem_timedwait(&sem, c.ms, 0), c.expected) << c.posts << " posts, " << c.ms << " ms";
    while (vexa_coop_sem_timedwait(&sem, 0, 0) == VEXA_SEM_TIMEDWAIT_RET_SUCCESS) {
    }
  }
  vexa_os_sem_destroy(&sem);
}

TEST_F(FinalizerHandshakeTest, HazardQueuePressureWakesOnceUntilCleared) {
  vexa_finalizer_clear_pulsed();
  vexa_finalizer_hazard_queue_size(19);
  EXPECT_EQ(drain(), 0) << "below 20 nodes";
  vexa_finalizer_hazard_queue_size(20);
  vexa_finalizer_hazard_queue_size(40);
  EXPECT_EQ(drain(), 1) << "one outstanding wake-up";
  vexa_finalizer_clear_pulsed();
  vexa_finalizer_hazard_queue_size(25);
  EXPECT_EQ(drain(), 1);
  vexa_finalizer_clear_pulsed();
}

TEST_F(FinalizerHandshakeTest, WaitReturnsAtOnceWithoutWorkOrThread) {
  Record finalizer;  // never started
  finalizer.t.state_bits = VEXA_THREAD_STATE_UNSTARTED;
  struct Case {
    const char* what;
    bool pending;
    VexaInternalThread* thread;
  } cases[] = {{"no pending finalisers", false, &finalizer.t}, {"no finaliser thread", true, nullptr}};
  for (const Case& c : cases) {
    fake_collector_services::pending_finalizers = c.pending;
    vexa_finalizer_set_thread(c.thread);
    ves_icall_System_GC_WaitForPendingFinalizers();
    EXPECT_EQ(drain(), 0) << c.what << ": nothing posted";
  }
}

// The finaliser thread itself never waits for its own passes.
void wait_on_own_thread(void* done) {
  vexa_finalizer_set_thread(vexa_thread_internal_current());
  ves_icall_System_GC_WaitForPendingFinalizers();
  static_cast<std::atomic<bool>*>(done)->store(true);
}

TEST_F(FinalizerHandshakeTest, WaitOnTheFinalizerThreadReturnsAtOnce) {
  fake_collector_services::pending_finalizers = true;
  Record own;
  std::atomic<bool> done{false};
  ASSERT_TRUE(vexa_thread_create_for_record(&own.t, wait_on_own_thread, &done, 0, 0));
  // Its handle is signalled once it has detached, which queued its exit
  // notification and woke the finaliser for it.
  EXPECT_EQ(vexa_thread_info_wait_one_handle(own.t.thread_handle, VEXA_INFINITE_WAIT, false), 0);
  EXPECT_TRUE(done.load());
  EXPECT_EQ(drain(), 1) << "the detach's wake-up alone: the wait posted nothing";
  discard_exit_notifications();
}

struct Loop {
  std::atomic<bool> stop{false};
  std::atomic<int> passes{0};
};

// The finaliser's loop without duties: each pass is counted.
void finalizer_loop(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  bool wait = true;
  while (!loop->stop.load()) {
    vexa_finalizer_wait_for_work(wait);
    loop->passes.fetch_add(1);
    wait = vexa_finalizer_end_pass();
  }
}

TEST_F(FinalizerHandshakeTest, WaiterReturnsAfterAPassEndsWithNothingPending) {
  fake_collector_services::pending_finalizers = true;
  Record finalizer;
  Loop loop;
  ASSERT_TRUE(vexa_thread_create_for_record(&finalizer.t, finalizer_loop, &loop, 0, 0));
  vexa_finalizer_set_thread(&finalizer.t);
  for (int round = 1; round <= 3; ++round) {
    const int before = loop.passes.load();
    ves_icall_System_GC_WaitForPendingFinalizers();
    EXPECT_GT(loop.passes.load(), before) << "round " << round;
  }
  loop.stop = true;
  vexa_gc_finalize_notify();
  // The handle is signalled once the thread has detached entirely (leaving the
  // thread table comes earlier, before the record's events are released).
  EXPECT_EQ(vexa_thread_info_wait_one_handle(finalizer.t.thread_handle, VEXA_INFINITE_WAIT, false), 0);
}

TEST_F(FinalizerHandshakeTest, InterruptedWaiterStopsWaiting) {
  fake_collector_services::pending_finalizers = true;
  Record idle;  // a finaliser thread that never runs a pass
  idle.t.state_bits = VEXA_THREAD_STATE_UNSTARTED;
  vexa_finalizer_set_thread(&idle.t);
  std::atomic<VexaThreadInfo*> waiter{nullptr};
  std::atomic<bool> returned{false};
  std::thread t([&] {
    VexaThreadInfo* info = vexa_thread_info_attach();
    waiter = info;
    ves_icall_System_GC_WaitForPendingFinalizers();
    returned = true;
    vexa_thread_info_clear_self_interrupt();
    vexa_thread_info_detach();
  });
  while (!waiter.load()) std::this_thread::sleep_for(1ms);
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(returned.load());
  vexa_thread_info_finish_interrupt(vexa_thread_info_prepare_interrupt(waiter.load()));
  t.join();
  EXPECT_TRUE(returned.load());
}

}  // namespace
