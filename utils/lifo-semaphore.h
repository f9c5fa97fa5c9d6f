// A counting semaphore whose waiters are released newest first.
//
// Waiters push an entry that lives on their own stack onto a list headed by
// `head`; a release takes the newest entry off the list, marks it signalled
// and wakes it on its own condition variable, so each release wakes exactly
// the chosen waiter. Releases that find no waiter are kept in
// `pending_signals` and consumed by the next waits. Waits are GC-safe and the
// mutex is taken cooperatively.
#pragma once

#include <stdint.h>

#include "utils/os-mutex.h"

struct VexaLifoSemaphoreWaitEntry {
  VexaLifoSemaphoreWaitEntry* previous;
  VexaLifoSemaphoreWaitEntry* next;
  VexaOSCond condition;
  int32_t signaled;
};

struct VexaLifoSemaphore {
  VexaOSMutex mutex;
  uint32_t pending_signals;
  VexaLifoSemaphoreWaitEntry* head;
};

extern "C" {
VexaLifoSemaphore* vexa_lifo_semaphore_init(void);
void vexa_lifo_semaphore_delete(VexaLifoSemaphore* semaphore);
// True when released, false when timeout_ms ran out.
int32_t vexa_lifo_semaphore_timed_wait(VexaLifoSemaphore* semaphore, int32_t timeout_ms);
void vexa_lifo_semaphore_release(VexaLifoSemaphore* semaphore, uint32_t count);
}
