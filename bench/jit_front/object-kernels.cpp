// Array and cast kernels compiled end to end (front end, type-check pass,
// x86-64 back end through the compile driver, default optimisation set) and
// run on arrays and objects laid out by hand: a sieve over a byte array, and
// isinst over objects of a shallow (depth 3) and a deep (depth 8) target,
// beside the same loops in C++ at -O2 (kernels/peers.cpp); and division by
// constants and a `switch` dispatch compiled from IL through every pass,
// beside the back end's benchmark peers at -O0 and -O2
// (bench/mini/peers/kernels.inc). compare.sh runs the Java version under
// OpenJDK's C1.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <vector>

#include "bench/jit_front/kernels/peers.h"
#include "bench/mini/peers/kernels.h"
#include "metadata/loader/domain.h"
#include "metadata/types/method-queries.h"
#include "metadata/typesystem/typesystem-fixture.h"
#include "mini/engine/amd64-backend.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/engine/engine-fixture.h"
#include "metadata/services/jit-icall-ids.h"
#include "mini/base/optimization-flags.h"
#include "tests/support/hand-laid-objects.h"

namespace {

constexpr int32_t kSieveLength = 65536;
constexpr int32_t kObjects = 4096;

VexaClass* kernel_class(const char* name) {
  return ts_test::find(ts_test::fixture("ObjectKernels.dll"), (std::string("K.") + name).c_str());
}

// The kernels throw nothing; a failed check means a broken kernel.
extern "C" void object_kernels_throw(uint32_t, uint32_t) {
  fprintf(stderr, "a kernel raised an exception\n");
  abort();
}

// Nothing suspends this process's threads: the loops' safepoints never poll.
extern "C" void object_kernels_poll() {}

void* compiled(const char* name) {
  engine_test::runtime_tables();
  vexa_amd64_install_backend();
  // Code that may throw calls the throw stub, and loops poll for suspension,
  // through these icalls' wrappers, which the engine's fakes do not make.
  vexa_jit_icall_info[VEXA_JIT_ICALL_vexa_arch_throw_corlib_exception].wrapper = (const void*)&object_kernels_throw;
  vexa_jit_icall_info[VEXA_JIT_ICALL_vexa_threads_state_poll].wrapper = (const void*)&object_kernels_poll;
  VexaMethod* m = vexa_class_get_method_from_name(kernel_class("Kernels"), name, -1);
  if (!m)
    return nullptr;
  VexaCompile* cfg = mini_method_compile(m, VEXA_OPT_DEFAULT, VEXA_JIT_FLAG_DISCARD_RESULTS, 0, -1);
  void* code = cfg->exception_type ? nullptr : cfg->native_code;
  vexa_destroy_compile(cfg);
  return code;
}

// The objects of the instance tests: a quarter each of D2, D4, D8 and System.Object.
struct Objects {
  vexa_test::HandLaidHeap heap;
  void** managed = nullptr;
  std::vector<object_kernels::Base*> peers;
  std::vector<std::unique_ptr<object_kernels::Base>> owned;

  Objects() {
    VexaClass* classes[] = {kernel_class("D2"), kernel_class("D4"), kernel_class("D8"), vexa_defaults.object_class};
    std::vector<void*> elements;
    for (int32_t i = 0; i < kObjects; i++) {
      elements.push_back(heap.object(classes[i % 4]));
      switch (i % 4) {
        case 0: owned.emplace_back(new object_kernels::P2); break;
        case 1: owned.emplace_back(new object_kernels::P4); break;
        case 2: owned.emplace_back(new object_kernels::P8); break;
        default: owned.emplace_back(new object_kernels::Base); break;
      }
      peers.push_back(owned.back().get());
    }
    managed = heap.array<void*>(vexa_defaults.object_class, elements);
  }
};

void BM_SieveJit(benchmark::State& state) {
  auto fn = reinterpret_cast<int32_t (*)(uint8_t*)>(compiled("Sieve"));
  vexa_test::HandLaidHeap heap;
  uint8_t* flags = heap.array<uint8_t>(vexa_defaults.byte_class, std::vector<uint8_t>(kSieveLength));
  if (!fn || !flags) {
    state.SkipWithError("compile failed");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(fn(flags));
  state.counters["primes"] = fn(flags);
}
BENCHMARK(BM_SieveJit);

void BM_SieveGccO2(benchmark::State& state) {
  std::vector<uint8_t> flags(kSieveLength);
  for (auto _ : state)
    benchmark::DoNotOptimize(object_kernels::sieve(flags.data(), kSieveLength));
  state.counters["primes"] = object_kernels::sieve(flags.data(), kSieveLength);
}
BENCHMARK(BM_SieveGccO2);

void instance_test_jit(benchmark::State& state, const char* kernel) {
  auto fn = reinterpret_cast<int32_t (*)(void**)>(compiled(kernel));
  Objects objects;
  if (!fn) {
    state.SkipWithError("compile failed");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(fn(objects.managed));
  state.counters["hits"] = fn(objects.managed);
}

void BM_IsinstShallowJit(benchmark::State& state) { instance_test_jit(state, "CountD3"); }
void BM_IsinstDeepJit(benchmark::State& state) { instance_test_jit(state, "CountD8"); }
void BM_CastclassJit(benchmark::State& state) {
  auto fn = reinterpret_cast<void* (*)(void**)>(compiled("CastAllD2"));
  vexa_test::HandLaidHeap heap;
  std::vector<void*> elements;
  for (int32_t i = 0; i < kObjects; i++)
    elements.push_back(heap.object(kernel_class(i % 2 ? "D8" : "D3")));
  void** array = heap.array<void*>(vexa_defaults.object_class, elements);
  if (!fn) {
    state.SkipWithError("compile failed");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(fn(array));
}
BENCHMARK(BM_IsinstShallowJit);
BENCHMARK(BM_IsinstDeepJit);
BENCHMARK(BM_CastclassJit);

void BM_DynamicCastShallowGccO2(benchmark::State& state) {
  Objects objects;
  for (auto _ : state)
    benchmark::DoNotOptimize(object_kernels::count_d3(objects.peers.data(), kObjects));
}
void BM_DynamicCastDeepGccO2(benchmark::State& state) {
  Objects objects;
  for (auto _ : state)
    benchmark::DoNotOptimize(object_kernels::count_d8(objects.peers.data(), kObjects));
}
BENCHMARK(BM_DynamicCastShallowGccO2);
BENCHMARK(BM_DynamicCastDeepGccO2);

constexpr int64_t kArithmeticLength = 4096;

// The inputs of the arithmetic kernels, as managed arrays: the same values
// as bench-jit-kernels uses.
struct ArithmeticData {
  vexa_test::HandLaidHeap heap;
  int64_t* ints = nullptr;
  uint8_t* ops = nullptr;
  ArithmeticData() {
    kernel_class("Kernels");  // loads the core library with the fixture
    std::vector<int64_t> i;
    std::vector<uint8_t> o;
    uint64_t x = 88172645463325252ull;
    for (int64_t n = 0; n < kArithmeticLength; n++) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      i.push_back((int64_t)(x % 2000001) - 1000000);
      o.push_back((uint8_t)(x >> 8));
    }
    ints = heap.array<int64_t>(vexa_defaults.int64_class, i);
    ops = heap.array<uint8_t>(vexa_defaults.byte_class, o);
  }
  template <typename T>
  static const T* elements(T* array) {
    return reinterpret_cast<const T*>(reinterpret_cast<uint8_t*>(array) + VEXA_ARRAY_DATA_OFFSET);
  }
};

ArithmeticData& arithmetic() {
  static ArithmeticData d;
  return d;
}

template <typename T>
void arithmetic_jit(benchmark::State& state, const char* kernel, T* array,
                    int64_t (*peer)(const T*, int64_t)) {
  auto fn = reinterpret_cast<int64_t (*)(T*)>(compiled(kernel));
  if (!fn || !array) {
    state.SkipWithError("compile failed");
    return;
  }
  if (fn(array) != peer(ArithmeticData::elements(array), kArithmeticLength)) {
    state.SkipWithError("the compiled kernel disagrees with g++");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(fn(array));
  state.SetItemsProcessed(state.iterations() * kArithmeticLength);
}

template <typename T>
void arithmetic_peer(benchmark::State& state, T* array, int64_t (*peer)(const T*, int64_t)) {
  const T* elements = ArithmeticData::elements(array);
  for (auto _ : state)
    benchmark::DoNotOptimize(peer(elements, kArithmeticLength));
  state.SetItemsProcessed(state.iterations() * kArithmeticLength);
}

void BM_DivideJit(benchmark::State& s) { arithmetic_jit(s, "Divide", arithmetic().ints, divide_o2); }
void BM_DivideGccO0(benchmark::State& s) { arithmetic_peer(s, arithmetic().ints, divide_o0); }
void BM_DivideGccO2(benchmark::State& s) { arithmetic_peer(s, arithmetic().ints, divide_o2); }
void BM_DispatchJit(benchmark::State& s) { arithmetic_jit(s, "Dispatch", arithmetic().ops, dispatch_o2); }
void BM_DispatchGccO0(benchmark::State& s) { arithmetic_peer(s, arithmetic().ops, dispatch_o0); }
void BM_DispatchGccO2(benchmark::State& s) { arithmetic_peer(s, arithmetic().ops, dispatch_o2); }
BENCHMARK(BM_DivideJit);
BENCHMARK(BM_DivideGccO0);
BENCHMARK(BM_DivideGccO2);
BENCHMARK(BM_DispatchJit);
BENCHMARK(BM_DispatchGccO0);
BENCHMARK(BM_DispatchGccO2);

}  // namespace

BENCHMARK_MAIN();
