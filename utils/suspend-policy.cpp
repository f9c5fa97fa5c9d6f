// Suspend policy, GC-safe regions and safepoints (see suspend-policy.h).
//
// A thread is registered before it uses any region operation; an unregistered
// thread (entry null) gets a null cookie and its exit does nothing, so helper
// threads that never attach can share code with registered ones.
#include "utils/suspend-policy.h"

#include <string.h>

#include "eglib/glib.h"
#include "utils/counters.h"
#include "utils/suspend-driver.h"
#include "utils/thread-state.h"

extern "C" {
char vexa_threads_suspend_policy_hidden_dont_modify;
char vexa_threads_is_runtime_startup_finished_hidden_do_not_modify;
int32_t vexa_polling_required;

pthread_key_t vexa_tls_key_thread;
pthread_key_t vexa_tls_key_jit_tls;
pthread_key_t vexa_tls_key_domain;
pthread_key_t vexa_tls_key_lmf_addr;
pthread_key_t vexa_tls_key_sgen_thread_info;
int32_t vexa_tls_offsets[TLS_KEY_NUM];
}

namespace {

// Statistics only: concurrent increments may be lost, as with plain words.
struct Counter {
  std::atomic<int32_t> value{0};
  void bump() { value.store(value.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }
};
Counter coop_reset_blocking_count;
Counter coop_try_blocking_count;
Counter coop_do_blocking_count;
Counter coop_do_polling_count;
Counter coop_save_count;

int policy() {
  return std::atomic_ref<char>(vexa_threads_suspend_policy_hidden_dont_modify).load(std::memory_order_relaxed);
}

// True under the cooperative and hybrid policies; unreachable for any value
// that is not a policy.
bool blocking_transitions() {
  switch (policy()) {
    case VEXA_THREADS_SUSPEND_FULL_PREEMPTIVE:
      return false;
    case VEXA_THREADS_SUSPEND_FULL_COOP:
    case VEXA_THREADS_SUSPEND_HYBRID:
      return true;
    default:
      vexa_assert_not_reached();
  }
}

void save_own_state(VexaThreadInfo* info) {
  coop_save_count.bump();
  VexaThreadInfoRuntimeCallbacks* cb = vexa_thread_info_get_runtime_callbacks();
  if (cb != nullptr && cb->thread_state_init != nullptr) cb->thread_state_init(&info->thread_saved_state[0]);
}

void run_async_target(VexaThreadInfo* info) {
  if (info->async_target == nullptr) return;
  VexaThreadInfoAsyncTarget target = info->async_target;
  void* data = info->user_data;
  info->async_target = nullptr;
  info->user_data = nullptr;
  target(data);
}

// Copies the stack between the copying frame and the caller's stack position
// into the entry, so the collector can scan it while the thread is blocked.
// The callee-saved registers are spilled first, so values held only in them
// are part of the copy. The copy reads stack the address sanitizer considers
// out of scope, hence no instrumentation and word loads through volatile.
__attribute__((noinline, no_sanitize_address, no_sanitize_undefined)) void copy_stack_data(VexaThreadInfo* info, VexaStackData* stackdata) {
  __builtin_unwind_init();
  void* volatile end_marker = nullptr;
  auto* begin = static_cast<uint8_t*>(stackdata->stackpointer);
  auto* end = reinterpret_cast<uint8_t*>(const_cast<void**>(&end_marker));
  if ((reinterpret_cast<uintptr_t>(begin) & 7) != 0)
    vexaeg_g_error("%s stackdata_begin (%p) must be %d-byte aligned", stackdata->function_name, (void*)begin, 8);
  if ((reinterpret_cast<uintptr_t>(end) & 7) != 0)
    vexaeg_g_error("%s stackdata_end (%p) must be %d-byte aligned", stackdata->function_name, (void*)end, 8);
  ptrdiff_t size = begin - end;
  if (size <= 0 || size > INT32_MAX)
    vexaeg_g_error("%s stackdata_size = %d, but must be > 0, stackdata_begin = %p, stackdata_end = %p",
                   stackdata->function_name, static_cast<int>(size), (void*)begin, (void*)end);
  if (info->stackdata == nullptr) info->stackdata = vexaeg_g_byte_array_new();
  vexaeg_g_byte_array_set_size(info->stackdata, static_cast<int32_t>(size));
  const volatile uint64_t* src = reinterpret_cast<const volatile uint64_t*>(end);
  auto* dst = reinterpret_cast<uint64_t*>(info->stackdata->data);
  for (ptrdiff_t i = 0; i < size / 8; ++i) dst[i] = src[i];
  info->thread_saved_state[0].gc_stackdata = info->stackdata->data;
  info->thread_saved_state[0].gc_stackdata_size = static_cast<int32_t>(size);
}

}  // namespace

extern "C" void vexa_threads_suspend_policy_init(void) {
  int chosen = VEXA_THREADS_SUSPEND_HYBRID;
  char* value = vexaeg_g_getenv("VEXA_THREADS_SUSPEND");
  if (value != nullptr) {
    if (strcmp(value, "coop") == 0)
      chosen = VEXA_THREADS_SUSPEND_FULL_COOP;
    else if (strcmp(value, "hybrid") == 0)
      chosen = VEXA_THREADS_SUSPEND_HYBRID;
    else if (strcmp(value, "preemptive") == 0)
      chosen = VEXA_THREADS_SUSPEND_FULL_PREEMPTIVE;
    else
      vexaeg_g_error("VEXA_THREADS_SUSPEND environment variable set to '%s', must be one of coop, hybrid, preemptive.",
                     value);
    vexaeg_g_free(value);
  }
  std::atomic_ref<char>(vexa_threads_suspend_policy_hidden_dont_modify).store(static_cast<char>(chosen));
}

extern "C" int vexa_threads_suspend_policy(void) { return policy(); }

extern "C" const char* vexa_threads_suspend_policy_name(int p) {
  switch (p) {
    case VEXA_THREADS_SUSPEND_FULL_COOP: return "cooperative";
    case VEXA_THREADS_SUSPEND_FULL_PREEMPTIVE: return "preemptive";
    case VEXA_THREADS_SUSPEND_HYBRID: return "hybrid";
    default: vexa_assert_not_reached();
  }
}

extern "C" bool vexa_threads_is_cooperative_suspension_enabled(void) {
  return policy() == VEXA_THREADS_SUSPEND_FULL_COOP;
}
extern "C" bool vexa_threads_is_hybrid_suspension_enabled(void) { return policy() == VEXA_THREADS_SUSPEND_HYBRID; }
extern "C" bool vexa_threads_is_blocking_transition_enabled(void) { return blocking_transitions(); }
extern "C" bool vexa_threads_are_safepoints_enabled(void) { return blocking_transitions(); }

extern "C" void vexa_threads_coop_init(void) {
  if (!blocking_transitions()) return;
  vexa_counters_register("Coop Reset Blocking", VEXA_COUNTER_GC | VEXA_COUNTER_INT, &coop_reset_blocking_count.value);
  vexa_counters_register("Coop Try Blocking", VEXA_COUNTER_GC | VEXA_COUNTER_INT, &coop_try_blocking_count.value);
  vexa_counters_register("Coop Do Blocking", VEXA_COUNTER_GC | VEXA_COUNTER_INT, &coop_do_blocking_count.value);
  vexa_counters_register("Coop Do Polling", VEXA_COUNTER_GC | VEXA_COUNTER_INT, &coop_do_polling_count.value);
  vexa_counters_register("Coop Save Count", VEXA_COUNTER_GC | VEXA_COUNTER_INT, &coop_save_count.value);
}

extern "C" void vexa_threads_coop_begin_global_suspend(void) {
  if (blocking_transitions()) std::atomic_ref<int32_t>(vexa_polling_required).store(1);
}

extern "C" void vexa_threads_coop_end_global_suspend(void) {
  if (blocking_transitions()) std::atomic_ref<int32_t>(vexa_polling_required).store(0);
}

extern "C" void vexa_threads_set_runtime_startup_finished(void) {
  std::atomic_ref<char>(vexa_threads_is_runtime_startup_finished_hidden_do_not_modify).store(1);
}

extern "C" bool vexa_threads_is_runtime_startup_finished(void) {
  return std::atomic_ref<char>(vexa_threads_is_runtime_startup_finished_hidden_do_not_modify).load() != 0;
}

// A thread that stops itself here is scanned from the registers and stack
// pointer its state saving captures, deeper down, in frames that have
// returned before the thread waits; the frames of the waiting calls then
// reuse their stack. A reference the caller held only in a callee-saved
// register would be neither in the captured registers (the saving code may
// have used the register for its own values) nor on the scanned stack (the
// copy those frames pushed is overwritten). So the callee-saved registers
// are spilled first into this frame, which stays live until the thread
// resumes and lies above the captured stack pointer.
extern "C" void vexa_threads_state_poll_with_info(VexaThreadInfo* info) {
  __builtin_unwind_init();
  vexa_assert(vexa_threads_is_blocking_transition_enabled ());
  coop_do_polling_count.bump();
  if (info == nullptr) return;
  if (G_UNLIKELY(vexa_thread_info_will_not_safepoint(info)))
    vexa_assertion_message(__FILE__, __LINE__, "!info->thread_state.no_safepoints");
  if (vexa_thread_info_current_state(info) != STATE_ASYNC_SUSPEND_REQUESTED) return;
  save_own_state(info);
  if (vexa_threads_transition_state_poll(info) == SelfSuspendNotifyAndWait) {
    vexa_threads_notify_initiator_of_suspend(info);
    vexa_thread_info_wait_for_resume(info);
  }
  run_async_target(info);
}

extern "C" void vexa_threads_state_poll(void) {
  vexa_threads_state_poll_with_info(vexa_thread_info_current_unchecked());
}

// A thread the registry does not know has no state to change: its regions are
// no-ops whatever the policy, even before the registry has chosen one.
extern "C" void* vexa_threads_enter_gc_safe_region_unbalanced_with_info(VexaThreadInfo* info,
                                                                      VexaStackData* stackdata) {
  if (info == nullptr || !blocking_transitions()) return nullptr;
  coop_do_blocking_count.bump();
  copy_stack_data(info, stackdata);
  for (;;) {
    save_own_state(info);
    if (vexa_threads_transition_do_blocking(info, stackdata->function_name) == DoBlockingContinue) return info;
    vexa_threads_state_poll_with_info(info);
  }
}

extern "C" void* vexa_threads_enter_gc_safe_region_with_info(VexaThreadInfo* info, VexaStackData* stackdata) {
  return vexa_threads_enter_gc_safe_region_unbalanced_with_info(info, stackdata);
}

extern "C" void* vexa_threads_enter_gc_safe_region_internal(VexaStackData* stackdata) {
  return vexa_threads_enter_gc_safe_region_unbalanced_with_info(vexa_thread_info_current_unchecked(), stackdata);
}

extern "C" void* vexa_threads_enter_gc_safe_region_unbalanced_internal(VexaStackData* stackdata) {
  return vexa_threads_enter_gc_safe_region_unbalanced_with_info(vexa_thread_info_current_unchecked(), stackdata);
}

extern "C" void* vexa_threads_enter_gc_safe_region_unbalanced(void* stackpointer) {
  VexaStackData stackdata = {stackpointer, "vexa_threads_enter_gc_safe_region_unbalanced"};
  return vexa_threads_enter_gc_safe_region_unbalanced_internal(&stackdata);
}

extern "C" void vexa_threads_exit_gc_safe_region_internal(void* cookie, VexaStackData* stackdata) {
  if (cookie == nullptr || !blocking_transitions()) return;
  auto* info = static_cast<VexaThreadInfo*>(cookie);
  switch (vexa_threads_transition_done_blocking(info, stackdata->function_name)) {
    case DoneBlockingOk:
      info->thread_saved_state[0].valid = 0;
      break;
    case DoneBlockingWait:
      vexa_thread_info_wait_for_resume(info);
      break;
    default:
      vexaeg_g_error("Unknown thread state");
  }
  run_async_target(info);
}

extern "C" void vexa_threads_exit_gc_safe_region_unbalanced_internal(void* cookie, VexaStackData* stackdata) {
  vexa_threads_exit_gc_safe_region_internal(cookie, stackdata);
}

extern "C" void vexa_threads_exit_gc_safe_region_unbalanced(void* cookie, void* stackpointer) {
  VexaStackData stackdata = {stackpointer, "vexa_threads_exit_gc_safe_region_unbalanced"};
  vexa_threads_exit_gc_safe_region_internal(cookie, &stackdata);
}

extern "C" void* vexa_threads_enter_gc_unsafe_region_unbalanced_with_info(VexaThreadInfo* info,
                                                                        VexaStackData* stackdata) {
  if (info == nullptr || !blocking_transitions()) return nullptr;
  coop_reset_blocking_count.bump();
  copy_stack_data(info, stackdata);
  switch (vexa_threads_transition_abort_blocking(info, stackdata->function_name)) {
    case AbortBlockingIgnore:
      info->thread_saved_state[0].valid = 0;
      return nullptr;
    case AbortBlockingIgnoreAndPoll:
      vexa_threads_state_poll_with_info(info);
      return nullptr;
    case AbortBlockingOk:
      info->thread_saved_state[0].valid = 0;
      break;
    case AbortBlockingWait:
      vexa_thread_info_wait_for_resume(info);
      break;
    default:
      vexaeg_g_error("Unknown thread state %s", stackdata->function_name);
  }
  run_async_target(info);
  return info;
}

extern "C" void* vexa_threads_enter_gc_unsafe_region_internal(VexaStackData* stackdata) {
  return vexa_threads_enter_gc_unsafe_region_unbalanced_with_info(vexa_thread_info_current_unchecked(), stackdata);
}

extern "C" void* vexa_threads_enter_gc_unsafe_region_unbalanced_internal(VexaStackData* stackdata) {
  return vexa_threads_enter_gc_unsafe_region_unbalanced_with_info(vexa_thread_info_current_unchecked(), stackdata);
}

extern "C" void* vexa_threads_enter_gc_unsafe_region_unbalanced(void* stackpointer) {
  VexaStackData stackdata = {stackpointer, "vexa_threads_enter_gc_unsafe_region_unbalanced"};
  return vexa_threads_enter_gc_unsafe_region_unbalanced_internal(&stackdata);
}

extern "C" void* vexa_threads_enter_gc_unsafe_region_cookie(void) {
  vexa_assert(vexa_threads_is_blocking_transition_enabled ());
  return vexa_thread_info_current_unchecked();
}

extern "C" void vexa_threads_exit_gc_unsafe_region_internal(void* cookie, VexaStackData* stackdata) {
  if (cookie == nullptr || !blocking_transitions()) return;
  vexa_threads_enter_gc_safe_region_unbalanced_with_info(static_cast<VexaThreadInfo*>(cookie), stackdata);
}

extern "C" void vexa_threads_exit_gc_unsafe_region_unbalanced_internal(void* cookie, VexaStackData* stackdata) {
  vexa_threads_exit_gc_unsafe_region_internal(cookie, stackdata);
}

extern "C" void vexa_threads_exit_gc_unsafe_region_unbalanced(void* cookie, void* stackpointer) {
  VexaStackData stackdata = {stackpointer, "vexa_threads_exit_gc_unsafe_region_unbalanced"};
  vexa_threads_exit_gc_unsafe_region_internal(cookie, &stackdata);
}

namespace {
void create_key(pthread_key_t* key, int index) {
  int res = pthread_key_create(key, nullptr);
  vexa_assert(res == 0);
  vexa_tls_offsets[index] = static_cast<int32_t>(*key);
}
}  // namespace

extern "C" void vexa_tls_init_gc_keys(void) { create_key(&vexa_tls_key_sgen_thread_info, TLS_KEY_SGEN_THREAD_INFO); }

extern "C" void vexa_tls_init_runtime_keys(void) {
  create_key(&vexa_tls_key_thread, TLS_KEY_THREAD);
  create_key(&vexa_tls_key_jit_tls, TLS_KEY_JIT_TLS);
  create_key(&vexa_tls_key_domain, TLS_KEY_DOMAIN);
  create_key(&vexa_tls_key_lmf_addr, TLS_KEY_LMF_ADDR);
}

extern "C" void* vexa_tls_get_thread_extern(void) { return pthread_getspecific(vexa_tls_key_thread); }
extern "C" void* vexa_tls_get_jit_tls_extern(void) { return pthread_getspecific(vexa_tls_key_jit_tls); }
extern "C" void* vexa_tls_get_domain_extern(void) { return pthread_getspecific(vexa_tls_key_domain); }
extern "C" void* vexa_tls_get_sgen_thread_info_extern(void) {
  return pthread_getspecific(vexa_tls_key_sgen_thread_info);
}
extern "C" void* vexa_tls_get_lmf_addr_extern(void) { return pthread_getspecific(vexa_tls_key_lmf_addr); }
