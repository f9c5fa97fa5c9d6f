// Host scheduling policies under the runtime's numbering (see sched.h).
#include "platform/sched.h"

#include <sched.h>

extern "C" {

// Translates host policy numbers into the runtime's, and reads a thread's policy and priority
// through that translation.
int vexa_sched_policy_from_host(int host_policy) {
  switch (host_policy) {
    case SCHED_OTHER:
      return VEXA_SCHED_OTHER;
    case SCHED_FIFO:
      return VEXA_SCHED_FIFO;
    case SCHED_RR:
      return VEXA_SCHED_RR;
    default:
      // The offset keeps unmapped policies clear of 1, 2 and 4: host policy 3 becomes 1003.
      return VEXA_SCHED_HOST_BASE + host_policy;
  }
}

int vexa_sched_get(pthread_t thread, int* policy, int* priority, int* host_policy) {
  struct sched_param param;
  int host = 0;
  int res = pthread_getschedparam(thread, &host, &param);
  // On failure none of the three outputs is written, so they hold nothing new unless the result is
  // 0.
  if (res != 0) return res;
  *host_policy = host;
  *policy = vexa_sched_policy_from_host(host);
  *priority = param.sched_priority;
  return 0;
}
}
