// The GC class's internal calls as the table hands them out, over the real
// collector: collections and their counts, generations, the used size, the
// oldest generation and the root domain's tombstone, finaliser registration
// removed and made again, null objects refused, and a wait for pending
// finalisers that returns at once when there is no finaliser thread;
// allocated bytes and memory pressure; the heap figures and the embedding
// queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "icall-table-fixture.h"
#include "metadata/gc-client/embedding-queries.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/services/icall.h"
#include "metadata/types/class-record.h"
#include "object-fixture.h"
#include "recording-collector.h"
#include "sgen/sgen-public.h"
#include "typesystem-fixture.h"
#include "utils/collector-services.h"
#include "utils/suspend-policy.h"

extern "C" int32_t ves_icall_System_GC_GetMaxGeneration(void);

namespace {

VexaClass* gc_class() { return ts_test::find(ts_test::corlib(), "System.GC"); }

template <typename F>
F table_function(const char* name, int params) {
  return icall_test::table_function<F>(gc_class(), name, params);
}

// Registered finalisable objects of both generations, with the staged
// registrations and removals applied.
size_t finalizable_count() {
  sgen_gc_lock();
  sgen_process_fin_stage_entries();
  sgen_gc_unlock();
  return sgen_finalizable_count(0) + sgen_finalizable_count(1);
}

using icall_test::class_name;
using GCIcalls = icall_test::TableTest;

TEST_F(GCIcalls, MaxGenerationAndTombstone) {
  EXPECT_EQ(ves_icall_System_GC_GetMaxGeneration(), 1);
  VexaError error;
  error_init(&error);
  VexaObjectHandle tombstone = ves_icall_System_GC_get_ephemeron_tombstone(&error);
  EXPECT_TRUE(is_ok(&error));
  EXPECT_EQ(*tombstone, vexa_get_root_domain()->ephemeron_tombstone);
}

TEST_F(GCIcalls, CollectionsCountsGenerationsAndSize) {
  auto collect = table_function<void (*)(int32_t)>("InternalCollect", 1);
  auto count = table_function<int32_t (*)(int32_t)>("GetCollectionCount", 1);
  auto generation = table_function<int32_t (*)(VexaObjectHandle)>("GetGeneration", 1);
  auto total_memory = table_function<int64_t (*)(bool)>("GetTotalMemory", 1);
  ASSERT_TRUE(collect && count && generation && total_memory);

  VexaError error;
  VexaObjectHandle young = vexa_object_new_handle(vexa_defaults.object_class, &error);
  ASSERT_TRUE(is_ok(&error));
  VexaObject* old_obj = vexa_object_new_mature(vexa_class_vtable_checked(vexa_defaults.object_class, &error), &error);
  ASSERT_TRUE(is_ok(&error));
  VexaObjectHandle old_handle = vexa_handle_new(old_obj, nullptr);
  EXPECT_EQ(generation(young), 0);
  EXPECT_EQ(generation(old_handle), 1);

  const struct {
    int32_t generation;
    int32_t counted;  // the count that must grow
  } cases[] = {{0, 0}, {1, 1}};
  for (const auto& c : cases) {
    const int32_t before = count(c.counted);
    collect(c.generation);
    EXPECT_GT(count(c.counted), before) << "collect(" << c.generation << ")";
  }
  EXPECT_EQ(count(2), 0) << "no third generation";
  EXPECT_GT(total_memory(false), 0);
  const int32_t majors = count(1);
  EXPECT_GT(total_memory(true), 0);
  EXPECT_GT(count(1), majors) << "a forced size comes after a full collection";
}

// A thread inside a GC-safe region (as around a blocking call) may ask for a
// collection: the entry point leaves the region for it, and an object the
// thread holds survives both.
TEST_F(GCIcalls, CollectionFromAGcSafeRegion) {
  VexaError error;
  VexaObjectHandle young = vexa_object_new_handle(vexa_defaults.object_class, &error);
  ASSERT_TRUE(is_ok(&error));
  VexaVTable* vtable = (*young)->vtable;
  const int minors = vexa_gc_collection_count(0), majors = vexa_gc_collection_count(1);
  VEXA_ENTER_GC_SAFE;
  vexa_gc_collect(0);
  vexa_gc_collect(1);
  VEXA_EXIT_GC_SAFE;
  EXPECT_GT(vexa_gc_collection_count(0), minors);
  EXPECT_GT(vexa_gc_collection_count(1), majors);
  EXPECT_EQ((*young)->vtable, vtable);
}

// The six figures in the managed signature's order: planted figures, one
// distinct value each, come back in place; after a collection the real ones
// show a heap and the machine's memory.
TEST_F(GCIcalls, MemoryInfo) {
  using Info = void (*)(int64_t*, int64_t*, int64_t*, int64_t*, int64_t*, int64_t*);
  auto info = table_function<Info>("_GetGCMemoryInfo", 6);
  ASSERT_TRUE(info);
  std::atomic<uint64_t>* figures[6] = {&sgen_gc_info.high_memory_load_threshold_bytes, &sgen_gc_info.memory_load_bytes,
                                       &sgen_gc_info.total_available_memory_bytes,     &sgen_gc_info.total_committed_bytes,
                                       &sgen_gc_info.heap_size_bytes,                  &sgen_gc_info.fragmented_bytes};
  uint64_t saved[6];
  for (int i = 0; i < 6; ++i) saved[i] = figures[i]->exchange(1000 + i);
  int64_t got[6];
  info(&got[0], &got[1], &got[2], &got[3], &got[4], &got[5]);
  for (int i = 0; i < 6; ++i) figures[i]->store(saved[i]);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], 1000 + i) << "figure " << i;

  vexa_gc_collect(1);
  info(&got[0], &got[1], &got[2], &got[3], &got[4], &got[5]);
  EXPECT_GT(got[4], 0) << "the heap";
  EXPECT_GT(got[2], 0) << "the machine's memory";
  EXPECT_GE(got[0], 0);
}

TEST_F(GCIcalls, AllocatedBytesAndPressure) {
  auto current = table_function<int64_t (*)(void)>("GetAllocatedBytesForCurrentThread", 0);
  auto total = table_function<int64_t (*)(bool)>("GetTotalAllocatedBytes", 1);
  auto add = table_function<void (*)(uint64_t)>("AddPressure", 1);
  auto remove = table_function<void (*)(uint64_t)>("RemovePressure", 1);
  ASSERT_TRUE(current && total && add && remove);
  const int64_t before = current();
  VexaError error;
  for (int i = 0; i < 64; ++i) {
    vexa_object_new_handle(vexa_defaults.object_class, &error);
    ASSERT_TRUE(is_ok(&error));
  }
  const int64_t after = current();
  EXPECT_GE(after - before, 64 * 16) << "64 objects of at least 16 bytes";
  EXPECT_GE(total(true), after) << "every thread's bytes, the calling one's included";
  add(1 << 20);
  remove(1 << 20);
}

TEST_F(GCIcalls, SuppressAndReRegisterFinalization) {
  auto suppress = table_function<void (*)(VexaObjectHandle)>("_SuppressFinalize", 1);
  auto reregister = table_function<void (*)(VexaObjectHandle)>("_ReRegisterForFinalize", 1);
  ASSERT_TRUE(suppress && reregister);
  VexaClass* finalizable = ts_test::find(ts_test::fixture("IcallData.dll"), "IcallData.Finalizable");
  ASSERT_NE(finalizable, nullptr);

  const size_t before = finalizable_count();
  VexaError error;
  VexaObjectHandle obj = vexa_object_new_handle(finalizable, &error);
  ASSERT_TRUE(is_ok(&error));
  EXPECT_EQ(finalizable_count(), before + 1) << "registered at allocation";
  suppress(obj);
  EXPECT_EQ(finalizable_count(), before);
  reregister(obj);
  EXPECT_EQ(finalizable_count(), before + 1);
  const auto& registered = recording_collector::finalizers();
  EXPECT_NE(std::find(registered.begin(), registered.end(), *obj), registered.end());
  suppress(obj);
  EXPECT_EQ(finalizable_count(), before);
}

TEST_F(GCIcalls, NullObjectsAreRefused) {
  VexaObject* none = nullptr;
  for (const char* name : {"_SuppressFinalize", "_ReRegisterForFinalize"}) {
    SCOPED_TRACE(name);
    auto call = table_function<void (*)(VexaObjectHandle)>(name, 1);
    ASSERT_TRUE(call);
    call(&none);
    EXPECT_EQ(class_name(fake_runtime_take_pending_exception()), "System.ArgumentNullException");
  }
}

TEST_F(GCIcalls, WaitForPendingFinalizersWithoutAFinalizerThreadReturns) {
  auto wait = table_function<void (*)(void)>("WaitForPendingFinalizers", 0);
  ASSERT_TRUE(wait);
  wait();
  EXPECT_EQ(fake_runtime_take_pending_exception(), nullptr);
}

}  // namespace

TEST_F(GCIcalls, EmbeddingQueries) {
  EXPECT_EQ(vexa_gc_max_generation(), 1);
  EXPECT_STREQ(vexa_gc_get_gc_name(), "sgen");
  EXPECT_FALSE(vexa_gc_is_disabled());
  EXPECT_FALSE(vexa_gc_is_null());
  EXPECT_TRUE(vexa_gc_user_markers_supported());
  EXPECT_EQ(vexa_gc_get_suspend_signal(), -1);
  EXPECT_EQ(vexa_gc_get_restart_signal(), -1);
  // Generation sizes follow the collector's figures; 2 and 4 have none.
  std::atomic<uint64_t>* figures[3] = {&sgen_gc_info.total_nursery_size_bytes, &sgen_gc_info.total_major_size_bytes,
                                       &sgen_gc_info.total_los_size_bytes};
  const int generations[3] = {0, 1, 3};
  uint64_t saved[3];
  for (int i = 0; i < 3; ++i) saved[i] = figures[i]->exchange(4096 * (i + 1));
  int64_t got[3];
  for (int i = 0; i < 3; ++i) got[i] = vexa_gc_get_generation_size(generations[i]);
  for (int i = 0; i < 3; ++i) figures[i]->store(saved[i]);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(got[i], 4096 * (i + 1)) << "generation " << generations[i];
  EXPECT_EQ(vexa_gc_get_generation_size(2), 0);
  EXPECT_EQ(vexa_gc_get_generation_size(4), 0);
  // After a collection the longest pause is at least the last one.
  vexa_gc_collect(0);
  uint64_t last = 0, since = 0, longest = 0;
  vexa_gc_get_gctimeinfo(&last, &since, &longest);
  EXPECT_GE(longest, last);
}
