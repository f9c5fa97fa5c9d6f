// The mark-sweep heap: size classes, block allocation and its fallback, the
// sweep of hand-set mark bits under the four lazy/concurrent settings, the
// evacuation choice, the release of empty blocks and their reuse, and
// pointer queries.
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <vector>

#include "sgen/sgen-internal.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-marksweep.h"
#include "sgen/sgen-memory-governor.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-workers.h"
#include "tests/sgen/heap/heap-test-support.h"
#include "utils/valloc.h"

namespace {

using namespace sgen::ms;
using heap_test::vtable_of_size;

// The tests share one process-wide heap, so each test that allocates here finishes by passing its
// objects as dead to mark_everything_but and calling sweep_and_wait. Later tests count blocks and
// expect consecutive slots, and leftovers would upset both.
class MarkSweepTest : public HeapTest {
 protected:
  // The sweep options outlive a test, so both are switched back on here, whatever combination the
  // test ended with.
  void TearDown() override {
    sgen_marksweep_handle_gc_param("lazy-sweep");
    sgen_marksweep_handle_gc_param("concurrent-sweep");
    HeapTest::TearDown();
  }
};

// What a major collection's start and marking would leave: every block
// marking, every allocated slot marked except those in `dead`.
void mark_everything_but(const std::set<char*>& dead) {
  // Any sweep still running must end before the walk, since the loop rewrites block states and
  // mark bits that a sweep also uses.
  major_finish_sweep_checking();
  finish_sweeping();
  foreach_block([&](MarkSweepBlock* block, void**) {
    // Under lazy sweeping a block can still be waiting for its sweep. Storing BLOCK_MARKING over
    // that state would lose the pending work, so the block is swept first.
    sweep_block(block);
    block->state.store(BLOCK_MARKING);
    for (size_t i = 0; i < block_slots(block); ++i) {
      char* slot = block_obj(block, i);
      // Free slots are skipped, so `dead` may name slots that an earlier sweep has already freed.
      // A dead object is simply one that gets no mark.
      if (slot_is_allocated(block, slot) && !dead.count(slot)) mark_bit_set(slot);
    }
  });
  // Stored last, once all marks are in place, so that the major_sweep call in sweep_and_wait finds
  // a sweep to do.
  sweep_state.store(SWEEP_PENDING);
}

// The ASSERT leaves just this helper when it fails; the calling test records the failure and
// carries on.
void sweep_and_wait() {
  major_sweep();
  major_finish_sweep_checking();
  ASSERT_TRUE(major_have_swept());
}

// Returns the objects in allocation order. Tests map an index to a slot by it: with 7 slots per
// block, objs[6] is the last slot of the first block and objs[7] the first of the next.
std::vector<char*> alloc_mature(size_t size, size_t count) {
  std::vector<char*> objs;
  for (size_t i = 0; i < count; ++i) objs.push_back((char*)sgen_alloc_obj_mature(vtable_of_size(size), size));
  return objs;
}

// A request gets the smallest class that holds it: 17 goes to 24, and 248 goes to 256 because the
// class below is 200. Zero still gets the smallest class, 16.
TEST_F(MarkSweepTest, SizeClasses) {
  const int expected[] = {16,  24,  32,  40,  48,  56,   64,   80,   96,   128,  160,  200,  256,
                          328, 408, 512, 664, 840, 1072, 1336, 1784, 2296, 2680, 4016, 5360, 8000};
  // An ASSERT, because the loop below indexes both tables up to 25.
  ASSERT_EQ(num_block_obj_sizes, 26);
  for (int i = 0; i < 26; ++i) EXPECT_EQ(block_obj_sizes[i], expected[i]) << i;
  struct {
    size_t request;
    int slot;
  } lookups[] = {{0, 16}, {16, 16}, {17, 24}, {248, 256}, {249, 256}, {7999, 8000}, {8000, 8000}};
  for (auto& l : lookups) EXPECT_EQ(block_obj_sizes[block_obj_size_index(l.request)], l.slot) << l.request;
  // Two slots per block for the largest class. The tests that use up blocks with 8000-byte objects
  // depend on this.
  EXPECT_EQ(kBlockFree / 8000, 2u);
}

TEST_F(MarkSweepTest, NewBlockTakesItsLastSlotOffTheList) {
  // Three objects fill the block exactly, so the third takes the last slot. That must leave
  // free_list null and unlink the block from its class's list, or the next allocation would find a
  // block with nothing to give.
  std::vector<char*> objs = alloc_mature(5360, 3);  // 3 slots per block
  MarkSweepBlock* block = block_for(objs[0]);
  EXPECT_EQ(block_for(objs[2]), block);
  EXPECT_EQ(block->state.load(), BLOCK_SWEPT);
  EXPECT_EQ(block->is_to_space, 0);
  EXPECT_EQ(block->free_list, nullptr);
  EXPECT_EQ(block->next_free, nullptr);
  EXPECT_NE(free_block_lists[0][block->obj_size_index].load(), block);
  // The slot's other words are zero; the first is the vtable.
  EXPECT_EQ(*(void**)objs[1], vtable_of_size(5360));
  EXPECT_EQ(((void**)objs[1])[1], nullptr);
  mark_everything_but({objs.begin(), objs.end()});
  sweep_and_wait();
}

// Being inside a block, being inside a slot, being a valid object and being live are four separate
// answers. The header and the unused tail belong to the block but have no object start.
TEST_F(MarkSweepTest, PointerQueries) {
  char* obj = alloc_mature(8000, 1)[0];
  MarkSweepBlock* block = block_for(obj);
  struct {
    char* ptr;
    bool in_block, has_start;
  } cases[] = {
      {obj, true, true},
      {obj + 7999, true, true},
      {(char*)block + 8, true, false},                 // header
      {(char*)block + kBlockSize - 40, true, false},   // unused tail of an 8000-byte class
      {(char*)&block, false, false},  // not in the heap
  };
  for (auto& c : cases) {
    // Both outputs start with the opposite of what a miss or an unpinned block should give, so a
    // call that wrote nothing would fail the checks.
    char* start = (char*)1;
    bool pinned = true;
    EXPECT_EQ(ptr_is_in_major_block(c.ptr, &start, &pinned), c.in_block) << (void*)c.ptr;
    if (!c.in_block) continue;
    EXPECT_EQ(start != nullptr, c.has_start);
    EXPECT_FALSE(pinned);
  }
  EXPECT_TRUE(sgen_major_collector.is_valid_object(obj));
  EXPECT_FALSE(sgen_major_collector.is_valid_object(obj + 8));
  // The object is allocated and therefore valid, but nothing has marked it yet, so it does not
  // count as live.
  EXPECT_FALSE(sgen_major_collector.is_object_live((GCObject*)obj));
  mark_everything_but({obj});
  sweep_and_wait();
  EXPECT_FALSE(sgen_major_collector.is_valid_object(obj));
}

// All four settings must give the same visible result. Each pass ends by freeing its objects, so
// the next one starts again with two fresh blocks.
TEST_F(MarkSweepTest, SweepUnderEveryLazyAndConcurrentSetting) {
  struct Setting {
    const char* lazy;
    const char* concurrent;
  } settings[] = {{"lazy-sweep", "concurrent-sweep"},
                  {"lazy-sweep", "no-concurrent-sweep"},
                  {"no-lazy-sweep", "concurrent-sweep"},
                  {"no-lazy-sweep", "no-concurrent-sweep"}};
  for (const Setting& s : settings) {
    SCOPED_TRACE(testing::Message() << s.lazy << "," << s.concurrent);
    sgen_marksweep_handle_gc_param(s.lazy);
    sgen_marksweep_handle_gc_param(s.concurrent);
    // Two blocks of the 2296 class (7 slots each): the first keeps slots 0
    // and 3, the second dies whole.
    std::vector<char*> objs = alloc_mature(2296, 14);
    // Guards the layout that the rest of the pass assumes: slots 0 to 6 in one block, the next
    // seven in another.
    ASSERT_EQ(block_for(objs[0]), block_for(objs[6]));
    ASSERT_NE(block_for(objs[0]), block_for(objs[7]));
    MarkSweepBlock* live = block_for(objs[0]);
    MarkSweepBlock* dead = block_for(objs[7]);
    std::set<char*> dead_objs(objs.begin(), objs.end());
    dead_objs.erase(objs[0]);
    dead_objs.erase(objs[3]);
    // Taken before the sweep because the checks are relative: the dead block leaves the section
    // count and joins the empty count, one down and one up.
    size_t sections = num_major_sections.load(), empty = num_empty_blocks.load();
    mark_everything_but(dead_objs);
    sweep_and_wait();
    EXPECT_EQ(num_major_sections.load(), sections - 1);
    EXPECT_EQ(num_empty_blocks.load(), empty + 1);
    EXPECT_FALSE(block_index_contains(dead));
    EXPECT_EQ(dead->free_list, nullptr);  // zeroed whole
    EXPECT_EQ(dead->mark_words[0], 0u);
    EXPECT_EQ(live->nused, 2);
    // Freed slots are zeroed and handed out again in address order.
    char* next = (char*)sgen_alloc_obj_mature(vtable_of_size(2296), 2296);
    // Slots 0 and 3 survive, so slot 1 is the lowest free one.
    EXPECT_EQ(next, objs[1]);
    EXPECT_EQ(((void**)objs[2])[1], nullptr);
    EXPECT_EQ(*(void**)objs[0], vtable_of_size(2296));
    // Checked after the allocation, since a lazy sweep may leave the block unswept until a slot is
    // wanted from it.
    EXPECT_EQ(live->state.load(), BLOCK_SWEPT);
    std::set<char*> all(objs.begin(), objs.end());
    all.insert(next);
    mark_everything_but(all);
    sweep_and_wait();
  }
}

// Both passes leave 7 of 12 slots in use, about 58%, so the number of blocks alone decides: 35
// live objects in five blocks do not select the class, 42 in six do.
TEST_F(MarkSweepTest, EvacuationNeedsSixBlocksBelowTheThreshold) {
  sgen_marksweep_handle_gc_param("no-concurrent-sweep");
  for (size_t blocks : {5, 6}) {
    SCOPED_TRACE(blocks);
    // Blocks of 10 slots (1336-byte class holds 12; 60% use keeps 7 of 12).
    std::vector<char*> objs = alloc_mature(1336, blocks * 12);
    std::set<char*> dead;
    // The index modulo 12 is the slot within its block, so slots 7 to 11 die in every block and
    // none becomes empty.
    for (size_t i = 0; i < objs.size(); ++i)
      if (i % 12 >= 7) dead.insert(objs[i]);
    mark_everything_but(dead);
    sweep_and_wait();
    int index = block_obj_size_index(1336);
    EXPECT_EQ(evacuate_block_obj_sizes[index] != 0, blocks == 6);
    mark_everything_but({objs.begin(), objs.end()});
    sweep_and_wait();
  }
}

// A worker's own free-block lists before a collection: the evacuation clear
// drops the heads of evacuated classes only and refuses a head that still
// links to another block; the sweep's clear drops every head.
TEST_F(MarkSweepTest, WorkerFreeBlockListsClearedForEvacuation) {
  size_t heads = (size_t)kNumBlockKinds * (size_t)num_block_obj_sizes;
  // One flat array stands for all kinds: the head of a class is at kind * num_block_obj_sizes +
  // index. With 26 classes, kind 1 and index 5 give 31.
  std::vector<std::atomic<MarkSweepBlock*>> lists(heads);
  std::vector<MarkSweepBlock> blocks(2);
  // These are bare headers without a heap block behind them. Zeroing makes next_free null, which
  // the evacuation clear requires of a head.
  memset((void*)blocks.data(), 0, sizeof(MarkSweepBlock) * blocks.size());
  SgenWorkerData worker{};
  worker.block_free_lists = lists.data();
  int evacuated = block_obj_size_index(1336), kept = block_obj_size_index(64);
  // The evacuation table is global and the sweep writes it, so the test works on its own values
  // and puts the saved ones back at the end.
  std::vector<int> saved(evacuate_block_obj_sizes, evacuate_block_obj_sizes + num_block_obj_sizes);
  std::fill(evacuate_block_obj_sizes, evacuate_block_obj_sizes + num_block_obj_sizes, 0);
  evacuate_block_obj_sizes[evacuated] = 1;
  auto head = [&](int kind, int index) -> std::atomic<MarkSweepBlock*>& {
    return lists[(size_t)kind * (size_t)num_block_obj_sizes + (size_t)index];
  };
  for (int kind = 0; kind < kNumBlockKinds; ++kind) {
    head(kind, evacuated).store(&blocks[0]);
    head(kind, kept).store(&blocks[1]);
  }
  sgen_worker_clear_free_block_lists_evac(&worker);
  for (int kind = 0; kind < kNumBlockKinds; ++kind) {
    EXPECT_EQ(head(kind, evacuated).load(), nullptr) << kind;
    EXPECT_EQ(head(kind, kept).load(), &blocks[1]) << kind;
  }
  sgen_worker_clear_free_block_lists(&worker);
  for (auto& h : lists) EXPECT_EQ(h.load(), nullptr);

  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The linked head is put in the class that is not evacuated, so the check must cover heads that
  // the clear would otherwise leave alone.
  blocks[1].next_free = &blocks[0];
  head(0, kept).store(&blocks[1]);
  EXPECT_DEATH(sgen_worker_clear_free_block_lists_evac(&worker), "Why do we have linked free blocks on the workers");
  std::copy(saved.begin(), saved.end(), evacuate_block_obj_sizes);
}

TEST_F(MarkSweepTest, BlockRunsFallBackWhenTheSystemRefuses) {
  // Use up the empty blocks, then allow only a two-block run.
  return_unused_released_blocks();
  std::vector<char*> objs;
  while (num_empty_blocks.load() > 0) objs.push_back(alloc_mature(8000, 1)[0]);
  uint64_t allocated = stat_major_blocks_alloced;
  // Room for three blocks and one byte beyond the present total: larger runs are refused and a run
  // of two succeeds.
  vexa_valloc_set_limit(vexa_valloc_get_total_allocation_count() + 3 * kBlockSize + 1);
  // Two allocations, because the last block taken by the loop may still have one of its two slots
  // free. The second then has to get a new block, which leaves the other block of the run on the
  // empty list.
  objs.push_back(alloc_mature(8000, 1)[0]);
  objs.push_back(alloc_mature(8000, 1)[0]);
  // The limit applies to the whole process; left in place it would refuse later tests their
  // memory.
  vexa_valloc_set_limit(0);
  EXPECT_EQ(stat_major_blocks_alloced - allocated, 2u);
  EXPECT_EQ(num_empty_blocks.load(), 1u);
  mark_everything_but({objs.begin(), objs.end()});
  sweep_and_wait();
}

TEST_F(MarkSweepTest, RefusalOfASingleBlockIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement runs in a child process, so the lowered limit and the used-up blocks never reach
  // this one. Exit code 1 means an orderly exit, not a signal.
  EXPECT_EXIT(
      {
        return_unused_released_blocks();
        while (num_empty_blocks.load() > 0) alloc_mature(8000, 1);
        vexa_valloc_set_limit(vexa_valloc_get_total_allocation_count() + 1);
        alloc_mature(8000, 2);
      },
      testing::ExitedWithCode(1), "could not allocate .* bytes of memory for major heap section");
}

// Empty blocks released in runs: the test swaps in its own empty list.
struct EmptyListSwap {
  // List and count are swapped in two separate steps, so no sweep may be running. Tests therefore
  // turn concurrent sweeping off and finish the current sweep first.
  MarkSweepBlock* saved_head = empty_blocks.exchange(nullptr);
  size_t saved_count = num_empty_blocks.exchange(0);
  ~EmptyListSwap() {
    MarkSweepBlock* rest = empty_blocks.exchange(saved_head);
    for (MarkSweepBlock* b = rest; b;) {  // anything left goes back too
      // The link to the next block is the block's first word, which push_empty_block overwrites,
      // so it is read beforehand.
      MarkSweepBlock* next = *(MarkSweepBlock**)b;
      push_empty_block(b);
      b = next;
    }
    // The count still holds the number of blocks left over, so the saved count is added, not
    // stored: 3 left over and 5 saved give 8.
    num_empty_blocks.fetch_add(saved_count);
  }
};

TEST_F(MarkSweepTest, EmptyBlocksAreReleasedInRuns) {
  sgen_marksweep_handle_gc_param("no-concurrent-sweep");
  major_finish_sweep_checking();
  {
    EmptyListSwap swap;
    auto* run = (char*)sgen_alloc_os_memory_aligned(40 * kBlockSize, kBlockSize, SGEN_ALLOC_HEAP | SGEN_ALLOC_ACTIVATE, "test",
                                                    VEXA_MEM_ACCOUNT_SGEN_MARKSWEEP);
    // Pushed from the highest address down, so that the list starts at the lowest. The count is
    // not kept by the push and is set by hand afterwards.
    for (int i = 39; i >= 0; --i) push_empty_block((MarkSweepBlock*)(run + i * kBlockSize));
    num_empty_blocks.store(40);
    uint64_t ideal = stat_major_blocks_freed_ideal, less = stat_major_blocks_freed_less_ideal;
    major_free_swept_blocks(0);
    // With a reserve of 0 all 40 blocks go: 32 are counted as ideal and the other 8 as less ideal.
    EXPECT_EQ(stat_major_blocks_freed_ideal - ideal, 32u);
    EXPECT_EQ(stat_major_blocks_freed_less_ideal - less, 8u);
    EXPECT_EQ(num_empty_blocks.load(), 0u);
    EXPECT_EQ(empty_blocks.load(), nullptr);
  }
  {
    // Three scattered blocks, reserve 1, more blocks in use than empty: none go.
    std::vector<char*> objs;
    while (num_major_sections.load() < 10) objs.push_back(alloc_mature(8000, 1)[0]);
    auto* run = (char*)sgen_alloc_os_memory_aligned(5 * kBlockSize, kBlockSize, SGEN_ALLOC_HEAP | SGEN_ALLOC_ACTIVATE, "test",
                                                    VEXA_MEM_ACCOUNT_SGEN_MARKSWEEP);
    // Giving back blocks 1 and 3 leaves 0, 2 and 4 without neighbours, so they cannot form a
    // longer run.
    sgen_free_os_memory(run + kBlockSize, kBlockSize, SGEN_ALLOC_HEAP, VEXA_MEM_ACCOUNT_SGEN_MARKSWEEP);
    sgen_free_os_memory(run + 3 * kBlockSize, kBlockSize, SGEN_ALLOC_HEAP, VEXA_MEM_ACCOUNT_SGEN_MARKSWEEP);
    {
      EmptyListSwap swap;
      for (int i : {0, 2, 4}) push_empty_block((MarkSweepBlock*)(run + i * kBlockSize));
      num_empty_blocks.store(3);
      // The reserve alone would let two of the three go. They stay because at least 10 sections
      // are in use against 3 empty blocks.
      major_free_swept_blocks(1);
      EXPECT_EQ(num_empty_blocks.load(), 3u);
    }
    // Runs after the swap has ended, so the blocks emptied by this sweep land on the real list,
    // next to the three handed back.
    mark_everything_but({objs.begin(), objs.end()});
    sweep_and_wait();
  }
}

// Released blocks stay mapped until the next release: a block needed before
// it comes from them, and those still unused then go back to the system.
TEST_F(MarkSweepTest, ReleasedBlocksAreReusedUntilTheNextRelease) {
  sgen_marksweep_handle_gc_param("no-concurrent-sweep");
  major_finish_sweep_checking();
  // Blocks released by earlier tests go back now; otherwise they would be in the baseline and a
  // later release would push the count below it.
  return_unused_released_blocks();
  // No empty block and no free 8000-byte slot left: the next one needs a block.
  const int index = block_obj_size_index(8000);
  auto free_slot_left = [&] {
    for (auto* lists : free_block_lists)
      if (lists[index].load()) return true;
    return false;
  };
  std::vector<char*> objs;
  while (num_empty_blocks.load() > 0 || free_slot_left()) objs.push_back(alloc_mature(8000, 1)[0]);
  auto heap_mapped = [] { return vexa_valloc_get_allocation_count(VEXA_MEM_ACCOUNT_SGEN_MARKSWEEP); };
  const uint64_t mapped = heap_mapped();
  // The pass without reuse comes first because it returns all four blocks and so restores the
  // baseline for the second pass.
  for (bool reuse : {false, true}) {
    SCOPED_TRACE(reuse);
    char* run;
    {
      EmptyListSwap swap;
      run = (char*)sgen_alloc_os_memory_aligned(4 * kBlockSize, kBlockSize, SGEN_ALLOC_HEAP | SGEN_ALLOC_ACTIVATE,
                                                "test", VEXA_MEM_ACCOUNT_SGEN_MARKSWEEP);
      for (int i = 3; i >= 0; --i) push_empty_block((MarkSweepBlock*)(run + i * kBlockSize));
      num_empty_blocks.store(4);
      major_free_swept_blocks(0);
      EXPECT_EQ(num_empty_blocks.load(), 0u);
    }
    // The blocks have left the empty list but are still mapped, so the release has not yet lowered
    // the figure.
    EXPECT_EQ(heap_mapped(), mapped + 4 * kBlockSize);
    if (reuse) {
      objs.push_back(alloc_mature(8000, 1)[0]);
      EXPECT_GE(objs.back(), run);
      EXPECT_LT(objs.back(), run + 4 * kBlockSize);
      EXPECT_EQ(heap_mapped(), mapped + 4 * kBlockSize);
    } else {
      EmptyListSwap swap;
      // The swapped-in list is empty, so this call has nothing new to release and just returns the
      // four blocks of the previous one.
      major_free_swept_blocks(0);
      EXPECT_EQ(heap_mapped(), mapped);
    }
  }
  mark_everything_but({objs.begin(), objs.end()});
  sweep_and_wait();
}

// A release keeps up to its reserve of the blocks released before mapped
// (the lowest addresses); the preparation after a collection fills the empty
// list from them first, then from fresh runs whose pages it has touched, up
// to a nursery's worth of blocks.
TEST_F(MarkSweepTest, ReleasedBlocksUpToTheReserveFeedThePreparedBlocks) {
  sgen_marksweep_handle_gc_param("no-concurrent-sweep");
  major_finish_sweep_checking();
  return_unused_released_blocks();
  auto heap_mapped = [] { return vexa_valloc_get_allocation_count(VEXA_MEM_ACCOUNT_SGEN_MARKSWEEP); };
  const uint64_t mapped = heap_mapped();
  EmptyListSwap swap;
  auto* run = (char*)sgen_alloc_os_memory_aligned(4 * kBlockSize, kBlockSize, SGEN_ALLOC_HEAP | SGEN_ALLOC_ACTIVATE,
                                                  "test", VEXA_MEM_ACCOUNT_SGEN_MARKSWEEP);
  for (int i = 3; i >= 0; --i) push_empty_block((MarkSweepBlock*)(run + i * kBlockSize));
  num_empty_blocks.store(4);
  major_free_swept_blocks(0);
  ASSERT_EQ(num_empty_blocks.load(), 0u);
  // The first release set all four blocks aside. This one may keep three of them, so one block is
  // unmapped.
  major_free_swept_blocks(3);
  EXPECT_EQ(heap_mapped(), mapped + 3 * kBlockSize);

  sgen_major_collector.prepare_blocks();
  // The division rounds down; the extra block covers the remainder.
  const size_t wanted = sgen_nursery_size / kBlockFree + 1;
  EXPECT_GE(num_empty_blocks.load(), wanted);
  std::set<char*> reused;
  const size_t page = (size_t)sysconf(_SC_PAGESIZE);
  std::vector<unsigned char> present(kBlockSize / page);
  for (MarkSweepBlock* b = empty_blocks.load(); b; b = *(MarkSweepBlock**)b) {
    if ((char*)b >= run && (char*)b < run + 4 * kBlockSize) {
      reused.insert((char*)b);
      continue;
    }
    // mincore reports one byte per page, with the lowest bit set when the page is resident. Fresh
    // blocks must already be resident, so that their first use does not fault.
    ASSERT_EQ(mincore(b, kBlockSize, present.data()), 0);
    for (unsigned char p : present) EXPECT_TRUE(p & 1) << (void*)b;
  }
  EXPECT_EQ(reused, (std::set<char*>{run, run + kBlockSize, run + 2 * kBlockSize}));
  sgen_major_collector.prepare_blocks();  // enough ready: nothing more mapped
  // Of the n blocks on the list, 3 were mapped before and n - 3 are fresh. Anything mapped by the
  // second call without being listed would break the equality.
  EXPECT_EQ(heap_mapped(), mapped + 3 * kBlockSize + (num_empty_blocks.load() - 3) * kBlockSize);
}

TEST_F(MarkSweepTest, OptionsAndQueries) {
  EXPECT_EQ(sgen_major_collector.section_size, kBlockSize);
  EXPECT_NE(sgen_major_collector.scan_card_table, nullptr);
  // start_collector selects major=marksweep, and under that choice the concurrent start operations
  // stay empty.
  EXPECT_EQ(sgen_major_collector.major_ops_concurrent_start.copy_or_mark_object, nullptr);
  EXPECT_EQ(sgen_major_collector.get_and_reset_num_major_objects_marked(), 0);
  float saved = evacuation_threshold;
  // The option is recognised by its name, so a value that is no number still returns true and
  // leaves a threshold of 0. The value is a percentage: 100 becomes 1.0.
  EXPECT_TRUE(sgen_marksweep_handle_gc_param("evacuation-threshold=abc"));
  EXPECT_EQ(evacuation_threshold, 0.0f);
  EXPECT_TRUE(sgen_marksweep_handle_gc_param("evacuation-threshold=100"));
  EXPECT_EQ(evacuation_threshold, 1.0f);
  evacuation_threshold = saved;
  EXPECT_FALSE(sgen_marksweep_handle_gc_param("lazy-sweeps"));
  size_t before = (size_t)sgen_major_collector.get_used_size();
  std::vector<char*> objs = alloc_mature(200, 3);
  // 200 is itself a size class, so three objects add exactly 600 bytes with no rounding.
  EXPECT_EQ((size_t)sgen_major_collector.get_used_size(), before + 600);
  mark_everything_but({objs.begin(), objs.end()});
  sweep_and_wait();
  EXPECT_EQ((size_t)sgen_major_collector.get_used_size(), before);
}

}  // namespace
