// GC handles: create+free and get, normal and weak, 1 and 8 threads; beside
// the Boehm collector's disappearing links (its weak references) when the
// build found it.
#include <benchmark/benchmark.h>

#include "sgen/sgen-gchandles.h"
#include "tests/support/fake-sgen-client.h"

#ifdef VEXA_BENCH_BOEHM
#define GC_THREADS
#include <gc/gc.h>
#endif

namespace {

// Each thread takes objects[thread_index()] as its handle target, so the 8-thread runs use eight
// distinct addresses; more than 64 threads would index past the end.
alignas(8) char objects[64][16];

void BM_SgenHandleCreateFree(benchmark::State& state) {
  fake_sgen::init_thread();
  bool weak = state.range(0);
  auto* obj = (GCObject*)objects[state.thread_index()];
  for (auto _ : state) {
    SgenGCHandle h = weak ? sgen_gchandle_new_weakref(obj, false) : sgen_gchandle_new(obj, false);
    benchmark::DoNotOptimize(h);
    sgen_gchandle_free(h);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(weak ? "weak" : "normal");
}
BENCHMARK(BM_SgenHandleCreateFree)->Arg(0)->Arg(1)->Threads(1)->Threads(8)->UseRealTime();

void BM_SgenHandleGet(benchmark::State& state) {
  fake_sgen::init_thread();
  bool weak = state.range(0);
  auto* obj = (GCObject*)objects[state.thread_index()];
  // Made before the loop and freed after it, so the timing covers the lookup alone.
  SgenGCHandle h = weak ? sgen_gchandle_new_weakref(obj, false) : sgen_gchandle_new(obj, false);
  for (auto _ : state) benchmark::DoNotOptimize(sgen_gchandle_get_target(h));
  sgen_gchandle_free(h);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(weak ? "weak" : "normal");
}
BENCHMARK(BM_SgenHandleGet)->Arg(0)->Arg(1)->Threads(1)->Threads(8)->UseRealTime();

#ifdef VEXA_BENCH_BOEHM
// Register and unregister a disappearing link to a collected object.
void BM_BoehmDisappearingLink(benchmark::State& state) {
  // The static initialiser runs once even when eight threads arrive together; the others wait, so
  // registration is allowed before GC_register_my_thread is called.
  static bool init = [] {
    GC_INIT();
    GC_allow_register_threads();
    return true;
  }();
  (void)init;
  GC_stack_base base;
  GC_get_stack_base(&base);
  // A thread the collector already knows, such as the one that ran GC_INIT, gets GC_DUPLICATE and
  // must stay registered, so only a successful call is undone at the end.
  bool registered = GC_register_my_thread(&base) == GC_SUCCESS;
  void* obj = GC_MALLOC(16);
  // Atomic memory is not scanned for pointers, so the link itself does not keep obj alive.
  auto** link = (void**)GC_MALLOC_ATOMIC(sizeof(void*));
  *link = obj;
  for (auto _ : state) {
    GC_general_register_disappearing_link(link, obj);
    GC_unregister_disappearing_link(link);
  }
  benchmark::DoNotOptimize(obj);
  if (registered) GC_unregister_my_thread();
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("weak");
}
BENCHMARK(BM_BoehmDisappearingLink)->Threads(1)->Threads(8)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
