// malloc+free with the internal-allocator and object-allocation benchmarks'
// workloads: glibc's in
// bench-sgen-malloc, jemalloc's (which replaces malloc when linked) in
// bench-sgen-malloc-jemalloc, each in its own process.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

constexpr int kInFlight = 16;
constexpr size_t kSizes[] = {16, 64, 248, 1016};

void BM_Malloc(benchmark::State& state) {
  size_t size = kSizes[state.range(0)];
  void* slots[kInFlight] = {};
  unsigned i = 0;
  for (auto _ : state) {
    void*& slot = slots[i++ % kInFlight];
    free(slot);
    slot = malloc(size);
    memset(slot, 0, size);  // the internal allocator hands out zeroed memory
  }
  for (void* slot : slots) free(slot);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::to_string(size) + " B");
}
BENCHMARK(BM_Malloc)->DenseRange(0, 3)->Threads(1)->Threads(8)->UseRealTime();

// The object allocation benchmark's sizes (16, 32, 64, 128 bytes and a
// vector of 8 references, 96 bytes), 1-8 threads: malloc+free per object.
constexpr size_t kObjectSizes[] = {16, 32, 64, 128, 96};

void BM_MallocObject(benchmark::State& state) {
  size_t size = kObjectSizes[state.range(0)];
  void* slots[kInFlight] = {};
  unsigned i = 0;
  for (auto _ : state) {
    void*& slot = slots[i++ % kInFlight];
    free(slot);
    slot = malloc(size);
    memset(slot, 0, size);  // objects are handed out zeroed
  }
  for (void* slot : slots) free(slot);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MallocObject)->DenseRange(0, 4)->ThreadRange(1, 8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
