// Throw and catch in compiled managed code over the whole runtime, started
// as the test host starts it: a throw through 1, 10 and 100 frames, with no
// finally block or five per frame, and a catch-and-rethrow; beside the same
// shapes in C++ compiled by g++ -O2 (peers/throw-catch-o2.cpp). Each managed
// loop (exception-bench.il) makes kThrows throws inside one call from C++,
// allocating a new exception each time, so figures are per throw. The Java
// peer, with and without stack-trace filling, runs by hand:
//   java bench/engine/peers/ThrowCatch.java
//
// Ratios on a shared machine: compare medians of a run with
// --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>

#include <stdint.h>

#include "host-runtime.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "mini/engine/seams/compile-entry.h"

void cpp_throw_catch(int depth, bool finally_blocks);
void cpp_rethrow(int depth);

namespace {

using host_runtime::ManagedScope;
using Loop = int32_t (*)(int32_t depth, int32_t n);

constexpr int32_t kThrows = 1000;

Loop loop(const char* name) {
  static VexaImage* image =
      host_runtime::start_and_open(VEXA_CORLIB_DIR, EXCEPTION_BENCH_DIR "/ExceptionBench.dll");
  VexaError error;
  VexaClass* klass = image ? vexa_class_from_name_checked(image, "Bench", "Throws", &error) : nullptr;
  VexaMethod* m = klass ? vexa_class_get_method_from_name(klass, name, 2) : nullptr;
  return m ? reinterpret_cast<Loop>(vexa_jit_compile_method(m, &error)) : nullptr;
}

void run_managed(benchmark::State& state, const char* name) {
  Loop run = loop(name);
  if (!run)
    return state.SkipWithError("the fixture did not load");
  auto depth = (int32_t)state.range(0);
  ManagedScope scope;
  if (run(depth, kThrows) != kThrows)
    return state.SkipWithError("a throw was not caught");
  for (auto _ : state)
    benchmark::DoNotOptimize(run(depth, kThrows));
  state.SetItemsProcessed(state.iterations() * kThrows);
}

void BM_JitThrowCatch(benchmark::State& state) {
  run_managed(state, state.range(1) ? "ThrowCatchFinally" : "ThrowCatch");
}

void BM_JitRethrow(benchmark::State& state) { run_managed(state, "Rethrow"); }

void BM_CppThrowCatch(benchmark::State& state) {
  for (auto _ : state)
    for (int i = 0; i < kThrows; ++i)
      cpp_throw_catch((int)state.range(0), state.range(1) != 0);
  state.SetItemsProcessed(state.iterations() * kThrows);
}

void BM_CppRethrow(benchmark::State& state) {
  for (auto _ : state)
    for (int i = 0; i < kThrows; ++i)
      cpp_rethrow((int)state.range(0));
  state.SetItemsProcessed(state.iterations() * kThrows);
}

// Depth, and whether each frame runs five finally blocks.
void shapes(benchmark::internal::Benchmark* b) {
  for (int depth : {1, 10, 100})
    for (int finally_blocks : {0, 1})
      b->Args({depth, finally_blocks});
}

BENCHMARK(BM_JitThrowCatch)->Apply(shapes);
BENCHMARK(BM_CppThrowCatch)->Apply(shapes);
BENCHMARK(BM_JitRethrow)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_CppRethrow)->Arg(1)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
