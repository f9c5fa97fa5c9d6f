// If-conversion: the shapes that become conditional moves or one unsigned
// test (IR before and after), the shapes left alone, the hoisted value's
// register kind, and interpreter equivalence over random and shaped methods.
#include <gtest/gtest.h>

#include <functional>

#include "tests/mini/ir/ir-unit.h"
#include "mini/ir/ir-services.h"
#include "mini/opt/if-conversion.h"
#include "tests/mini/opt/pass-equivalence.h"
#include "tests/mini/opt/shape-cfg.h"
#include "tests/support/random-seeds.h"

namespace {

// The first flag lets conditional moves be formed at all, and the one-armed shape also needs
// dead-code elimination. A test that expects a conversion sets all three, unless it is about a
// missing one.
constexpr uint32_t kOpts = VEXA_OPT_CMOV | VEXA_OPT_BRANCH | VEXA_OPT_DEADCE;

// One expected conversion: the method as text, and the exact dump the pass must leave. The setup
// may be empty; when present it changes the parsed unit before the pass runs.
struct Case {
  const char* name;
  const char* before;
  const char* after;
  std::function<void(ir_test::Unit&)> setup;
};

// Each outcome comes back as text. A parse error or a unit that fails verification gets its own
// prefix, so the comparison with the expected dump fails and shows the reason in the same message.
std::string converted(const Case& c) {
  ir_test::Unit u;
  std::string error = u.parse(c.before);
  if (!error.empty())
    return "parse: " + error;
  u.cfg.opt = kOpts;
  // The setup comes after the options are assigned, so that a case can replace them. In the other
  // order its choice of flags would be overwritten.
  if (c.setup)
    c.setup(u);
  vexa_if_conversion(&u.cfg);
  // The graph is checked before its text is trusted, because blocks were merged and edges rewired.
  // The dump follows the error so that both can be read together.
  std::string broken = u.verify();
  return broken.empty() ? u.blocks() : "broken: " + broken + "\n" + u.blocks();
}

// x <- (R17 < R18) ? 1 : 2, stored by the join block.
const char* kChoice =
    "BB0: in() out(BB1)\n"
    "BB1: in(BB0) out(BB3 BB2)\n"
    "  R16 <- load_membase [H5-72]\n"
    "  R17 <- loadi4_membase [R16+0]\n"
    "  R18 <- loadi4_membase [R16+8]\n"
    "  icompare R17 R18\n"
    "  int_blt BB3 BB2\n"
    "BB2: in(BB1) out(BB4)\n"
    "  R20 <- iconst 2\n"
    "  br BB4\n"
    "BB3: in(BB1) out(BB4)\n"
    "  R20 <- iconst 1\n"
    "BB4: in(BB2 BB3) out(BB5)\n"
    "  [R16+16] <- storei4_membase_reg R20\n"
    "BB5: in(BB4) out() exit\n";

// R18 <- R18 + 1 unless R17 >= R18, stored by the join block.
const char* kOneArmed =
    "BB0: in() out(BB1)\n"
    "BB1: in(BB0) out(BB3 BB2)\n"
    "  R16 <- load_membase [H5-72]\n"
    "  R17 <- load_membase [R16+0]\n"
    "  R18 <- load_membase [R16+8]\n"
    "  lcompare R17 R18\n"
    "  long_bge BB3 BB2\n"
    "BB2: in(BB1) out(BB3)\n"
    "  R18 <- long_add_imm R18 imm=1\n"
    "BB3: in(BB1 BB2) out(BB4)\n"
    "  [R16+16] <- store_membase_reg R18\n"
    "BB4: in(BB3) out() exit\n";

// In the first row R20 starts as the false value 2 and R19 holds 1: with R17 = 3 and R18 = 5 the
// move fires and stores 1, with 5 and 3 it stores 2. The arms' values are computed before the
// compare, so nothing stands between it and the move that reads its result. The range tests rely
// on a negative number being huge when read as unsigned: x = -1 becomes 4294967295, which is above
// 10, so one test sends it to BB3 together with x = 11, while x = 4 goes to BB4.
const Case kConverted[] = {
    {"a choice between two constants: two constants, the compare and one conditional move", kChoice,
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB5)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  R17 <- loadi4_membase [R16+0]\n"
     "  R18 <- loadi4_membase [R16+8]\n"
     "  R19 <- iconst 1\n"
     "  R20 <- iconst 2\n"
     "  icompare R17 R18\n"
     "  R20 <- cmov_ilt R20 R19\n"
     "  [R16+16] <- storei4_membase_reg R20\n"
     "BB5: in(BB1) out() exit\n",
     {}},
    {"the same choice into the return variable: a fresh register, copied after the move", kChoice,
     // (the dump numbers registers by first appearance: R21 is the return variable)
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB5)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  R17 <- loadi4_membase [R16+0]\n"
     "  R18 <- loadi4_membase [R16+8]\n"
     "  R19 <- iconst 1\n"
     "  R20 <- iconst 2\n"
     "  icompare R17 R18\n"
     "  R20 <- cmov_ilt R20 R19\n"
     "  R21 <- move R20\n"
     "  nop\n"
     "  [R16+16] <- storei4_membase_reg R21\n"
     "BB5: in(BB1) out() exit\n",
     [](ir_test::Unit& u) {
       // The unit keeps a pointer to this instruction and the pass reads it after the lambda has
       // returned, so it needs static storage.
       static VexaInst ret;
       // Being static, it would otherwise carry state from an earlier call into this one.
       ret = VexaInst{};
       // R20 is the register both arms assign, which makes it the return variable here.
       ret.dreg = 20;
       u.cfg.ret = &ret;
       u.cfg.opt = VEXA_OPT_CMOV | VEXA_OPT_BRANCH;  // no dead-code elimination: the copy stays in view
     }},
    {"a one-armed assignment in the false target takes the negated condition", kOneArmed,
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB4)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  R17 <- load_membase [R16+0]\n"
     "  R18 <- load_membase [R16+8]\n"
     "  R19 <- long_add_imm R18 imm=1\n"
     "  lcompare R17 R18\n"
     "  R18 <- cmov_llt R18 R19\n"
     "  [R16+16] <- store_membase_reg R18\n"
     "BB4: in(BB1) out() exit\n",
     {}},
    {"x < 0 || x > 10: one unsigned test",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB3 BB2)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  R17 <- loadi4_membase [R16+0]\n"
     "  icompare_imm R17 imm=0\n"
     "  int_blt BB3 BB2\n"
     "BB2: in(BB1) out(BB3 BB4)\n"
     "  icompare_imm R17 imm=10\n"
     "  int_bgt BB3 BB4\n"
     "BB3: in(BB1 BB2) out(BB5)\n"
     "  [R16+8] <- storei4_membase_imm imm=1\n"
     "BB4: in(BB2) out(BB5)\n"
     "  [R16+8] <- storei4_membase_imm imm=2\n"
     "BB5: in(BB3 BB4) out() exit\n",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB3 BB4)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  R17 <- loadi4_membase [R16+0]\n"
     "  nop\n"
     "  icompare_imm R17 imm=10\n"
     "  int_bgt_un BB3 BB4\n"
     "BB3: in(BB1) out(BB5)\n"
     "  [R16+8] <- storei4_membase_imm imm=1\n"
     "BB4: in(BB1) out(BB5)\n"
     "  [R16+8] <- storei4_membase_imm imm=2\n"
     "BB5: in(BB3 BB4) out() exit\n",
     {}},
    {"x < 0 || x >= length: one unsigned test",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB3 BB2)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  R17 <- loadi4_membase [R16+0]\n"
     "  icompare_imm R17 imm=0\n"
     "  int_blt BB3 BB2\n"
     "BB2: in(BB1) out(BB3 BB4)\n"
     "  R18 <- ldlen R16\n"
     "  icompare R17 R18\n"
     "  int_ble BB4 BB3\n"
     "BB3: in(BB1 BB2) out(BB5)\n"
     "  [R16+8] <- storei4_membase_imm imm=1\n"
     "BB4: in(BB2) out(BB5)\n"
     "  [R16+8] <- storei4_membase_imm imm=2\n"
     "BB5: in(BB3 BB4) out() exit\n",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB3 BB4)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  R17 <- loadi4_membase [R16+0]\n"
     "  nop\n"
     "  R18 <- ldlen R16\n"
     "  icompare R17 R18\n"
     "  int_ble_un BB4 BB3\n"
     "BB3: in(BB1) out(BB5)\n"
     "  [R16+8] <- storei4_membase_imm imm=1\n"
     "BB4: in(BB1) out(BB5)\n"
     "  [R16+8] <- storei4_membase_imm imm=2\n"
     "BB5: in(BB3 BB4) out() exit\n",
     {}},
};

TEST(IfConversion, Conversions) {
  // The rows are independent: each one parses a new unit, and a failing row does not stop the
  // later ones.
  for (const Case& c : kConverted)
    EXPECT_EQ(converted(c), c.after) << c.name;
}

// Replaces the first occurrence only. If the pattern is absent, the result is a "missing" text
// instead of the input, so an edit that no longer fits cannot pass on an unchanged method under
// the name of another shape.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  return at == std::string::npos ? "missing " + from : text.replace(at, from.size(), to);
}

// Each row but the last makes one change to the convertible choice, so a refusal can be traced to
// that change. The last row keeps the text and drops the conditional-move flag, which shows that
// this flag alone holds the pass back.
TEST(IfConversion, ShapesLeftAlone) {
  const std::string choice = kChoice;
  const struct {
    const char* name;
    std::string text;
    uint32_t opt;
  } cases[] = {
      {"an arm of two instructions", replaced(choice, "  R20 <- iconst 2\n", "  R20 <- iconst 2\n  R20 <- int_add_imm R20 imm=1\n"), kOpts},
      {"an arm with a store", replaced(choice, "  R20 <- iconst 2\n", "  [R16+24] <- storei4_membase_reg R17\n"), kOpts},
      {"an arm with a call", replaced(choice, "  R20 <- iconst 2\n", "  R20 <- call\n"), kOpts},
      {"a floating-point comparison",
       replaced(choice, "  icompare R17 R18\n  int_blt BB3 BB2\n",
                "  R21 <- int_conv_to_r8 R17\n  fcompare R21 R21\n  float_blt BB3 BB2\n"),
       kOpts},
      {"a floating-point value",
       replaced(replaced(choice, "  R20 <- iconst 2\n", "  R20 <- r8const 2\n"), "  R20 <- iconst 1\n",
                "  R20 <- r8const 1\n"),
       kOpts},
      {"the assigned register is compared", replaced(replaced(choice, "  R20 <- iconst 2\n", "  R17 <- iconst 2\n"),
                                                     "  R20 <- iconst 1\n", "  R17 <- iconst 1\n"),
       kOpts},
      {"the optimisation off", choice, VEXA_OPT_BRANCH | VEXA_OPT_DEADCE},
  };
  // Not stopping at the first unequal dump lets one run report several shapes, but a text that
  // does not parse ends the test, since nothing after it would mean much.
  for (const auto& c : cases) {
    ir_test::Unit u;
    ASSERT_EQ(u.parse(c.text), "") << c.name << "\n" << c.text;
    u.cfg.opt = c.opt;
    // The reference is a dump, not the input text, because the dump may number registers
    // differently. Comparing dump with dump leaves the pass as the only source of a difference.
    std::string before = u.blocks();
    vexa_if_conversion(&u.cfg);
    EXPECT_EQ(u.blocks(), before) << c.name;
  }
}

// The same text is converted in the table above with all three flags set; here only dead-code
// elimination is missing. The two-armed choice into the return variable does convert with these
// two flags, so the demand belongs to the one-armed shape.
TEST(IfConversion, OneArmedNeedsDeadCodeElimination) {
  const char* text = kOneArmed;
  ir_test::Unit u;
  ASSERT_EQ(u.parse(text), "");
  u.cfg.opt = VEXA_OPT_CMOV | VEXA_OPT_BRANCH;
  std::string before = u.blocks();
  vexa_if_conversion(&u.cfg);
  EXPECT_EQ(u.blocks(), before);
}

// Folding the two tests into one unsigned test is right only for a limit that is not negative. For
// x = 3 the signed test 3 > -5 holds and leads to BB3. As unsigned numbers -5 is 4294967291, 3 is
// not above it, and a merged test would lead to BB4.
TEST(IfConversion, NegativeLimitIsLeftAlone) {
  const char* text =
      "BB0: in() out(BB1)\n"
      "BB1: in(BB0) out(BB3 BB2)\n"
      "  R16 <- load_membase [H5-72]\n"
      "  R17 <- loadi4_membase [R16+0]\n"
      "  icompare_imm R17 imm=0\n"
      "  int_blt BB3 BB2\n"
      "BB2: in(BB1) out(BB3 BB4)\n"
      "  icompare_imm R17 imm=-5\n"
      "  int_bgt BB3 BB4\n"
      "BB3: in(BB1 BB2) out(BB5)\n"
      "  [R16+8] <- storei4_membase_imm imm=1\n"
      "BB4: in(BB2) out(BB5)\n"
      "  [R16+8] <- storei4_membase_imm imm=2\n"
      "BB5: in(BB3 BB4) out() exit\n";
  ir_test::Unit u;
  ASSERT_EQ(u.parse(text), "");
  u.cfg.opt = kOpts;
  std::string before = u.blocks();
  vexa_if_conversion(&u.cfg);
  EXPECT_EQ(u.blocks(), before);
}

// The hoisted arm writes a fresh register in place of the assigned one; when
// that one holds an object reference, so does the fresh one (the collector's
// maps must see it).
TEST(IfConversion, HoistedReferenceStaysAReference) {
  // Both shapes are built from the same choice. The two-armed one keeps its graph and only changes
  // what the arms assign, while the one-armed one also loses a block.
  for (bool one_armed : {false, true}) {
    ir_test::Unit u;
    // The branch now goes straight to the join block when the condition holds. The edge list and
    // the branch instruction name the same targets and have to change together.
    std::string text = one_armed ? replaced(replaced(kChoice, "BB1: in(BB0) out(BB3 BB2)", "BB1: in(BB0) out(BB4 BB2)"),
                                            "  int_blt BB3 BB2\n", "  int_blt BB4 BB2\n")
                                 : kChoice;
    if (one_armed) {
      // The arm copies a register instead of loading a constant. Its explicit branch goes too:
      // with BB3 removed, BB2 is followed directly by the join block.
      text = replaced(text, "BB2: in(BB1) out(BB4)\n  R20 <- iconst 2\n  br BB4\n", "BB2: in(BB1) out(BB4)\n  R20 <- move R17\n");
      text = replaced(text, "BB3: in(BB1) out(BB4)\n  R20 <- iconst 1\n", "");
      // The predecessors must match the new edges, BB1 directly and BB2 through the arm; BB3 no
      // longer exists.
      text = replaced(text, "BB4: in(BB2 BB3)", "BB4: in(BB1 BB2)");
    } else {
      text = replaced(replaced(text, "  R20 <- iconst 2\n", "  R20 <- move R17\n"), "  R20 <- iconst 1\n",
                      "  R20 <- move R18\n");
    }
    ASSERT_EQ(u.parse(text), "") << text;
    u.cfg.opt = kOpts;
    // The mark has to be in place before the pass runs, since the fresh registers take their kind
    // from the assigned register, R20.
    vexa_mark_vreg_as_ref(&u.cfg, 20);
    // Registers are handed out by counting up, so those numbered from here on were created by the
    // pass.
    int first_fresh = u.cfg.vreg_counter;
    vexa_if_conversion(&u.cfg);
    // Without a conversion there would be no fresh registers, the loop below would check nothing,
    // and the test would pass for the wrong reason.
    ASSERT_GT(u.cfg.vreg_counter, first_fresh) << "not converted:\n" << u.blocks();
    // The table of marks can be shorter than the register count, so the length is tested before
    // the entry is read. A register beyond its end counts as unmarked and fails.
    for (int v = first_fresh; v < u.cfg.vreg_counter; v++)
      EXPECT_TRUE(v < u.cfg.vreg_is_ref_len && u.cfg.vreg_is_ref[v]) << "R" << v << (one_armed ? " one" : " two")
                                                                      << "-armed\n" << u.blocks();
  }
}

// An empty string from the check means agreement; otherwise the string is the report that the
// assertion prints. The first bad seed ends the test.
TEST(IfConversion, RandomMethodsInterpretAlike) {
  auto pass = [](VexaCompile* cfg) {
    // The flags are added to those already set, so the pass runs under the options the check has
    // chosen plus the ones it needs.
    cfg->opt |= kOpts;
    vexa_if_conversion(cfg);
  };
  for (uint64_t seed = 0; seed < random_seed_count(2000); seed++)
    ASSERT_EQ(opt_test::check_pass(seed, pass, true), "");
}

// Covers the way from the converted IR to compiled code, which the interpreter tests do not
// exercise. The shaped methods have a size argument from 2 to 5: seed 7 gives 2 + 3 = 5.
TEST(IfConversion, RandomMethodsCompileToTheSameResults) {
  auto pass = [](VexaCompile* cfg) {
    cfg->opt |= kOpts;
    vexa_if_conversion(cfg);
  };
  for (uint64_t seed = 0; seed < random_seed_count(600); seed++)
    ASSERT_EQ(opt_test::check_compiled(seed, pass), "");
  // Shaped methods whose converted code keeps every value in one block.
  for (uint64_t seed = 0; seed < random_seed_count(3000); seed++)
    ASSERT_EQ(opt_test::check_compiled_text(opt_test::shape_cfg(seed, 2 + (int)(seed % 4)), seed, pass), "");
}

// Here the size argument runs from 2 to 10, for example seed 17 gives 2 + 8 = 10, so larger shapes
// are covered than in the compiled test.
TEST(IfConversion, ShapedMethodsInterpretAlike) {
  auto pass = [](VexaCompile* cfg) {
    // Constant and copy propagation are switched on as well, so the pass is tried under a wider
    // set of options than in the random-method tests.
    cfg->opt |= kOpts | VEXA_OPT_CONSPROP | VEXA_OPT_COPYPROP;
    vexa_if_conversion(cfg);
  };
  for (uint64_t seed = 0; seed < random_seed_count(3000); seed++)
    ASSERT_EQ(opt_test::check_text(opt_test::shape_cfg(seed, 2 + (int)(seed % 9)), seed, pass, true), "");
}

}  // namespace
