// JIT-info lookup by address against libgcc's _Unwind_Find_FDE over as many
// frame descriptions registered with __register_frame: 1k, 10k and 100k
// records, 1 and 4 reader threads, while a writer keeps changing the table
// (JIT-info: inserting and removing records; libgcc: registering and
// deregistering a frame object).
#include <benchmark/benchmark.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "tests/mini/base/jit-info-support.h"

extern "C" {
// _Unwind_Find_FDE writes its result through a pointer to this struct, so the three fields must
// keep libgcc's order and size.
struct dwarf_eh_bases {
  void* tbase;
  void* dbase;
  void* func;
};
// libgcc keeps the pointer and reads the section in place, so the bytes must neither move nor die
// while registered; deregistering takes the same pointer.
void __register_frame(void* begin);
void __deregister_frame(void* begin);
const void* _Unwind_Find_FDE(void* pc, struct dwarf_eh_bases* bases);
}

namespace {

// The 0x40 bytes left free after each record are the gap where the writer puts its own records.
constexpr uintptr_t kStride = 0x100;  // records of 0xc0 bytes every 0x100
// A power of two, so that `i & (kProbes - 1)` wraps the index.
constexpr int kProbes = 1 << 16;

// The tables start 4 GiB apart. The largest spans 100000 * 0x100 = 0x186a000 bytes, so neither the
// tables nor the libgcc ranges at +0x80000000 and +0xc0000000 meet.
uintptr_t base_of(int n) { return uintptr_t{0x100000000} * (n == 1000 ? 1 : n == 10000 ? 2 : 3); }

// Each address is a random record's start plus an offset below 0xc0, so it lies in a permanent
// record and never in a gap; a null result is therefore a real miss. Seeding with n repeats the
// sequence on each run.
std::vector<uintptr_t> probes(int n) {
  std::mt19937 rng(n);
  std::vector<uintptr_t> p(kProbes);
  for (auto& a : p) a = base_of(n) + kStride * (rng() % n) + rng() % 0xc0;
  return p;
}

// ---- The JIT-info table.
struct JitTable {
  jit_info_test::PrivateTable t;
  std::vector<uintptr_t> addrs;
  // A null slot means that this gap has no record in the table now.
  std::vector<VexaJitInfo*> writer_records = std::vector<VexaJitInfo*>(512);
  explicit JitTable(int n) : addrs(probes(n)) {
    std::vector<int> order(n);
    for (int i = 0; i < n; i++) order[i] = i;
    // Records go in by a shuffled but fixed order, so the table is not built by appending at its
    // end.
    std::shuffle(order.begin(), order.end(), std::mt19937(1));
    for (int i : order) t.add(base_of(n) + kStride * i, 0xc0);
  }
};

JitTable* jit_table(int n) {
  static std::map<int, std::unique_ptr<JitTable>> tables;
  auto& slot = tables[n];
  if (!slot) slot = std::make_unique<JitTable>(n);
  return slot.get();
}

// A writer that inserts and removes records in the gaps of the table.
struct Writer {
  std::atomic<bool> stop{false};
  std::thread thread;
  template <typename Body>
  void start(Body body) {
    // `stop` must be cleared before the thread starts, or a second run would end at once.
    stop = false;
    thread = std::thread([this, body] {
      unsigned step = 0;
      while (!stop.load(std::memory_order_relaxed)) body(step++);
    });
  }
  void finish() {
    stop = true;
    // The join is needed before the next start(): assigning to a std::thread that is still
    // joinable terminates the process.
    thread.join();
  }
};

void BM_JitInfoLookup(benchmark::State& state) {
  jit_info_test::init_once();
  int n = (int)state.range(0);
  JitTable* jt = jit_table(n);
  static Writer writer;
  // Only thread 0 drives the shared writer. The benchmark loop begins and ends with a barrier
  // across threads, so the writer runs during every reader's loop.
  if (state.thread_index() == 0) {
    writer.start([jt, n](unsigned step) {
      jit_info_test::init_once();
      std::vector<VexaJitInfo*>& present = jt->writer_records;
      // 7919 is odd, so 512 consecutive steps visit each slot once (0, 239, 478, 205, ...) and the
      // next 512 undo what they did.
      int k = (int)(step * 7919u % 512u);
      if (present[k]) {
        vexa_jit_info_table_remove_from(&jt->t.ref, present[k]);
        present[k] = nullptr;
      } else {
        // Slots spread over the table: for n = 10000 the factor is 19, so slot 511 uses gap 9709.
        // The record covers 0xc0 to 0xdf of its stride and overlaps nothing.
        present[k] = jit_info_test::make_record(base_of(n) + kStride * (k * (n / 512)) + 0xc0, 0x20);
        vexa_jit_info_table_insert_into(&jt->t.ref, present[k]);
      }
      if (step % 1024 == 0) vexa_thread_hazardous_try_free_some();
    });
  }
  // Readers start 9973 probes apart, so they do not walk the same addresses in step.
  size_t i = (size_t)state.thread_index() * 9973;
  long misses = 0;
  for (auto _ : state) {
    VexaJitInfo* ji = vexa_jit_info_table_lookup(&jt->t.ref, reinterpret_cast<void*>(jt->addrs[i++ & (kProbes - 1)]));
    misses += ji == nullptr;
    benchmark::DoNotOptimize(ji);
  }
  if (state.thread_index() == 0) writer.finish();
  if (misses) state.SkipWithError("lookup missed a record");
}
BENCHMARK(BM_JitInfoLookup)->Arg(1000)->Arg(10000)->Arg(100000)->Threads(1)->Threads(4)->UseRealTime();

// ---- libgcc: one .eh_frame section of n FDEs with absolute pointers.
struct EhFrame {
  std::vector<uint8_t> bytes;
  // Little-endian, one byte at a time.
  void put(uint64_t v, int n) {
    for (int i = 0; i < n; i++) bytes.push_back((uint8_t)(v >> (8 * i)));
  }
  void put32(uint32_t v) { put(v, 4); }
  void put64(uint64_t v) { put(v, 8); }
  // Copies in host byte order, which matches put32() on little-endian amd64; the four bytes must
  // already exist.
  void patch32(size_t at, uint32_t v) { memcpy(&bytes[at], &v, 4); }
  void pad() {
    while (bytes.size() % 8 != 4) bytes.push_back(0);  // DW_CFA_nop; the next length word ends aligned
  }

  EhFrame(uintptr_t base, int n, uintptr_t stride, uint64_t size) {
    size_t cie = bytes.size();
    put32(0);
    put32(0);  // CIE id
    const uint8_t body[] = {1, 'z', 'R', 0, 1, 0x78, 16, 1, 0x00 /* absptr */, 0x0c, 7, 8, 0x90, 1};
    bytes.insert(bytes.end(), body, body + sizeof body);
    pad();
    // The length excludes its own word: the CIE has 8 + 14 bytes, padded to 28, so 24 is stored.
    patch32(cie, (uint32_t)(bytes.size() - cie - 4));
    for (int i = 0; i < n; i++) {
      size_t fde = bytes.size();
      put32(0);
      // Distance from this field back to the CIE; the first FDE starts at 28 and stores 32.
      put32((uint32_t)(fde + 4 - cie));
      put64(base + stride * i);
      put64(size);
      bytes.push_back(0);  // augmentation data length
      pad();
      patch32(fde, (uint32_t)(bytes.size() - fde - 4));
    }
    // A zero length word ends the section, and libgcc stops walking there.
    put32(0);
  }
};

struct GccFrames {
  EhFrame frame;
  std::vector<uintptr_t> addrs;
  explicit GccFrames(int n) : frame(base_of(n) + 0x80000000, n, kStride, 0xc0), addrs(probes(n)) {
    for (auto& a : addrs) a += 0x80000000;
    // Registered last, when the vector has its final size; growing it later would move the bytes
    // under libgcc.
    __register_frame(frame.bytes.data());
  }
};

GccFrames* gcc_frames(int n) {
  static std::map<int, std::unique_ptr<GccFrames>> frames;
  auto& slot = frames[n];
  if (!slot) slot = std::make_unique<GccFrames>(n);
  return slot.get();
}

void BM_UnwindFindFDE(benchmark::State& state) {
  int n = (int)state.range(0);
  GccFrames* g = gcc_frames(n);
  static Writer writer;
  if (state.thread_index() == 0) {
    writer.start([n](unsigned step) {
      static EhFrame small(base_of(n) + 0xc0000000, 4, kStride, 0x20);
      // Kept across runs, because a writer may stop with the object still registered; the next one
      // must then begin by deregistering.
      static bool registered;
      if (registered)
        __deregister_frame(small.bytes.data());
      else
        __register_frame(small.bytes.data());
      registered = !registered;
      if (step % 2 == 1) {
        // A lookup in the small object, so libgcc sorts it as it would for a real frame.
        dwarf_eh_bases bases;
        benchmark::DoNotOptimize(_Unwind_Find_FDE(reinterpret_cast<void*>(base_of(n) + 0xc0000000 + 4), &bases));
      }
    });
  }
  size_t i = (size_t)state.thread_index() * 9973;
  long misses = 0;
  for (auto _ : state) {
    dwarf_eh_bases bases;
    const void* fde = _Unwind_Find_FDE(reinterpret_cast<void*>(g->addrs[i++ & (kProbes - 1)]), &bases);
    misses += fde == nullptr;
    benchmark::DoNotOptimize(fde);
  }
  if (state.thread_index() == 0) writer.finish();
  if (misses) state.SkipWithError("lookup missed a frame");
}
BENCHMARK(BM_UnwindFindFDE)->Arg(1000)->Arg(10000)->Arg(100000)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
