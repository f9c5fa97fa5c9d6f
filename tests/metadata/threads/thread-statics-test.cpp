// Thread-static layout (offsets, bucket moves, exhaustion) and per-thread
// storage with the collector's marker.
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "metadata/threads/thread-statics.h"

namespace {

// Tests a layout that hands out encoded offsets for thread statics and the storage each attached
// thread gets for them. An encoded offset holds the bucket in its low six bits and the byte offset
// above them. Attached threads receive buckets as the layout grows, and the marker visits the
// slots that a field's bitmap declares as references.
struct LayoutDeleter {
  void operator()(VexaThreadStaticLayout* l) const { vexa_thread_static_layout_free(l); }
};
using LayoutPtr = std::unique_ptr<VexaThreadStaticLayout, LayoutDeleter>;

LayoutPtr fresh() { return LayoutPtr(vexa_thread_static_layout_new()); }

// Places a field without a reference bitmap, so the marker skips whatever is stored in it.
uint32_t place(VexaThreadStaticLayout* l, int32_t size, uint32_t align = 8) {
  return vexa_thread_static_layout_place(l, size, align, nullptr, 0);
}

TEST(ThreadStaticsTest, OffsetsBucketMovesAndExhaustion) {
  auto l = fresh();
  EXPECT_EQ(place(l.get(), 8), 64u << 6) << "the first static follows the bucket table";
  EXPECT_EQ(place(l.get(), 1, 1), 72u << 6);
  // The one-byte field ends at 73, which alignment 4 rounds up to 76; the cursor is then at 80.
  EXPECT_EQ(place(l.get(), 4, 4), 76u << 6);
  // 80 + 944 ends exactly at 1024: it moves to bucket 1.
  EXPECT_EQ(place(l.get(), 944), 1u);
  EXPECT_EQ(place(l.get(), 8), (944u << 6) | 1u);
  // Larger than the next bucket (16 KiB): no room.
  EXPECT_EQ(place(l.get(), 16385), VEXA_SPECIAL_STATIC_NO_ROOM);
  // A field may fill a fresh bucket exactly, although one that would end exactly at the end of a
  // bucket already in use moves on.
  EXPECT_EQ(place(l.get(), 16384), 2u) << "the failed field left the cursor alone";

  auto full = fresh();
  for (uint32_t b = 0; b < VEXA_STATIC_DATA_BUCKETS; b++) {
    // Leaving 128 bytes spare lets the first field fit behind the 64-byte table (64 + 896 = 960 of
    // 1024), yet the rest is too small for the next field, so each pass opens a new bucket.
    uint32_t placed = place(full.get(), (int32_t)vexa_static_data_size[b] - 128);
    ASSERT_NE(placed, VEXA_SPECIAL_STATIC_NO_ROOM) << b;
    EXPECT_EQ(placed & 0x3f, b);
  }
  EXPECT_EQ(place(full.get(), 16 << 20), VEXA_SPECIAL_STATIC_NO_ROOM) << "a ninth bucket";
}

TEST(ThreadStaticsTest, EachThreadGetsItsOwnStorageAndTheMarkerSeesReferences) {
  auto l = fresh();
  VexaInternalThread a{}, b{};
  a.native_id = 1;
  b.native_id = 2;
  vexa_thread_static_layout_attach(l.get(), &a);
  EXPECT_EQ(a.static_slots, nullptr) << "nothing laid out yet";
  uintptr_t ref_bit = 1;
  // Bit 0 of the bitmap declares the field's first word a reference.
  const uint32_t ref = vexa_thread_static_layout_place(l.get(), 8, 8, &ref_bit, 1);
  const uint32_t big = place(l.get(), 2000);
  ASSERT_EQ(big & 0x3f, 1u);
  ASSERT_NE(a.static_slots, nullptr) << "an attached thread gets the new buckets";
  vexa_thread_static_layout_attach(l.get(), &b);
  ASSERT_NE(b.static_slots, nullptr) << "a later thread gets every bucket laid out";
  EXPECT_NE(a.static_slots[1], nullptr);
  EXPECT_NE(b.static_slots[1], b.static_slots[0]);

  auto addr = [](VexaInternalThread& t, uint32_t encoded) {
    return static_cast<char*>(t.static_slots[encoded & 0x3f]) + (encoded >> 6);
  };
  EXPECT_NE(addr(a, ref), addr(b, ref));
  // The bucket table is the start of bucket 0 itself: eight pointers of 8 bytes put the first
  // static at byte 64, which is where entry 8 would be.
  EXPECT_EQ(static_cast<void*>(addr(a, ref)), static_cast<void*>(&a.static_slots[8]));
  int object = 0;
  *reinterpret_cast<void**>(addr(a, ref)) = &object;
  *reinterpret_cast<void**>(addr(a, big)) = &object;  // not a reference field

  std::set<void**> marked;
  vexa_thread_static_layout_mark(
      l.get(), a.static_slots, [](void** slot, void* seen) { static_cast<std::set<void**>*>(seen)->insert(slot); },
      &marked);
  // The slot in the second bucket holds a pointer too, but was placed without a bitmap, so it must
  // not show up.
  EXPECT_EQ(marked, std::set<void**>{reinterpret_cast<void**>(addr(a, ref))});
  marked.clear();
  vexa_thread_static_layout_mark(
      l.get(), b.static_slots, [](void** slot, void* seen) { static_cast<std::set<void**>*>(seen)->insert(slot); },
      &marked);
  EXPECT_TRUE(marked.empty()) << "null slots are not marked";

  vexa_thread_static_layout_detach(l.get(), &a);
  vexa_thread_static_layout_detach(l.get(), &b);
  EXPECT_EQ(a.static_slots, nullptr);
  place(l.get(), 8);  // detached threads are no longer given buckets
  EXPECT_EQ(a.static_slots, nullptr);
}

}  // namespace
