// Interlocked.Increment's internal call called from C++ through a function
// pointer, beside a std::atomic increment through a function pointer.
#include <stdint.h>

#include <atomic>

#include <benchmark/benchmark.h>

extern "C" int32_t ves_icall_System_Threading_Interlocked_Increment_Int(int32_t* location);

namespace {

int32_t atomic_increment(int32_t* location) { return std::atomic_ref<int32_t>(*location).fetch_add(1) + 1; }

using Increment = int32_t (*)(int32_t*);

void run(benchmark::State& state, Increment volatile_fn) {
  Increment fn = volatile_fn;
  benchmark::DoNotOptimize(fn);
  int32_t value = 0;
  for (auto _ : state) benchmark::DoNotOptimize(fn(&value));
}

void BM_InterlockedIncrementIcall(benchmark::State& state) { run(state, ves_icall_System_Threading_Interlocked_Increment_Int); }
BENCHMARK(BM_InterlockedIncrementIcall);

void BM_StdAtomicIncrement(benchmark::State& state) { run(state, atomic_increment); }
BENCHMARK(BM_StdAtomicIncrement);

}  // namespace

BENCHMARK_MAIN();
