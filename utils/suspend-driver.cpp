// Suspend and resume driver (see suspend-driver.h).
//
// Counters: `pending_suspends` counts the requests of the current cycle whose
// acknowledgement has not been waited for (initiator only, under the suspend
// lock); `suspend_posts` counts acknowledgements posted by suspending threads
// and `waits_done` the initiator's waits. At both ends of a cycle there is
// nothing pending and posts equal waits.
#include "utils/suspend-driver.h"

#include <time.h>

#include "eglib/glib.h"
#include "utils/linked-list-set.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info-internal.h"
#include "utils/thread-state.h"
#include "utils/threads-posix.h"

namespace {

std::atomic<int32_t> pending_suspends;
std::atomic<int32_t> suspend_posts;
std::atomic<int32_t> waits_done;

// Reads a clock that wall-time changes do not move, so differences are real elapsed time.
// Fractions of a millisecond are cut off: 3 s and 250,900,000 ns give 3250.
int64_t monotonic_ms() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Runs at both ends of a cycle. An unmatched post would leave a token in vexa_suspend_semaphore,
// and a later cycle's wait would take it as the acknowledgement of a thread that is still running.
void check_cycle_counters() {
  int32_t pending = pending_suspends.load();
  if (pending != 0) vexaeg_g_error("pending_suspends = %d, but must be 0", pending);
  if (suspend_posts.load() != waits_done.load())
    vexa_assertion_message(__FILE__, __LINE__, "(suspend_posts + resume_posts + abort_posts) == waits_done");
}

// Reached when one wait times out. `got` is the number of waits that succeeded before it, so a
// timeout on the second of three waits prints "WAITING for 3 threads, got 1". The elapsed time
// counts from the first wait, so it can be well above the limit for a single one.
void dump_threads_and_die(int32_t pending, size_t got, int64_t start_ms) {
  vexaeg_g_async_safe_printf("STATE CUE CARD: (? means a positive number, usually 1 or 2, * means any number)\n");
  vexaeg_g_async_safe_printf("\t0x0\t- starting (GOOD, unless the thread is running managed code)\n");
  vexaeg_g_async_safe_printf("\t0x1\t- detached (GOOD, unless the thread is running managed code)\n");
  vexaeg_g_async_safe_printf("\t0x2\t- running (BAD, unless it's the gc thread)\n");
  vexaeg_g_async_safe_printf("\t0x?03\t- async suspended (GOOD)\n");
  vexaeg_g_async_safe_printf("\t0x?04\t- self suspended (GOOD)\n");
  vexaeg_g_async_safe_printf("\t0x?05\t- async suspend requested (BAD)\n");
  vexaeg_g_async_safe_printf("\t0x6\t- blocking (BAD, unless there's no suspend initiator)\n");
  vexaeg_g_async_safe_printf("\t0x?07\t- blocking async suspended (GOOD)\n");
  vexaeg_g_async_safe_printf("\t0x?08\t- blocking self suspended (GOOD)\n");
  vexaeg_g_async_safe_printf("\t0x?09\t- blocking suspend requested (GOOD in coop; BAD in hybrid)\n");
  VexaHazardPointers* hp = vexa_hazard_pointer_get();
  vexa_lls_foreach_safe(vexa_thread_info_list_head(), hp, [](VexaLinkedListSetNode* node) {
    // The cast needs the list node to sit at the very start of the thread entry.
    auto* info = reinterpret_cast<VexaThreadInfo*>(node);
    char name[256];
    vexa_native_thread_get_name(vexa_thread_info_get_tid(info), name, sizeof name);
    // The raw state word goes out in hex so that it can be matched with the card above: 203 fits
    // the 0x?03 row, with 2 in the place of the question mark.
    vexaeg_g_async_safe_printf("--thread %p id %p [%p] (%s) state %x  %s\n", static_cast<void*>(info),
                               reinterpret_cast<void*>(info->node.key),
                               reinterpret_cast<void*>(static_cast<uintptr_t>(info->native_handle)), name,
                               static_cast<unsigned>(info->thread_state.load()),
                               vexa_thread_info_is_current(info) ? "GC INITIATOR" : "");
    return true;
  });
  vexaeg_g_async_safe_printf("WAITING for %d threads, got %zu suspended\n", pending, got);
  vexaeg_g_error("suspend_thread suspend took %d ms, which is more than the allowed %d ms",
                 static_cast<int>(monotonic_ms() - start_ms), vexa_thread_info_sleep_abort_duration());
}

}  // namespace

extern "C" void vexa_thread_info_suspend_lock_with_info(VexaThreadInfo* info) {
  vexa_assert(info);
  vexa_assert(vexa_thread_info_is_current (info));
  vexa_assert(vexa_thread_info_is_live (info));
  // Waiting in a GC-safe region: the thread that holds the lock may stop us.
  VexaStackData stackdata = {&stackdata, "vexa_thread_info_suspend_lock_with_info"};
  // The address of stackdata is the upper end of the stack copy made on entry, so it has to be a
  // local of this frame. The cookie is null under the preemptive policy, and the exit call then
  // does nothing.
  void* cookie = vexa_threads_enter_gc_safe_region_unbalanced_with_info(info, &stackdata);
  vexa_os_sem_wait(&vexa_global_suspend_semaphore, VEXA_SEM_FLAGS_NONE);
  vexa_threads_exit_gc_safe_region_unbalanced_internal(cookie, &stackdata);
}

extern "C" void vexa_thread_info_suspend_lock(void) {
  VexaThreadInfo* info = vexa_thread_info_current_unchecked();
  // A thread without a live entry cannot pass the asserts of the other variant and has no state to
  // switch, so it waits on the semaphore directly.
  if (info != nullptr && vexa_thread_info_is_live(info))
    vexa_thread_info_suspend_lock_with_info(info);
  else
    vexa_os_sem_wait(&vexa_global_suspend_semaphore, VEXA_SEM_FLAGS_NONE);
}

// Call it exactly once per lock taken: a semaphore has no owner and counts its posts, so an extra
// one would admit a second initiator.
extern "C" void vexa_thread_info_suspend_unlock(void) { vexa_os_sem_post(&vexa_global_suspend_semaphore); }

// Call with the suspend lock held. After the check it raises the polling flag, except under the
// preemptive policy, where no thread polls.
extern "C" void vexa_threads_begin_global_suspend(void) {
  check_cycle_counters();
  vexa_threads_coop_begin_global_suspend();
}

// Call only after the last wait for pending operations, since the check fails while requests are
// still counted.
extern "C" void vexa_threads_end_global_suspend(void) {
  check_cycle_counters();
  vexa_threads_coop_end_global_suspend();
}

extern "C" bool vexa_thread_info_begin_resume(VexaThreadInfo* info) {
  switch (vexa_threads_transition_request_resume(info)) {
    case ResumeError:
      return false;
    case ResumeOk:
      return true;
    // A thread that stopped itself sleeps on its own semaphore in
    // vexa_thread_info_wait_for_resume, and this post wakes it.
    case ResumeInitSelfResume:
    case ResumeInitBlockingResume:
      vexa_os_sem_post(&info->resume_semaphore);
      return true;
    case ResumeInitAsyncResume:
      if (vexa_threads_is_cooperative_suspension_enabled()) vexa_assert_not_reached();
      // The resume itself happens inside the assert, so vexa_assert must evaluate its argument in
      // every build.
      vexa_assert(vexa_threads_suspend_begin_async_resume (info));
      return true;
    default:
      vexa_assert_not_reached();
  }
}

// Phase 0 makes the state request. Under the hybrid policy phase 1 must not request again; it only
// finishes the stop of a thread that got BeginSuspendNextPhase. Under the other policies the phase
// makes no difference.
extern "C" int vexa_thread_info_begin_suspend(VexaThreadInfo* info, int phase) {
  if (phase == 1 && vexa_threads_is_hybrid_suspension_enabled()) {
    if (!vexa_threads_transition_peek_blocking_suspend_requested(info)) {
      // It stopped itself on leaving its region: withdraw the early stop.
      vexa_threads_suspend_cancel_async_suspend(info);
      return BeginSuspendOkay;
    }
    return vexa_threads_suspend_begin_async_suspend(info, false) ? BeginSuspendOkay : BeginSuspendFail;
  }
  switch (vexa_threads_transition_request_suspension(info)) {
    case ReqSuspendAlreadySuspended:
      return BeginSuspendOkay;
    case ReqSuspendAlreadySuspendedBlocking:
      if (vexa_threads_is_cooperative_suspension_enabled()) return BeginSuspendOkay;
      if (vexa_threads_is_hybrid_suspension_enabled()) vexa_assert_not_reached();
      vexa_assert(vexa_threads_is_blocking_transition_enabled ());
      vexa_assert_not_reached();
    // With safepoints on, the running thread stops at its next poll and posts one acknowledgement,
    // and the increment reserves the wait that will consume it.
    case ReqSuspendInitSuspendRunning:
      if (vexa_threads_is_blocking_transition_enabled()) {
        pending_suspends.fetch_add(1);
        return BeginSuspendOkay;
      }
      return vexa_threads_suspend_begin_async_suspend(info, false) ? BeginSuspendOkay : BeginSuspendFail;
    case ReqSuspendInitSuspendBlocking:
      if (vexa_threads_is_hybrid_suspension_enabled()) {
        // Stopped in the next phase; the stop is sent now, so that all the
        // blocking threads of this cycle stop at the same time.
        vexa_threads_suspend_start_async_suspend(info);
        return BeginSuspendNextPhase;
      }
      // A thread in a blocking region may go on running there, because leaving the region makes it
      // wait for the resume. That path posts no acknowledgement, so nothing is added to
      // pending_suspends.
      if (vexa_threads_is_cooperative_suspension_enabled()) return BeginSuspendOkay;
      vexa_assert(vexa_threads_is_blocking_transition_enabled ());
      vexa_assert_not_reached();
    default:
      vexa_assert_not_reached();
  }
}

// Under the hybrid policy only the async resume is used and resume_semaphore is not posted, so the
// target must be one that was stopped asynchronously.
extern "C" bool vexa_thread_info_begin_pulse_resume_and_request_suspension(VexaThreadInfo* info) {
  if (!vexa_threads_is_hybrid_suspension_enabled()) return vexa_thread_info_begin_resume(info);
  vexa_threads_transition_request_pulse(info);
  vexa_assert(vexa_threads_suspend_begin_async_resume (info));
  return true;
}

// Takes one token per counted request, in whatever order the threads post. Each wait gets the full
// limit: with 3 pending and a limit of 200 ms, nearly 600 ms can pass without a failure. Returns
// false when there was nothing to wait for.
extern "C" bool vexa_threads_wait_pending_operations(void) {
  int32_t pending = pending_suspends.load();
  if (pending == 0) return false;
  int64_t start_ms = monotonic_ms();
  int32_t limit = vexa_thread_info_sleep_abort_duration();
  // A negative limit turns into the largest 32-bit timeout.
  uint32_t timeout = limit < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(limit);
  for (int32_t i = 0; i < pending; ++i) {
    waits_done.fetch_add(1);
    if (vexa_os_sem_timedwait(&vexa_suspend_semaphore, timeout, VEXA_SEM_FLAGS_NONE) != 0)
      dump_threads_and_die(pending, static_cast<size_t>(i), start_ms);
  }
  pending_suspends.store(0);
  return true;
}

// Called by the stopping thread after its state has changed; in a state that is not suspended the
// lookup in the assert ends in an error.
extern "C" void vexa_threads_notify_initiator_of_suspend(VexaThreadInfo* info) {
  vexa_assert(vexa_thread_info_get_suspend_state (info) != NULL);
  // Count before posting: the post may wake the initiator at once, and its closing check would
  // otherwise find one post too few.
  suspend_posts.fetch_add(1);
  vexa_os_sem_post(&vexa_suspend_semaphore);
}

// If the resume is posted before the thread gets here, the semaphore keeps the token and the wait
// returns at once.
extern "C" void vexa_thread_info_wait_for_resume(VexaThreadInfo* info) {
  vexa_os_sem_wait(&info->resume_semaphore, VEXA_SEM_FLAGS_NONE);
}

// Slot 0 holds what a thread saved about itself before stopping or blocking, slot 1 the state of
// an asynchronous stop. Reading the wrong slot would give stale registers.
extern "C" VexaThreadUnwindState* vexa_thread_info_get_suspend_state(VexaThreadInfo* info) {
  int state = vexa_thread_info_current_state(info);
  switch (state) {
    case STATE_ASYNC_SUSPENDED:
    case STATE_BLOCKING_ASYNC_SUSPENDED:
      return &info->thread_saved_state[1];
    case STATE_SELF_SUSPENDED:
    case STATE_BLOCKING_SELF_SUSPENDED:
      return &info->thread_saved_state[0];
    case STATE_BLOCKING_SUSPEND_REQUESTED:
      // Under the cooperative policy the state saved on entering the region stands for the thread
      // while it blocks. Under the hybrid policy the thread has yet to be stopped, so this state
      // is refused.
      if (vexa_threads_is_cooperative_suspension_enabled()) return &info->thread_saved_state[0];
      break;
    default:
      break;
  }
  vexaeg_g_error("Cannot read suspend state when target %p is in the %s state", reinterpret_cast<void*>(info->node.key),
                 vexa_thread_state_name(state));
}

// Needs a target whose suspend state can be read, unless one of the first two tests already
// answers true.
extern "C" bool vexa_thread_info_in_critical_location(VexaThreadInfo* info) {
  VexaThreadInfoCallbacks* cb = vexa_thread_info_get_callbacks();
  if (info->inside_critical_region.load() != 0) return true;
  if (cb->thread_in_critical_region != nullptr && cb->thread_in_critical_region(info)) return true;
  VexaThreadUnwindState* state = vexa_thread_info_get_suspend_state(info);
  if (state->unwind_data[VEXA_UNWIND_DATA_DOMAIN] == nullptr) return false;
  auto sp = static_cast<uintptr_t>(state->ctx.gregs[VEXA_CTX_RSP]);
  // The upper bound is exclusive: with a stack from 0x1000 to 0x9000, a stack pointer of 0x9000
  // counts as outside, and the caller will let the thread run on and retry.
  if (sp < reinterpret_cast<uintptr_t>(info->stack_start_limit) || sp >= reinterpret_cast<uintptr_t>(info->stack_end))
    return true;
  if (cb->ip_in_critical_region == nullptr) return false;
  return cb->ip_in_critical_region(reinterpret_cast<void*>(state->ctx.gregs[VEXA_CTX_RIP]));
}

namespace {
// Asynchronously suspends a thread for suspend-and-run; false when it must be
// left alone (it vanished, or it has nothing to unwind and was resumed).
bool async_suspend_for_run(VexaThreadInfo* info, bool interrupt_kernel) {
  if (!vexa_threads_suspend_begin_async_suspend(info, interrupt_kernel)) return false;
  vexa_threads_wait_pending_operations();
  if (vexa_threads_suspend_check_suspend_result(info)) return true;
  // The suspension request has already changed the thread's state, so it is undone before giving
  // up.
  vexa_thread_info_begin_resume(info);
  vexa_threads_wait_pending_operations();
  return false;
}
}  // namespace

extern "C" void vexa_thread_info_safe_suspend_and_run(pthread_t id, bool interrupt_kernel,
                                                      VexaSuspendThreadCallback callback, void* user_data) {
  // A thread that stopped itself could neither run the callback nor resume itself.
  if (pthread_equal(id, vexa_native_thread_id_get()))
    vexa_assertion_message(__FILE__, __LINE__, "id != vexa_native_thread_id_get ()");
  vexa_thread_info_suspend_lock();
  vexa_threads_begin_global_suspend();
  VexaHazardPointers* hp = vexa_hazard_pointer_get();
  int sleep_duration = 0;
  VexaThreadInfo* info = nullptr;
  for (;;) {
    // Looked up again on every pass, because the thread ran between attempts and may have exited.
    info = vexa_thread_info_lookup(id);
    if (info == nullptr) goto done;
    switch (vexa_threads_transition_request_suspension(info)) {
      case ReqSuspendAlreadySuspended:
        break;
      case ReqSuspendAlreadySuspendedBlocking:
        if (!(vexa_threads_is_blocking_transition_enabled() && !vexa_threads_is_hybrid_suspension_enabled()))
          vexa_assertion_message(
              __FILE__, __LINE__,
              "vexa_threads_is_blocking_transition_enabled () && !vexa_threads_is_hybrid_suspension_enabled ()");
        if (interrupt_kernel) vexa_threads_suspend_abort_syscall(info);
        break;
      case ReqSuspendInitSuspendRunning:
        if (vexa_threads_is_blocking_transition_enabled()) {
          // With a single target the acknowledgement is awaited right here, so the critical
          // location test below sees a stopped thread.
          pending_suspends.fetch_add(1);
          vexa_threads_wait_pending_operations();
        } else if (!async_suspend_for_run(info, interrupt_kernel)) {
          goto done;
        }
        break;
      case ReqSuspendInitSuspendBlocking:
        vexa_assert(vexa_threads_is_blocking_transition_enabled ());
        if (vexa_threads_is_hybrid_suspension_enabled()) {
          if (!async_suspend_for_run(info, false)) goto done;
        } else if (interrupt_kernel) {
          vexa_threads_suspend_abort_syscall(info);
        }
        break;
      default:
        vexa_assert_not_reached();
    }
    if (!vexa_thread_info_in_critical_location(info)) break;
    // Let it leave the critical location, then try again a little later.
    if (!vexa_thread_info_begin_resume(info)) goto done;
    vexa_threads_wait_pending_operations();
    // The first retry only yields; the following ones sleep for 10, 20, 30 and so on, giving the
    // target more time on each pass.
    if (sleep_duration == 0)
      vexa_thread_info_yield();
    else
      vexaeg_g_usleep(static_cast<unsigned long>(sleep_duration));
    sleep_duration += 10;
  }
  switch (int result = callback(info, user_data)) {
    case VexaResumeThread:
      // Once resumed, the thread may exit, and the hazard pointer keeps its entry from being
      // reclaimed while the resume still uses it.
      vexa_hazard_pointer_set(hp, 1, info);
      vexa_thread_info_begin_resume(info);
      vexa_threads_wait_pending_operations();
      break;
    case VexaKeepSuspended:
      // The target stays stopped after the lock is released, which is accepted only under the
      // preemptive policy.
      vexa_assert(!vexa_threads_are_safepoints_enabled ());
      break;
    default:
      vexaeg_g_error("Invalid suspend_and_run callback return value %d", result);
  }
// Every path taken after the lock ends here. The lock goes last, so that the counter check and the
// polling flag are still covered by it.
done:
  vexa_hazard_pointer_clear(hp, 1);
  vexa_threads_end_global_suspend();
  vexa_thread_info_suspend_unlock();
}

// Stores a call that the target makes itself once it leaves its poll or region after the resume;
// the slot is emptied just before the call runs.
extern "C" void vexa_thread_info_setup_async_call(VexaThreadInfo* info, VexaThreadInfoAsyncTarget target,
                                                  void* user_data) {
  if (!vexa_threads_is_blocking_transition_enabled() && vexa_thread_info_current_state(info) != STATE_ASYNC_SUSPENDED)
    vexa_assertion_message(__FILE__, __LINE__, "vexa_thread_info_run_state (info) == STATE_ASYNC_SUSPENDED");
  // There is one slot per thread, so a second call set up before the first has run would overwrite
  // it.
  vexa_assert(!info->async_target);
  info->async_target = target;
  info->user_data = user_data;
}
