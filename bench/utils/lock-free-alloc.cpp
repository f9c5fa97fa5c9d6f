// Lock-free slot allocator against glibc malloc and a mutex-guarded free list,
// 1-8 threads, same-thread alloc/free pairs with a few slots in flight.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <mutex>
#include <vector>

#include "bench/support/slot-churn.h"
#include "utils/critical-region.h"
#include "utils/hazard-pointer.h"
#include "utils/lock-free-alloc.h"

namespace {

using slot_churn::kInFlight;

// One byte written into each new slot.
void touch(void* slot) { *(volatile char*)slot = 1; }

// Shared by all threads and kept between runs. Static storage starts zeroed, so a slot_size of 0
// marks an entry that is not yet set up.
VexaLockFreeAllocSizeClass size_classes[4];
VexaLockFreeAllocator allocators[4];
// The benchmark argument is an index into this table, not a size: argument 2 means 256-byte slots.
constexpr unsigned kSlotSizes[4] = {8, 64, 256, 512};

void BM_LockFreeAlloc(benchmark::State& state) {
  // Runs on each benchmark thread at every entry, so a thread that comes back for another run
  // repeats both calls.
  vexa_thread_smr_init();
  vexa_thread_info_register_small_id();
  int which = (int)state.range(0);
  // Only thread 0 initialises, and only once per size, since the library enters this function many
  // times. Its barrier at the start of the timed loop holds the other threads until this is done.
  if (state.thread_index() == 0 && size_classes[which].slot_size == 0) {
    // The same 16384 goes with each free below, so change the two together.
    vexa_lock_free_allocator_init_size_class(&size_classes[which], kSlotSizes[which], 16384);
    vexa_lock_free_allocator_init_allocator(&allocators[which], &size_classes[which], VEXA_MEM_ACCOUNT_SGEN_INTERNAL);
  }
  slot_churn::run(
      state, [which] { return vexa_lock_free_alloc(&allocators[which]); },
      [](void* p) { vexa_lock_free_free(p, 16384); }, touch);
  state.SetLabel(std::to_string(kSlotSizes[which]) + " B");
}
// Four sizes at 1, 2, 4 and 8 threads. Wall time is used because a thread blocked on a lock uses
// no CPU time.
BENCHMARK(BM_LockFreeAlloc)->DenseRange(0, 3)->ThreadRange(1, 8)->UseRealTime();

void BM_GlibcMalloc(benchmark::State& state) {
  size_t size = kSlotSizes[state.range(0)];
  slot_churn::run(state, [size] { return malloc(size); }, free, touch);
  state.SetLabel(std::to_string(size) + " B");
}
BENCHMARK(BM_GlibcMalloc)->DenseRange(0, 3)->ThreadRange(1, 8)->UseRealTime();

// A free list of fixed-size slots under one mutex.
std::mutex list_mutex;
std::vector<void*> free_list;

void BM_MutexFreeList(benchmark::State& state) {
  size_t size = kSlotSizes[state.range(0)];
  void* slots[kInFlight] = {};
  unsigned i = 0;
  for (auto _ : state) {
    void*& slot = slots[i++ % kInFlight];
    // One acquisition covers both the release of the old slot and the taking of a new one,
    // including the malloc when the list is empty.
    std::lock_guard<std::mutex> g(list_mutex);
    // A slot pushed here is at the back of the list, so the pop below returns that same slot.
    // malloc is reached only while the ring is filling.
    if (slot) free_list.push_back(slot);
    if (free_list.empty()) {
      slot = malloc(size);
    } else {
      slot = free_list.back();
      free_list.pop_back();
    }
    *(volatile char*)slot = 1;
  }
  // The remaining slots go back to the shared list, so later runs start with them instead of
  // calling malloc.
  std::lock_guard<std::mutex> g(list_mutex);
  for (void* slot : slots)
    if (slot) free_list.push_back(slot);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::to_string(size) + " B");
}
BENCHMARK(BM_MutexFreeList)->DenseRange(0, 3)->ThreadRange(1, 8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
