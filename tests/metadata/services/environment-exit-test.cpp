// Environment.Exit as the table hands it out: the caller that starts shutdown
// runs the engine's clean-up and ends the process with the code; a caller
// that finds shutdown under way records its code and ends only its own
// thread; racing callers run the process-exit notification once. Each case
// runs in a child process started afresh, whose exit is
// not a leak check (the runtime is never torn down).
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "fake-engine.h"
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
  fake_engine::FakeEngine engine_;  // runs (or refuses) the process-exit notification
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

// Two threads exiting at once: only the one that starts shutdown runs the
// process-exit notification, and it runs before the runtime is marked as
// shutting down; a notification that throws does not stop the exit.
TEST_F(EnvironmentExitDeathTest, RacingShutdownsRunTheProcessExitNotificationOnce) {
  ASSERT_NE(table_exit(), nullptr);  // the core library and the table, loaded
  EXPECT_EXIT(
      {
        std::atomic<int> notifications{0};
        std::atomic<bool> marked_before{false};
        engine_.invoke = [&](VexaMethod* m, void*, void**, VexaObject** exc, VexaError*) -> VexaObject* {
          if (std::string(m->name) == "OnProcessExit") notifications++;
          if (vexa_runtime_is_shutting_down()) marked_before = true;
          static VexaObject thrown{};
          *exc = &thrown;  // it throws
          return nullptr;
        };
        std::atomic<int> winners{0};
        std::vector<std::thread> exits;
        for (int i = 0; i < 2; i++)
          exits.emplace_back([&] {
            vexa_thread_info_attach();
            winners += vexa_runtime_try_shutdown() ? 1 : 0;
          });
        for (auto& t : exits) t.join();
        const bool ok = winners == 1 && notifications == 1 && !marked_before && vexa_runtime_is_shutting_down() &&
                        vexa_threads_is_shutting_down();
        fprintf(stderr, ok ? "one notification\n" : "wrong: %d %d\n", winners.load(), notifications.load());
        _exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "one notification");
}

}  // namespace
