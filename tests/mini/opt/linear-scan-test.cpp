// Linear scan: random candidate lists never give one register to two
// overlapping ranges, and the cases whose assignment is known by hand.
#include <gtest/gtest.h>

#include <random>

#include "mini/amd64/frame-layout.h"
#include "mini/opt/linear-scan.h"
#include "mini/opt/liveness.h"
#include "tests/mini/opt/cfg-fixture.h"

namespace {

// A unit with `n` variables of type native int (`arg` for the ones in args).
struct Vars : ir_test::Unit {
  // No IR is needed: the tests fill in ranges and costs by hand. Variable i gets register
  // VEXA_FIRST_VREG + i, and the arguments come first. If args exceeds n, all variables are
  // arguments.
  explicit Vars(int n, int args = 0) {
    for (int i = 0; i < n; i++)
      vexa_compile_create_var_for_vreg(&cfg, ir_test::builtin(VEXA_TYPE_I), i < args ? OP_ARG : OP_LOCAL,
                                       VEXA_FIRST_VREG + i);
  }
  // Stands in for the liveness analysis by writing the three values the scan decides on. The
  // returned pointer refers to the unit's own variable table, so it can go straight into a
  // candidate list.
  VexaMethodVar* set(int i, uint64_t first, uint64_t last, int32_t cost) {
    cfg.vars[i].first_use = first;
    cfg.vars[i].last_use = last;
    cfg.vars[i].spill_costs = cost;
    return &cfg.vars[i];
  }
  // The scan walks along the ranges from their starts, so the candidates are put in order of first
  // use whatever order the indices are given in.
  GList* sorted(std::initializer_list<int> indices) {
    GList* l = nullptr;
    for (int i : indices)
      l = vexaeg_g_list_append(l, &cfg.vars[i]);
    return vexa_varlist_sort(&cfg, l, VEXA_VARLIST_BY_FIRST_USE);
  }
  // The numbers themselves are stored in the data pointers, so there is nothing behind them to
  // free. Order matters: the tests below expect the first register in the list to be handed out
  // first.
  static GList* regs(std::initializer_list<int> numbers) {
    GList* l = nullptr;
    for (int r : numbers)
      l = vexaeg_g_list_append(l, (void*)(intptr_t)r);
    return l;
  }
  int reg(int i) { return cfg.vars[i].reg; }
};

// Hardware register numbers, which are also the bit positions in the mask of used registers.
constexpr int R15 = 15, R14 = 14, R13 = 13, R12 = 12, RBX = 3;

TEST(LinearScan, RandomRangesNeverShareARegisterWhileOverlapping) {
  // A fixed seed repeats the same sequence on each run, so the round number in a failure message
  // is enough to find the case again.
  std::mt19937 rng(131);
  for (int round = 0; round < 500; round++) {
    int n = 1 + (int)(rng() % 40);
    Vars u(n, (int)(rng() % 3));
    u.cfg.create_lmf_var = rng() % 2;
    u.cfg.disable_reuse_registers = rng() % 8 == 0;
    GList* list = nullptr;
    for (int i = 0; i < n; i++) {
      // The length is at least 1, so no range is empty. Starts lie in 0..199 and ends reach at
      // most 259, which makes overlaps frequent with up to 40 variables for five registers.
      uint64_t first = rng() % 200, len = 1 + rng() % 60;
      list = vexaeg_g_list_append(list, u.set(i, first, first + len, (int32_t)(rng() % 12)));
    }
    list = vexa_varlist_sort(&u.cfg, list, VEXA_VARLIST_BY_FIRST_USE);
    // One bit is set beforehand to show that the scan adds to the mask and does not overwrite it.
    uint64_t mask = 0x1;
    vexa_linear_scan(&u.cfg, list, Vars::regs({R15, R14, R13, R12, RBX}), &mask);
    uint64_t expect_mask = 0x1;
    int regvars = 0;
    for (int a = 0; a < n; a++) {
      VexaMethodVar& va = u.cfg.vars[a];
      // A negative number means no register was given; the variable must then not be marked as a
      // register variable either.
      if (va.reg < 0) {
        EXPECT_NE(u.cfg.var_table[a]->opcode, OP_REGVAR);
        continue;
      }
      regvars++;
      expect_mask |= 1ull << va.reg;
      EXPECT_EQ(u.cfg.var_table[a]->opcode, OP_REGVAR);
      // Once a variable lives in a register, its instruction names the hardware register and no
      // longer the virtual one.
      EXPECT_EQ(u.cfg.var_table[a]->dreg, va.reg);
      for (int b = a + 1; b < n; b++) {
        VexaMethodVar& vb = u.cfg.vars[b];
        if (vb.reg == va.reg) {
          // Ranges that only touch do not overlap. For 0..10 and 10..20 the second comparison is
          // 10 < 10, which is false, so the two may share a register.
          ASSERT_FALSE(va.first_use < vb.last_use && vb.first_use < va.last_use)
              << "round " << round << ": V" << a << " and V" << b << " overlap in register " << va.reg;
        }
      }
    }
    EXPECT_EQ(mask, expect_mask);
    EXPECT_EQ(u.cfg.stat_n_regvars, regvars);
  }
}

// The second range starts exactly where the first ends. The register's gain is 3 + 3 = 6, well
// above the cost of saving it, so only the handling of the shared end point decides the result.
TEST(LinearScan, DisjointRangesShareOneRegister) {
  Vars u(2);
  u.set(0, 0, 10, 3);
  u.set(1, 10, 20, 3);
  uint64_t mask = 0;
  vexa_linear_scan(&u.cfg, u.sorted({0, 1}), Vars::regs({R15}), &mask);
  EXPECT_EQ(u.reg(0), R15);
  EXPECT_EQ(u.reg(1), R15);
  EXPECT_EQ(mask, 1ull << R15);
  EXPECT_EQ(u.cfg.stat_n_regvars, 2);
}

TEST(LinearScan, RegisterNotWorthItsSaveIsUsedByNone) {
  // Gain 1 + 1 = 2 is not above the cost of 2 of a local without LMF.
  Vars u(2);
  u.set(0, 0, 10, 1);
  u.set(1, 10, 20, 1);
  uint64_t mask = 0;
  vexa_linear_scan(&u.cfg, u.sorted({0, 1}), Vars::regs({R15}), &mask);
  EXPECT_EQ(u.reg(0), -1);
  EXPECT_EQ(u.reg(1), -1);
  EXPECT_EQ(mask, 0u);
  EXPECT_EQ(u.cfg.var_table[0]->opcode, OP_LOCAL);
}

// V0 takes R15 and V1 takes R14. When V2 starts at 20, V0 has ended, but R15 may not be given out
// again. V2 can therefore only displace V1, whose cost is 5: an equal cost of 5 leaves V1 in
// place, a cost of 7 takes R14 from it.
TEST(LinearScan, WithoutReuseThirdCandidateEvictsOnlyWhenCostlier) {
  struct Case {
    int32_t third_cost;
    int regs[3];
  } cases[] = {{5, {R15, R14, -1}}, {7, {R15, -1, R14}}};
  for (const Case& c : cases) {
    Vars u(3);
    u.cfg.disable_reuse_registers = 1;
    u.set(0, 0, 10, 9);
    u.set(1, 2, 30, 5);
    u.set(2, 20, 40, c.third_cost);
    uint64_t mask = 0;
    vexa_linear_scan(&u.cfg, u.sorted({0, 1, 2}), Vars::regs({R15, R14}), &mask);
    for (int i = 0; i < 3; i++)
      EXPECT_EQ(u.reg(i), c.regs[i]) << "third cost " << c.third_cost << ", V" << i;
  }
}

// Without an LMF a gain of 1 is refused and 2 is accepted, so the gain must be above 1. With an
// LMF the register is cheaper and a gain of 1 is already enough.
TEST(LinearScan, LoneArgumentNeedsGainAboveItsCost) {
  struct Case {
    uint8_t lmf;
    int32_t cost;
    int reg;
  } cases[] = {{0, 1, -1}, {0, 2, R15}, {1, 1, R15}};
  for (const Case& c : cases) {
    Vars u(1, 1);
    u.cfg.create_lmf_var = c.lmf;
    u.set(0, 0, 10, c.cost);
    uint64_t mask = 0;
    vexa_linear_scan(&u.cfg, u.sorted({0}), Vars::regs({R15}), &mask);
    EXPECT_EQ(u.reg(0), c.reg) << "lmf " << (int)c.lmf << " cost " << c.cost;
  }
}

TEST(LinearScan, EmptyCandidateListLeavesTheMask) {
  Vars u(0);
  // A leftover count must be replaced by zero even when there are no candidates to walk over.
  u.cfg.stat_n_regvars = 7;
  uint64_t mask = 0x30;
  vexa_linear_scan(&u.cfg, nullptr, Vars::regs({R15, R14}), &mask);
  EXPECT_EQ(mask, 0x30u);
  EXPECT_EQ(u.cfg.stat_n_regvars, 0);
}

TEST(LinearScan, InsertSortedGoesBeforeEquals) {
  Vars u(4);
  u.set(0, 1, 5, 9);
  u.set(1, 2, 6, 4);
  u.set(2, 3, 7, 4);
  u.set(3, 0, 8, 1);
  GList* l = nullptr;
  // The costs 9, 4 and 1 go in first and V2, with cost 4, last. It lands in front of V1, its
  // equal, which gives 0, 2, 1, 3. The head can change with each insertion, so the result is
  // assigned back each time.
  l = vexa_varlist_insert_sorted(&u.cfg, l, &u.cfg.vars[0], VEXA_VARLIST_BY_SPILL_COST);
  l = vexa_varlist_insert_sorted(&u.cfg, l, &u.cfg.vars[1], VEXA_VARLIST_BY_SPILL_COST);
  l = vexa_varlist_insert_sorted(&u.cfg, l, &u.cfg.vars[3], VEXA_VARLIST_BY_SPILL_COST);
  l = vexa_varlist_insert_sorted(&u.cfg, l, &u.cfg.vars[2], VEXA_VARLIST_BY_SPILL_COST);
  std::vector<int> order;
  for (GList* i = l; i; i = i->next)
    order.push_back(((VexaMethodVar*)i->data)->idx);
  EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 3}));
  vexaeg_g_list_free(l);
}

TEST(LinearScan, AllocatableVariablesAfterLiveness) {
  // V0 lives across blocks; V1 is volatile; V2 is a float; V3 is never used.
  ir_test::Unit u;
  ASSERT_EQ(u.parse("var V0 R16 i local\nvar V1 R17 i local flags=0x4\nvar V2 R18 r8 local\nvar V3 R19 i local\n"
                    "BB0: in() out(BB1)\n"
                    "BB1: in(BB0) out(BB2)\n  R16 <- i8const 1\n  R17 <- i8const 1\n  R18 <- r8const 1\n"
                    "BB2: in(BB1) out()\n  R20 <- long_add R16 R17\n  R21 <- long_add R16 R16\n"
                    "  R22 <- move R18\n"),
            "");
  // Liveness positions are derived from the block numbers, and the choice of candidates reads the
  // liveness results, so these calls must stay in this order.
  opt_test::number_blocks(&u.cfg);
  vexa_analyze_liveness(&u.cfg);
  GList* vars = vexa_arch_get_allocatable_int_vars(&u.cfg);
  ASSERT_EQ(vexaeg_g_list_length(vars), 1u);
  EXPECT_EQ(((VexaMethodVar*)vars->data)->idx, 0);
  uint64_t mask = 0;
  vexa_linear_scan(&u.cfg, vars, Vars::regs({R15, R14, R13, R12, RBX}), &mask);
  // V0 has one write and three reads outside loops, a gain of 4, which is above the cost of 2 for
  // a local.
  EXPECT_EQ(u.cfg.var_table[0]->opcode, OP_REGVAR);
  EXPECT_EQ(u.cfg.var_table[0]->dreg, R15);
  EXPECT_EQ(mask, 1ull << R15);
}

TEST(LinearScan, TheReturnBufferAddressIsNoCandidate) {
  ir_test::Unit u;
  ASSERT_EQ(u.parse("var V0 R16 i arg\nvar V1 R17 i arg\n"
                    "BB0: in() out(BB1)\n"
                    "BB1: in(BB0) out(BB2)\n  R18 <- long_add R16 R17\n"
                    "BB2: in(BB1) out()\n  R19 <- long_add R16 R17\n  R20 <- long_add R16 R17\n"),
            "");
  // Both arguments are used in the same way, so this mark alone explains why V1 is left out.
  u.cfg.vret_addr = u.cfg.var_table[1];
  opt_test::number_blocks(&u.cfg);
  vexa_analyze_liveness(&u.cfg);
  GList* vars = vexa_arch_get_allocatable_int_vars(&u.cfg);
  ASSERT_EQ(vexaeg_g_list_length(vars), 1u);
  EXPECT_EQ(((VexaMethodVar*)vars->data)->idx, 0);
  vexaeg_g_list_free(vars);
}

}  // namespace
