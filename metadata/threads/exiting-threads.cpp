// The list of threads whose exit notification is still to run (see
// exiting-threads.h). One plain mutex guards the head; nothing else is taken
// under it.
#include "metadata/threads/exiting-threads.h"

#include "eglib/glib.h"
#include "metadata/threads/finalizer-handshake.h"
#include "utils/collector-services.h"
#include "utils/os-mutex.h"

namespace {

struct ExitingList {
  VexaOSMutex mutex;
  VexaExitingThread* head = nullptr;
};

ExitingList& exiting_threads() {
  static ExitingList* list = [] {
    auto* made = new ExitingList;
    vexa_os_mutex_init(&made->mutex);
    return made;
  }();
  return *list;
}

}  // namespace

extern "C" {

void vexa_threads_queue_exiting(VexaInternalThread* thread) {
  auto* entry = static_cast<VexaExitingThread*>(vexaeg_malloc0(sizeof(VexaExitingThread)));
  entry->handle = vexa_gchandle_new_internal(&thread->obj, false);
  ExitingList& list = exiting_threads();
  vexa_os_mutex_lock(&list.mutex);
  entry->next = list.head;
  list.head = entry;
  vexa_os_mutex_unlock(&list.mutex);
  vexa_gc_finalize_notify();
}

VexaExitingThread* vexa_threads_take_exiting(void) {
  ExitingList& list = exiting_threads();
  vexa_os_mutex_lock(&list.mutex);
  VexaExitingThread* taken = list.head;
  list.head = nullptr;
  vexa_os_mutex_unlock(&list.mutex);
  return taken;
}
}
