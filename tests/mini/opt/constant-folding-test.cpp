// Constant folding: a table of single instructions against their expected
// constants (the division and shift boundaries among them), the compare
// forms, and interpreter equivalence of a block-local folding driver over
// random methods.
#include <gtest/gtest.h>
#include <limits.h>

#include "metadata/loader/memory-manager.h"
#include "mini/ir/ir-services.h"
#include "tests/mini/ir/ir-unit.h"
#include "mini/opt/constant-folding.h"
#include "tests/mini/opt/pass-equivalence.h"
#include "tests/support/random-seeds.h"

namespace {

// Calls the folder directly on hand-built instructions and hands it the definitions of the
// operands, so each check controls what is known about them. The instruction under test is linked
// into a block, because a compare is settled through the instruction that follows it, while the
// constant definitions stay outside the block. With overwrite the instruction itself changes;
// without it a new constant is returned, or null when nothing folds. The last test works
// differently: fold_blocks finds the definitions itself and adds to folded_count, which the test
// resets beforehand and checks afterwards.
struct Folding : ir_test::Unit {
  VexaBasicBlock* bb = nullptr;
  Folding() { bb = vexa_bblock_new(&cfg); }
  // A register of -1 means the operand is absent. Call order is block order, so a compare has to
  // be added before the instruction that reads it.
  VexaInst* add(int opcode, int dreg = -1, int s1 = -1, int s2 = -1) {
    VexaInst* ins = vexa_inst_new(&cfg, opcode);
    ins->dreg = dreg;
    ins->sreg1 = s1;
    ins->sreg2 = s2;
    vexa_bblock_add_inst(bb, ins);
    return ins;
  }
  VexaInst* constant(int64_t v, int opcode = OP_ICONST) {
    VexaInst* ins = vexa_inst_new(&cfg, opcode);
    ins->inst_c0 = v;
    return ins;
  }
};

// When folds is false, expected is not read. The unary rows carry a b of 0 that has no effect on
// their result.
struct Case {
  int opcode;
  int64_t a, b;  // b: the second constant, or the immediate of an _imm form
  bool folds;
  int64_t expected;
};

// A result of -1 from the mapping means the opcode has no register form there; OP_SHL_IMM is named
// separately so that it counts as immediate whatever the mapping says.
bool is_imm(int opcode) { return vexa_op_imm_to_op(opcode) != -1 || opcode == OP_SHL_IMM; }

TEST(ConstantFolding, ArithmeticTableWithAndWithoutOverwrite) {
  const int64_t kMin = INT32_MIN;
  // Operands are 64-bit, but the 32-bit operations see the low half: 0x100000007 / 2 is 7 / 2 = 3,
  // and 0x80000000 is INT32_MIN, so its remainder by -1 must not fold. Unsigned forms reread the
  // same bits: -1 / 2 is 4294967295 / 2 = 2147483647. Results are mostly sign-extended, but
  // OP_ISHR_UN of -1 by 32 shifts by 32 & 31 = 0 and expects 0xFFFFFFFF, not -1. OP_SHL_IMM is a
  // 64-bit shift, so 1 by 32 gives 0x100000000.
  const Case cases[] = {
      {OP_IADD, 5, 7, true, 12},
      {OP_IMUL, -3, 7, true, -21},
      {OP_IAND, 0xF0, 0x3C, true, 0x30},
      {OP_IOR, 0xF0, 0x0F, true, 0xFF},
      {OP_IXOR, 0xFF, 0x0F, true, 0xF0},
      {OP_ISUB, 5, 7, true, -2},
      {OP_IDIV, 7, -2, true, -3},
      {OP_IREM, 7, -2, true, 1},
      {OP_IDIV_UN, -1, 2, true, 2147483647},
      {OP_IREM_UN, -1, 16, true, 15},
      {OP_IDIV, kMin, -1, false, 0},
      {OP_IREM, kMin, -1, false, 0},
      {OP_IDIV, 5, 0, false, 0},
      {OP_IREM_UN, 5, 0, false, 0},
      // Non-canonical constants: only the low halves count.
      {OP_IDIV, 5, 0x100000000LL, false, 0},
      {OP_IREM, 0x80000000LL, -1, false, 0},
      {OP_IDIV, 0x80000000LL, 0xFFFFFFFFLL, false, 0},
      {OP_IDIV, 0x100000007LL, 2, true, 3},
      {OP_IDIV_IMM, 9, 0x100000000LL, false, 0},
      {OP_IDIV_IMM, kMin, -1, false, 0},
      {OP_IREM_IMM, -9, 8, true, -1},
      {OP_IDIV_UN_IMM, 0x80000000LL, 2, true, 0x40000000},
      {OP_IREM_UN_IMM, 7, 0, false, 0},
      // Shifts: 32-bit operations shift the low half by the count's low five bits.
      {OP_ISHL, 1, 32, true, 1},
      {OP_ISHL, 1, 31, true, kMin},
      {OP_ISHR, 0x80000000LL, 1, true, (int64_t)0xFFFFFFFFC0000000ULL},
      {OP_ISHR, -8, 33, true, -4},
      {OP_ISHR_UN, -1, 28, true, 15},
      {OP_ISHR_UN, -1, 32, true, 0xFFFFFFFFLL},
      {OP_SHL_IMM, 1, 32, true, 0x100000000LL},
      {OP_ISHL_IMM, 1, 32, true, 1},
      {OP_ISHR_IMM, -16, 2, true, -4},
      {OP_ISHR_UN_IMM, -16, 28, true, 15},
      {OP_IADD_IMM, 5, -6, true, -1},
      {OP_ISUB_IMM, 5, 6, true, -1},
      {OP_IMUL_IMM, 6, 7, true, 42},
      {OP_IAND_IMM, 0xFF, 0x0F, true, 0x0F},
      {OP_IOR_IMM, 0xF0, 0x0F, true, 0xFF},
      {OP_IXOR_IMM, 0xFF, 0xF0, true, 0x0F},
      {OP_INEG, 5, 0, true, -5},
      {OP_INOT, 0, 0, true, -1},
  };
  for (const Case& c : cases) {
    for (bool overwrite : {true, false}) {
      // Each mode needs a new unit, since an overwriting fold destroys the instruction it was
      // given.
      Folding f;
      bool unary = c.opcode == OP_INEG || c.opcode == OP_INOT;
      VexaInst* ins = f.add(c.opcode, 20, 16, is_imm(c.opcode) || unary ? -1 : 17);
      // Set for register forms too, where the folder also gets b through def2; both hold the same
      // value.
      ins->inst_imm = c.b;
      VexaInst* def2 = is_imm(c.opcode) || unary ? nullptr : f.constant(c.b);
      VexaInst* r = vexa_constant_fold_ins(&f.cfg, ins, f.constant(c.a), def2, overwrite);
      std::string what = std::string(vexa_inst_name(c.opcode)) + " " + std::to_string(c.a) + ", " +
                         std::to_string(c.b) + (overwrite ? " overwrite" : "");
      // A refused fold returns null even with overwrite, and the instruction must keep its opcode
      // so that it still runs, and can still throw, at run time.
      if (!c.folds) {
        EXPECT_EQ(r, nullptr) << what;
        EXPECT_EQ(ins->opcode, c.opcode) << what;
        continue;
      }
      ASSERT_NE(r, nullptr) << what;
      EXPECT_EQ(r == ins, overwrite) << what;
      EXPECT_EQ(r->opcode, OP_ICONST) << what;
      EXPECT_EQ(r->inst_c0, c.expected) << what;
      // Whether rewritten or new, the constant must define the same register as the original and
      // keep no sources, or it would still look like a use of them.
      EXPECT_EQ(r->dreg, 20) << what;
      EXPECT_EQ(r->sreg1, -1) << what;
      EXPECT_EQ(r->sreg2, -1) << what;
    }
  }
}

TEST(ConstantFolding, BoundaryOperandsNeverFault) {
  // Every binary integer opcode over the boundary values: the folder itself
  // must never divide by zero or overflow (the sanitizers watch), and a
  // division it folds agrees with 32-bit machine arithmetic.
  const int64_t values[] = {0, 1, -1, INT32_MIN, INT32_MAX, 0x80000000LL, 0x100000000LL, 31, 32, 63, INT64_MIN};
  const int ops[] = {OP_IADD, OP_ISUB, OP_IMUL, OP_IAND, OP_IOR, OP_IXOR, OP_ISHL, OP_ISHR, OP_ISHR_UN,
                     OP_IDIV, OP_IDIV_UN, OP_IREM, OP_IREM_UN, OP_IDIV_IMM, OP_IDIV_UN_IMM, OP_IREM_IMM,
                     OP_IREM_UN_IMM, OP_ISHL_IMM, OP_ISHR_IMM, OP_ISHR_UN_IMM, OP_SHL_IMM, OP_IMUL_IMM};
  for (int op : ops) {
    for (int64_t a : values) {
      for (int64_t b : values) {
        Folding f;
        VexaInst* ins = f.add(op, 20, 16, is_imm(op) ? -1 : 17);
        ins->inst_imm = b;
        VexaInst* r = vexa_constant_fold_ins(&f.cfg, ins, f.constant(a), is_imm(op) ? nullptr : f.constant(b), false);
        // The casts keep the low halves, so 0x100000000 and INT64_MIN both act as 0, and
        // 0x80000000 acts as INT32_MIN.
        int32_t x = (int32_t)a, y = (int32_t)b;
        // Signed divisions alone have their results checked; for the other opcodes the point is
        // that the folder runs without faulting.
        bool division = op == OP_IDIV || op == OP_IREM || op == OP_IDIV_IMM || op == OP_IREM_IMM;
        if (division && r) {
          // Must come before the next line, which would itself fault on these operands; a failed
          // ASSERT leaves the test first.
          ASSERT_FALSE(y == 0 || (x == INT32_MIN && y == -1));
          EXPECT_EQ((int32_t)r->inst_c0, (op == OP_IDIV || op == OP_IDIV_IMM) ? x / y : x % y);
        }
        if (division && (y == 0 || (x == INT32_MIN && y == -1))) {
          EXPECT_EQ(r, nullptr);
        }
      }
    }
  }
}

TEST(ConstantFolding, ImmediateFormsMovesAndNarrowing) {
  Folding f;
  // A constant first operand of a commutative operation becomes the immediate.
  VexaInst* add = f.add(OP_IADD, 20, 16, 17);
  // R16 is known to be 9 and R17 is unknown (null), so R16 + R17 turns into R17 + 9 and the
  // remaining register moves to sreg1.
  EXPECT_EQ(vexa_constant_fold_ins(&f.cfg, add, f.constant(9), nullptr, true), add);
  EXPECT_EQ(add->opcode, OP_IADD_IMM);
  EXPECT_EQ(add->sreg1, 17);
  EXPECT_EQ(add->sreg2, -1);
  EXPECT_EQ(add->inst_imm, 9);
  // A non-constant operand with overwrite: the instruction, unchanged.
  VexaInst* sub = f.add(OP_ISUB, 21, 16, 17);
  // 1 - R17 cannot swap its operands, so there is no immediate form to change to.
  EXPECT_EQ(vexa_constant_fold_ins(&f.cfg, sub, f.constant(1), nullptr, true), sub);
  EXPECT_EQ(sub->opcode, OP_ISUB);
  EXPECT_EQ(vexa_constant_fold_ins(&f.cfg, sub, f.constant(1), nullptr, false), nullptr);

  VexaInst* move = f.add(OP_MOVE, 22, 16);
  // The move takes over the opcode of its definition as well as the value; 0x123456789 does not
  // fit in 32 bits.
  EXPECT_EQ(vexa_constant_fold_ins(&f.cfg, move, f.constant(0x123456789LL, OP_I8CONST), nullptr, true), move);
  EXPECT_EQ(move->opcode, OP_I8CONST);
  EXPECT_EQ(move->inst_c0, 0x123456789LL);
  EXPECT_EQ(move->sreg1, -1);

  VexaInst* wide = f.add(OP_SEXT_I4, 23, 16);
  EXPECT_EQ(vexa_constant_fold_ins(&f.cfg, wide, f.constant(70000), nullptr, true), wide);
  EXPECT_EQ(wide->opcode, OP_SEXT_I4);
  // Has to run before the overwriting call below, which turns the instruction into a constant.
  EXPECT_EQ(vexa_constant_fold_ins(&f.cfg, wide, f.constant(100), nullptr, false), nullptr);
  vexa_constant_fold_ins(&f.cfg, wide, f.constant(100), nullptr, true);
  EXPECT_EQ(wide->opcode, OP_I8CONST);
  EXPECT_EQ(wide->inst_c0, 100);

  // Null comes back here despite overwrite, whereas the subtraction above came back unchanged. A
  // caller therefore cannot tell from a non-null result that something folded.
  EXPECT_EQ(vexa_constant_fold_ins(&f.cfg, f.add(OP_LADD, 24, 16, 17), f.constant(1), f.constant(2), true), nullptr);
}

TEST(ConstantFolding, FloatingPointValuesComeFromTheMemoryManager) {
  static VexaMemoryManager* manager = vexa_mem_manager_new(nullptr, 0, false);
  Folding f;
  // Floating-point constants are held through a pointer in inst_p0, so a folded one needs storage
  // for its value; the manager must be set before the first fold.
  f.cfg.mem_manager = manager;
  double x = 1.5, y = 2.25;
  VexaInst* a = f.constant(0, OP_R8CONST);
  a->inst_p0 = &x;
  VexaInst* b = f.constant(0, OP_R8CONST);
  b->inst_p0 = &y;
  VexaInst* fadd = f.add(OP_FADD, 20, 16, 17);
  VexaInst* r = vexa_constant_fold_ins(&f.cfg, fadd, a, b, false);
  ASSERT_NE(r, nullptr);
  EXPECT_NE(r, fadd);
  EXPECT_EQ(r->opcode, OP_R8CONST);
  EXPECT_EQ(*(double*)r->inst_p0, 3.75);
  float p = 2.0f, q = 3.0f;
  // The two definitions are reused as single-precision ones, and the result must then be read
  // through a float pointer: 2 * 3 = 6.
  a->opcode = b->opcode = OP_R4CONST;
  a->inst_p0 = &p;
  b->inst_p0 = &q;
  VexaInst* rmul = f.add(OP_RMUL, 21, 16, 17);
  ASSERT_EQ(vexa_constant_fold_ins(&f.cfg, rmul, a, b, true), rmul);
  EXPECT_EQ(rmul->opcode, OP_R4CONST);
  EXPECT_EQ(*(float*)rmul->inst_p0, 6.0f);
}

// A compare defines no register, so its outcome shows in the set or branch after it. For
// OP_ICGT_UN, -1 against 1 is 4294967295 > 1, giving 1, while the signed OP_ICGT gives 0.
TEST(ConstantFolding, ComparesSettleTheirReader) {
  struct Reader {
    int opcode;
    int64_t a, imm;
    int64_t value;  // the set's value, or 1 / 0 for a taken / not-taken branch
  };
  const Reader readers[] = {
      {OP_ICEQ, 5, 5, 1},      {OP_ICGT, -1, 1, 0},     {OP_ICGT_UN, -1, 1, 1},     {OP_CLT, -1, 1, 1},
      {OP_CLT_UN, -1, 1, 0},   {OP_IBEQ, 5, 5, 1},      {OP_IBNE_UN, 5, 5, 0},      {OP_IBGE_UN, 1, -1, 0},
      {OP_IBLE, 0x100000005LL, 5, 1},  // low halves only
  };
  for (const Reader& r : readers) {
    Folding f;
    VexaInst* cmp = f.add(OP_ICOMPARE_IMM, -1, 16);
    cmp->inst_imm = r.imm;
    bool set = !vexa_ir::is_cond_branch(r.opcode);
    VexaInst* n = f.add(r.opcode, set ? 20 : -1);
    f.add(OP_BR);
    // Without overwrite the outcome comes back as a new constant, and the compare and its reader
    // must stay intact for the overwriting call that follows.
    VexaInst* made = vexa_constant_fold_ins(&f.cfg, cmp, f.constant(r.a), nullptr, false);
    ASSERT_NE(made, nullptr) << vexa_inst_name(r.opcode);
    EXPECT_EQ(made->opcode, OP_ICONST);
    EXPECT_EQ(made->inst_c0, r.value) << vexa_inst_name(r.opcode);
    EXPECT_EQ(vexa_constant_fold_ins(&f.cfg, cmp, f.constant(r.a), nullptr, true), cmp);
    if (set) {
      EXPECT_EQ(cmp->opcode, OP_NOP);
      EXPECT_EQ(n->opcode, OP_ICONST);
      EXPECT_EQ(n->inst_c0, r.value);
    } else {
      // A settled branch keeps both its compare and its own opcode; the outcome is recorded as a
      // flag on the branch.
      EXPECT_EQ(cmp->opcode, OP_ICOMPARE_IMM);
      EXPECT_EQ(n->flags, r.value ? VEXA_INST_FOLDED_TAKEN : VEXA_INST_FOLDED_NOT_TAKEN) << vexa_inst_name(r.opcode);
    }
  }
}

TEST(ConstantFolding, ConditionalExceptionAndDeadCompare) {
  Folding f;
  VexaInst* cmp = f.add(OP_ICOMPARE, -1, 16, 17);
  VexaInst* check = f.add(OP_COND_EXC_EQ);
  // Equal: the exception still happens at run time.
  EXPECT_EQ(vexa_constant_fold_ins(&f.cfg, cmp, f.constant(3), f.constant(3), true), cmp);
  EXPECT_EQ(check->opcode, OP_COND_EXC_EQ);
  // Reuses the same pair, which the equal case had to leave alone. With 3 and 4 the check can
  // never fire, so both instructions go.
  EXPECT_EQ(vexa_constant_fold_ins(&f.cfg, cmp, f.constant(3), f.constant(4), true), cmp);
  EXPECT_EQ(cmp->opcode, OP_NOP);
  EXPECT_EQ(check->opcode, OP_NOP);

  Folding g;
  // The next instruction is a plain branch that reads no condition, so the compare has no reader
  // and is dropped.
  VexaInst* dead = g.add(OP_COMPARE_IMM, -1, 16);
  g.add(OP_BR);
  EXPECT_EQ(vexa_constant_fold_ins(&g.cfg, dead, g.constant(3), nullptr, true), dead);
  EXPECT_EQ(dead->opcode, OP_NOP);

  Folding h;
  VexaInst* pointers = h.add(OP_COMPARE, -1, 16, 17);
  VexaInst* eq = h.add(OP_LCEQ, 20);
  EXPECT_EQ(vexa_constant_fold_ins(&h.cfg, pointers, h.constant(1LL << 40, OP_I8CONST),
                                   h.constant(1LL << 40, OP_I8CONST), true), pointers);
  EXPECT_EQ(eq->opcode, OP_ICONST);
  EXPECT_EQ(eq->inst_c0, 1);
}

// The result is the exponent, or -1 for anything else, zero included. The argument is unsigned, so
// 0x80000000 gives 31.
TEST(ConstantFolding, PowerOfTwo) {
  const std::pair<uint32_t, int> cases[] = {{0, -1}, {1, 0}, {2, 1}, {3, -1}, {8, 3}, {0x80000000u, 31},
                                            {0x80000001u, -1}, {0xFFFFFFFFu, -1}};
  for (auto [value, k] : cases)
    EXPECT_EQ(vexa_is_power_of_two(value), k) << value;
}

long folded_count;

// Folds each instruction against the block's own constant definitions.
void fold_blocks(VexaCompile* cfg) {
  std::vector<VexaInst*> defs((size_t)cfg->vreg_counter + 1, nullptr);
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    // A definition from one block need not reach the next, so nothing is carried over.
    std::fill(defs.begin(), defs.end(), nullptr);
    for (VexaInst* ins = bb->code; ins; ins = ins->next) {
      // Registers numbered beyond the table, which is sized once at the start, count as unknown,
      // as does -1.
      auto def = [&](int r) { return r >= 0 && (size_t)r < defs.size() ? defs[(size_t)r] : nullptr; };
      VexaInst* d1 = def(ins->sreg1);
      // A fold is tried when the first source is constant; the second definition is passed as
      // found, and may be null or not a constant.
      if (d1 && (d1->opcode == OP_ICONST || d1->opcode == OP_I8CONST)) {
        int before = ins->opcode;
        vexa_constant_fold_ins(cfg, ins, d1, def(ins->sreg2), true);
        // Counts changed opcodes, so a branch that merely gets a flag adds nothing.
        folded_count += ins->opcode != before;
      }
      // Recorded after folding, so results chain within one walk: with R16 = 5, R17 = R16 + 1
      // becomes the constant 6 and can feed later instructions. A store's dreg is its address
      // base, not a result, so it must not replace that register's definition.
      if (ins->dreg >= 0 && (size_t)ins->dreg < defs.size() && !vexa_ir::is_store_membase(ins->opcode))
        defs[(size_t)ins->dreg] = ins;
    }
  }
}

TEST(ConstantFolding, FoldedMethodsInterpretAlike) {
  // The counter outlives each fold_blocks call. Without the final check, a pass that changed
  // nothing would also succeed; 2000 seeds need at least 1001 folds.
  folded_count = 0;
  const uint64_t seeds = random_seed_count(2000);
  for (uint64_t seed = 0; seed < seeds; seed++)
    ASSERT_EQ(opt_test::check_pass(seed, fold_blocks), "");
  EXPECT_GT(folded_count, (long)(seeds / 2));  // the methods do give the folder work
}

}  // namespace
