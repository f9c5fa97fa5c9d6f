// Code memory: the code manager's bump-pointer reservation (target: under
// 20 ns), chunk creation, and dynamic managers over the code heap against
// glibc malloc.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "utils/code-manager.h"

// No profiler listens in this benchmark.
extern "C" void vexa_profiler_raise_jit_chunk_created(void*, uintptr_t) {}
extern "C" void vexa_profiler_raise_jit_chunk_destroyed(void*) {}

namespace {

void BM_CodeManagerReserve(benchmark::State& state) {
  int size = (int)state.range(0);
  // One manager serves the whole run and nothing is handed back between iterations, so the
  // requested code grows with the iteration count: at 256 bytes, a million iterations ask for 256
  // MB before the untimed destroy.
  VexaCodeManager* cman = vexa_code_manager_new();
  for (auto _ : state) benchmark::DoNotOptimize(vexa_code_manager_reserve(cman, size));
  vexa_code_manager_destroy(cman);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CodeManagerReserve)->Arg(16)->Arg(64)->Arg(256);

// A fresh manager per batch: the first reservation creates (or reuses) a chunk.
void BM_CodeManagerNewChunk(benchmark::State& state) {
  for (auto _ : state) {
    VexaCodeManager* cman = vexa_code_manager_new();
    benchmark::DoNotOptimize(vexa_code_manager_reserve(cman, 128));
    vexa_code_manager_destroy(cman);
  }
}
BENCHMARK(BM_CodeManagerNewChunk);

void BM_DynamicManagerReserveDestroy(benchmark::State& state) {
  int size = (int)state.range(0);
  for (auto _ : state) {
    VexaCodeManager* cman = vexa_code_manager_new_dynamic();
    benchmark::DoNotOptimize(vexa_code_manager_reserve(cman, size));
    // Destroying inside the loop puts the teardown in the measured time, so each result is the
    // full life of a manager with one reservation.
    vexa_code_manager_destroy(cman);
  }
}
BENCHMARK(BM_DynamicManagerReserveDestroy)->Arg(64)->Arg(512)->Arg(4096);

void BM_CodeHeapMallocFree(benchmark::State& state) {
  size_t size = (size_t)state.range(0);
  void* in_flight[32] = {};
  unsigned i = 0;
  for (auto _ : state) {
    // The slots form a ring: the block allocated in iteration 0 is released in iteration 32, so up
    // to 32 blocks are live at once. The first 32 iterations find a null slot.
    void*& slot = in_flight[i++ % 32];
    vexa_dlfree(slot);
    slot = vexa_dlmemalign(16, size);
    benchmark::DoNotOptimize(slot);
  }
  for (void* p : in_flight) vexa_dlfree(p);
}
BENCHMARK(BM_CodeHeapMallocFree)->Arg(64)->Arg(512)->Arg(4096);

void BM_GlibcMallocFree(benchmark::State& state) {
  size_t size = (size_t)state.range(0);
  void* in_flight[32] = {};
  unsigned i = 0;
  for (auto _ : state) {
    void*& slot = in_flight[i++ % 32];
    free(slot);
    // aligned_alloc is given a multiple of its alignment, so the size is rounded up to 16: 70
    // would become 80, while 64, 512 and 4096 stay as they are.
    slot = aligned_alloc(16, (size + 15) & ~(size_t)15);
    benchmark::DoNotOptimize(slot);
  }
  for (void* p : in_flight) free(p);
}
// The arguments match those of the dynamic manager and code heap benchmarks, so rows of equal size
// compare directly.
BENCHMARK(BM_GlibcMallocFree)->Arg(64)->Arg(512)->Arg(4096);

}  // namespace

BENCHMARK_MAIN();
