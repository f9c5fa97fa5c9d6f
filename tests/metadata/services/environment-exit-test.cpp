// Environment.Exit as the table hands it out: the caller that starts shutdown
// runs the engine's clean-up and ends the process with the code; a caller
// that finds shutdown under way records its code and ends only its own
// thread. Each case runs in a child process started afresh, whose exit is
// not a leak check (the runtime is never torn down).
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "metadata/loader/type-system.h"
#include "metadata/services/icall.h"
#include "metadata/threads/environment-exit.h"
#include "metadata/threads/thread-services.h"
#include "typesystem-fixture.h"
#include "utils/thread-info.h"

namespace {

using ExitCall = void (*)(int32_t);

ExitCall table_exit() {
  vexa_icall_init();
  VexaError error;
  VexaClass* environment = ts_test::find(ts_test::corlib(), "System.Environment");
  VexaMethod* m = environment ? vexa_class_get_method_from_name_checked(environment, "Exit", 1, 0, &error) : nullptr;
  return m ? reinterpret_cast<ExitCall>(const_cast<void*>(vexa_lookup_internal_call(m))) : nullptr;
}

void report_clean_up(VexaDomain*, void*) { fprintf(stderr, "clean-up ran\n"); }

class EnvironmentExitDeathTest : public testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* options = getenv("ASAN_OPTIONS");
    std::string child = options ? options : "";
    setenv("ASAN_OPTIONS", (child + (child.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
  }
};

TEST_F(EnvironmentExitDeathTest, TheFirstCallerCleansUpAndExitsWithTheCode) {
  ExitCall exit_call = table_exit();
  ASSERT_NE(exit_call, nullptr);
  EXPECT_EXIT(
      {
        vexa_install_runtime_cleanup(report_clean_up);
        exit_call(42);
      },
      testing::ExitedWithCode(42), "clean-up ran");
}

TEST_F(EnvironmentExitDeathTest, ALaterCallerEndsOnlyItsOwnThread) {
  ExitCall exit_call = table_exit();
  ASSERT_NE(exit_call, nullptr);
  EXPECT_EXIT(
      {
        vexa_runtime_try_shutdown();
        std::thread other([&] {
          vexa_thread_info_attach();
          exit_call(5);
        });
        other.join();
        fprintf(stderr, "still running, code %d\n", vexa_environment_exitcode_get());
        _exit(3);
      },
      testing::ExitedWithCode(3), "still running, code 5");
}

}  // namespace
