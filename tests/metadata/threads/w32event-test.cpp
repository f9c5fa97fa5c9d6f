// The wait-handle table and its events: automatic and manual reset, timeout
// 0, alerted waits through the registry's interrupt token, reference misuse,
// and growth past one segment.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "metadata/threads/w32event.h"
#include "support/fake-thread-hooks.h"

namespace {

using namespace std::chrono_literals;

// Drives events through the shared handle table: each is created as an opaque handle, waited on
// with a timeout in milliseconds and an alertable flag, and closed to give up its reference. An
// automatic event is consumed by the wait it satisfies, while a manual one stays set. Alertable
// waits also end when the waiting thread's registry entry is interrupted, which needs that thread
// to be attached first. The table keeps the records, so a closed handle can still be recognised
// and refused.
class W32EventTest : public testing::Test {
 protected:
  void SetUp() override {
    fake_thread_hooks::init_registry();
    vexa_w32handle_init();
    vexa_w32event_init();
  }
};

TEST_F(W32EventTest, AutomaticAndManualReset) {
  // The first argument selects manual reset, the second the initial state.
  void* automatic = vexa_w32event_create(false, false);
  void* manual = vexa_w32event_create(true, true);
  ASSERT_NE(automatic, nullptr);
  EXPECT_EQ(vexa_w32handle_wait_one(automatic, 0, false), VEXA_W32HANDLE_WAIT_RET_TIMEOUT) << "unset: no blocking";
  vexa_w32event_set(automatic);
  vexa_w32event_set(automatic);
  EXPECT_EQ(vexa_w32handle_wait_one(automatic, 0, false), VEXA_W32HANDLE_WAIT_RET_SUCCESS_0);
  EXPECT_EQ(vexa_w32handle_wait_one(automatic, 0, false), VEXA_W32HANDLE_WAIT_RET_TIMEOUT)
      << "two sets before a wait release one waiter";
  // Three waits in a row succeed because a satisfied wait does not reset a manual event.
  for (int i = 0; i < 3; i++) EXPECT_EQ(vexa_w32handle_wait_one(manual, 0, false), VEXA_W32HANDLE_WAIT_RET_SUCCESS_0);
  void* initially_set = vexa_w32event_create(false, true);
  EXPECT_EQ(vexa_w32handle_wait_one(initially_set, 0, false), VEXA_W32HANDLE_WAIT_RET_SUCCESS_0);
  EXPECT_EQ(vexa_w32handle_wait_one(initially_set, 0, false), VEXA_W32HANDLE_WAIT_RET_TIMEOUT);
  for (void* h : {automatic, manual, initially_set}) EXPECT_TRUE(vexa_w32handle_close(h));
}

TEST_F(W32EventTest, AWaiterWakesOnSetAndATimedWaitRunsOut) {
  void* e = vexa_w32event_create(false, false);
  std::thread setter([&] {
    std::this_thread::sleep_for(10ms);
    vexa_w32event_set(e);
  });
  // The order of set and wait does not matter: a set that comes first stays pending on the event
  // and satisfies this wait at once.
  EXPECT_EQ(vexa_w32handle_wait_one(e, VEXA_W32HANDLE_INFINITE, false), VEXA_W32HANDLE_WAIT_RET_SUCCESS_0);
  setter.join();
  // The wait above consumed the signal, so this one has to run its full 20 ms.
  EXPECT_EQ(vexa_w32handle_wait_one(e, 20, false), VEXA_W32HANDLE_WAIT_RET_TIMEOUT);
  vexa_w32event_close(e);
}

TEST_F(W32EventTest, AnAlertableWaitEndsWhenTheThreadIsInterrupted) {
  // Nobody sets this event, so an infinite wait on it can end by an interruption alone.
  void* e = vexa_w32event_create(true, false);
  std::thread waiter([&] {
    VexaThreadInfo* info = vexa_thread_info_attach();
    // Interrupted before it waits.
    vexa_thread_info_self_interrupt();
    EXPECT_EQ(vexa_w32handle_wait_one(e, VEXA_W32HANDLE_INFINITE, true), VEXA_W32HANDLE_WAIT_RET_ALERTED);
    // The request stays pending after the alerted wait; without clearing it the next alertable
    // wait would end at once and prove nothing about the other thread.
    vexa_thread_info_clear_self_interrupt();
    // Interrupted by another thread while it waits.
    std::atomic<bool> done{false};
    std::thread interrupter([&] {
      // Repeats until the wait has returned, so the test needs no signal telling when the waiter
      // has actually blocked.
      while (!done) {
        std::this_thread::sleep_for(2ms);
        vexa_thread_info_finish_interrupt(vexa_thread_info_prepare_interrupt(info));
      }
    });
    EXPECT_EQ(vexa_w32handle_wait_one(e, VEXA_W32HANDLE_INFINITE, true), VEXA_W32HANDLE_WAIT_RET_ALERTED);
    done = true;
    // Joined before the clear, so no late interruption can arrive afterwards, and before the
    // detach, so info is not used once the thread has left the registry.
    interrupter.join();
    vexa_thread_info_clear_self_interrupt();
    // A non-alertable wait is not ended by an interruption.
    EXPECT_EQ(vexa_w32handle_wait_one(e, 10, false), VEXA_W32HANDLE_WAIT_RET_TIMEOUT);
    vexa_thread_info_detach();
  });
  waiter.join();
  VexaW32Handle* h;
  ASSERT_TRUE(vexa_w32handle_lookup_and_ref(e, &h));
  // One reference is from the creation and one from the lookup just above; a leaked one would make
  // it 3.
  EXPECT_EQ(h->ref, 2) << "the interrupt's extra reference was dropped";
  vexa_w32handle_unref(h);
  vexa_w32event_close(e);
}

TEST_F(W32EventTest, ClosedAndInvalidHandles) {
  void* e = vexa_w32event_create(false, false);
  // Duplicating returns the same handle with one more reference, so it takes two closes to free
  // the record and the third is refused.
  void* dup = vexa_w32handle_duplicate(static_cast<VexaW32Handle*>(e));
  EXPECT_EQ(dup, e);
  EXPECT_TRUE(vexa_w32handle_close(e));
  EXPECT_TRUE(vexa_w32handle_close(dup));
  EXPECT_FALSE(vexa_w32handle_close(e)) << "a freed record";
  EXPECT_FALSE(vexa_w32handle_close(VEXA_W32HANDLE_INVALID));
  EXPECT_EQ(vexa_w32handle_wait_one(e, 0, false), VEXA_W32HANDLE_WAIT_RET_FAILED);
  EXPECT_EQ(vexa_w32handle_wait_one(VEXA_W32HANDLE_INVALID, 0, false), VEXA_W32HANDLE_WAIT_RET_FAILED);
  vexa_w32event_set(e);  // a warning, nothing else
}

TEST_F(W32EventTest, TheTableGrowsAndReusesFreedRecordsAfterTheScan) {
  std::vector<void*> live;
  // Creates one event more than a segment has slots, so a second segment is needed wherever the
  // cursor started.
  for (int i = 0; i <= VEXA_W32HANDLE_SLOTS_PER_SEGMENT; i++) live.push_back(vexa_w32event_create(false, false));
  EXPECT_GE(vexa_w32handle_segment_count(), 2);
  // A record freed behind the cursor is not taken while free records lie ahead.
  void* freed = live[live.size() / 2];
  vexa_w32event_close(freed);
  // Taken out of the list so that the closing loop does not close it a second time.
  live.erase(live.begin() + live.size() / 2);
  void* next = vexa_w32event_create(false, false);
  EXPECT_NE(next, freed);
  live.push_back(next);
  for (void* h : live) vexa_w32event_close(h);
}

TEST(W32EventDeathTest, DroppingAReferenceAtZeroStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  vexa_w32handle_init();
  vexa_w32event_init();
  // The close drops the sole reference and frees the record. Writing the type back makes it pass
  // for an event again, so the unref gets as far as the count check.
  EXPECT_DEATH(
      {
        void* e = vexa_w32event_create(false, false);
        VexaW32Handle* h = static_cast<VexaW32Handle*>(e);
        vexa_w32handle_close(e);
        h->type = VEXA_W32TYPE_EVENT;  // a stale record used again
        vexa_w32handle_unref(h);
      },
      "has ref 0, it should be >= 1");
}

}  // namespace
