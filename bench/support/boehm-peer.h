// The Boehm collector as a benchmark peer, for programs built with
// VEXA_BENCH_BOEHM: an allocation loop on a thread registered with it, and the
// main program that starts it before the benchmarks run (threads register
// themselves, so Boehm must allow that first).
#pragma once

#include <benchmark/benchmark.h>
#include <stddef.h>

#ifdef VEXA_BENCH_BOEHM
#define GC_THREADS
#include <gc/gc.h>
#endif

namespace boehm_peer {

#ifdef VEXA_BENCH_BOEHM
// GC_MALLOC of `size` bytes per iteration, labelled `label`.
inline void alloc_loop(benchmark::State& state, size_t size, const char* label) {
  GC_stack_base sb;
  GC_get_stack_base(&sb);
  GC_register_my_thread(&sb);
  for (auto _ : state) benchmark::DoNotOptimize(GC_MALLOC(size));
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(label);
  GC_unregister_my_thread();
}
#endif

inline int main(int argc, char** argv) {
#ifdef VEXA_BENCH_BOEHM
  GC_INIT();
  GC_allow_register_threads();
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace boehm_peer
