// Managed thread priorities (0 lowest … 4 highest, 2 normal) applied to the
// native thread: spread over the policy's priority range, or, for a policy
// without a usable range, a fixed value per policy.
#pragma once

#include <stdint.h>

#include "metadata/threads/internal-thread.h"

extern "C" {
// The native priority for `priority` under `policy` (runtime numbering, see
// platform/sched.h) whose range is [min, max]; false when nothing should be
// applied (no range, or an unknown policy, which is warned about).
bool vexa_thread_native_priority(int policy, int min, int max, int priority, int* native);
// Applies the thread's managed priority to its native thread.
void vexa_thread_internal_set_priority(VexaInternalThread* thread, int priority);
// What a failed pthread_setschedparam leads to: a warning when the process
// may not change the policy or the value is refused (EPERM, EINVAL), else a
// stop. Returns only in the first case.
void vexa_thread_report_setschedparam_failure(int error);
}
