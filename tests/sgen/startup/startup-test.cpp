// Collector start-up in the launcher's configuration and by default, and the
// refusal of collectors this build does not have. Start-up runs once per process.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-memory-governor.h"
#include "sgen/sgen-minor-collector.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-roots.h"
#include "sgen/sgen-thread-pool.h"
#include "sgen/sgen-workers.h"
#include "tests/support/fake-sgen-client.h"
#include "utils/process-info.h"
#include "support/temp-dir.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(SgenStartup, LauncherConfigurationReservesTheNurseryAndStartsTheModules) {
  // Per process: CTest runs this binary whole and shuffled at the same time.
  std::string log = process_temp_dir() / "sgen-startup-log";
  setenv("VEXA_GC_PARAMS", "major=marksweep", 1);
  setenv("VEXA_GC_DEBUG", ("2:" + log).c_str(), 1);
  // Concurrent callers wait for the first and return once it is done.
  std::vector<std::thread> callers;
  for (int i = 0; i < 4; ++i) callers.emplace_back([] {
    sgen_gc_init();
    EXPECT_TRUE(sgen_gc_initialized());
  });
  for (auto& t : callers) t.join();
  sgen_gc_init();  // a later call does nothing

  // A static 4 MB nursery aligned to its size: the nursery test is one shift.
  EXPECT_EQ(sgen_nursery_end - sgen_nursery_start, 4194304);
  EXPECT_EQ(sgen_nursery_bits, 22);
  EXPECT_EQ((uintptr_t)sgen_nursery_start % 4194304, 0u);
  EXPECT_TRUE(sgen_ptr_in_nursery(sgen_nursery_start + 4194303));
  EXPECT_FALSE(sgen_ptr_in_nursery(sgen_nursery_end));
  EXPECT_EQ(sgen_nursery_section->num_scan_starts, 512u);
  EXPECT_EQ(sgen_nursery_section->data_end, sgen_nursery_end);
  EXPECT_LE(sgen_lowest_heap_address.load(), (uintptr_t)sgen_nursery_start);
  EXPECT_GE(sgen_highest_heap_address.load(), (uintptr_t)sgen_nursery_end);

  // The non-concurrent mark-sweep collector, lazy sweep on, one sweep thread.
  EXPECT_EQ(sgen_major_collector.is_concurrent, 0);
  EXPECT_EQ(sgen_major_collector.sweeps_lazily, 1);
  EXPECT_EQ(sgen_major_collector.section_size, 16384u);
  EXPECT_EQ(sgen_thread_pool_threads_num(), 1);
  EXPECT_EQ(sgen_nursery_clear_policy, CLEAR_AT_TLAB_CREATION);

  // The governor holds the nursery; the first major collection is due at 16 MB.
  EXPECT_EQ(sgen_memgov_allocated_heap(), 4194304u);
  EXPECT_EQ(fake_sgen::announced_heap_size(), 4194304u);
  EXPECT_EQ(sgen_memgov_major_collection_trigger_size(), 16777216u);
  EXPECT_EQ(sgen_gc_info.total_nursery_size_bytes.load(), 4194304u);

  // The normal GC handles are a user root without an address range.
  auto* root = (SgenRootRecord*)sgen_hash_table_lookup(&sgen_roots_hash[ROOT_TYPE_NORMAL], nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->name, "GC Handles (SGen, Normal)");
  EXPECT_EQ(root->source, SGEN_ROOT_SOURCE_GC_HANDLE);
  EXPECT_EQ(root->root_descriptor & ROOT_DESC_TYPE_MASK, (uintptr_t)ROOT_DESC_USER);

  // The debug log went to the named file with the process id appended.
  std::string text = slurp(log + "." + std::to_string(getpid()));
  EXPECT_NE(text.find(" Allocating nursery size: 4194304u, initial 4194304u\n"), std::string::npos) << text;
}

// Without "VEXA_GC_PARAMS" the concurrent mark-sweep collector starts, with
// its one marking worker (in a child: start-up runs once
// per process).
TEST(SgenStartup, DefaultIsTheConcurrentCollector) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        unsetenv("VEXA_GC_PARAMS");
        unsetenv("VEXA_GC_DEBUG");
        sgen_gc_init();
        bool ok = sgen_major_collector.is_concurrent == 1 && sgen_major_collector.is_parallel == 0 &&
                  sgen_major_collector.major_ops_concurrent_start.drain_gray_stack &&
                  sgen_major_collector.major_ops_concurrent_finish.scan_vtype &&
                  sgen_workers_get_active_worker_count(GENERATION_OLD) == 1;
        _exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// "major=marksweep-conc-par" starts with all five operation sets and one
// old-generation worker per usable processor (at most 8); with a single
// processor it falls back to the concurrent collector.
TEST(SgenStartup, ConcurrentParallelCollectorStartsWithAWorkerPerProcessor) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("VEXA_GC_PARAMS", "major=marksweep-conc-par", 1);
        unsetenv("VEXA_GC_DEBUG");
        sgen_gc_init();
        int cpus = vexa_cpu_limit();
        bool parallel = cpus >= 2;
        SgenMajorCollector& major = sgen_major_collector;
        bool ok = major.is_concurrent == 1 && major.is_parallel == (parallel ? 1 : 0) &&
                  (major.major_ops_conc_par_start.drain_gray_stack != nullptr) == parallel &&
                  (major.major_ops_conc_par_finish.scan_vtype != nullptr) == parallel &&
                  sgen_workers_get_active_worker_count(GENERATION_OLD) == (parallel ? std::min(cpus, 8) : 1);
        _exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

struct ModeCase {
  const char* params;
  bool dynamic_nursery;
  int parallel_minor;
  int max_pause_time;
  float max_pause_margin;
};

class SgenStartupMode : public testing::TestWithParam<ModeCase> {};

// Each mode starts the concurrent mark-sweep collector with a dynamic
// nursery and the nursery and pause goals of the mode; an unknown mode warns
// and starts the default configuration (in a child: start-up runs once per
// process).
TEST_P(SgenStartupMode, StartsTheModesCollectors) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const ModeCase c = GetParam();
  EXPECT_EXIT(
      {
        setenv("VEXA_GC_PARAMS", c.params, 1);
        unsetenv("VEXA_GC_DEBUG");
        sgen_gc_init();
        bool ok = sgen_major_collector.is_concurrent == 1 && sgen_dynamic_nursery == c.dynamic_nursery &&
                  sgen_minor_collector.is_parallel == c.parallel_minor && sgen_max_pause_time == c.max_pause_time &&
                  sgen_max_pause_margin == c.max_pause_margin;
        _exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, SgenStartupMode,
                         testing::Values(ModeCase{"mode=balanced", true, 0, 30, 0.66f},
                                         ModeCase{"mode=throughput", true, 1, 0, 0.66f},
                                         ModeCase{"mode=pause", true, 1, 30, 0.5f},
                                         ModeCase{"mode=pause:25", true, 1, 25, 0.5f},
                                         ModeCase{"mode=fast", false, 0, 30, 0.66f}));

}  // namespace
