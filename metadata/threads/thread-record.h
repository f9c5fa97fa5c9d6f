// Initialising a managed thread record and changing its state bits.
//
// The long-lived record starts with two references: the detaching thread
// drops one, the object's finaliser the other, and the last one destroys its
// mutex. State bits change under the record's `synch_cs`; a change of the
// background bit sets `background_change_event`, which shutdown waits on.
#pragma once

#include <stdint.h>

#include "metadata/threads/internal-thread.h"

struct VexaOSEvent;

extern "C" {
// The first managed id handed out is 1.
int32_t vexa_thread_next_managed_id(void);
// Fills a zeroed record: long-lived record, apartment 2, managed id,
// priority 2, `suspended` (an event created set), `internal_thread`.
void vexa_thread_init_record(VexaInternalThread* thread);
// Initialises a managed thread object as its own record: the record's fields,
// the object stored into its own `internal_thread` with the write barrier and,
// under a moving collector, the object pinned through a root at `pinning_ref`
// (it is reached through native pointers until the thread detaches).
void vexa_thread_init_object(VexaInternalThread* thread);
// Drops that root (nothing when the object is not pinned).
void vexa_thread_object_unpin(VexaInternalThread* thread);

void vexa_thread_longlived_ref(VexaLongLivedThreadData* data);
void vexa_thread_longlived_unref(VexaLongLivedThreadData* data);

// Takes a record's `synch_cs`. Code running GC-unsafe that finds it held
// waits in a GC-safe region: the holder may be stopped by a collection inside
// a GC-safe region of its own (a starter waiting for its new thread's start
// handshake holds that thread's lock), and a wait outside any safepoint would
// leave the collection waiting for this thread forever.
void vexa_thread_lock_synch(VexaOSMutex* synch_cs);

void vexa_thread_clear_and_set_state(VexaInternalThread* thread, uint32_t clear, uint32_t set);
void vexa_thread_set_state(VexaInternalThread* thread, uint32_t state);
void vexa_thread_clr_state(VexaInternalThread* thread, uint32_t state);
bool vexa_thread_test_state(VexaInternalThread* thread, uint32_t test);
uint32_t vexa_thread_get_state(VexaInternalThread* thread);

VexaOSEvent* vexa_threads_background_change_event(void);
}
