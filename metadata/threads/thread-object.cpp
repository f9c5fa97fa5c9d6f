// Thread objects the runtime makes itself, for a native thread that enters
// managed code without one: the main thread at start-up and foreign callers.
// The object is a mature instance of the core library's Thread class,
// initialised as its own record and attached to the calling thread.
#include <unistd.h>

#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/services/startup-services.h"
#include "metadata/threads/pending-exception.h"
#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-globals.h"
#include "metadata/threads/thread-object.h"
#include "metadata/threads/thread-record.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/runtime-callbacks.h"
#include "utils/assert-text.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"
#include "utils/thread-state.h"

namespace {

VexaInternalThread* create_thread_object() {
  VexaError error;
  error_init(&error);
  VexaVTable* vtable = vexa_class_vtable_checked(vexa_defaults.thread_class, &error);
  vexa_assert_text(is_ok(&error), "is_ok (error)");
  VexaObject* obj = vexa_object_new_mature(vtable, &error);
  vexa_assert_text(is_ok(&error), "is_ok (error)");
  auto* thread = reinterpret_cast<VexaInternalThread*>(obj);
  vexa_thread_init_object(thread);
  return thread;
}

}  // namespace

extern "C" {

VexaInternalThread* vexa_thread_internal_attach_current(void) {
  if (VexaInternalThread* current = vexa_thread_internal_current()) return current;
  if (vexa_thread_info_current_unchecked()) {
    // A registered thread re-entering the runtime runs managed code from here on.
    if (vexa_threads_is_cooperative_suspension_enabled() || vexa_threads_is_hybrid_suspension_enabled()) {
      void* stack_mark;  // pointer-sized: the stack copy that starts here must be 8-byte aligned
      vexa_threads_enter_gc_unsafe_region_unbalanced(&stack_mark);
    }
  } else {
    VexaThreadInfo* info = vexa_thread_info_attach();
    vexa_assert_text(info, "info");
  }
  VexaInternalThread* thread = create_thread_object();
  // Refused only once shutdown is under way: this thread never runs managed code.
  while (!vexa_thread_attach_internal(thread, false)) sleep(10);
  vexa_thread_run_attach_hook(thread);
  return thread;
}

void vexa_thread_internal_attach(VexaDomain*) { vexa_thread_internal_attach_current(); }

VexaInternalThread* vexa_thread_create_internal(VexaThreadNativeStart func, void* arg, uint32_t flags,
                                                VexaError* error) {
  VexaInternalThread* thread = create_thread_object();
  vexa_thread_lock_synch(thread->longlived->synch_cs);
  const bool started = vexa_thread_create_for_record(thread, func, arg, 0, flags);
  vexa_os_mutex_unlock(thread->longlived->synch_cs);
  if (started) return thread;
  vexa_error_set_execution_engine(error, "vexa_thread_platform_create_thread() failed");
  return nullptr;
}

VexaObject* vexa_thread_current(void) {
  VexaInternalThread* current = vexa_thread_internal_current();
  return current ? &current->obj : nullptr;
}

VexaObject* ves_icall_System_Threading_Thread_GetCurrentThread(void) { return vexa_thread_current(); }

void* vexa_threads_attach_coop(VexaDomain*, void** cookie) {
  const bool coop = vexa_threads_is_cooperative_suspension_enabled() || vexa_threads_is_hybrid_suspension_enabled();
  VexaThreadInfo* info = vexa_thread_info_current_unchecked();
  const bool fresh = coop && (!info || !vexa_thread_info_is_live(info));
  if (!vexa_thread_internal_current())
    vexa_thread_set_state(vexa_thread_internal_attach_current(), VEXA_THREAD_STATE_BACKGROUND);
  if (coop) {
    void* stack_mark;  // pointer-sized: the stack copy that starts here must be 8-byte aligned
    *cookie = fresh ? vexa_threads_enter_gc_unsafe_region_cookie()
                    : vexa_threads_enter_gc_unsafe_region_unbalanced(&stack_mark);
  }
  return nullptr;
}

void vexa_threads_detach_coop(void*, void** cookie) {
  if (!vexa_threads_is_cooperative_suspension_enabled() && !vexa_threads_is_hybrid_suspension_enabled()) return;
  void* stack_mark;  // pointer-sized: the stack copy that starts here must be 8-byte aligned
  vexa_threads_exit_gc_unsafe_region_unbalanced(*cookie, &stack_mark);
}

VexaObject* vexa_thread_get_undeniable_exception(void) {
  VexaInternalThread* thread = vexa_thread_internal_current();
  VexaObject* exc = thread ? std::atomic_ref<VexaObject*>(thread->abort_exc).load() : nullptr;
  if (!exc || vexa_thread_runtime_invoke_wrapper_innermost()) return nullptr;
  VexaEHCallbacks* eh = vexa_get_eh_callbacks();
  if (eh && eh->above_abort_threshold && !eh->above_abort_threshold()) return nullptr;
  // Raised anew: the traces of its earlier throw go.
  for (const char* name : {"trace_ips", "captured_traces"})
    if (VexaClassField* field = vexa_class_get_field_from_name(exc->vtable->klass, name))
      vexa_gc_wbarrier_set_field_internal(exc, (char*)exc + field->offset, nullptr);
  return exc;
}

void vexa_thread_internal_reset_abort(VexaInternalThread* thread) {
  VexaOSMutex* synch_cs = thread->longlived->synch_cs;
  vexa_thread_lock_synch(synch_cs);
  thread->state_bits &= ~(uint32_t)VEXA_THREAD_STATE_ABORT_REQUESTED;
  if (thread->abort_exc) {
    VexaEHCallbacks* eh = vexa_get_eh_callbacks();
    if (eh && eh->clear_abort_threshold) eh->clear_abort_threshold();
    vexa_gc_wbarrier_generic_store_internal(&thread->abort_exc, nullptr);
    if (thread->abort_state_handle) vexa_gchandle_free_internal(thread->abort_state_handle);
    thread->abort_state_handle = nullptr;
  }
  vexa_os_mutex_unlock(synch_cs);
}

}  // extern "C"

VexaMethod* vexa_threads_method_once(std::atomic<VexaMethod*>* cache, VexaClass* klass, const char* name,
                                     int param_count, const char* missing_assertion) {
  VexaMethod* method = cache->load(std::memory_order_acquire);
  if (method) return method;
  VexaError error;
  error_init(&error);
  method = vexa_class_get_method_from_name_checked(klass, name, param_count, 0, &error);
  vexa_assert_text(is_ok(&error), "is_ok (error)");
  vexa_assert_text(method, missing_assertion);
  cache->store(method, std::memory_order_release);
  return method;
}
