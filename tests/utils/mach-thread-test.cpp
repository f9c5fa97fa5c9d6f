// The signal-based stand-in for Mach thread control: synchronous and nested
// suspension, register state of a suspended thread (read and rewritten), and
// the abort of a blocking system call.
#include <errno.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/mach-thread.h"
#include "support/fake-thread-hooks.h"
#include "utils/mach-arch.h"

namespace {

using namespace std::chrono_literals;

// A thread that spins, counting, until told to stop.
struct Spinner {
  // The counter moves only while the thread runs, so the tests take an unchanged value as proof of
  // suspension.
  std::atomic<uint64_t> progress{0};
  std::atomic<bool> stop{false};
  // Zero means that the thread has not published its port yet; the constructor waits for it to
  // change.
  std::atomic<thread_act_t> port{0};
  std::atomic<uintptr_t> stack_low{0}, stack_high{0};
  std::thread thread;

  Spinner() {
    thread = std::thread([this] {
      pthread_attr_t attr;
      void* addr;
      size_t size;
      pthread_getattr_np(pthread_self(), &attr);
      pthread_attr_getstack(&attr, &addr, &size);
      pthread_attr_destroy(&attr);
      // The bounds are stored before the port, so whoever has seen a non-zero port also sees valid
      // bounds.
      stack_low = reinterpret_cast<uintptr_t>(addr);
      stack_high = reinterpret_cast<uintptr_t>(addr) + size;
      port = mach_thread_self();
      while (!stop.load(std::memory_order_relaxed)) progress.fetch_add(1, std::memory_order_relaxed);
      mach_port_deallocate(mach_task_self(), port);
    });
    while (port.load() == 0) std::this_thread::yield();
    // Returning only once the loop is counting keeps a test from mistaking a thread that has not
    // got there yet for a suspended one.
    WaitForProgress();
  }
  ~Spinner() {
    // Every suspend must have been matched by a resume before this point: a suspended thread never
    // sees the flag, and the join would not return.
    stop = true;
    thread.join();
  }
  void WaitForProgress() {
    // This waits without a limit, so calling it on a suspended thread hangs the test.
    uint64_t start = progress.load();
    while (progress.load() == start) std::this_thread::yield();
  }
};

TEST(MachThreadStandIn, SuspendStopsTheThreadAndNestsUntilTheLastResume) {
  Spinner s;
  ASSERT_EQ(thread_suspend(s.port), KERN_SUCCESS);
  ASSERT_EQ(thread_suspend(s.port), KERN_SUCCESS);
  // The counter is read as soon as the suspend returns, with no time to settle. A thread that
  // stopped late would have moved it by the second read.
  uint64_t frozen = s.progress.load();
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(s.progress.load(), frozen);

  ASSERT_EQ(thread_resume(s.port), KERN_SUCCESS);
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(s.progress.load(), frozen) << "one suspend is still outstanding";

  ASSERT_EQ(thread_resume(s.port), KERN_SUCCESS);
  s.WaitForProgress();
  EXPECT_EQ(thread_resume(s.port), KERN_FAILURE) << "resume without a suspend";
}

TEST(MachThreadStandIn, AStartedSuspendIsCompletedByTheNextSuspendOrWithdrawn) {
  Spinner s;
  // A start only asks for the suspension. Two starts and the suspend after them count as one,
  // which is why a single resume sets the thread running again.
  ASSERT_EQ(vexa_mach_thread_suspend_start(s.port), KERN_SUCCESS);
  ASSERT_EQ(vexa_mach_thread_suspend_start(s.port), KERN_SUCCESS) << "a second start adds nothing";
  ASSERT_EQ(thread_suspend(s.port), KERN_SUCCESS);
  uint64_t frozen = s.progress.load();
  std::this_thread::sleep_for(10ms);
  EXPECT_EQ(s.progress.load(), frozen);
  ASSERT_EQ(thread_resume(s.port), KERN_SUCCESS);
  s.WaitForProgress();

  ASSERT_EQ(vexa_mach_thread_suspend_start(s.port), KERN_SUCCESS);
  ASSERT_EQ(vexa_mach_thread_suspend_cancel(s.port), KERN_SUCCESS);
  s.WaitForProgress();
  // A resume that fails shows that the cancelled start left no suspend count behind.
  EXPECT_EQ(thread_resume(s.port), KERN_FAILURE) << "nothing is left suspended";
  EXPECT_EQ(vexa_mach_thread_suspend_cancel(s.port), KERN_SUCCESS) << "nothing to withdraw";
}

TEST(MachThreadStandIn, RegistersOfASuspendedThreadAreReadable) {
  Spinner s;
  x86_thread_state64_t state;
  // The count goes in as the capacity of the state buffer, in Mach's units, and comes back as the
  // amount filled.
  mach_msg_type_number_t count = x86_THREAD_STATE64_COUNT;
  EXPECT_EQ(thread_get_state(s.port, x86_THREAD_STATE64, reinterpret_cast<thread_state_t>(&state), &count),
            KERN_FAILURE)
      << "a running thread has no stable register state";

  ASSERT_EQ(thread_suspend(s.port), KERN_SUCCESS);
  x86_float_state64_t fpstate;
  mach_msg_type_number_t fpcount;
  ASSERT_EQ(vexa_mach_arch_get_thread_states(s.port, reinterpret_cast<thread_state_t>(&state), &count,
                                             reinterpret_cast<thread_state_t>(&fpstate), &fpcount),
            KERN_SUCCESS);
  EXPECT_EQ(count, 42u);
  EXPECT_EQ(fpcount, 131u);
  // A stack pointer inside the spinner's own stack shows that the registers are the target's and
  // not those of the thread asking.
  EXPECT_GT(state.rsp, s.stack_low.load());
  EXPECT_LT(state.rsp, s.stack_high.load());
  EXPECT_NE(state.rip, 0u);
  // The value 0x1f80 covers bits 7 to 12 of MXCSR, the six exception masks. The AND drops the
  // status and rounding bits, which may differ.
  EXPECT_EQ(fpstate.fpu_mxcsr & 0x1f80u, 0x1f80u) << "default SSE exception masks";

  VexaContext ctx;
  vexa_mach_arch_thread_states_to_vexa_context(reinterpret_cast<thread_state_t>(&state),
                                               reinterpret_cast<thread_state_t>(&fpstate), &ctx);
  EXPECT_EQ(ctx.gregs[VEXA_CTX_RSP], state.rsp);
  EXPECT_EQ(ctx.gregs[VEXA_CTX_RIP], state.rip);
  // RCX and RBX are checked separately, so a conversion that swapped two differing values would
  // show.
  EXPECT_EQ(ctx.gregs[VEXA_CTX_RCX], state.rcx);
  EXPECT_EQ(ctx.gregs[VEXA_CTX_RBX], state.rbx);
  EXPECT_EQ(thread_resume(s.port), KERN_SUCCESS);
}

std::atomic<pthread_t> landed_on;
std::atomic<int> landings;
void landing(void* data) {
  // The thread id is stored before the counter, so a test that sees a non-zero count can rely on
  // the id.
  landed_on = pthread_self();
  landings += *static_cast<int*>(data);
}

TEST(MachThreadStandIn, RewrittenContextRunsAFunctionOnTheThreadWhichThenContinues) {
  landings = 0;
  Spinner s;
  pthread_t target = s.thread.native_handle();
  ASSERT_EQ(thread_suspend(s.port), KERN_SUCCESS);
  x86_thread_state64_t state;
  x86_float_state64_t fpstate;
  mach_msg_type_number_t count, fpcount;
  ASSERT_EQ(vexa_mach_arch_get_thread_states(s.port, reinterpret_cast<thread_state_t>(&state), &count,
                                             reinterpret_cast<thread_state_t>(&fpstate), &fpcount),
            KERN_SUCCESS);
  VexaContext ctx;
  vexa_mach_arch_thread_states_to_vexa_context(reinterpret_cast<thread_state_t>(&state),
                                               reinterpret_cast<thread_state_t>(&fpstate), &ctx);
  // The target thread reads this through a pointer after it is resumed, so it is static and does
  // not depend on this stack frame.
  static int increment = 5;
  fake_thread_hooks::engine_callbacks()->setup_async_callback(&ctx, landing, &increment);
  vexa_mach_mcontext64_t mctx{};
  // The old registers fill the machine context first and the edited context is laid over them. In
  // the reverse order the old rip would replace the new one and the callback would never run.
  vexa_mach_arch_thread_states_to_mcontext(reinterpret_cast<thread_state_t>(&state),
                                           reinterpret_cast<thread_state_t>(&fpstate), &mctx);
  vexa_mach_arch_vexa_context_to_mcontext(&ctx, &mctx);
  vexa_mach_arch_mcontext_to_thread_states(&mctx, reinterpret_cast<thread_state_t>(&state),
                                           reinterpret_cast<thread_state_t>(&fpstate));
  ASSERT_EQ(vexa_mach_arch_set_thread_states(s.port, reinterpret_cast<thread_state_t>(&state), count,
                                             reinterpret_cast<thread_state_t>(&fpstate), fpcount),
            KERN_SUCCESS);

  // The thread is still suspended, so this reads back what was written before any of it runs. The
  // new rip is the trampoline, not landing itself.
  x86_thread_state64_t reread;
  mach_msg_type_number_t recount = x86_THREAD_STATE64_COUNT;
  ASSERT_EQ(thread_get_state(s.port, x86_THREAD_STATE64, reinterpret_cast<thread_state_t>(&reread), &recount),
            KERN_SUCCESS);
  EXPECT_EQ(reread.rip, reinterpret_cast<uint64_t>(&fake_engine_async_trampoline));

  ASSERT_EQ(thread_resume(s.port), KERN_SUCCESS);
  while (landings.load() == 0) std::this_thread::yield();
  // One landing adds 5; a total of 10 would mean that the callback ran twice.
  EXPECT_EQ(landings.load(), 5);
  EXPECT_TRUE(pthread_equal(landed_on.load(), target));
  s.WaitForProgress();  // it went back to its loop
}

// A one-byte read gives -1, 0 or 1, so this value can only mean that it has not returned.
constexpr int kBlocked = -100;

struct BlockedReader {
  int fds[2];
  std::atomic<thread_act_t> port{0};
  std::atomic<int> result{kBlocked};
  std::atomic<int> error{0};
  std::thread thread;
  BlockedReader() {
    EXPECT_EQ(pipe(fds), 0);
    thread = std::thread([this] {
      port = mach_thread_self();
      char c;
      ssize_t n = read(fds[0], &c, 1);
      // The error is saved before the result is published, because the tests wait for the result
      // and then read the error.
      error = errno;
      result = static_cast<int>(n);
      mach_port_deallocate(mach_task_self(), port);
    });
    while (port.load() == 0) std::this_thread::yield();
    // The port is published before the read begins, so it cannot tell when the thread is blocked;
    // the sleep allows time for that.
    std::this_thread::sleep_for(30ms);  // let it block in read
  }
  ~BlockedReader() {
    // A read still pending gets one byte so that it returns and the join can finish. The pipe is
    // closed only after the join, when nothing uses it any more.
    if (result.load() == kBlocked) {
      EXPECT_EQ(write(fds[1], "x", 1), 1);
    }
    thread.join();
    close(fds[0]);
    close(fds[1]);
  }
};

TEST(MachThreadStandIn, AbortMakesABlockedReadOfASuspendedThreadFailWithEintr) {
  BlockedReader r;
  ASSERT_EQ(thread_suspend(r.port), KERN_SUCCESS);
  // Both forms of abort are accepted while the thread is suspended, but the failed read can show
  // only after the resume.
  ASSERT_EQ(thread_abort_safely(r.port), KERN_SUCCESS);
  ASSERT_EQ(thread_abort(r.port), KERN_SUCCESS);
  ASSERT_EQ(thread_resume(r.port), KERN_SUCCESS);
  // Polling is limited to 2000 sleeps of 1 ms, so an abort that had no effect fails the checks
  // below instead of hanging.
  for (int i = 0; i < 2000 && r.result.load() == kBlocked; ++i) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(r.result.load(), -1);
  EXPECT_EQ(r.error.load(), EINTR);
}

TEST(MachThreadStandIn, SuspendAndResumeAloneRestartTheBlockedRead) {
  BlockedReader r;
  ASSERT_EQ(thread_suspend(r.port), KERN_SUCCESS);
  ASSERT_EQ(thread_resume(r.port), KERN_SUCCESS);
  // An interrupted read that wrongly returned would have time to store its result here, before the
  // byte is written.
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(r.result.load(), kBlocked) << "still blocked in read";
  ASSERT_EQ(write(r.fds[1], "x", 1), 1);
  for (int i = 0; i < 2000 && r.result.load() == kBlocked; ++i) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(r.result.load(), 1) << "the restarted read got the byte";
}

TEST(MachThreadStandIn, AbortOfARunningThreadInterruptsItsBlockingCall) {
  BlockedReader r;
  // No suspend comes first: the abort alone must break the running thread out of its read.
  ASSERT_EQ(thread_abort(r.port), KERN_SUCCESS);
  for (int i = 0; i < 2000 && r.result.load() == kBlocked; ++i) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(r.result.load(), -1);
  EXPECT_EQ(r.error.load(), EINTR);
}

TEST(MachThreadStandIn, AThreadThatEndedCannotBeSuspended) {
  thread_act_t port = 0;
  // The thread ends without giving up its port, so the name outlives it: the calls report a
  // terminated thread, and the test drops the reference itself.
  std::thread t([&] { port = mach_thread_self(); });
  t.join();
  EXPECT_EQ(thread_suspend(port), KERN_TERMINATED);
  EXPECT_EQ(thread_resume(port), KERN_TERMINATED);
  EXPECT_EQ(mach_port_deallocate(mach_task_self(), port), KERN_SUCCESS);
}

TEST(MachThreadStandIn, AThreadCannotSuspendItself) {
  thread_act_t self = mach_thread_self();
  // Suspension is synchronous, so a thread that stopped itself could never return from the call;
  // it is refused with an error instead.
  EXPECT_EQ(thread_suspend(self), KERN_INVALID_ARGUMENT);
  mach_port_deallocate(mach_task_self(), self);
}

}  // namespace
