// The managed exit notifications of detached threads (see exiting-threads.h):
// the Thread class's static OnThreadExiting, looked up once, run through
// runtime invoke for each queued thread object on the finaliser thread.
#include <atomic>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/threads/exiting-threads.h"
#include "metadata/threads/thread-object.h"
#include "utils/collector-services.h"

namespace {

VexaMethod* on_thread_exiting() {
  static std::atomic<VexaMethod*> cached{nullptr};
  return vexa_threads_method_once(&cached, vexa_defaults.thread_class, "OnThreadExiting", -1, "thread_exiting");
}

}  // namespace

extern "C" void vexa_threads_exiting(void) {
  VexaExitingThread* entry = vexa_threads_take_exiting();
  if (!entry) return;
  VexaMethod* method = on_thread_exiting();
  while (entry) {
    VexaHandleFrame frame;
    void* args[1] = {vexa_gchandle_get_target_internal(entry->handle)};
    VexaObject* exc = nullptr;
    VexaError error;
    error_init(&error);
    vexa_runtime_try_invoke(method, nullptr, args, &exc, &error);
    vexa_error_cleanup(&error);  // the notification's failure is not the runtime's
    vexa_gchandle_free_internal(entry->handle);
    VexaExitingThread* next = entry->next;
    vexaeg_g_free(entry);
    entry = next;
  }
}
