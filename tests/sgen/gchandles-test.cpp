// The array list and GC handles: bucket geometry, slot reuse, block
// allocation, handle values, hidden weak words, retargeting, iteration.
#include <vector>

#include "sgen/sgen-array-list.h"
#include "sgen/sgen-gchandles.h"
#include "sgen/sgen-roots.h"
#include "tests/sgen/sgen-test-support.h"

namespace {

using SgenArrayListTest = SgenTest;
using SgenGCHandles = SgenTest;
using SgenGCHandlesDeathTest = SgenDeathTest;

// A list on which sgen_array_list_add works: one callback tells whether a slot is taken, the other
// claims a free one by compare-and-swap. The members are set by position, so this must follow the
// order of the struct.
SgenArrayList claiming_list() {
  return SgenArrayList{{}, {}, {}, {}, nullptr, sgen_array_list_default_is_slot_set, sgen_array_list_default_cas_setter,
                       -1};
}

// The lists live on the test's stack and do not release their buckets themselves. Buckets that
// were not needed are still null from the {} initialiser.
void free_buckets(SgenArrayList* list) {
  for (auto& b : list->buckets) vexaeg_g_free(b.load());
}

// Bucket b holds 32 << b slots, so the buckets start at 0, 32, 96 and 224. Index 223 is thus 223 -
// 96 = 127, the last slot of bucket 2. The cases take both sides of each boundary.
TEST_F(SgenArrayListTest, BucketGeometry) {
  struct Case {
    uint32_t index, bucket, offset;
  } cases[] = {{0, 0, 0}, {31, 0, 31}, {32, 1, 0}, {95, 1, 63}, {96, 2, 0}, {223, 2, 127}, {224, 3, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(sgen_array_list_bucket(c.index), c.bucket) << c.index;
    EXPECT_EQ(sgen_array_list_bucket_offset(c.index), c.offset) << c.index;
  }
}

TEST_F(SgenArrayListTest, The33rdSlotStartsBucketOneAndFreedSlotsAreFoundAgain) {
  SgenArrayList list = claiming_list();
  // Stored values start at 1, because a null slot counts as free and would be handed out again.
  for (uintptr_t i = 0; i < 33; ++i) EXPECT_EQ(sgen_array_list_add(&list, (void*)(i + 1), 0, true), i);
  // The 33rd add brings in bucket 1 as a whole: 32 + 64 = 96.
  EXPECT_EQ(list.capacity.load(), 96u);
  EXPECT_EQ(*sgen_array_list_get_slot(&list, 32), (void*)33);
  // The circular search from the hint wraps around to a freed slot.
  for (uintptr_t i = 33; i < 96; ++i) sgen_array_list_add(&list, (void*)(i + 1), 0, true);
  *sgen_array_list_get_slot(&list, 5) = nullptr;
  EXPECT_EQ(sgen_array_list_add(&list, (void*)1000, 0, true), 5u);
  // Reusing slot 5 must leave the end mark alone; an append would have moved it to 97 and needed a
  // third bucket.
  EXPECT_EQ(list.next_slot.load(), 96u);
  free_buckets(&list);
}

// The callbacks are null because slots come from sgen_array_list_alloc_block alone, not from
// sgen_array_list_add.
TEST_F(SgenArrayListTest, BlocksStayInOneBucketAndNullsAreRemovedInOrder) {
  SgenArrayList list{{}, {}, {}, {}, nullptr, nullptr, nullptr, -1};
  EXPECT_EQ(sgen_array_list_alloc_block(&list, 27), 0u);
  EXPECT_EQ(sgen_array_list_alloc_block(&list, 10), 32u);  // 5 left in bucket 0: skipped
  EXPECT_EQ(list.next_slot.load(), 42u);
  // Every third slot from 0 to 39 is filled, 14 in all, and each value records the slot it came
  // from.
  for (uint32_t i = 0; i < 42; ++i) *sgen_array_list_get_slot(&list, i) = (i % 3 == 0) ? (void*)(uintptr_t)(i + 1) : nullptr;
  // Compaction has to cross the bucket boundary: the values in slots 33, 36 and 39 move down to
  // 11, 12 and 13.
  sgen_array_list_remove_nulls(&list);
  ASSERT_EQ(list.next_slot.load(), 14u);
  for (uint32_t w = 0; w < 14; ++w) EXPECT_EQ(*sgen_array_list_get_slot(&list, w), (void*)(uintptr_t)(w * 3 + 1));
  EXPECT_EQ(*sgen_array_list_get_slot(&list, 14), nullptr);
  free_buckets(&list);
}

// Raw storage with no vtable, enough where just the address counts. The alignment keeps the low
// address bits free for the handle tags, and the 32-byte spacing is what move_up steps by.
alignas(8) char objects[8][32];
GCObject* object(int i) { return (GCObject*)objects[i]; }

// A handle is the slot index shifted left by 3, with the type plus one in the low bits: a pinned
// handle (type 3) in slot 2 is 2 << 3 | 4 = 20. No valid handle is therefore 0.
TEST_F(SgenGCHandles, ValuesTagTheTypeAndTargetsRoundTrip) {
  // The counters run on from earlier tests, so the checks below compare differences.
  long created = fake_sgen::gchandles_created();
  long destroyed = fake_sgen::gchandles_destroyed();
  // The order matches the type numbers, so the index doubles as the type in the loop. The last
  // element is the null handle, there to be freed with the others.
  SgenGCHandle handles[5] = {sgen_gchandle_new_weakref(object(0), false), sgen_gchandle_new_weakref(object(1), true),
                             sgen_gchandle_new(object(2), false), sgen_gchandle_new(object(3), true),
                             0};
  for (uint32_t type = 0; type < 4; ++type) {
    EXPECT_EQ(handles[type] & 7, type + 1);
    EXPECT_EQ(sgen_gchandle_get_target(handles[type]), object((int)type));
    uintptr_t word = (uintptr_t)*sgen_array_list_get_slot(sgen_gchandle_entries((int)type), handles[type] >> 3);
    // Weak words never hold the address; strong ones hold it with both tag bits.
    EXPECT_EQ(word == ((uintptr_t)object((int)type) | 3), type >= HANDLE_NORMAL) << type;
    EXPECT_NE(word, (uintptr_t)object((int)type));
  }
  sgen_gchandle_set_target(handles[0], object(4));
  EXPECT_EQ(sgen_gchandle_get_target(handles[0]), object(4));
  for (SgenGCHandle h : handles) sgen_gchandle_free(h);
  EXPECT_EQ(fake_sgen::gchandles_created() - created, 4);
  EXPECT_EQ(fake_sgen::gchandles_destroyed() - destroyed, 4);  // the null handle reports nothing
}

// A handle without a target must stay distinct from a free slot, or its slot could be given to
// another handle. The occupied bit makes that difference.
TEST_F(SgenGCHandles, NullTargetsAndInvalidTags) {
  for (bool weak : {false, true}) {
    SgenGCHandle h = weak ? sgen_gchandle_new_weakref(nullptr, false) : sgen_gchandle_new(nullptr, false);
    // The entry lists are indexed by type: 0 is weak, 2 is normal.
    uintptr_t word = (uintptr_t)*sgen_array_list_get_slot(sgen_gchandle_entries(weak ? 0 : 2), h >> 3);
    EXPECT_EQ(word & 3, SGEN_HANDLE_OCCUPIED);  // allocated, no target
    EXPECT_EQ(sgen_gchandle_get_target(h), nullptr);
    sgen_gchandle_set_target(h, object(5));
    EXPECT_EQ(sgen_gchandle_get_target(h), object(5));
    sgen_gchandle_set_target(h, nullptr);
    EXPECT_EQ(sgen_gchandle_get_target(h), nullptr);
    sgen_gchandle_free(h);
  }
  // Tags 0, 6 and 7 name no handle type. All three operations must return quietly for them, even
  // with a large index in the upper bits.
  for (SgenGCHandle bad : {0u, 6u, 7u, (1000u << 3) | 6u}) {
    EXPECT_EQ(sgen_gchandle_get_target(bad), nullptr);
    sgen_gchandle_set_target(bad, object(0));
    sgen_gchandle_free(bad);
  }
}

TEST_F(SgenGCHandles, PinnedBucketsAreConservativeRoots) {
  SgenGCHandle h = sgen_gchandle_new(object(6), true);
  // Read after the handle is made, since that guarantees bucket 0 exists.
  void** bucket = sgen_gchandle_entries(HANDLE_PINNED)->buckets[0].load();
  // Roots are keyed by their start address, so the bucket's own address finds the record. The
  // record must span all 32 slots of the bucket, not just the one in use.
  auto* root = (SgenRootRecord*)sgen_hash_table_lookup(&sgen_roots_hash[ROOT_TYPE_PINNED], bucket);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->root_end, (char*)(bucket + 32));
  EXPECT_EQ(root->root_descriptor, 0u);
  EXPECT_STREQ(root->name, "GC Handle Bucket (SGen, Pinned)");
  sgen_gchandle_free(h);
}

// Marks by moving every target one object up, as a copying collection would.
void move_up(GCObject** slot, void*) { *slot = (GCObject*)((char*)*slot + 32); }
// The predicate for sgen_null_links_if, which clears the weak links whose target it accepts.
bool is_object(GCObject* obj, void* data) { return obj == (GCObject*)data; }

TEST_F(SgenGCHandles, RootMarkingIterationAndClearing) {
  SgenGCHandle normal = sgen_gchandle_new(object(0), false);
  SgenGCHandle weak = sgen_gchandle_new_weakref(object(1), false);
  // Only the normal handle may move, from object 0 to object 1. The weak one must still name
  // object 1, because the iteration below looks for that address.
  sgen_mark_normal_gc_handles(nullptr, move_up, nullptr);
  EXPECT_EQ(sgen_gchandle_get_target(normal), object(1));

  int seen = 0;
  struct Ctx {
    SgenGCHandle handle;
    int* seen;
  } ctx{weak, &seen};
  // The callback gets the raw slot word and its return value replaces it, so returning the word
  // unchanged leaves a handle alone. Weak words are hidden and must be revealed before comparing
  // and rebuilt for the new target. The lambda captures nothing, so its state travels through the
  // user pointer.
  sgen_gchandle_iterate(HANDLE_WEAK, 1, [](uintptr_t word, int type, int, void* user) -> uintptr_t {
    auto* c = (Ctx*)user;
    ++*c->seen;
    if (sgen_gchandle_reveal(word, type) == object(1)) return sgen_gchandle_object_word(object(2), type);
    return word;
  }, &ctx);
  // At least one rather than exactly one, since the handle table is shared by the whole process.
  EXPECT_GE(seen, 1);
  EXPECT_EQ(sgen_gchandle_get_target(weak), object(2));

  // The weak handle names object 2 by now. Clearing takes away the target but keeps the slot, so
  // the handle must still be freed.
  sgen_null_links_if(is_object, object(2), 1, false);
  EXPECT_EQ(sgen_gchandle_get_target(weak), nullptr);
  uintptr_t word = (uintptr_t)*sgen_array_list_get_slot(sgen_gchandle_entries(HANDLE_WEAK), weak >> 3);
  EXPECT_EQ(word & 3, SGEN_HANDLE_OCCUPIED);  // still allocated

  std::vector<GCObject*> reported;
  sgen_gc_handles_report_roots([](void*, GCObject* obj, void* data) { ((std::vector<GCObject*>*)data)->push_back(obj); },
                               &reported);
  // The normal handle must be reported at its moved address. Other roots may be reported too, so
  // the test searches instead of comparing the list.
  EXPECT_NE(std::find(reported.begin(), reported.end(), object(1)), reported.end());
  sgen_gchandle_free(normal);
  sgen_gchandle_free(weak);
}

// These objects need real vtables, because the report groups handles by class name.
TEST_F(SgenGCHandles, StatisticsCountHandlesPerClassAndType) {
  const fake_sgen::Class a{"Tests", "Alpha", 16, 0, 0}, b{"", "Beta", 16, 0, 0};
  fake_sgen::VTable* vta = fake_sgen::make_vtable(&a, 16 | 3);
  fake_sgen::VTable* vtb = fake_sgen::make_vtable(&b, 16 | 3);
  alignas(8) static char bufs[2][16];
  GCObject* oa = fake_sgen::lay_object(bufs[0], vta);
  GCObject* ob = fake_sgen::lay_object(bufs[1], vtb);
  // Alpha gets two normal handles and a weak one, Beta one pinned. The weak handle made with true
  // still counts in the Weak column.
  SgenGCHandle handles[] = {sgen_gchandle_new(oa, false), sgen_gchandle_new(oa, false), sgen_gchandle_new_weakref(oa, true),
                            sgen_gchandle_new(ob, true)};
  // Switched on after the handles exist: the report must count them all the same.
  sgen_gchandle_stats_enable();
  testing::internal::CaptureStderr();
  sgen_gchandle_stats_report();
  std::string out = testing::internal::GetCapturedStderr();
  char line[256];
  snprintf(line, sizeof line, "\n%-60s  %10s  %10s  %10s\n", "Class", "Normal", "Weak", "Pinned");
  // The header must open the output, while the class rows are merely searched for, as their order
  // and any further classes are left open.
  EXPECT_TRUE(out.starts_with(line)) << out;
  snprintf(line, sizeof line, "%-60s  %10ld  %10ld  %10ld\n", "Tests.Alpha", 2L, 1L, 0L);
  EXPECT_NE(out.find(line), std::string::npos) << out;
  // An empty namespace still leaves its dot in the name.
  snprintf(line, sizeof line, "%-60s  %10ld  %10ld  %10ld\n", ".Beta", 0L, 0L, 1L);
  EXPECT_NE(out.find(line), std::string::npos) << out;
  // The handles go before the second report and the vtables after it, so the report does not meet
  // a handle whose class data is gone.
  for (SgenGCHandle h : handles) sgen_gchandle_free(h);
  testing::internal::CaptureStderr();
  sgen_gchandle_stats_report();  // frees the previous report's keys
  testing::internal::GetCapturedStderr();
  fake_sgen::free_vtable(vta);
  fake_sgen::free_vtable(vtb);
}

// Unlike a bad tag, a valid tag on a slot that is not in use is a caller's error and ends the
// process.
TEST_F(SgenGCHandlesDeathTest, RetargetingAFreedHandle) {
  EXPECT_DEATH(
      {
        SgenGCHandle h = sgen_gchandle_new(object(0), false);
        sgen_gchandle_free(h);
        sgen_gchandle_set_target(h, object(1));
      },
      "Why are we setting the target on an unoccupied slot\\?");
  // Tag 3 is a normal handle, but index 100000 lies far beyond the slots handed out.
  EXPECT_DEATH(sgen_gchandle_get_target((100000u << 3) | 3), "Why are we accessing an entry that is not allocated");
}

}  // namespace
