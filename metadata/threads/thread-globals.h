// The thread layer's process-wide locks and the calling thread's managed
// thread record.
//
// `threads_mutex` (recursive) guards the thread tables, the shut-down byte and
// the thread-static layout. The calling thread's record is kept in a TLS slot
// set when it attaches and cleared when it detaches.
#pragma once

#include "metadata/threads/internal-thread.h"
#include "utils/os-mutex.h"

extern "C" {
VexaOSMutex* vexa_threads_mutex(void);
void vexa_threads_lock(void);
void vexa_threads_unlock(void);

// The calling thread's record, or null when it is not attached.
VexaInternalThread* vexa_thread_internal_current(void);
void vexa_thread_internal_set_current(VexaInternalThread* thread);
}
