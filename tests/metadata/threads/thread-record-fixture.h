// A managed thread record as a thread object would carry it, for the thread
// tests; its destructor plays the object's finaliser. And the exit
// notifications detaches queue, taken as the finaliser thread takes them.
#pragma once

#include <vector>

#include "eglib/glib.h"
#include "metadata/threads/exiting-threads.h"
#include "metadata/threads/thread-name.h"
#include "metadata/threads/thread-record.h"
#include "utils/collector-services.h"

struct Record {
  Record() { vexa_thread_init_record(&t); }
  ~Record() { vexa_thread_free_internal(&t); }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  VexaInternalThread t{};
};

// The thread objects of the queued exit notifications, latest detach first;
// the queue is left empty.
inline std::vector<VexaObject*> take_exit_notifications() {
  std::vector<VexaObject*> objects;
  for (VexaExitingThread* entry = vexa_threads_take_exiting(); entry;) {
    objects.push_back(vexa_gchandle_get_target_internal(entry->handle));
    vexa_gchandle_free_internal(entry->handle);
    VexaExitingThread* next = entry->next;
    vexaeg_g_free(entry);
    entry = next;
  }
  return objects;
}

inline void discard_exit_notifications() { take_exit_notifications(); }
