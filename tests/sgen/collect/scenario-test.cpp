// Collection scenarios over the fake client, each showing one rule: what
// pins and what does not, promotion with references and bounds following,
// the order of weak handles and finalisers, evacuation, card scans of arrays
// that stop before the bounds records, loader allocators kept alive through
// pointer-free instances, the generic store's value held across its card
// mark, and, under "max-heap-size=16m", promotion failure,
// degraded mode and null returns; and the binary protocol a minor and a
// major collection write.
//
// Objects whose death or movement a test asserts are made in noinline
// helpers, and the stack is scrubbed before the collection, so that no stale
// stack word pins them.
#include "sgen/sgen-finalization.h"
#include "sgen/sgen-marksweep.h"
#include "sgen/sgen-minor-collector.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-protocol.h"
#include "tests/sgen/collect/collect-test-support.h"
#include "tests/sgen/protocol/protocol-decoder.h"
#include "support/temp-dir.h"

namespace {

using namespace collect_test;

// Words equal to the nursery's start are common on stacks; the first object
// after a collection sits there, so tests that need movable objects put a
// throwaway object there first.
void skip_nursery_start() { alloc(kLeaf, 0, 0); }

GCObject** field(GCObject* obj, int i) { return (GCObject**)obj + 3 + i; }
GCObject** element(GCObject* array, size_t i) {
  return (GCObject**)((char*)array + SGEN_CLIENT_ARRAY_DATA_OFFSET) + i;
}

class CollectTest : public testing::Test {
 protected:
  void SetUp() override {
    start_collector("major=marksweep", kHeapChecks);
    clear_roots();
    sgen_gc_collect(1);
    run_finalizers();
    skip_nursery_start();
  }
  void TearDown() override {
    fake_sgen::world().finalizer = nullptr;
    clear_roots();
  }
};

bool in_free_fragment(char* p) {
  for (auto* f = (SgenFragment*)sgen_mutator_allocator.alloc_head.load(); f;
       f = (SgenFragment*)(f->next.load() & ~(uintptr_t)3))
    if (p >= f->fragment_next.load() && p < f->fragment_end) return true;
  return false;
}

char* some_free_space() {
  for (auto* f = (SgenFragment*)sgen_mutator_allocator.alloc_head.load(); f;
       f = (SgenFragment*)(f->next.load() & ~(uintptr_t)3))
    if (f->fragment_end - f->fragment_next.load() > 2048) return f->fragment_next.load() + 1024;
  return nullptr;
}

TEST_F(CollectTest, InteriorPointersPinFreeSpaceAndFillersDoNot) {
  GCObject* obj = alloc(kSparse, 0, 7);
  ASSERT_TRUE(sgen_ptr_in_nursery(obj));
  roots().pinned[0] = (char*)obj + 400;  // inside the object
  sgen_gc_collect(0);
  char* free_space = some_free_space();
  ASSERT_NE(free_space, nullptr);
  roots().pinned[1] = free_space;
  // A filler: free space made walkable before pinning; a word pointing into
  // it pins nothing either.
  sgen_gc_collect(0);
  EXPECT_EQ(object_id(obj), 7u);
  EXPECT_TRUE(sgen_ptr_in_nursery(obj));
  EXPECT_FALSE(in_free_fragment((char*)obj + 400));
  EXPECT_TRUE(in_free_fragment(free_space)) << "a pointer into free space or a filler pinned something";
}

__attribute__((noinline)) void make_pair_with_rank2_child() {
  roots().precise[0] = alloc(kPair, 0, 1);
  GCObject* child = alloc(kRank2, 6, 2);
  sgen_get_remset()->wbarrier_set_field(roots().precise[0], field(roots().precise[0], 0), child);
}

TEST_F(CollectTest, PromotionMovesObjectsAndRewritesReferences) {
  run_on_helper(make_pair_with_rank2_child);
  collect_elsewhere(0);
  GCObject* pair = roots().precise[0];
  EXPECT_FALSE(sgen_ptr_in_nursery(pair));
  GCObject* copy = *field(pair, 0);
  ASSERT_FALSE(sgen_ptr_in_nursery(copy));
  EXPECT_EQ(object_id(copy), 2u);
  // The copy's bounds point into the copy, at the same distance.
  EXPECT_EQ(*(char**)((char*)copy + SGEN_CLIENT_ARRAY_BOUNDS_OFFSET), (char*)copy + SGEN_CLIENT_ARRAY_DATA_OFFSET + 48);
}

GCObject* finalized_object;
std::vector<uint32_t>* finalized_ids;
void record_finalizer(GCObject* obj) {
  finalized_ids->push_back(object_id(obj));
  finalized_object = obj;
}

struct WeakSet {
  SgenGCHandle weak, track;
};

__attribute__((noinline)) WeakSet make_finalizable(Type t, uint32_t id) {
  GCObject* obj = alloc(t, 0, id);
  sgen_get_remset()->wbarrier_set_field(obj, field(obj, 0), alloc(kLeaf, 0, id + 1));
  sgen_object_register_for_finalization(obj, (void*)1);
  return {sgen_gchandle_new_weakref(obj, false), sgen_gchandle_new_weakref(obj, true)};
}

TEST_F(CollectTest, WeakHandlesClearAroundFinalisation) {
  std::vector<uint32_t> ids;
  finalized_ids = &ids;
  fake_sgen::world().finalizer = record_finalizer;
  WeakSet crit, ord;
  run_on_helper([&] {
    crit = make_finalizable(kCritical, 100);
    ord = make_finalizable(kFinalizable, 200);
  });
  collect_elsewhere(0);
  // Short weak handles are cleared before finalisation, tracking ones follow
  // the revived object.
  EXPECT_EQ(sgen_gchandle_get_target(ord.weak), nullptr);
  EXPECT_EQ(sgen_gchandle_get_target(crit.weak), nullptr);
  GCObject* revived = sgen_gchandle_get_target(ord.track);
  ASSERT_NE(revived, nullptr);
  EXPECT_EQ(object_id(revived), 200u);
  EXPECT_EQ(object_id(*field(revived, 0)), 201u);  // its subgraph revived too
  revived = nullptr;
  EXPECT_TRUE(sgen_have_pending_finalizers());
  EXPECT_EQ(run_finalizers(), 2);
  EXPECT_EQ(ids, (std::vector<uint32_t>{200, 100}));  // ordinary first
  finalized_object = nullptr;
  collect_elsewhere(1);
  EXPECT_EQ(sgen_gchandle_get_target(ord.track), nullptr);
  EXPECT_EQ(sgen_gchandle_get_target(crit.track), nullptr);
  EXPECT_EQ(run_finalizers(), 0);
  for (SgenGCHandle h : {ord.weak, ord.track, crit.weak, crit.track}) sgen_gchandle_free(h);
}

// Fills one size class of the major heap and keeps every tenth object, so
// that the sweep chooses the class for evacuation.
__attribute__((noinline)) void make_fragmented_class(GCObject* keep) {
  for (uint32_t i = 0; i < 4000; ++i) {
    GCObject* obj = alloc(kPair, 0, 1000 + i, 2);
    if (i % 10 == 0) sgen_get_remset()->wbarrier_set_field(keep, element(keep, i / 10), obj);
  }
}

TEST_F(CollectTest, EvacuationMovesSparseObjectsAndKeepsPinnedOnes) {
  roots().precise[0] = alloc(kRefVector, 400, 1, 2);
  run_on_helper([] { make_fragmented_class(roots().precise[0]); });
  roots().pinned[0] = *element(roots().precise[0], 5);
  collect_elsewhere(1);  // sweeps: the class is mostly empty
  GCObject* keep = roots().precise[0];
  std::vector<GCObject*> before(400);
  for (size_t i = 0; i < 400; ++i) before[i] = *element(keep, i);
  collect_elsewhere(1);  // evacuates the class
  keep = roots().precise[0];
  size_t moved = 0;
  for (size_t i = 0; i < 400; ++i) {
    GCObject* obj = *element(keep, i);
    ASSERT_EQ(object_id(obj), 1000 + 10 * i);
    moved += obj != before[i];
  }
  EXPECT_GT(moved, 300u);
  EXPECT_EQ(*element(keep, 5), before[5]) << "an object pinned by a conservative root moved";
}

// Card-by-card scan of arrays with bounds: the last card of the element data
// is dirty and the bounds record that follows the elements on the same card
// holds a word equal to a nursery object's address. Only the elements may be
// scanned: the bounds stay as they are and the element's target is promoted.
__attribute__((noinline)) uint64_t make_rank2_case(uint32_t count, int kind) {
  skip_nursery_start();
  GCObject* array = alloc(kRank2, count, 50, kind);
  roots().precise[0] = array;
  roots().precise[1] = alloc(kLeaf, 0, 51);  // a nursery object to disguise as a bound
  GCObject* target = alloc(kLeaf, 0, 52);
  sgen_get_remset()->wbarrier_set_field(array, element(array, count - 1), target);
  auto* bounds = *(uint64_t**)((char*)array + SGEN_CLIENT_ARRAY_BOUNDS_OFFSET);
  bounds[1] = (uint64_t)(uintptr_t)roots().precise[1];
  return bounds[1];
}

// The two places a large two-dimensional array lives outside the nursery.
struct Rank2Case {
  const char* what;
  uint32_t count;
  int kind;
};
const Rank2Case kRank2Cases[] = {{"large object", 1200, 0}, {"major slot of 512 bytes or more", 68, 2}};

TEST_F(CollectTest, ArrayCardScansStopBeforeTheBounds) {
  for (const Rank2Case& c : kRank2Cases) {
    SCOPED_TRACE(c.what);
    uint64_t bound;
    run_on_helper([&] { bound = make_rank2_case(c.count, c.kind); });
    roots().pinned[0] = roots().precise[1];  // the disguised object stays put
    GCObject* array = roots().precise[0];
    ASSERT_FALSE(sgen_ptr_in_nursery(array));
    collect_elsewhere(0);
    auto* bounds = *(uint64_t**)((char*)array + SGEN_CLIENT_ARRAY_BOUNDS_OFFSET);
    EXPECT_EQ(bounds[1], bound);
    GCObject* target = *element(array, c.count - 1);
    // The split nursery ages a first-time survivor in the nursery.
    if (!sgen_minor_collector.is_split) {
      EXPECT_FALSE(sgen_ptr_in_nursery(target));
    }
    EXPECT_EQ(object_id(target), 52u);
    clear_roots();
  }
}

// A large array of references whose every card is dirty, each slot holding
// a fresh nursery object: a minor collection (in the parallel rows the
// card-scan jobs share out the array's cards) moves every referent and
// rewrites every slot.
TEST_F(CollectTest, LargeReferenceArrayCardsReachEverySlot) {
  constexpr uint32_t kCount = 40000;  // 320 KB: 625 cards
  run_on_helper([&] {
    GCObject* array = alloc(kRefVector, kCount, 80);
    roots().precise[0] = array;
    for (uint32_t i = 0; i < kCount; ++i) generic_store(element(roots().precise[0], i), alloc(kLeaf, 0, 1000 + i));
  });
  ASSERT_FALSE(sgen_ptr_in_nursery(roots().precise[0]));
  collect_elsewhere(0);
  GCObject* array = roots().precise[0];
  uint32_t young = 0, wrong = 0;
  for (uint32_t i = 0; i < kCount; ++i) {
    GCObject* obj = *element(array, i);
    young += sgen_ptr_in_nursery(obj);
    wrong += object_id(obj) != 1000 + i;
  }
  // The split nursery ages a first-time survivor in the nursery.
  if (!sgen_minor_collector.is_split) {
    EXPECT_EQ(young, 0u);
  }
  EXPECT_EQ(wrong, 0u);
  clear_roots();
}

// Reads a weak handle on a helper, so that its target leaves no trace on
// this thread's stack.
bool handle_alive(SgenGCHandle weak) {
  bool alive = false;
  run_on_helper([&] { alive = sgen_gchandle_get_target(weak) != nullptr; });
  return alive;
}

// A pointer-free type of a collectible context: its instances keep the
// loader allocator alive, also when an instance is copied or is a large
// object. The class and vtable live as long as the process: a dead instance
// may remain in an unswept block, and the heap checks read its vtable.
struct LoaderAllocatorCase {
  fake_sgen::Class klass;
  fake_sgen::VTable* vt;
};

__attribute__((noinline)) SgenGCHandle make_loader_allocator(LoaderAllocatorCase* c, size_t size) {
  GCObject* allocator = alloc(kLeaf, 0, 70, 1);
  SgenGCHandle weak = sgen_gchandle_new_weakref(allocator, false);
  if (!c->vt) {
    c->klass = fake_sgen::Class{"Test", "Collectible", (uint32_t)size, 0, 0};
    uintptr_t desc = (uintptr_t)vexa_gc_make_descr_for_object(nullptr, 0, size);
    c->vt = fake_sgen::make_vtable(&c->klass, desc);
  }
  uintptr_t runtime_handle = (uintptr_t)weak << 1;
  memcpy(c->vt->bytes + SGEN_CLIENT_VTABLE_LOADER_ALLOC_OFFSET, &runtime_handle, sizeof runtime_handle);
  roots().precise[0] = sgen_alloc_obj(c->vt, size);
  return weak;
}

TEST_F(CollectTest, PointerFreeInstancesKeepTheirLoaderAllocator) {
  static LoaderAllocatorCase cases[2];
  const size_t sizes[2] = {32, 12000};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(sizes[i]);
    SgenGCHandle weak;
    run_on_helper([&] { weak = make_loader_allocator(&cases[i], sizes[i]); });
    collect_elsewhere(1);  // the small instance is copied, the large one marked
    EXPECT_TRUE(handle_alive(weak));
    roots().precise[0] = nullptr;
    collect_elsewhere(1);
    EXPECT_FALSE(handle_alive(weak));
    sgen_gchandle_free(weak);
  }
}

// A thread may stop between the generic barrier's store and its card mark.
// The hook below collects at that point: the stored value, the only
// reference to a young object, must still be held by the barrier where the
// conservative scan sees it, so that the object survives, pinned.
void (*card_mark)(void* ptr);
void collect_then_mark_card(void* ptr) {
  collect_elsewhere(0);
  card_mark(ptr);
}

__attribute__((noinline)) void store_only_reference(GCObject** slot) {
  GCObject* value = roots().precise[0];
  roots().precise[0] = nullptr;
  generic_store(slot, value);
}

TEST_F(CollectTest, GenericStoreKeepsItsValueUntilTheCardIsMarked) {
  GCObject* old = alloc(kPair, 0, 80, 2);
  roots().precise[1] = old;
  SgenGCHandle weak;
  run_on_helper([&] {
    roots().precise[0] = alloc(kLeaf, 0, 81);
    weak = sgen_gchandle_new_weakref(roots().precise[0], false);
  });
  SgenRememberedSet* remset = sgen_get_remset();
  card_mark = remset->wbarrier_generic_nostore;
  remset->wbarrier_generic_nostore = collect_then_mark_card;
  store_only_reference(field(old, 0));
  remset->wbarrier_generic_nostore = card_mark;
  bool alive = handle_alive(weak);
  EXPECT_TRUE(alive);
  if (alive) {
    collect_elsewhere(0);  // now through the card
    EXPECT_EQ(object_id(*field(old, 0)), 81u);
  }
  *field(old, 0) = nullptr;
  sgen_gchandle_free(weak);
}

// The same record under the concurrent collector, scanned by the mod-union
// cards of its finishing pause: the store and the disguised bound come while
// the worker marks, the finishing pause rescans the array's dirty card.
TEST_F(CollectTest, ArrayModUnionScansStopBeforeTheBounds) {
  if (!sgen_major_collector.is_concurrent) GTEST_SKIP() << "needs the concurrent collector";
  for (const Rank2Case& c : kRank2Cases) {
    SCOPED_TRACE(c.what);
    run_on_helper([&] { roots().precise[0] = alloc(kRank2, c.count, 60, c.kind); });
    GCObject* array = roots().precise[0];
    ASSERT_FALSE(sgen_ptr_in_nursery(array));
    run_on_helper(request_old_generation);  // starts
    ASSERT_TRUE(sgen_concurrent_collection_in_progress());
    uint64_t bound;
    run_on_helper([&] {
      roots().precise[1] = alloc(kLeaf, 0, 61);  // a nursery object to disguise as a bound
      sgen_get_remset()->wbarrier_set_field(array, element(array, c.count - 1), alloc(kLeaf, 0, 62));
      auto* bounds = *(uint64_t**)((char*)array + SGEN_CLIENT_ARRAY_BOUNDS_OFFSET);
      bounds[1] = bound = (uint64_t)(uintptr_t)roots().precise[1];
    });
    roots().pinned[0] = roots().precise[1];  // the disguised object stays put
    run_on_helper(request_old_generation);  // finishes
    ASSERT_FALSE(sgen_concurrent_collection_in_progress());
    auto* bounds = *(uint64_t**)((char*)array + SGEN_CLIENT_ARRAY_BOUNDS_OFFSET);
    EXPECT_EQ(bounds[1], bound);
    EXPECT_EQ(object_id(*element(array, c.count - 1)), 62u);
    clear_roots();
  }
}

// Under "max-heap-size=16m" (its own test row).
class MaxHeapTest : public CollectTest {
 protected:
  void SetUp() override {
    CollectTest::SetUp();
    if (sgen_memgov_max_heap_size() == 0 || sgen_memgov_max_heap_size() > (32u << 20))
      GTEST_SKIP() << "needs VEXA_GC_PARAMS with max-heap-size=16m, has " << sgen_memgov_max_heap_size();
  }
};

// Fills the old generation with a rooted list until mature allocation fails.
__attribute__((noinline)) void fill_old_generation() {
  for (uint32_t i = 0;; ++i) {
    GCObject* obj = alloc(kGappy, 0, 5000 + i, 2);
    if (!obj) return;
    generic_store(field(obj, 0), roots().precise[0]);
    roots().precise[0] = obj;
  }
}

TEST_F(MaxHeapTest, PromotionFailurePinsInPlaceThenDegradesThenFails) {
  run_on_helper(fill_old_generation);
  int majors = sgen_gc_collection_count(1);
  run_on_helper([] { roots().precise[1] = alloc(kPair, 0, 1); });
  ASSERT_TRUE(sgen_ptr_in_nursery(roots().precise[1]));
  collect_elsewhere(0);  // the copy fails: pinned in place, then "Minor overflow"
  EXPECT_TRUE(sgen_ptr_in_nursery(roots().precise[1]));
  EXPECT_EQ(object_id(roots().precise[1]), 1u);
  EXPECT_GT(sgen_gc_collection_count(1), majors);
  // Keep allocating rooted objects: the nursery fills with pinned survivors,
  // allocation degrades, and finally yields null.
  bool exhausted = false;
  for (uint32_t i = 0; i < 200000 && !exhausted; ++i) {
    GCObject* obj = alloc(kSparse, 0, 100000 + i);
    if (!obj) {
      exhausted = true;
      break;
    }
    generic_store((GCObject**)obj + 80, roots().precise[1]);
    roots().precise[1] = obj;
  }
  EXPECT_TRUE(exhausted);
  clear_roots();
}

// Each collection is requested, stops the world, begins, records its end
// statistics, ends with the index it began with, and restarts the world, in
// this order. The statistics carry the card-scan and finish-gray times the
// collection added; a parallel minor collection's card scans run on the
// workers, which report them, so its record carries 0 for both.
TEST_F(CollectTest, BinaryProtocolRecordsEachCollectionInOrder) {
  std::string name = process_temp_dir() / "collect-protocol";
  sgen_binary_protocol_init(name.c_str(), 0);
  uint64_t scan_major = sgen_time_counter_get(SGEN_TIME_MINOR_SCAN_MAJOR_BLOCKS);
  uint64_t scan_los = sgen_time_counter_get(SGEN_TIME_MINOR_SCAN_LOS);
  sgen_gc_collect(0);
  scan_major = sgen_time_counter_get(SGEN_TIME_MINOR_SCAN_MAJOR_BLOCKS) - scan_major;
  scan_los = sgen_time_counter_get(SGEN_TIME_MINOR_SCAN_LOS) - scan_los;
  uint64_t finish_gray = sgen_time_counter_get(SGEN_TIME_MAJOR_FINISH_GRAY_STACK);
  uint64_t mod_union = sgen_time_counter_get(SGEN_TIME_MAJOR_SCAN_MOD_UNION_BLOCKS) +
                       sgen_time_counter_get(SGEN_TIME_MAJOR_SCAN_MOD_UNION_LOS);
  sgen_gc_collect(1);
  finish_gray = sgen_time_counter_get(SGEN_TIME_MAJOR_FINISH_GRAY_STACK) - finish_gray;
  mod_union = sgen_time_counter_get(SGEN_TIME_MAJOR_SCAN_MOD_UNION_BLOCKS) +
              sgen_time_counter_get(SGEN_TIME_MAJOR_SCAN_MOD_UNION_LOS) - mod_union;
  sgen_binary_protocol_flush_buffers(false);
  auto decoded = protocol_test::decode_file(name);
  ASSERT_EQ(decoded.error, "");
  std::vector<int> types;
  std::vector<protocol_test::Entry> ends, begins, stats;
  for (const auto& e : decoded.entries) {
    if (e.type == 0 || (e.type >= 1 && e.type <= 2) || (e.type >= 8 && e.type <= 11) || e.type == 64)
      types.push_back(e.type);
    if (e.type == 1) begins.push_back(e);
    if (e.type == 2) ends.push_back(e);
    if (e.type == 64) stats.push_back(e);
  }
  const std::vector<int> one = {0, 8, 9, 1, 64, 2, 10, 11};
  std::vector<int> expected = one;
  expected.insert(expected.end(), one.begin(), one.end());
  EXPECT_EQ(types, expected);
  ASSERT_EQ(begins.size(), 2u);
  ASSERT_EQ(ends.size(), 2u);
  for (int gen = 0; gen < 2; ++gen) {
    EXPECT_EQ(begins[gen].field<int32_t>(4), gen);
    EXPECT_EQ(ends[gen].field<int32_t>(4), gen);
    EXPECT_EQ(ends[gen].field<int32_t>(0), begins[gen].field<int32_t>(0));
  }
  ASSERT_EQ(stats.size(), 2u);
  bool parallel_minor = sgen_get_minor_collector()->is_parallel &&
                        sgen_nursery_section->data_end - sgen_nursery_start >= (16 << 20);
  EXPECT_EQ(stats[0].field<uint64_t>(0), parallel_minor ? 0 : scan_major);
  EXPECT_EQ(stats[0].field<uint64_t>(8), parallel_minor ? 0 : scan_los);
  // A forced collection is not concurrent: no mod-union table is scanned.
  EXPECT_EQ(mod_union, 0u);
  EXPECT_EQ(stats[1].field<uint64_t>(0), 0u);
  EXPECT_EQ(stats[1].field<uint64_t>(8), 0u);
  EXPECT_EQ(stats[1].field<uint64_t>(16), finish_gray);
}

}  // namespace
