// The allocation loop of the collector's allocation benchmarks: the threads
// allocate about 60 % of the nursery between them, then meet and one of them
// empties it (tags cleared, no pinning, one fragment), so that no collection
// runs; the meeting and the emptying are not timed.
#pragma once

#include <benchmark/benchmark.h>
#include <stddef.h>
#include <stdint.h>

#include <barrier>
#include <memory>

#include "sgen/sgen-alloc.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-pinning.h"

namespace nursery_batches {

inline std::unique_ptr<std::barrier<>>& batch_barrier() {
  static std::unique_ptr<std::barrier<>> barrier;
  return barrier;
}

inline void empty_nursery() {
  sgen_clear_tlabs();
  sgen_init_pinning();
  sgen_pinning_setup_section(sgen_nursery_section);
  sgen_build_nursery_fragments(sgen_nursery_section);
  sgen_finish_pinning();
}

// Benchmark set-up: a barrier for this run's threads and an empty nursery.
inline void prepare(const benchmark::State& state) {
  batch_barrier() = std::make_unique<std::barrier<>>(state.threads());
  empty_nursery();
}

// Calls alloc() once per iteration for objects of `size` bytes.
template <class Alloc>
void run(benchmark::State& state, size_t size, Alloc alloc) {
  const int64_t per_batch = (int64_t)(sgen_nursery_size * 6 / 10 / state.threads() / size);
  int64_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(alloc());
    if (++n == per_batch) {
      // Neither the emptying (it stands in for a collection, which these
      // figures leave out) nor the wait for the slowest thread (which a
      // loaded machine would charge to every thread) is timed.
      state.PauseTiming();
      batch_barrier()->arrive_and_wait();
      if (state.thread_index() == 0) empty_nursery();
      batch_barrier()->arrive_and_wait();
      state.ResumeTiming();
      n = 0;
    }
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace nursery_batches
