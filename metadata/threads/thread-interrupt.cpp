// Thread.Interrupt through safe suspension (see thread-interrupt.h).
#include "metadata/threads/thread-interrupt.h"

#include <atomic>

#include "metadata/threads/interruption.h"
#include "metadata/threads/thread-globals.h"
#include "metadata/threads/thread-record.h"
#include "utils/suspend-driver.h"

namespace {

std::atomic<VexaInterruptSiteQuery> site_query{nullptr};

struct AbortRecord {
  VexaInternalThread* thread;
  VexaThreadInfoInterruptToken* interrupt_token;
};

// Runs while the target is suspended; the target always resumes.
VexaSuspendThreadResult async_abort_critical(VexaThreadInfo* info, void* user_data) {
  auto* record = static_cast<AbortRecord*>(user_data);
  VexaInterruptSiteQuery query = site_query.load(std::memory_order_acquire);
  const VexaInterruptSite site = query ? query(info) : VEXA_INTERRUPT_SITE_OUTSIDE_MANAGED;
  if (site == VEXA_INTERRUPT_SITE_HANDLER_BLOCK_GUARDED) return VexaResumeThread;
  // Already requested, or held back by an abort-protected block.
  if (!vexa_thread_set_interruption_requested(record->thread, false)) return VexaResumeThread;
  if (site == VEXA_INTERRUPT_SITE_OUTSIDE_MANAGED) record->interrupt_token = vexa_thread_info_prepare_interrupt(info);
  return VexaResumeThread;
}

}  // namespace

extern "C" {

void vexa_threads_install_interrupt_site_query(VexaInterruptSiteQuery query) {
  site_query.store(query, std::memory_order_release);
}

void ves_icall_System_Threading_Thread_Interrupt_internal(VexaObjectHandle thread_handle, VexaError*) {
  auto* thread = reinterpret_cast<VexaInternalThread*>(vexa_handle_get(thread_handle));
  if (!thread || thread == vexa_thread_internal_current()) return;
  if (!vexa_thread_test_state(thread, VEXA_THREAD_STATE_WAIT_SLEEP_JOIN)) return;
  AbortRecord record{thread, nullptr};
  vexa_thread_info_safe_suspend_and_run(static_cast<pthread_t>(thread->native_id), true, async_abort_critical, &record);
  // After resumption: the token's callback wakes the blocked wait.
  if (record.interrupt_token) vexa_thread_info_finish_interrupt(record.interrupt_token);
}

}  // extern "C"
