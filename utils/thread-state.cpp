// Suspend state machine (see thread-state.h).
//
// One fault of the original protocol is mended here: ABORT_ASYNC_SUSPEND of a
// thread in STATE_BLOCKING_SUSPEND_REQUESTED with count 1 returns it to
// STATE_BLOCKING, not to RUNNING: the thread is still inside its GC-safe
// region, and its later DONE_BLOCKING from RUNNING would be fatal.
#include "utils/thread-state.h"

#include <pthread.h>
#include <stdarg.h>

#include "eglib/glib.h"
#include "utils/thread-info.h"

namespace {

// Indexed directly by the state value, so the order must follow VexaThreadInfoState. The last
// entry is the fallback for numbers outside the enum.
const char* const kStateNames[] = {
    "STARTING",
    "DETACHED",
    "RUNNING",
    "ASYNC_SUSPENDED",
    "SELF_SUSPENDED",
    "ASYNC_SUSPEND_REQUESTED",
    "STATE_BLOCKING",
    "STATE_BLOCKING_ASYNC_SUSPENDED",
    "STATE_BLOCKING_SELF_SUSPENDED",
    "STATE_BLOCKING_SUSPEND_REQUESTED",
    "INVALID",
};
// STATE_MAX is 9, so eleven names are required: states 0 to 9 and INVALID at 10.
static_assert(G_N_ELEMENTS(kStateNames) == STATE_MAX + 2);

// The unpacked form of the state word. Transitions check and compute on this copy, while the raw
// word is kept for the compare-and-swap.
struct Word {
  int state;
  bool no_safepoints;
  int count;
};

// Splits the raw word into its three fields: 0x205 gives state 5 (ASYNC_SUSPEND_REQUESTED), the
// no_safepoints bit clear and count 2.
Word decode(int32_t raw) {
  int state = raw & VEXA_THREAD_STATE_MASK;
  // A field with bit 6 set turns negative, for example 0x7F becomes -1. It then matches no case in
  // a transition and is reported as INVALID.
  if (state & 0x40) state -= 0x80;  // signed 7-bit field
  // The count byte is read as signed, so 0xFF gives -1 and fails the checks that demand a positive
  // count.
  return Word{state, (raw & VEXA_THREAD_NO_SAFEPOINTS_BIT) != 0,
              static_cast<int8_t>((raw >> VEXA_THREAD_SUSPEND_COUNT_SHIFT) & 0xFF)};
}

// Packs the fields in the order state, flag, count, unlike to(), which takes the count second.
// STATE_BLOCKING_SUSPEND_REQUESTED with count 1 and the bit clear gives 0x109.
int32_t encode(int state, bool no_safepoints, int count) {
  return vexa_thread_state_word(state, no_safepoints, count);
}

// Logs and then aborts, so it does not return even if the logger does. The transitions rely on
// this: their default branches end here without giving a Step.
[[noreturn]] __attribute__((format(printf, 1, 2))) void fatal(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vexaeg_g_logv(nullptr, G_LOG_LEVEL_ERROR, format, args);
  va_end(args);
  abort();
}

// The key of the entry's list node is the native thread id, turned into a pointer for the %p in
// the messages.
void* tid_ptr(VexaThreadInfo* info) { return reinterpret_cast<void*>(info->node.key); }

const char* name(int state) { return vexa_thread_state_name(state); }

// RUNNING, BLOCKING and STARTING carry no outstanding suspend request, so any other count there
// means that requests and resumes went out of step.
void check_count_zero(const Word& w) {
  if (w.count != 0) fatal("suspend_count = %d, but should be == 0", w.count);
}
// A requested or suspended state stands for at least one request that has not been resumed or
// aborted yet.
void check_count_positive(const Word& w) {
  if (w.count <= 0) fatal("suspend_count = %d, but should be > 0", w.count);
}
void check_count_in_range(const Word& w) {
  if (!(w.count > 0 && w.count < THREAD_SUSPEND_COUNT_MAX))
    fatal("suspend_count = %d, but should be > 0 and < THREAD_SUSPEND_COUNT_MAX", w.count);
}
// The bit must be clear where a thread is about to stop or change mode. A suspend request on a
// RUNNING thread is the exception: it carries the bit over.
void check_safepoints(const Word& w) {
  if (w.no_safepoints) fatal("no_safepoints = TRUE, but should be FALSE");
}
void check_safepoints(const Word& w, const char* text) {
  if (w.no_safepoints) fatal("%s", text);
}

// A sequentially consistent load: ordered after every earlier sequentially
// consistent operation of this thread, as a full fence would order it, and
// the compare-and-swap that follows is a full barrier itself.
int32_t load(VexaThreadInfo* info) { return info->thread_state.load(std::memory_order_seq_cst); }

// compare_exchange_strong writes the value it found into old_raw on failure, but that is a local
// copy. The caller therefore has to load the word again.
bool swap(VexaThreadInfo* info, int32_t old_raw, int32_t new_raw) {
  return info->thread_state.compare_exchange_strong(old_raw, new_raw, std::memory_order_seq_cst);
}

// One step of a transition: either a result without a store, or a new word
// to publish and the result to give once it is published.
struct Step {
  // When this is false, next is ignored and the word stays as it was read.
  bool store;
  int32_t next;
  int result;
};

// The zero is a filler for next and is not published, because store is false.
Step stay(int result) { return Step{false, 0, result}; }
// Clears no_safepoints unless the caller passes it on, so a transition that omits it must first
// have checked that the bit is clear.
Step to(int state, int count, int result, bool no_safepoints = false) {
  return Step{true, encode(state, no_safepoints, count), result};
}

// Runs a transition: `step` reads the decoded word and checks it (fatal on a
// broken invariant); its store is a compare-and-swap against the word it read,
// and a lost race reads the word again and repeats the step.
template <class F>
int transition(VexaThreadInfo* info, F step) {
  // Example of a lost race: a thread leaving its region reads 0x006, but the initiator publishes
  // 0x109 first. The swap fails, the second round reads 0x109 and the thread goes to 0x108 instead
  // of RUNNING. A step can thus run several times and must have no side effects.
  for (;;) {
    int32_t raw = load(info);
    Step next = step(decode(raw));
    if (!next.store || swap(info, raw, next.next)) return next.result;
  }
}

// For transitions a thread makes on its own entry.
#define ASSERT_SELF(info) vexa_assert(vexa_thread_info_is_current (info))
// For transitions an initiator makes on another thread's entry; a thread may not request, resume
// or pulse itself.
#define ASSERT_OTHER(info)                                                                   \
  do {                                                                                       \
    if (G_UNLIKELY((info) == vexa_thread_info_current_unchecked()))                          \
      vexa_assertion_message(__FILE__, __LINE__, "info != vexa_thread_info_current ()");      \
  } while (0)

}  // namespace

extern "C" const char* vexa_thread_state_name(int state) {
  if (state < 0 || state > STATE_MAX + 1) state = STATE_MAX + 1;
  return kStateNames[state];
}

// Takes a new entry from 0x000 to 0x002. DETACHED is not accepted, so an entry cannot be attached
// a second time after it has detached.
extern "C" bool vexa_threads_transition_attach(VexaThreadInfo* info) {
  ASSERT_SELF(info);
  return transition(info, [](const Word& w) {
    if (w.state != STATE_STARTING) fatal("Cannot transition current thread from %s with ATTACH", name(w.state));
    check_count_zero(w);
    check_safepoints(w);
    return to(STATE_RUNNING, 0, true);
  });
}

// Returns true once the entry is DETACHED. False means a suspend request is pending and nothing
// changed, so the caller has to deal with the request before it tries again.
extern "C" bool vexa_threads_transition_detach(VexaThreadInfo* info) {
  ASSERT_SELF(info);
  return transition(info, [info](const Word& w) {
    switch (w.state) {
      case STATE_RUNNING:
      case STATE_BLOCKING:
        check_count_zero(w);
        check_safepoints(w);
        return to(STATE_DETACHED, 0, true);
      case STATE_ASYNC_SUSPEND_REQUESTED:
      case STATE_BLOCKING_SUSPEND_REQUESTED:
        // Becoming DETACHED here would break the initiator's next step: both FINISH_ASYNC_SUSPEND
        // and ABORT_ASYNC_SUSPEND are fatal in that state.
        return stay(false);
      default:
        fatal("Cannot transition current thread %p from %s with DETACH", static_cast<void*>(info), name(w.state));
    }
  });
}

// Adds one request and tells the initiator how much work is left: stop a running thread, treat a
// blocking one, or nothing. ASYNC_SUSPEND_REQUESTED is fatal here, so an earlier request on a
// running thread must be settled before the next one.
extern "C" int vexa_threads_transition_request_suspension(VexaThreadInfo* info) {
  ASSERT_OTHER(info);
  return transition(info, [info](const Word& w) {
    switch (w.state) {
      case STATE_RUNNING:
        check_count_zero(w);
        // The bit is kept rather than checked, so 0x082 becomes 0x185. If the thread then polls
        // with the bit still set, STATE_POLL is fatal.
        return to(STATE_ASYNC_SUSPEND_REQUESTED, 1, ReqSuspendInitSuspendRunning, w.no_safepoints);
      case STATE_BLOCKING:
        check_count_zero(w);
        check_safepoints(w);
        return to(STATE_BLOCKING_SUSPEND_REQUESTED, 1, ReqSuspendInitSuspendBlocking);
      case STATE_BLOCKING_SUSPEND_REQUESTED:
        check_count_in_range(w);
        check_safepoints(w);
        // A further request just raises the count, 0x109 to 0x209; the thread may still be
        // executing inside its region.
        return to(w.state, w.count + 1, ReqSuspendAlreadySuspendedBlocking);
      case STATE_ASYNC_SUSPENDED:
      case STATE_SELF_SUSPENDED:
      case STATE_BLOCKING_ASYNC_SUSPENDED:
      case STATE_BLOCKING_SELF_SUSPENDED:
        check_safepoints(w);
        if (!(w.count > 0 && w.count < THREAD_SUSPEND_COUNT_MAX))
          fatal("suspend_count = %d, but should be > 0 and < THREAD_SUSPEND_COUNT_MAX, for thread %d", w.count,
                info->small_id);
        // The thread is already stopped. The higher count means it takes one more resume to set it
        // going again.
        return to(w.state, w.count + 1, ReqSuspendAlreadySuspended);
      default:
        fatal("Cannot transition thread %p from %s with SUSPEND_INIT_REQUESTED", tid_ptr(info), name(w.state));
    }
  });
}

// Reads the word once and changes nothing. True means the blocking thread has not been stopped
// yet, false that it is already suspended in some way.
extern "C" bool vexa_threads_transition_peek_blocking_suspend_requested(VexaThreadInfo* info) {
  ASSERT_OTHER(info);
  Word w = decode(load(info));
  switch (w.state) {
    case STATE_BLOCKING_SUSPEND_REQUESTED:
      check_count_in_range(w);
      check_safepoints(w);
      return true;
    case STATE_BLOCKING_ASYNC_SUSPENDED:
    case STATE_BLOCKING_SELF_SUSPENDED:
      check_count_in_range(w);
      check_safepoints(w);
      return false;
    case STATE_ASYNC_SUSPENDED:
    case STATE_SELF_SUSPENDED:
      return false;
    default:
      fatal("Thread %p in unexpected state %s with PEEK_BLOCKING_SUSPEND_REQUESTED", tid_ptr(info), name(w.state));
  }
}

// The thread's own answer to a request. On SelfSuspendNotifyAndWait it is already marked as
// suspended, and the caller must notify the initiator and wait for the resume.
extern "C" int vexa_threads_transition_state_poll(VexaThreadInfo* info) {
  ASSERT_SELF(info);
  return transition(info, [info](const Word& w) {
    switch (w.state) {
      case STATE_ASYNC_SUSPEND_REQUESTED:
        check_safepoints(w, "no_safepoints = TRUE, but should be FALSE in ASYNS_SUSPEND_REQUESTED with STATE_POLL");
        check_count_positive(w);
        // The count is carried over, 0x105 to 0x104, so that each request still needs its own
        // resume.
        return to(STATE_SELF_SUSPENDED, w.count, SelfSuspendNotifyAndWait);
      case STATE_RUNNING:
        check_safepoints(w, "no_safepoints = TRUE, but should be FALSE in RUNNING with STATE_POLL");
        check_count_zero(w);
        // No request is outstanding, for instance because it was aborted before the thread polled,
        // so the thread just goes on.
        return stay(SelfSuspendResumed);
      default:
        fatal("Cannot transition thread %p from %s with STATE_POLL", tid_ptr(info), name(w.state));
    }
  });
}

// Takes back one request. Only the resume that brings the count to zero changes the state, and its
// result says how the thread must be woken.
extern "C" int vexa_threads_transition_request_resume(VexaThreadInfo* info) {
  ASSERT_OTHER(info);
  return transition(info, [info](const Word& w) {
    // This also holds for STATE_BLOCKING_SELF_SUSPENDED: that thread stopped while leaving its
    // region, so it wakes up outside it.
    int resumed_state = STATE_RUNNING;
    int final_result = 0;
    switch (w.state) {
      case STATE_RUNNING:
        check_count_zero(w);
        // Resuming a thread that has no request is reported to the caller, not treated as fatal.
        return stay(ResumeError);
      case STATE_BLOCKING:
        check_count_zero(w);
        check_safepoints(w);
        return stay(ResumeError);
      case STATE_ASYNC_SUSPENDED:
      case STATE_SELF_SUSPENDED:
      case STATE_BLOCKING_SELF_SUSPENDED:
        check_safepoints(w);
        check_count_positive(w);
        final_result = w.state == STATE_ASYNC_SUSPENDED  ? ResumeInitAsyncResume
                       : w.state == STATE_SELF_SUSPENDED ? ResumeInitSelfResume
                                                         : ResumeInitBlockingResume;
        break;
      case STATE_BLOCKING_ASYNC_SUSPENDED:
      case STATE_BLOCKING_SUSPEND_REQUESTED:
        check_count_positive(w);
        check_safepoints(w);
        // The thread is still inside its region and will call DONE_BLOCKING later, which accepts
        // STATE_BLOCKING but not RUNNING. If the suspend was merely requested, the thread was not
        // stopped, so ResumeOk asks for no wake-up.
        resumed_state = STATE_BLOCKING;
        final_result = w.state == STATE_BLOCKING_ASYNC_SUSPENDED ? ResumeInitAsyncResume : ResumeOk;
        break;
      default:
        fatal("Cannot transition thread %p from %s with REQUEST_RESUME", tid_ptr(info), name(w.state));
    }
    // With two requests on a self-suspended thread, the first resume turns 0x204 into 0x104 and
    // gives ResumeOk. The second gives 0x002 and ResumeInitSelfResume.
    return w.count > 1 ? to(w.state, w.count - 1, ResumeOk) : to(resumed_state, 0, final_result);
  });
}

// Turns an asynchronous suspend of a blocking thread back into a mere request, 0x107 to 0x109.
// Once it runs again, the thread suspends itself when it tries to leave the region.
extern "C" int vexa_threads_transition_request_pulse(VexaThreadInfo* info) {
  ASSERT_OTHER(info);
  return transition(info, [info](const Word& w) {
    if (w.state != STATE_BLOCKING_ASYNC_SUSPENDED)
      fatal("Cannot transition thread %p from %s with REQUEST_PULSE", tid_ptr(info), name(w.state));
    if (w.count != 1) fatal("suspend_count = %d, but should be == 1", w.count);
    check_safepoints(w);
    return to(STATE_BLOCKING_SUSPEND_REQUESTED, 1, 0);
  });
}

// Withdraws one request that could not be carried out. True means it was taken back; false means
// the thread had already suspended itself and the request stands.
extern "C" bool vexa_threads_transition_abort_async_suspend(VexaThreadInfo* info) {
  return transition(info, [info](const Word& w) {
    switch (w.state) {
      case STATE_ASYNC_SUSPEND_REQUESTED:
      case STATE_BLOCKING_SUSPEND_REQUESTED:
        check_count_positive(w);
        check_safepoints(w);
        // A blocking thread is still inside its GC-safe region: it goes back
        // to STATE_BLOCKING, never to RUNNING.
        if (w.count > 1) return to(w.state, w.count - 1, true);
        // The last request is gone: 0x109 goes back to 0x006 and 0x105 to 0x002.
        return to(w.state == STATE_BLOCKING_SUSPEND_REQUESTED ? STATE_BLOCKING : STATE_RUNNING, 0, true);
      case STATE_SELF_SUSPENDED:
      case STATE_BLOCKING_SELF_SUSPENDED:
        check_safepoints(w);
        // The count is left alone, so this suspend still needs a matching resume.
        return stay(false);
      default:
        fatal("Cannot transition thread %p from %s with ABORT_ASYNC_SUSPEND", tid_ptr(info), name(w.state));
    }
  });
}

// Called once the initiator has stopped the thread, to record that. The count does not change,
// since the request was counted when it was made.
extern "C" bool vexa_threads_transition_finish_async_suspend(VexaThreadInfo* info) {
  return transition(info, [info](const Word& w) {
    switch (w.state) {
      case STATE_ASYNC_SUSPEND_REQUESTED:
        check_count_positive(w);
        check_safepoints(w,
                         "no_safepoints = TRUE, but should be FALSE in ASYNC_SUSPEND_REQUESTED with FINISH_ASYNC_SUSPEND");
        return to(STATE_ASYNC_SUSPENDED, w.count, true);
      case STATE_BLOCKING_SUSPEND_REQUESTED:
        check_count_positive(w);
        check_safepoints(w);
        return to(STATE_BLOCKING_ASYNC_SUSPENDED, w.count, true);
      case STATE_SELF_SUSPENDED:
      case STATE_BLOCKING_SELF_SUSPENDED:
        check_safepoints(w);
        // The thread won the race and suspended itself, so the caller must undo its own stop;
        // otherwise two mechanisms would hold the thread.
        return stay(false);
      default:
        fatal("Cannot transition thread %p from %s with FINISH_ASYNC_SUSPEND", tid_ptr(info), name(w.state));
    }
  });
}

// Enters a GC-safe region. DoBlockingContinue means the thread is in STATE_BLOCKING.
extern "C" int vexa_threads_transition_do_blocking(VexaThreadInfo* info, const char* func) {
  ASSERT_SELF(info);
  return transition(info, [info, func](const Word& w) {
    switch (w.state) {
      case STATE_RUNNING:
        check_count_zero(w);
        check_safepoints(w, "no_safepoints = TRUE, but should be FALSE in state RUNNING with DO_BLOCKING");
        return to(STATE_BLOCKING, 0, DoBlockingContinue);
      case STATE_ASYNC_SUSPEND_REQUESTED:
        check_count_positive(w);
        check_safepoints(w, "no_safepoints = TRUE, but should be FALSE in state ASYNC_SUSPEND_REQUESTED with DO_BLOCKING");
        // The region is not entered while a request is pending. The caller polls, which suspends
        // the thread and later returns it to RUNNING, and then tries again.
        return stay(DoBlockingPollAndRetry);
      default:
        fatal("%s Cannot transition thread %p from %s with DO_BLOCKING", func, tid_ptr(info), name(w.state));
    }
  });
}

// Leaves the region. On DoneBlockingWait the thread must not go on until it is resumed.
extern "C" int vexa_threads_transition_done_blocking(VexaThreadInfo* info, const char* func) {
  ASSERT_SELF(info);
  return transition(info, [info, func](const Word& w) {
    switch (w.state) {
      case STATE_BLOCKING:
        if (w.count != 0) fatal("%s suspend_count = %d, but should be == 0", func, w.count);
        check_safepoints(w);
        return to(STATE_RUNNING, 0, DoneBlockingOk);
      case STATE_BLOCKING_SUSPEND_REQUESTED:
        check_count_positive(w);
        check_safepoints(w);
        // An initiator may already count this thread as stopped, so it may not return to RUNNING
        // by itself. The resume does that, 0x108 to 0x002.
        return to(STATE_BLOCKING_SELF_SUSPENDED, w.count, DoneBlockingWait);
      default:
        fatal("Cannot transition thread %p from %s with DONE_BLOCKING", tid_ptr(info), name(w.state));
    }
  });
}

// Like DONE_BLOCKING, but it may also be called when the thread is not in a region; the two Ignore
// results tell the caller that there was nothing to leave.
extern "C" int vexa_threads_transition_abort_blocking(VexaThreadInfo* info, const char* func) {
  (void)func;
  ASSERT_SELF(info);
  return transition(info, [info](const Word& w) {
    switch (w.state) {
      case STATE_RUNNING:
        check_safepoints(w, "no_safepoints = TRUE, but should be FALSE in state RUNNING with ABORT_BLOCKING");
        return stay(AbortBlockingIgnore);
      case STATE_ASYNC_SUSPEND_REQUESTED:
        check_safepoints(w, "no_safepoints = TRUE, but should be FALSE in state ASYNC_SUSPEND_REQUESTED with ABORT_BLOCKING");
        // The thread is outside a region with a request pending, so the word is kept and the
        // caller is told to poll.
        return stay(AbortBlockingIgnoreAndPoll);
      case STATE_BLOCKING:
        if (w.count != 0) fatal("suspend_count = %d,  but should be == 0", w.count);
        check_safepoints(w);
        return to(STATE_RUNNING, 0, AbortBlockingOk);
      case STATE_BLOCKING_SUSPEND_REQUESTED:
        check_count_positive(w);
        check_safepoints(w);
        return to(STATE_BLOCKING_SELF_SUSPENDED, w.count, AbortBlockingWait);
      default:
        fatal("Cannot transition thread %p from %s with ABORT_BLOCKING", tid_ptr(info), name(w.state));
    }
  });
}

// A relaxed snapshot: for another thread the state may have changed by the time the caller looks
// at the result.
extern "C" int vexa_thread_info_current_state(VexaThreadInfo* info) {
  return decode(info->thread_state.load(std::memory_order_relaxed)).state;
}

extern "C" bool vexa_thread_info_is_live(VexaThreadInfo* info) {
  int state = vexa_thread_info_current_state(info);
  return state != STATE_STARTING && state != STATE_DETACHED;
}

// True while the thread has not been stopped, which includes threads with a pending request and
// threads inside a GC-safe region.
extern "C" bool vexa_thread_info_is_running(VexaThreadInfo* info) {
  switch (vexa_thread_info_current_state(info)) {
    case STATE_RUNNING:
    case STATE_ASYNC_SUSPEND_REQUESTED:
    case STATE_BLOCKING:
    case STATE_BLOCKING_SUSPEND_REQUESTED:
      return true;
    default:
      return false;
  }
}

extern "C" int vexa_thread_info_suspend_count(VexaThreadInfo* info) {
  return decode(info->thread_state.load(std::memory_order_relaxed)).count;
}

extern "C" int vexa_thread_info_will_not_safepoint(VexaThreadInfo* info) {
  return decode(info->thread_state.load(std::memory_order_relaxed)).no_safepoints ? 1 : 0;
}

// A thread with a pending request still counts as GC-unsafe, because it keeps running until it
// polls. A thread without an entry gives false.
extern "C" bool vexa_thread_is_gc_unsafe_mode(void) {
  VexaThreadInfo* info = vexa_thread_info_current_unchecked();
  if (info == nullptr) return false;
  int state = vexa_thread_info_current_state(info);
  return state == STATE_RUNNING || state == STATE_ASYNC_SUSPEND_REQUESTED;
}
