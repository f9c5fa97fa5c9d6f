// Signal handlers, fault handling and chaining.
//
// A fault in compiled code is recognised by the JIT info of the faulting IP:
// a load from the first page is an implicit null check and becomes a
// NullReferenceException, a SIGFPE a DivideByZeroException or an
// OverflowException; the handler rewrites the signal context so that the
// thread continues in the dispatcher. A call from compiled code through a
// null function pointer faults at IP 0, in no method: it becomes the
// caller's NullReferenceException (null-call.cpp). A fault anywhere else produces the
// native crash report; so does one in compiled code at another address,
// except an overflow of the thread's stack, which becomes the
// StackOverflowException. Handlers the process had before the runtime's are
// saved when chaining is on and called after the runtime's own work; when
// none runs for a fault signal, or one returns, the default action is
// restored and the signal raised again, so the process dies by it.
//
// Every runtime thread gets an alternate signal stack, and SIGSEGV and
// SIGBUS run on it: an overflow of the thread stack still runs them. The registry's
// suspend and restart signals are neither installed over nor blocked here.
#include "mini/engine/frames/signals.h"

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include "eglib/glib.h"
#include "eglib/vexa-logger.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/exceptions.h"
#include "mini/base/debug-options.h"
#include "mini/engine/frames/crash-report.h"
#include "mini/engine/frames/null-call.h"
#include "mini/engine/frames/stack-overflow.h"
#include "mini/engine/frames/stack-trace.h"
#include "mini/engine/seams/call-trace-state.h"
#include "platform/mach-exception-ports.h"
#include "utils/assert-text.h"
#include "utils/mach-arch.h"
#include "utils/suspend-policy.h"
#include "utils/thread-hooks.h"
#include "utils/threads-posix.h"

int32_t vexa_do_signal_chaining;
int32_t vexa_do_crash_chaining;

namespace {

// The previous action of each signal, saved when chaining is on.
struct SavedHandler {
  bool saved;
  struct sigaction action;
};
SavedHandler vexa_saved_signal_handlers[NSIG];

void (*thread_dump_request)(void);

constexpr size_t kSignalStackSize = 64 * 1024;

bool is_fault_signal(int signo) {
  return signo == SIGSEGV || signo == SIGBUS || signo == SIGFPE || signo == SIGILL || signo == SIGSYS;
}

// Restores the default action and raises the signal again, unblocked, so the
// process ends by it.
[[noreturn]] void die_by_signal(int signo) {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(signo, &sa, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signo);
  pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signo);
  _exit(128 + signo);
}

// A fault outside managed code: chained first without crash chaining,
// reported, then chained with it.
void native_fault(int signo, const char* name, siginfo_t* info, void* context) {
  if (!vexa_do_crash_chaining && vexa_chain_signal(signo, info, context))
    return;
  vexa_handle_native_crash(name, context, info);
  if (!vexa_chain_signal(signo, info, context) || is_fault_signal(signo))
    die_by_signal(signo);
}

VexaJitInfo* jit_info_at(void* context) {
  return mini_jit_info_table_find_ext(vexa_arch_ip_from_context(context), true);
}

void unblock(sigset_t* set, int signo) {
  if (signo > 0)
    sigaddset(set, signo);
}

}  // namespace

extern "C" {

void vexa_set_signal_chaining(int32_t chain) { vexa_do_signal_chaining = chain; }
void vexa_set_crash_chaining(int32_t chain) { vexa_do_crash_chaining = chain; }
void vexa_signals_set_thread_dump_request(void (*request)(void)) { thread_dump_request = request; }

const char* vexa_signal_name(int signo) {
  switch (signo) {
    case SIGINT: return "SIGINT";
    case SIGQUIT: return "SIGQUIT";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    case SIGBUS: return "SIGBUS";
    case SIGSEGV: return "SIGSEGV";
    case SIGSYS: return "SIGSYS";
    case SIGPIPE: return "SIGPIPE";
    case SIGCHLD: return "SIGCHLD";
    case SIGPROF: return "SIGPROF";
    case SIGUSR2: return "SIGUSR2";
    default: return "UNKNOWN";
  }
}

void add_signal_handler(int signo, void (*handler)(int, siginfo_t*, void*), int flags) {
  struct sigaction sa, previous;
  memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags | SA_SIGINFO;
  vexa_assert_text(sigaction(signo, &sa, &previous) != -1, "sigaction (signo, &sa, &previous_sa) != -1");
  bool had_handler = (previous.sa_flags & SA_SIGINFO) || previous.sa_handler != SIG_DFL;
  if (had_handler && vexa_do_signal_chaining) {
    vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_CONFIG, "Saving old signal handler for signal %d.", signo);
    vexa_saved_signal_handlers[signo].action = previous;
    vexa_saved_signal_handlers[signo].saved = true;
  }
}

bool vexa_chain_signal(int signo, siginfo_t* info, void* context) {
  if (signo <= 0 || signo >= NSIG || !vexa_saved_signal_handlers[signo].saved)
    return false;
  const struct sigaction& action = vexa_saved_signal_handlers[signo].action;
  if (action.sa_flags & SA_SIGINFO) {
    if (!action.sa_sigaction)
      return false;
    action.sa_sigaction(signo, info, context);
    return true;
  }
  if (action.sa_handler == SIG_DFL || action.sa_handler == SIG_IGN)
    return false;
  action.sa_handler(signo);
  return true;
}

bool vexa_is_addr_implicit_null_check(void* addr) {
  // Read once outside any handler: sysconf is not async-signal-safe.
  static const uintptr_t page_size = (uintptr_t)sysconf(_SC_PAGESIZE);
  return (uintptr_t)addr <= page_size;
}

void vexa_sigfpe_signal_handler(int signo, siginfo_t* info, void* context) {
  VexaJitInfo* ji = jit_info_at(context);
  void* mark;  // pointer-sized: the stack copy that starts here must be 8-byte aligned
  void* cookie = vexa_threads_enter_gc_unsafe_region_unbalanced(&mark);
  if (!ji) {
    vexa_threads_exit_gc_unsafe_region_unbalanced(cookie, &mark);
    native_fault(signo, "SIGFPE", info, context);
    return;
  }
  VexaObject* exc =
      vexa_arch_is_int_overflow(context, info) ? vexa_get_exception_overflow() : vexa_get_exception_divide_by_zero();
  vexa_arch_handle_exception(context, exc);
  vexa_threads_exit_gc_unsafe_region_unbalanced(cookie, &mark);
}

void vexa_sigsegv_signal_handler(int signo, siginfo_t* info, void* context) {
  vexa_sigsegv_signal_handler_debug(signo, info, context, info ? info->si_addr : nullptr, nullptr);
}

void vexa_sigsegv_signal_handler_debug(int signo, siginfo_t* info, void* context, void* fault_addr, void*) {
  VexaDomain* domain = vexa_domain_get();
  VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls();
  if (!domain || !jit_tls) {
    native_fault(signo, vexa_signal_name(signo), info, context);
    return;
  }
  if (!jit_info_at(context)) {
    if (vexa_raise_null_call(context, fault_addr))
      return;
    native_fault(signo, "SIGSEGV", info, context);
    return;
  }
  if (vexa_is_addr_implicit_null_check(fault_addr)) {
    vexa_arch_handle_exception(context, nullptr);
    return;
  }
  if (vexa_raise_stack_overflow(context, fault_addr))
    return;
  native_fault(signo, "SIGSEGV", info, context);
}

void vexa_crashing_signal_handler(int signo, siginfo_t* info, void* context) {
  native_fault(signo, vexa_signal_name(signo), info, context);
}

void vexa_sigint_signal_handler(int, siginfo_t*, void* context) {
  void* mark;  // pointer-sized: the stack copy that starts here must be 8-byte aligned
  vexa_threads_enter_gc_unsafe_region_unbalanced(&mark);
  vexa_arch_handle_exception(context, vexa_get_exception_execution_engine("Interrupted (SIGINT)."));
}

void sigquit_signal_handler(int signo, siginfo_t* info, void* context) {
  if (thread_dump_request)
    thread_dump_request();
  else
    vexa_print_thread_dump(context);
  vexa_chain_signal(signo, info, context);
}

void sigusr2_signal_handler(int signo, siginfo_t* info, void* context) {
  vexa_trace_enable(!vexa_trace_is_enabled());
  vexa_chain_signal(signo, info, context);
}

void sigabrt_signal_handler(int signo, siginfo_t* info, void* context) {
  VexaThreadInfo* thread = vexa_thread_info_current_unchecked();
  if (thread && vexa_thread_info_tls_get(thread, TLS_KEY_THREAD) && jit_info_at(context))
    return;
  if (vexa_chain_signal(signo, info, context))
    return;
  vexa_handle_native_crash(vexa_signal_name(signo), context, info);
  abort();
}

void vexa_runtime_install_handlers(void) {
  vexa_is_addr_implicit_null_check(nullptr);
  bool sigint = mini_get_debug_options()->handle_sigint != 0;
  if (sigint)
    add_signal_handler(SIGINT, vexa_sigint_signal_handler, SA_RESTART);
  add_signal_handler(SIGFPE, vexa_sigfpe_signal_handler, 0);
  add_signal_handler(SIGQUIT, sigquit_signal_handler, SA_RESTART);
  add_signal_handler(SIGILL, vexa_crashing_signal_handler, 0);
  add_signal_handler(SIGBUS, vexa_sigsegv_signal_handler, SA_ONSTACK);
  // SIGUSR2 switches call tracing on and off, once a trace selection is set.
  bool sigusr2 = vexa_trace_is_configured();
  if (sigusr2)
    add_signal_handler(SIGUSR2, sigusr2_signal_handler, SA_RESTART);
  add_signal_handler(SIGSYS, vexa_crashing_signal_handler, 0);
  signal(SIGPIPE, SIG_IGN);
  add_signal_handler(SIGABRT, sigabrt_signal_handler, 0);
  add_signal_handler(SIGSEGV, vexa_sigsegv_signal_handler, SA_ONSTACK);

  sigset_t set;
  sigemptyset(&set);
  for (int signo : {SIGQUIT, SIGILL, SIGFPE, SIGBUS, SIGSYS, SIGABRT, SIGSEGV, SIGPIPE, SIGCHLD})
    unblock(&set, signo);
  if (sigint)
    unblock(&set, SIGINT);
  if (sigusr2)
    unblock(&set, SIGUSR2);
  unblock(&set, vexa_threads_suspend_get_suspend_signal());
  unblock(&set, vexa_threads_suspend_get_restart_signal());
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);

  if (task_set_exception_ports(mach_task_self(), EXC_MASK_BAD_ACCESS | EXC_MASK_ARITHMETIC, MACH_PORT_NULL,
                               EXCEPTION_STATE_IDENTITY, x86_THREAD_STATE) != KERN_SUCCESS)
    vexaeg_g_warning("vexa_runtime_install_handlers: task_set_exception_ports failed");
}

void mini_signals_startup(void) {
  vexa_init_native_crash_info();
  vexa_runtime_install_handlers();
}

void vexa_signal_stack_install(VexaJitTlsData* jit_tls) {
  if (!jit_tls || jit_tls->signal_stack)
    return;
  // A guard page below the stack: an overflow of the handler itself faults
  // instead of writing over other memory.
  size_t page = (size_t)sysconf(_SC_PAGESIZE);
  void* area = mmap(nullptr, kSignalStackSize + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED)
    return;
  mprotect(area, page, PROT_NONE);
  stack_t ss;
  ss.ss_sp = static_cast<uint8_t*>(area) + page;
  ss.ss_size = kSignalStackSize;
  ss.ss_flags = 0;
  if (sigaltstack(&ss, nullptr) != 0) {
    munmap(area, kSignalStackSize + page);
    return;
  }
  jit_tls->signal_stack = area;
  jit_tls->signal_stack_size = (uint32_t)(kSignalStackSize + page);
}

void vexa_signal_stack_remove(VexaJitTlsData* jit_tls) {
  if (!jit_tls || !jit_tls->signal_stack)
    return;
  // The calling thread stops using the stack before it is unmapped: a signal
  // taken on an unmapped stack (or on memory mapped there since) faults or
  // overwrites that memory. Whether the stack is the caller's own is asked of
  // the system, since thread clean-up clears the JIT state's key first.
  stack_t current;
  auto* area = static_cast<uint8_t*>(jit_tls->signal_stack);
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) &&
      static_cast<uint8_t*>(current.ss_sp) >= area && static_cast<uint8_t*>(current.ss_sp) < area + jit_tls->signal_stack_size) {
    stack_t ss;
    memset(&ss, 0, sizeof ss);
    ss.ss_flags = SS_DISABLE;
    sigaltstack(&ss, nullptr);
  }
  munmap(jit_tls->signal_stack, jit_tls->signal_stack_size);
  jit_tls->signal_stack = nullptr;
  jit_tls->signal_stack_size = 0;
}

bool vexa_thread_state_init_from_handle(VexaUnwindState* state, VexaThreadInfo* info, void*) {
  vexa_assert_text(info, "info");
  state->unwind_data[VEXA_UNWIND_DATA_DOMAIN] = nullptr;
  state->unwind_data[VEXA_UNWIND_DATA_LMF] = nullptr;
  state->unwind_data[VEXA_UNWIND_DATA_JIT_TLS] = nullptr;
  state->valid = 0;
  natural_t regs[x86_THREAD_STATE64_COUNT + 2], fpregs[x86_FLOAT_STATE64_COUNT + 2];
  mach_msg_type_number_t count = x86_THREAD_STATE64_COUNT, fpcount = x86_FLOAT_STATE64_COUNT;
  kern_return_t ret;
  do {
    ret = vexa_mach_arch_get_thread_states(info->native_handle, regs, &count, fpregs, &fpcount);
  } while (ret == KERN_ABORTED);
  if (ret != KERN_SUCCESS)
    return false;
  vexa_mach_arch_thread_states_to_vexa_context(regs, fpregs, &state->ctx);
  void* jit_tls = vexa_thread_info_tls_get(info, TLS_KEY_JIT_TLS);
  void* domain = vexa_thread_info_tls_get(info, TLS_KEY_DOMAIN);
  if (!jit_tls || !domain)
    return false;
  auto** lmf_addr = static_cast<VexaLMF**>(vexa_thread_info_tls_get(info, TLS_KEY_LMF_ADDR));
  state->unwind_data[VEXA_UNWIND_DATA_DOMAIN] = domain;
  state->unwind_data[VEXA_UNWIND_DATA_LMF] = lmf_addr ? *lmf_addr : nullptr;
  state->unwind_data[VEXA_UNWIND_DATA_JIT_TLS] = jit_tls;
  state->valid = 1;
  return true;
}

void vexa_engine_install_thread_state_callbacks(void) {
  static VexaThreadInfoRuntimeCallbacks callbacks;
  callbacks.setup_async_callback = vexa_setup_async_callback;
  callbacks.thread_state_init_from_sigctx = vexa_thread_state_init_from_sigctx;
  callbacks.thread_state_init_from_handle = vexa_thread_state_init_from_handle;
  callbacks.thread_state_init = vexa_thread_state_init;
  vexa_thread_info_runtime_init(&callbacks);
}

}  // extern "C"
