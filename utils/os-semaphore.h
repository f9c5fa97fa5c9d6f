// Operating-system counting semaphore.
//
// The registry's suspend machinery counts wake-ups with semaphores: a thread
// that has stopped itself posts one, the initiator waits for it, and a resumed
// thread is released through its own. These are POSIX semaphores; posting is
// async-signal-safe, so a signal handler may post. A wait interrupted by a
// signal is resumed (with the remaining time for a timed wait) unless the
// caller asked for an alertable wait. A failing system call is fatal:
// "%s: semaphore_wait failed with error %d" and the like.
#pragma once

#include <semaphore.h>
#include <stdint.h>

typedef sem_t VexaOSSemaphore;

enum {
  VEXA_SEM_FLAGS_NONE = 0,
  VEXA_SEM_FLAGS_ALERTABLE = 1,  // an interruption ends the wait with VEXA_SEM_TIMEDWAIT_RET_ALERTED
};

enum {
  VEXA_SEM_TIMEDWAIT_RET_SUCCESS = 0,
  VEXA_SEM_TIMEDWAIT_RET_ALERTED = -1,
  VEXA_SEM_TIMEDWAIT_RET_TIMEDOUT = -2,
};

extern "C" {
void vexa_os_sem_init(VexaOSSemaphore* sem, int value);
void vexa_os_sem_destroy(VexaOSSemaphore* sem);
// 0 when a post was consumed; -1 when alertable and interrupted.
int vexa_os_sem_wait(VexaOSSemaphore* sem, int flags);
// timeout_ms of 0xFFFFFFFF waits without limit. 0 posted, -1 alerted, -2 timed out.
int vexa_os_sem_timedwait(VexaOSSemaphore* sem, uint32_t timeout_ms, int flags);
void vexa_os_sem_post(VexaOSSemaphore* sem);
}
