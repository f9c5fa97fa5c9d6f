// Stand-in for the Darwin pthread extension that waits on a condition for a
// relative time. Built on pthread_cond_clockwait with CLOCK_MONOTONIC, so a
// change of the wall clock neither shortens nor stretches the wait.
#pragma once

#include <pthread.h>
#include <time.h>

extern "C" {
// Waits on cond (mutex held) for at most *reltime. Returns 0 when signalled,
// ETIMEDOUT when the time ran out, or another error number.
int pthread_cond_timedwait_relative_np(pthread_cond_t* cond, pthread_mutex_t* mutex,
                                       const struct timespec* reltime);
}
