// Object allocation, ns per object: 16, 32, 64 and 128-byte objects and
// vectors of 8 references, 1, 2, 4 and 8 threads, through sgen_alloc_obj
// (inside its critical region) and through the lock-free try alone; beside the
// Boehm collector's GC_MALLOC (thread-local allocation) when the build found
// it. Until collections exist, the threads empty the nursery together (TLABs
// ended, fragments rebuilt) after each batch of about 2.4 MB, untimed. Also the write barrier: a filtered field store and a
// card-marking store beside a plain store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <barrier>
#include <memory>

#include "sgen/sgen-alloc.h"
#include "sgen/sgen-cardtable.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-pinning.h"
#include "sgen/sgen-public.h"
#include "tests/support/fake-sgen-client.h"

#include "bench/support/boehm-peer.h"
#include "bench/support/nursery-batches.h"

namespace {

// Objects 16-128 bytes (pointer-free, size in the descriptor) and a vector of
// 8 references (32 + 64 bytes, descriptor: vector kind with references).
const fake_sgen::Class kClasses[] = {{"B", "O16", 16, 0, 0},
                                     {"B", "O32", 32, 0, 0},
                                     {"B", "O64", 64, 0, 0},
                                     {"B", "O128", 128, 0, 0},
                                     {"B", "Object[]", 0, 8, 1}};
const size_t kSizes[] = {16, 32, 64, 128, 96};
const char* const kLabels[] = {"16 B", "32 B", "64 B", "128 B", "vector of 8 refs"};
fake_sgen::VTable* vtables[5];

void start_collector() {
  static bool started;
  if (started) return;
  started = true;
  setenv("VEXA_GC_PARAMS", "major=marksweep", 1);
  sgen_gc_init();
  for (int i = 0; i < 4; ++i) vtables[i] = fake_sgen::make_vtable(&kClasses[i], kSizes[i] | 3);
  vtables[4] = fake_sgen::make_vtable(&kClasses[4], 5 | (8 << 3) | (1 << 14));
}

void setup(const benchmark::State& state) {
  start_collector();
  fake_sgen::attach_thread();
  nursery_batches::prepare(state);
}

template <bool kTryOnly>
void BM_SgenAlloc(benchmark::State& state) {
  fake_sgen::attach_thread();
  int kind = (int)state.range(0);
  GCVTable vt = vtables[kind];
  size_t size = kSizes[kind];
  nursery_batches::run(state, size,
                       [&] { return kTryOnly ? sgen_try_alloc_obj_nolock(vt, size) : sgen_alloc_obj(vt, size); });
  state.SetLabel(kLabels[kind]);
  fake_sgen::detach_thread();
}
BENCHMARK(BM_SgenAlloc<false>)->Name("BM_SgenAllocObj")->Setup(setup)->DenseRange(0, 4)->ThreadRange(1, 8)->UseRealTime();
BENCHMARK(BM_SgenAlloc<true>)->Name("BM_SgenTryAlloc")->Setup(setup)->DenseRange(0, 4)->ThreadRange(1, 8)->UseRealTime();

// The barrier: an old slot (outside the nursery) receiving an old value (the
// filter skips the card) or a young value (the card is marked).
alignas(64) GCObject* old_slots[64];
alignas(64) GCObject* old_value[2];

void BM_PlainStore(benchmark::State& state) {
  GCObject** slot = &old_slots[state.thread_index()];
  for (auto _ : state) {
    *(GCObject* volatile*)slot = (GCObject*)old_value;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainStore);

void BM_BarrierStore(benchmark::State& state) {
  start_collector();
  fake_sgen::attach_thread();
  bool young = state.range(0);
  GCObject* value = young ? (GCObject*)(sgen_nursery_start + 64) : (GCObject*)old_value;
  GCObject** slot = &old_slots[0];
  for (auto _ : state) {
    sgen_card_table_wbarrier_set_field(nullptr, slot, value);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(young ? "card-marking" : "filtered");
}
BENCHMARK(BM_BarrierStore)->Arg(0)->Arg(1);

#ifdef VEXA_BENCH_BOEHM
void BM_BoehmMalloc(benchmark::State& state) {
  int kind = (int)state.range(0);
  boehm_peer::alloc_loop(state, kSizes[kind], kLabels[kind]);
}
BENCHMARK(BM_BoehmMalloc)->DenseRange(0, 4)->ThreadRange(1, 8)->UseRealTime();
#endif
}  // namespace

int main(int argc, char** argv) { return boehm_peer::main(argc, argv); }
