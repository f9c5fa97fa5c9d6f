// The runtime side's pauses and finalisation. Stopping the world: one
// vexa_stop_world + vexa_restart_world with 1-64 other registered threads
// spinning at safepoints, beside the thread registry's own two-phase global
// suspend and resume (as bench/utils/stop-the-world times them) over the same
// threads in the same process. No-op finalisers: a batch of 32-byte objects
// allocated and registered for finalisation, dropped, found dead by a minor
// collection and run by the finaliser drain; beside it, when the build found
// it, the Boehm collector's GC_register_finalizer + GC_gcollect +
// GC_invoke_finalizers on the same batch (run with GC_MARKERS=1).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "metadata/gc-client/sgen-runtime.h"
#include "sgen/sgen-alloc.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-finalization.h"
#include "sgen/sgen-gc.h"
#include "tests/support/fake-sgen-client.h"
#include "tests/support/stop-the-world.h"
#include "utils/suspend-policy.h"

#ifdef VEXA_BENCH_BOEHM
#define GC_THREADS
#include <gc/gc.h>
#endif

namespace {

const fake_sgen::Class kObjectClass = {"Bench", "Finalizable", 32, 0, 0};
fake_sgen::VTable* object_vt;

void start_collector() {
  static bool started = [] {
    setenv("VEXA_GC_PARAMS", "major=marksweep", 0);
    fake_sgen::attach_thread();
    sgen_gc_init();
    uintptr_t refs = 0;
    object_vt = fake_sgen::make_vtable(&kObjectClass, (uintptr_t)vexa_gc_make_descr_for_object(&refs, 4, 32));
    return true;
  }();
  (void)started;
}

// An attached thread spinning at safepoints until stopped.
struct Worker {
  std::atomic<bool> stop{false};
  std::atomic<bool> ready{false};
  std::thread thread;
  Worker() {
    thread = std::thread([this] {
      fake_sgen::attach_thread();
      ready = true;
      while (!stop.load(std::memory_order_relaxed)) fake_sgen::safepoint();
      fake_sgen::detach_thread();
    });
    while (!ready) std::this_thread::yield();
  }
  ~Worker() {
    stop = true;
    thread.join();
  }
};

template <typename Pause>
void stop_and_restart(benchmark::State& state, Pause&& pause) {
  start_collector();
  std::vector<std::unique_ptr<Worker>> workers;
  for (int i = 0; i < state.range(0); ++i) workers.push_back(std::make_unique<Worker>());
  for (auto _ : state) pause();
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(vexa_threads_suspend_policy_name(vexa_threads_suspend_policy()));
}

void BM_SgenStopRestartWorld(benchmark::State& state) {
  stop_and_restart(state, [] {
    vexa_stop_world(VEXA_THREAD_INFO_FLAGS_NO_GC);
    vexa_restart_world(VEXA_THREAD_INFO_FLAGS_NO_GC);
  });
}

void BM_RegistrySuspendResume(benchmark::State& state) {
  stop_and_restart(state, [] {
    vexa_thread_info_suspend_lock();
    std::vector<VexaThreadInfo*> all = stop_the_world::other_threads();
    vexa_threads_begin_global_suspend();
    stop_the_world::resume_all(stop_the_world::suspend_all(all));
    vexa_thread_info_suspend_unlock();
  });
}

#define THREAD_COUNTS ->RangeMultiplier(2)->Range(1, 64)->Threads(1)->UseRealTime()->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_SgenStopRestartWorld) THREAD_COUNTS;
BENCHMARK(BM_RegistrySuspendResume) THREAD_COUNTS;

constexpr int kBatch = 20000;

__attribute__((noinline)) void allocate_finalizable_batch() {
  for (int i = 0; i < kBatch; ++i) sgen_object_register_for_finalization(sgen_alloc_obj(object_vt, 32), (void*)1);
}

void BM_SgenNoOpFinalizers(benchmark::State& state) {
  start_collector();
  fake_sgen::world().finalizer = [](GCObject*) {};
  int64_t run = 0;
  for (auto _ : state) {
    allocate_finalizable_batch();
    sgen_gc_collect(0);
    run += sgen_gc_invoke_finalizers();
  }
  fake_sgen::world().finalizer = nullptr;
  state.SetItemsProcessed(run);  // the objects a conservative stack word kept wait for a later batch
}
BENCHMARK(BM_SgenNoOpFinalizers)->Threads(1)->UseRealTime()->Unit(benchmark::kMillisecond);

#ifdef VEXA_BENCH_BOEHM
void no_op_finalizer(void*, void*) {}

__attribute__((noinline)) void boehm_finalizable_batch() {
  for (int i = 0; i < kBatch; ++i) GC_register_finalizer(GC_MALLOC(32), no_op_finalizer, nullptr, nullptr, nullptr);
}

void BM_BoehmNoOpFinalizers(benchmark::State& state) {
  static bool init = [] {
    GC_INIT();
    GC_set_finalize_on_demand(1);
    return true;
  }();
  (void)init;
  int64_t run = 0;
  for (auto _ : state) {
    boehm_finalizable_batch();
    GC_gcollect();
    run += GC_invoke_finalizers();
  }
  state.SetItemsProcessed(run);
}
BENCHMARK(BM_BoehmNoOpFinalizers)->Threads(1)->UseRealTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
