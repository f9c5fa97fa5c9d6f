// malloc+free with the internal-allocator benchmark's workload: glibc's in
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

}  // namespace

BENCHMARK_MAIN();
