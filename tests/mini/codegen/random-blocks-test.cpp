// The allocator checker over the random block generator's blocks: a fixed
// seed range, stopped early when its time box runs out (VEXA_REGALLOC_SEEDS
// and VEXA_REGALLOC_SECONDS widen it for runs by hand; 0 seconds = no box;
// VEXA_REGALLOC_SHOW prints the allocator's trace of every block).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>

#include "mini/codegen/codegen-unit.h"
#include "tests/support/random-block.h"
#include "tests/support/random-seeds.h"

namespace {

long env_or(const char* name, long fallback) {
  const char* v = getenv(name);
  return v && *v ? strtol(v, nullptr, 10) : fallback;
}

TEST(RandomBlocks, CheckerCleanOverSeedRange) {
  long seeds = env_or("VEXA_REGALLOC_SEEDS", (long)random_seed_count(3000));
  long seconds = env_or("VEXA_REGALLOC_SECONDS", 20);
  auto start = std::chrono::steady_clock::now();
  long ran = 0;
  for (long seed = 0; seed < seeds; seed++, ran++) {
    if (seconds > 0 && std::chrono::steady_clock::now() - start > std::chrono::seconds(seconds))
      break;
    codegen_test::Unit u;
    vexa_test::RandomBlockOptions options;
    options.length = 20 + (int)(seed % 60);
    options.max_live = 4 + (int)(seed % 16);
    VexaBasicBlock* bb = vexa_test::random_block(&u.cfg, (uint64_t)seed, options);
    std::string before = u.dump();
    ASSERT_EQ(u.verify(), "") << "seed " << seed << "\n" << before;
    if (getenv("VEXA_REGALLOC_SHOW")) u.cfg.verbosity = 3;
    ASSERT_EQ(u.allocate(bb), "") << "seed " << seed << "\n" << before << "\n" << u.print(bb);
  }
  RecordProperty("seeds", (int)ran);
  EXPECT_GT(ran, 0);
}

}  // namespace
