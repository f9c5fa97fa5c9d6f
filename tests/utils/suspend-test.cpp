// Suspend policy, GC-safe regions, safepoints and the suspend driver, each
// under the policy it concerns. The policy is fixed once per process, so every
// case runs in a child process (a death-test body that exits 0 on success).
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "suspend-test-helpers.h"
#include "utils/threads-posix.h"

namespace {

using namespace std::chrono_literals;
using suspend_test::Mode;
using suspend_test::Worker;

// Starts the registry under the given policy in a child process and runs the body there; the case
// passes when the child exits with 0. A null policy is handed on unchanged and shows up in failure
// messages as the default policy.
template <typename Body>
void in_child(const char* policy, Body body) {
  // The child leaves through _exit, which skips atexit handlers and static destructors and does
  // not flush stdio, so stdout is flushed by hand first. Threads the body left running end with
  // the process.
  EXPECT_EXIT(
      {
        suspend_test::start_registry(policy);
        body();
        fflush(stdout);
        _exit(0);
      },
      testing::ExitedWithCode(0), "")
      << (policy != nullptr ? policy : "default policy");
}

class SuspendTest : public testing::Test {
 protected:
  // The threadsafe style starts the test binary again for a death statement and runs the test up
  // to that statement, instead of going on from a bare fork. Registry state from one case
  // therefore cannot reach the next.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(SuspendTest, PolicyComesFromTheEnvironment) {
  struct {
    const char* value;
    int policy;
  } rows[] = {{nullptr, VEXA_THREADS_SUSPEND_HYBRID},
              {"hybrid", VEXA_THREADS_SUSPEND_HYBRID},
              {"coop", VEXA_THREADS_SUSPEND_FULL_COOP},
              {"preemptive", VEXA_THREADS_SUSPEND_FULL_PREEMPTIVE}};
  for (auto& row : rows) {
    in_child(row.value, [&] {
      // The predicates are checked against the policy number: the hybrid and cooperative ones must
      // each hold for a single value, while safepoints must be on for all rows but the one whose
      // policy is 1.
      CHILD_CHECK(vexa_threads_suspend_policy() == row.policy);
      CHILD_CHECK(vexa_threads_is_hybrid_suspension_enabled() == (row.policy == 3));
      CHILD_CHECK(vexa_threads_is_cooperative_suspension_enabled() == (row.policy == 2));
      CHILD_CHECK(vexa_threads_are_safepoints_enabled() == (row.policy != 1));
    });
  }
  // Values are matched by case, so "Coop" is refused although "coop" is a valid row above.
  EXPECT_DEATH(suspend_test::start_registry("Coop"),
               "VEXA_THREADS_SUSPEND environment variable set to 'Coop', must be one of coop, hybrid, preemptive.");
  EXPECT_DEATH(suspend_test::start_registry(""), "environment variable set to '', must be one of");
}

TEST_F(SuspendTest, PreemptiveRegionsDoNothing) {
  in_child("preemptive", [&] {
    VexaThreadInfo* self = vexa_thread_info_current();
    VEXA_STACKDATA(sd);
    // With this policy a region makes no state change: entry hands back a null cookie, the thread
    // stays in STATE_RUNNING, and the exit call has to accept that null cookie.
    CHILD_CHECK(vexa_threads_enter_gc_safe_region_internal(&sd) == nullptr);
    CHILD_CHECK(vexa_thread_info_current_state(self) == STATE_RUNNING);
    vexa_threads_exit_gc_safe_region_internal(nullptr, &sd);
    CHILD_CHECK(vexa_threads_enter_gc_unsafe_region_internal(&sd) == nullptr);
    CHILD_CHECK(vexa_threads_enter_gc_safe_region_unbalanced(&sd) == nullptr);
    CHILD_CHECK(vexa_thread_info_current_state(self) == STATE_RUNNING);
  });
  // Polling is different from the region calls: it asserts that blocking transitions are enabled,
  // so reaching a poll under the preemptive policy stops the process.
  EXPECT_DEATH(
      ([&] {
        suspend_test::start_registry("preemptive");
        vexa_threads_state_poll();
      })(),
      "vexa_threads_is_blocking_transition_enabled \\(\\)");
}

TEST_F(SuspendTest, RegionsNestThroughCookies) {
  in_child("hybrid", [&] {
    VexaThreadInfo* self = vexa_thread_info_current();
    VEXA_STACKDATA(sd);
    CHILD_CHECK(vexa_threads_enter_gc_unsafe_region_internal(&sd) == nullptr) ;  // already unsafe
    // A null cookie records that entry changed nothing, so the paired exit must leave the state
    // alone too. Otherwise a nested region would end the state its caller still relies on.
    vexa_threads_exit_gc_unsafe_region_internal(nullptr, &sd);
    CHILD_CHECK(vexa_thread_info_current_state(self) == STATE_RUNNING);

    void* safe = vexa_threads_enter_gc_safe_region_internal(&sd);
    // A real transition returns the thread's own info as the cookie. Cookies are handed back in
    // reverse order: safe, unsafe, exit unsafe, exit safe, giving BLOCKING, RUNNING, BLOCKING,
    // RUNNING.
    CHILD_CHECK(safe == self);
    CHILD_CHECK(vexa_thread_info_current_state(self) == STATE_BLOCKING);
    // Entering the safe region fills slot 0 with a copy of the stack, since the thread may go on
    // running while its stack is examined. The slot stops being valid on exit, as the last check
    // of this case shows.
    CHILD_CHECK(self->thread_saved_state[0].gc_stackdata_size > 0);
    void* unsafe = vexa_threads_enter_gc_unsafe_region_internal(&sd);
    CHILD_CHECK(unsafe == self);
    CHILD_CHECK(vexa_thread_info_current_state(self) == STATE_RUNNING);
    vexa_threads_exit_gc_unsafe_region_internal(unsafe, &sd);
    CHILD_CHECK(vexa_thread_info_current_state(self) == STATE_BLOCKING);
    vexa_threads_exit_gc_safe_region_internal(safe, &sd);
    CHILD_CHECK(vexa_thread_info_current_state(self) == STATE_RUNNING);
    CHILD_CHECK(!self->thread_saved_state[0].valid);
  });
}

// Keeps a sentinel in a callee-saved register across the region entry; the
// stack copy must hold it.
__attribute__((noinline)) bool stack_copy_holds_register_value(VexaThreadInfo* self) {
  // r12 is callee-saved in the x86-64 System V ABI, so a caller's value can still be in the
  // register when the region is entered, and not yet on the stack.
  register uint64_t sentinel asm("r12") = 0x5eed5eed5eed5eedull;
  // The empty asm claims to read and change the value, so the compiler cannot treat it as a known
  // constant. The same statement after the entry, and the read at the end, keep it live across
  // both calls.
  asm volatile("" : "+r"(sentinel));
  VEXA_STACKDATA(sd);
  void* cookie = vexa_threads_enter_gc_safe_region_internal(&sd);
  asm volatile("" : "+r"(sentinel));
  bool found = false;
  const auto* words = static_cast<const uint64_t*>(self->thread_saved_state[0].gc_stackdata);
  // Scans the copy in whole 8-byte words; a size of 100 bytes would give 12 words and leave the
  // last 4 bytes unread. This has to happen before the exit below, which invalidates the slot.
  for (int32_t i = 0; i < self->thread_saved_state[0].gc_stackdata_size / 8; ++i)
    found |= words[i] == 0x5eed5eed5eed5eedull;
  vexa_threads_exit_gc_safe_region_internal(cookie, &sd);
  asm volatile("" ::"r"(sentinel));
  return found;
}

TEST_F(SuspendTest, StackCopyOfAGcSafeRegion) {
  in_child("coop", [&] { CHILD_CHECK(stack_copy_holds_register_value(vexa_thread_info_current())); });
  // The body is a lambda inside parentheses because the braced initialiser holds a comma, which
  // the preprocessor would otherwise take as the end of a macro argument.
  EXPECT_DEATH(
      ([&] {
        suspend_test::start_registry("coop");
        // The stack grows downwards, so a start 65536 bytes below this frame lies beyond the end
        // of the area to copy. The computed size comes out negative and the entry stops with the
        // name given here.
        VexaStackData sd = {reinterpret_cast<char*>(__builtin_frame_address(0)) - 65536, "below_the_copy"};
        vexa_threads_enter_gc_safe_region_internal(&sd);
      })(),
      "below_the_copy stackdata_size = -[0-9]+, but must be > 0, stackdata_begin = 0x[0-9a-f]+, stackdata_end = ");
}

TEST_F(SuspendTest, EnteringASafeRegionWithASuspendPendingStopsInThePoll) {
  for (const char* policy : {"coop", "hybrid"}) {
    in_child(policy, [&] {
      std::atomic<VexaThreadInfo*> target{nullptr};
      std::atomic<bool> go{false};
      // Stays at -1 until the thread has got through the region entry, which lets the main thread
      // tell whether it was stopped inside that entry.
      std::atomic<int> state_in_region{-1};
      std::thread t([&] {
        VexaThreadInfo* self = vexa_thread_info_attach();
        target = self;
        while (!go) std::this_thread::yield();
        VEXA_ENTER_GC_SAFE;
        state_in_region = vexa_thread_info_current_state(self);
        VEXA_EXIT_GC_SAFE;
        vexa_thread_info_detach();
      });
      while (target.load() == nullptr) std::this_thread::yield();
      // The suspend lock is held from the start of the global suspend until after it ends, so no
      // other suspender can mix its requests with this one.
      vexa_thread_info_suspend_lock();
      vexa_threads_begin_global_suspend();
      CHILD_CHECK(vexa_polling_required == 1);
      // The target is still running here, so this places a request and does not mean that it has
      // stopped. Setting go afterwards ensures that the region entry meets a request already
      // pending.
      CHILD_CHECK(vexa_thread_info_begin_suspend(target, 0) == BeginSuspendOkay);
      go = true;
      // Returns true because one acknowledgement was outstanding; the state may be inspected after
      // it, not before.
      CHILD_CHECK(vexa_threads_wait_pending_operations());
      CHILD_CHECK(vexa_thread_info_current_state(target) == STATE_SELF_SUSPENDED);
      CHILD_CHECK(vexa_thread_info_get_suspend_state(target) == &target.load()->thread_saved_state[0]);
      // Still -1: the thread stopped in the poll on its way in and has not reached the statement
      // after the entry.
      CHILD_CHECK(state_in_region.load() == -1);
      CHILD_CHECK(vexa_thread_info_begin_resume(target));
      // The resumed thread acknowledges as well, and that has to be collected before the global
      // suspend ends.
      vexa_threads_wait_pending_operations();
      vexa_threads_end_global_suspend();
      CHILD_CHECK(vexa_polling_required == 0);
      vexa_thread_info_suspend_unlock();
      t.join();
      // After the resume the interrupted entry carries on to its end, so the region is entered as
      // if nothing had happened.
      CHILD_CHECK(state_in_region.load() == STATE_BLOCKING);
    });
  }
}

TEST_F(SuspendTest, LeavingASafeRegionWhileASuspendIsRequestedWaitsForTheResume) {
  in_child("coop", [&] {
    std::atomic<VexaThreadInfo*> target{nullptr};
    std::atomic<bool> leave{false};
    std::atomic<bool> left{false};
    std::thread t([&] {
      VexaThreadInfo* self = vexa_thread_info_attach();
      VEXA_ENTER_GC_SAFE;
      // Published after the entry, so that the stop below finds the thread in its blocking region
      // and not still running.
      target = self;
      while (!leave) std::this_thread::yield();
      VEXA_EXIT_GC_SAFE;
      left = true;
      vexa_thread_info_detach();
    });
    while (target.load() == nullptr) std::this_thread::yield();
    auto suspended = suspend_test::stop_the_world();
    CHILD_CHECK(suspended.size() == 1);
    // Under the cooperative policy the blocking thread is merely marked and keeps executing, yet
    // it counts as suspended, with the stack copy in slot 0 standing for it.
    CHILD_CHECK(vexa_thread_info_current_state(target) == STATE_BLOCKING_SUSPEND_REQUESTED);
    CHILD_CHECK(vexa_thread_info_get_suspend_state(target) == &target.load()->thread_saved_state[0]);
    leave = true;
    while (vexa_thread_info_current_state(target) != STATE_BLOCKING_SELF_SUSPENDED) std::this_thread::yield();
    // The thread has parked itself on the way out of the region. The pause gives it time to set
    // left if the exit failed to hold it back.
    std::this_thread::sleep_for(10ms);
    CHILD_CHECK(!left.load());
    suspend_test::restart_the_world(suspended);
    t.join();
    CHILD_CHECK(left.load());
  });
}

TEST_F(SuspendTest, HybridSuspendsBlockingThreadsInTheSecondPhase) {
  in_child("hybrid", [&] {
    Worker w(Mode::kBlocked);
    VexaThreadInfo* info = w.info;
    vexa_thread_info_suspend_lock();
    vexa_threads_begin_global_suspend();
    // Phase 0 puts a thread in a blocking region off to the next phase, as it cannot be expected
    // to poll. Phase 1 then suspends it from outside.
    CHILD_CHECK(vexa_thread_info_begin_suspend(info, 0) == BeginSuspendNextPhase);
    CHILD_CHECK(vexa_thread_info_begin_suspend(info, 1) == BeginSuspendOkay);
    CHILD_CHECK(vexa_thread_info_current_state(info) == STATE_BLOCKING_ASYNC_SUSPENDED);
    CHILD_CHECK(vexa_thread_info_begin_suspend(info, 1) == BeginSuspendOkay);  // already suspended
    // A counter that stands still over 5 ms shows that the worker really is halted, beyond what
    // its state says.
    uint64_t frozen = w.progress;
    std::this_thread::sleep_for(5ms);
    CHILD_CHECK(w.progress == frozen);
    VexaThreadUnwindState* state = vexa_thread_info_get_suspend_state(info);
    // An asynchronous suspend stores its context in slot 1, whereas a thread that stops itself
    // uses slot 0.
    CHILD_CHECK(state == &info->thread_saved_state[1] && state->valid);
    auto sp = reinterpret_cast<void*>(state->ctx.gregs[VEXA_CTX_RSP]);
    // The captured stack pointer must fall within the worker's own stack, from stack_start_limit
    // inclusive up to stack_end exclusive.
    CHILD_CHECK(sp >= info->stack_start_limit && sp < info->stack_end);

    // Pulse: it continues its blocking work and stops itself when it leaves.
    CHILD_CHECK(vexa_thread_info_begin_pulse_resume_and_request_suspension(info));
    CHILD_CHECK(vexa_thread_info_current_state(info) == STATE_BLOCKING_SUSPEND_REQUESTED);
    w.WaitForProgress();
    w.stop = true;
    while (vexa_thread_info_current_state(info) != STATE_BLOCKING_SELF_SUSPENDED) std::this_thread::yield();
    // The pulse resumed the thread once, but it has since stopped itself on leaving the region. It
    // needs this second resume, or Join would wait without end.
    CHILD_CHECK(vexa_thread_info_begin_resume(info));
    vexa_threads_end_global_suspend();
    vexa_thread_info_suspend_unlock();
    w.Join();
  });
}

// Not reset between cases: each one runs in its own process and starts from zero.
std::atomic<int> callback_calls;
VexaSuspendThreadResult count_and_resume(VexaThreadInfo*, void*) {
  callback_calls++;
  return VexaResumeThread;
}
VexaSuspendThreadResult keep_suspended(VexaThreadInfo*, void*) { return VexaKeepSuspended; }

TEST_F(SuspendTest, SuspendAndRun) {
  // An unknown thread: no callback, and the lock is free again.
  in_child("hybrid", [&] {
    std::thread t([] {});
    pthread_t gone = t.native_handle();
    t.join();
    vexa_thread_info_safe_suspend_and_run(gone, false, count_and_resume, nullptr);
    CHILD_CHECK(callback_calls == 0);
    // Taking the lock again would hang here if the early return for an unknown thread had kept it.
    vexa_thread_info_suspend_lock();
    vexa_thread_info_suspend_unlock();
  });
  // A thread in a critical location is resumed and tried again until it is out.
  for (const char* policy : {"hybrid", "coop", "preemptive"}) {
    in_child(policy, [&] {
      // With safepoints the worker has to poll in order to stop; without them a plain spinning
      // loop can be halted anywhere.
      Worker w(vexa_threads_are_safepoints_enabled() ? Mode::kPoll : Mode::kSpin);
      // Both critical answers have to be used up before the callback may run, so the rejected
      // attempts leave callback_calls alone: the end is one call and a count of 0.
      fake_thread_hooks::ip_critical_answers = 2;
      vexa_thread_info_safe_suspend_and_run(w.thread.native_handle(), false, count_and_resume, nullptr);
      CHILD_CHECK(callback_calls == 1);
      CHILD_CHECK(fake_thread_hooks::ip_critical_answers == 0);
      w.WaitForProgress();
    });
  }
  // A thread in a blocking region under the hybrid policy.
  in_child("hybrid", [&] {
    Worker w(Mode::kBlocked);
    vexa_thread_info_safe_suspend_and_run(w.thread.native_handle(), true, count_and_resume, nullptr);
    CHILD_CHECK(callback_calls == 1);
    w.WaitForProgress();
  });
  // Leaving a thread suspended is only for the preemptive policy.
  in_child("preemptive", [&] {
    Worker w(Mode::kSpin);
    vexa_thread_info_safe_suspend_and_run(w.thread.native_handle(), false, keep_suspended, nullptr);
    uint64_t frozen = w.progress;
    std::this_thread::sleep_for(5ms);
    CHILD_CHECK(w.progress == frozen);
    // The callback asked for the worker to stay suspended, so resuming it falls to the caller,
    // again under the suspend lock.
    vexa_thread_info_suspend_lock();
    CHILD_CHECK(vexa_thread_info_begin_resume(w.info));
    vexa_thread_info_suspend_unlock();
    w.WaitForProgress();
  });
  // The same callback under the hybrid policy hits an assertion, because a thread may not be left
  // suspended where safepoints are enabled.
  EXPECT_DEATH(
      ([&] {
        suspend_test::start_registry("hybrid");
        Worker w(Mode::kPoll);
        vexa_thread_info_safe_suspend_and_run(w.thread.native_handle(), false, keep_suspended, nullptr);
      })(),
      "!vexa_threads_are_safepoints_enabled \\(\\)");
}

std::atomic<pthread_t> async_ran_on;
// Stores the thread id before it raises the counter. The test waits on the counter, so by the time
// it sees 1 the id is already there to compare.
void async_target(void* data) {
  async_ran_on = pthread_self();
  *static_cast<std::atomic<int>*>(data) += 1;
}

TEST_F(SuspendTest, AnAsynchronousCallRunsOnTheResumedThread) {
  for (const char* policy : {"preemptive", "hybrid"}) {
    in_child(policy, [&] {
      Worker w(vexa_threads_are_safepoints_enabled() ? Mode::kPoll : Mode::kSpin);
      static std::atomic<int> calls{0};
      auto suspended = suspend_test::stop_the_world();
      CHILD_CHECK(suspended.size() == 1);
      // The call is set up while the worker is suspended and runs once the worker is resumed, on
      // that thread and not on the caller's.
      vexa_thread_info_setup_async_call(w.info, async_target, &calls);
      suspend_test::restart_the_world(suspended);
      while (calls.load() == 0) std::this_thread::yield();
      CHILD_CHECK(pthread_equal(async_ran_on.load(), w.thread.native_handle()));
      // Progress after the call shows that the worker went back to its own loop afterwards.
      w.WaitForProgress();
    });
  }
}

TEST_F(SuspendTest, CriticalLocations) {
  in_child("hybrid", [&] {
    Worker w(Mode::kPoll);
    auto suspended = suspend_test::stop_the_world();
    VexaThreadInfo* info = w.info;
    CHILD_CHECK(!vexa_thread_info_in_critical_location(info));
    // Either flag alone must make the location critical. Each is cleared again before the next
    // check, so that one cannot hide the other, and before the worker resumes.
    info->inside_critical_region = 1;
    CHILD_CHECK(vexa_thread_info_in_critical_location(info));
    info->inside_critical_region = 0;
    reinterpret_cast<FakeSgenThreadInfo*>(info)->in_critical_region = 1;
    CHILD_CHECK(vexa_thread_info_in_critical_location(info));
    reinterpret_cast<FakeSgenThreadInfo*>(info)->in_critical_region = 0;
    suspend_test::restart_the_world(suspended);
  });
}

TEST_F(SuspendTest, WaitingWithNothingPendingReturnsFalse) {
  in_child("hybrid", [&] { CHILD_CHECK(!vexa_threads_wait_pending_operations()); });
}

TEST_F(SuspendTest, AThreadThatNeverAcknowledgesEndsTheProcessAfterTheLimit) {
  EXPECT_DEATH(
      ([&] {
        // Set before the registry starts, since the limit is taken from the environment at
        // startup. 40 is the smallest value it accepts, which keeps the case short.
        setenv("VEXA_SLEEP_ABORT_LIMIT", "40", 1);
        suspend_test::start_registry("coop");
        // A spinning worker does not poll, so under the cooperative policy the request stays
        // unanswered and stop_the_world runs into the limit.
        Worker w(Mode::kSpin);
        suspend_test::stop_the_world();
      })(),
      "suspend_thread suspend took [0-9]+ ms, which is more than the allowed 40 ms");
}

}  // namespace
