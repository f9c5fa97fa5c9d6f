// Signal handling, each case in a child process (re-executed, with the
// address sanitiser's own fault handling off): a load from 0x10 in a
// hand-written managed range becomes a NullReferenceException caught by its
// caller, and so does a call through null made there; a fault past the
// first page in managed code, a call into no code that is not such a call
// and a SIGFPE in native code give the crash report and, with nothing
// chained, death by the signal; an earlier handler is chained to; a second crashing thread gets
// the double-fault text; unbounded recursion in managed code prints the
// report from the alternate signal stack; SIGQUIT dumps the thread.
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "frames.h"
#include "metadata/loader/domain.h"
#include "mini/base/debug-options.h"
#include "mini/engine/frames/crash-report.h"
#include "mini/engine/frames/signals.h"
#include "mini/amd64/trampolines.h"
#include "metadata/types/runtime-callbacks.h"
#include <ucontext.h>
#include "platform/mach-exception-ports.h"
#include "utils/suspend-policy.h"
#include "utils/type-system-names.h"

namespace {

using eh_test::Clause;
using eh_test::Registered;

// Death tests re-execute the binary; the child inherits this environment.
class Signals : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string options = "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:"
                          "allow_user_segv_handler=1:detect_leaks=0";
    if (const char* old = getenv("ASAN_OPTIONS"))
      options = std::string(old) + ":" + options;
    setenv("ASAN_OPTIONS", options.c_str(), 1);
  }
};

// The runtime of a child: this thread registered with JIT state, a domain
// and a managed thread record; the exception stubs; the handlers.
VexaJitTlsData* child_runtime(bool crash_chaining) {
  eh_test::runtime_tables();
  VexaAmd64TrampolineServices stubs{};
  stubs.reserve_global = [](size_t size) { return static_cast<uint8_t*>(vexa_global_codeman_reserve((int)size)); };
  vexa_amd64_set_trampoline_services(&stubs);
  fake_sgen::attach_thread();
  // The walks end at the top of this thread's stack.
  pthread_attr_t attr;
  pthread_getattr_np(pthread_self(), &attr);
  void* stack;
  size_t size;
  pthread_attr_getstack(&attr, &stack, &size);
  pthread_attr_destroy(&attr);
  VexaJitTlsData* jit_tls = setup_jit_tls_data(static_cast<uint8_t*>(stack) + size, vexa_thread_abort);
  new fake_engine::FakeEngine();  // runtime invoke for exception constructors, for the child's life
  eh_test::root_domain();
  vexa_domain_set_fast(vexa_get_root_domain());
  static int thread_record;
  vexa_thread_info_tls_set(vexa_thread_info_current(), TLS_KEY_THREAD, &thread_record);
  vexa_exceptions_init();
  mini_get_debug_options()->no_gdb_backtrace = 1;
  vexa_set_signal_chaining(1);
  vexa_set_crash_chaining(crash_chaining);
  vexa_runtime_install_handlers();
  // Output reaches the parent through standard error.
  dup2(2, 1);
  return jit_tls;
}

using Call3 = void (*)(void*, void*, void*, void*);
void call3(void* fn) { reinterpret_cast<Call3>(frames_call3)(fn, nullptr, nullptr, nullptr); }

std::vector<Clause> catch_in_call3(VexaClass* klass) {
  auto* start = reinterpret_cast<uint8_t*>(frames_call3);
  return {{0, (uint32_t)(frames_call3_try_start - start), (uint32_t)(frames_call3_try_end - start),
           (uint32_t)(frames_call3_handler - start), klass, 0}};
}

TEST_F(Signals, ALoadFrom0x10InManagedCodeIsANullReferenceException) {
  EXPECT_EXIT(
      {
        child_runtime(true);
        VexaClass* nre = vexa_class_load_from_name(vexa_get_corlib(), "System", "NullReferenceException");
        Registered caller(eh_test::fixture_method("CallInTry"), reinterpret_cast<void*>(frames_call3), frames_call3_end,
                          catch_in_call3(nre));
        Registered faulting(eh_test::fixture_method("LoadNull"), reinterpret_cast<void*>(frames_load_0x10),
                            frames_load_0x10_end);
        call3(reinterpret_cast<void*>(frames_load_0x10));
        fprintf(stderr, "caught %s\n", frames_caught ? vexa_object_get_class(frames_caught)->name : "nothing");
        exit(0);
      },
      testing::ExitedWithCode(0), "caught NullReferenceException");
}

TEST_F(Signals, AFaultPastTheFirstPageInManagedCodeIsReportedThenKills) {
  EXPECT_EXIT(
      {
        child_runtime(true);
        Registered caller(eh_test::fixture_method("CallInTry"), reinterpret_cast<void*>(frames_call3), frames_call3_end);
        Registered faulting(eh_test::fixture_method("LoadFar"), reinterpret_cast<void*>(frames_load_far),
                            frames_load_far_end);
        call3(reinterpret_cast<void*>(frames_load_far));
      },
      testing::KilledBySignal(SIGSEGV),
      "Native Crash Reporting.*Got a SIGSEGV while executing native code.*Native stacktrace.*"
      "Basic Fault Address Reporting.*Managed Stacktrace:.*at EH.Frames:LoadFar <0x00004>.*"
      "at EH.Frames:CallInTry <0x00011>");
}

// A call through null pushes the return address, then faults at IP 0: the
// calling frame's clause around the call catches the exception.
TEST_F(Signals, ACallThroughNullFromManagedCodeIsTheCallersNullReferenceException) {
  EXPECT_EXIT(
      {
        child_runtime(true);
        VexaClass* nre = vexa_class_load_from_name(vexa_get_corlib(), "System", "NullReferenceException");
        Registered caller(eh_test::fixture_method("CallInTry"), reinterpret_cast<void*>(frames_call3), frames_call3_end,
                          catch_in_call3(nre));
        call3(nullptr);
        fprintf(stderr, "caught %s\n", frames_caught ? vexa_object_get_class(frames_caught)->name : "nothing");
        exit(0);
      },
      testing::ExitedWithCode(0), "caught NullReferenceException");
}

// Calls into no code that stay crashes: through null from native code (the
// return address is in no method), and from managed code to an address
// past the first page.
TEST_F(Signals, CallsIntoNoCodeOtherThanNullFromManagedCodeKill) {
  struct Case {
    const char* name;
    uintptr_t target;
    bool caller_managed;
  };
  for (const Case& c : {Case{"null from native code", 0, false}, Case{"far from managed code", 0x10000, true}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          child_runtime(true);
          VexaClass* nre = vexa_class_load_from_name(vexa_get_corlib(), "System", "NullReferenceException");
          std::optional<Registered> caller;
          if (c.caller_managed)
            caller.emplace(eh_test::fixture_method("CallInTry"), reinterpret_cast<void*>(frames_call3),
                           frames_call3_end, catch_in_call3(nre));
          call3(reinterpret_cast<void*>(c.target));
          fprintf(stderr, "returned\n");
          exit(0);
        },
        testing::KilledBySignal(SIGSEGV), "Got a SIGSEGV while executing native code");
  }
}

TEST_F(Signals, ADivisionByZeroInNativeCodeIsReportedAsSIGFPE) {
  EXPECT_EXIT(
      {
        child_runtime(true);
        reinterpret_cast<int (*)(int, int)>(frames_divide)(1, 0);
      },
      testing::KilledBySignal(SIGFPE), "Got a SIGFPE while executing native code");
}

void earlier_handler(int) {
  fprintf(stderr, "earlier handler ran\n");
  _exit(3);
}

TEST_F(Signals, ANativeFaultIsReportedThenChainedToTheEarlierHandler) {
  EXPECT_EXIT(
      {
        signal(SIGSEGV, earlier_handler);
        child_runtime(true);
        reinterpret_cast<void (*)()>(frames_load_far)();
      },
      testing::ExitedWithCode(3), "Got a SIGSEGV.*earlier handler ran");
}

TEST_F(Signals, WithoutCrashChainingTheEarlierHandlerRunsFirst) {
  EXPECT_EXIT(
      {
        signal(SIGSEGV, earlier_handler);
        child_runtime(false);
        reinterpret_cast<void (*)()>(frames_load_far)();
      },
      testing::ExitedWithCode(3), "^earlier handler ran\n$");
}

TEST_F(Signals, ASecondCrashingThreadGetsTheDoubleFaultText) {
  EXPECT_EXIT(
      {
        child_runtime(true);
        // This thread's report is in progress.
        vexa_dump_native_crash_info("SIGSEGV", nullptr, nullptr);
        pthread_t other;
        pthread_create(
            &other, nullptr,
            [](void*) -> void* {
              reinterpret_cast<void (*)()>(frames_load_far)();
              return nullptr;
            },
            nullptr);
        pthread_join(other, nullptr);
      },
      testing::ExitedWithCode(255), "Exiting early due to double fault");
}

TEST_F(Signals, UnboundedRecursionInManagedCodeIsReportedFromTheSignalStack) {
  EXPECT_EXIT(
      {
        child_runtime(true);
        Registered recurse(eh_test::fixture_method("Recurse"), reinterpret_cast<void*>(frames_recurse),
                           frames_recurse_end);
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_attr_setstacksize(&attr, 256 * 1024);
        pthread_t thread;
        pthread_create(
            &thread, &attr,
            [](void*) -> void* {
              fake_sgen::attach_thread();
              int mark;
              VexaJitTlsData* jit_tls = setup_jit_tls_data(&mark, vexa_thread_abort);
              vexa_domain_set_fast(vexa_get_root_domain());
              vexa_signal_stack_install(jit_tls);
              reinterpret_cast<void (*)()>(frames_recurse)();
              return nullptr;
            },
            nullptr);
        pthread_join(thread, nullptr);
      },
      testing::KilledBySignal(SIGSEGV), "Got a SIGSEGV while executing native code");
}

// A thread's clean-up unmaps its signal stack only after the thread has
// stopped using it, though the JIT state's key is cleared by then: a later signal (a collector's stop request) would
// otherwise run on unmapped memory, or on memory mapped there since.
TEST_F(Signals, ThreadCleanUpStopsUsingTheSignalStackBeforeFreeingIt) {
  EXPECT_EXIT(
      {
        child_runtime(true);
        pthread_t thread;
        static bool disabled = false;
        pthread_create(
            &thread, nullptr,
            [](void*) -> void* {
              fake_sgen::attach_thread();
              int mark;
              VexaJitTlsData* jit_tls = setup_jit_tls_data(&mark, vexa_thread_abort);
              vexa_signal_stack_install(jit_tls);
              // Thread clean-up clears the JIT state's key before it frees the state.
              pthread_setspecific(vexa_tls_key_jit_tls, nullptr);
              vexa_signal_stack_remove(jit_tls);
              stack_t ss;
              disabled = sigaltstack(nullptr, &ss) == 0 && (ss.ss_flags & SS_DISABLE);
              return nullptr;
            },
            nullptr);
        pthread_join(thread, nullptr);
        fprintf(stderr, disabled ? "signal stack disabled\n" : "signal stack still in use\n");
        exit(0);
      },
      testing::ExitedWithCode(0), "signal stack disabled");
}

TEST_F(Signals, SigbusInNativeCodeIsNamedByTheThreadKind) {
  EXPECT_EXIT(
      {
        child_runtime(true);
        raise(SIGBUS);
      },
      testing::KilledBySignal(SIGBUS), "Got a SIGSEGV while executing native code")
      << "a runtime thread";
  EXPECT_EXIT(
      {
        child_runtime(true);
        pthread_t foreign;
        pthread_create(
            &foreign, nullptr, [](void*) -> void* {
              raise(SIGBUS);
              return nullptr;
            },
            nullptr);
        pthread_join(foreign, nullptr);
      },
      testing::KilledBySignal(SIGBUS), "Got a SIGBUS while executing native code")
      << "a thread the runtime does not know";
}

TEST_F(Signals, SigabrtInManagedCodeIsIgnored) {
  EXPECT_EXIT(
      {
        child_runtime(true);
        Registered faulting(eh_test::fixture_method("LoadNull"), reinterpret_cast<void*>(frames_load_0x10),
                            frames_load_0x10_end);
        ucontext_t uc;
        getcontext(&uc);
        uc.uc_mcontext.gregs[REG_RIP] = reinterpret_cast<greg_t>(frames_load_0x10_fault);
        sigabrt_signal_handler(SIGABRT, nullptr, &uc);
        fprintf(stderr, "ignored\n");
        exit(0);
      },
      testing::ExitedWithCode(0), "ignored");
}

void quit_from_native(void*) { raise(SIGQUIT); }

TEST_F(Signals, SigquitDumpsTheThread) {
  EXPECT_EXIT(
      {
        VexaJitTlsData* jit_tls = child_runtime(true);
        Registered caller(eh_test::fixture_method("CallInTry"), reinterpret_cast<void*>(frames_call3), frames_call3_end);
        Registered lmf(eh_test::fixture_method("LmfCall"), reinterpret_cast<void*>(frames_lmf_call), frames_lmf_call_end,
                       {}, true);
        reinterpret_cast<Call3>(frames_call3)(reinterpret_cast<void*>(frames_lmf_call),
                                              reinterpret_cast<void*>(quit_from_native), nullptr, &jit_tls->lmf);
        exit(0);
      },
      testing::ExitedWithCode(0),
      "\n\"<unnamed thread>\" tid=0x[0-9a-f]+ this=0x[0-9a-f]+ \n"
      "  at <unknown> <0xffffffff>\n"
      "  at EH.Frames.LmfCall \\(\\) <0x00027>\n"
      "  at EH.Frames.CallInTry \\(\\) <0x00011>\n\n$");
}

TEST_F(Signals, InstallationRedirectsTheTaskExceptionPortsAndSavesEarlierHandlers) {
  // Only the records are checked here; the handlers themselves run in the
  // child processes above.
  VexaTaskExceptionPortsCall before = vexa_task_exception_ports_last_call();
  EXPECT_EXIT(
      {
        struct sigaction sa = {};
        sa.sa_handler = earlier_handler;
        sigaction(SIGQUIT, &sa, nullptr);
        child_runtime(true);
        VexaTaskExceptionPortsCall call = vexa_task_exception_ports_last_call();
        bool ports = call.mask == 10 && call.port == MACH_PORT_NULL && call.behavior == 3 && call.flavor == 7;
        fprintf(stderr, "ports %s\n", ports ? "redirected" : "wrong");
        VexaEHCallbacks* eh = vexa_get_eh_callbacks();
        bool filled = eh->raise_exception == reinterpret_cast<void (*)(VexaObject*)>(vexa_get_throw_exception()) &&
                      eh->reraise_exception == reinterpret_cast<void (*)(VexaObject*)>(vexa_get_rethrow_exception());
        fprintf(stderr, "callbacks %s\n", filled ? "filled" : "missing");
        vexa_chain_signal(SIGQUIT, nullptr, nullptr);
        exit(0);
      },
      testing::ExitedWithCode(3), "ports redirected\ncallbacks filled\n.*earlier handler ran");
  EXPECT_EQ(vexa_task_exception_ports_last_call().calls, before.calls) << "the parent installed nothing";
}

}  // namespace
