// Runtime invoke and internal calls over the whole runtime, started as the
// test host starts it. Runtime invoke: the compiled wrapper called through
// its native contract (static void(), static int(int), an instance method
// of a class and of a struct, with and without the exception slot) and the
// engine's public invoke, beside a C++ call of the same compiled method and
// JNI CallStaticIntMethod (jni-peer.cpp, when a JDK is found). Internal
// calls: a managed loop calling a plain internal call of the core library,
// per call, beside a C++ loop calling a C function through a pointer. (The
// core library's handle-convention internal calls are not public, so a
// program cannot call them.)
#include <benchmark/benchmark.h>

#include <stdio.h>

#include "host-runtime.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "mini/engine/seams/compile-entry.h"

namespace {

using host_runtime::ManagedScope;
using InvokeFn = VexaObject* (*)(void* self, void** params, VexaObject** exc, void* code);

struct Fixture {
  VexaImage* image = nullptr;
  VexaMethod* method(const char* klass, const char* name) const {
    VexaError error;
    VexaClass* k = vexa_class_from_name_checked(image, "Bench", klass, &error);
    return k ? vexa_class_get_method_from_name(k, name, -1) : nullptr;
  }
};

Fixture& fixture() {
  static Fixture f = [] {
    Fixture made;
    made.image = host_runtime::start_and_open(VEXA_CORLIB_DIR, INVOKE_BENCH_DIR "/InvokeBench.dll");
    if (!made.image) fprintf(stderr, "the runtime or the fixture did not start\n");
    return made;
  }();
  return f;
}

void* compiled(VexaMethod* m) {
  VexaError error;
  return m ? vexa_jit_compile_method(m, &error) : nullptr;
}

// The target, its code and its shared wrapper's code.
struct Target {
  void* code = nullptr;
  InvokeFn wrapper = nullptr;
  VexaMethod* method = nullptr;
};

Target target(const char* klass, const char* name) {
  Target t;
  t.method = fixture().method(klass, name);
  if (!t.method) return t;
  t.code = compiled(t.method);
  t.wrapper = reinterpret_cast<InvokeFn>(compiled(vexa_marshal_get_runtime_invoke(t.method, 0)));
  return t;
}

void invoke_loop(benchmark::State& state, const Target& t, void* self, void** params, bool with_slot) {
  if (!t.wrapper || !t.code) {
    state.SkipWithError("no wrapper");
    return;
  }
  ManagedScope scope;
  VexaObject* exc = nullptr;
  VexaObject** slot = with_slot ? &exc : nullptr;
  for (auto _ : state) benchmark::DoNotOptimize(t.wrapper(self, params, slot, t.code));
}

void BM_WrapperStaticVoid(benchmark::State& state) {
  invoke_loop(state, target("Calls", "Nothing"), nullptr, nullptr, state.range(0) != 0);
}
BENCHMARK(BM_WrapperStaticVoid)->ArgName("exc_slot")->Arg(0)->Arg(1);

void BM_WrapperStaticIntInt(benchmark::State& state) {
  int32_t x = 21;
  void* params[] = {&x};
  invoke_loop(state, target("Calls", "Twice"), nullptr, params, state.range(0) != 0);
}
BENCHMARK(BM_WrapperStaticIntInt)->ArgName("exc_slot")->Arg(0)->Arg(1);

void BM_WrapperClassInstance(benchmark::State& state) {
  Target t = target("Box", "Plus");
  VexaError error;
  VexaObject* obj = t.method ? vexa_object_new_checked(t.method->klass, &error) : nullptr;
  VexaGCHandle handle = obj ? vexa_gchandle_new_internal(obj, true) : 0;  // pinned: kept in place while measured
  int32_t z = 2;
  void* params[] = {&z};
  invoke_loop(state, t, obj, params, state.range(0) != 0);
  if (handle) vexa_gchandle_free_internal(handle);
}
BENCHMARK(BM_WrapperClassInstance)->ArgName("exc_slot")->Arg(0)->Arg(1);

void BM_WrapperStructInstance(benchmark::State& state) {
  int32_t pair = 40;  // the struct's one field
  int32_t z = 2;
  void* params[] = {&z};
  invoke_loop(state, target("Pair", "Plus"), &pair, params, state.range(0) != 0);
}
BENCHMARK(BM_WrapperStructInstance)->ArgName("exc_slot")->Arg(0)->Arg(1);

// The engine's public entry: record lookup, then the same wrapper.
void BM_RuntimeInvokeStaticIntInt(benchmark::State& state) {
  Target t = target("Calls", "Twice");
  if (!t.method) {
    state.SkipWithError("no method");
    return;
  }
  int32_t x = 21;
  void* params[] = {&x};
  VexaObject* exc = nullptr;
  for (auto _ : state) benchmark::DoNotOptimize(vexa_runtime_invoke(t.method, nullptr, params, &exc));
}
BENCHMARK(BM_RuntimeInvokeStaticIntInt);

// The peer: the compiled int(int) called from C++.
void BM_CompiledStaticIntIntFromCxx(benchmark::State& state) {
  Target t = target("Calls", "Twice");
  if (!t.code) {
    state.SkipWithError("no code");
    return;
  }
  ManagedScope scope;
  int32_t (*volatile fn)(int32_t) = reinterpret_cast<int32_t (*)(int32_t)>(t.code);
  for (auto _ : state) benchmark::DoNotOptimize(fn(21));
}
BENCHMARK(BM_CompiledStaticIntIntFromCxx);

// Internal calls from managed code, per call: a loop of kCalls in one invoke.
constexpr int32_t kCalls = 100000;

void BM_ManagedPlainIcall(benchmark::State& state) {
  auto loop = reinterpret_cast<int32_t (*)(int32_t)>(compiled(fixture().method("Calls", "PlainLoop")));
  if (!loop) {
    state.SkipWithError("no loop");
    return;
  }
  ManagedScope scope;
  for (auto _ : state) benchmark::DoNotOptimize(loop(kCalls));
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_ManagedPlainIcall);

__attribute__((noipa)) int32_t c_generation() {
  asm volatile("");
  return 2;
}

void BM_CxxLoopCallingC(benchmark::State& state) {
  int32_t (*volatile fn)() = c_generation;
  for (auto _ : state) {
    int32_t sum = 0;
    for (int32_t i = 0; i < kCalls; i++) sum += fn();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_CxxLoopCallingC);

}  // namespace

BENCHMARK_MAIN();
