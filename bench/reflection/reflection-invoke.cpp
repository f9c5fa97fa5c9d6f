// Reflection over the whole runtime started as the test host starts it.
//
// Invoke: MethodInfo.Invoke of a cached static int(int) from a managed loop
// (reflection-bench.il; the method object and argument array are made once),
// beside its peer in the same run, the runtime's own cached runtime invoke of
// the same method from C++. Figures are per call.
//
// Member listing: GetMethods of a class of 50 methods from a managed loop,
// after the first call has filled the runtime's caches; per call.
//
// Ratios on a shared machine: compare medians of a run with
// --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>

#include <stdint.h>

#include "host-runtime.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "mini/engine/seams/compile-entry.h"

namespace {

using host_runtime::ManagedScope;
using Loop = int32_t (*)(int32_t n);

constexpr int32_t kCalls = 10000;
// Fifty's own 50 methods; Object's are not asked for (DeclaredOnly).
constexpr int32_t kListed = 50;

VexaImage* image() {
  static VexaImage* img = host_runtime::start_and_open(VEXA_CORLIB_DIR, REFLECTION_BENCH_DIR "/ReflectionBench.dll");
  return img;
}

VexaMethod* bench_method(const char* klass, const char* name, int params) {
  VexaError error;
  VexaClass* k = image() ? vexa_class_from_name_checked(image(), "Bench", klass, &error) : nullptr;
  return k ? vexa_class_get_method_from_name(k, name, params) : nullptr;
}

Loop loop(const char* name) {
  VexaMethod* m = bench_method("Loops", name, 1);
  VexaError error;
  return m ? reinterpret_cast<Loop>(vexa_jit_compile_method(m, &error)) : nullptr;
}

// Runs the managed loop once to check its sum (and fill what the first call
// fills), then kCalls calls per iteration. Compiling and the runtime invoke
// of Prepare happen from native code; only the loops run in managed mode.
void measure(benchmark::State& state, const char* name, int32_t per_call) {
  static bool prepared = [] {
    VexaMethod* prepare = bench_method("Loops", "Prepare", 0);
    VexaObject* exc = nullptr;
    if (prepare) vexa_runtime_invoke(prepare, nullptr, nullptr, &exc);
    return prepare && !exc;
  }();
  Loop run = loop(name);
  if (!prepared || !run) return state.SkipWithError("the fixture did not load");
  ManagedScope scope;
  if (run(kCalls) != kCalls * per_call) return state.SkipWithError("the loop's sum is wrong");
  for (auto _ : state) benchmark::DoNotOptimize(run(kCalls));
  state.SetItemsProcessed(state.iterations() * kCalls);
}

void BM_MethodInfoInvokeCachedIntInt(benchmark::State& state) { measure(state, "InvokeTwice", 42); }
BENCHMARK(BM_MethodInfoInvokeCachedIntInt);

// The peer: the runtime invoke wrapper of the same method, its record
// cached by the first call, the result boxed by the collector.
void BM_RuntimeInvokeCachedIntInt(benchmark::State& state) {
  VexaMethod* twice = bench_method("Target", "Twice", 1);
  if (!twice) return state.SkipWithError("the fixture did not load");
  int32_t x = 21;
  void* params[] = {&x};
  VexaObject* exc = nullptr;
  VexaObject* first = vexa_runtime_invoke(twice, nullptr, params, &exc);
  if (exc || !first || *static_cast<int32_t*>(vexa_object_unbox(first)) != 42)
    return state.SkipWithError("Twice(21) did not give 42");
  for (auto _ : state) benchmark::DoNotOptimize(vexa_runtime_invoke(twice, nullptr, params, &exc));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RuntimeInvokeCachedIntInt);

void BM_GetMethodsOfFifty(benchmark::State& state) { measure(state, "ListFifty", kListed); }
BENCHMARK(BM_GetMethodsOfFifty);

}  // namespace

BENCHMARK_MAIN();
