// Tear-free zeroing and copying against memset and memmove, 1 KiB to 4 MiB.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>

#include "utils/gc-memfuncs.h"

namespace {

// Times one zeroing or copying call per iteration over memory that is set up before the loop and
// released after it. Each benchmark builds a Buffers for its size, repeats the call on the same
// addresses, and reports bytes per second. Buffers owns both blocks and frees them in its
// destructor, so an instance must not be copied.
struct Buffers {
  explicit Buffers(size_t size) : a((char*)aligned_alloc(64, size + 64)), b((char*)aligned_alloc(64, size + 64)) {
    // Writing both blocks here takes the page faults before timing starts, and gives the copy
    // source real pages of its own.
    memset(a, 1, size + 64);
    memset(b, 2, size + 64);
  }
  ~Buffers() {
    free(a);
    free(b);
  }
  char* a;
  char* b;
};

void BM_GcBzeroAligned(benchmark::State& state) {
  size_t size = (size_t)state.range(0);
  Buffers buf(size);
  for (auto _ : state) {
    vexa_gc_bzero_aligned(buf.a, size);
    // A compiler barrier: the stores count as observed, so zeroing the same block again cannot be
    // dropped as redundant.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)size);
}
// The range steps through the powers of 8 between its ends: 1, 4, 32 and 256 KiB, then 2 and 4
// MiB.
BENCHMARK(BM_GcBzeroAligned)->RangeMultiplier(8)->Range(1 << 10, 4 << 20);

void BM_Memset(benchmark::State& state) {
  size_t size = (size_t)state.range(0);
  Buffers buf(size);
  for (auto _ : state) {
    memset(buf.a, 0, size);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)size);
}
BENCHMARK(BM_Memset)->RangeMultiplier(8)->Range(1 << 10, 4 << 20);

void BM_GcMemmoveAligned(benchmark::State& state) {
  size_t size = (size_t)state.range(0);
  Buffers buf(size);
  for (auto _ : state) {
    vexa_gc_memmove_aligned(buf.a, buf.b, size);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)size);
}
BENCHMARK(BM_GcMemmoveAligned)->RangeMultiplier(8)->Range(1 << 10, 4 << 20);

void BM_Memmove(benchmark::State& state) {
  size_t size = (size_t)state.range(0);
  Buffers buf(size);
  for (auto _ : state) {
    memmove(buf.a, buf.b, size);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)size);
}
BENCHMARK(BM_Memmove)->RangeMultiplier(8)->Range(1 << 10, 4 << 20);

// Overlapping, destination above the source: the backward path.
void BM_GcMemmoveAlignedOverlap(benchmark::State& state) {
  size_t size = (size_t)state.range(0);
  // The destination starts 64 bytes in, so the move needs size + 64 bytes. For 1 KiB it writes
  // offsets 64 to 1087 of a 1152-byte block.
  Buffers buf(size + 64);
  for (auto _ : state) {
    vexa_gc_memmove_aligned(buf.a + 64, buf.a, size);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)size);
}
BENCHMARK(BM_GcMemmoveAlignedOverlap)->RangeMultiplier(8)->Range(1 << 10, 4 << 20);

}  // namespace

BENCHMARK_MAIN();
