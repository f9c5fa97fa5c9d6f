// Throw and catch through the real stubs and the dispatcher over
// hand-written frames (tests/mini/engine/frames/eh/frames.S), by depth, with no finally
// block and with five per frame, and a rethrow; beside the same shapes in
// C++ compiled by g++ -O2 (peers/throw-catch-o2.cpp). The Java peer,
// peers/ThrowCatch.java, runs by hand: java bench/engine/peers/ThrowCatch.java
#include <benchmark/benchmark.h>
#include <pthread.h>

#include "frames.h"
#include "metadata/objects/exceptions.h"
#include "mini/amd64/trampolines.h"

void cpp_throw_catch(int depth, bool finally_blocks);
void cpp_rethrow(int depth);

namespace {

using eh_test::Clause;
using eh_test::Registered;

struct Runtime {
  Registered* caller;
  Registered* nest;
  Registered* nest_finally;
  VexaObject* exc;
};

// The benchmark thread as a runtime thread, once.
Runtime& runtime() {
  static Runtime* r = [] {
    eh_test::runtime_tables();
    fake_sgen::attach_thread();
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    void* stack;
    size_t size;
    pthread_attr_getstack(&attr, &stack, &size);
    pthread_attr_destroy(&attr);
    setup_jit_tls_data(static_cast<uint8_t*>(stack) + size, vexa_thread_abort);
    new fake_engine::FakeEngine();
    eh_test::root_domain();
    VexaAmd64TrampolineServices stubs{};
    stubs.reserve_global = [](size_t n) { return static_cast<uint8_t*>(vexa_global_codeman_reserve((int)n)); };
    vexa_amd64_set_trampoline_services(&stubs);
    vexa_exceptions_init();
    auto* call3 = reinterpret_cast<uint8_t*>(frames_call3);
    auto* nest = reinterpret_cast<uint8_t*>(frames_nest_finally);
    auto* block = reinterpret_cast<uint8_t*>(frames_counting_block);
    std::vector<Clause> finally_blocks(5, Clause{2, (uint32_t)(frames_nest_finally_try_start - nest),
                                                 (uint32_t)(frames_nest_finally_try_end - nest),
                                                 (uint32_t)(block - nest), nullptr, 0});
    auto* rt = new Runtime{
        new Registered(eh_test::fixture_method("CallInTry"), call3, frames_call3_end,
                       {{0, (uint32_t)(frames_call3_try_start - call3), (uint32_t)(frames_call3_try_end - call3),
                         (uint32_t)(frames_call3_handler - call3), vexa_defaults.exception_class, 0}}),
        new Registered(eh_test::fixture_method("Inner"), reinterpret_cast<void*>(frames_nest), frames_nest_end),
        new Registered(eh_test::fixture_method("Middle"), nest, frames_nest_finally_end, finally_blocks),
        vexa_exception_from_name(vexa_get_corlib(), "System", "InvalidOperationException")};
    return rt;
  }();
  return *r;
}

using Call3 = void (*)(void*, uintptr_t, void*, void*);

// Depth counts the frames between the catching frame and the throw point.
void BM_ManagedThrowCatch(benchmark::State& state) {
  Runtime& rt = runtime();
  auto depth = (uintptr_t)state.range(0);
  void* nest = state.range(1) ? reinterpret_cast<void*>(frames_nest_finally) : reinterpret_cast<void*>(frames_nest);
  void* stub = vexa_get_throw_exception();
  for (auto _ : state)
    reinterpret_cast<Call3>(frames_call3)(nest, depth - 1, rt.exc, stub);
}

void BM_ManagedRethrow(benchmark::State& state) {
  Runtime& rt = runtime();
  auto depth = (uintptr_t)state.range(0);
  void* stub = vexa_get_rethrow_exception();
  // A rethrow extends the trace it keeps: each round starts from the trace of
  // one throw, as a catch-and-rethrow would.
  void* throw_stub = vexa_get_throw_exception();
  for (auto _ : state) {
    state.PauseTiming();
    reinterpret_cast<Call3>(frames_call3)(reinterpret_cast<void*>(frames_nest), depth - 1, rt.exc, throw_stub);
    state.ResumeTiming();
    reinterpret_cast<Call3>(frames_call3)(reinterpret_cast<void*>(frames_nest), depth - 1, rt.exc, stub);
  }
}

void BM_CppThrowCatch(benchmark::State& state) {
  for (auto _ : state)
    cpp_throw_catch((int)state.range(0), state.range(1) != 0);
}

void BM_CppRethrow(benchmark::State& state) {
  for (auto _ : state)
    cpp_rethrow((int)state.range(0));
}

// Every throw records a trace array the fake collector never frees: a fixed
// number of iterations bounds the memory.
constexpr int kIterations = 20000;

void shapes(benchmark::internal::Benchmark* b) {
  for (int depth : {1, 10, 100})
    for (int finally_blocks : {0, 1})
      b->Args({depth, finally_blocks});
}

BENCHMARK(BM_ManagedThrowCatch)->Apply(shapes)->Iterations(kIterations);
BENCHMARK(BM_CppThrowCatch)->Apply(shapes)->Iterations(kIterations);
BENCHMARK(BM_ManagedRethrow)->Arg(1)->Arg(10)->Arg(100)->Iterations(kIterations);
BENCHMARK(BM_CppRethrow)->Arg(1)->Arg(10)->Arg(100)->Iterations(kIterations);

}  // namespace

BENCHMARK_MAIN();
