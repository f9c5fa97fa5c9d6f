// Stopping and restarting every other registered thread with the suspend
// driver's two-phase protocol: shared by the suspend tests and the
// stop-the-world benchmark. The caller holds the suspend lock and begins and
// ends the global suspend around `suspend_all` and `resume_all`.
#pragma once

#include <vector>

#include "utils/hazard-pointer.h"
#include "utils/linked-list-set.h"
#include "utils/suspend-driver.h"
#include "utils/thread-info.h"

namespace stop_the_world {

// The registered threads other than the caller.
inline std::vector<VexaThreadInfo*> other_threads() {
  std::vector<VexaThreadInfo*> all;
  vexa_lls_foreach_safe(vexa_thread_info_list_head(), vexa_hazard_pointer_get(), [&](VexaLinkedListSetNode* node) {
    auto* info = reinterpret_cast<VexaThreadInfo*>(node);
    if (!vexa_thread_info_is_current(info)) all.push_back(info);
    return true;
  });
  return all;
}

// Asks every thread of `all` to suspend, then the ones that asked for a second
// phase, and waits for them: the threads it stopped (the others run on where
// the policy allows, as blocking threads under the cooperative policy).
inline std::vector<VexaThreadInfo*> suspend_all(const std::vector<VexaThreadInfo*>& all) {
  std::vector<VexaThreadInfo*> next_phase, suspended;
  for (VexaThreadInfo* info : all) {
    int r = vexa_thread_info_begin_suspend(info, 0);
    if (r == BeginSuspendOkay) suspended.push_back(info);
    if (r == BeginSuspendNextPhase) next_phase.push_back(info);
  }
  for (VexaThreadInfo* info : next_phase)
    if (vexa_thread_info_begin_suspend(info, 1) == BeginSuspendOkay) suspended.push_back(info);
  vexa_threads_wait_pending_operations();
  return suspended;
}

// Resumes what suspend_all stopped, waits for it and ends the global suspend.
inline void resume_all(const std::vector<VexaThreadInfo*>& suspended) {
  for (VexaThreadInfo* info : suspended) vexa_thread_info_begin_resume(info);
  vexa_threads_wait_pending_operations();
  vexa_threads_end_global_suspend();
}

}  // namespace stop_the_world
