// The per-thread suspend state word and the twelve transitions that change it.
//
// The 32-bit word (VexaThreadInfo::thread_state) holds:
//   bits 0-6   the state (a signed 7-bit value, one of VexaThreadInfoState),
//   bit  7     no_safepoints: the thread will not poll for suspension,
//   bits 8-15  the suspend count (a signed 8-bit value),
//   bits 16-31 zero.
// Each transition is a compare-and-swap loop: full fence, read the word, check
// it, compute the next word, swap; a lost race starts again. The result code
// tells the caller what to do next (post a semaphore, resume through the back
// end, wait, poll). A state a transition does not expect is fatal: the process
// stops with a message naming the thread, the state and the event.
//
// Callers: the suspend driver (initiator side), the suspend back end and the
// GC-safe region layer (the thread's own side).
#pragma once

#include <stdint.h>

struct VexaThreadInfo;

enum VexaThreadInfoState {
  STATE_STARTING = 0,
  STATE_DETACHED = 1,
  STATE_RUNNING = 2,
  STATE_ASYNC_SUSPENDED = 3,
  STATE_SELF_SUSPENDED = 4,
  STATE_ASYNC_SUSPEND_REQUESTED = 5,
  STATE_BLOCKING = 6,
  STATE_BLOCKING_ASYNC_SUSPENDED = 7,
  STATE_BLOCKING_SELF_SUSPENDED = 8,
  STATE_BLOCKING_SUSPEND_REQUESTED = 9,
  STATE_MAX = STATE_BLOCKING_SUSPEND_REQUESTED
};

// REQUEST_SUSPENSION results.
enum VexaRequestSuspensionResult {
  ReqSuspendAlreadySuspended = 0,
  ReqSuspendAlreadySuspendedBlocking = 1,
  ReqSuspendInitSuspendRunning = 2,
  ReqSuspendInitSuspendBlocking = 3,
};

// STATE_POLL results.
enum VexaSelfSuspendResult { SelfSuspendResumed = 0, SelfSuspendNotifyAndWait = 1 };

// REQUEST_RESUME results.
enum VexaResumeResult {
  ResumeError = 0,
  ResumeOk = 1,
  ResumeInitSelfResume = 2,
  ResumeInitAsyncResume = 3,
  ResumeInitBlockingResume = 4,
};

// DO_BLOCKING results.
enum VexaDoBlockingResult { DoBlockingContinue = 0, DoBlockingPollAndRetry = 1 };

// DONE_BLOCKING results.
enum VexaDoneBlockingResult { DoneBlockingOk = 0, DoneBlockingWait = 1 };

// ABORT_BLOCKING results.
enum VexaAbortBlockingResult {
  AbortBlockingIgnore = 0,
  AbortBlockingIgnoreAndPoll = 1,
  AbortBlockingOk = 2,
  AbortBlockingWait = 3,
};

// Word layout helpers (exposed for tests and diagnostics).
#define VEXA_THREAD_STATE_MASK 0x7F
#define VEXA_THREAD_NO_SAFEPOINTS_BIT 0x80
#define VEXA_THREAD_SUSPEND_COUNT_SHIFT 8
#define THREAD_SUSPEND_COUNT_MAX 0xFF

inline int32_t vexa_thread_state_word(int state, bool no_safepoints, int suspend_count) {
  return (state & VEXA_THREAD_STATE_MASK) | (no_safepoints ? VEXA_THREAD_NO_SAFEPOINTS_BIT : 0) |
         ((suspend_count & 0xFF) << VEXA_THREAD_SUSPEND_COUNT_SHIFT);
}

extern "C" {
bool vexa_threads_transition_attach(VexaThreadInfo* info);
bool vexa_threads_transition_detach(VexaThreadInfo* info);
int vexa_threads_transition_request_suspension(VexaThreadInfo* info);
bool vexa_threads_transition_peek_blocking_suspend_requested(VexaThreadInfo* info);
int vexa_threads_transition_state_poll(VexaThreadInfo* info);
int vexa_threads_transition_request_resume(VexaThreadInfo* info);
int vexa_threads_transition_request_pulse(VexaThreadInfo* info);
bool vexa_threads_transition_abort_async_suspend(VexaThreadInfo* info);
bool vexa_threads_transition_finish_async_suspend(VexaThreadInfo* info);
int vexa_threads_transition_do_blocking(VexaThreadInfo* info, const char* func);
int vexa_threads_transition_done_blocking(VexaThreadInfo* info, const char* func);
int vexa_threads_transition_abort_blocking(VexaThreadInfo* info, const char* func);

int vexa_thread_info_current_state(VexaThreadInfo* info);
bool vexa_thread_info_is_live(VexaThreadInfo* info);
bool vexa_thread_info_is_running(VexaThreadInfo* info);
int vexa_thread_info_suspend_count(VexaThreadInfo* info);
int vexa_thread_info_will_not_safepoint(VexaThreadInfo* info);
const char* vexa_thread_state_name(int state);
bool vexa_thread_is_gc_unsafe_mode(void);
}
