// Cost of the transitions every blocking call and every safepoint pays, for a
// registered thread under the default (hybrid) policy: a GC-safe region
// enter+exit pair (with its stack copy) at several stack depths, the safepoint
// poll when nothing is requested, and for reference a bare compare-and-swap
// pair on the state word.
#include <atomic>

#include <benchmark/benchmark.h>

#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace {

VexaThreadInfo* init_once() {
  static VexaThreadInfo* self = [] {
    vexa_thread_info_init(sizeof(VexaThreadInfo));
    return vexa_thread_info_attach();
  }();
  return self;
}

__attribute__((noinline)) void region_at_depth(int depth) {
  if (depth > 1) {
    volatile char frame[64];
    frame[0] = 0;
    region_at_depth(depth - 1);
    benchmark::DoNotOptimize(frame[0]);
    return;
  }
  VEXA_STACKDATA(sd);
  void* cookie = vexa_threads_enter_gc_safe_region_internal(&sd);
  vexa_threads_exit_gc_safe_region_internal(cookie, &sd);
}

void BM_GcSafeEnterExit(benchmark::State& state) {
  init_once();
  int depth = static_cast<int>(state.range(0));
  for (auto _ : state) region_at_depth(depth);
}
BENCHMARK(BM_GcSafeEnterExit)->Arg(1)->Arg(10)->Arg(50);

void BM_GcUnsafeEnterExitWhileRunning(benchmark::State& state) {
  init_once();
  for (auto _ : state) {
    VEXA_STACKDATA(sd);
    void* cookie = vexa_threads_enter_gc_unsafe_region_internal(&sd);
    vexa_threads_exit_gc_unsafe_region_internal(cookie, &sd);
  }
}
BENCHMARK(BM_GcUnsafeEnterExitWhileRunning);

void BM_SafepointPoll(benchmark::State& state) {
  init_once();
  for (auto _ : state) vexa_threads_state_poll();
}
BENCHMARK(BM_SafepointPoll);

void BM_SafepointPollFlagOnly(benchmark::State& state) {
  init_once();
  for (auto _ : state) {
    if (__builtin_expect(std::atomic_ref<int32_t>(vexa_polling_required).load(std::memory_order_relaxed), 0))
      vexa_threads_state_poll();
  }
}
BENCHMARK(BM_SafepointPollFlagOnly);

void BM_BareCasPair(benchmark::State& state) {
  std::atomic<int32_t> word{2};
  for (auto _ : state) {
    int32_t expected = 2;
    word.compare_exchange_strong(expected, 6);
    expected = 6;
    word.compare_exchange_strong(expected, 2);
  }
}
BENCHMARK(BM_BareCasPair);

}  // namespace

BENCHMARK_MAIN();
