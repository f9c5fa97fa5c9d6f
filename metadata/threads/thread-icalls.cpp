// The Thread class's internal calls. A managed thread object is its own
// internal record (VexaInternalThread: the class's fields are the record's,
// in order), so each call works on the object its handle holds. The calls
// that report exceptions do so through the error record, which their
// handle-convention wrappers raise.
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "metadata/loader/type-system.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object-layout.h"
#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-interrupt.h"
#include "metadata/threads/thread-join.h"
#include "metadata/threads/thread-name.h"
#include "metadata/threads/thread-object.h"
#include "metadata/threads/thread-priority.h"
#include "metadata/threads/thread-record.h"
#include "utils/assert-text.h"
#include "utils/type-system-names.h"

namespace {

VexaInternalThread* record_of(VexaObjectHandle thread) {
  return reinterpret_cast<VexaInternalThread*>(vexa_handle_get(thread));
}

// The thread class's instance method StartCallback, looked up once.
VexaMethod* start_callback(VexaClass* klass) {
  static std::atomic<VexaMethod*> cached{nullptr};
  return vexa_threads_method_once(&cached, klass, "StartCallback", 0, "cb");
}

// The first managed code of a thread started by managed code: the object's
// StartCallback. An exception it lets escape is unhandled.
void run_start_callback(void* arg) {
  auto* thread = static_cast<VexaInternalThread*>(arg);
  VexaError error;
  error_init(&error);
  vexa_runtime_invoke_checked(start_callback(vexa_object_get_class(&thread->obj)), &thread->obj, nullptr, &error);
  if (is_ok(&error)) return;
  VexaObject* exc = vexa_error_convert_to_exception(&error);
  vexa_assert_text(exc, "ex != NULL");
  vexa_invoke_unhandled_exception_hook(exc);
}

}  // namespace

extern "C" {

void ves_icall_System_Threading_Thread_InitInternal(VexaObjectHandle thread, VexaError*) {
  VexaInternalThread* t = record_of(thread);
  vexa_thread_init_object(t);
  t->state_bits = VEXA_THREAD_STATE_UNSTARTED;
}

int32_t ves_icall_System_Threading_Thread_GetState(VexaObjectHandle thread, VexaError*) {
  return static_cast<int32_t>(vexa_thread_get_state(record_of(thread)));
}

void ves_icall_System_Threading_Thread_SetState(VexaObjectHandle thread, uint32_t state, VexaError*) {
  vexa_thread_set_state(record_of(thread), state);
}

void ves_icall_System_Threading_Thread_ClrState(VexaObjectHandle thread, uint32_t state, VexaError*) {
  vexa_thread_clr_state(record_of(thread), state);
}

// Starts the native thread of an unstarted thread object; it runs the
// object's StartCallback. Starting twice is a ThreadStateException; a thread
// whose start was refused stays unstarted without an error.
void ves_icall_System_Threading_Thread_StartInternal(VexaObjectHandle thread, int32_t stack_size, VexaError* error) {
  VexaInternalThread* t = record_of(thread);
  VexaOSMutex* synch_cs = t->longlived->synch_cs;
  vexa_thread_lock_synch(synch_cs);
  if (!(t->state_bits & VEXA_THREAD_STATE_UNSTARTED)) {
    vexa_os_mutex_unlock(synch_cs);
    vexa_error_set_generic_error(error, "System.Threading", "ThreadStateException", "Thread has already been started.");
    return;
  }
  if (t->state_bits & VEXA_THREAD_STATE_START_REFUSED) {
    vexa_os_mutex_unlock(synch_cs);
    return;
  }
  const uint32_t flags = t->event_loop ? VEXA_THREAD_CREATE_FLAGS_EVENT_LOOP : VEXA_THREAD_CREATE_FLAGS_NONE;
  if (vexa_thread_create_for_record(t, run_start_callback, t, stack_size > 0 ? (size_t)stack_size : 0, flags))
    t->state_bits &= ~VEXA_THREAD_STATE_UNSTARTED;
  else
    vexa_error_set_execution_engine(error, "vexa_thread_platform_create_thread() failed");
  vexa_os_mutex_unlock(synch_cs);
}

// The system-wide id of the calling native thread.
uint64_t ves_icall_System_Threading_Thread_GetCurrentOSThreadId(VexaError*) {
  return static_cast<uint64_t>(syscall(SYS_gettid));
}

bool ves_icall_System_Threading_Thread_YieldInternal(void) {
  sched_yield();
  return true;
}

void ves_icall_System_Threading_Thread_SetName_icall(VexaObjectHandle thread, const uint16_t* name, int32_t length,
                                                     VexaError* error) {
  vexa_thread_set_name_utf16(record_of(thread), name, length, error);
}

// The priority is stored at once and applied to the native thread only once
// the thread runs (start applies the stored one).
void ves_icall_System_Threading_Thread_SetPriority(VexaObjectHandle thread, int32_t priority, VexaError*) {
  VexaInternalThread* t = record_of(thread);
  vexa_thread_lock_synch(t->longlived->synch_cs);
  t->priority = priority;
  const bool started = t->registry_entry != nullptr;
  vexa_os_mutex_unlock(t->longlived->synch_cs);
  if (started) vexa_thread_internal_set_priority(t, priority);
}

bool ves_icall_System_Threading_Thread_Join_internal(VexaObjectHandle thread, int32_t ms, VexaError* error) {
  return vexa_thread_join_managed(record_of(thread), ms, error);
}

void ves_icall_System_Threading_InternalThread_Thread_free_internal(VexaObjectHandle thread, VexaError*) {
  vexa_thread_free_internal(record_of(thread));
}

}  // extern "C"
