// Suspend policy, GC-safe and GC-unsafe regions, safepoints and the runtime's
// TLS keys.
//
// Under the cooperative (2) and hybrid (3, the default) policies a thread is
// stopped only where it can be stopped safely: at a safepoint poll, or while
// it is inside a GC-safe region, where it promises not to touch managed
// memory. Every blocking operation wraps itself in a GC-safe region; code that
// must touch managed memory from a GC-safe context enters a GC-unsafe region.
// Regions nest through cookies: the cookie of a GC-safe region is the thread's
// entry (null under the preemptive policy, 1, where all of this is a no-op);
// the cookie of a GC-unsafe region is the entry when the thread had to leave a
// blocking state and null when it was already unsafe, so that the matching
// exit does nothing.
//
// On entering a GC-safe region the thread saves its registers (through the
// execution engine's hook) and copies the stack between the caller's stack
// data and the copying frame, so the collector can scan a blocked thread
// without stopping it.
#pragma once

#include <pthread.h>
#include <stdint.h>

#include "utils/thread-info.h"

enum VexaThreadsSuspendPolicy {
  VEXA_THREADS_SUSPEND_FULL_PREEMPTIVE = 1,
  VEXA_THREADS_SUSPEND_FULL_COOP = 2,
  VEXA_THREADS_SUSPEND_HYBRID = 3,
};

// The caller's stack position (as a rule the record's own address) and name.
typedef struct {
  void* stackpointer;
  const char* function_name;
} VexaStackData;

#define VEXA_STACKDATA(name) VexaStackData name = {&name, __func__}

extern "C" {
extern char vexa_threads_suspend_policy_hidden_dont_modify;
extern char vexa_threads_is_runtime_startup_finished_hidden_do_not_modify;
// 1 while a suspend cycle runs under the cooperative or hybrid policy; read by
// generated safepoint code.
extern int32_t vexa_polling_required;
// The flag as native code reads it: written by the thread that suspends while
// others poll it, so an atomic (relaxed: the poll's slow path synchronises).
inline bool vexa_threads_polling_required(void) { return __atomic_load_n(&vexa_polling_required, __ATOMIC_RELAXED) != 0; }

extern pthread_key_t vexa_tls_key_thread;
extern pthread_key_t vexa_tls_key_jit_tls;
extern pthread_key_t vexa_tls_key_domain;
extern pthread_key_t vexa_tls_key_lmf_addr;
extern pthread_key_t vexa_tls_key_sgen_thread_info;
extern int32_t vexa_tls_offsets[TLS_KEY_NUM];

void vexa_threads_suspend_policy_init(void);
int vexa_threads_suspend_policy(void);
const char* vexa_threads_suspend_policy_name(int policy);
bool vexa_threads_is_cooperative_suspension_enabled(void);
bool vexa_threads_is_hybrid_suspension_enabled(void);
bool vexa_threads_is_blocking_transition_enabled(void);
bool vexa_threads_are_safepoints_enabled(void);
void vexa_threads_coop_init(void);
void vexa_threads_coop_begin_global_suspend(void);
void vexa_threads_coop_end_global_suspend(void);
void vexa_threads_set_runtime_startup_finished(void);
bool vexa_threads_is_runtime_startup_finished(void);

void vexa_threads_state_poll(void);
void vexa_threads_state_poll_with_info(VexaThreadInfo* info);

void* vexa_threads_enter_gc_safe_region_internal(VexaStackData* stackdata);
void* vexa_threads_enter_gc_safe_region_unbalanced_internal(VexaStackData* stackdata);
void* vexa_threads_enter_gc_safe_region_with_info(VexaThreadInfo* info, VexaStackData* stackdata);
void* vexa_threads_enter_gc_safe_region_unbalanced_with_info(VexaThreadInfo* info, VexaStackData* stackdata);
void* vexa_threads_enter_gc_safe_region_unbalanced(void* stackpointer);
void vexa_threads_exit_gc_safe_region_internal(void* cookie, VexaStackData* stackdata);
void vexa_threads_exit_gc_safe_region_unbalanced_internal(void* cookie, VexaStackData* stackdata);
void vexa_threads_exit_gc_safe_region_unbalanced(void* cookie, void* stackpointer);

void* vexa_threads_enter_gc_unsafe_region_internal(VexaStackData* stackdata);
void* vexa_threads_enter_gc_unsafe_region_unbalanced_internal(VexaStackData* stackdata);
void* vexa_threads_enter_gc_unsafe_region_unbalanced_with_info(VexaThreadInfo* info, VexaStackData* stackdata);
void* vexa_threads_enter_gc_unsafe_region_unbalanced(void* stackpointer);
void* vexa_threads_enter_gc_unsafe_region_cookie(void);
void vexa_threads_exit_gc_unsafe_region_internal(void* cookie, VexaStackData* stackdata);
void vexa_threads_exit_gc_unsafe_region_unbalanced_internal(void* cookie, VexaStackData* stackdata);
void vexa_threads_exit_gc_unsafe_region_unbalanced(void* cookie, void* stackpointer);

void vexa_tls_init_gc_keys(void);
void vexa_tls_init_runtime_keys(void);
void* vexa_tls_get_thread_extern(void);
void* vexa_tls_get_jit_tls_extern(void);
void* vexa_tls_get_domain_extern(void);
void* vexa_tls_get_sgen_thread_info_extern(void);
void* vexa_tls_get_lmf_addr_extern(void);
}

// Scoped GC-safe region for runtime code that raises no managed exception.
#define VEXA_ENTER_GC_SAFE                                       \
  do {                                                           \
    VEXA_STACKDATA(__gc_safe_stackdata);                         \
    void* __gc_safe_cookie = vexa_threads_enter_gc_safe_region_internal(&__gc_safe_stackdata)
#define VEXA_EXIT_GC_SAFE                                                          \
  vexa_threads_exit_gc_safe_region_internal(__gc_safe_cookie, &__gc_safe_stackdata); \
  }                                                                                \
  while (0)
