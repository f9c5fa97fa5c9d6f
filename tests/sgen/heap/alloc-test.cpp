// Object allocation: the TLAB rules and canaries (through the collector's
// entry point and the runtime's), the small/large boundary, pinned and mature
// objects, the allocated-bytes accounting, and the thread's record as the
// allocator finds it.
#include <pthread.h>
#include <string.h>

#include <thread>

#include "sgen/sgen-los.h"
#include "sgen/sgen-major-collector.h"
#include "utils/collector-services.h"
#include "tests/sgen/heap/heap-test-support.h"

namespace {

using heap_test::vtable_of_size;

using AllocTest = HeapTest;

// Gives the thread a 4096-byte TLAB with `left` bytes free.
void set_tlab_left(SgenThreadInfo* info, size_t left) {
  size_t got;
  auto* start = (char*)sgen_nursery_alloc_range(4096, 4096, &got);
  ASSERT_NE(start, nullptr);
  memset(start, 0, got);
  info->tlab_start = start;
  info->tlab_end = start + got;
  info->tlab_next = info->tlab_end - left;
  info->tlab_scan_limit = info->tlab_end;
}

// The collector's entry point and the runtime's, which bump the TLAB inline
// and leave every other case to the collector: all follow the same rules.
struct EntryPoint {
  const char* name;
  GCObject* (*alloc)(GCVTable vtable, size_t size);
};
const EntryPoint kEntryPoints[] = {
    {"sgen_alloc_obj", sgen_alloc_obj},
    {"vexa_gc_alloc_obj", [](GCVTable vt, size_t size) { return (GCObject*)vexa_gc_alloc_obj((VexaVTable*)vt, size); }},
    {"vexa_gc_alloc_vector",
     [](GCVTable vt, size_t size) { return (GCObject*)vexa_gc_alloc_vector((VexaVTable*)vt, size, 1); }},
    {"vexa_gc_alloc_string",
     [](GCVTable vt, size_t size) { return (GCObject*)vexa_gc_alloc_string((VexaVTable*)vt, size, 1); }},
};

TEST_F(AllocTest, TlabRules) {
  struct Case {
    size_t left, size;
    bool in_old_tlab, new_tlab;
    size_t scan_limit_ahead;  // 0: the scan limit is the TLAB's end
  } cases[] = {
      {600, 704, false, false, 0},    // more than 512 left: placed alone, TLAB kept
      {400, 704, false, true, 0},     // at most 512 left: a new TLAB
      {600, 64, true, false, 0},      // fits: a bump
      {600, 64, true, false, 64},     // a bump onto the scan limit records a scan start
      {4096, 4096, false, false, 0},  // a bump needs room past the object
      {4096, 4104, false, false, 0},  // above the TLAB size: placed alone
  };
  SgenThreadInfo* info = sgen_thread_info_current();
  for (const EntryPoint& entry : kEntryPoints) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << entry.name << ", " << c.left << " left, " << c.size << " bytes, scan limit "
                                      << c.scan_limit_ahead << " ahead");
      set_tlab_left(info, c.left);
      if (c.scan_limit_ahead) info->tlab_scan_limit = info->tlab_next + c.scan_limit_ahead;
      char* old_start = info->tlab_start;
      char* old_next = info->tlab_next;
      auto* obj = (char*)entry.alloc(vtable_of_size(c.size), c.size);
      ASSERT_NE(obj, nullptr);
      EXPECT_TRUE(sgen_ptr_in_nursery(obj));
      EXPECT_EQ(sgen_client_object_vtable_word((GCObject*)obj), (GCVTable)vtable_of_size(c.size));
      EXPECT_EQ(obj == old_next, c.in_old_tlab);
      EXPECT_EQ(info->tlab_start != old_start, c.new_tlab);
      auto scan_start = [](char* p) {
        return sgen_nursery_section->scan_starts[(size_t)(p - sgen_nursery_start) / SGEN_SCAN_START_SIZE].load();
      };
      if (c.in_old_tlab) {
        EXPECT_EQ(info->tlab_next, obj + c.size);
      }
      if (c.new_tlab) {
        EXPECT_EQ(obj, info->tlab_start);
        EXPECT_EQ(scan_start(obj), obj);
      }
      if (c.scan_limit_ahead) {
        EXPECT_EQ(scan_start(info->tlab_next), info->tlab_next);
        EXPECT_EQ(info->tlab_scan_limit, info->tlab_end);
      }
      heap_test::empty_nursery();
    }
  }
}

TEST_F(AllocTest, SmallLargePinnedAndMatureObjects) {
  struct Case {
    size_t size;
    bool pinned, mature, nursery, los;
  } cases[] = {
      {8000, false, false, true, false}, {8008, false, false, false, true}, {64, true, false, false, false},
      {9000, true, false, false, true},  {64, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << (c.pinned ? " pinned" : c.mature ? " mature" : ""));
    GCVTable vt = vtable_of_size(c.size);
    GCObject* obj = c.pinned ? sgen_alloc_obj_pinned(vt, c.size)
                    : c.mature ? sgen_alloc_obj_mature(vt, c.size)
                               : sgen_alloc_obj(vt, c.size);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(sgen_client_object_vtable_word(obj), vt);
    EXPECT_EQ(sgen_ptr_in_nursery(obj), c.nursery);
    char* start = nullptr;
    EXPECT_EQ(sgen_ptr_is_in_los((char*)obj, &start), c.los);
    if (!c.nursery && !c.los) {
      EXPECT_TRUE(sgen_major_collector.is_valid_object((char*)obj));
      EXPECT_EQ(sgen_major_collector.ptr_is_from_pinned_alloc((char*)obj), c.pinned);
    }
  }
  sgen_los_sweep();  // nothing is marked: the large objects go
}

TEST_F(AllocTest, CanariesFollowNurseryObjects) {
  SgenThreadInfo* info = sgen_thread_info_current();
  for (const EntryPoint& entry : kEntryPoints) {
    SCOPED_TRACE(entry.name);
    bool saved = sgen_enable_nursery_canaries;
    sgen_enable_nursery_canaries = true;
    auto* a = (char*)entry.alloc(vtable_of_size(40), 40);
    auto* b = (char*)entry.alloc(vtable_of_size(40), 40);
    sgen_enable_nursery_canaries = saved;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(b - a, 48);
    EXPECT_EQ(memcmp(a + 40, "koupepia", 8), 0);
    EXPECT_EQ(info->tlab_next, b + 48);
    heap_test::empty_nursery();
  }
}

TEST_F(AllocTest, AllocatedBytesCountEveryObject) {
  SgenThreadInfo* info = sgen_thread_info_current();
  uint64_t before = info->allocated_bytes + (uint64_t)(info->tlab_next - info->tlab_start);
  uint64_t expected = 0;
  for (size_t size : {16, 40, 700, 4104, 8000, 9000}) {
    ASSERT_NE(sgen_alloc_obj(vtable_of_size(size), size), nullptr);
    expected += SGEN_ALIGN_UP(size);
  }
  uint64_t after = info->allocated_bytes + (uint64_t)(info->tlab_next - info->tlab_start);
  EXPECT_EQ(after - before, expected);
  // Without precision the figure only moves when TLABs are cleared.
  uint64_t total = sgen_get_total_allocated_bytes(false);
  ASSERT_NE(sgen_alloc_obj(vtable_of_size(64), 64), nullptr);
  EXPECT_EQ(sgen_get_total_allocated_bytes(false), total);
  sgen_clear_tlabs();
  EXPECT_GT(sgen_get_total_allocated_bytes(false), total);
  sgen_los_sweep();
}

TEST_F(AllocTest, OversizedRequestsYieldNull) {
  EXPECT_EQ(sgen_alloc_obj(vtable_of_size(64), ~(size_t)0), nullptr);
  EXPECT_EQ(sgen_alloc_obj_pinned(vtable_of_size(64), ~(size_t)0 - 3), nullptr);
}

// The allocator finds the thread's record through a thread-local copy of the
// collector's key; generated code reads the key itself. Both follow attach and
// detach, and another thread's attach leaves this thread's alone.
TEST_F(AllocTest, ThreadRecordFollowsAttachAndDetach) {
  SgenThreadInfo* mine = sgen_thread_info_current();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(pthread_getspecific(vexa_tls_key_sgen_thread_info), mine);
  SgenThreadInfo* seen[3] = {};
  void* keyed[3] = {};
  std::thread other([&] {
    auto look = [&](int i) {
      seen[i] = sgen_thread_info_current();
      keyed[i] = pthread_getspecific(vexa_tls_key_sgen_thread_info);
    };
    look(0);
    fake_sgen::attach_thread();
    look(1);
    EXPECT_NE(vexa_gc_alloc_obj((VexaVTable*)vtable_of_size(32), 32), nullptr);
    fake_sgen::detach_thread();
    look(2);
  });
  other.join();
  EXPECT_EQ(seen[0], nullptr);
  EXPECT_EQ(keyed[0], nullptr);
  ASSERT_NE(seen[1], nullptr);
  EXPECT_NE(seen[1], mine);
  EXPECT_EQ(keyed[1], seen[1]);
  EXPECT_EQ(seen[2], nullptr);
  EXPECT_EQ(keyed[2], nullptr);
  EXPECT_EQ(sgen_thread_info_current(), mine);
}

}  // namespace
