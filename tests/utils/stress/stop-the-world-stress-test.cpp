// Stop-the-world under each suspend policy: registered threads of every kind
// (polling, inside GC-safe regions, blocked in one, running without polls
// where the policy stops them preemptively, and one that keeps attaching and
// detaching) are stopped and restarted many times. Each cycle checks that
// every thread reported stopped really is: its progress counter does not
// move while it is suspended, and its saved state is readable and lies on
// its own stack. Bounded by time, not by cycles.
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../suspend-test-helpers.h"

namespace {

using namespace std::chrono_literals;
using suspend_test::Mode;
using suspend_test::Worker;

constexpr auto kRunFor = 1500ms;
constexpr int kMaxCycles = 2000;
constexpr int kMinCycles = 20;  // run even when a busy machine makes kRunFor too short for them

void stress(const char* policy) {
  suspend_test::start_registry(policy);
  bool preemptive = !vexa_threads_are_safepoints_enabled();
  std::vector<std::unique_ptr<Worker>> workers;
  for (int i = 0; i < 2; ++i) {
    workers.push_back(std::make_unique<Worker>(preemptive ? Mode::kSpin : Mode::kPoll));
    workers.push_back(std::make_unique<Worker>(Mode::kSafeRegion));
    workers.push_back(std::make_unique<Worker>(Mode::kBlocked));
  }
  if (preemptive) workers.push_back(std::make_unique<Worker>(Mode::kPoll));  // polls are no-ops here

  std::atomic<bool> stop_churn{false};
  std::atomic<uint64_t> churns{0};
  std::thread churn([&] {
    while (!stop_churn) {
      vexa_thread_info_attach();
      vexa_thread_info_detach();
      churns++;
    }
  });

  auto progress_of = [&](VexaThreadInfo* info) -> std::atomic<uint64_t>* {
    for (auto& w : workers)
      if (w->info.load() == info) return &w->progress;
    return nullptr;  // the churning thread
  };

  auto start = std::chrono::steady_clock::now();
  int cycles = 0;
  size_t stopped_checked = 0;
  while (cycles < kMinCycles || (cycles < kMaxCycles && std::chrono::steady_clock::now() - start < kRunFor)) {
    auto suspended = suspend_test::stop_the_world();
    std::vector<std::pair<std::atomic<uint64_t>*, uint64_t>> frozen;
    for (VexaThreadInfo* info : suspended) {
      // One read: a blocking thread may leave its region (and stop itself)
      // between two reads.
      int state_now = vexa_thread_info_current_state(info);
      if (!suspend_test::is_stopped_state(state_now)) {
        // Only a blocking thread under the cooperative policy keeps running.
        CHILD_CHECK(vexa_threads_is_cooperative_suspension_enabled());
        CHILD_CHECK(state_now == STATE_BLOCKING_SUSPEND_REQUESTED);
        continue;
      }
      VexaThreadUnwindState* state = vexa_thread_info_get_suspend_state(info);
      CHILD_CHECK(state != nullptr);
      if (state->valid) {
        auto sp = reinterpret_cast<void*>(state->ctx.gregs[VEXA_CTX_RSP]);
        CHILD_CHECK(sp >= info->stack_start_limit && sp < info->stack_end);
      }
      if (std::atomic<uint64_t>* p = progress_of(info)) frozen.emplace_back(p, p->load());
    }
    for (int i = 0; i < 20; ++i) std::this_thread::yield();
    for (auto& [counter, value] : frozen) CHILD_CHECK(counter->load() == value);
    stopped_checked += frozen.size();
    suspend_test::restart_the_world(suspended);
    ++cycles;
  }

  // Everyone still runs after the last restart.
  for (auto& w : workers) w->WaitForProgress();
  stop_churn = true;
  churn.join();
  workers.clear();
  fprintf(stderr, "%s: %d cycles, %zu stopped threads checked, %llu attach/detach rounds\n", policy, cycles,
          stopped_checked, static_cast<unsigned long long>(churns.load()));
  CHILD_CHECK(cycles > 10);
  CHILD_CHECK(stopped_checked > 0);
}

class StopTheWorldStress : public testing::TestWithParam<const char*> {};

TEST_P(StopTheWorldStress, StoppedThreadsMakeNoProgress) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        stress(GetParam());
        fflush(stderr);
        _exit(0);
      },
      testing::ExitedWithCode(0), "cycles");
}

INSTANTIATE_TEST_SUITE_P(Policies, StopTheWorldStress, testing::Values("coop", "hybrid", "preemptive"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
