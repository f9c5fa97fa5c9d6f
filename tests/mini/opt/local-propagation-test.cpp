// Local copy and constant propagation: the rewrites on small blocks, the
// division and remainder sequences against C++ over a divisor table, and
// interpreter equivalence over random methods.
#include <gtest/gtest.h>
#include <limits.h>

#include "tests/mini/ir/ir-unit.h"
#include "mini/ir/ir-services.h"
#include "mini/opt/local-propagation.h"
#include "tests/mini/opt/pass-equivalence.h"
#include "tests/support/random-seeds.h"

namespace {

// The opcodes of the first block after the pass, one name per instruction.
std::string opcodes_after(const std::string& text, VexaInst** first = nullptr, ir_test::Unit* keep = nullptr) {
  // A caller that reads *first after the return passes its own unit, because the local one and its
  // instructions end with this call.
  ir_test::Unit local;
  ir_test::Unit& u = keep ? *keep : local;
  std::string error = u.parse(text);
  // On a parse failure *first keeps its old value, and the returned text matches no expected
  // opcode list.
  if (!error.empty())
    return "parse: " + error;
  vexa_local_cprop(&u.cfg);
  std::string names;
  for (VexaInst* ins = u.cfg.bb_entry->code; ins; ins = ins->next)
    names += std::string(names.empty() ? "" : " ") + vexa_inst_name(ins->opcode);
  if (first)
    *first = u.cfg.bb_entry->code;
  return names;
}

const char* kHead = "BB0: in() out(BB1)\n";
const char* kTail = "BB1: in(BB0) out()\n";

// The immediate fold, the constant multiplication and the constant store depend on each other, so
// one block checks that a value found early in the pass is seen by the instructions after it.
TEST(LocalCprop, CopiesAndConstantsReachTheirUses) {
  ir_test::Unit u;
  VexaInst* first = nullptr;
  std::string names = opcodes_after(std::string(kHead) +
                                        "  R16 <- load_membase [H5-72]\n"
                                        "  R17 <- loadi4_membase [R16+0]\n"
                                        "  R19 <- iconst 5\n"
                                        "  R18 <- move R17\n"
                                        "  R20 <- int_add R18 R19\n"
                                        "  R21 <- iconst 3\n"
                                        "  R22 <- int_mul R21 R19\n"
                                        "  [R16+8] <- storei4_membase_reg R20\n"
                                        "  [R16+16] <- storei4_membase_reg R22\n" +
                                        kTail,
                                    &first, &u);
  // The move and the iconsts are still expected here. The pass rewrites uses only, and definitions
  // that are no longer read are left for dead-code elimination.
  EXPECT_EQ(names,
            "load_membase loadi4_membase iconst move int_add_imm iconst iconst storei4_membase_reg "
            "storei4_membase_imm");
  // Fifth instruction of the block: two loads, the iconst of 5 and the move come first.
  VexaInst* add = first->next->next->next->next;
  EXPECT_EQ(add->sreg1, 17);  // through the copy
  EXPECT_EQ(add->inst_imm, 5);
  // Two steps on, past the iconst of 3, is the former int_mul. Both its operands are known, so it
  // is now an iconst of 3 * 5 = 15.
  VexaInst* mul = add->next->next;
  EXPECT_EQ(mul->inst_c0, 15);
  // The second store reads R22, which is now the constant 15, so it takes the value as an
  // immediate.
  EXPECT_EQ(u.cfg.bb_entry->last_ins->inst_imm, 15);
}

TEST(LocalCprop, VolatileSourcesAndTemporariesAcrossCallsStay) {
  // A volatile variable's vreg is not propagated.
  ir_test::Unit u;
  ASSERT_EQ(u.parse(std::string(kHead) +
                    "  R16 <- load_membase [H5-72]\n"
                    "  R17 <- loadi4_membase [R16+0]\n"
                    "  R18 <- move R17\n"
                    "  R20 <- int_add_imm R18 imm=1\n"
                    "  [R16+8] <- storei4_membase_reg R20\n" +
                    kTail),
            "");
  VexaInst var{};
  var.opcode = OP_LOCAL;
  var.flags = VEXA_INST_VOLATILE;
  VexaInst* vars[32] = {};
  // Only R17 gets an entry. The null entries leave the other vregs as plain temporaries, so the
  // volatile flag on R17 is what must stop the copy from being looked through.
  vars[17] = &var;
  u.cfg.vreg_to_var = vars;
  u.cfg.vreg_to_var_len = 32;
  vexa_local_cprop(&u.cfg);
  VexaInst* add = u.cfg.bb_entry->code->next->next->next;
  // The add must still be the fourth instruction with its immediate form, otherwise the source
  // register read next would belong to something else.
  ASSERT_EQ(add->opcode, OP_IADD_IMM);
  EXPECT_EQ(add->sreg1, 18);

  // A temporary defined before a call is not propagated past it.
  VexaInst* after = nullptr;
  ir_test::Unit w;
  opcodes_after(std::string(kHead) +
                    "  R16 <- load_membase [H5-72]\n"
                    "  R17 <- loadi4_membase [R16+0]\n"
                    "  R18 <- move R17\n"
                    "  voidcall_reg R16\n"
                    "  R20 <- int_add_imm R18 imm=1\n" +
                    kTail,
                &after, &w);
  // The call is the fourth instruction and the add the fifth. It must still read the copy R18, not
  // R17, which was defined before the call.
  EXPECT_EQ(after->next->next->next->next->sreg1, 18);
}

// An add after a subtract of the same value folds into one 32-bit
// immediate, wrapped as the 32-bit arithmetic wraps: x - INT_MIN + 5 is
// x + (INT_MIN + 5), not an immediate past 32 bits.
TEST(LocalCprop, FoldedAddAndSubtractImmediatesWrapAt32Bits) {
  // The folded column is the net amount added to R17. In the second row, adding INT_MAX and then
  // subtracting -1 adds 2147483648, which wraps to INT_MIN; in the third, -3 + 4 gives 1.
  struct Case {
    const char* first;
    int64_t first_imm;
    const char* second;
    int64_t second_imm;
    int64_t folded;
  } cases[] = {
      {"int_sub_imm", INT_MIN, "int_add_imm", 5, (int64_t)INT_MIN + 5},
      {"int_add_imm", INT_MAX, "int_sub_imm", -1, INT_MIN},
      {"int_sub_imm", 3, "int_add_imm", 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    ir_test::Unit u;
    VexaInst* first = nullptr;
    opcodes_after(std::string(kHead) + "  R16 <- load_membase [H5-72]\n  R17 <- loadi4_membase [R16+0]\n" +
                      "  R18 <- " + c.first + " R17 imm=" + std::to_string(c.first_imm) + "\n" +
                      "  R19 <- " + c.second + " R18 imm=" + std::to_string(c.second_imm) + "\n" +
                      "  [R16+8] <- storei4_membase_reg R19\n" + kTail,
                  &first, &u);
    // The second operation of the pair. It must read R17 directly, so the first operation no
    // longer lies on its path.
    VexaInst* folded = first->next->next->next;
    EXPECT_EQ(folded->sreg1, 17);
    // The raw immediate is checked before it is cut to 32 bits below. A value such as INT_MAX + 1
    // would otherwise compare equal after the cast.
    EXPECT_GE(folded->inst_imm, INT_MIN);
    EXPECT_LE(folded->inst_imm, INT_MAX);
    // The fold may end as an add or as a subtract, so both are turned into an amount added: a
    // subtract of -1 gives 1. Unsigned arithmetic is used because negating INT_MIN overflows a
    // signed int.
    const uint32_t net = folded->opcode == OP_ISUB_IMM ? 0u - (uint32_t)folded->inst_imm : (uint32_t)folded->inst_imm;
    EXPECT_EQ((int32_t)net, (int32_t)c.folded);
  }
}

TEST(LocalCprop, ImmediateMultiplicationsBecomeShifts) {
  // A new_imm of -1 means that only the opcode is compared. Powers of two give the shift count or
  // the mask: 0x80000000 is 2^31, so the shift is 31, and an unsigned remainder by 8 becomes a
  // mask of 7. Signed division by 0 and by -1 must stay as they are: the first has no result, and
  // INT_MIN / -1 does not fit in 32 bits.
  struct Case {
    const char* op;
    int64_t imm;
    const char* expected;
    int64_t new_imm;
  } cases[] = {
      {"int_mul_imm", 8, "int_shl_imm", 3},          {"long_mul_imm", 0x80000000LL, "long_shl_imm", 31},
      {"int_mul_imm", -1, "int_neg", -1},            {"mul_imm", -1, "mul_imm", -1},
      {"long_mul_imm", 0, "i8const", -1},            {"int_mul_imm", 1, "move", -1},
      {"int_rem_un_imm", 8, "int_and_imm", 7},       {"int_div_un_imm", 16, "int_shr_un_imm", 4},
      {"int_div_imm", 0, "int_div_imm", 0},          {"int_div_imm", -1, "int_div_imm", -1},
      {"int_div_imm", 1, "move", -1},                {"int_rem_imm", 1, "iconst", -1},
      {"int_add_imm", 0, "move", -1},
  };
  for (const Case& c : cases) {
    VexaInst* first = nullptr;
    ir_test::Unit u;
    std::string names = opcodes_after(std::string(kHead) + "  R16 <- load_membase [H5-72]\n  R17 <- " + c.op +
                                          " R16 imm=" + std::to_string(c.imm) + "\n" + kTail,
                                      &first, &u);
    EXPECT_EQ(names, std::string("load_membase ") + c.expected) << c.op << " " << c.imm;
    if (c.new_imm != -1) {
      EXPECT_EQ(first->next->inst_imm, c.new_imm) << c.op << " " << c.imm;
    }
  }
}

// A one-byte store writes only the low 8 bits, which int_conv_to_u1 leaves unchanged, so the store
// can read R17 in place of R18.
TEST(LocalCprop, NarrowStoresTakeTheUnconvertedValue) {
  VexaInst* first = nullptr;
  ir_test::Unit u;
  opcodes_after(std::string(kHead) +
                    "  R16 <- load_membase [H5-72]\n"
                    "  R17 <- loadi4_membase [R16+0]\n"
                    "  R18 <- int_conv_to_u1 R17\n"
                    "  [R16+8] <- storei1_membase_reg R18\n" +
                    kTail,
                &first, &u);
  EXPECT_EQ(first->next->next->next->sreg1, 17);
}

// Runs `op R imm` on the dividend through the pass and the interpreter.
int32_t run_division(const char* op, int64_t divisor, int32_t dividend, std::string* shape) {
  // The method reads the dividend from [R16+0] and writes its result to [R16+8], which are
  // cells[0] and cells[1] once R16 holds the address passed as the first integer argument.
  vexa_test::JitUnit u;
  std::string text = std::string(kHead) +
                     "  R16 <- load_membase [H5-72]\n"
                     "  R17 <- loadi4_membase [R16+0]\n"
                     "  R18 <- " + op + " R17 imm=" + std::to_string(divisor) + "\n"
                     "  [R16+8] <- storei4_membase_reg R18\n" + kTail;
  EXPECT_EQ(u.parse(text), "");
  vexa_local_cprop(&u.cfg);
  *shape = "";
  // The opcodes left by the pass go into the failure message, to show which sequence gave a wrong
  // result.
  for (VexaInst* ins = u.cfg.bb_entry->code; ins; ins = ins->next)
    *shape += std::string(" ") + vexa_inst_name(ins->opcode);
  int64_t cells[2] = {dividend, 0};
  vexa_test::InterpArgs args;
  args.ints[0] = (int64_t)(intptr_t)cells;
  vexa_test::InterpResult r = vexa_test::interpret(&u.cfg, args);
  EXPECT_TRUE(r.finished && !r.thrown) << r.error << *shape;
  return (int32_t)cells[1];
}

TEST(LocalCprop, DivisionByConstantsMatchesMachineArithmetic) {
  // Each entry serves as a signed and as an unsigned divisor: 0xFFFFFFF9 is -7 in the signed tests
  // and 4294967289 in the unsigned ones.
  const int64_t divisors[] = {1, 2, 3, 4, 5, 7, 8, 10, 16, 25, 100, 641, 1000, 1 << 30, -2, -3, -7, -8, -1000,
                              INT32_MAX, INT32_MIN, 0x7FFFFFFE, 0xFFFFFFF9LL, 6700417};
  const int32_t dividends[] = {0, 1, -1, 7, -7, 9, -9, 100, -100, 12345678, -12345678, INT32_MAX, INT32_MIN,
                               INT32_MIN + 1, 0x40000000, 999999999};
  for (int64_t d : divisors) {
    int32_t sd = (int32_t)d;
    uint32_t ud = (uint32_t)d;
    for (int32_t n : dividends) {
      std::string shape;
      std::string what = std::to_string(n) + " by " + std::to_string(d);
      // INT32_MIN / -1 is undefined in C++, so no expected value could be computed for it.
      if (!(n == INT32_MIN && sd == -1)) {
        EXPECT_EQ(run_division("int_div_imm", d, n, &shape), n / sd) << "div " << what << shape;
      }
      // Results come back as int32_t and are cast back to unsigned. For -7 by 2 the dividend is
      // 4294967289 and the quotient 2147483644.
      EXPECT_EQ((uint32_t)run_division("int_div_un_imm", d, n, &shape), (uint32_t)n / ud)
          << "div_un " << what << shape;
      EXPECT_EQ((uint32_t)run_division("int_rem_un_imm", d, n, &shape), (uint32_t)n % ud)
          << "rem_un " << what << shape;
      // Signed remainders are compared for positive divisors only; the sign is taken after the
      // cast, so 0xFFFFFFF9 is left out as -7.
      if (sd > 0) {
        EXPECT_EQ(run_division("int_rem_imm", d, n, &shape), n % sd) << "rem " << what << shape;
      }
    }
  }
}

TEST(LocalCprop, PropagatedMethodsInterpretAlike) {
  // The assertion stops at the first seed that differs, and its message carries the method's text
  // and both outcomes.
  for (uint64_t seed = 0; seed < random_seed_count(2000); seed++)
    ASSERT_EQ(opt_test::check_pass(seed, vexa_local_cprop), "");
}

}  // namespace
