// Compares, branches and conditional operations executed: loops, set on
// condition and conditional moves over every relation, jump tables, the
// short/near choice at the edges of the rel8 range, and the conditional
// exceptions through the method's throw sequences (a fake throw stub
// records the class and the reported address).
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "mini/amd64/emit-block.h"
#include "mini/ir/ir-services.h"
#include "tests/support/jit-fixture.h"

namespace {

using vexa_test::JitUnit;
using vexa_test::ThrowRecord;

constexpr int64_t kI64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t kI64Max = std::numeric_limits<int64_t>::max();
// Values where the widths and signs disagree. As 32 bits, 0x80000000 is negative, 0xFFFFFFFF
// equals -1 and 0x100000000 equals 0, while all three are positive as 64 bits.
const std::vector<int64_t> kInputs = {0, 1, -1, 2, -2, 0x7FFFFFFF, -0x80000000LL, 0x80000000LL, 0xFFFFFFFF,
                                      0x100000000LL, kI64Max, kI64Min};

// Calls the compiled unit with two arguments and returns what it leaves in H0. The texts below
// read a from [H5-72] and b from [H5-80]. A call that does not complete is reported as a failure
// and r stays 0.
int64_t run2(const JitUnit& u, int64_t a, int64_t b) {
  int64_t r = 0;
  EXPECT_TRUE(u.call(nullptr, &r, a, b));
  return r;
}

TEST(BranchExec, LoopSumsToN) {
  // [H5-8] holds n, [H5-16] the sum and [H5-24] the counter. BB1 leaves once the counter reaches
  // n, and BB2 increments before it adds, so n = 10 adds 1 to 10 and gives 55, while n = 0 leaves
  // at once with 0.
  const char* text =
      "BB0: in() out(BB1)\n"
      "  [H5-8] <- storei8_membase_reg H7\n"
      "  [H5-16] <- storei8_membase_imm imm=0\n"
      "  [H5-24] <- storei8_membase_imm imm=0\n"
      "BB1: in(BB0 BB2) out(BB2 BB3)\n"
      "  R16 <- load_membase [H5-24]\n"
      "  R17 <- load_membase [H5-8]\n"
      "  lcompare R16 R17\n"
      "  long_bge BB3 BB2\n"
      "BB2: in(BB1) out(BB1)\n"
      "  R18 <- load_membase [H5-24]\n"
      "  R18 <- long_add_imm R18 imm=1\n"
      "  [H5-24] <- storei8_membase_reg R18\n"
      "  R19 <- load_membase [H5-16]\n"
      "  R19 <- long_add R19 R18\n"
      "  [H5-16] <- storei8_membase_reg R19\n"
      "  br BB1\n"
      "BB3: in(BB1) out(BB4)\n"
      "  R20 <- load_membase [H5-16]\n"
      "  H0 <- move R20\n"
      "BB4: in(BB3) out()\n";
  JitUnit u;
  ASSERT_EQ(u.parse(text), "");
  // The loop marks are set between parse and compile, so that the emitter sees BB1 as a loop start
  // and aligns it; the offset check below expects a multiple of 8.
  u.block(1)->loop_body_start_flag = 1;
  u.block(1)->nesting = 1;
  ASSERT_EQ(u.compile(), "");
  EXPECT_EQ(u.block_offset(1) % 8, 0);
  for (int64_t n : {0, 1, 10, 1000})
    EXPECT_EQ(run2(u, n, 0), n * (n + 1) / 2) << n;
}

struct Relation {
  const char* suffix;  // of the opcode name
  bool (*holds)(int64_t a, int64_t b);
};

// The relations tried with conditional moves. They compare as signed, so that test reduces its
// operands with is_unsigned false.
const Relation kSigned[] = {
    {"eq", [](int64_t a, int64_t b) { return a == b; }}, {"gt", [](int64_t a, int64_t b) { return a > b; }},
    {"lt", [](int64_t a, int64_t b) { return a < b; }},
};
const Relation kBranches[] = {
    {"beq", [](int64_t a, int64_t b) { return a == b; }},
    {"bne_un", [](int64_t a, int64_t b) { return a != b; }},
    {"bge", [](int64_t a, int64_t b) { return a >= b; }},
    {"bgt", [](int64_t a, int64_t b) { return a > b; }},
    {"ble", [](int64_t a, int64_t b) { return a <= b; }},
    {"blt", [](int64_t a, int64_t b) { return a < b; }},
    {"bge_un", [](int64_t a, int64_t b) { return (uint64_t)a >= (uint64_t)b; }},
    {"bgt_un", [](int64_t a, int64_t b) { return (uint64_t)a > (uint64_t)b; }},
    {"ble_un", [](int64_t a, int64_t b) { return (uint64_t)a <= (uint64_t)b; }},
    {"blt_un", [](int64_t a, int64_t b) { return (uint64_t)a < (uint64_t)b; }},
};

// a and b reduced to the compare's width.
int64_t as_width(bool i4, int64_t v, bool is_unsigned) {
  if (!i4)
    return v;
  return is_unsigned ? (int64_t)(uint32_t)v : (int64_t)(int32_t)v;
}

TEST(BranchExec, ConditionalBranchesOverEveryRelation) {
  for (bool i4 : {false, true})
    for (const Relation& r : kBranches) {
      std::string op = std::string(i4 ? "int_" : "long_") + r.suffix;
      // BB1 follows BB0 directly and returns 0, so it is the fall-through side; BB2 is the branch
      // target and returns 1. The result thus tells which way the branch went.
      std::string text = std::string("BB0: in() out(BB2 BB1)\n  R16 <- load_membase [H5-72]\n  R17 <- load_membase [H5-80]\n  ") +
                         (i4 ? "icompare" : "lcompare") + " R16 R17\n  " + op +
                         " BB2 BB1\nBB1: in(BB0) out(BB3)\n  H0 <- iconst 0\n  br BB3\n"
                         "BB2: in(BB0) out(BB3)\n  H0 <- iconst 1\nBB3: in(BB1 BB2) out()\n";
      JitUnit u;
      ASSERT_EQ(u.build(text), "") << op;
      // bne_un matches as well. That does no harm, because inequality comes out the same under
      // either extension.
      bool un = strstr(r.suffix, "_un") != nullptr;
      // Every input meets every other and itself, 144 pairs for each opcode, with equal operands
      // among them.
      for (int64_t a : kInputs)
        for (int64_t b : kInputs)
          EXPECT_EQ(run2(u, a, b), r.holds(as_width(i4, a, un), as_width(i4, b, un)) ? 1 : 0)
              << op << " " << a << " " << b;
    }
}

TEST(BranchExec, SetOnConditionAndConditionalMoves) {
  // One compare with the set that reads it. `i4` and `un` say how as_width has to reduce the
  // operands before `holds` is asked.
  struct Row {
    std::string body;
    bool i4;
    bool un;
    bool (*holds)(int64_t, int64_t);
  };
  std::vector<Row> rows;
  for (const char* w : {"int_", "long_"}) {
    bool i4 = w[0] == 'i';
    const char* cmp = i4 ? "icompare" : "lcompare";
    // Adds a row whose body compares R16 with R17 and puts the 0 or 1 into R18, the register that
    // the common frame below moves to H0.
    auto set = [&](const char* op, bool un, bool (*h)(int64_t, int64_t)) {
      rows.push_back({std::string("  ") + cmp + " R16 R17\n  R18 <- " + w + op + "\n", i4, un, h});
    };
    set("ceq", false, [](int64_t a, int64_t b) { return a == b; });
    set("cgt", false, [](int64_t a, int64_t b) { return a > b; });
    set("cgt_un", true, [](int64_t a, int64_t b) { return (uint64_t)a > (uint64_t)b; });
    set("clt", false, [](int64_t a, int64_t b) { return a < b; });
    set("clt_un", true, [](int64_t a, int64_t b) { return (uint64_t)a < (uint64_t)b; });
  }
  for (const char* op : {"cneq", "cge", "cle"}) {
    // The second letter picks the predicate: n for cneq, g for cge, and l for cle. These sets are
    // run in the int form only.
    bool (*h)(int64_t, int64_t) = op[1] == 'n'   ? [](int64_t a, int64_t b) { return a != b; }
                                  : op[1] == 'g' ? [](int64_t a, int64_t b) { return a >= b; }
                                                 : [](int64_t a, int64_t b) { return a <= b; };
    rows.push_back({std::string("  icompare R16 R17\n  R18 <- int_") + op + "\n", true, false, h});
  }
  rows.push_back({"  icompare R16 R17\n  R18 <- int_cge_un\n", true, true,
                  [](int64_t a, int64_t b) { return (uint64_t)a >= (uint64_t)b; }});
  rows.push_back({"  icompare R16 R17\n  R18 <- int_cle_un\n", true, true,
                  [](int64_t a, int64_t b) { return (uint64_t)a <= (uint64_t)b; }});
  for (const Row& row : rows) {
    JitUnit u;
    ASSERT_EQ(u.build("BB0: in() out(BB1)\n  R16 <- load_membase [H5-72]\n  R17 <- load_membase [H5-80]\n" + row.body +
                      "  H0 <- move R18\nBB1: in(BB0) out()\n"),
              "")
        << row.body;
    for (int64_t a : kInputs)
      for (int64_t b : kInputs)
        EXPECT_EQ(run2(u, a, b), row.holds(as_width(row.i4, a, row.un), as_width(row.i4, b, row.un)) ? 1 : 0)
            << row.body << a << " " << b;
  }
  // cmov: R18 = relation ? b : a.
  for (const char* w : {"i", "l"})
    for (const Relation& r : kSigned) {
      std::string op = std::string("cmov_") + w + r.suffix;
      bool i4 = w[0] == 'i';
      JitUnit u;
      // R18 gets a before the compare, so it already holds the result for a relation that fails;
      // the conditional move then replaces it with b or leaves it.
      ASSERT_EQ(u.build(std::string("BB0: in() out(BB1)\n  R16 <- load_membase [H5-72]\n  R17 <- load_membase [H5-80]\n  R18 <- move R16\n  ") +
                        (i4 ? "icompare" : "lcompare") + " R16 R17\n  R18 <- " + op +
                        " R18 R17\n  H0 <- move R18\nBB1: in(BB0) out()\n"),
                "")
          << op;
      for (int64_t a : kInputs)
        for (int64_t b : kInputs)
          EXPECT_EQ(run2(u, a, b), r.holds(as_width(i4, a, false), as_width(i4, b, false)) ? b : a) << op;
    }
}

// The compare forms with a memory operand or an immediate, read through a
// set-on-condition; [H5-8] holds b, [H5-16] holds a.
TEST(BranchExec, CompareFormsWithMemoryAndImmediates) {
  struct Row {
    const char* body;
    bool (*holds)(int64_t a, int64_t b);
  };
  // Each predicate casts to the width its opcode reads, so the operands are passed unreduced here.
  // The x86_compare_reg_membase row expects a 64-bit compare in spite of its prefix, and the
  // membase8 row looks at the lowest byte only.
  const Row rows[] = {
      {"  amd64_compare_reg_membase R16 [H5-8]\n  R18 <- long_clt\n", [](int64_t a, int64_t b) { return a < b; }},
      {"  x86_compare_reg_membase R16 [H5-8]\n  R18 <- long_cgt_un\n",
       [](int64_t a, int64_t b) { return (uint64_t)a > (uint64_t)b; }},
      {"  amd64_icompare_reg_membase R16 [H5-8]\n  R18 <- int_clt\n",
       [](int64_t a, int64_t b) { return (int32_t)a < (int32_t)b; }},
      {"  amd64_compare_membase_reg [H5-16] R17\n  R18 <- long_cgt\n", [](int64_t a, int64_t b) { return a > b; }},
      {"  amd64_icompare_membase_reg [H5-16] R17\n  R18 <- int_clt_un\n",
       [](int64_t a, int64_t b) { return (uint32_t)a < (uint32_t)b; }},
      {"  amd64_compare_membase_imm [H5-16] imm=1000\n  R18 <- long_clt\n", [](int64_t a, int64_t) { return a < 1000; }},
      {"  amd64_icompare_membase_imm [H5-16] imm=-5\n  R18 <- int_cgt\n",
       [](int64_t a, int64_t) { return (int32_t)a > -5; }},
      {"  x86_compare_membase8_imm [H5-16] imm=7\n  R18 <- int_ceq\n", [](int64_t a, int64_t) { return (uint8_t)a == 7; }},
      {"  amd64_test_null R16\n  R18 <- long_ceq\n", [](int64_t a, int64_t) { return a == 0; }},
      {"  x86_test_null R16\n  R18 <- int_ceq\n", [](int64_t a, int64_t) { return (int32_t)a == 0; }},
      {"  lcompare R16 R17\n  x86_seteq_membase [H5-24]\n  R18 <- loadu1_membase [H5-24]\n",
       [](int64_t a, int64_t b) { return a == b; }},
  };
  for (const Row& row : rows) {
    JitUnit u;
    // Spills both operands to the slots the memory forms read, so one frame serves every row.
    // [H5-24] is zeroed as the target of x86_seteq_membase, whose result is then read back as a
    // single byte.
    ASSERT_EQ(u.build(std::string("BB0: in() out(BB1)\n  R16 <- load_membase [H5-72]\n  R17 <- load_membase [H5-80]\n"
                                  "  [H5-8] <- storei8_membase_reg R17\n  [H5-16] <- storei8_membase_reg R16\n"
                                  "  [H5-24] <- storei8_membase_imm imm=0\n") +
                      row.body + "  H0 <- move R18\nBB1: in(BB0) out()\n"),
              "")
        << row.body;
    for (int64_t a : kInputs)
      for (int64_t b : kInputs)
        EXPECT_EQ(run2(u, a, b), row.holds(a, b) ? 1 : 0) << row.body << a << " " << b;
  }
  // No value of kInputs has 7 as its lowest byte, so the byte row above only ever sees unequal.
  // Here 7, 0x107 and -249 all end in the byte 0x07 and must match, while 8 must not.
  for (int64_t v : {7LL, 0x107LL, -249LL, 8LL}) {
    JitUnit u;
    ASSERT_EQ(u.build("BB0: in() out(BB1)\n  R16 <- load_membase [H5-72]\n  [H5-16] <- storei8_membase_reg R16\n"
                      "  x86_compare_membase8_imm [H5-16] imm=7\n  R18 <- int_ceq\n  H0 <- move R18\nBB1: in(BB0) out()\n"),
              "");
    EXPECT_EQ(run2(u, v, 0), (uint8_t)v == 7 ? 1 : 0) << v;
  }
}

TEST(BranchExec, JumpTableDispatch) {
  // The index is shifted left by 3 because a table entry is an 8-byte address: index 2 reads at
  // offset 16 and reaches BB3. The code has no range check, so only the indexes 0 to 2 may be
  // passed.
  const char* text =
      "BB0: in() out(BB1 BB2 BB3)\n"
      "  R16 <- load_membase [H5-72]\n"
      "  R17 <- jump_table [BB1 BB2 BB3]\n"
      "  R18 <- long_shl_imm R16 imm=3\n"
      "  R17 <- long_add R17 R18\n"
      "  R19 <- load_membase [R17+0]\n"
      "  br_reg R19\n"
      "BB1: in(BB0) out(BB4)\n  H0 <- iconst 10\n  br BB4\n"
      "BB2: in(BB0) out(BB4)\n  H0 <- iconst 20\n  br BB4\n"
      "BB3: in(BB0) out(BB4)\n  H0 <- iconst 30\n"
      "BB4: in(BB1 BB2 BB3) out()\n";
  JitUnit u;
  ASSERT_EQ(u.parse(text), "");
  // The kind of patch is set on the parsed instruction before compiling, so that the table's
  // entries are filled in as switch targets.
  for (VexaInst* ins = u.block(0)->code; ins; ins = ins->next)
    if (ins->opcode == OP_JUMP_TABLE)
      ins->inst_c1 = VEXA_PATCH_INFO_SWITCH;
  ASSERT_EQ(u.compile(), "");
  EXPECT_EQ(run2(u, 0, 0), 10);
  EXPECT_EQ(run2(u, 1, 0), 20);
  EXPECT_EQ(run2(u, 2, 0), 30);
}

// A forward branch over `gap` bytes of one-byte instructions, taken when
// a != 0: the estimate is exact here, so both sides of the rel8 limit are
// met, and a wrong choice stops the patching.
TEST(BranchExec, ForwardBranchesAroundTheShortLimit) {
  // Runs each gap with an estimate at 4 blocks and without one at 800. A rel8 displacement reaches
  // at most 127 bytes forward, and BB1 adds a constant load and a jump to its nops, so the limit
  // is crossed before the gap itself gets to 127.
  for (int blocks : {4, 800})
    for (int gap = 118; gap <= 136; gap++)
      for (bool jcc : {false, true}) {
        std::string text = "BB0: in() out(BB2 BB1)\n  R16 <- load_membase [H5-72]\n";
        text += jcc ? "  compare_imm R16 imm=0\n  long_bne_un BB2 BB1\n" : "  br BB2\n";
        text += "BB1: in(BB0) out(BB3)\n";
        for (int i = 0; i < gap; i++)
          text += "  hard_nop\n";
        text += "  H0 <- iconst 0\n  br BB3\nBB2: in(BB0) out(BB3)\n  H0 <- iconst 1\nBB3: in(BB1 BB2) out()\n";
        JitUnit u;
        // Only the reported block count changes; the text still has four blocks.
        vexa_test::JitOptions options;
        options.num_bblocks = blocks;
        ASSERT_EQ(u.build(text, options), "") << gap;
        // With a = 1 both kinds of branch are taken, so a jump that landed inside BB1 would not
        // give 1.
        EXPECT_EQ(run2(u, 1, 0), 1) << gap << " " << blocks << " " << jcc;
        // Only the conditional branch can fall through; with a = 0 it must run all the nops and
        // return 0.
        if (jcc) {
          EXPECT_EQ(run2(u, 0, 0), 0) << gap;
        }
      }
}

// Without an estimate (800 blocks or more) a forward branch is near.
TEST(BranchExec, ManyBlocksTakeTheNearForm) {
  for (int blocks : {3, 800}) {
    JitUnit u;
    // BB1 is a single nop, so the jump over it is far inside the short range. The near form at 800
    // blocks can therefore come only from the block count.
    ASSERT_EQ(u.parse("BB0: in() out(BB2)\n  br BB2\nBB1: in() out(BB2)\n  hard_nop\nBB2: in(BB0 BB1) out()\n"), "");
    u.cfg.opt = 1u << 1;
    // The block is emitted directly, without compile, so the buffer, the start offset and the
    // block lengths have to be prepared by hand first.
    vexa_amd64_grow_code(&u.cfg, 64);
    // Emission starts at offset 8, which makes native_code[8] the first byte of the jump.
    u.cfg.code_length = 8;
    u.cfg.num_bblocks = blocks;
    for (VexaBasicBlock* bb = u.cfg.bb_entry; bb; bb = bb->next_bb)
      bb->max_length = vexa_arch_block_max_length(&u.cfg, bb);
    vexa_arch_output_basic_block(&u.cfg, u.cfg.bb_entry);
    // 0xEB is the x86 jump with an 8-bit displacement and 0xE9 the one with a 32-bit displacement.
    EXPECT_EQ(u.cfg.native_code[8], blocks < 800 ? 0xEB : 0xE9) << blocks;
  }
}

}  // namespace
