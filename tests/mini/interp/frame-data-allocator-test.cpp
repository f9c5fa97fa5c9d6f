// Frame-scoped blocks: one bookkeeping entry per frame, exact restore on
// return (also across fragments), reuse of a later fragment, and the size of
// a fragment made for a large request.
#include <gtest/gtest.h>

#include "mini/interp/interp-records.h"

namespace {

// A fragment's header lies in front of its data, so the first block starts this many bytes after
// the fragment's address.
constexpr size_t kHeader = sizeof(FrameDataFragment);

// Frees the fragments in the destructor, so they are released even when a failed ASSERT leaves a
// test early.
struct Allocator {
  FrameDataAllocator a{};
  explicit Allocator(size_t first = FRAME_DATA_FIRST_FRAGMENT_SIZE) { frame_data_allocator_init(&a, first); }
  ~Allocator() { frame_data_allocator_free(&a); }
};

TEST(FrameDataAllocator, OneInfoPerFrameAndExactRestore) {
  Allocator alloc;
  InterpFrame caller{}, callee{};
  uint8_t* start = alloc.a.current->pos;
  auto* first = static_cast<uint8_t*>(frame_data_allocator_alloc(&alloc.a, &caller, 32));
  auto* second = static_cast<uint8_t*>(frame_data_allocator_alloc(&alloc.a, &caller, 16));
  EXPECT_EQ(first, start);
  // Blocks of one frame are laid out back to back, and the second request reuses the frame's
  // existing entry.
  EXPECT_EQ(second, start + 32);
  EXPECT_EQ(alloc.a.infos_len, 1);

  frame_data_allocator_alloc(&alloc.a, &callee, 64);
  EXPECT_EQ(alloc.a.infos_len, 2);
  frame_data_allocator_pop(&alloc.a, &callee);
  EXPECT_EQ(alloc.a.infos_len, 1);
  // 48 is the caller's 32 + 16 bytes: popping the callee gives back its 64 bytes and leaves the
  // caller's blocks in place.
  EXPECT_EQ(alloc.a.current->pos, start + 48);

  // A frame that allocated nothing pops nothing.
  frame_data_allocator_pop(&alloc.a, &callee);
  EXPECT_EQ(alloc.a.infos_len, 1);
  frame_data_allocator_pop(&alloc.a, &caller);
  EXPECT_EQ(alloc.a.infos_len, 0);
  EXPECT_EQ(alloc.a.current->pos, start);
}

TEST(FrameDataAllocator, RestoresAcrossFragmentsAndReusesTheNextOne) {
  // With a first fragment of 256 bytes, the caller's 200 leave no room for the callee's 512, which
  // forces a second fragment.
  Allocator alloc(256);
  InterpFrame caller{}, callee{};
  FrameDataFragment* first = alloc.a.current;
  frame_data_allocator_alloc(&alloc.a, &caller, 200);
  uint8_t* caller_end = first->pos;
  frame_data_allocator_alloc(&alloc.a, &callee, 512);
  FrameDataFragment* second = alloc.a.current;
  ASSERT_NE(second, first);
  // The size is measured from the header, so the minimum counts the header as well as the data.
  EXPECT_EQ(static_cast<size_t>(second->end - reinterpret_cast<uint8_t*>(second)), FRAME_DATA_MIN_FRAGMENT_SIZE);

  frame_data_allocator_pop(&alloc.a, &callee);
  EXPECT_EQ(alloc.a.current, first);
  // The unused tail of the first fragment is available again, starting right after the caller's
  // block.
  EXPECT_EQ(first->pos, caller_end);

  // The next spill lands in the kept fragment, from its start.
  InterpFrame other{};
  void* block = frame_data_allocator_alloc(&alloc.a, &other, 512);
  // Popping kept the second fragment linked, so the same one serves this request instead of a new
  // allocation.
  EXPECT_EQ(alloc.a.current, second);
  EXPECT_EQ(block, reinterpret_cast<uint8_t*>(second) + kHeader);
}

TEST(FrameDataAllocator, LargeRequestGetsAFragmentOfExactlyItsSize) {
  Allocator alloc;
  InterpFrame frame{};
  // Too big for the first fragment, so a new one is made. Its size is the request plus the header,
  // which leaves it full at once.
  size_t big = FRAME_DATA_FIRST_FRAGMENT_SIZE * 2;
  void* block = frame_data_allocator_alloc(&alloc.a, &frame, big);
  FrameDataFragment* frag = alloc.a.current;
  EXPECT_EQ(block, reinterpret_cast<uint8_t*>(frag) + kHeader);
  EXPECT_EQ(static_cast<size_t>(frag->end - reinterpret_cast<uint8_t*>(frag)), big + kHeader);
  EXPECT_EQ(frag->pos, frag->end);
}

TEST(FrameDataAllocator, InfoArrayGrowsPastItsFirstCapacity) {
  Allocator alloc;
  InterpFrame frames[9]{};
  for (InterpFrame& f : frames) frame_data_allocator_alloc(&alloc.a, &f, 8);
  EXPECT_EQ(alloc.a.infos_len, 9);
  EXPECT_GE(alloc.a.infos_capacity, 9);
  // Frames are popped in the reverse order of their allocation, as calls return, since each pop
  // restores the position from before that frame's first block.
  for (int i = 8; i >= 0; i--) frame_data_allocator_pop(&alloc.a, &frames[i]);
  EXPECT_EQ(alloc.a.infos_len, 0);
  EXPECT_EQ(alloc.a.current, alloc.a.first);
}

}  // namespace
