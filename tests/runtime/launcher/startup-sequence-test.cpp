// The launcher's start-up sequence in this process: the settings the set-up
// callback gives, the entry assembly's default name, and whole runs of
// tavrine_main over the test bundle, each in a forked child (the runtime
// starts once per process), whose exit code carries the result.
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation-log.h"
#include "runtime/launcher/launcher-settings.h"
#include "runtime/launcher/startup-sequence.h"
#include "test-bundle.h"

namespace {

using launcher_test::assembly_dir;
using launcher_test::TestFile;

std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string take(char* heap_text) {
  std::string text = heap_text ? heap_text : "";
  free(heap_text);
  return text;
}

TEST(LauncherSettings, SetupGivesTheApplicationsValuesAndReplacesTheCollectorParameters) {
  setenv("VEXA_GC_PARAMS", "major=copying", 1);
  tavrine_initialize_callbacks();
  ASSERT_NE(tavrine_setup, nullptr);
  tavrine_setup();
  EXPECT_STREQ(tavrine_executable_name, "Yarrowfin.dll");
  EXPECT_STREQ(tavrine_runtime_configuration_name, "runtimeconfig.bin");
  EXPECT_EQ(tavrine_marshal_objectivec_exception_mode, 2);
  EXPECT_EQ(tavrine_marshal_managed_exception_mode, 0);
  EXPECT_EQ(tavrine_log_level, 0);
  EXPECT_TRUE(tavrine_supports_dynamic_registration);
  EXPECT_EQ(tavrine_libvexa_native_link_mode, 0);
  EXPECT_FALSE(tavrine_init_vexa_debug);
  EXPECT_FALSE(vexa_use_llvm);
  EXPECT_STREQ(tavrine_arch_name, "x86_64");
  EXPECT_STREQ(getenv("VEXA_GC_PARAMS"), "major=marksweep");
  ASSERT_NE(tavrine_runtime_libraries, nullptr);
  size_t count = 0;
  while (tavrine_runtime_libraries[count]) count++;
  EXPECT_EQ(count, 17u);
  EXPECT_STREQ(tavrine_runtime_libraries[2], "libSystem.Native");
  EXPECT_STREQ(tavrine_runtime_libraries[16], "libvexa-component-diagnostics_tracing-stub-static");
}

TEST(LauncherSettings, DefaultEntryAssemblyNameComesFromTheProgramPath) {
  EXPECT_EQ(take(tavrine_default_executable_name("/apps/Tool.app/Contents/MacOS/Tool")), "Tool.exe");
  EXPECT_EQ(take(tavrine_default_executable_name("Tool")), "Tool.exe");
  EXPECT_EQ(take(tavrine_default_executable_name("dir/")), ".exe");
  EXPECT_EQ(take(tavrine_default_executable_name(nullptr)), ".exe");
}

TEST(LauncherSettings, NoExceptionIsNotFatal) {
  tavrine_process_fatal_exception_gchandle(nullptr, "An exception occurred while opening the main executable");
}

// The child's log, and set-ups that change one setting after the application's.
std::string child_log;
void log_to_child_record(const char* text, size_t length, void*) { child_log.append(text, length).append("\n"); }
void setup_with_messages() {
  tavrine_setup_impl();
  tavrine_log_level = 1;
}
void setup_without_executable_name() {
  tavrine_setup_impl();
  tavrine_executable_name = nullptr;
}

// One run of tavrine_main in a child over the test bundle, which holds the
// entry assembly `entry` as `file_name` and the core library.
struct ChildRun {
  const char* entry = LAUNCHER_TEST_ARGS_ENTRY;
  std::vector<const char*> argv{"/app/Yarrowfin"};
  const char* file_name = "Yarrowfin.dll";
  void (*setup)(void) = nullptr;  // in place of the application's set-up
  int32_t launch_mode = 0;
  std::string expected_log;
};

// The child first gives the variables the launcher sets values of its own;
// it exits with tavrine_main's result, or 99 when one of them kept the
// user's value, or 98 when its log lacks `expected_log`. A signal that ends
// it gives 128 + its number.
int run_launcher_in_child(ChildRun run) {
  TestFile yarrowfin(assembly_dir() + "/" + run.file_name, read_file(run.entry));
  TestFile corlib(assembly_dir() + "/System.Private.CoreLib.dll", read_file(LAUNCHER_TEST_CORLIB));
  fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    const char* names[] = {"VEXA_GC_PARAMS", "VEXA_PATH", "VEXA_XMLSERIALIZER_THS", "VEXA_REFLECTION_SERIALIZER",
                           "DYLD_BIND_AT_LAUNCH"};
    for (const char* name : names) setenv(name, "user", 1);
    tavrine_initialize_callbacks();
    if (run.setup) tavrine_setup = run.setup;
    vexa_foundation_log_set_sink(log_to_child_record, nullptr);
    run.argv.push_back(nullptr);
    int result = tavrine_main((int32_t)run.argv.size() - 1, const_cast<char**>(run.argv.data()), run.launch_mode);
    bool replaced = !strcmp(getenv("VEXA_GC_PARAMS"), "major=marksweep") &&
                    getenv("VEXA_PATH") == assembly_dir() && !strcmp(getenv("VEXA_XMLSERIALIZER_THS"), "no") &&
                    !strcmp(getenv("VEXA_REFLECTION_SERIALIZER"), "yes") &&
                    !strcmp(getenv("DYLD_BIND_AT_LAUNCH"), "1");
    if (child_log.find(run.expected_log) == std::string::npos) _exit(98);
    _exit(replaced ? result : 99);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ChildRun with_argv(std::vector<const char*> argv) {
  ChildRun run;
  run.argv = std::move(argv);
  return run;
}

// The entry point returns 10 plus the number of its arguments: those after
// the program path.
TEST(LauncherMain, RunsTheEntryPointWithTheArgumentsAfterTheProgramPath) {
  EXPECT_EQ(run_launcher_in_child(with_argv({"/app/Yarrowfin", "a", "b"})), 12);
  EXPECT_EQ(run_launcher_in_child(with_argv({"/app/Yarrowfin"})), 10);
  EXPECT_EQ(run_launcher_in_child(with_argv({})), 10);
}

// The bundle holds no runtime configuration: start-up goes on, and says so
// when the log level asks for optional messages.
TEST(LauncherMain, AMissingRuntimeConfigurationIsReportedAtLogLevelAbove0) {
  ChildRun run;
  run.setup = setup_with_messages;
  run.expected_log =
      "Brellicor.MacCatalyst: Could not locate the runtime config file 'runtimeconfig.bin' in the app bundle.\n";
  EXPECT_EQ(run_launcher_in_child(run), 10);
}

// Without an executable name the entry assembly is the program's name with ".exe".
TEST(LauncherMain, WithoutAnExecutableNameTheProgramNameIsTheEntryAssembly) {
  ChildRun run = with_argv({"/apps/Tool.app/Contents/MacOS/Tool", "x"});
  run.file_name = "Tool.exe";
  run.setup = setup_without_executable_name;
  EXPECT_EQ(run_launcher_in_child(run), 11);
}

// Only launch mode 0 runs an entry point here; another stops after the entry
// assembly has been opened.
TEST(LauncherMain, AnotherLaunchModeStops) {
  ChildRun run;
  run.launch_mode = 5;
  EXPECT_EQ(run_launcher_in_child(run), 128 + SIGABRT);
}

}  // namespace
