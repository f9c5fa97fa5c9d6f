// POSIX semaphore wrappers (see os-semaphore.h).
//
// Timed waits keep their deadline on the monotonic clock and convert the
// remaining time into the wall-clock deadline sem_timedwait wants on every
// round, so an interrupted wait resumes with what is left and a change of the
// wall clock cannot stretch it.
#include "utils/os-semaphore.h"

#include <errno.h>
#include <stdlib.h>
#include <time.h>

#include "eglib/glib.h"

namespace {
// format is one of the fixed "%s: semaphore_... failed with error %d" texts.
[[noreturn]] void sem_failed(const char* function, const char* format, int error) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  vexaeg_g_error(format, function, error);
#pragma GCC diagnostic pop
}

int64_t monotonic_ns() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
}
}  // namespace

extern "C" void vexa_os_sem_init(VexaOSSemaphore* sem, int value) {
  if (sem_init(sem, 0, (unsigned)value) != 0)
    sem_failed("vexa_os_sem_init", "%s: semaphore_create failed with error %d", errno);
}

extern "C" void vexa_os_sem_destroy(VexaOSSemaphore* sem) {
  if (sem_destroy(sem) != 0)
    sem_failed("vexa_os_sem_destroy", "%s: semaphore_destroy failed with error %d", errno);
}

extern "C" int vexa_os_sem_wait(VexaOSSemaphore* sem, int flags) {
  while (sem_wait(sem) != 0) {
    int err = errno;
    if (err != EINTR) sem_failed("vexa_os_sem_wait", "%s: semaphore_wait failed with error %d", err);
    if (flags & VEXA_SEM_FLAGS_ALERTABLE) return VEXA_SEM_TIMEDWAIT_RET_ALERTED;
  }
  return VEXA_SEM_TIMEDWAIT_RET_SUCCESS;
}

extern "C" int vexa_os_sem_timedwait(VexaOSSemaphore* sem, uint32_t timeout_ms, int flags) {
  if (timeout_ms == 0xFFFFFFFFu) return vexa_os_sem_wait(sem, flags);
  const int64_t deadline = monotonic_ns() + (int64_t)timeout_ms * 1000000;
  for (;;) {
    int64_t left = deadline - monotonic_ns();
    if (left < 0) left = 0;
    struct timespec abs;
    clock_gettime(CLOCK_REALTIME, &abs);
    abs.tv_sec += left / 1000000000;
    abs.tv_nsec += left % 1000000000;
    if (abs.tv_nsec >= 1000000000) {
      abs.tv_sec += 1;
      abs.tv_nsec -= 1000000000;
    }
    if (sem_timedwait(sem, &abs) == 0) return VEXA_SEM_TIMEDWAIT_RET_SUCCESS;
    int err = errno;
    if (err == ETIMEDOUT) {
      // The wall clock may have been set back; only the monotonic deadline decides.
      if (monotonic_ns() >= deadline) return VEXA_SEM_TIMEDWAIT_RET_TIMEDOUT;
      continue;
    }
    if (err != EINTR) sem_failed("vexa_os_sem_timedwait", "%s: semaphore_timedwait failed with error %d", err);
    if (flags & VEXA_SEM_FLAGS_ALERTABLE) return VEXA_SEM_TIMEDWAIT_RET_ALERTED;
  }
}

extern "C" void vexa_os_sem_post(VexaOSSemaphore* sem) {
  if (sem_post(sem) != 0) sem_failed("vexa_os_sem_post", "%s: semaphore_signal failed with error %d", errno);
}
