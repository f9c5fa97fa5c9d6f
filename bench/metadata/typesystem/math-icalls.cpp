// The cost of a plain internal call as compiled code makes it: through the
// function pointer the internal-call table resolves for the core library's
// method, beside the same work called directly from C. Math.Sqrt is the
// processor's instruction behind a call; Math.Floor and Environment's tick
// count are one library call each.
#include <benchmark/benchmark.h>
#include <math.h>

#include "bench/metadata/typesystem/generated-assemblies.h"
#include "metadata/services/icall.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method-queries.h"
#include "utils/clocks.h"

namespace {

// The function the table binds to System.<klass>::<name>.
const void* resolve(const char* klass, const char* name, int params) {
  bench_types::start_core_library();
  vexa_icall_init();
  VexaClass* k = vexa_class_from_name(vexa_defaults.corlib, "System", klass);
  VexaMethod* m = k ? vexa_class_get_method_from_name(k, name, params) : nullptr;
  return m ? vexa_lookup_internal_call(m) : nullptr;
}

using Unary = double (*)(double);
using Ticks = int64_t (*)(void);

// Inputs that vary so nothing is folded, all positive.
double input(size_t i) { return 1.0 + (double)(i & 1023) * 0.37; }

void BM_IcallSqrt(benchmark::State& state) {
  auto f = reinterpret_cast<Unary>(resolve("Math", "Sqrt", 1));
  if (!f) return state.SkipWithError("Math.Sqrt did not resolve");
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(f(input(i++)));
}
BENCHMARK(BM_IcallSqrt);

void BM_DirectSqrt(benchmark::State& state) {
  Unary volatile direct = sqrt;  // a real call, as the internal call is
  Unary f = direct;
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(f(input(i++)));
}
BENCHMARK(BM_DirectSqrt);

void BM_IcallFloor(benchmark::State& state) {
  auto f = reinterpret_cast<Unary>(resolve("Math", "Floor", 1));
  if (!f) return state.SkipWithError("Math.Floor did not resolve");
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(f(input(i++)));
}
BENCHMARK(BM_IcallFloor);

void BM_DirectFloor(benchmark::State& state) {
  Unary volatile direct = floor;
  Unary f = direct;
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(f(input(i++)));
}
BENCHMARK(BM_DirectFloor);

void BM_IcallTickCount64(benchmark::State& state) {
  auto f = reinterpret_cast<Ticks>(resolve("Environment", "get_TickCount64", 0));
  if (!f) return state.SkipWithError("Environment.TickCount64 did not resolve");
  for (auto _ : state) benchmark::DoNotOptimize(f());
}
BENCHMARK(BM_IcallTickCount64);

void BM_DirectTickCount64(benchmark::State& state) {
  Ticks volatile direct = vexa_msec_boottime;
  Ticks f = direct;
  for (auto _ : state) benchmark::DoNotOptimize(f());
}
BENCHMARK(BM_DirectTickCount64);

}  // namespace

BENCHMARK_MAIN();
