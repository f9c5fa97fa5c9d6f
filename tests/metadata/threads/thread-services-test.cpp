// Shutdown claimed once among racing callers, after which attaching is
// refused; the exit code. Shutdown is process-wide, so it runs in a child.
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "metadata/threads/thread-services.h"
#include "support/fake-thread-hooks.h"
#include "thread-record-fixture.h"

namespace {

// Exercises the process-wide exit code and the shutdown claim. The exit code is saved and put back
// around its test, while the shutdown test does its work in a child and hands its verdict back as
// the child's exit status.
TEST(ThreadServicesTest, ExitCode) {
  const int32_t saved = vexa_environment_exitcode_get();
  vexa_environment_exitcode_set(42);
  EXPECT_EQ(vexa_environment_exitcode_get(), 42);
  vexa_environment_exitcode_set(saved);
}

TEST(ThreadServicesDeathTest, RacingExitsClaimShutdownOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        fake_thread_hooks::init_registry();
        vexa_thread_init(nullptr, nullptr);
        std::atomic<int> winners{0};
        std::vector<std::thread> exits;
        for (int i = 0; i < 2; i++)
          exits.emplace_back([&] {
            // The loser leaves without marking anything; the winner alone moves the runtime into
            // shutdown.
            if (!vexa_runtime_claim_shutdown()) return;
            winners++;
            vexa_runtime_mark_shutting_down();
          });
        for (auto& t : exits) t.join();
        Record r;
        bool attached = true;
        std::thread late([&] {
          vexa_thread_info_attach();
          // Runs after both racers are joined, so shutdown is already marked. The flag starts as
          // true, so a refusal has to come from this call.
          attached = vexa_thread_attach_internal(&r.t, false);
          vexa_thread_info_detach();
        });
        late.join();
        _exit(winners == 1 && vexa_runtime_is_shutting_down() && vexa_threads_is_shutting_down() && !attached ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
