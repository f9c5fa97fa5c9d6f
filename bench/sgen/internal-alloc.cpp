// The internal allocator against the lock-free slot allocator it wraps
// (same slot and block sizes): alloc/free pairs with a few slots in flight,
// 1 and 8 threads. The malloc rows of the same workload are in malloc.cpp.
// The lock-free rows come twice: as the allocator unmaps its empty blocks
// (BM_LockFreeAlloc) and as the internal allocator sets it up, keeping them
// mapped (BM_LockFreeAllocKeptBlocks); with small blocks under contention the
// two differ by more than the wrapper's own work.
#include <benchmark/benchmark.h>

#include <mutex>
#include <string>

#include "sgen/sgen-internal.h"
#include "tests/support/fake-sgen-client.h"
#include "utils/lock-free-alloc.h"

namespace {

constexpr int kInFlight = 16;
constexpr size_t kSizes[] = {16, 64, 248, 1016};
// Fixed internal types used only here.
constexpr int kTypes[] = {INTERNAL_MEM_BRIDGE_DATA, INTERNAL_MEM_BRIDGE_HASH_TABLE_ENTRY,
                          INTERNAL_MEM_BRIDGE_ALIVE_HASH_TABLE_ENTRY, INTERNAL_MEM_TARJAN_BRIDGE_HASH_TABLE_ENTRY};

VexaLockFreeAllocSizeClass size_classes[4];
VexaLockFreeAllocator allocators[4];
VexaLockFreeAllocator keeping_allocators[4];

void setup() {
  static std::once_flag once;
  fake_sgen::init_thread();
  std::call_once(once, [] {
    for (int i = 0; i < 4; ++i) {
      sgen_register_fixed_internal_mem_type(kTypes[i], kSizes[i]);
      vexa_lock_free_allocator_init_size_class(&size_classes[i], (unsigned)kSizes[i],
                                               (unsigned)sgen_internal_block_size(kSizes[i]));
      vexa_lock_free_allocator_init_allocator(&allocators[i], &size_classes[i], VEXA_MEM_ACCOUNT_SGEN_INTERNAL);
      vexa_lock_free_allocator_init_allocator(&keeping_allocators[i], &size_classes[i],
                                              VEXA_MEM_ACCOUNT_SGEN_INTERNAL);
      vexa_lock_free_allocator_keep_empty_blocks(&keeping_allocators[i], LOCK_FREE_ALLOC_MAX_KEPT_BLOCKS);
    }
  });
}

void BM_SgenInternalAlloc(benchmark::State& state) {
  setup();
  int which = (int)state.range(0);
  void* slots[kInFlight] = {};
  unsigned i = 0;
  for (auto _ : state) {
    void*& slot = slots[i++ % kInFlight];
    sgen_free_internal(slot, kTypes[which]);
    slot = sgen_alloc_internal(kTypes[which]);
  }
  for (void* slot : slots) sgen_free_internal(slot, kTypes[which]);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::to_string(kSizes[which]) + " B");
}
BENCHMARK(BM_SgenInternalAlloc)->DenseRange(0, 3)->Threads(1)->Threads(8)->UseRealTime();

void lock_free_churn(benchmark::State& state, VexaLockFreeAllocator* heaps) {
  setup();
  int which = (int)state.range(0);
  size_t block = size_classes[which].block_size;
  void* slots[kInFlight] = {};
  unsigned i = 0;
  for (auto _ : state) {
    void*& slot = slots[i++ % kInFlight];
    if (slot) vexa_lock_free_free(slot, block);
    slot = vexa_lock_free_alloc(&heaps[which]);
    *(volatile char*)slot = 0;
  }
  for (void* slot : slots)
    if (slot) vexa_lock_free_free(slot, block);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::to_string(kSizes[which]) + " B");
}

void BM_LockFreeAlloc(benchmark::State& state) { lock_free_churn(state, allocators); }
BENCHMARK(BM_LockFreeAlloc)->DenseRange(0, 3)->Threads(1)->Threads(8)->UseRealTime();

void BM_LockFreeAllocKeptBlocks(benchmark::State& state) { lock_free_churn(state, keeping_allocators); }
BENCHMARK(BM_LockFreeAllocKeptBlocks)->DenseRange(0, 3)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
