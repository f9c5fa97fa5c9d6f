// Scheduling policies under the numbers the runtime's priority mapping uses:
// 1 time-sharing, 2 round-robin, 4 first-in first-out. The host's own numbers
// (SCHED_OTHER 0, SCHED_FIFO 1, SCHED_RR 2 here) are translated before the
// mapping reads them; a policy without such a number keeps the host's value
// plus VEXA_SCHED_HOST_BASE, which the mapping treats as unknown.
#pragma once

#include <pthread.h>

enum { VEXA_SCHED_OTHER = 1, VEXA_SCHED_RR = 2, VEXA_SCHED_FIFO = 4, VEXA_SCHED_HOST_BASE = 1000 };

extern "C" {
int vexa_sched_policy_from_host(int host_policy);
// The thread's policy (runtime numbering) and priority; 0 or an error number.
int vexa_sched_get(pthread_t thread, int* policy, int* priority, int* host_policy);
}
