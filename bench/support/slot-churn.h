// The allocation loop the allocator benchmarks share: a ring of 16 slots in
// flight; each iteration frees the oldest block of the ring and allocates a
// new one in its place, then touches it. Peers run the same loop with their
// own allocate, free and touch.
#pragma once

#include <benchmark/benchmark.h>

namespace slot_churn {

constexpr int kInFlight = 16;

template <class Alloc, class Free, class Touch>
void run(benchmark::State& state, Alloc alloc, Free release, Touch touch) {
  void* slots[kInFlight] = {};
  unsigned i = 0;
  for (auto _ : state) {
    void*& slot = slots[i++ % kInFlight];
    if (slot) release(slot);
    slot = alloc();
    touch(slot);
  }
  for (void* slot : slots)
    if (slot) release(slot);
  state.SetItemsProcessed(state.iterations());
}

}  // namespace slot_churn
