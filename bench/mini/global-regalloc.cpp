// Dominators, loops, liveness and linear scan per instruction (the global
// allocation's share of a compile), over generated methods from 10^3
// to 10^5 instructions in 10^2 to 2*10^4 blocks: a chain of blocks with a
// loop back edge every few blocks, each block reading and writing a few of 64
// register-sized locals. The passes run on a fresh copy each time
// (built outside the timed region); items/s is instructions per second, and
// the doubling rows show how the cost grows with the method.
#include <benchmark/benchmark.h>

#include <random>

#include "mini/amd64/frame-layout.h"
#include "mini/opt/dominators.h"
#include "mini/opt/linear-scan.h"
#include "mini/opt/liveness.h"
#include "mini/opt/cfg-fixture.h"

namespace {

constexpr int kVars = 64;

void build(opt_test::Graph& g, int blocks, int per_block) {
  std::mt19937 rng(7);
  for (int i = 0; i < kVars; i++)
    vexa_compile_create_var_for_vreg(&g.cfg, ir_test::builtin(VEXA_TYPE_I), OP_LOCAL, VEXA_FIRST_VREG + i);
  for (int b = 0; b < blocks; b++) {
    g.add_block();
    if (b > 0)
      g.edge(b - 1, b);
    if (b % 5 == 4)
      g.edge(b, b - 3);
  }
  int temp = VEXA_FIRST_VREG + kVars;
  for (VexaBasicBlock* bb : g.blocks) {
    for (int k = 0; k < per_block; k++) {
      VexaInst* ins = vexa_inst_new(&g.cfg, OP_LADD);
      ins->dreg = k % 3 == 0 ? temp++ : VEXA_FIRST_VREG + (int)(rng() % kVars);
      ins->sreg1 = VEXA_FIRST_VREG + (int)(rng() % kVars);
      ins->sreg2 = VEXA_FIRST_VREG + (int)(rng() % kVars);
      vexa_bblock_add_inst(bb, ins);
    }
  }
  g.cfg.vreg_counter = temp;
  g.cfg.disable_initlocals_opt = 1;
  g.number();
}

GList* global_regs() {
  GList* regs = nullptr;
  for (int r : {15, 14, 13, 12, 3})
    regs = vexaeg_g_list_append(regs, (void*)(intptr_t)r);
  return regs;
}

void BM_GlobalAllocation(benchmark::State& state) {
  int blocks = (int)state.range(0);
  int per_block = (int)(state.range(1) / blocks);
  for (auto _ : state) {
    state.PauseTiming();
    auto* g = new opt_test::Graph();
    build(*g, blocks, per_block);
    state.ResumeTiming();
    vexa_compile_dominator_info(&g->cfg, VEXA_COMP_DOM | VEXA_COMP_IDOM);
    vexa_compute_natural_loops(&g->cfg);
    vexa_analyze_liveness(&g->cfg);
    uint64_t used = 0;
    vexa_linear_scan(&g->cfg, vexa_arch_get_allocatable_int_vars(&g->cfg), global_regs(), &used);
    benchmark::DoNotOptimize(used);
    state.PauseTiming();
    delete g;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * (int64_t)blocks * per_block);
}
BENCHMARK(BM_GlobalAllocation)
    ->Args({100, 1000})
    ->Args({200, 2000})
    ->Args({400, 4000})
    ->Args({800, 8000})
    ->Args({1600, 16000})
    ->Args({3200, 32000})
    ->Args({6400, 64000})
    ->Args({10000, 100000})
    ->Args({20000, 100000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
