// Memory governor: the allowance and trigger table, maximum-heap corrections,
// reservations, the major-collection test, GC log lines, OS memory failures.
#include <string>
#include <vector>

#include "sgen/sgen-gc.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-memory-governor.h"
#include "sgen/sgen-nursery.h"
#include "tests/sgen/sgen-test-support.h"

namespace {

constexpr size_t MB = 1024 * 1024;

// A major heap whose figures the test sets.
struct FakeMajor {
  size_t sections = 0;
  size_t survived = 0;
  size_t freed_reserve = 0;
};
// Lives outside the fixture because the hooks are lambdas without captures and have no other way
// to reach a test's figures.
FakeMajor fake_major;

// Installs the fake major heap and a 4 MB nursery, and puts everything back.
class SgenGovernor : public SgenTest {
 protected:
  // Both globals are saved before the first overwrite, since TearDown puts back exactly what was
  // saved here. Clearing the fake figures keeps one test's section count out of the next.
  void SetUp() override {
    SgenTest::SetUp();
    saved_major_ = sgen_major_collector;
    saved_nursery_size_ = sgen_nursery_size;
    fake_major = FakeMajor{};
    // The major heap size follows from sections times this: the 2 sections of the log test make
    // 32K.
    sgen_major_collector.section_size = 16384;
    sgen_major_collector.get_num_major_sections = [] { return fake_major.sections; };
    sgen_major_collector.get_num_empty_blocks = [] { return (size_t)0; };
    sgen_major_collector.have_swept = [] { return true; };
    sgen_major_collector.get_bytes_survived_last_sweep = [] { return fake_major.survived; };
    sgen_major_collector.free_swept_blocks = [](size_t reserve) { fake_major.freed_reserve = reserve; };
    sgen_major_collector.finish_sweep_checking = [] {};
    sgen_nursery_size = 4 * MB;
  }
  void TearDown() override {
    sgen_major_collector = saved_major_;
    sgen_nursery_size = saved_nursery_size_;
    sgen_memgov_init(0, 0, false, 0, 0);
  }
  // A forced major collection that leaves `live` bytes.
  void collect_leaving(size_t live) {
    sgen_memgov_major_collection_start(false, "test");
    fake_major.survived = live;
    sgen_memgov_major_collection_end(true, false, "test", false);
  }

 private:
  SgenMajorCollector saved_major_;
  size_t saved_nursery_size_;
};
using SgenGovernorDeathTest = SgenDeathTest;

// The trigger is the surviving size plus an allowance: 0.33 of the survivors, cut to the room
// below a soft limit, but at least four nurseries (16 MB). With 300 MB alive the allowance is 99
// MB and the trigger 399 MB; a 350 MB limit leaves 50 MB, so the trigger is 350 MB. With 400 MB
// alive there is no room left, and 16 MB is added all the same.
TEST_F(SgenGovernor, AllowanceAndTrigger) {
  struct Case {
    size_t soft_limit, live, trigger;
  } cases[] = {
      {0, 0, 16 * MB},                                              // four nurseries at least
      {0, 300 * MB, 300 * MB + (size_t)(300.0 * MB * 0.33)},        // a third of what survived
      {350 * MB, 300 * MB, 350 * MB},                               // cut at the soft limit: 50 MB
      {350 * MB, 400 * MB, 416 * MB},                               // above it: the minimum allowance
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    // Each pass starts over, so the trigger is back at 16 MB before the collection and no case
    // depends on the one before it.
    sgen_memgov_init(0, c.soft_limit, false, 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(sgen_memgov_major_collection_trigger_size(), 16 * MB);
    collect_leaving(c.live);
    EXPECT_EQ(sgen_memgov_major_collection_trigger_size(), c.trigger) << c.soft_limit << " " << c.live;
  }
  EXPECT_EQ(fake_major.freed_reserve, 0u);
  fake_major.sections = 100;
  collect_leaving(0);
  EXPECT_EQ(fake_major.freed_reserve, 33u);  // a third of the sections stays in reserve
}

// Corrections raise a maximum and don't reject it: 8 MB is below four times the 4 MB nursery and
// becomes 16 MB, and 32 MB under a soft limit of 64 MB becomes 64 MB. Zero means no maximum,
// reported as SIZE_MAX.
TEST_F(SgenGovernor, MaximumHeapCorrections) {
  struct Case {
    size_t max_heap, soft_limit, result;
    const char* warning;
  } cases[] = {
      // A maximum given alone stays a limit, raised to four default nurseries.
      {8 * MB, 0, 16 * MB,
       "Warning: In environment variable `VEXA_GC_PARAMS': `max-heap-size` must be at least 4 times as large as "
       "`nursery size`. - Setting to minimum.\n"},
      {32 * MB, 0, 32 * MB, ""},
      {32 * MB, 64 * MB, 64 * MB,
       "Warning: In environment variable `VEXA_GC_PARAMS': `max-heap-size` must be at least as large as "
       "`soft-heap-limit`. - Setting to minimum.\n"},
      {0, 0, SIZE_MAX, ""},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    sgen_memgov_init(c.max_heap, c.soft_limit, false, 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning) << c.max_heap;
    EXPECT_EQ(sgen_memgov_max_heap_size(), c.result) << c.max_heap;
    if (c.max_heap) {
      EXPECT_EQ(sgen_gc_info.total_available_memory_bytes.load(), c.result);
    }
  }
}

TEST_F(SgenGovernor, ReservationsAndTheMajorCollectionTest) {
  testing::internal::CaptureStderr();
  sgen_memgov_init(32 * MB, 0, false, 0, 0);
  testing::internal::GetCapturedStderr();
  // The heap may not be empty at this point, so later figures are relative to this one.
  size_t before = sgen_memgov_allocated_heap();
  EXPECT_TRUE(sgen_memgov_try_alloc_space(20 * MB, SPACE_MAJOR));
  EXPECT_EQ(fake_sgen::announced_heap_size(), before + 20 * MB);
  // One byte more than what is left under the maximum: with `before` at 0 that is 12 MB + 1. A
  // refusal here pins the limit to the byte.
  EXPECT_FALSE(sgen_memgov_try_alloc_space(32 * MB - before - 20 * MB + 1, SPACE_LOS));
  // Below the trigger, but the room under the maximum is too small.
  bool forced = true;
  EXPECT_FALSE(sgen_need_major_collection(MB, &forced));
  EXPECT_FALSE(forced);
  EXPECT_TRUE(sgen_need_major_collection(33 * MB, &forced));
  sgen_memgov_release_space(20 * MB, SPACE_MAJOR);
  EXPECT_EQ(sgen_memgov_allocated_heap(), before);
  // Past the trigger: 17 MB of blocks.
  fake_major.sections = 17 * MB / 16384;
  EXPECT_TRUE(sgen_need_major_collection(0, &forced));
}

// Records what the runtime logger writes.
std::vector<std::string>* log_lines;
// A plain function for the logger's writer slot, hence the global pointer. It points at a vector
// local to the test, so the old writer must be back before that vector dies.
void record(const char*, GLogLevelFlags, bool, const char* message) { log_lines->push_back(message); }

TEST_F(SgenGovernor, GcLogLinesAreWrittenAfterTheWorldRestarts) {
  vexa_trace_init();
  VexaLogCallParm saved = logCallback;
  int32_t saved_level = vexa_internal_current_level;
  uint32_t saved_mask = vexa_internal_current_mask;
  std::vector<std::string> lines;
  log_lines = &lines;
  logCallback.writer = record;
  vexa_internal_current_mask = VEXA_TRACE_GC;

  for (GLogLevelFlags level : {G_LOG_LEVEL_DEBUG, G_LOG_LEVEL_INFO}) {
    lines.clear();
    vexa_internal_current_level = level;
    sgen_memgov_init(0, 0, false, 0, 0);
    fake_major.sections = 2;
    sgen_memgov_minor_collection_start();
    sgen_memgov_minor_collection_end("Nursery full", false);
    // Ends the first stop and lets its queued line out. The pause is 12345 units with 10000 to the
    // millisecond, printed as 1.23ms; the 20000 below give 2.00ms.
    sgen_memgov_collection_end(0, 12345);
    sgen_memgov_major_collection_start(false, "User request");
    sgen_memgov_major_collection_end(false, false, "User request", false);
    sgen_memgov_minor_collection_end(nullptr, true);
    sgen_memgov_major_post_sweep(1024);
    sgen_memgov_collection_end(1, 20000);
    if (level == G_LOG_LEVEL_INFO) {
      EXPECT_TRUE(lines.empty());  // queued, then dropped without output
      continue;
    }
    // One line from the first stop and three from the second, in the order in which the events
    // ended. ASSERT, because the lines are indexed next.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].starts_with("GC_MINOR: (Nursery full) time ")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("ms, stw 1.23ms promoted 0K major size: 32K in use: 0K empty reserved: 0K los "
                                   "size: 0K in use: 0K"))
        << lines[0];
    EXPECT_TRUE(lines[1].starts_with("GC_MAJOR: (User request) time ")) << lines[1];
    EXPECT_TRUE(lines[1].ends_with("ms, stw 2.00ms los size: 0K in use: 0K")) << lines[1];
    // An overflow minor collection ended by a major collection: no timing text.
    EXPECT_TRUE(lines[2].starts_with("GC_MINOR_OVERFLOW: () time ")) << lines[2];
    EXPECT_TRUE(lines[2].ends_with("ms,  promoted 0K major size: 32K in use: 0K empty reserved: 0K los size: 0K in "
                                   "use: 0K"))
        << lines[2];
    EXPECT_EQ(lines[3], "GC_MAJOR_SWEEP: major size: 32K in use: 1K empty reserved: 0K");
  }
  logCallback = saved;
  vexa_internal_current_level = saved_level;
  vexa_internal_current_mask = saved_mask;
}

TEST_F(SgenGovernorDeathTest, OperatingSystemRefusal) {
  EXPECT_EXIT(
      {
        vexa_valloc_set_limit(1);
        sgen_alloc_os_memory(1048576, SGEN_ALLOC_ACTIVATE, "nursery", VEXA_MEM_ACCOUNT_SGEN_NURSERY);
      },
      testing::ExitedWithCode(1), "^Error: Garbage collector could not allocate 1048576u bytes of memory for nursery.\n$");
  // 4 is a bit outside both permitted flags, so the assertion stops the call. The backslashes keep
  // the parentheses and the bar literal in the pattern.
  EXPECT_DEATH(sgen_alloc_os_memory(4096, 4, nullptr, VEXA_MEM_ACCOUNT_SGEN_NURSERY),
               "!\\(flags & ~\\(SGEN_ALLOC_HEAP \\| SGEN_ALLOC_ACTIVATE\\)\\)");
}

TEST_F(SgenGovernor, OperatingSystemMemoryIsCounted) {
  size_t before = sgen_gc_get_total_heap_allocation();
  // Memory reserved without activation counts as well: the total below grows by both blocks, 2 MB.
  void* reserved = sgen_alloc_os_memory(1 << 20, 0, nullptr, VEXA_MEM_ACCOUNT_SGEN_DEBUGGING);
  void* aligned = sgen_alloc_os_memory_aligned(1 << 20, 1 << 20, SGEN_ALLOC_ACTIVATE, "test", VEXA_MEM_ACCOUNT_SGEN_DEBUGGING);
  EXPECT_EQ((uintptr_t)aligned % (1 << 20), 0u);
  EXPECT_EQ(sgen_gc_get_total_heap_allocation() - before, 2u << 20);
  // At least, not exactly, since a peak may have been set earlier by a larger total.
  EXPECT_GE(sgen_memgov_total_alloc_max(), before + (2u << 20));
  sgen_free_os_memory(reserved, 1 << 20, 0, VEXA_MEM_ACCOUNT_SGEN_DEBUGGING);
  sgen_free_os_memory(aligned, 1 << 20, 0, VEXA_MEM_ACCOUNT_SGEN_DEBUGGING);
  EXPECT_EQ(sgen_gc_get_total_heap_allocation(), before);
}

}  // namespace
