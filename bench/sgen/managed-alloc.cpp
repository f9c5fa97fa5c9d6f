// Allocation of 16-byte objects, ns per object, on 1 and 8 threads, over the
// whole runtime started as the test host starts it: compiled managed code
// allocating through the managed allocator ("AllocSmall"), beside the
// native allocation entry point vexa_gc_alloc_obj called from C++ in a loop
// and beside glibc malloc+free of 16 zeroed bytes. The objects die at once;
// the minor collections the allocations cause are part of every runtime
// figure. Each iteration allocates kBatch objects inside one stretch of
// managed (GC-unsafe) mode: outside it a thread may block in the benchmark
// library's barriers without holding up a collection.
//
// On a shared machine compare medians of a run with
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>

#include "host-runtime.h"
#include "metadata/gc-client/sgen-runtime.h"
#include "metadata/loader/domain.h"
#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-object.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "metadata/objects/runtime-vtable.h"
#include "mini/engine/seams/compile-entry.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace {

using host_runtime::ManagedScope;
using LoopFn = int32_t (*)(int32_t n);

constexpr int32_t kBatch = 10000;
constexpr size_t kObjectSize = 16;

struct Fixture {
  LoopFn objects = nullptr;
  VexaVTable* vtable = nullptr;  // of Bench.Empty
};

const Fixture& fixture() {
  static Fixture f = [] {
    Fixture made;
    VexaImage* image = host_runtime::start_and_open(VEXA_CORLIB_DIR, MANAGED_ALLOC_BENCH_DIR "/ManagedAllocBench.dll");
    if (!image) return made;
    VexaError error;
    VexaClass* loops = vexa_class_from_name_checked(image, "Bench", "Loops", &error);
    VexaClass* empty = vexa_class_from_name_checked(image, "Bench", "Empty", &error);
    VexaMethod* m = loops ? vexa_class_get_method_from_name(loops, "Objects", 1) : nullptr;
    made.objects = m ? reinterpret_cast<LoopFn>(vexa_jit_compile_method(m, &error)) : nullptr;
    made.vtable = empty ? vexa_class_vtable_checked(empty, &error) : nullptr;
    return made;
  }();
  return f;
}

// Benchmark threads other than the first attach to the runtime for the
// run (the first is the runtime's main thread), and are then in native code
// (GC-safe) like the main thread, except inside a ManagedScope.
struct Attached {
  explicit Attached(const benchmark::State& state) {
    if (state.thread_index() == 0) return;
    thread_ = vexa_thread_internal_attach_current();
    vexa_domain_set_fast(vexa_get_root_domain());
    cookie_ = vexa_threads_enter_gc_safe_region_internal(&data_);
  }
  ~Attached() {
    if (!thread_) return;
    vexa_threads_exit_gc_safe_region_internal(cookie_, &data_);
    vexa_thread_detach_internal(thread_);
    vexa_thread_info_detach();
  }
  VexaInternalThread* thread_ = nullptr;
  VexaStackData data_{this, "benchmark thread"};
  void* cookie_ = nullptr;
};

void setup(const benchmark::State&) { fixture(); }

void BM_ManagedAllocator(benchmark::State& state) {
  const Fixture& f = fixture();
  if (!f.objects) {
    state.SkipWithError("the runtime or the benchmark assembly did not start");
    return;
  }
  Attached attached(state);
  for (auto _ : state) {
    ManagedScope scope;
    benchmark::DoNotOptimize(f.objects(kBatch));
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_ManagedAllocator)->Setup(setup)->Threads(1)->Threads(8)->UseRealTime();

void BM_NativeEntryPoint(benchmark::State& state) {
  const Fixture& f = fixture();
  if (!f.vtable) {
    state.SkipWithError("the runtime or the benchmark assembly did not start");
    return;
  }
  Attached attached(state);
  for (auto _ : state) {
    ManagedScope scope;
    for (int32_t i = 0; i < kBatch; i++) benchmark::DoNotOptimize(vexa_gc_alloc_obj(f.vtable, kObjectSize));
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_NativeEntryPoint)->Setup(setup)->Threads(1)->Threads(8)->UseRealTime();

void BM_Malloc(benchmark::State& state) {
  for (auto _ : state)
    for (int32_t i = 0; i < kBatch; i++) {
      void* p = malloc(kObjectSize);
      memset(p, 0, kObjectSize);
      benchmark::DoNotOptimize(p);
      free(p);
    }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_Malloc)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
