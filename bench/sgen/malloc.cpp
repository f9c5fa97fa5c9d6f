// malloc+free with the internal-allocator and object-allocation benchmarks'
// workloads: glibc's in
// bench-sgen-malloc, jemalloc's (which replaces malloc when linked) in
// bench-sgen-malloc-jemalloc, each in its own process.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "bench/support/slot-churn.h"

namespace {

constexpr size_t kSizes[] = {16, 64, 248, 1016};

// malloc+free of `size` bytes, each block cleared.
void run_zeroed(benchmark::State& state, size_t size) {
  slot_churn::run(state, [size] { return malloc(size); }, free, [size](void* p) { memset(p, 0, size); });
}

void BM_Malloc(benchmark::State& state) {
  size_t size = kSizes[state.range(0)];
  run_zeroed(state, size);  // as the internal allocator hands out zeroed memory
  state.SetLabel(std::to_string(size) + " B");
}
BENCHMARK(BM_Malloc)->DenseRange(0, 3)->Threads(1)->Threads(8)->UseRealTime();

// The object allocation benchmark's sizes (16, 32, 64, 128 bytes and a
// vector of 8 references, 96 bytes), 1-8 threads: malloc+free per object.
constexpr size_t kObjectSizes[] = {16, 32, 64, 128, 96};

void BM_MallocObject(benchmark::State& state) {
  run_zeroed(state, kObjectSizes[state.range(0)]);  // as objects are handed out zeroed
}
BENCHMARK(BM_MallocObject)->DenseRange(0, 4)->ThreadRange(1, 8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
