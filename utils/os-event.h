// Manual-reset events that several threads can wait on, singly or in groups of
// up to 64, with a timeout and with interruption by the thread registry
// (alertable waits).
//
// One process-wide mutex (`signal_mutex`) guards every event. Each waiter
// waits on its own condition variable, registered in the `conds` array of
// every event it waits for, so setting an event wakes exactly the threads
// waiting on it. Once set, an event stays set.
//
// An alertable wait installs an interrupt token on the calling thread
// (vexa_thread_info_install_interrupt): the interrupter sets the wait's own
// private event. That record is shared by the waiter and the interrupt
// callback and freed by whichever drops the last of its two references.
#pragma once

#include <stdint.h>

#include "eglib/glib.h"

#define VEXA_OS_EVENT_WAIT_MAXIMUM_OBJECTS 64

enum {
  VEXA_OS_EVENT_WAIT_RET_SUCCESS_0 = 0,
  VEXA_OS_EVENT_WAIT_RET_ALERTED = -1,
  VEXA_OS_EVENT_WAIT_RET_TIMEOUT = -2,
};

#define VEXA_OS_EVENT_INFINITE ((uint32_t)0xFFFFFFFF)

struct VexaOSEvent {
  GPtrArray* conds;  // condition variables of the threads waiting on it
  bool signalled;
};

extern "C" {
void vexa_os_event_init(VexaOSEvent* event, bool initial);
void vexa_os_event_destroy(VexaOSEvent* event);
void vexa_os_event_set(VexaOSEvent* event);
// 0 when set, -1 alerted, -2 timed out.
int32_t vexa_os_event_wait_one(VexaOSEvent* event, uint32_t timeout, bool alertable);
// The index of the lowest signalled event, -1 alerted, -2 timed out.
int32_t vexa_os_event_wait_multiple(VexaOSEvent** events, uint32_t nevents, bool waitall, uint32_t timeout,
                                    bool alertable);
}
