// The suspend initiator's side: the suspend lock, the bookkeeping that pairs
// suspend requests with the threads' acknowledgements, the per-thread
// begin-suspend and begin-resume steps of a stop-the-world, and the
// suspend-and-run service that stops one thread, runs a callback on it and
// resumes it.
//
// A suspend cycle: take the suspend lock -> begin global suspend -> begin
// suspend on each thread (phase 0, then phase 1 for those that answered
// "next phase" under the hybrid policy) -> wait for pending operations -> do
// the work -> begin resume on each thread -> wait for pending operations ->
// end global suspend -> release the lock. Only one initiator exists at a time.
#pragma once

#include <pthread.h>
#include <stdint.h>

#include "utils/thread-info.h"

// Results of vexa_thread_info_begin_suspend.
enum VexaThreadBeginSuspendResult {
  BeginSuspendFail = 0,      // not suspended: leave it out of this cycle
  BeginSuspendOkay = 1,      // suspended, or will suspend itself and acknowledge
  BeginSuspendNextPhase = 2  // handle it in the next phase
};

// Return values of a suspend-and-run callback.
enum VexaSuspendThreadResult { VexaResumeThread = 0x1234, VexaKeepSuspended = 0x4321 };

typedef VexaSuspendThreadResult (*VexaSuspendThreadCallback)(VexaThreadInfo* info, void* user_data);

extern "C" {
void vexa_thread_info_suspend_lock(void);
void vexa_thread_info_suspend_lock_with_info(VexaThreadInfo* info);
void vexa_thread_info_suspend_unlock(void);
void vexa_threads_begin_global_suspend(void);
void vexa_threads_end_global_suspend(void);
int vexa_thread_info_begin_suspend(VexaThreadInfo* info, int phase);
bool vexa_thread_info_begin_resume(VexaThreadInfo* info);
bool vexa_thread_info_begin_pulse_resume_and_request_suspension(VexaThreadInfo* info);
bool vexa_threads_wait_pending_operations(void);
void vexa_threads_notify_initiator_of_suspend(VexaThreadInfo* info);
void vexa_thread_info_wait_for_resume(VexaThreadInfo* info);
VexaThreadUnwindState* vexa_thread_info_get_suspend_state(VexaThreadInfo* info);
bool vexa_thread_info_in_critical_location(VexaThreadInfo* info);
void vexa_thread_info_safe_suspend_and_run(pthread_t id, bool interrupt_kernel, VexaSuspendThreadCallback callback,
                                           void* user_data);
void vexa_thread_info_setup_async_call(VexaThreadInfo* info, VexaThreadInfoAsyncTarget target, void* user_data);
}
