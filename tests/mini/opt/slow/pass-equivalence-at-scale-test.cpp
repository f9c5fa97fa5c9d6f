// Interpreter equivalence of the optimiser's passes at scale: the property
// the per-pass tests check over a few thousand random methods, here over
// more than 10^5 in total (each pass and the passes in the driver's order,
// interpreted before and after, and a share also compiled after the pass),
// on seed ranges the per-pass tests do not use. Labelled slow.
#include <gtest/gtest.h>

#include "mini/ir/ir-services.h"
#include "mini/opt/branch-opts.h"
#include "mini/opt/if-conversion.h"
#include "mini/opt/local-deadce.h"
#include "mini/opt/local-propagation.h"
#include "mini/opt/ssa.h"
#include "tests/mini/opt/pass-equivalence.h"
#include "tests/mini/opt/shape-cfg.h"
#include "tests/support/block-numbering.h"

namespace {

constexpr uint32_t kOpts = VEXA_OPT_CMOV | VEXA_OPT_BRANCH | VEXA_OPT_DEADCE | VEXA_OPT_CONSPROP | VEXA_OPT_COPYPROP;
constexpr uint64_t kFirstSeed = 100000;

void propagate(VexaCompile* cfg) { vexa_local_cprop(cfg); }
void dead_code(VexaCompile* cfg) { vexa_local_deadce(cfg); }
void branches(VexaCompile* cfg) {
  cfg->opt |= kOpts;
  vexa_optimize_branches(cfg);
}
void if_conversion(VexaCompile* cfg) {
  cfg->opt |= kOpts;
  vexa_if_conversion(cfg);
}
// The local passes in the compile driver's order; values that cross blocks
// become variables before dead-code elimination, as the driver makes them.
void driver_order(VexaCompile* cfg) {
  cfg->opt |= kOpts;
  vexa_local_cprop(cfg);
  vexa_optimize_branches(cfg);
  vexa_handle_global_vregs(cfg);
  vexa_local_deadce(cfg);
  vexa_if_conversion(cfg);
}

// The SSA passes as the driver runs them, on values made variables first.
void ssa_passes(VexaCompile* cfg) {
  cfg->opt |= kOpts;
  vexa_handle_global_vregs(cfg);
  vexa_test::number_blocks(cfg);
  vexa_ssa_compute(cfg);
  vexa_ssa_cprop(cfg);
  vexa_ssa_deadce(cfg);
  vexa_perform_abc_removal(cfg);
  vexa_ssa_remove(cfg);
}

struct Row {
  const char* name;
  opt_test::PassFn pass;
  bool verify;     // the IR keeps its invariants after the pass
  int interpreted;  // random methods, interpreted before and after
  int shaped;       // shaped methods, interpreted before and after
  int compiled;     // random methods, compiled after the pass
};

const Row kRows[] = {
    {"local propagation and folding", propagate, false, 20000, 0, 1000},
    {"local dead-code elimination", dead_code, false, 20000, 0, 1000},
    {"branch optimisation", branches, true, 16000, 4000, 1000},
    {"if-conversion", if_conversion, true, 16000, 4000, 1000},
    {"all in the driver's order", driver_order, true, 16000, 4000, 2000},
    {"SSA passes", ssa_passes, true, 16000, 4000, 1000},
};

TEST(PassEquivalenceAtScale, RandomAndShapedMethodsBeforeAndAfterEachPass) {
  for (const Row& row : kRows) {
    for (uint64_t seed = kFirstSeed; seed < kFirstSeed + (uint64_t)row.interpreted; seed++)
      ASSERT_EQ(opt_test::check_pass(seed, row.pass, row.verify), "") << row.name;
    for (uint64_t seed = kFirstSeed; seed < kFirstSeed + (uint64_t)row.shaped; seed++)
      ASSERT_EQ(opt_test::check_text(opt_test::shape_cfg(seed, 2 + (int)(seed % 5)), seed, row.pass, row.verify), "")
          << row.name;
    for (uint64_t seed = kFirstSeed; seed < kFirstSeed + (uint64_t)row.compiled; seed++)
      ASSERT_EQ(opt_test::check_compiled(seed, row.pass), "") << row.name;
  }
}

}  // namespace
