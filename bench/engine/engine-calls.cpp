// Calls through the engine's trampolines and runtime invoke, with their
// peers in the same run: the first call through the JIT trampoline of an
// already compiled method from a fresh call site (handler, lookup, patch),
// the patched direct call beside a C direct call, and runtime invoke of a
// cached int(int) method beside a C call through a function pointer (the
// JNI peer is in jni-peer.cpp when a JDK is found). The callers are
// hand-built (tests/support/trampoline-callers.h); the runtime-invoke
// wrapper is the template wrapper of the engine's tests, not a generated one.
#include <benchmark/benchmark.h>

#include <vector>

#include "fake-engine-seams.h"
#include "fake-invoke-wrappers.h"
#include "fake-sgen-client.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/types/method-queries.h"
#include "metadata/typesystem/typesystem-fixture.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "mini/engine/seams/trampoline-creation.h"
#include "trampoline-callers.h"

namespace {

struct Fixture {
  VexaMethod* forty_two;
  VexaMethod* twice;
  VexaMethod* owner;
  void* tramp;
};

// The benchmark thread as a managed thread, the fixture's methods compiled.
Fixture& fixture() {
  static Fixture f = [] {
    callers::engine_once();
    fake_sgen::attach_thread();
    static HandleStackMark mark;
    vexa_stack_mark_record(nullptr, &mark);
    int stack_mark;
    setup_jit_tls_data(&stack_mark, nullptr);
    VexaClass* programs = ts_test::find(ts_test::fixture("Ms2Fixture.dll"), "M2.Programs");
    Fixture made{};
    made.forty_two = vexa_class_get_method_from_name(programs, "FortyTwo", 0);
    made.twice = vexa_class_get_method_from_name(programs, "Twice", 1);
    made.owner = vexa_class_get_method_from_name(programs, "Caller", 0);
    VexaError error;
    made.tramp = vexa_create_jit_trampoline(made.forty_two, &error);
    vexa_jit_compile_method(made.forty_two, &error);
    fake_engine_seams::set_runtime_invoke_wrapper(
        made.twice, reinterpret_cast<void*>(fake_invoke::static_wrapper<int32_t, int32_t>));
    return made;
  }();
  return f;
}

void BM_FirstCallThroughTrampolineOfCompiledMethod(benchmark::State& state) {
  Fixture& f = fixture();
  constexpr size_t kBatch = 1024;
  std::vector<callers::Caller> fresh;
  size_t next = 0;
  for (auto _ : state) {
    if (next == fresh.size()) {
      state.PauseTiming();
      fresh.clear();
      for (size_t i = 0; i < kBatch; ++i)
        fresh.push_back(callers::direct_caller(f.owner, f.tramp));
      next = 0;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(fresh[next++].as<int32_t (*)()>()());
  }
}
BENCHMARK(BM_FirstCallThroughTrampolineOfCompiledMethod)->Iterations(100000);

void BM_PatchedDirectCall(benchmark::State& state) {
  Fixture& f = fixture();
  callers::Caller caller = callers::direct_caller(f.owner, f.tramp);
  auto fn = caller.as<int32_t (*)()>();
  fn();  // patched from here on
  for (auto _ : state)
    benchmark::DoNotOptimize(fn());
}
BENCHMARK(BM_PatchedDirectCall);

__attribute__((noipa)) int32_t c_forty_two() {
  asm volatile("");
  return 42;
}
// A real call and return (not a tail jump), as the managed caller makes.
__attribute__((noipa)) int32_t c_caller() {
  int32_t r = c_forty_two();
  asm volatile("" : "+r"(r));
  return r;
}

// Entered through a function pointer, as the managed caller is.
void BM_CDirectCall(benchmark::State& state) {
  int32_t (*volatile fn)() = c_caller;
  for (auto _ : state)
    benchmark::DoNotOptimize(fn());
}
BENCHMARK(BM_CDirectCall);

void BM_RuntimeInvokeCachedIntInt(benchmark::State& state) {
  Fixture& f = fixture();
  int32_t x = 21;
  void* params[] = {&x};
  VexaObject* exc = nullptr;
  vexa_runtime_invoke(f.twice, nullptr, params, &exc);  // builds the record
  for (auto _ : state)
    benchmark::DoNotOptimize(vexa_runtime_invoke(f.twice, nullptr, params, &exc));
}
BENCHMARK(BM_RuntimeInvokeCachedIntInt);

__attribute__((noipa)) int32_t c_twice(int32_t x) {
  asm volatile("");
  return 2 * x;
}

void BM_CCallThroughFunctionPointer(benchmark::State& state) {
  int32_t (*volatile fn)(int32_t) = c_twice;
  for (auto _ : state)
    benchmark::DoNotOptimize(fn(21));
}
BENCHMARK(BM_CCallThroughFunctionPointer);

}  // namespace

BENCHMARK_MAIN();
