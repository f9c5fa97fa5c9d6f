// Building IR: making instructions from the compile unit's pool and appending
// them to a block, against a std::list of the same record with the C
// library's allocator, and printing instruction lines, against snprintf of
// the same fields. Each figure covers one whole block; items/s gives the
// per-instruction rate. The pool and the list are created and released inside
// the timed region, so both sides pay for their memory.

#include <benchmark/benchmark.h>

#include <stdio.h>

#include <list>

#include "eglib/glib.h"
#include "mini/ir/ir-services.h"

namespace {

struct Unit {
  VexaCompile cfg{};
  Unit() {
    cfg.mempool = vexa_mempool_new();
    cfg.vreg_counter = VEXA_FIRST_VREG;
  }
  ~Unit() { vexa_mempool_destroy(cfg.mempool); }
};

// Three-address adds over fresh vregs, as the translator appends them.
void BM_IrCreateAppend(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    Unit u;
    VexaBasicBlock* bb = vexa_bblock_new(&u.cfg);
    for (int64_t i = 0; i < n; i++) {
      VexaInst* ins = vexa_inst_new(&u.cfg, OP_IADD);
      ins->dreg = vexa_alloc_ireg(&u.cfg);
      ins->sreg1 = ins->dreg - 1;
      ins->sreg2 = ins->dreg - 2;
      vexa_bblock_add_inst(bb, ins);
    }
    benchmark::DoNotOptimize(bb->last_ins);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_StdListCreateAppend(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    std::list<VexaInst> block;
    int32_t vreg = VEXA_FIRST_VREG;
    for (int64_t i = 0; i < n; i++) {
      VexaInst& ins = block.emplace_back();
      ins.opcode = OP_IADD;
      ins.sreg3 = -1;
      ins.dreg = vreg++;
      ins.sreg1 = ins.dreg - 1;
      ins.sreg2 = ins.dreg - 2;
    }
    benchmark::DoNotOptimize(&block.back());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_IrCreateAppend)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_StdListCreateAppend)->Arg(1000)->Arg(10000)->Arg(100000);

// A mix of the common print classes: register arithmetic, an immediate, a
// constant, a load from base + offset and a store to it.
struct PrintMix {
  Unit u;
  VexaInst* ins[5];
  PrintMix() {
    VexaBasicBlock* bb = vexa_bblock_new(&u.cfg);
    auto make = [&](int op, int dreg, int s1, int s2) {
      VexaInst* i = vexa_inst_new(&u.cfg, op);
      i->dreg = dreg;
      i->sreg1 = s1;
      i->sreg2 = s2;
      vexa_bblock_add_inst(bb, i);
      return i;
    };
    ins[0] = make(OP_IADD, 120, 118, 119);
    ins[1] = make(OP_IADD_IMM, 121, 120, -1);
    ins[1]->inst_imm = 42;
    ins[2] = make(OP_ICONST, 122, -1, -1);
    ins[2]->inst_c0 = 1000;
    ins[3] = make(OP_LOADI4_MEMBASE, 123, 5, -1);
    ins[3]->inst_offset = 16;
    ins[4] = make(OP_STOREI4_MEMBASE_REG, 5, 123, -1);
    ins[4]->inst_offset = 24;
  }
};

void BM_IrPrintLine(benchmark::State& state) {
  PrintMix mix;
  for (auto _ : state) {
    for (VexaInst* ins : mix.ins) {
      char* line = vexa_print_ins_index_strbuf(-1, ins);
      benchmark::DoNotOptimize(line);
      vexaeg_g_free(line);
    }
  }
  state.SetItemsProcessed(state.iterations() * 5);
}

// The same lines through one snprintf each into a stack buffer.
void BM_SnprintfLine(benchmark::State& state) {
  PrintMix mix;
  char buf[128];
  for (auto _ : state) {
    VexaInst** i = mix.ins;
    snprintf(buf, sizeof buf, " %s R%d <- R%d R%d", vexa_inst_name(i[0]->opcode), i[0]->dreg, i[0]->sreg1,
             i[0]->sreg2);
    benchmark::DoNotOptimize(buf);
    snprintf(buf, sizeof buf, " %s R%d <- R%d [%d]", vexa_inst_name(i[1]->opcode), i[1]->dreg, i[1]->sreg1,
             (int)i[1]->inst_imm);
    benchmark::DoNotOptimize(buf);
    snprintf(buf, sizeof buf, " %s R%d <- [%d]", vexa_inst_name(i[2]->opcode), i[2]->dreg, (int)i[2]->inst_c0);
    benchmark::DoNotOptimize(buf);
    snprintf(buf, sizeof buf, " %s R%d <- %s", vexa_inst_name(i[3]->opcode), i[3]->dreg, "rbp");
    benchmark::DoNotOptimize(buf);
    snprintf(buf, sizeof buf, " %s [%s + 0x%lx] <- R%d", vexa_inst_name(i[4]->opcode), "rbp",
             (long)i[4]->inst_offset, i[4]->sreg1);
    benchmark::DoNotOptimize(buf);
  }
  state.SetItemsProcessed(state.iterations() * 5);
}

BENCHMARK(BM_IrPrintLine);
BENCHMARK(BM_SnprintfLine);

}  // namespace

BENCHMARK_MAIN();
