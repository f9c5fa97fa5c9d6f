// Interruption requests: the word's bits, the global counter, protected
// blocks, withdrawal at detach and self-suspension.
#include <thread>

#include <gtest/gtest.h>

#include "metadata/threads/interruption.h"
#include "support/fake-thread-hooks.h"
#include "utils/os-event.h"

namespace {

// The counter is shared by the whole process, so each test that checks it takes the value at its
// start as a base and compares differences.
int32_t counter() { return std::atomic_ref<int32_t>(vexa_thread_interruption_request_flag).load(); }

// A thread record with the fields interruption uses.
struct ThreadRecord {
  // The record points into itself: longlived, synch_cs and suspended are reached through stored
  // addresses, so a copy would still point at the first record's members. Keep it in place for its
  // whole life.
  ThreadRecord() {
    vexa_os_mutex_init_recursive(&synch_cs);
    longlived.ref_count = 2;
    longlived.synch_cs = &synch_cs;
    t.longlived = &longlived;
    vexa_os_event_init(&suspended, true);
    t.suspended = &suspended;
    t.internal_thread = &t;
  }
  ~ThreadRecord() {
    vexa_os_event_destroy(&suspended);
    vexa_os_mutex_destroy(&synch_cs);
  }
  VexaInternalThread t{};
  VexaLongLivedThreadData longlived{};
  VexaOSMutex synch_cs;
  VexaOSEvent suspended;
};

// Two kinds of request count separately. From base, the synchronous one gives base + 1, its repeat
// returns false and adds nothing, and the asynchronous one gives base + 2. Two clears bring it
// back, one request at a time.
TEST(InterruptionTest, RequestsRaiseTheCounterOnceAndConsumptionLowersIt) {
  ThreadRecord r;
  const int32_t base = counter();
  EXPECT_TRUE(vexa_thread_set_interruption_requested(&r.t, true));
  EXPECT_FALSE(vexa_thread_set_interruption_requested(&r.t, true)) << "a second request changes nothing";
  EXPECT_TRUE(vexa_thread_set_interruption_requested(&r.t, false));
  EXPECT_EQ(counter(), base + 2);
  EXPECT_TRUE(vexa_thread_clear_interruption_requested(&r.t));
  EXPECT_EQ(r.t.interruption_word, VEXA_INTERRUPTION_ASYNC) << "the synchronous request goes first";
  EXPECT_TRUE(vexa_thread_clear_interruption_requested(&r.t));
  EXPECT_FALSE(vexa_thread_clear_interruption_requested(&r.t));
  EXPECT_EQ(counter(), base);
}

// Begins nest, so the depth goes to 2 and the asynchronous request stays pending but uncounted.
// The end from 2 to 1 reports nothing; the one from 1 to 0 returns true and adds the single count,
// though two requests were made.
TEST(InterruptionTest, AProtectedBlockHidesAnAsynchronousRequestUntilItEnds) {
  ThreadRecord r;
  const int32_t base = counter();
  vexa_thread_begin_protected_block(&r.t);
  vexa_thread_begin_protected_block(&r.t);
  EXPECT_FALSE(vexa_thread_set_interruption_requested(&r.t, false));
  EXPECT_FALSE(vexa_thread_set_interruption_requested(&r.t, false));
  EXPECT_EQ(counter(), base);
  EXPECT_FALSE(vexa_thread_interruption_deliverable(&r.t));
  EXPECT_FALSE(vexa_thread_clear_interruption_requested(&r.t));
  EXPECT_FALSE(vexa_thread_end_protected_block(&r.t)) << "still inside the outer block";
  EXPECT_EQ(counter(), base);
  EXPECT_TRUE(vexa_thread_end_protected_block(&r.t));
  EXPECT_EQ(counter(), base + 1);
  EXPECT_EQ(vexa_thread_protected_depth(&r.t), 0);

  // A block begun over a deliverable asynchronous request hides it again.
  vexa_thread_begin_protected_block(&r.t);
  // Going from depth 0 to 1 takes back the count made at the last end, base + 1 to base, while the
  // request stays pending; the next end counts it again.
  EXPECT_EQ(counter(), base);
  EXPECT_TRUE(vexa_thread_end_protected_block(&r.t));
  EXPECT_TRUE(vexa_thread_clear_interruption_requested(&r.t));
  EXPECT_EQ(counter(), base);
}

TEST(InterruptionTest, DetachWithdrawsEveryPendingRequest) {
  struct Case {
    // In the fourth case the asynchronous request is hidden by the block and was not counted, so a
    // withdrawal that subtracted one for each pending bit would end below base.
    bool sync, async;
    int depth;
  } cases[] = {{true, false, 0}, {false, true, 0}, {true, true, 0}, {true, true, 1}, {false, false, 0}};
  for (const Case& c : cases) {
    ThreadRecord r;
    const int32_t base = counter();
    for (int i = 0; i < c.depth; i++) vexa_thread_begin_protected_block(&r.t);
    if (c.sync) vexa_thread_set_interruption_requested(&r.t, true);
    if (c.async) vexa_thread_set_interruption_requested(&r.t, false);
    vexa_thread_withdraw_interruptions(&r.t);
    EXPECT_EQ(counter(), base) << c.sync << c.async << c.depth;
    EXPECT_EQ(r.t.interruption_word & (VEXA_INTERRUPTION_SYNC | VEXA_INTERRUPTION_ASYNC), 0u);
  }
}

TEST(InterruptionTest, ASelfSuspendedThreadIsNoLongerMarkedSuspendedWhenItRuns) {
  fake_thread_hooks::init_registry();
  ThreadRecord r;
  std::thread t([&] {
    vexa_thread_info_attach();
    // The call is entered with the record's mutex held, and the thread has no unlock of its own
    // afterwards.
    vexa_os_mutex_lock(&r.synch_cs);
    r.t.state_bits = VEXA_THREAD_STATE_SUSPEND_REQUESTED | VEXA_THREAD_STATE_BACKGROUND;
    vexa_thread_self_suspend_internal(&r.t);
    vexa_thread_info_detach();
  });
  // The join orders the thread's plain writes before the reads below.
  t.join();
  EXPECT_EQ(r.t.state_bits, VEXA_THREAD_STATE_BACKGROUND);
  EXPECT_EQ(r.t.self_suspended, 0);
}

TEST(InterruptionDeathTest, ProtectedBlockUnderflowStops) {
  // The threadsafe style runs the death test in a freshly executed process, which does not depend
  // on what threads the earlier tests started. A new record has depth 0, so one end would make it
  // -1.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ThreadRecord r;
  EXPECT_DEATH(vexa_thread_end_protected_block(&r.t), "new_val >= 0");
}

}  // namespace
