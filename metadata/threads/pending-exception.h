// Delivering requests on the calling thread: pending exceptions that native
// code sets, abort and suspend requests, and the abort-protected blocks of
// the calling thread. A request is consumed under the thread's `synch_cs`.
#pragma once

#include "metadata/diagnostics/runtime-services.h"
#include "metadata/threads/internal-thread.h"

extern "C" {
// Requests a synchronous interruption of the calling thread (nothing when it
// is not attached).
void vexa_thread_request_interruption_native(void);
// Stores `exc` as the pending exception unless one is stored and `overwrite`
// is false; true when stored.
bool vexa_runtime_set_pending_exception(VexaObject* exc, bool overwrite);
// Consumes one deliverable request; true with the exception to throw in
// `*exc_out` (a pending exception first, then the abort exception). A suspend
// request suspends the thread and answers false.
// vexa_thread_execute_interruption and
// vexa_threads_is_current_thread_in_protected_block: runtime-services.h.

// Checkpoints compiled code calls: the exception of one deliverable request
// of the calling thread, consumed, or null. The checkpoint leaves a request
// without a pending exception for later while the innermost frame is a
// runtime-invoke wrapper (asked of the installed frame query; none installed:
// never); the forced one does not ask.
VexaObject* vexa_thread_interruption_checkpoint(void);
VexaObject* vexa_thread_force_interruption_checkpoint_noraise(void);
// Whether the installed frame query finds a runtime-invoke wrapper innermost.
bool vexa_thread_runtime_invoke_wrapper_innermost(void);
// The abort exception a handler must not swallow: the thread's abort
// exception, unless a runtime-invoke wrapper is innermost or the stack is not
// yet above the abort threshold; null otherwise.
VexaObject* vexa_thread_get_undeniable_exception(void);
// The stack walk's answer to "is the innermost frame that is managed code or
// a runtime-invoke wrapper such a wrapper?", installed by the engine.
typedef bool (*VexaCheckpointWrapperQuery)(void);
void vexa_thread_set_checkpoint_wrapper_query(VexaCheckpointWrapperQuery query);
// After a protected block: a calling thread whose abort is still requested
// asks for its own interruption again, so that the abort is delivered at the
// next checkpoint; with `exec` one request is consumed at once and its
// exception dropped.
void vexa_thread_resume_interruption(bool exec);
// Withdraws the abort requested of a thread: the request bit, its abort
// exception and the state kept for it (and the engine's abort threshold).
void vexa_thread_internal_reset_abort(VexaInternalThread* thread);
// Whether an abort must wait for the method to return: runtime-invoke wrappers.
typedef struct VexaMethod VexaMethod;
bool vexa_threads_is_critical_method(VexaMethod* method);
// Ends a protected block of the calling thread; true when a request is now
// deliverable.
bool vexa_threads_end_abort_protected_block_checked(void);
}
