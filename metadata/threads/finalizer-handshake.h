// The finaliser thread's wake-ups and the handshake with threads waiting for
// pending finalisers.
//
// Wake-ups are counted by a semaphore, so several posted during one pass of
// the finaliser thread make it run further passes without waiting. A pass that
// ends with no wake-up pending reports `pending_done` under its mutex and
// signals the waiters of GC.WaitForPendingFinalizers. The thread itself and
// the duties of a pass are the finaliser's (finalizer-thread.cpp); this part
// needs no type system, so every program that links the thread services has
// the internal call.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/threads/internal-thread.h"
#include "utils/os-semaphore.h"

extern "C" {
// Creates the semaphore and the handshake's mutex and condition (once).
void vexa_finalizer_handshake_init(void);
// Records the finaliser thread's object (null: there is none).
void vexa_finalizer_set_thread(VexaInternalThread* thread);
VexaInternalThread* vexa_finalizer_thread(void);
bool vexa_finalizer_is_current_thread(void);

// Wakes the finaliser thread; nothing before the handshake exists.
void vexa_gc_finalize_notify(void);

// Waits on the semaphore inside a GC-safe region: `ms` -1 without limit
// (an alertable wait then ends when interrupted), else at most `ms`.
// 0 success, -1 alerted, -2 timed out. Flag bit 0: alertable.
int vexa_coop_sem_timedwait(VexaOSSemaphore* sem, int ms, int flags);

// The start of a pass: with `wait`, waits for a wake-up flagged so that
// collections do not stop the calling thread.
void vexa_finalizer_wait_for_work(bool wait);
// The end of a pass: takes a pending wake-up without waiting and answers
// false (run the next pass at once); otherwise reports `pending_done` and
// answers true (wait before the next pass).
bool vexa_finalizer_end_pass(void);

// Called when the hazard-pointer delayed-free queue grows: from 20 nodes on,
// one outstanding wake-up of the finaliser thread.
void vexa_finalizer_hazard_queue_size(size_t size);
// Clears the outstanding hazard-queue wake-up (after the nodes were freed).
void vexa_finalizer_clear_pulsed(void);

// GC.WaitForPendingFinalizers: returns once the finaliser thread ends a pass
// without a pending wake-up, or when the calling thread is interrupted. At
// once without pending finalisers, without a finaliser thread, or on it.
void ves_icall_System_GC_WaitForPendingFinalizers(void);
}
