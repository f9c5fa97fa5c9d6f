// The process's signal handlers: hardware faults in managed code become
// managed exceptions, faults in native code produce the crash report, and
// signals pass on to handlers installed before the runtime's (chaining).
#pragma once

#include <signal.h>
#include <stdint.h>

#include "mini/engine/frames/stack-walk.h"
#include "utils/thread-info.h"

extern "C" {

void vexa_set_signal_chaining(int32_t chain);
void vexa_set_crash_chaining(int32_t chain);

// What a SIGQUIT asks for: a dump of every managed thread (the thread
// services). Without one, the interrupted thread dumps its own stack.
void vexa_signals_set_thread_dump_request(void (*request)(void));

void vexa_runtime_install_handlers(void);
// The start-up step: crash-report set-up, then the handlers.
void mini_signals_startup(void);
void add_signal_handler(int signo, void (*handler)(int, siginfo_t*, void*), int flags);
bool vexa_chain_signal(int signo, siginfo_t* info, void* context);

void vexa_sigfpe_signal_handler(int signo, siginfo_t* info, void* context);
void vexa_sigsegv_signal_handler(int signo, siginfo_t* info, void* context);
void vexa_sigsegv_signal_handler_debug(int signo, siginfo_t* info, void* context, void* fault_addr,
                                       void* debug_fault_addr);
void vexa_crashing_signal_handler(int signo, siginfo_t* info, void* context);
void vexa_sigint_signal_handler(int signo, siginfo_t* info, void* context);
void sigquit_signal_handler(int signo, siginfo_t* info, void* context);
void sigabrt_signal_handler(int signo, siginfo_t* info, void* context);
// Toggles call tracing, then passes the signal on.
void sigusr2_signal_handler(int signo, siginfo_t* info, void* context);
bool vexa_is_addr_implicit_null_check(void* addr);

// The sampling profiler (sampling-profiler.cpp): its counters, the SIGPROF
// handler, and its start and stop. Set-up installs the handler and starts
// the "Profiler Sampler" thread; shutdown stops and joins it.
typedef struct VexaSamplingCounters {
  int32_t signals_sent;
  int32_t signals_received;
  int32_t signals_accepted;
  int32_t shutdown_signals_received;
} VexaSamplingCounters;
extern VexaSamplingCounters vexa_sampling_counters;
void profiler_signal_handler(int signo, siginfo_t* info, void* context);
void vexa_runtime_setup_stat_profiler(void);
void vexa_runtime_shutdown_stat_profiler(void);

// The alternate signal stack of a runtime thread, so that a fault on an
// exhausted stack still runs its handler (vexa_setup_altstack's work).
void vexa_signal_stack_install(VexaJitTlsData* jit_tls);
void vexa_signal_stack_remove(VexaJitTlsData* jit_tls);

// Another, suspended thread's state from its parked signal context.
bool vexa_thread_state_init_from_handle(VexaUnwindState* state, VexaThreadInfo* info, void* sigctx);
// Installs the registry's four engine callbacks.
void vexa_engine_install_thread_state_callbacks(void);

const char* vexa_signal_name(int signo);
}
