// The finaliser thread "Finalizer" and the routine that runs one object's
// finaliser.
//
// The collector queues the objects with finalisers it found dead and wakes
// the thread (vexa_gc_finalize_notify); each pass writes a requested thread
// dump, runs the exit notifications of detached threads, runs the queued
// finalisers, joins the native threads of ended runtime threads, runs the
// callbacks of reference queues whose objects died and frees the
// hazard-pointer nodes no thread protects any more. Wake-ups and the handshake with
// GC.WaitForPendingFinalizers are finalizer-handshake.cpp's.
//
// A finaliser runs through runtime invoke of the Finalize override the
// object's class has; an exception it lets escape is unhandled.
#include <string.h>

#include <atomic>

#include "eglib/glib.h"
#include "metadata/gc-client/joinable-threads.h"
#include "metadata/gc-client/sgen-client-init.h"
#include "metadata/loader/domain.h"
#include "metadata/marshal/managed-wrappers.h"
#include "metadata/objects/delegate-object.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/reference-queue.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/sgen-client.h"
#include "metadata/objects/type-initializer.h"
#include "metadata/threads/unhandled-exception-report.h"
#include "metadata/services/startup-services.h"
#include "metadata/threads/exiting-threads.h"
#include "metadata/threads/finalizer-handshake.h"
#include "metadata/threads/thread-dump.h"
#include "metadata/threads/thread-globals.h"
#include "metadata/threads/thread-name.h"
#include "metadata/threads/thread-object.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "utils/assert-text.h"
#include "utils/collector-services.h"
#include "utils/hazard-pointer.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"
#include "utils/type-system-names.h"

namespace {

void run_queued_finalizers() {
  VexaHandleFrame frame;
  vexa_gc_invoke_finalizers();
}

[[noreturn]] void finalizer_thread(void*) {
  static char name[] = "Finalizer";
  vexa_thread_set_name(vexa_thread_internal_current(), name, sizeof(name) - 1, VEXA_SET_THREAD_NAME_FLAG_CONSTANT,
                       nullptr);
  vexa_hazard_pointer_install_free_queue_size_callback(vexa_finalizer_hazard_queue_size);
  bool wait = true;
  bool first_pass = true;
  for (;;) {
    vexa_assert_text(vexa_domain_get() == vexa_get_root_domain(), "vexa_domain_get () == vexa_get_root_domain ()");
    vexa_finalizer_wait_for_work(wait);
    if (first_pass) {
      vexa_thread_init_from_native();
      first_pass = false;
    }
    vexa_threads_perform_thread_dump();
    vexa_threads_exiting();
    run_queued_finalizers();
    vexa_threads_join_threads();
    vexa_gc_reference_queues_process();
    vexa_thread_hazardous_try_free_all();
    vexa_finalizer_clear_pulsed();
    wait = vexa_finalizer_end_pass();
  }
}

// "do-not-finalize" alone skips every object; with a list of full class
// names, the objects of those classes. A skipped object stays registered.
bool skipped_by_options(VexaObject* obj) {
  if (!vexa_do_not_finalize) return false;
  if (!vexa_do_not_finalize_class_names) return true;
  VexaClass* klass = vexa_object_get_class(obj);
  char* full = vexaeg_g_strdup_printf("%s.%s", vexa_class_get_namespace(klass), vexa_class_get_name(klass));
  bool skipped = false;
  for (char** name = vexa_do_not_finalize_class_names; *name && !skipped; ++name) skipped = strcmp(*name, full) == 0;
  vexaeg_g_free(full);
  return skipped;
}

// "log-finalizers": one line per step of a finaliser's run.
void log_finalizer(VexaObject* obj, GLogLevelFlags level, const char* step) {
  if (!vexa_log_finalizers) return;
  vexaeg_g_log("vexa-gc-finalizers", level, "<%s at %p> %s", vexa_class_get_name(vexa_object_get_class(obj)),
               (void*)obj, step);
}

VexaObject* invoke_finalizer(VexaObject* obj, VexaClass* klass, VexaError* error) {
  VexaVTable* vtable = vexa_class_vtable_checked(klass, error);
  if (!is_ok(error) || !vexa_runtime_class_init_full(vtable, error)) return nullptr;
  VexaMethod* finalizer = vexa_class_get_finalizer(klass);
  if (!finalizer) return nullptr;
  VexaObject* exc = nullptr;
  log_finalizer(obj, G_LOG_LEVEL_DEBUG, "Calling finalizer.");
  vexa_runtime_try_invoke(finalizer, obj, nullptr, &exc, error);
  log_finalizer(obj, G_LOG_LEVEL_DEBUG, "Returned from finalizer.");
  return exc;
}

}  // namespace

extern "C" {

void vexa_gc_run_finalize(VexaObject* obj, void*) {
  if (vexa_threads_are_safepoints_enabled()) vexa_threads_state_poll();
  if (skipped_by_options(obj)) return;
  log_finalizer(obj, G_LOG_LEVEL_DEBUG, "Starting finalizer checks.");
  vexa_gc_register_for_finalization(obj, nullptr);
  log_finalizer(obj, G_LOG_LEVEL_MESSAGE, "Registered finalizer as processed.");
  VexaInternalThread* own = vexa_finalizer_thread();
  if (own && obj == &own->obj) return;
  VexaClass* klass = vexa_object_get_class(obj);
  // A delegate's finalisation frees its native-callable entry, which only
  // marshalled delegates have; no managed finaliser runs.
  if (vexa_class_is_delegate(klass)) {
    if (reinterpret_cast<VexaDelegate*>(obj)->native_ftnptr) vexa_delegate_free_ftnptr(obj);
    return;
  }
  VexaObject* exc;
  {
    VexaHandleFrame frame;
    VexaError error;
    error_init(&error);
    exc = invoke_finalizer(obj, klass, &error);
    if (!exc && !is_ok(&error)) exc = vexa_error_convert_to_exception(&error);
  }
  if (exc) vexa_thread_internal_unhandled_exception(exc);
}

void vexa_object_register_finalizer(VexaObject* obj) {
  vexa_assert_text(obj != nullptr, "obj != NULL");
  vexa_gc_register_for_finalization(obj, vexa_gc_run_finalize);
}

void sgen_client_run_finalize(GCObject* obj) { vexa_gc_run_finalize(reinterpret_cast<VexaObject*>(obj), nullptr); }

void sgen_client_finalize_notify(void) { vexa_gc_finalize_notify(); }

void vexa_gc_init(void) {
  vexa_finalizer_handshake_init();
  VexaError error;
  error_init(&error);
  VexaInternalThread* thread = vexa_thread_create_internal(finalizer_thread, nullptr, 0, &error);
  vexa_assert_text(is_ok(&error), "is_ok (error)");
  vexa_finalizer_set_thread(thread);
}

}  // extern "C"
