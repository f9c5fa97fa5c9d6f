// Liveness against a naive fixed-point solver on random programs over random
// graphs (loops, blocks ending in `not_reached`, unreachable blocks), and the
// cases whose answer is known by hand, written as IR text.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "mini/opt/liveness.h"
#include "tests/mini/opt/cfg-fixture.h"

namespace {

using opt_test::Graph;

// A register of -1 means the operand is absent. For a store through a base register, dreg is the
// address and is read, not written. The instruction is returned so that the caller can still
// attach the variable of an address load.
VexaInst* add(Graph& g, VexaBasicBlock* bb, int op, int dreg, int s1 = -1, int s2 = -1) {
  VexaInst* ins = vexa_inst_new(&g.cfg, op);
  ins->dreg = dreg;
  ins->sreg1 = s1;
  ins->sreg2 = s2;
  vexa_bblock_add_inst(bb, ins);
  return ins;
}

// Random instructions over `nvars` variables (vregs 16..) and temporaries.
void random_program(Graph& g, std::mt19937& rng, int nvars) {
  // V0 is the only argument. The comparison with the naive solver depends on that, because an
  // argument is live from the entry.
  for (int i = 0; i < nvars; i++)
    vexa_compile_create_var_for_vreg(&g.cfg, ir_test::builtin(VEXA_TYPE_I4), i == 0 ? OP_ARG : OP_LOCAL,
                                     VEXA_FIRST_VREG + i);
  // Temporaries are numbered from just above the variables, so a range check on the register tells
  // the two apart.
  int temp = VEXA_FIRST_VREG + nvars;
  auto var = [&] { return VEXA_FIRST_VREG + (int)(rng() % (unsigned)nvars); };
  for (VexaBasicBlock* bb : g.blocks) {
    // The depth is chosen without regard to the loops in the graph. Both solvers only use it as a
    // weight, so it need not be consistent.
    bb->nesting = (int)(rng() % 4);
    int count = (int)(rng() % 7);
    for (int k = 0; k < count; k++) {
      switch (rng() % 6) {
        case 0: add(g, bb, OP_ICONST, var()); break;
        case 1: add(g, bb, OP_IADD, var(), var(), var()); break;
        case 2: add(g, bb, OP_IADD, temp++, var(), var()); break;
        case 3: add(g, bb, OP_STORE_MEMBASE_REG, var(), var()); break;
        case 4: {
          // Copy propagation may leave a variable as the destination.
          int dreg = rng() % 2 ? var() : temp++;
          add(g, bb, OP_LDADDR, dreg)->inst_p0 = g.cfg.var_table[rng() % (unsigned)nvars];
          break;
        }
        default: add(g, bb, OP_NOP, -1); break;
      }
    }
    // The block keeps its outgoing edges, which lets the test see that they are ignored when the
    // end is never reached.
    if (rng() % 8 == 0)
      add(g, bb, OP_NOT_REACHED, -1);
  }
  // The temporaries were numbered by hand, so the unit's counter has to be raised past them.
  g.cfg.vreg_counter = temp;
}

// The reference result, worked out in the constructor in three steps: what each block reads and
// writes by itself, the fixed point over the edges, and the widening of ranges to block borders.
// It knows just the opcodes that random_program emits.
struct NaiveLiveness {
  std::vector<std::set<int>> in, out;  // by dfn
  // The starting values, the largest number and zero, let the first touch set both ends through
  // min and max. A variable that is never touched and never live keeps them.
  std::vector<uint64_t> first, last;
  std::vector<int64_t> cost;

  // Needs numbered blocks. The local sets are indexed by position in the block table and
  // successors are looked up by dfn, so the two numbers have to agree.
  explicit NaiveLiveness(VexaCompile* cfg)
      : in((size_t)cfg->num_bblocks), out((size_t)cfg->num_bblocks), first((size_t)cfg->var_count, UINT64_MAX),
        last((size_t)cfg->var_count, 0), cost((size_t)cfg->var_count, 0) {
    std::vector<std::set<int>> gen(in.size()), kill(in.size());
    for (int32_t b = 0; b < cfg->num_bblocks; b++) {
      VexaBasicBlock* bb = cfg->bblocks[b];
      uint64_t pos = VEXA_LIVE_BLOCK_START(bb->dfn);
      // Reads and writes count alike. Each adds 4 to the power of the depth, so one at depth 2
      // costs 1 << 4 = 16.
      auto touch = [&](int v, uint64_t p) {
        first[(size_t)v] = std::min(first[(size_t)v], p);
        last[(size_t)v] = std::max(last[(size_t)v], p);
        cost[(size_t)v] += 1LL << (2 * bb->nesting);
      };
      // Registers outside the variable range are skipped. A read counts as needed from outside
      // only if the block has not written the variable before it.
      auto use = [&](int vreg, uint64_t p) {
        int v = vreg - VEXA_FIRST_VREG;
        if (v < 0 || v >= cfg->var_count)
          return;
        touch(v, p);
        if (!kill[(size_t)b].count(v))
          gen[(size_t)b].insert(v);
      };
      for (VexaInst* ins = bb->code; ins; ins = ins->next) {
        // Each instruction owns two positions: the even one for its reads and the odd one for its
        // write. The first instruction of a block reads at start + 2 and writes at start + 3.
        pos += 2;
        switch (ins->opcode) {
          case OP_ICONST: {
            int v = ins->dreg - VEXA_FIRST_VREG;
            touch(v, pos | 1);
            kill[(size_t)b].insert(v);
            break;
          }
          case OP_IADD:
            // Sources are handled before the destination. In an add that reads and writes the same
            // variable, the old value is needed on entry, and recording the write first would hide
            // that.
            use(ins->sreg1, pos);
            use(ins->sreg2, pos);
            if (ins->dreg - VEXA_FIRST_VREG < cfg->var_count) {
              touch(ins->dreg - VEXA_FIRST_VREG, pos | 1);
              kill[(size_t)b].insert(ins->dreg - VEXA_FIRST_VREG);
            }
            break;
          case OP_STORE_MEMBASE_REG:
            use(ins->sreg1, pos);
            use(ins->dreg, pos);
            break;
          case OP_LDADDR:
            // Taking a variable's address counts as a read of it. The operand refers to the
            // variable's own instruction, whose dreg gives its register.
            use(((VexaInst*)ins->inst_p0)->dreg, pos);
            if (ins->dreg - VEXA_FIRST_VREG < cfg->var_count) {
              touch(ins->dreg - VEXA_FIRST_VREG, pos | 1);
              kill[(size_t)b].insert(ins->dreg - VEXA_FIRST_VREG);
            }
            break;
          default:
            break;
        }
      }
    }
    // Facts flow against the edges, so going from the last block to the first usually settles in
    // few passes. The sets only grow and are bounded by the number of variables, so the loop ends
    // even on cyclic graphs.
    for (bool changed = true; changed;) {
      changed = false;
      for (int32_t b = cfg->num_bblocks - 1; b >= 0; b--) {
        VexaBasicBlock* bb = cfg->bblocks[b];
        std::set<int> o;
        // Control never leaves a block that ends this way, so whatever its successors need is not
        // live out of it.
        if (!(bb->last_ins && bb->last_ins->opcode == OP_NOT_REACHED))
          for (int32_t j = 0; j < bb->out_count; j++)
            o.insert(in[(size_t)bb->out_bb[j]->dfn].begin(), in[(size_t)bb->out_bb[j]->dfn].end());
        // Live on entry is what the block reads first, plus what is live on exit and not written
        // here.
        std::set<int> i = gen[(size_t)b];
        for (int v : o)
          if (!kill[(size_t)b].count(v))
            i.insert(v);
        if (o != out[(size_t)b] || i != in[(size_t)b]) {
          out[(size_t)b] = o;
          in[(size_t)b] = i;
          changed = true;
        }
      }
    }
    // A variable can be live through a block that never mentions it. Without this step its range
    // could stop short of the block's borders, and another variable might take its place in
    // between.
    for (int32_t b = 0; b < cfg->num_bblocks; b++) {
      int dfn = cfg->bblocks[b]->dfn;
      for (int v : in[(size_t)b]) {
        first[(size_t)v] = std::min(first[(size_t)v], VEXA_LIVE_BLOCK_START(dfn));
        last[(size_t)v] = std::max(last[(size_t)v], VEXA_LIVE_BLOCK_START(dfn));
      }
      for (int v : out[(size_t)b]) {
        first[(size_t)v] = std::min(first[(size_t)v], VEXA_LIVE_BLOCK_END(dfn));
        last[(size_t)v] = std::max(last[(size_t)v], VEXA_LIVE_BLOCK_END(dfn));
      }
    }
  }
};

// Turns a bit set into a set of indices, so that a mismatch prints the variable numbers.
std::set<int> bits(const VexaBitSet* set) {
  std::set<int> out;
  for (uint32_t i = 0; i < set->size; i++)
    if (vexa_bitset_test(set, i))
      out.insert((int)i);
  return out;
}

TEST(Liveness, RandomProgramsMatchNaiveSolver) {
  std::mt19937 rng(130);
  for (int round = 0; round < 300; round++) {
    SCOPED_TRACE("round " + std::to_string(round));
    int n = 1 + (int)(rng() % 30);
    Graph g(n);
    opt_test::random_edges(g, rng, n);
    // Up to 70 variables means that some sets do not fit into one 64-bit word.
    random_program(g, rng, 1 + (int)(rng() % 70));
    // The naive solver counts every write it sees, so the analysis must not remove useless
    // initialisations.
    g.cfg.disable_initlocals_opt = 1;
    g.number();
    // The reference is computed before the analysis runs, so it sees the program as it was
    // generated.
    NaiveLiveness naive(&g.cfg);
    vexa_analyze_liveness(&g.cfg);
    for (int32_t b = 0; b < g.cfg.num_bblocks; b++) {
      VexaBasicBlock* bb = g.cfg.bblocks[b];
      ASSERT_EQ(bits(bb->live_in_set), naive.in[(size_t)b]) << "live in of BB" << bb->block_number;
      ASSERT_EQ(bits(bb->live_out_set), naive.out[(size_t)b]) << "live out of BB" << bb->block_number;
    }
    for (int32_t v = 0; v < g.cfg.var_count; v++) {
      VexaMethodVar& vmv = g.cfg.vars[v];
      // V0 is the argument and its value exists on entry, so its range starts at 0 even if its
      // first mention comes later or never.
      EXPECT_EQ(vmv.first_use, v == 0 ? 0 : naive.first[(size_t)v]) << "V" << v;
      EXPECT_EQ(vmv.last_use, naive.last[(size_t)v]) << "V" << v;
      EXPECT_EQ(vmv.spill_costs, naive.cost[(size_t)v]) << "V" << v;
    }
    // No real use lies at position 0, since the first instruction of a block already starts at 2.
    // A last use of 0 therefore means the argument is never used.
    EXPECT_EQ((g.cfg.var_table[0]->flags & VEXA_INST_IS_DEAD) != 0, naive.last[0] == 0);
  }
}

// A unit parsed from IR text and numbered like the driver numbers it.
struct TextUnit : ir_test::Unit {
  // A fatal assertion cannot be used in a constructor, so a parse error is recorded and the
  // numbering still runs.
  explicit TextUnit(const std::string& text) {
    std::string error = parse(text);
    EXPECT_EQ(error, "");
    opt_test::number_blocks(&cfg);
  }
};

// With no variables there is nothing to compute: the step is marked as done and the block's sets
// are never allocated.
TEST(Liveness, WithoutVariablesOnlyMarksDone) {
  TextUnit u("BB0: in() out()\n  R16 <- iconst 1\n");
  vexa_analyze_liveness(&u.cfg);
  EXPECT_EQ(u.cfg.comp_done, (uint32_t)VEXA_COMP_LIVENESS);
  EXPECT_EQ(u.cfg.bblocks[0]->gen_set, nullptr);
}

TEST(Liveness, SpillCostGrowsWithLoopDepth) {
  TextUnit u(
      "var V0 R16 i4 local\n"
      "BB0: in() out(BB1)\n  R16 <- iconst 1\n"
      "BB1: in(BB0 BB1) out(BB1 BB2)\n  R17 <- int_add R16 R16\n"
      "BB2: in(BB1) out()\n");
  // The depth is set by hand, as the analysis takes it from the block and the text does not state
  // it.
  u.block(1)->nesting = 2;
  u.cfg.disable_initlocals_opt = 1;
  vexa_analyze_liveness(&u.cfg);
  EXPECT_EQ(u.cfg.vars[0].spill_costs, 1 + 16 + 16);  // the definition, then two reads at depth 2
}

TEST(Liveness, NotReachedBlockHasNothingLiveOut) {
  TextUnit u(
      "var V0 R16 i4 local\n"
      "BB0: in() out(BB1)\n  R16 <- iconst 1\n  not_reached\n"
      "BB1: in(BB0) out()\n  R17 <- int_add R16 R16\n");
  vexa_analyze_liveness(&u.cfg);
  // BB1 reads V0, and the edge from BB0 is there, but BB0 ends in not_reached, so the need does
  // not travel back across it.
  EXPECT_EQ(bits(u.block(1)->live_in_set), std::set<int>{0});
  EXPECT_EQ(bits(u.block(0)->live_out_set), std::set<int>{});
}

// V1 is first read by an instruction, yet its range starts at 0 like that of V0, which is never
// read. Both arrive with a value.
TEST(Liveness, UnusedArgumentIsDeadAndLiveFromEntry) {
  TextUnit u(
      "var V0 R16 i4 arg\nvar V1 R17 i4 arg\n"
      "BB0: in() out()\n  R18 <- int_add R17 R17\n");
  vexa_analyze_liveness(&u.cfg);
  EXPECT_TRUE(u.cfg.var_table[0]->flags & VEXA_INST_IS_DEAD);
  EXPECT_FALSE(u.cfg.var_table[1]->flags & VEXA_INST_IS_DEAD);
  EXPECT_EQ(u.cfg.vars[0].first_use, 0u);
  EXPECT_EQ(u.cfg.vars[1].first_use, 0u);
}

TEST(Liveness, UselessInitialisationInInitBlockBecomesNop) {
  // V0 is zeroed, then overwritten before any read; V1's zero is read; V2's is live out.
  TextUnit u(
      "var V0 R16 i4 local\nvar V1 R17 i4 local\nvar V2 R18 i4 local\n"
      "BB0: in() out(BB1)\n"
      "BB1: in(BB0) out(BB2)\n  R16 <- iconst 0\n  R17 <- iconst 0\n  R18 <- iconst 0\n  R16 <- int_add R17 R17\n"
      "BB2: in(BB1) out()\n  R19 <- int_add R18 R18\n");
  vexa_analyze_liveness(&u.cfg);
  // The removed write leaves a nop in its place, so the instructions after it keep their
  // positions.
  EXPECT_EQ(u.blocks(),
            "BB0: in() out(BB1)\n"
            "BB1: in(BB0) out(BB2)\n  nop\n  R17 <- iconst 0\n  R18 <- iconst 0\n  R16 <- int_add R17 R17\n"
            "BB2: in(BB1) out()\n  R19 <- int_add R18 R18\n");
  EXPECT_EQ(u.cfg.vars[0].spill_costs, 1);  // two definitions, one removed
}

TEST(Liveness, PositionsNeverWrapAcrossBlocks) {
  // 16,400 blocks in a chain, and one block of 140,000 instructions: the
  // positions of a block stay above those of every earlier block.
  Graph g(16400);
  for (int i = 0; i + 1 < 16400; i++)
    g.edge(i, i + 1);
  for (int v = 0; v < 3; v++)
    vexa_compile_create_var_for_vreg(&g.cfg, ir_test::builtin(VEXA_TYPE_I4), OP_LOCAL, VEXA_FIRST_VREG + v);
  // V0 ends in block 1, V1 crosses from block 2 to block 3, and V2 appears far down the chain.
  // Each range must lie wholly after the one before it.
  add(g, g.blocks[1], OP_ICONST, VEXA_FIRST_VREG + 0);
  add(g, g.blocks[1], OP_IADD, 40, VEXA_FIRST_VREG + 0, VEXA_FIRST_VREG + 0);
  // At two positions per instruction, the write after these lies at offset 2 * 140,001 + 1 =
  // 280,003, which needs more than 18 bits, while block number 16390 needs more than 14. The pair
  // does not fit into 32 bits.
  for (int i = 0; i < 140000; i++)
    add(g, g.blocks[2], OP_NOP, -1);
  add(g, g.blocks[2], OP_ICONST, VEXA_FIRST_VREG + 1);
  add(g, g.blocks[3], OP_IADD, 41, VEXA_FIRST_VREG + 1, VEXA_FIRST_VREG + 1);
  add(g, g.blocks[16390], OP_ICONST, VEXA_FIRST_VREG + 2);
  // Registers 40 and 41 were used directly as temporaries, so the counter is moved past them.
  g.cfg.vreg_counter = 42;
  g.cfg.disable_initlocals_opt = 1;
  g.number();
  vexa_analyze_liveness(&g.cfg);
  VexaMethodVar* vars = g.cfg.vars;
  EXPECT_LT(vars[0].last_use, vars[1].first_use);
  EXPECT_LT(vars[1].last_use, vars[2].first_use);
  EXPECT_GE(vars[1].first_use, VEXA_LIVE_BLOCK_START(2));
  EXPECT_LT(vars[1].first_use, VEXA_LIVE_BLOCK_START(3));  // 140,001st instruction still in its block
  // The first instruction sits at offset 2 and the low bit marks a write, which gives 3. The lower
  // bits of a block's start are free, so they can be joined with OR.
  EXPECT_EQ(vars[2].first_use, VEXA_LIVE_BLOCK_START(16390) | (2 * 1 + 1));
}

TEST(Liveness, AnAddressStoredInAVariableIsADefinition) {
  // V1 receives an address in BB2 that nothing reads; V2 is live from BB1 to
  // BB3. The write in BB2 must stay inside V1's range, or V2 takes V1's frame
  // slot and the dead write lands on V2's value.
  TextUnit u(
      "var V0 R16 i local flags=0x10\nvar V1 R17 i local\nvar V2 R18 i local\n"
      "BB0: in() out(BB1)\n"
      "BB1: in(BB0) out(BB2)\n  R17 <- i8const 0\n  R18 <- i8const 1\n"
      "BB2: in(BB1) out(BB3)\n  R17 <- ldaddr V0\n"
      "BB3: in(BB2) out()\n  R19 <- long_add R18 R18\n");
  u.cfg.disable_initlocals_opt = 1;
  vexa_analyze_liveness(&u.cfg);
  // The address load writes V1, so V1 is killed in BB2 and, with no later read, is not live on
  // entry. The dead write must still stretch its range.
  EXPECT_TRUE(vexa_bitset_test(u.block(2)->kill_set, 1));
  EXPECT_FALSE(vexa_bitset_test(u.block(2)->live_in_set, 1));
  EXPECT_GE(u.cfg.vars[1].last_use, VEXA_LIVE_BLOCK_START(u.block(2)->dfn));
  EXPECT_GT(u.cfg.vars[1].last_use, u.cfg.vars[2].first_use);

  uint32_t size = 0, align = 0;
  // The stack slots are chosen from the ranges, so this checks the consequence itself: V1 and V2
  // overlap and must get different offsets. The array is freed by the caller.
  int32_t* offsets = vexa_allocate_stack_slots(&u.cfg, 0, &size, &align);
  EXPECT_NE(offsets[1], offsets[2]);
  vexaeg_g_free(offsets);
}

TEST(Liveness, HandlerCodeKeepsVariablesInMemory) {
  // Clause 0: a catch whose try lies in the handler of clause 1 (a finally);
  // clause 1's try body is an outer try and is left alone.
  VexaExceptionClause clauses[2] = {};
  // Offsets 20 to 30 lie within the finally handler, which covers 10 to 40. The outer try covers 0
  // to 10 and contains no other clause.
  clauses[0].flags = 0;  // catch, try at 20..30 inside clause 1's handler
  clauses[0].try_offset = 20;
  clauses[0].try_len = 10;
  clauses[0].handler_offset = 30;
  clauses[0].handler_len = 5;
  clauses[1].flags = 2;  // finally
  clauses[1].try_offset = 0;
  clauses[1].try_len = 10;
  clauses[1].handler_offset = 10;
  clauses[1].handler_len = 30;
  VexaMethodHeader header{};
  header.num_clauses = 2;
  header.clauses = clauses;
  TextUnit u(
      "var V0 R16 i4 local\nvar V1 R17 i4 local\nvar V2 R18 i4 local\nvar V3 R19 i4 local\n"
      "BB0: in() out(BB1)\n"
      "BB1: in(BB0) out(BB4) region=0x200\n  R16 <- iconst 1\n"  // outer try of clause 1
      "BB2: in() out(BB3) region=0x100\n  R17 <- iconst 1\n"     // try of clause 0, inside the finally
      "BB3: in(BB2) out() region=0x220\n  R20 <- int_add R18 R18\n"
      "BB4: in(BB1) out()\n  R21 <- int_add R19 R19\n");
  u.cfg.header = &header;
  vexa_liveness_handle_exception_clauses(&u.cfg);
  // V0 is only written in the outer try and may stay in a register. V1 is written in the try
  // nested in the handler and V2 is read in the handler itself, so both must live in memory. V3 is
  // used outside any clause.
  EXPECT_FALSE(u.cfg.var_table[0]->flags & VEXA_INST_VOLATILE);
  EXPECT_TRUE(u.cfg.var_table[1]->flags & VEXA_INST_VOLATILE);
  EXPECT_TRUE(u.cfg.var_table[2]->flags & VEXA_INST_VOLATILE);
  EXPECT_FALSE(u.cfg.var_table[3]->flags & VEXA_INST_VOLATILE);
}

TEST(Liveness, Intervals) {
  // The ranges form a chain, and the interval keeps its first and last link. Position 10 is still
  // covered by the first range, while 15 falls in the gap between the two.
  VexaLiveRange a2{20, 30, nullptr}, a1{0, 10, &a2};
  VexaLiveRange b1{12, 25, nullptr};
  VexaLiveInterval a{&a1, &a2}, b{&b1, &b1}, empty{nullptr, nullptr};
  EXPECT_TRUE(vexa_linterval_covers(&a, 10));
  EXPECT_FALSE(vexa_linterval_covers(&a, 15));
  EXPECT_TRUE(vexa_linterval_covers(&a, 20));
  // b covers 12 to 25, so it starts in the gap of a. The first position they share is 20, where
  // the second range of a begins. An empty interval meets nothing and gives -1.
  EXPECT_EQ(vexa_linterval_get_intersect_pos(&a, &b), 20);
  EXPECT_EQ(vexa_linterval_get_intersect_pos(&a, &empty), -1);
}

TEST(LivenessDeathTest, TwiceStops) {
  TextUnit u("var V0 R16 i4 local\nBB0: in() out()\n  R16 <- iconst 1\n");
  vexa_analyze_liveness(&u.cfg);
  // The first run set the flag in the list of finished steps; the second run finds it and stops
  // with a message that names it.
  EXPECT_DEATH(vexa_analyze_liveness(&u.cfg), "VEXA_COMP_LIVENESS");
}

}  // namespace

namespace {

TEST(Liveness, SpillCostSaturatesInDeepLoopNests) {
  TextUnit u(
      "var V0 R16 i4 local\n"
      "BB0: in() out(BB1)\n  R16 <- iconst 1\n"
      "BB1: in(BB0 BB1) out(BB1 BB2)\n  R17 <- int_add R16 R16\n  R18 <- int_add R16 R16\n"
      "BB2: in(BB1) out()\n");
  u.block(1)->nesting = 20;  // 4^20 does not fit the 32-bit cost
  u.cfg.disable_initlocals_opt = 1;
  vexa_analyze_liveness(&u.cfg);
  // The four reads in the loop add 2^40 each. The sum must stop at the largest value, because a
  // wrapped cost would make the most heavily used variable look cheap to spill.
  EXPECT_EQ(u.cfg.vars[0].spill_costs, INT32_MAX);
}

}  // namespace

namespace {

TEST(Liveness, TracesLeaveTheResultAlone) {
  const char* text =
      "var V0 R16 i4 local\nvar V1 R17 i4 arg\n"
      "BB0: in() out(BB1)\n  R16 <- iconst 1\n"
      "BB1: in(BB0 BB1) out(BB1 BB2)\n  R16 <- int_add R16 R17\n"
      "BB2: in(BB1) out()\n  R18 <- int_add R16 R16\n";
  // Two units are built from the same text because the analysis may run only once on each.
  TextUnit quiet(text), traced(text);
  traced.cfg.verbosity = 3;
  // Both output streams are captured and joined, so the checks below do not depend on which one
  // carries the trace.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  vexa_analyze_liveness(&traced.cfg);
  std::string out = testing::internal::GetCapturedStderr();
  out += testing::internal::GetCapturedStdout();
  vexa_analyze_liveness(&quiet.cfg);
  for (int v = 0; v < 2; v++) {
    EXPECT_EQ(traced.cfg.vars[v].first_use, quiet.cfg.vars[v].first_use);
    EXPECT_EQ(traced.cfg.vars[v].last_use, quiet.cfg.vars[v].last_use);
  }
  EXPECT_NE(out.find("LIVE IN  BB1: "), std::string::npos) << out;
  EXPECT_NE(out.find("GEN  BB1: "), std::string::npos) << out;
  // V0 and V1 are both read in the loop block before V0 is written again, so a set with both
  // indices has to appear in the trace.
  EXPECT_NE(out.find("{0, 1}\n"), std::string::npos) << out;
}

}  // namespace
