// Multi-threaded allocation (also run under ThreadSanitizer): eight threads
// allocate through the lock-free path, TLAB refills, large and pinned
// objects, with no two objects overlapping and every reserved byte in the
// memory governor's ledger; and allocation racing the sweep thread.
#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include "sgen/sgen-los.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-marksweep.h"
#include "sgen/sgen-memory-governor.h"
#include "tests/sgen/heap/heap-test-support.h"
#include "tests/sgen/heap/stress/sweep-everything.h"

namespace {

using heap_test::vtable_of_size;

struct Allocation {
  char* start;
  size_t size;
};

// Both tests start from an empty heap: nothing in the large-object space,
// every major block swept; and leave one behind.
class HeapStressTest : public HeapTest {
 protected:
  void TearDown() override {
    heap_test::sweep_everything();
    HeapTest::TearDown();
  }
};

TEST_F(HeapStressTest, EightThreadsAllocateWithoutOverlap) {
  constexpr int kThreads = 8;
  // A sequence of sizes per thread: small TLAB objects, objects placed alone,
  // large and pinned objects. About 400 KB of nursery per thread.
  const size_t sizes[] = {16, 24, 40, 64, 128, 200, 704, 4104, 9000, 16, 32};
  std::vector<std::vector<Allocation>> per_thread(kThreads);
  uint64_t detached_before = sgen_get_total_allocated_bytes(false);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      fake_sgen::attach_thread();
      for (int i = 0; i < 300; ++i) {
        size_t size = sizes[(i + t) % std::size(sizes)];
        bool pinned = i % 50 == 7;
        GCObject* obj = pinned ? sgen_alloc_obj_pinned(vtable_of_size(size), size)
                               : sgen_alloc_obj(vtable_of_size(size), size);
        ASSERT_NE(obj, nullptr);
        per_thread[t].push_back({(char*)obj, SGEN_ALIGN_UP(size)});
      }
      fake_sgen::detach_thread();
    });
  for (auto& th : threads) th.join();

  std::vector<Allocation> all;
  uint64_t bytes = 0;
  for (auto& v : per_thread)
    for (auto& a : v) {
      all.push_back(a);
      bytes += a.size;
    }
  std::sort(all.begin(), all.end(), [](const Allocation& a, const Allocation& b) { return a.start < b.start; });
  for (size_t i = 1; i < all.size(); ++i)
    ASSERT_LE(all[i - 1].start + all[i - 1].size, all[i].start) << "objects overlap";
  // Every byte allocated is counted once in the detached threads' sum.
  EXPECT_EQ(sgen_get_total_allocated_bytes(false) - detached_before, bytes);
  // The governor's ledger: the nursery, every block in use, all LOS memory.
  EXPECT_EQ(sgen_memgov_allocated_heap(), sgen_nursery_max_size +
                                              sgen_major_collector.get_num_major_sections() * sgen_major_collector.section_size +
                                              sgen_los_memory_usage_total);
}

TEST_F(HeapStressTest, AllocationRacesTheSweepThread) {
  using namespace sgen::ms;
  constexpr size_t kSize = 512;  // 31 slots per block
  std::vector<char*> objs;
  for (int i = 0; i < 31 * 40; ++i) objs.push_back((char*)sgen_alloc_obj_mature(vtable_of_size(kSize), kSize));
  // Everything marking; every third object of the 40 blocks stays alive.
  major_finish_sweep_checking();
  finish_sweeping();
  std::set<char*> live;
  foreach_block([&](MarkSweepBlock* block, void**) {
    sweep_block(block);
    block->state.store(BLOCK_MARKING);
    for (size_t i = 0; i < block_slots(block); ++i) {
      char* slot = block_obj(block, i);
      if (!slot_is_allocated(block, slot)) continue;
      bool ours = block->obj_size == kSize;
      if (!ours || i % 3 == 0) {
        mark_bit_set(slot);
        if (ours) live.insert(slot);
      }
    }
  });
  sweep_state.store(SWEEP_PENDING);
  major_sweep();  // the sweep thread checks and sweeps while threads allocate

  std::vector<std::vector<char*>> got(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      fake_sgen::attach_thread();
      for (int i = 0; i < 200; ++i) got[t].push_back((char*)sgen_alloc_obj_mature(vtable_of_size(kSize), kSize));
      fake_sgen::detach_thread();
    });
  for (auto& th : threads) th.join();
  major_finish_sweep_checking();
  finish_sweeping();
  std::set<char*> handed;
  for (auto& v : got)
    for (char* p : v) {
      ASSERT_NE(p, nullptr);
      EXPECT_FALSE(live.count(p)) << "a live object's slot was handed out";
      EXPECT_TRUE(handed.insert(p).second) << "a slot was handed out twice";
      EXPECT_EQ(*(void**)p, vtable_of_size(kSize));
    }
}

}  // namespace
