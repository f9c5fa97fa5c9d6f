// Relative timed condition wait over pthread_cond_clockwait (see pthread-np.h).
#include "platform/pthread-np.h"

#include <errno.h>

// Turns the relative timeout into an absolute monotonic deadline and waits until then; a null,
// negative or unnormalised timeout gives EINVAL before the condition is touched.
extern "C" int pthread_cond_timedwait_relative_np(pthread_cond_t* cond, pthread_mutex_t* mutex,
                                                  const struct timespec* reltime) {
  if (reltime == nullptr || reltime->tv_sec < 0 || reltime->tv_nsec < 0 || reltime->tv_nsec >= 1000000000L)
    return EINVAL;
  struct timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += reltime->tv_sec;
  deadline.tv_nsec += reltime->tv_nsec;
  // Both parts are below one second, so a single carry is enough: 700000000 + 600000000 ns becomes
  // one more second and 300000000 ns.
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  return pthread_cond_clockwait(cond, mutex, CLOCK_MONOTONIC, &deadline);
}
