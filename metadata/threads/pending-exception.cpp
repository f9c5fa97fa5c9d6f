// Pending exceptions and request delivery on the calling thread (see pending-exception.h).
#include "metadata/threads/pending-exception.h"

#include <atomic>

#include "eglib/glib.h"
#include "metadata/diagnostics/runtime-services.h"
#include "metadata/marshal/marshal.h"
#include "metadata/threads/interruption.h"
#include "metadata/types/method.h"
#include "metadata/threads/thread-globals.h"
#include "metadata/threads/thread-record.h"
#include "utils/collector-services.h"
#include "utils/thread-info.h"

namespace {

// Null until a query is installed. Readers load the pointer once into a local and test and call
// that copy, so a concurrent change cannot slip a null between the test and the call.
std::atomic<VexaCheckpointWrapperQuery> wrapper_query{nullptr};

// `thread` must be the calling thread, because the self-interrupt takes no argument and acts on
// the caller. Both halves are needed: the flag is what vexa_thread_execute_interruption tests, and
// the interrupt is what reaches a wait.
void request_self(VexaInternalThread* thread) {
  vexa_thread_set_interruption_requested(thread, true);
  vexa_thread_info_self_interrupt();
}

// The slot holds a managed reference, so setting and clearing both go through the collector's
// write barrier.
void store_pending(VexaInternalThread* thread, VexaObject* exc) {
  vexa_gc_wbarrier_generic_store_internal(&thread->pending_exception, exc);
}

}  // namespace

extern "C" {

void vexa_thread_request_interruption_native(void) {
  if (VexaInternalThread* thread = vexa_thread_internal_current()) request_self(thread);
}

// Replaces an exception that is still pending, and does nothing on a thread without a record.
void vexa_set_pending_exception(VexaObject* exc) {
  VexaInternalThread* thread = vexa_thread_internal_current();
  if (!thread) return;
  store_pending(thread, exc);
  request_self(thread);
}

// With `overwrite` false the first pending exception wins: the call returns false and raises no
// new request.
bool vexa_runtime_set_pending_exception(VexaObject* exc, bool overwrite) {
  VexaInternalThread* thread = vexa_thread_internal_current();
  if (!thread || (!overwrite && thread->pending_exception)) return false;
  store_pending(thread, exc);
  request_self(thread);
  return true;
}

// Consumes one request and serves one cause, in the order pending exception, abort, suspend. True
// means `*exc_out` was set; on false it is left untouched, even when a suspension was served.
bool vexa_thread_execute_interruption(VexaObject** exc_out) {
  VexaObject* dropped = nullptr;
  if (!exc_out) exc_out = &dropped;
  VexaInternalThread* thread = vexa_thread_internal_current();
  if (!thread) return false;
  VexaOSMutex* synch_cs = thread->longlived->synch_cs;
  vexa_thread_lock_synch(synch_cs);
  if (!vexa_thread_clear_interruption_requested(thread)) {
    vexa_os_mutex_unlock(synch_cs);
    return false;
  }
  // The flag and the thread's interrupt are raised together, so both are cleared; otherwise a
  // later alertable wait could be cut short by a request already consumed.
  vexa_thread_info_clear_self_interrupt();
  VexaObject* result = nullptr;
  if (thread->pending_exception) {
    result = thread->pending_exception;
    // A pending exception is handed over once, whereas the abort branch leaves its state bit and
    // `abort_exc` in place.
    store_pending(thread, nullptr);
  } else if ((thread->state_bits & VEXA_THREAD_STATE_ABORT_REQUESTED) && thread->abort_exc) {
    result = thread->abort_exc;
  } else if (thread->state_bits & VEXA_THREAD_STATE_SUSPEND_REQUESTED) {
    vexa_thread_self_suspend_internal(thread);  // releases synch_cs
    return false;
  }
  vexa_os_mutex_unlock(synch_cs);
  if (!result) return false;
  *exc_out = result;
  return true;
}

void vexa_threads_begin_abort_protected_block(void) {
  if (VexaInternalThread* thread = vexa_thread_internal_current()) vexa_thread_begin_protected_block(thread);
}

bool vexa_threads_end_abort_protected_block_checked(void) {
  VexaInternalThread* thread = vexa_thread_internal_current();
  return thread && vexa_thread_end_protected_block(thread);
}

void vexa_threads_end_abort_protected_block(void) { vexa_threads_end_abort_protected_block_checked(); }

void vexa_thread_set_checkpoint_wrapper_query(VexaCheckpointWrapperQuery query) { wrapper_query.store(query); }

// Delivers even inside a wrapper, since it never asks the wrapper query.
VexaObject* vexa_thread_force_interruption_checkpoint_noraise(void) {
  VexaInternalThread* thread = vexa_thread_internal_current();
  if (!thread || !vexa_thread_interruption_deliverable(thread)) return nullptr;
  VexaObject* exc = nullptr;
  return vexa_thread_execute_interruption(&exc) ? exc : nullptr;
}

bool vexa_thread_runtime_invoke_wrapper_innermost(void) {
  VexaCheckpointWrapperQuery query = wrapper_query.load();
  return query && query();
}

VexaObject* vexa_thread_interruption_checkpoint(void) {
  VexaInternalThread* thread = vexa_thread_internal_current();
  if (!thread || !vexa_thread_interruption_deliverable(thread)) return nullptr;
  // Only a pending exception passes an innermost wrapper; an abort or suspend stays requested. The
  // slot is read without `synch_cs`, hence the atomic load.
  if (!std::atomic_ref<VexaObject*>(thread->pending_exception).load()) {
    VexaCheckpointWrapperQuery query = wrapper_query.load();
    if (query && query()) return nullptr;  // delivered once the wrapper has returned
  }
  VexaObject* exc = nullptr;
  return vexa_thread_execute_interruption(&exc) ? exc : nullptr;
}

// Raises the request again while an abort is still outstanding, since an earlier delivery consumed
// the flag.
void vexa_thread_resume_interruption(bool exec) {
  VexaInternalThread* thread = vexa_thread_internal_current();
  if (!thread) return;
  VexaOSMutex* synch_cs = thread->longlived->synch_cs;
  vexa_thread_lock_synch(synch_cs);
  const bool abort_requested = (thread->state_bits & VEXA_THREAD_STATE_ABORT_REQUESTED) != 0;
  // Released before vexa_thread_execute_interruption, which takes the same mutex itself.
  vexa_os_mutex_unlock(synch_cs);
  if (!abort_requested) return;
  vexa_thread_set_interruption_requested(thread, true);
  vexa_thread_info_self_interrupt();
  if (exec) vexa_thread_execute_interruption(nullptr);
}

bool vexa_threads_is_critical_method(VexaMethod* method) {
  return method && vexa_method_wrapper_type(method) == VEXA_WRAPPER_RUNTIME_INVOKE;
}

bool vexa_threads_is_current_thread_in_protected_block(void) {
  VexaInternalThread* thread = vexa_thread_internal_current();
  return thread && vexa_thread_protected_depth(thread) > 0;
}
}
