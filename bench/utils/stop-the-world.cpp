// Stop-the-world latency: from the start of a global suspend until every
// registered thread has acknowledged (suspend), and from the first resume
// until every thread has been released (resume), for 1-32 threads.
//
// The policy is fixed per process: run the program once per value of
// VEXA_THREADS_SUSPEND (coop, hybrid, preemptive). "Running" threads spin
// (polling at safepoints where the policy has them); "Blocked" threads sit in
// a GC-safe region, sleeping.
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "tests/support/stop-the-world.h"
#include "utils/suspend-driver.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"
#include "utils/thread-state.h"

namespace {

struct Worker {
  std::atomic<bool> stop{false};
  std::atomic<bool> ready{false};
  std::thread thread;
  explicit Worker(bool blocked) {
    thread = std::thread([this, blocked] {
      vexa_thread_info_attach();
      ready = true;
      if (blocked) {
        VEXA_ENTER_GC_SAFE;
        while (!stop.load(std::memory_order_relaxed)) usleep(200);
        VEXA_EXIT_GC_SAFE;
      } else if (vexa_threads_are_safepoints_enabled()) {
        while (!stop.load(std::memory_order_relaxed)) vexa_threads_state_poll();
      } else {
        while (!stop.load(std::memory_order_relaxed)) asm volatile("pause");
      }
      vexa_thread_info_detach();
    });
    while (!ready) std::this_thread::yield();
  }
  ~Worker() {
    stop = true;
    thread.join();
  }
};

VexaThreadInfo* init_once() {
  static VexaThreadInfo* self = [] {
    vexa_thread_info_init(sizeof(VexaThreadInfo));
    return vexa_thread_info_attach();
  }();
  return self;
}

double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

void run(benchmark::State& state, bool blocked, bool measure_suspend) {
  init_once();
  std::vector<std::unique_ptr<Worker>> workers;
  for (int i = 0; i < state.range(0); ++i) workers.push_back(std::make_unique<Worker>(blocked));
  for (auto _ : state) {
    vexa_thread_info_suspend_lock();
    std::vector<VexaThreadInfo*> all = stop_the_world::other_threads();
    auto t0 = std::chrono::steady_clock::now();
    vexa_threads_begin_global_suspend();
    std::vector<VexaThreadInfo*> suspended = stop_the_world::suspend_all(all);
    double suspend_time = seconds_since(t0);
    auto t1 = std::chrono::steady_clock::now();
    stop_the_world::resume_all(suspended);
    double resume_time = seconds_since(t1);
    vexa_thread_info_suspend_unlock();
    state.SetIterationTime(measure_suspend ? suspend_time : resume_time);
  }
  state.SetLabel(vexa_threads_suspend_policy_name(vexa_threads_suspend_policy()));
}

void BM_SuspendRunning(benchmark::State& state) { run(state, false, true); }
void BM_ResumeRunning(benchmark::State& state) { run(state, false, false); }
void BM_SuspendBlocked(benchmark::State& state) { run(state, true, true); }
void BM_ResumeBlocked(benchmark::State& state) { run(state, true, false); }

#define THREAD_COUNTS ->RangeMultiplier(2)->Range(1, 32)->UseManualTime()->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_SuspendRunning) THREAD_COUNTS;
BENCHMARK(BM_ResumeRunning) THREAD_COUNTS;
BENCHMARK(BM_SuspendBlocked) THREAD_COUNTS;
BENCHMARK(BM_ResumeBlocked) THREAD_COUNTS;

}  // namespace

BENCHMARK_MAIN();
