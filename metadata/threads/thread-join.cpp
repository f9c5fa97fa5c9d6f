// The managed join (see thread-join.h).
#include "metadata/threads/thread-join.h"

#include "eglib/glib.h"
#include "metadata/gc-client/joinable-threads.h"
#include "metadata/threads/pending-exception.h"
#include "metadata/threads/thread-globals.h"
#include "metadata/threads/thread-record.h"
#include "utils/clocks.h"
#include "utils/os-event.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

extern "C" {

// The result comes from the last wait's code: 0 means the thread ended, and another code that
// leaves the loop, or a spent time limit, gives false without setting an error.
bool vexa_thread_join_managed(VexaInternalThread* thread, int32_t ms, VexaError* error) {
  if (vexa_thread_test_state(thread, VEXA_THREAD_STATE_UNSTARTED)) {
    vexa_error_set_generic_error(error, "System.Threading", "ThreadStateException", "%s", "Thread has not been started.");
    return false;
  }
  VexaInternalThread* self = vexa_thread_internal_current();
  // Thread.Interrupt ignores a target whose state lacks this bit, so it must be set before the
  // first wait. Each way out of the loop below clears it again.
  if (self) vexa_thread_set_state(self, VEXA_THREAD_STATE_WAIT_SLEEP_JOIN);
  const int64_t start = ms == -1 ? 0 : vexa_msec_ticks();
  uint32_t wait = ms == -1 ? VEXA_INFINITE_WAIT : (uint32_t)ms;
  int32_t res;
  for (;;) {
    VEXA_ENTER_GC_SAFE;
    res = vexa_thread_info_wait_one_handle(thread->thread_handle, wait, true);
    VEXA_EXIT_GC_SAFE;
    if (res != VEXA_OS_EVENT_WAIT_RET_ALERTED) break;
    VexaObject* exc = nullptr;
    // An alert that yields no exception does not end the join; the loop goes back to waiting.
    if (vexa_thread_execute_interruption(&exc)) {
      vexa_error_set_exception_instance(error, exc);
      if (self) vexa_thread_clr_state(self, VEXA_THREAD_STATE_WAIT_SLEEP_JOIN);
      return false;
    }
    if (ms == -1) continue;
    const int64_t elapsed = vexa_msec_ticks() - start;
    if (elapsed >= ms) {
      if (self) vexa_thread_clr_state(self, VEXA_THREAD_STATE_WAIT_SLEEP_JOIN);
      return false;
    }
    // Waiting only for the remainder keeps repeated alerts from stretching the limit: with ms 500
    // and an alert after 200 ms, the next wait is 300.
    wait = (uint32_t)(ms - elapsed);
  }
  if (self) vexa_thread_clr_state(self, VEXA_THREAD_STATE_WAIT_SLEEP_JOIN);
  if (res != 0) return false;
  // The thread has ended: reclaim its native thread now, or wait for the
  // joiner that is doing so.
  vexa_thread_join((uintptr_t)thread->native_id);
  return true;
}
}
