// The nursery's fragments: the rebuild around hand-placed pinned objects,
// TLAB range claims, and the spent-fragment rule.
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "sgen/sgen-object.h"
#include "tests/sgen/heap/heap-test-support.h"
#include "support/temp-dir.h"

namespace {

using heap_test::vtable_of_size;

struct FragmentView {
  char* start;
  char* end;
};

std::vector<FragmentView> fragments() {
  std::vector<FragmentView> out;
  for (auto* f = (SgenFragment*)sgen_mutator_allocator.alloc_head.load(); f;
       f = (SgenFragment*)(f->next.load() & ~(uintptr_t)3))
    out.push_back({f->fragment_next.load(), f->fragment_end});
  return out;
}

// Lays objects of `size` bytes at the given nursery offsets, pins them and
// rebuilds the fragments around them; returns the rebuild's free bytes.
size_t rebuild_with_pinned(const std::vector<size_t>& offsets, size_t size) {
  sgen_clear_tlabs();
  sgen_init_pinning();
  for (size_t off : offsets) {
    char* p = sgen_nursery_start + off;
    memset(p, 0, size);
    sgen_pin_object_tag(fake_sgen::lay_object(p, vtable_of_size(size)));
    sgen_pin_stage_ptr(p);
  }
  sgen_optimize_pin_queue();
  sgen_pinning_setup_section(sgen_nursery_section);
  size_t free_bytes = sgen_build_nursery_fragments(sgen_nursery_section);
  sgen_finish_pinning();
  return free_bytes;
}

using NurseryTest = HeapTest;

TEST_F(NurseryTest, RebuildAroundPinnedObjects) {
  const size_t nursery = sgen_nursery_size;
  // A pinned object at the very start: the first fragment starts after it,
  // the object is unpinned and is a scan start.
  EXPECT_EQ(rebuild_with_pinned({0}, 64), nursery - 64);
  auto frags = fragments();
  ASSERT_EQ(frags.size(), 1u);
  EXPECT_EQ(frags[0].start, sgen_nursery_start + 64);
  EXPECT_FALSE(sgen_object_is_pinned((GCObject*)sgen_nursery_start));
  EXPECT_EQ(sgen_nursery_section->scan_starts[0].load(), sgen_nursery_start);

  // Two pinned objects 304 bytes apart: the gap is a filler and a scan
  // start, not a fragment; fragments run in address order.
  size_t a = 3 * SGEN_SCAN_START_SIZE, b = a + 64 + 304;
  EXPECT_EQ(rebuild_with_pinned({a, b}, 64), nursery - 2 * 64 - 304);
  frags = fragments();
  ASSERT_EQ(frags.size(), 2u);
  EXPECT_EQ(frags[0].start, sgen_nursery_start);
  EXPECT_EQ(frags[0].end, sgen_nursery_start + a);
  EXPECT_EQ(frags[1].start, sgen_nursery_start + b + 64);
  auto* filler = (GCObject*)(sgen_nursery_start + a + 64);
  EXPECT_TRUE(sgen_object_is_filler(filler));
  EXPECT_EQ(SGEN_ALIGN_UP(sgen_client_par_object_get_size(sgen_object_vtable(filler), filler)), 304u);
  EXPECT_EQ(sgen_nursery_section->scan_starts[3].load(), sgen_nursery_start + a);
}

TEST_F(NurseryTest, FullyPinnedNurseryHasNoFragments) {
  std::vector<size_t> offsets;
  for (size_t off = 0; off < sgen_nursery_size; off += 256) offsets.push_back(off);
  // Per process: CTest runs this binary whole and shuffled at the same time.
  std::string path = process_temp_dir() / "sgen-fully-pinned.log";
  FILE* log = fopen(path.c_str(), "w+");
  ASSERT_NE(log, nullptr);
  FILE* saved_file = sgen_gc_debug_file;
  int saved_level = sgen_gc_debug_level;
  sgen_gc_debug_file = log;
  sgen_gc_debug_level = 1;
  EXPECT_EQ(rebuild_with_pinned(offsets, 64), 0u);
  sgen_gc_debug_file = saved_file;
  sgen_gc_debug_level = saved_level;
  EXPECT_TRUE(fragments().empty());
  EXPECT_EQ(sgen_nursery_alloc(64), nullptr);
  rewind(log);
  char line[256] = {};
  ASSERT_TRUE(fgets(line, sizeof line, log));
  fclose(log);
  EXPECT_NE(strstr(line, " Nursery fully pinned\n"), nullptr) << line;
}

TEST_F(NurseryTest, RangeClaimTakesTheLargestFragmentAboveTheMinimum) {
  // Fragments of 3000, 1000 and (later) 3000 bytes between pinned objects.
  size_t obj = 64, end = sgen_nursery_size - obj;
  rebuild_with_pinned({3000, 3000 + obj + 1000, 3000 + obj + 1000 + obj + 3000, end}, obj);
  // Remove the tail fragment so that only the three remain.
  size_t tail_start = 3000 + obj + 1000 + obj + 3000 + obj, got = 0;
  ASSERT_NE(sgen_nursery_alloc_range(end - tail_start, end - tail_start, &got), nullptr);
  char* p = (char*)sgen_nursery_alloc_range(4096, 40, &got);
  EXPECT_EQ(got, 3000u);
  EXPECT_EQ(p, sgen_nursery_start + 3000 + obj + 1000 + obj);  // the later of the tie
  EXPECT_TRUE(sgen_can_alloc_size(3000));
  EXPECT_FALSE(sgen_can_alloc_size(3001));
}

TEST_F(NurseryTest, SpentFragmentIsClaimedWholeAndUnlinked) {
  // One fragment of 4304 bytes under policy 1: claiming 4000 leaves 304,
  // which becomes a filler, and the fragment leaves the list.
  size_t obj = 64, frag_end = obj + 4304;
  rebuild_with_pinned({0, frag_end}, obj);
  size_t got;
  ASSERT_NE(sgen_nursery_alloc_range(sgen_nursery_size - frag_end - obj, 1, &got), nullptr);
  ASSERT_EQ(fragments().size(), 1u);
  char* p = (char*)sgen_nursery_alloc(4000);
  EXPECT_EQ(p, sgen_nursery_start + obj);
  EXPECT_TRUE(fragments().empty());
  EXPECT_TRUE(sgen_object_is_filler((GCObject*)(p + 4000)));
}

TEST_F(NurseryTest, InvalidInputsAreFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(sgen_nursery_alloc(16), "Invalid nursery object size");
  EXPECT_DEATH(sgen_nursery_alloc(8016), "Invalid nursery object size");
  EXPECT_DEATH(sgen_clear_range(sgen_nursery_start + 64, sgen_nursery_start), "Invalid range");
}

}  // namespace
