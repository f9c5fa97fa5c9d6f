// The calling thread as a managed thread of the thread services for the
// helper's lifetime: a record of its own, attached (the thread must be in the
// thread registry already) and, at the end, detached and released as the
// thread object's finaliser releases it (its exit notification dropped).
// Thread statics and pending exceptions of the real thread services need
// such a thread.
#pragma once

#include "eglib/glib.h"
#include "metadata/threads/exiting-threads.h"
#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-name.h"
#include "metadata/threads/thread-record.h"
#include "utils/collector-services.h"

namespace test_threads {

struct ManagedThread {
  ManagedThread() {
    vexa_thread_init_record(&record);
    attached = vexa_thread_attach_internal(&record, true);
  }
  ~ManagedThread() {
    if (attached) {
      vexa_thread_detach_internal(&record);
      discard_exit_notification();
    }
    vexa_thread_free_internal(&record);
  }
  ManagedThread(const ManagedThread&) = delete;
  ManagedThread& operator=(const ManagedThread&) = delete;

  VexaInternalThread record{};
  bool attached = false;

 private:
  // The record is no managed object, so the exit notification its detach
  // queued (a GC handle of it) must not outlive it; nothing else runs the
  // queue in these programs.
  static void discard_exit_notification() {
    for (VexaExitingThread* entry = vexa_threads_take_exiting(); entry;) {
      vexa_gchandle_free_internal(entry->handle);
      VexaExitingThread* next = entry->next;
      vexaeg_g_free(entry);
      entry = next;
    }
  }
};

}  // namespace test_threads
