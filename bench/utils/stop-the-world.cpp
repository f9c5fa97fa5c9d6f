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

#include "utils/hazard-pointer.h"
#include "utils/linked-list-set.h"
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
  std::vector<VexaThreadInfo*> all, next_phase, suspended;
  for (auto _ : state) {
    vexa_thread_info_suspend_lock();
    all.clear();
    next_phase.clear();
    suspended.clear();
    vexa_lls_foreach_safe(vexa_thread_info_list_head(), vexa_hazard_pointer_get(), [&](VexaLinkedListSetNode* n) {
      auto* info = reinterpret_cast<VexaThreadInfo*>(n);
      if (!vexa_thread_info_is_current(info)) all.push_back(info);
      return true;
    });
    auto t0 = std::chrono::steady_clock::now();
    vexa_threads_begin_global_suspend();
    for (VexaThreadInfo* info : all) {
      int r = vexa_thread_info_begin_suspend(info, 0);
      if (r == BeginSuspendOkay) suspended.push_back(info);
      if (r == BeginSuspendNextPhase) next_phase.push_back(info);
    }
    for (VexaThreadInfo* info : next_phase)
      if (vexa_thread_info_begin_suspend(info, 1) == BeginSuspendOkay) suspended.push_back(info);
    vexa_threads_wait_pending_operations();
    double suspend_time = seconds_since(t0);
    auto t1 = std::chrono::steady_clock::now();
    for (VexaThreadInfo* info : suspended) vexa_thread_info_begin_resume(info);
    vexa_threads_wait_pending_operations();
    vexa_threads_end_global_suspend();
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
