// The code heap behind dynamic code managers: alignment rules, large
// requests, reuse, content integrity under random traffic, and executable
// memory.
#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>

#include <random>
#include <vector>

#include "memory-test-support.h"
#include "utils/code-manager.h"
#include "utils/valloc.h"

namespace {

// Drives the code heap through vexa_dlmalloc, vexa_dlmemalign and vexa_dlfree and judges it by the
// addresses, bytes and errno values that come back. The tests share one heap, so those that watch
// mapped memory read the VEXA_MEM_ACCOUNT_CODE count first and compare against that instead of
// zero. Each test frees its blocks before it ends.
TEST(CodeHeap, MemalignRaisesAlignmentToAPowerOfTwoOfAtLeast32) {
  // Above 8 the result is held to the next power of two, and to no less than 32: 16 gives 32, 33
  // gives 64, 100 gives 128.
  struct Case {
    size_t alignment;
    size_t expected;  // alignment the result must have
  } cases[] = {{1, 16}, {8, 16}, {16, 32}, {24, 32}, {33, 64}, {64, 64}, {100, 128}, {4096, 4096}};
  for (const Case& c : cases) {
    for (size_t size : {1u, 100u, 5000u, 300000u}) {
      void* p = vexa_dlmemalign(c.alignment, size);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ((uintptr_t)p % c.expected, 0u) << "alignment " << c.alignment << " size " << size;
      memset(p, 0x90, size);
      vexa_dlfree(p);
    }
  }
}

TEST(CodeHeap, ImpossibleRequestsGiveNullWithEnomem) {
  errno = 0;
  // Adding room for alignment to a size this near SIZE_MAX would wrap round to a small number, so
  // the request must be refused before that.
  EXPECT_EQ(vexa_dlmemalign(64, SIZE_MAX - 10), nullptr);
  EXPECT_EQ(errno, ENOMEM);
  errno = 0;
  EXPECT_EQ(vexa_dlmalloc(SIZE_MAX / 2), nullptr);
  EXPECT_EQ(errno, ENOMEM);
  vexa_dlfree(nullptr);  // ignored
}

TEST(CodeHeap, LargeRequestsHaveTheirOwnMappingReleasedOnFree) {
  uint64_t before = vexa_valloc_get_allocation_count(VEXA_MEM_ACCOUNT_CODE);
  void* p = vexa_dlmalloc(1 << 20);
  ASSERT_NE(p, nullptr);
  EXPECT_GE(vexa_valloc_get_allocation_count(VEXA_MEM_ACCOUNT_CODE), before + (1 << 20));
  memset(p, 1, 1 << 20);
  vexa_dlfree(p);
  EXPECT_EQ(vexa_valloc_get_allocation_count(VEXA_MEM_ACCOUNT_CODE), before);
}

TEST(CodeHeap, FreedMemoryIsReusedAndCoalesced) {
  void* a = vexa_dlmalloc(1000);
  void* b = vexa_dlmalloc(1000);
  void* c = vexa_dlmalloc(1000);
  vexa_dlfree(a);
  vexa_dlfree(b);  // merges with a
  // Neither freed 1000-byte block can hold 1900 bytes alone, so getting the address of a back
  // shows that the two were joined.
  void* big = vexa_dlmalloc(1900);
  EXPECT_EQ(big, a);
  vexa_dlfree(big);
  vexa_dlfree(c);
}

// Random traffic: every block keeps its own fill pattern until freed.
TEST(CodeHeap, RandomTrafficKeepsContentsIntact) {
  // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
  std::mt19937 rng(1234);
  struct Block {
    unsigned char* p;
    size_t size;
    unsigned char fill;
  };
  std::vector<Block> live;
  for (int step = 0; step < 20000; ++step) {
    if (live.empty() || rng() % 3 != 0) {
      size_t size = rng() % 2 ? rng() % 128 + 1 : rng() % 20000 + 1;
      size_t align = (size_t)1 << (rng() % 8);
      auto* p = (unsigned char*)(rng() % 4 ? vexa_dlmalloc(size) : vexa_dlmemalign(align, size));
      ASSERT_NE(p, nullptr);
      ASSERT_EQ((uintptr_t)p % 16, 0u);
      unsigned char fill = (unsigned char)rng();
      memset(p, fill, size);
      live.push_back({p, size, fill});
    } else {
      size_t i = rng() % live.size();
      Block b = live[i];
      // Every seventh byte is compared; the last byte is checked separately because that stride
      // can miss it.
      for (size_t j = 0; j < b.size; j += 7) ASSERT_EQ(b.p[j], b.fill) << "block of " << b.size;
      ASSERT_EQ(b.p[b.size - 1], b.fill);
      vexa_dlfree(b.p);
      // The last entry fills the gap, as order does not matter here. This relies on b being a
      // copy, not a reference.
      live[i] = live.back();
      live.pop_back();
    }
  }
  for (Block& b : live) vexa_dlfree(b.p);
}

TEST(CodeHeap, WhollyFreeSegmentsBeyondTheReserveAreReleased) {
  uint64_t before = vexa_valloc_get_allocation_count(VEXA_MEM_ACCOUNT_CODE);
  std::vector<void*> blocks;
  for (int i = 0; i < 2000; ++i) blocks.push_back(vexa_dlmalloc(4000));  // about 8 MiB
  uint64_t peak = vexa_valloc_get_allocation_count(VEXA_MEM_ACCOUNT_CODE);
  EXPECT_GT(peak, before);
  for (void* p : blocks) vexa_dlfree(p);
  // Everything is free again; at most 2 MiB of wholly free segments stay mapped.
  uint64_t after = vexa_valloc_get_allocation_count(VEXA_MEM_ACCOUNT_CODE);
  // The blocks hold 8,000,000 bytes. Less the 2 MiB reserve and 128 KiB of slack, at least
  // 5,771,776 bytes must be unmapped, which is also above the 5 MiB asked for next.
  EXPECT_LE(after, peak - 2000u * 4000u + (2u << 20) + (128u << 10));
  EXPECT_GE(peak - after, 5u << 20);
}

TEST(CodeHeap, MemoryIsExecutable) {
  auto* p = (unsigned char*)vexa_dlmemalign(16, 16);
  const unsigned char code[] = {0xB8, 0x2A, 0, 0, 0, 0xC3};  // mov eax, 42; ret
  memcpy(p, code, sizeof code);
  EXPECT_EQ(reinterpret_cast<int (*)()>(p)(), 42);
  vexa_dlfree(p);
}

}  // namespace
