// The method-wide proof that a sign extension of a 32-bit index changes
// nothing, as IR text in and out: a sign extension it proves becomes a move,
// any other stays.
#include <gtest/gtest.h>

#include <string>

#include "mini/codegen/codegen-unit.h"
#include "mini/codegen/codegen.h"

namespace {

std::string replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A counting loop over H12 with its test at the bottom: INIT sets the index
// and the limit H3, BB1 tests `H12 < H3` (BRANCH), BB2 uses the index (BODY)
// and steps it (STEP).
constexpr const char* kLoop =
    "BB0: in() out(BB1)\n"
    "INIT"
    "  br BB1\n"
    "BB1: in(BB0 BB2) out(BB2 BB3)\n"
    "  icompare H12 H3\n"
    "  BRANCH\n"
    "BB2: in(BB1) out(BB1)\n"
    "BODY"
    "  STEP\n"
    "  br BB1\n"
    "BB3: in(BB1) out()\n";

std::string loop(const char* init, const char* branch, const char* body, const char* step) {
  std::string s = replace(kLoop, "INIT", init);
  s = replace(s, "BRANCH", branch);
  s = replace(s, "BODY", body);
  return replace(s, "STEP", step);
}

struct Case {
  const char* name;
  const char* init;
  const char* branch;
  const char* step;
  bool dropped;
};

TEST(IndexExtension, LoopIndexes) {
  const char* body = "  R16 <- sext_i4 H12\n  H0 <- move R16\n";
  const Case cases[] = {
      // i < n (signed) leaves room for +1 whatever n is.
      {"step 1 under a signed test", "  H12 <- iconst 0\n  H3 <- loadi4_membase [H15+8]\n", "int_blt BB2 BB3", "H12 <- int_add_imm H12 imm=1", true},
      {"the test's negation on the false edge", "  H12 <- int_xor H12 H12\n  H3 <- loadi4_membase [H15+8]\n", "int_bge BB3 BB2", "H12 <- int_add_imm H12 imm=1", true},
      {"step 4 below a constant limit", "  H12 <- iconst 0\n  H3 <- iconst 1000\n", "int_blt BB2 BB3", "H12 <- int_add_imm H12 imm=4", true},
      // Without a bound on n, i + 4 may wrap to a negative index.
      {"step 4, limit unbounded", "  H12 <- iconst 0\n  H3 <- loadi4_membase [H15+8]\n", "int_blt BB2 BB3", "H12 <- int_add_imm H12 imm=4", false},
      {"start negative", "  H12 <- iconst -1\n  H3 <- iconst 1000\n", "int_blt BB2 BB3", "H12 <- int_add_imm H12 imm=1", false},
      {"start from a 64-bit constant", "  H12 <- i8const 4294967296\n  H3 <- iconst 1000\n", "int_blt BB2 BB3", "H12 <- int_add_imm H12 imm=1", false},
      // An argument's register is written before the method's code.
      {"index never set", "  H3 <- iconst 1000\n", "int_blt BB2 BB3", "H12 <- int_add_imm H12 imm=1", false},
      {"no test on the way in", "  H12 <- iconst 0\n  H3 <- iconst 1000\n", "int_blt BB3 BB2", "H12 <- int_add_imm H12 imm=1", false},
      {"64-bit step", "  H12 <- iconst 0\n  H3 <- iconst 1000\n", "int_blt BB2 BB3", "H12 <- long_add_imm H12 imm=1", false},
      {"step down", "  H12 <- iconst 0\n  H3 <- iconst 1000\n", "int_blt BB2 BB3", "H12 <- int_sub_imm H12 imm=1", false},
  };
  for (const Case& c : cases) {
    codegen_test::Unit u;
    std::string in = loop(c.init, c.branch, body, c.step);
    ASSERT_EQ(u.parse_blocks(in), "") << c.name;
    vexa_arch_drop_index_extensions(&u.cfg);
    std::string out = c.dropped ? replace(in, "R16 <- sext_i4 H12", "R16 <- move H12") : in;
    EXPECT_EQ(u.blocks(), out) << c.name;
  }
}

// A bounds check (the exception when index >=u length) proves the index
// within [0, length) for the rest of its block; the register must also have
// been written by a 32-bit operation.
TEST(IndexExtension, BoundsChecks) {
  struct Row {
    const char* name;
    const char* code;
    bool dropped;
  } rows[] = {
      {"checked 32-bit sum", "  R16 <- int_add_imm H12 imm=3\n  R17 <- iconst 1000\n  icompare R16 R17\n  cond_exc_ige_un IndexOutOfRangeException\n", true},
      {"checked the other way round", "  R16 <- int_add_imm H12 imm=3\n  R17 <- iconst 1000\n  icompare R17 R16\n  cond_exc_ile_un IndexOutOfRangeException\n", true},
      {"signed check", "  R16 <- int_add_imm H12 imm=3\n  R17 <- iconst 1000\n  icompare R16 R17\n  cond_exc_ge IndexOutOfRangeException\n", false},
      {"checked 64-bit value", "  R16 <- long_add_imm H12 imm=3\n  R17 <- iconst 1000\n  icompare R16 R17\n  cond_exc_ige_un IndexOutOfRangeException\n", false},
      {"written after the check", "  R16 <- int_add_imm H12 imm=3\n  R17 <- iconst 1000\n  icompare R16 R17\n  cond_exc_ige_un IndexOutOfRangeException\n  R16 <- long_add_imm H12 imm=3\n", false},
      {"unchecked", "  R16 <- int_add_imm H12 imm=3\n  R17 <- iconst 1000\n", false},
  };
  for (const Row& r : rows) {
    codegen_test::Unit u;
    std::string in = std::string("BB0: in() out()\n") + r.code + "  R18 <- sext_i4 R16\n  H0 <- move R18\n";
    ASSERT_EQ(u.parse_blocks(in), "") << r.name;
    vexa_arch_drop_index_extensions(&u.cfg);
    std::string out = r.dropped ? replace(in, "R18 <- sext_i4 R16", "R18 <- move R16") : in;
    EXPECT_EQ(u.blocks(), out) << r.name;
  }
}

}  // namespace
