// Thread.Interrupt through safe suspension: a thread in an alertable event
// wait, in an alertable sleep or entering a monitor is woken and finds the
// request; one stopped in managed code only gets the request; a guarded
// handler block, a thread that is not waiting, and the calling thread
// itself are left alone.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "metadata/threads/interruption.h"
#include "metadata/threads/monitor.h"
#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-globals.h"
#include "metadata/threads/thread-interrupt.h"
#include "metadata/threads/thread-record.h"
#include "metadata/threads/w32event.h"
#include "monitor-fixture.h"
#include "thread-record-fixture.h"

namespace {

using namespace std::chrono_literals;

// Long enough for any interruption to arrive; a wait that runs out failed.
constexpr uint32_t kLong = 10000;

std::atomic<VexaInterruptSite> answer{VEXA_INTERRUPT_SITE_OUTSIDE_MANAGED};
VexaInterruptSite scripted_site(VexaThreadInfo*) { return answer.load(); }

class ThreadInterruptTest : public testing::Test {
 protected:
  void SetUp() override {
    monitor_test::init();
    vexa_threads_install_interrupt_site_query(scripted_site);
    answer = VEXA_INTERRUPT_SITE_OUTSIDE_MANAGED;
  }
  void TearDown() override { vexa_threads_install_interrupt_site_query(nullptr); }

  // Runs `wait` on a managed thread marked as waiting, interrupts it once it
  // waits, and answers whether the interruption request reached it.
  bool interrupt_while(const std::function<void()>& wait) {
    Record r;
    std::atomic<bool> waiting{false}, requested{false};
    std::thread target([&] {
      // Marked as running managed code, so the registry can suspend it.
      fake_thread_hooks::mark_managed(vexa_thread_info_attach());
      ASSERT_TRUE(vexa_thread_attach_internal(&r.t, false));
      vexa_thread_set_state(&r.t, VEXA_THREAD_STATE_WAIT_SLEEP_JOIN);
      waiting = true;
      wait();
      vexa_thread_clr_state(&r.t, VEXA_THREAD_STATE_WAIT_SLEEP_JOIN);
      requested = vexa_thread_clear_interruption_requested(&r.t);
      vexa_thread_info_clear_self_interrupt();
      vexa_thread_detach_internal(&r.t);
      vexa_thread_info_detach();
    });
    while (!waiting) std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(20ms);  // into the wait
    VexaObject* obj = &r.t.obj;
    VexaError error;
    error_init(&error);
    ves_icall_System_Threading_Thread_Interrupt_internal(&obj, &error);
    EXPECT_TRUE(is_ok(&error));
    target.join();
    return requested;
  }
};

TEST_F(ThreadInterruptTest, WaitsAreWokenAndFindTheRequest) {
  const int32_t before = std::atomic_ref<int32_t>(vexa_thread_interruption_request_flag).load();
  void* event = vexa_w32event_create(true, false);
  EXPECT_TRUE(interrupt_while([&] {
    EXPECT_EQ(vexa_w32handle_wait_one(event, kLong, true), VEXA_W32HANDLE_WAIT_RET_ALERTED);
  })) << "an alertable event wait";
  EXPECT_TRUE(interrupt_while([] {
    bool alerted = false;
    vexa_thread_info_sleep(kLong, &alerted);
    EXPECT_TRUE(alerted);
  })) << "an alertable sleep";
  monitor_test::Obj obj;
  ASSERT_EQ(vexa_monitor_try_enter_internal(obj.p(), 0, false), 1);
  EXPECT_TRUE(interrupt_while([&] {
    EXPECT_EQ(vexa_monitor_try_enter_internal(obj.p(), kLong, true), -1);
  })) << "a monitor entry";
  VexaError error;
  error_init(&error);
  vexa_monitor_exit_internal(obj.p(), &error);
  vexa_w32event_close(event);
  EXPECT_EQ(std::atomic_ref<int32_t>(vexa_thread_interruption_request_flag).load(), before)
      << "each request was consumed";
}

TEST_F(ThreadInterruptTest, InManagedCodeOnlyTheRequestIsRecorded) {
  answer = VEXA_INTERRUPT_SITE_MANAGED;
  void* event = vexa_w32event_create(true, false);
  EXPECT_TRUE(interrupt_while([&] {
    EXPECT_EQ(vexa_w32handle_wait_one(event, 100, true), VEXA_W32HANDLE_WAIT_RET_TIMEOUT) << "not woken";
  }));
  answer = VEXA_INTERRUPT_SITE_HANDLER_BLOCK_GUARDED;
  EXPECT_FALSE(interrupt_while([&] {
    EXPECT_EQ(vexa_w32handle_wait_one(event, 100, true), VEXA_W32HANDLE_WAIT_RET_TIMEOUT);
  }));
  vexa_w32event_close(event);
}

TEST_F(ThreadInterruptTest, ThreadsNotWaitingAndTheCallerAreLeftAlone) {
  Record self;
  vexa_thread_info_attach();
  ASSERT_TRUE(vexa_thread_attach_internal(&self.t, false));
  vexa_thread_set_state(&self.t, VEXA_THREAD_STATE_WAIT_SLEEP_JOIN);
  VexaObject* obj = &self.t.obj;
  VexaError error;
  error_init(&error);
  ves_icall_System_Threading_Thread_Interrupt_internal(&obj, &error);
  EXPECT_FALSE(vexa_thread_interruption_deliverable(&self.t)) << "the calling thread";
  vexa_thread_detach_internal(&self.t);
  vexa_thread_info_detach();

  Record busy;
  std::atomic<bool> attached{false}, done{false};
  std::thread target([&] {
    vexa_thread_info_attach();
    ASSERT_TRUE(vexa_thread_attach_internal(&busy.t, false));
    attached = true;
    while (!done) std::this_thread::sleep_for(1ms);
    vexa_thread_detach_internal(&busy.t);
    vexa_thread_info_detach();
  });
  while (!attached) std::this_thread::sleep_for(1ms);
  VexaObject* busy_obj = &busy.t.obj;
  ves_icall_System_Threading_Thread_Interrupt_internal(&busy_obj, &error);
  EXPECT_FALSE(vexa_thread_interruption_deliverable(&busy.t)) << "not in a wait, sleep or join";
  done = true;
  target.join();
  EXPECT_TRUE(is_ok(&error));
}

}  // namespace
