// Pinning statistics: bytes counted once per object and kind, kinds joined
// across addresses, objects pinned without a registered address, the global
// remembered-set counts, the report's text and the reset.
#include <stdio.h>

#include <string>

#include "sgen/sgen-conf.h"
#include "sgen/sgen-pinning-stats.h"
#include "tests/sgen/heap/heap-test-support.h"

namespace {

class PinStatsTest : public HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    // The statistics stay on for the rest of the process, as in the
    // collector; nothing else here reads them.
    sgen_pin_stats_enable();
    sgen_pin_stats_reset();
  }
  void TearDown() override {
    sgen_pin_stats_reset();
    HeapTest::TearDown();
  }
};

GCObject* object_of(size_t size) { return sgen_alloc_obj(heap_test::vtable_of_size(size), size); }

// What sgen_pin_stats_report prints to the debug log.
std::string report_text() {
  FILE* saved = sgen_gc_debug_file;
  FILE* out = tmpfile();
  sgen_gc_debug_file = out;
  sgen_pin_stats_report();
  sgen_gc_debug_file = saved;
  std::string text;
  rewind(out);
  for (int c; (c = fgetc(out)) != EOF;) text += (char)c;
  fclose(out);
  return text;
}

TEST_F(PinStatsTest, BytesAndClassesCountOncePerKind) {
  GCObject* unnamed = object_of(32);
  GCObject* both = object_of(64);
  GCObject* stack_only = object_of(128);
  // Two stack words inside one object, one pinned-root word in it too, and
  // addresses registered in descending order (the tree is unbalanced).
  sgen_pin_stats_register_address((char*)both + 40, PIN_TYPE_STACK);
  sgen_pin_stats_register_address((char*)both + 8, PIN_TYPE_STACK);
  sgen_pin_stats_register_address((char*)both, PIN_TYPE_OTHER);
  sgen_pin_stats_register_address((char*)stack_only + 120, PIN_TYPE_STACK);
  sgen_pin_stats_register_address((char*)stack_only + 128, PIN_TYPE_OTHER);  // one past its end
  sgen_pin_stats_register_object(both, 0);
  sgen_pin_stats_register_object(stack_only, 0);
  sgen_pin_stats_register_object(unnamed, 0);  // no address inside it
  EXPECT_EQ(sgen_pin_stats_get_pinned_byte_count(PIN_TYPE_STACK), 64u + 128u);
  EXPECT_EQ(sgen_pin_stats_get_pinned_byte_count(PIN_TYPE_STATIC_DATA), 0u);
  EXPECT_EQ(sgen_pin_stats_get_pinned_byte_count(PIN_TYPE_OTHER), 64u);
  SgenPointerQueue* list = sgen_pin_stats_get_object_list();
  ASSERT_EQ(list->next_slot.load(), 3u);
  EXPECT_EQ(list->data[0], both);
  EXPECT_EQ(list->data[2], unnamed);

  sgen_pin_stats_register_global_remset(unnamed);
  sgen_pin_stats_register_global_remset(both);
  std::string text = report_text();
  char line[200];
  snprintf(line, sizeof line, "\n%-50s  %10s  %10s  %10s\n", "Class", "Stack", "Static", "Other");
  EXPECT_EQ(text.find(line), 0u) << text;
  // All three objects share the class: the stack count is per object (2), the
  // object without an address adds nothing.
  snprintf(line, sizeof line, "%-50s  %10ld  %10ld  %10ld\n", "Test.Sized", 2L, 0L, 1L);
  EXPECT_NE(text.find(line), std::string::npos) << text;
  snprintf(line, sizeof line, "%-50s  %10ld\n", "Test.Sized", 2L);
  EXPECT_NE(text.find(line), std::string::npos) << text;
  EXPECT_NE(text.find("\nTotal bytes pinned from stack: 192  static: 0  other: 64\n"), std::string::npos) << text;

  sgen_pin_stats_reset();
  EXPECT_EQ(sgen_pin_stats_get_pinned_byte_count(PIN_TYPE_STACK), 0u);
  EXPECT_EQ(sgen_pin_stats_get_object_list()->next_slot.load(), 0u);
  text = report_text();
  EXPECT_EQ(text.find("Test.Sized"), std::string::npos) << text;
  EXPECT_NE(text.find("stack: 0  static: 0  other: 0"), std::string::npos);
}

}  // namespace
