// Managed thread priorities on native threads (see thread-priority.h).
#include "metadata/threads/thread-priority.h"

#include <errno.h>
#include <pthread.h>
#include <sched.h>
#include <string.h>

#include "eglib/glib.h"
#include "platform/sched.h"
#include "utils/assert-text.h"
#include "utils/suspend-policy.h"

extern "C" {

bool vexa_thread_native_priority(int policy, int min, int max, int priority, int* native) {
  // -1 is what sched_get_priority_min and sched_get_priority_max return on failure, so there is no
  // range to work with.
  if (min == -1 || max == -1) return false;
  // Priorities 0 to 4 are spread in quarters of the range, and the cast drops the fraction. For a
  // range of 1 to 99, priority 0 gives 1, 2 gives 50, 3 gives 74 (from 74.5) and 4 gives 99.
  if (max > 0 && min >= 0 && max > min) {
    *native = (int)(min + (max - min) * (priority * 0.25));
    return true;
  }
  // Reached when the range has no width, such as 0 to 0; the managed priority then has no
  // influence on the result.
  switch (policy) {
    case VEXA_SCHED_OTHER:
      *native = 0;
      return true;
    case VEXA_SCHED_FIFO:
    case VEXA_SCHED_RR:
      *native = 50;
      return true;
    default:
      vexaeg_g_warning("%s: unknown policy %d", __func__, policy);
      return false;
  }
}

// EINVAL is what a host answers when an unprivileged process asks for a
// priority its policy refuses: like EPERM, it leaves the priority as it was.
void vexa_thread_report_setschedparam_failure(int error) {
  if (error == EPERM || error == EINVAL) {
    vexaeg_g_warning("%s: pthread_setschedparam failed, error: \"%s\" (%d)", "vexa_thread_internal_set_priority",
                     strerror(error), error);
    return;
  }
  vexaeg_g_error("%s: pthread_setschedparam failed, error: \"%s\" (%d)", "vexa_thread_internal_set_priority",
                     strerror(error), error);
}

void vexa_thread_internal_set_priority(VexaInternalThread* thread, int priority) {
  vexa_assert_text(thread, "internal");
  vexa_assert_text(priority <= VEXA_THREAD_PRIORITY_HIGHEST, "priority <= VEXA_THREAD_PRIORITY_HIGHEST");
  const pthread_t tid = (pthread_t)thread->native_id;
  int policy = 0, current = 0, host_policy = 0, res;
  VEXA_ENTER_GC_SAFE;
  // Two numberings of the same policy come back: the host's goes to the sched and pthread calls
  // below, the runtime's to vexa_thread_native_priority, whose switch compares against the
  // runtime's constants.
  res = vexa_sched_get(tid, &policy, &current, &host_policy);
  VEXA_EXIT_GC_SAFE;
  if (res != 0)
    vexaeg_g_error("%s: pthread_getschedparam failed, error: \"%s\" (%d)", __func__, strerror(res), res);
  int min, max;
  VEXA_ENTER_GC_SAFE;
  min = sched_get_priority_min(host_policy);
  max = sched_get_priority_max(host_policy);
  VEXA_EXIT_GC_SAFE;
  int native;
  // On false the thread keeps the scheduling it had.
  if (!vexa_thread_native_priority(policy, min, max, priority, &native)) return;
  struct sched_param param = {};
  param.sched_priority = native;
  VEXA_ENTER_GC_SAFE;
  // The policy just read is passed back, so only the priority changes.
  res = pthread_setschedparam(tid, host_policy, &param);
  VEXA_EXIT_GC_SAFE;
  if (res != 0) vexa_thread_report_setschedparam_failure(res);
}
}
