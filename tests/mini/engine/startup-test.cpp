// JIT start-up over a recording services table, each case in a child
// process (start-up runs once per process): the order of the steps as the
// services see it, the callbacks, JIT helpers and signal handlers it
// installs, "VEXA_DEBUG" rejection, and that no file beside a loaded
// assembly is opened as native code.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine-fixture.h"
#include "fake-engine-startup-services.h"
#include "metadata/diagnostics/profiler.h"
#include "metadata/loader/assembly.h"
#include "metadata/types/runtime-callbacks.h"
#include "mini/engine/amd64-backend.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/engine/jit-runtime-invoke.h"
#include "mini/engine/frames/signals.h"
#include "mini/engine/frames/stack-walk.h"
#include "mini/engine/seams/startup.h"
#include "mini/base/ee-callbacks.h"
#include "mini/engine/seams/jit-icall.h"
#include "utils/thread-hooks.h"

namespace {

namespace startup = fake_engine_startup;

// Runs `body` in a child; the child's exit status is 0 when it returns true.
// What it prints to standard error becomes the failure message.
template <typename Body>
void in_child(Body body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(body() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

bool expect_events(const std::vector<std::string>& want) {
  const auto& got = startup::events();
  if (got == want)
    return true;
  for (size_t i = 0; i < std::max(got.size(), want.size()); ++i)
    fprintf(stderr, "%-32s %s\n", i < want.size() ? want[i].c_str() : "-", i < got.size() ? got[i].c_str() : "-");
  return false;
}

TEST(StartupDeathTest, StepsReachTheServicesInOrder) {
  in_child([] {
    setenv("VEXA_PROFILE", "probe", 1);
    setenv("VEXA_LLDB", "", 1);
    startup::install();
    VexaDomain* domain = mini_init("Pellaro");
    if (domain != reinterpret_cast<VexaDomain*>(startup::kRootDomain))
      return false;
    return expect_events({
        "event_pipe_start_ticks", "components_init", "debugger_parse_options",
        "marshal_lightweight_init", "marshal_ilgen_init", "w32handle_init", "thread_info_runtime_init",
        "arch_init", "lldb_init", "trampolines_init", "debugger_init", "signals_init", "install_thread_cleanup",
        "install_profiler_accessors", "load_profiler probe", "profiler_started", "create_root_domain Pellaro",
        "event_pipe_runtime_init", "arch_finish_init", "exceptions_init", "install_gc_callbacks",
        "create_icall_signatures", "marshal_init", "register_lowlevel_calls", "generic_sharing_init", "simd_init",
        "register_memory_counters", "install_runtime_cleanup", "runtime_init_checked", "thread_attach_main",
        "startup_finished", "runtime_initialized_event", "run_startup_hooks",
    });
  });
}

// The sampling profiler is set up only when a profiler owns sampling.
TEST(StartupDeathTest, SamplingProfilerIsSetUpOnlyWhenEnabled) {
  in_child([] {
    unsetenv("VEXA_LLDB");
    unsetenv("VEXA_PROFILE");
    static int owner_data;
    vexa_profiler_state.sampling_owner = vexa_profiler_create(reinterpret_cast<VexaProfiler*>(&owner_data));
    startup::install();
    mini_init("Pellaro");
    const auto& got = startup::events();
    auto at = std::find(got.begin(), got.end(), "sampling_profiler_init");
    if (at == got.end() || at == got.begin() || *(at - 1) != "startup_finished") {
      fprintf(stderr, "the sampling profiler's set-up is not the step after start-up finished\n");
      return false;
    }
    return true;
  });
}

uint16_t fpu_control_word() {
  uint16_t control;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  return control;
}

void set_fpu_control_word(uint16_t control) { __asm__ volatile("fldcw %0" : : "m"(control)); }

// The back end's step sets the starting thread's x87 precision to double
// (bits 8-9 = 0b10), keeping the other bits; the recording services attach
// no thread, so nothing else sets it.
TEST(StartupDeathTest, TheBackEndStepSetsTheStartingThreadsProcessor) {
  in_child([] {
    unsetenv("VEXA_LLDB");
    set_fpu_control_word(0x37e);  // extended precision, one exception unmasked
    startup::install();
    mini_init("Pellaro");
    if (fpu_control_word() == 0x27e)
      return true;
    fprintf(stderr, "FPU control word %#x after start-up\n", fpu_control_word());
    return false;
  });
}

TEST(StartupDeathTest, CallbacksHelpersAndEmulationsAreInstalled) {
  in_child([] {
    unsetenv("VEXA_LLDB");
    startup::install();
    mini_init("Pellaro");
    VexaRuntimeCallbacks* cb = vexa_get_runtime_callbacks();
    bool ok = cb->unused_15 == nullptr && cb->create_ftnptr((void*)0x10) == (void*)0x10 &&
              cb->get_vtable_trampoline != nullptr && cb->debug_log == nullptr;
    char* info = cb->get_runtime_build_info();
    char* again = cb->get_runtime_build_info();
    ok = ok && info != again && std::string(info).rfind("8.0.8.0 (8.0.824.36612", 0) == 0;
    // 97 helpers and 11 emulations asked for their functions.
    ok = ok && startup::helper_requests() == 97 + 11;
    VexaJitICallInfo* ckfinite = vexa_find_jit_icall_info(VEXA_JIT_ICALL_vexa_ckfinite);
    ok = ok && ckfinite->func == reinterpret_cast<const void*>(startup::kHelperTag | VEXA_JIT_ICALL_vexa_ckfinite) &&
         ckfinite->c_symbol && std::string(ckfinite->c_symbol) == "vexa_ckfinite";
    ok = ok && vexa_find_jit_icall_info(VEXA_JIT_ICALL_vexa_arch_throw_exception)->c_symbol == nullptr;
    ok = ok && vexa_find_jit_opcode_emulation(OP_FREM) == vexa_find_jit_icall_info(VEXA_JIT_ICALL___emul_frem) &&
         vexa_find_jit_opcode_emulation(OP_IADD) == nullptr;
    ok = ok && (mini_get_default_opt() & VEXA_OPT_AOT);
    // The engine's own entries and the x86-64 back end.
    ok = ok && cb->compile_method == vexa_jit_compile_method && cb->runtime_invoke == vexa_jit_runtime_invoke &&
         vexa_codegen_backend()->emit_prolog == vexa_amd64_codegen_backend()->emit_prolog;
    ok = ok && vexa_interp_callbacks_pointer == &vexa_interp_stub_callbacks && cb->interp_sufficient_stack &&
         cb->is_interpreter_enabled() == 0;
    return ok;
  });
}

using SigactionHandler = void (*)(int, siginfo_t*, void*);

bool handler_is(int signo, SigactionHandler want) {
  struct sigaction current;
  sigaction(signo, nullptr, &current);
  if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == want)
    return true;
  fprintf(stderr, "signal %d: not the runtime's handler\n", signo);
  return false;
}

// Start-up installs the engine's own parts: the registry's thread-state
// callbacks and the fault and crash handlers.
TEST(StartupDeathTest, SignalHandlersAndThreadStateCallbacksAreInstalled) {
  in_child([] {
    unsetenv("VEXA_LLDB");
    startup::install();
    mini_init("Pellaro");
    VexaThreadInfoRuntimeCallbacks* ti = vexa_thread_info_get_runtime_callbacks();
    bool ok = ti && ti->thread_state_init == vexa_thread_state_init &&
              ti->thread_state_init_from_handle == vexa_thread_state_init_from_handle &&
              ti->thread_state_init_from_sigctx != nullptr && ti->setup_async_callback != nullptr;
    if (!ok)
      fprintf(stderr, "thread-state callbacks not installed\n");
    ok = handler_is(SIGSEGV, vexa_sigsegv_signal_handler) && handler_is(SIGBUS, vexa_sigsegv_signal_handler) &&
         handler_is(SIGFPE, vexa_sigfpe_signal_handler) && handler_is(SIGQUIT, sigquit_signal_handler) &&
         handler_is(SIGABRT, sigabrt_signal_handler) && handler_is(SIGILL, vexa_crashing_signal_handler) && ok;
    return ok;
  });
}

TEST(StartupDeathTest, AnInvalidDebugOptionEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("VEXA_DEBUG", "casts,,no-such-option", 1);
        startup::install();
        mini_init("Pellaro");
      },
      ::testing::ExitedWithCode(1),
      "Invalid option for the VEXA_DEBUG env variable: no-such-option\nAvailable options: 'handle-sigint'");
}

// A file beside a loaded assembly that is not a shared object is never
// mapped: the AOT loader's probe finds no image there and the assembly loads.
TEST(StartupDeathTest, NoImageIsMappedFromFilesThatAreNotSharedObjects) {
  in_child([] {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("engine-aot-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::copy_file(fs::path(TYPESYSTEM_FIXTURE_DIR) / "EngineFixture.dll", dir / "Probe.dll");
    for (const char* suffix : {".dylib", ".so", ".aotdata"})
      std::ofstream(dir / ("Probe.dll" + std::string(suffix))) << "not an image";
    ts_test::corlib();
    startup::install();
    mini_init("Pellaro");
    VexaImageOpenStatus status;
    VexaAssembly* assembly = vexa_assembly_open((dir / "Probe.dll").c_str(), &status);
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    bool mapped = text.str().find((dir / "Probe.dll.").string()) != std::string::npos;
    fs::remove_all(dir);
    return assembly != nullptr && !mapped;
  });
}

}  // namespace
