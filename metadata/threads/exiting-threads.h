// Threads whose managed exit notification is still to run.
//
// A detaching thread cannot run managed code any more, so its notification
// (the Thread class's OnThreadExiting) runs later on the finaliser thread:
// detach prepends a strong GC handle of the thread object to a list and wakes
// the finaliser thread, whose pass takes the whole list at once and runs the
// notifications in list order (the latest detach first).
#pragma once

#include "metadata/threads/internal-thread.h"

typedef struct VexaExitingThread {
  VexaGCHandle handle;  // strong: keeps the object until its notification ran
  struct VexaExitingThread* next;
} VexaExitingThread;

extern "C" {
// Queues the thread's notification and wakes the finaliser thread.
void vexa_threads_queue_exiting(VexaInternalThread* thread);
// Takes every queued entry (null when none); the caller frees each entry's
// handle and the entry (vexaeg_g_free).
VexaExitingThread* vexa_threads_take_exiting(void);
// Runs the queued notifications: for each thread object the static
// OnThreadExiting of the Thread class with the object as its argument; an
// exception it throws is discarded. Called by the finaliser thread.
void vexa_threads_exiting(void);
}
