// Entry-point execution over the real start-up, with the engine's invoke as
// the tests' fake: the exit code for each entry-point shape and Main result,
// the three start failures with their message and recorded exit code, and an
// exception escaping Main reaching the host's hook.
#include <gtest/gtest.h>

#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "eglib/glib.h"
#include "fake-engine.h"
#include "fake-sgen-client.h"
#include "metadata/diagnostics/runtime-services.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/image-storage.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/object.h"
#include "metadata/startup/runtime-init.h"
#include "mini/engine/jit-exec.h"

namespace {

// The runtime started once per process.
void start_runtime() {
  // The lambda initialises a function-local static, so later calls only check the stored result
  // again; a failed start is not retried.
  static bool started = [] {
    fake_sgen::attach_thread();
    vexa_set_assemblies_path(VEXA_CORLIB_DIR);
    // Serves start-up only, with an invoke that does nothing; each run creates its own engine
    // afterwards.
    fake_engine::FakeEngine engine;
    engine.invoke = [](VexaMethod*, void*, void**, VexaObject**, VexaError*) -> VexaObject* { return nullptr; };
    VexaDomain* domain = vexa_init("/a/b/app.exe");
    VexaError error;
    vexa_runtime_init_checked(domain, nullptr, nullptr, &error);
    // The outcome is read before cleanup, which ends the use of the error.
    bool ok = is_ok(&error);
    vexa_error_cleanup(&error);
    return ok;
  }();
  ASSERT_TRUE(started);
}

VexaAssembly* fixture(const char* name) {
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  std::string path = std::string(JIT_EXEC_FIXTURE_DIR) + "/" + name;
  return vexa_assembly_open(path.c_str(), &status);
}

VexaObject* boxed_int(int32_t value) {
  VexaError error;
  return vexa_value_box_checked(vexa_defaults.int32_class, &value, &error);
}

// Main's behaviour: return a value (boxed when it is an int), or throw.
struct MainBehaviour {
  int32_t value = 0;
  bool throws = false;
  // Makes an invoked ".cctor" fail, which ends the start before Main.
  bool cctor_throws = false;
  // Counts calls that throw too, as it goes up before the throw is decided.
  int main_calls = 0;
};

void install(fake_engine::FakeEngine& engine, MainBehaviour& behaviour) {
  // Captures the behaviour by reference, so the object must outlive the runs, and the caller can
  // read main_calls afterwards.
  engine.invoke = [&behaviour](VexaMethod* method, void*, void**, VexaObject**, VexaError* error) -> VexaObject* {
    // Matched by name alone, so a module's initialiser and a type's are treated alike.
    if (!strcmp(method->name, ".cctor") && behaviour.cctor_throws) {
      VexaError alloc;
      // The failure travels in the error argument with a null result. The allocation reports to an
      // error of its own, apart from the one being filled.
      vexa_error_set_exception_instance(error, vexa_object_new_checked(vexa_defaults.exception_class, &alloc));
      return nullptr;
    }
    // Any method other than Main does nothing and returns null.
    if (strcmp(method->name, "Main")) return nullptr;
    behaviour.main_calls++;
    if (behaviour.throws) {
      VexaError alloc;
      vexa_error_set_exception_instance(error, vexa_object_new_checked(vexa_defaults.exception_class, &alloc));
      return nullptr;
    }
    // Boxed for a void Main as well; the VoidMain row expects 0 despite the 42, so that value must
    // be ignored.
    return boxed_int(behaviour.value);
  };
}

struct ExecRun {
  int result;
  std::string printed;
};

// What the runtime's print function printed during a run.
std::string printed;
// The handler type has no context argument, so the text goes to a global. It appends, because one
// message may come in several pieces.
void capture_print(const char* text) { printed += text; }

ExecRun exec(VexaAssembly* assembly) {
  // Writable arrays, since argv holds non-const pointers; the null ends the vector and is not
  // counted in the 2.
  char arg0[] = "/a/b/app.exe", arg1[] = "one";
  char* argv[] = {arg0, arg1, nullptr};
  printed.clear();
  // The former handler is put back after the run, so only text printed by this run is captured.
  GPrintFunc previous = vexaeg_set_print_handler(capture_print);
  int result = vexa_jit_exec(nullptr, assembly, 2, argv);
  vexaeg_set_print_handler(previous);
  return {result, printed};
}

TEST(JitExec, ResultAndRecordedExitCode) {
  start_runtime();
  struct Row {
    const char* assembly;
    int32_t main_value;
    int expected;
    int32_t exit_code;  // recorded afterwards (7 before)
  } rows[] = {
      {"IntMain.exe", 42, 42, 42},
      {"IntMain.exe", 300, 300, 300},
      {"IntMain.exe", -5, -5, -5},
      {"VoidMain.exe", 42, 0, 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.assembly) + " " + std::to_string(row.main_value));
    VexaAssembly* assembly = fixture(row.assembly);
    ASSERT_NE(assembly, nullptr);
    fake_engine::FakeEngine engine;
    MainBehaviour behaviour;
    behaviour.value = row.main_value;
    install(engine, behaviour);
    // A marker that no row returns: if 7 is still there afterwards, nothing was recorded.
    vexa_environment_exitcode_set(7);
    ExecRun run = exec(assembly);
    // The value comes back whole, not cut to a process exit status: 300 stays 300, where its low
    // eight bits would give 44.
    EXPECT_EQ(run.result, row.expected);
    EXPECT_EQ(vexa_environment_exitcode_get(), row.exit_code);
    EXPECT_EQ(behaviour.main_calls, 1);
    EXPECT_EQ(run.printed, "");
  }
  // The recorded code outlives the test, so it is cleared for whatever runs next.
  vexa_environment_exitcode_set(0);
}

TEST(JitExec, StartFailuresPrintOneLineAndGiveOne) {
  start_runtime();
  struct Row {
    const char* assembly;
    bool cctor_throws;
    std::string printed_prefix;
    int32_t exit_code;  // recorded afterwards (7 before)
  } rows[] = {
      {"Library.dll", false, "Assembly '" JIT_EXEC_FIXTURE_DIR "/Library.dll' doesn't have an entry point.\n", 1},
      {"ModuleInit.exe", true, "Failed to run module constructor due to ", 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.assembly);
    VexaAssembly* assembly = fixture(row.assembly);
    ASSERT_NE(assembly, nullptr);
    fake_engine::FakeEngine engine;
    MainBehaviour behaviour;
    behaviour.cctor_throws = row.cctor_throws;
    install(engine, behaviour);
    vexa_environment_exitcode_set(7);
    ExecRun run = exec(assembly);
    EXPECT_EQ(run.result, 1);
    // rfind with position 0 can only match at the start, so this is a prefix test. The first row's
    // prefix is the whole line; the second leaves the exception text open.
    EXPECT_EQ(run.printed.rfind(row.printed_prefix, 0), 0u) << run.printed;
    EXPECT_EQ(std::count(run.printed.begin(), run.printed.end(), '\n'), 1) << run.printed;
    // Both failures return 1, but only the missing entry point records it; a failing module
    // constructor leaves the 7.
    EXPECT_EQ(vexa_environment_exitcode_get(), row.exit_code);
    EXPECT_EQ(behaviour.main_calls, 0);
  }
  vexa_environment_exitcode_set(0);
}

void exit_from_hook(VexaObject*, void*) {
  fputs("hook reached\n", stderr);
  // Ends the process at once, without exit handlers, so the runtime is not torn down from inside
  // the hook.
  _exit(7);
}

// Runs Main that throws, with a hook that reports and exits 7.
void exec_throwing_main() {
  start_runtime();
  VexaAssembly* assembly = fixture("IntMain.exe");
  fake_engine::FakeEngine engine;
  MainBehaviour behaviour;
  behaviour.throws = true;
  install(engine, behaviour);
  vexa_install_unhandled_exception_hook(exit_from_hook, nullptr);
  char arg0[] = "/a/b/app.exe";
  char* argv[] = {arg0, nullptr};
  vexa_jit_exec(nullptr, assembly, 1, argv);
  // Reached only if the hook did not end the process; the exit code of 0 then fails the death
  // test.
  fputs("returned\n", stderr);
  _exit(0);
}

TEST(JitExecDeathTest, AnExceptionEscapingMainReachesTheHook) {
  // This style runs the test binary again for the child instead of going on from a fork, so the
  // runtime starts afresh there whatever earlier tests did.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exec_throwing_main(), testing::ExitedWithCode(7), "hook reached");
}

}  // namespace
