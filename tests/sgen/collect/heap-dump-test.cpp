// The heap dump, run with "heap-dump=<file>" in the collector's debug
// options: a minor collection's element lists the objects pinned through a
// pinned root (class names without the characters that would break the
// file), the nursery's occupied runs, the major heap's occupancy and blocks
// and the large objects; a major collection's element carries its reason and,
// its statistics reset before the dump, no pinned bytes or objects.
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "tests/sgen/collect/collect-test-support.h"

namespace {

using namespace collect_test;

std::string read_file(const char* path) {
  std::string text;
  if (FILE* f = fopen(path, "r")) {
    for (int c; (c = fgetc(f)) != EOF;) text += (char)c;
    fclose(f);
  }
  return text;
}

// The collection element that starts with `head`.
std::string element(const std::string& text, const std::string& head) {
  size_t start = text.find(head);
  if (start == std::string::npos) return {};
  size_t end = text.find("</collection>\n", start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

__attribute__((noinline)) void make_roots(fake_sgen::VTable* odd_vtable) {
  roots().pinned[0] = (char*)sgen_alloc_obj(odd_vtable, 32) + 8;
  roots().precise[0] = alloc(kBigNoRefs, 0, 7);
  roots().precise[1] = alloc(kPair, 0, 8);  // promoted by the minor collection
}

TEST(HeapDumpTest, CollectionsAreWrittenAsTheyLeaveTheHeap) {
  const char* path = getenv("VEXA_TEST_HEAP_DUMP");
  if (!path) GTEST_SKIP() << "needs VEXA_TEST_HEAP_DUMP and the heap dump configured (its own test row)";
  start_collector();
  clear_roots();
  static const fake_sgen::Class odd = {"Odd\"<Space>", "Box<Int32>", 32, 0, 0};
  fake_sgen::VTable* odd_vtable = fake_sgen::make_vtable(&odd, 32 | 3);
  make_roots(odd_vtable);
  // No stale copy of a root on this stack pins the pair in the nursery.
  scrub_stack();
  const int minor = vexa_gc_stats.minor_gc_count, major = vexa_gc_stats.major_gc_count;
  collect_elsewhere(0);
  collect_elsewhere(1);
  fflush(nullptr);  // the collector leaves the dump to its stream's buffering
  std::string text = read_file(path);
  EXPECT_EQ(text.rfind("<sgen-dump>\n", 0), 0u);

  std::string m = element(text, "<collection type=\"minor\" num=\"" + std::to_string(minor) + "\">\n");
  ASSERT_FALSE(m.empty()) << text;
  EXPECT_NE(m.find("<other-mem-usage type=\"mempools\" size=\"0\"/>\n"), std::string::npos);
  EXPECT_NE(m.find("<pinned type=\"other\" bytes=\"32\"/>\n"), std::string::npos) << m;
  EXPECT_NE(m.find("<pinned-objects>\n<object class=\"OddSpace.BoxInt32\" size=\"32\" location=\"nursery\"/>\n"),
            std::string::npos)
      << m;
  EXPECT_NE(m.find("<section type=\"nursery\" size=\""), std::string::npos);
  EXPECT_NE(m.find("<occupied offset=\""), std::string::npos);
  EXPECT_NE(m.find("<occupancies>\n<occupancy size=\""), std::string::npos);
  const TypeInfo& big = type_info(kBigNoRefs);
  std::string large = "<los>\n<object class=\"" + std::string(big.klass.name_space) + "." + big.klass.name +
                      "\" size=\"" + std::to_string(object_size(kBigNoRefs, 0)) + "\"/>\n</los>\n";
  EXPECT_NE(m.find(large), std::string::npos) << m;

  std::string j = element(text, "<collection type=\"major\" num=\"" + std::to_string(major) + "\" reason=\"");
  ASSERT_FALSE(j.empty()) << text;
  EXPECT_NE(j.find("<pinned type=\"stack\" bytes=\"0\"/>\n<pinned type=\"other\" bytes=\"0\"/>\n"
                   "<pinned-objects>\n</pinned-objects>\n"),
            std::string::npos)
      << j;
  // The promoted object now sits in a major block.
  EXPECT_NE(j.find("<section type=\"old\" size=\"16080u\">\n<occupied offset=\""), std::string::npos) << j;
  clear_roots();
  // The process ends with this test: no collection reads the object again.
  fake_sgen::free_vtable(odd_vtable);
}

}  // namespace
