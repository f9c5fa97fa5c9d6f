// Stand-in for the runtime services' registry hooks (VexaThreadInfoCallbacks):
// records attach, detach and flag changes; the critical-region answers come
// from the fake collector record and a counter tests set.
#include "fake-thread-hooks.h"

#include <mutex>

#include "utils/suspend-policy.h"

namespace fake_thread_hooks {
// Static storage starts these at zero, so an attach is accepted until a test sets the flag, and
// the counts run for the whole process unless a test resets them.
std::atomic<bool> refuse_attach;
std::atomic<int> attach_calls;
std::atomic<int> detach_calls;
std::atomic<int> detach_with_lock_calls;
std::atomic<int> flags_changing_calls;
std::atomic<int> flags_changed_calls;
std::atomic<int> ip_critical_answers;

namespace {
bool thread_attach(VexaThreadInfo* info) {
  // Counted before the refusal check, so a refused attempt still raises the count while the
  // record's attached field stays untouched.
  attach_calls++;
  if (refuse_attach.load()) return false;
  reinterpret_cast<FakeSgenThreadInfo*>(info)->attached.store(1);
  return true;
}
void thread_detach(VexaThreadInfo*) { detach_calls++; }
void thread_detach_with_lock(VexaThreadInfo*) { detach_with_lock_calls++; }
bool ip_in_critical_region(void*) {
  int left = ip_critical_answers.load();
  // A failed exchange reloads left, so racing callers each use up one answer and the counter stops
  // at zero: set to 2, it yields true, true, then false.
  while (left > 0)
    if (ip_critical_answers.compare_exchange_weak(left, left - 1)) return true;
  return false;
}
bool thread_in_critical_region(VexaThreadInfo* info) {
  return reinterpret_cast<FakeSgenThreadInfo*>(info)->in_critical_region.load() != 0;
}
void flags_changing(uint32_t, uint32_t) { flags_changing_calls++; }
void flags_changed(uint32_t, uint32_t) { flags_changed_calls++; }

VexaThreadInfoCallbacks callbacks = {thread_attach,  thread_detach,        thread_detach_with_lock, ip_in_critical_region,
                                     thread_in_critical_region, flags_changing, flags_changed};
std::once_flag init_once;
}  // namespace

VexaThreadInfoCallbacks* runtime_services_callbacks() { return &callbacks; }

void init_registry() {
  // Both hook tables go in before the registry starts. The size passed makes each entry large
  // enough for the casts to FakeSgenThreadInfo above.
  std::call_once(init_once, [] {
    vexa_thread_info_callbacks_init(runtime_services_callbacks());
    vexa_thread_info_runtime_init(engine_callbacks());
    vexa_thread_info_init(sizeof(FakeSgenThreadInfo));
    vexa_tls_init_gc_keys();
    vexa_tls_init_runtime_keys();
  });
}

void mark_managed(VexaThreadInfo* info) {
  // Only the addresses matter: they are non-null and shared by every marked thread.
  static int domain_marker, jit_tls_marker;
  vexa_thread_info_tls_set(info, TLS_KEY_DOMAIN, &domain_marker);
  vexa_thread_info_tls_set(info, TLS_KEY_JIT_TLS, &jit_tls_marker);
}
}  // namespace fake_thread_hooks
