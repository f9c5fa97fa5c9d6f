// Thread.Interrupt: an asynchronous interruption request for a thread that is
// waiting, sleeping or joining, delivered by suspending the thread safely.
//
// While the target is suspended, the request is recorded in its interruption
// word; a target stopped outside managed code (in a native wait, a runtime
// call or a runtime-invoke wrapper) also loses its interrupt token, whose
// callback wakes the wait after the target is resumed. Inside managed code
// the checkpoint sees the request. Where a suspended thread stopped is a
// question for the execution engine's stack walk and exception handling,
// asked through `VexaInterruptSiteQuery`.
#pragma once

#include "metadata/objects/handles.h"
#include "utils/error.h"
#include "metadata/threads/internal-thread.h"
#include "utils/thread-info.h"

enum VexaInterruptSite {
  // Native code, a runtime-invoke wrapper, or no managed frame at all.
  VEXA_INTERRUPT_SITE_OUTSIDE_MANAGED = 0,
  // Ordinary managed code.
  VEXA_INTERRUPT_SITE_MANAGED = 1,
  // A handler-block guard was installed instead: nothing more to do.
  VEXA_INTERRUPT_SITE_HANDLER_BLOCK_GUARDED = 2,
};

// Called while `info`'s thread is suspended, with its suspend state.
typedef VexaInterruptSite (*VexaInterruptSiteQuery)(VexaThreadInfo* info);

extern "C" {
// Installs the query (null: every thread is taken to be outside managed code).
void vexa_threads_install_interrupt_site_query(VexaInterruptSiteQuery query);

// Interrupts `thread` when it is another thread in a wait, sleep or join.
void ves_icall_System_Threading_Thread_Interrupt_internal(VexaObjectHandle thread, VexaError* error);
}
