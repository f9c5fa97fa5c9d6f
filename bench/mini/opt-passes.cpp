// The compile-time cost of the optimiser's passes per IR instruction: local
// constant and copy propagation (which folds as it goes), local dead-code
// elimination, branch optimisation, if-conversion (with the clean-up it runs
// after a change) and local alias analysis, each over the same generated
// methods (the shapes the passes rewrite, tests/mini/opt/shape-cfg.h; about
// 150 blocks each). Parsing a fresh copy of each method is outside the timed
// region; items/s is instructions per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/mini/ir/ir-unit.h"
#include "mini/opt/alias-analysis.h"
#include "mini/opt/branch-opts.h"
#include "mini/opt/if-conversion.h"
#include "mini/opt/local-deadce.h"
#include "mini/opt/local-propagation.h"
#include "tests/mini/opt/shape-cfg.h"

namespace {

constexpr int kMethods = 32;
constexpr int kSegments = 60;

const std::vector<std::string>& methods() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> v;
    for (int i = 0; i < kMethods; i++)
      v.push_back(opt_test::shape_cfg((uint64_t)i + 1, kSegments));
    return v;
  }();
  return all;
}

int64_t instructions(VexaCompile* cfg) {
  int64_t n = 0;
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    for (VexaInst* ins = bb->code; ins; ins = ins->next)
      n++;
  return n;
}

void run_pass(benchmark::State& state, void (*pass)(VexaCompile*)) {
  int64_t total = 0;
  std::vector<std::unique_ptr<ir_test::Unit>> units;
  for (auto _ : state) {
    state.PauseTiming();
    units.clear();  // the previous copies go outside the timed region
    for (const std::string& text : methods()) {
      units.push_back(std::make_unique<ir_test::Unit>());
      if (!units.back()->parse(text).empty()) {
        state.SkipWithError("unparsable method");
        return;
      }
      units.back()->cfg.opt = VEXA_OPT_BRANCH | VEXA_OPT_CMOV | VEXA_OPT_DEADCE | VEXA_OPT_CONSPROP |
                              VEXA_OPT_COPYPROP | VEXA_OPT_ALIAS_ANALYSIS;
      total += instructions(&units.back()->cfg);
    }
    state.ResumeTiming();
    for (auto& u : units)
      pass(&u->cfg);
  }
  state.SetItemsProcessed(total);
}

void BM_LocalCprop(benchmark::State& state) { run_pass(state, vexa_local_cprop); }
void BM_LocalDeadce(benchmark::State& state) { run_pass(state, vexa_local_deadce); }
void BM_OptimizeBranches(benchmark::State& state) { run_pass(state, vexa_optimize_branches); }
void BM_IfConversion(benchmark::State& state) { run_pass(state, vexa_if_conversion); }
void BM_LocalAliasAnalysis(benchmark::State& state) { run_pass(state, vexa_local_alias_analysis); }

BENCHMARK(BM_LocalCprop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocalDeadce)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OptimizeBranches)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IfConversion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocalAliasAnalysis)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
