// What parallel workers of a minor collection share (also run under
// ThreadSanitizer): major-heap slots handed out through per-worker free-block
// lists never overlap, and workers racing to copy the same nursery objects
// leave exactly one surviving copy per object, queued once, with every loser's
// slot zeroed; when the major heap has no room the object is pinned in place
// by one of them instead of being copied to nowhere, also a major-heap object
// of an evacuated block, which is then marked once and untagged after the
// workers are joined.
#include <algorithm>
#include <thread>
#include <vector>

#include "sgen/sgen-copy-object.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-marksweep.h"
#include "sgen/sgen-minor-collector.h"
#include "sgen/sgen-pinning.h"
#include "tests/sgen/heap/heap-test-support.h"
#include "tests/sgen/heap/stress/sweep-everything.h"

extern "C" void sgen_reset_pinned_from_failed_allocation(void);
extern "C" size_t sgen_objects_pinned_in_collection(void);
extern "C" void sgen_reset_objects_pinned_in_collection(void);

namespace {

using heap_test::vtable_of_size;

// Each test leaves an empty major heap behind.
class ParallelCopyTest : public HeapTest {
 protected:
  void TearDown() override {
    heap_test::sweep_everything();
    HeapTest::TearDown();
  }
};

// A 48-byte class with one reference field after the header.
fake_sgen::VTable* vtable_with_reference() {
  static fake_sgen::VTable* vt = [] {
    static fake_sgen::Class klass{"Test", "WithRef", 48, 0, 0};
    uintptr_t bitmap = 1u << 2;  // the word after the two header words
    return fake_sgen::make_vtable(&klass, (uintptr_t)vexa_gc_make_descr_for_object(&bitmap, 3, 48));
  }();
  return vt;
}

// Registers a worker thread for its lifetime: a thread that ends still
// registered would be waited for by the next test's stop of the world.
struct AttachedThread {
  AttachedThread() { fake_sgen::attach_thread(); }
  ~AttachedThread() { fake_sgen::detach_thread(); }
};

struct Slot {
  char* start;
  size_t size;
};

TEST_F(ParallelCopyTest, WorkersGetDisjointSlotsFromTheirOwnLists) {
  constexpr int kThreads = 8;
  const size_t sizes[] = {16, 24, 48, 128, 512, 1000, 4096};
  std::vector<std::vector<Slot>> per_thread(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      AttachedThread attached;
      void* lists = nullptr;
      sgen_init_block_free_lists(&lists);
      ASSERT_NE(lists, nullptr);
      for (int i = 0; i < 1500; ++i) {
        size_t size = sizes[(size_t)(i + t) % (sizeof sizes / sizeof sizes[0])];
        GCObject* obj = sgen_major_collector.alloc_object_par(vtable_of_size(size), size, i % 2 == 0);
        ASSERT_NE(obj, nullptr);
        per_thread[(size_t)t].push_back({(char*)obj, size});
      }
    });
  }
  for (auto& thread : threads) thread.join();
  std::vector<Slot> all;
  for (auto& slots : per_thread) all.insert(all.end(), slots.begin(), slots.end());
  std::sort(all.begin(), all.end(), [](const Slot& a, const Slot& b) { return a.start < b.start; });
  for (size_t i = 0; i < all.size(); ++i) {
    char* start = nullptr;
    bool pinned = true;
    ASSERT_TRUE(ptr_is_in_major_block(all[i].start, &start, &pinned));
    EXPECT_EQ(start, all[i].start);
    EXPECT_FALSE(pinned);
    EXPECT_EQ((fake_sgen::VTable*)sgen_object_vtable((GCObject*)all[i].start), vtable_of_size(all[i].size));
    if (i > 0) {
      ASSERT_LE(all[i - 1].start + all[i - 1].size, all[i].start) << "slots overlap";
    }
  }
}

// Each thread copies every object of the same set, in its own order, with its
// own gray queue and free-block lists.
struct CopyRace {
  std::vector<GCObject*> originals;
  std::vector<std::vector<GCObject*>> results;  // per thread, per object
  std::vector<std::vector<GCObject*>> queued;   // per thread
};

void race_copies(CopyRace& race, int threads_count) {
  race.results.assign((size_t)threads_count, std::vector<GCObject*>(race.originals.size()));
  race.queued.assign((size_t)threads_count, {});
  std::vector<std::thread> threads;
  for (int t = 0; t < threads_count; ++t) {
    threads.emplace_back([&race, t] {
      AttachedThread attached;
      void* lists = nullptr;
      sgen_init_block_free_lists(&lists);
      SgenGrayQueue queue;
      sgen_gray_object_queue_init(&queue, false);
      size_t n = race.originals.size();
      for (size_t k = 0; k < n; ++k) {
        size_t i = t % 2 ? n - 1 - k : (k * 7 + (size_t)t) % n;  // visit orders differ
        race.results[(size_t)t][i] = sgen_copy_object_no_checks_par(race.originals[i], &queue);
      }
      while (GCObject* obj = sgen_gray_object_dequeue(&queue, true).obj) race.queued[(size_t)t].push_back(obj);
      while (SgenGrayQueueSection* s = queue.free_list) {
        queue.free_list = s->next;
        sgen_free_internal(s, INTERNAL_MEM_GRAY_QUEUE);
      }
    });
  }
  for (auto& thread : threads) thread.join();
}

std::vector<GCObject*> allocate_nursery_objects(size_t count) {
  std::vector<GCObject*> objects;
  for (size_t i = 0; i < count; ++i) {
    auto* obj = (GCObject*)sgen_alloc_obj((GCVTable)vtable_with_reference(), 48);
    ((uintptr_t*)obj)[2] = 0x1000 + i;  // a marker in the reference slot's place: never scanned here
    ((uintptr_t*)obj)[3] = i;
    objects.push_back(obj);
  }
  return objects;
}

// What all threads queued, sorted; every object is queued by one of them,
// once.
std::vector<GCObject*> queued_once_each(const CopyRace& race) {
  std::vector<GCObject*> queued;
  for (auto& q : race.queued) queued.insert(queued.end(), q.begin(), q.end());
  std::sort(queued.begin(), queued.end());
  EXPECT_EQ(std::adjacent_find(queued.begin(), queued.end()), queued.end()) << "an object was queued twice";
  EXPECT_EQ(queued.size(), race.originals.size());
  return queued;
}

size_t major_objects_with_reference() {
  size_t count = 0;
  sgen_major_collector.iterate_objects(ITERATE_OBJECTS_NON_PINNED, [](GCObject* obj, size_t, void* data) {
    if ((fake_sgen::VTable*)sgen_object_vtable(obj) == vtable_with_reference()) ++*(size_t*)data;
  }, &count);
  return count;
}

TEST_F(ParallelCopyTest, RacingCopiesLeaveOneQueuedSurvivor) {
  constexpr int kThreads = 6;
  CopyRace race;
  race.originals = allocate_nursery_objects(3000);
  size_t before = major_objects_with_reference();
  race_copies(race, kThreads);
  std::vector<GCObject*> queued = queued_once_each(race);
  for (size_t i = 0; i < race.originals.size(); ++i) {
    GCObject* survivor = sgen_object_is_forwarded(race.originals[i]);
    ASSERT_NE(survivor, nullptr);
    EXPECT_FALSE(sgen_ptr_in_nursery(survivor));
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(race.results[(size_t)t][i], survivor);
    EXPECT_EQ((fake_sgen::VTable*)sgen_object_vtable(survivor), vtable_with_reference());
    EXPECT_EQ(((uintptr_t*)survivor)[3], i);
    EXPECT_TRUE(std::binary_search(queued.begin(), queued.end(), survivor));
  }
  // Every slot a loser took is zero again: the survivors are the only
  // objects the copies added to the major heap.
  EXPECT_EQ(major_objects_with_reference() - before, race.originals.size());
}

// Promotion that finds no room for the objects with an odd marker.
GCObject* (*real_alloc_for_promotion_par)(GCVTable, GCObject*, size_t, bool);
GCObject* promotion_failing_for_odd(GCVTable vt, GCObject* obj, size_t size, bool has_references) {
  if (((uintptr_t*)obj)[3] % 2) return nullptr;
  return real_alloc_for_promotion_par(vt, obj, size, has_references);
}

TEST_F(ParallelCopyTest, ACopyWithoutRoomPinsTheObjectOnceInPlace) {
  constexpr int kThreads = 6;
  CopyRace race;
  race.originals = allocate_nursery_objects(2000);
  sgen_init_pinning();
  sgen_reset_objects_pinned_in_collection();
  sgen_reset_pinned_from_failed_allocation();
  real_alloc_for_promotion_par = sgen_minor_collector.alloc_for_promotion_par;
  sgen_minor_collector.alloc_for_promotion_par = promotion_failing_for_odd;
  race_copies(race, kThreads);
  sgen_minor_collector.alloc_for_promotion_par = real_alloc_for_promotion_par;

  std::vector<GCObject*> queued = queued_once_each(race);
  size_t odd = 0;
  for (size_t i = 0; i < race.originals.size(); ++i) {
    GCObject* original = race.originals[i];
    GCObject* expected = i % 2 ? original : sgen_object_is_forwarded(original);
    ASSERT_NE(expected, nullptr) << i;
    EXPECT_EQ(sgen_object_is_pinned(original), i % 2 == 1) << i;
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(race.results[(size_t)t][i], expected) << i;
    EXPECT_TRUE(std::binary_search(queued.begin(), queued.end(), expected)) << i;
    odd += i % 2;
  }
  EXPECT_EQ(sgen_objects_pinned_in_collection(), odd);
  EXPECT_EQ(sgen_bytes_pinned_from_failed_allocation(), odd * 48);
  EXPECT_EQ(sgen_get_pinned_count(), odd);
  for (GCObject* obj : race.originals)
    if (sgen_object_is_pinned(obj)) sgen_unpin_object_tag(obj);
  sgen_finish_pinning();
  sgen_reset_objects_pinned_in_collection();
  sgen_reset_pinned_from_failed_allocation();
}

TEST_F(ParallelCopyTest, AnEvacuationCopyWithoutRoomLeavesTheMajorObjectMarkedInPlace) {
  using namespace sgen::ms;
  constexpr int kThreads = 6;
  CopyRace race;
  for (size_t i = 0; i < 600; ++i) {
    GCObject* obj = sgen_major_collector.alloc_object((GCVTable)vtable_with_reference(), 48, true);
    ((uintptr_t*)obj)[2] = 0;
    ((uintptr_t*)obj)[3] = i;
    race.originals.push_back(obj);
  }
  int size_index = block_obj_size_index(48);
  int was_evacuating = evacuate_block_obj_sizes[size_index];
  evacuate_block_obj_sizes[size_index] = 1;
  sgen_reset_pinned_from_failed_allocation();
  real_alloc_for_promotion_par = sgen_minor_collector.alloc_for_promotion_par;
  sgen_minor_collector.alloc_for_promotion_par = promotion_failing_for_odd;
  race_copies(race, kThreads);
  sgen_minor_collector.alloc_for_promotion_par = real_alloc_for_promotion_par;

  queued_once_each(race);
  size_t odd = 0;
  for (size_t i = 0; i < race.originals.size(); ++i) {
    GCObject* original = race.originals[i];
    GCObject* expected = i % 2 ? original : sgen_object_is_forwarded(original);
    ASSERT_NE(expected, nullptr) << i;
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(race.results[(size_t)t][i], expected) << i;
    if (i % 2) {
      EXPECT_TRUE(sgen_object_is_pinned(original)) << i;
      EXPECT_TRUE(mark_bit_is_set(original)) << i;
      EXPECT_TRUE(block_for(original)->has_pinned) << i;
    }
    odd += i % 2;
  }
  EXPECT_EQ(sgen_bytes_pinned_from_failed_allocation(), odd * 48);
  sgen_marksweep_finish_parallel_pins();
  for (GCObject* obj : race.originals) EXPECT_FALSE(sgen_object_is_pinned(obj));
  EXPECT_EQ(evacuate_block_obj_sizes[size_index], 0) << "the size class is no longer evacuated";
  evacuate_block_obj_sizes[size_index] = was_evacuating;
  sgen_reset_pinned_from_failed_allocation();
}

}  // namespace
