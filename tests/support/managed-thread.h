// The calling thread as a managed thread of the thread services for the
// helper's lifetime: a record of its own, attached (the thread must be in the
// thread registry already) and, at the end, detached and released as the
// thread object's finaliser releases it. Thread statics and pending
// exceptions of the real thread services need such a thread.
#pragma once

#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-name.h"
#include "metadata/threads/thread-record.h"

namespace test_threads {

struct ManagedThread {
  ManagedThread() {
    vexa_thread_init_record(&record);
    attached = vexa_thread_attach_internal(&record, true);
  }
  ~ManagedThread() {
    if (attached) vexa_thread_detach_internal(&record);
    vexa_thread_free_internal(&record);
  }
  ManagedThread(const ManagedThread&) = delete;
  ManagedThread& operator=(const ManagedThread&) = delete;

  VexaInternalThread record{};
  bool attached = false;
};

}  // namespace test_threads
