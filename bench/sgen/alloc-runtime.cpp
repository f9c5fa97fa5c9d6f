// The runtime's native allocation entry points over the real collector and
// real vtables from the core library, ns per object, 1, 2, 4 and 8
// registered threads: vexa_gc_alloc_obj (System.Object, 16 bytes),
// vexa_gc_alloc_vector (Int32[] of 8, 64 bytes) and vexa_gc_alloc_string
// (5 characters, 32 bytes), each beside glibc malloc+free of the same size
// (zeroed, as objects are handed out) and the Boehm collector's GC_MALLOC
// when the build found it. As in the collector-core benchmark, the threads
// empty the nursery together after each batch of about 2.4 MB, untimed, so
// that no collection runs.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>

#include <barrier>
#include <memory>
#include <string>

#include "metadata/loader/assembly.h"
#include "metadata/types/class-internals.h"
#include "metadata/loader/domain.h"
#include "metadata/image/image.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/gc-client/sgen-runtime.h"
#include "sgen/sgen-alloc.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-pinning.h"
#include "tests/support/runtime-collector.h"
#include "utils/collector-services.h"
#include "utils/hazard-pointer.h"
#include "utils/suspend-policy.h"

#include "bench/support/boehm-peer.h"
#include "bench/support/nursery-batches.h"

namespace {

enum Kind { kObject, kVector, kString };
const size_t kSizes[] = {16, 64, 32};
const char* const kLabels[] = {"object 16 B", "Int32[8] 64 B", "string(5) 32 B"};
VexaVTable* vtables[3];

// Start-up as the runtime does it: the collector (which attaches this
// thread), the core library, the root domain and the filler vtable, then the
// vtables of the three classes.
void start_runtime() {
  static bool started;
  if (started) return;
  started = true;
  setenv("VEXA_GC_PARAMS", "major=marksweep", 0);
  vexa_thread_smr_init();
  vexa_thread_info_register_small_id();
  vexa_threads_suspend_policy_init();
  runtime_collector::attach_thread();
  vexa_loader_init();
  vexa_images_init();
  vexa_set_assemblies_path(VEXA_CORLIB_DIR);
  VexaAssembly* core = vexa_assembly_load_corlib();
  if (!core) abort();
  vexa_class_fill_defaults(core->image);
  VexaDomain* domain = vexa_domain_create();
  vexa_domain_set_root(domain);
  vexa_sgen_init_array_fill_vtable();
  VexaError error;
  VexaClass* classes[] = {vexa_defaults.object_class, vexa_class_create_array(vexa_defaults.int32_class, 1),
                          vexa_defaults.string_class};
  for (int i = 0; i < 3; ++i) {
    vtables[i] = vexa_class_vtable_checked(classes[i], &error);
    if (!vtables[i]) abort();
  }
}

void setup(const benchmark::State& state) {
  start_runtime();
  nursery_batches::prepare(state);
}

VexaObject* alloc(int kind) {
  switch (kind) {
    case kObject:
      return vexa_gc_alloc_obj(vtables[kObject], kSizes[kObject]);
    case kVector:
      return vexa_gc_alloc_vector(vtables[kVector], kSizes[kVector], 8);
    default:
      return vexa_gc_alloc_string(vtables[kString], kSizes[kString], 5);
  }
}

void BM_RuntimeAlloc(benchmark::State& state) {
  runtime_collector::attach_thread();
  int kind = (int)state.range(0);
  nursery_batches::run(state, kSizes[kind], [kind] { return alloc(kind); });
  state.SetLabel(kLabels[kind]);
  if (state.thread_index() != 0) vexa_thread_info_detach();
}
BENCHMARK(BM_RuntimeAlloc)->Setup(setup)->DenseRange(0, 2)->ThreadRange(1, 8)->UseRealTime();

void BM_RuntimeMalloc(benchmark::State& state) {
  size_t size = kSizes[state.range(0)];
  for (auto _ : state) {
    void* p = malloc(size);
    memset(p, 0, size);
    benchmark::DoNotOptimize(p);
    free(p);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(kLabels[state.range(0)]);
}
BENCHMARK(BM_RuntimeMalloc)->DenseRange(0, 2)->ThreadRange(1, 8)->UseRealTime();

#ifdef VEXA_BENCH_BOEHM
void BM_RuntimeBoehm(benchmark::State& state) {
  boehm_peer::alloc_loop(state, kSizes[state.range(0)], kLabels[state.range(0)]);
}
BENCHMARK(BM_RuntimeBoehm)->DenseRange(0, 2)->ThreadRange(1, 8)->UseRealTime();
#endif

}  // namespace

int main(int argc, char** argv) { return boehm_peer::main(argc, argv); }
