// The lowering pass, the x86-64 peephole passes and the generic peephole
// rules as IR text in, IR text out.
#include <gtest/gtest.h>

#include "mini/codegen/codegen-unit.h"
#include "mini/codegen/codegen.h"
#include "mini/base/debug-options.h"

namespace {

// Applies one pass at a time to a single block and compares the block's complete text afterwards,
// so an unwanted change shows up as well as a missing one. Most rules are tables of Row, run by
// run_table through the common Pass signature; `generic` adapts the rule for one instruction to
// that signature. Lowering also depends on a global debug option, which run_table sets for the
// table and puts back. Tests that need a hand-made instruction or declared variables drive a Unit
// themselves.
struct Row {
  const char* name;
  const char* in;
  // Vregs are printed renumbered from R16 in the order in which they appear, destination first. A
  // pass that puts a new constant at the front therefore shifts the other numbers: in the row
  // "compare 2^31" the constant prints as R16 and the compared value, R16 in the input, as R17.
  const char* out;
};

using Pass = void (*)(VexaCompile*, VexaBasicBlock*);

// Each row is parsed into a new Unit, so no vreg or instruction carries over to the next one. A
// row that does not parse ends the table, as ASSERT_EQ returns from the function; a wrong result
// is reported and the following rows still run.
void run_table(Pass pass, const Row* rows, size_t n, bool single_imm_size = false) {
  int saved = mini_debug_options.single_imm_size;
  // Assigned even when the argument is false, so the expected texts do not depend on the value the
  // process started with.
  mini_debug_options.single_imm_size = single_imm_size;
  for (size_t i = 0; i < n; i++) {
    codegen_test::Unit u;
    std::string text = std::string("BB0: in() out()\n") + rows[i].in;
    ASSERT_EQ(u.parse_blocks(text), "") << rows[i].name;
    pass(&u.cfg, u.cfg.bb_entry);
    EXPECT_EQ(u.blocks(), std::string("BB0: in() out()\n") + rows[i].out) << rows[i].name;
  }
  // The option is global and outlives this call; left changed, it would alter what lowering does
  // in tests that run later.
  mini_debug_options.single_imm_size = saved;
}

// Walks the block from front to back, so a rule that looks at the instructions before the current
// one sees them as earlier rules have left them.
void generic(VexaCompile*, VexaBasicBlock* bb) {
  for (VexaInst *ins = bb->code, *next; ins; ins = next) {
    // Read before the rule runs, because the rule may remove the instruction, as it does with a
    // nop or a move of a register to itself.
    next = ins->next;
    vexa_peephole_ins(bb, ins);
  }
}

// The rows that stay mark the limits of forwarding. A load that overwrites its own base changes
// the address of the next one. Loads of different widths do not stand in for each other. H0 as an
// integer register and H0 as an XMM register share only the number, so a move cannot undo an
// fmove.
TEST(Peephole, GenericRules) {
  // A narrow store followed by a narrow load becomes a conversion because the load reads back only
  // the stored bytes. With R16 = 0x180 (384) the byte store writes 0x80 and the signed load yields
  // -128; a plain move would yield 384, while long_conv_to_i1 gives -128. Likewise 0x12345 stored
  // as a short and loaded unsigned gives 0x2345.
  static const Row rows[] = {
      {"nop goes", "  nop\n  R16 <- iconst 1\n", "  R16 <- iconst 1\n"},
      {"store then load: move", "  [H5-8] <- store_membase_reg R16\n  R17 <- load_membase [H5-8]\n",
       "  [H5-8] <- store_membase_reg R16\n  R17 <- move R16\n"},
      {"store then load into the stored register", "  [H5-8] <- store_membase_reg R16\n  R16 <- load_membase [H5-8]\n",
       "  [H5-8] <- store_membase_reg R16\n"},
      {"i4 store then i4 load: 64-bit move", "  [H5-8] <- storei4_membase_reg R16\n  R17 <- loadi4_membase [H5-8]\n",
       "  [H5-8] <- storei4_membase_reg R16\n  R17 <- move R16\n"},
      {"past a liveness mark and a sequence point",
       "  [H5-8] <- store_membase_reg R16\n  gc_liveness_def R16\n  il_seq_point il=0\n  R17 <- load_membase [H5-8]\n",
       "  [H5-8] <- store_membase_reg R16\n  gc_liveness_def R16\n  il_seq_point il=0\n  R17 <- move R16\n"},
      {"other slot stays", "  [H5-8] <- store_membase_reg R16\n  R17 <- load_membase [H5-16]\n",
       "  [H5-8] <- store_membase_reg R16\n  R17 <- load_membase [H5-16]\n"},
      {"load then load", "  H1 <- load_membase [H0+16]\n  H2 <- load_membase [H0+16]\n",
       "  H1 <- load_membase [H0+16]\n  H2 <- move H1\n"},
      {"load over its own base stays", "  H0 <- load_membase [H0+16]\n  H2 <- load_membase [H0+16]\n",
       "  H0 <- load_membase [H0+16]\n  H2 <- load_membase [H0+16]\n"},
      // A 64-bit load after a 32-bit load of the same slot reads the whole word.
      {"i4 load then 64-bit load stays", "  H1 <- loadi4_membase [H0+16]\n  H2 <- load_membase [H0+16]\n",
       "  H1 <- loadi4_membase [H0+16]\n  H2 <- load_membase [H0+16]\n"},
      {"64-bit load then i4 load stays", "  H1 <- load_membase [H0+16]\n  H2 <- loadi4_membase [H0+16]\n",
       "  H1 <- load_membase [H0+16]\n  H2 <- loadi4_membase [H0+16]\n"},
      // Doubles: forwarded as XMM copies; the XMM destination may carry the
      // base register's number.
      {"r8 store then r8 load: fmove", "  [H4+24] <- storer8_membase_reg H0\n  il_seq_point il=0\n  H1 <- loadr8_membase [H4+24]\n",
       "  [H4+24] <- storer8_membase_reg H0\n  il_seq_point il=0\n  H1 <- fmove H0\n"},
      {"r8 store then r8 load into the stored register", "  [H4+24] <- storer8_membase_reg H0\n  H0 <- loadr8_membase [H4+24]\n",
       "  [H4+24] <- storer8_membase_reg H0\n"},
      {"r8 load then r8 load, destination numbered as the base",
       "  H4 <- loadr8_membase [H4+24]\n  H2 <- loadr8_membase [H4+24]\n",
       "  H4 <- loadr8_membase [H4+24]\n  H2 <- fmove H4\n"},
      {"r8 load of another slot stays", "  [H4+24] <- storer8_membase_reg H0\n  H1 <- loadr8_membase [H4+32]\n",
       "  [H4+24] <- storer8_membase_reg H0\n  H1 <- loadr8_membase [H4+32]\n"},
      {"r8 load after a word store stays", "  [H4+24] <- store_membase_reg H0\n  H1 <- loadr8_membase [H4+24]\n",
       "  [H4+24] <- store_membase_reg H0\n  H1 <- loadr8_membase [H4+24]\n"},
      {"word load after an r8 store stays", "  [H4+24] <- storer8_membase_reg H0\n  H1 <- load_membase [H4+24]\n",
       "  [H4+24] <- storer8_membase_reg H0\n  H1 <- load_membase [H4+24]\n"},
      {"r4 store then r4 load stays", "  [H4+24] <- storer4_membase_reg H0\n  H1 <- loadr4_membase [H4+24]\n",
       "  [H4+24] <- storer4_membase_reg H0\n  H1 <- loadr4_membase [H4+24]\n"},
      {"byte store then signed load", "  [H5-8] <- storei1_membase_reg R16\n  R17 <- loadi1_membase [H5-8]\n",
       "  [H5-8] <- storei1_membase_reg R16\n  R17 <- long_conv_to_i1 R16\n"},
      {"short store then unsigned load", "  [H5-8] <- storei2_membase_reg R16\n  R17 <- loadu2_membase [H5-8]\n",
       "  [H5-8] <- storei2_membase_reg R16\n  R17 <- long_conv_to_u2 R16\n"},
      {"self move", "  H1 <- move H1\n", ""},
      {"move back", "  H1 <- move H0\n  H0 <- move H1\n", "  H1 <- move H0\n"},
      {"self fmove", "  H1 <- fmove H1\n", ""},
      {"fmove back", "  H1 <- fmove H0\n  H0 <- fmove H1\n", "  H1 <- fmove H0\n"},
      {"move back after an fmove stays", "  H1 <- fmove H0\n  H0 <- move H1\n", "  H1 <- fmove H0\n  H0 <- move H1\n"},
      {"mul by one in place", "  H1 <- mul_imm H1 imm=1\n", ""},
      {"mul by one elsewhere", "  H2 <- mul_imm H1 imm=1\n", "  H2 <- move H1\n"},
      {"mul by two stays", "  H2 <- mul_imm H1 imm=2\n", "  H2 <- mul_imm H1 imm=2\n"},
  };
  run_table(generic, rows, std::size(rows));
}

// Lowering rewrites operations that have no direct machine form. An immediate or displacement
// outside the signed 32-bit range goes into a register first, and so does the divisor of a
// division, since x86-64 has no division by an immediate.
TEST(Peephole, Lowering) {
  // The limits are tested from both sides: 2147483647 still fits as an immediate and stays,
  // 2147483648 does not and becomes an i8const with a register compare. On the negative side
  // -2147483649 is one below the lowest value that fits, both for the stored constant and for the
  // load's displacement.
  static const Row rows[] = {
      {"compare 2^31", "  compare_imm R16 imm=2147483648\n  R17 <- int_ceq\n",
       "  R16 <- i8const 2147483648\n  compare R17 R16\n  R18 <- int_ceq\n"},
      {"compare 2^31-1 stays", "  compare_imm R16 imm=2147483647\n  R17 <- int_ceq\n",
       "  compare_imm R16 imm=2147483647\n  R17 <- int_ceq\n"},
      {"wide store", "  [H5-8] <- storei8_membase_imm imm=-2147483649\n",
       "  R16 <- i8const -2147483649\n  [H5-8] <- storei8_membase_reg R16\n"},
      {"far load", "  R17 <- load_membase [R16-2147483649]\n",
       "  R16 <- i8const -2147483649\n  R17 <- amd64_loadi8_memindex R18 R16\n"},
      {"immediate division", "  R17 <- int_div_imm R16 imm=7\n", "  R16 <- iconst 7\n  R17 <- int_div R18 R16\n"},
      {"pointer remainder", "  R17 <- rem_imm R16 imm=10\n", "  R16 <- iconst 10\n  R17 <- long_rem R18 R16\n"},
      {"byte broadcast", "  R17 <- expand_i1 R16 class=V\n", ""},
  };
  // The broadcast needs a class; it is checked on its own below.
  run_table(vexa_arch_lowering_pass, rows, std::size(rows) - 1);
  // With the option on, even a 1 is moved into a register, although the table above shows that a
  // far larger immediate stays when it is off.
  static const Row single[] = {
      {"compare 1 under single-imm-size", "  compare_imm R16 imm=1\n  R17 <- int_ceq\n",
       "  R16 <- i8const 1\n  compare R17 R16\n  R18 <- int_ceq\n"},
  };
  run_table(vexa_arch_lowering_pass, single, 1, true);
}

// Builds the byte broadcast by hand and appends it to a parsed block, then checks the sequence
// that widens the byte to a 16-bit pair and hands over to the 16-bit broadcast.
TEST(Peephole, LoweringBroadcastsAByte) {
  codegen_test::Unit u;
  ASSERT_EQ(u.parse_blocks("BB0: in() out()\n  R16 <- iconst 5\n"), "");
  VexaInst* ins = vexa_inst_new(&u.cfg, OP_EXPAND_I1);
  // Vreg 16 is the R16 that the parsed text defines.
  ins->sreg1 = 16;
  // Taken from the unit's counter, so it cannot collide with a vreg from the text.
  ins->dreg = vexa_alloc_ireg(&u.cfg);
  vexa_bblock_add_inst(u.cfg.bb_entry, ins);
  vexa_arch_lowering_pass(&u.cfg, u.cfg.bb_entry);
  // Traced with the value 5: the conversion keeps 0x05, the shift makes 0x0500 and the or joins
  // them to 0x0505, which expand_i2 repeats. The zero extension has to come first: bits left above
  // the low byte would be or-ed into the upper half of the pair and spoil it.
  EXPECT_EQ(u.blocks(), "BB0: in() out()\n  R16 <- iconst 5\n  R17 <- int_conv_to_u1 R16\n  R18 <- shl_imm R17 imm=8\n"
                        "  R18 <- long_or R18 R17\n  R19 <- expand_i2 R18\n");
  // Lowering creates vregs of its own, so the block's max_vreg must have been raised to the
  // counter by the time the pass ends.
  EXPECT_EQ(u.cfg.bb_entry->max_vreg, u.cfg.vreg_counter);
}

// This pass runs on blocks that still contain vregs. It replaces instructions by cheaper forms
// with the same result: a copy and an add by one LEA, a compare with zero by a test of the
// register with itself, a stored zero by a register already known to be zero.
TEST(Peephole, PassOne) {
  // After R16 is xor-ed with itself it is zero, and the following zero stores take it as their
  // source. The run ends at the first instruction that does not fit: the store of 5 at [H5-32]
  // stops it, so the zero store at [H5-40] keeps its immediate. A further load of zero into R16 is
  // redundant and disappears, while a sequence point in between does not end the run.
  static const Row rows[] = {
      {"add from a hard register: lea", "  R16 <- add_imm H5 imm=16\n", "  R16 <- amd64_lea_membase [H5+16]\n"},
      {"int add: 32-bit lea", "  R16 <- int_add_imm H5 imm=16\n", "  R16 <- x86_lea_membase [H5+16]\n"},
      {"negative add stays", "  R16 <- add_imm H5 imm=-16\n", "  R16 <- add_imm H5 imm=-16\n"},
      {"zero stores after a self-xor",
       "  R16 <- long_xor R16 R16\n  [H5-8] <- storei8_membase_imm imm=0\n  [H5-16] <- storei8_membase_imm imm=0\n"
       "  [H5-24] <- storei8_membase_imm imm=0\n  [H5-32] <- storei4_membase_imm imm=5\n"
       "  [H5-40] <- storei8_membase_imm imm=0\n",
       "  R16 <- long_xor R16 R16\n  [H5-8] <- storei8_membase_reg R16\n  [H5-16] <- storei8_membase_reg R16\n"
       "  [H5-24] <- storei8_membase_reg R16\n  [H5-32] <- storei4_membase_imm imm=5\n"
       "  [H5-40] <- storei8_membase_imm imm=0\n"},
      {"zero constant after a self-xor goes", "  R16 <- int_xor R16 R16\n  R16 <- iconst 0\n  il_seq_point il=0\n"
       "  [H5-8] <- store_membase_imm imm=0\n",
       "  R16 <- int_xor R16 R16\n  il_seq_point il=0\n  [H5-8] <- store_membase_reg R16\n"},
      {"compare with zero: test", "  compare_imm R16 imm=0\n  R17 <- int_ceq\n", "  amd64_test_null R16\n  R17 <- int_ceq\n"},
      {"int compare with zero", "  icompare_imm R16 imm=0\n  R17 <- int_ceq\n", "  x86_test_null R16\n  R17 <- int_ceq\n"},
      {"compare of a slot just stored", "  [H5-8] <- storei4_membase_reg R16\n  amd64_icompare_membase_imm [H5-8] imm=3\n"
       "  R17 <- int_ceq\n",
       "  [H5-8] <- storei4_membase_reg R16\n  icompare_imm R16 imm=3\n  R17 <- int_ceq\n"},
  };
  run_table(vexa_arch_peephole_pass_1, rows, std::size(rows));
}

// Element addresses: a shift (or multiply by 2, 4, 8) and a 64-bit add become
// one scaled-index LEA, and a constant added to a LEA joins its displacement.
TEST(Peephole, PassOneFoldsScaledIndexAddresses) {
  // Base and index are hard registers here so that the printer's renumbering
  // of vregs keeps them apart.
  static const Row folded[] = {
      {"shift then add", "  R16 <- long_shl_imm H6 imm=2\n  H0 <- long_add H3 R16\n", "  H0 <- x86_lea H3 H6 backend=2\n"},
      {"shifted value as the first operand", "  R16 <- shl_imm H6 imm=1\n  H0 <- long_add R16 H3\n",
       "  H0 <- x86_lea H3 H6 backend=1\n"},
      {"multiply by 8", "  R16 <- long_mul_imm H6 imm=8\n  il_seq_point il=0\n  H0 <- long_add H3 R16\n",
       "  il_seq_point il=0\n  H0 <- x86_lea H3 H6 backend=3\n"},
      {"then a constant: displacement",
       "  R16 <- long_shl_imm H6 imm=3\n  R17 <- long_add H3 R16\n  H0 <- long_add_imm R17 imm=32\n"
       "  H1 <- loadi4_membase [H0+0]\n",
       "  H0 <- x86_lea H3 H6 imm=32 backend=3\n  H1 <- loadi4_membase [H0+0]\n"},
      // The in-place form of a two-dimensional array's element address.
      {"in place", "  R16 <- long_shl_imm R16 imm=2\n  R17 <- long_add R16 H3\n  R17 <- long_add_imm R17 imm=32\n  H0 <- move R17\n",
       "  R16 <- x86_lea H3 R17 imm=32 backend=2\n  H0 <- move R16\n"},
      {"a LEA takes a following constant", "  R16 <- x86_lea H3 H6 imm=8 backend=1\n  R16 <- add_imm R16 imm=-4\n  H0 <- move R16\n",
       "  R16 <- x86_lea H3 H6 imm=4 backend=1\n  H0 <- move R16\n"},
      {"a LEA in a hard register takes a constant in place", "  H0 <- x86_lea H3 H6 backend=1\n  H0 <- long_add_imm H0 imm=8\n",
       "  H0 <- x86_lea H3 H6 imm=8 backend=1\n"},
      {"shifted value redefined before any other read",
       "  R16 <- long_shl_imm H6 imm=2\n  R17 <- long_add H3 R16\n  R16 <- iconst 0\n  [R17+0] <- storei4_membase_reg R16\n",
       "  R16 <- x86_lea H3 H6 backend=2\n  R17 <- iconst 0\n  [R16+0] <- storei4_membase_reg R17\n"},
      // An index copied from a variable's register is read from there.
      {"index copied before a bounds check",
       "  R16 <- move H12\n  amd64_icompare_membase_reg [H15+24] H12\n  cond_exc_le_un IndexOutOfRangeException\n"
       "  R17 <- long_shl_imm R16 imm=2\n  R18 <- long_add H15 R17\n  H0 <- loadi4_membase [R18+32]\n",
       "  amd64_icompare_membase_reg [H15+24] H12\n  cond_exc_le_un IndexOutOfRangeException\n"
       "  R16 <- x86_lea H15 H12 backend=2\n  H0 <- loadi4_membase [R16+32]\n"},
      {"copied register written before the shift",
       "  R16 <- move H12\n  H12 <- iconst 5\n  R17 <- long_shl_imm R16 imm=2\n  R18 <- long_add H15 R17\n",
       "  R16 <- move H12\n  H12 <- iconst 5\n  R17 <- x86_lea H15 R16 backend=2\n"},
      {"copy of a caller-saved register", "  R16 <- move H1\n  R17 <- long_shl_imm R16 imm=2\n  R18 <- long_add H15 R17\n",
       "  R16 <- move H1\n  R17 <- x86_lea H15 R16 backend=2\n"},
      {"an element LEA's index copied before its bounds check",
       "  R16 <- move H12\n  amd64_icompare_membase_reg [H15+24] H12\n  cond_exc_le_un IndexOutOfRangeException\n"
       "  R17 <- x86_lea H15 R16 imm=32 backend=2\n  H0 <- loadr4_membase [R17+0]\n",
       "  amd64_icompare_membase_reg [H15+24] H12\n  cond_exc_le_un IndexOutOfRangeException\n"
       "  R16 <- x86_lea H15 H12 imm=32 backend=2\n  H0 <- loadr4_membase [R16+0]\n"},
      {"copy read again", "  R16 <- move H12\n  R17 <- long_shl_imm R16 imm=2\n  R18 <- long_add H15 R17\n  H0 <- move R16\n",
       "  R16 <- move H12\n  R17 <- x86_lea H15 R16 backend=2\n  H0 <- move R16\n"},
  };
  // The backend field is the shift count, so a multiplication by 8 appears as backend=3. For the
  // row with a constant the result is H3 + H6 * 8 + 32; with H6 = 5 that is H3 + 72, just as the
  // separate shift, add and constant give. The intermediate registers vanish, so the fold needs
  // them to have no other reader. A copied index is read from the variable's register instead,
  // provided that register still holds the same value at the LEA.
  run_table(vexa_arch_peephole_pass_1, folded, std::size(folded));

  // Where it must not apply: each block comes out as it went in.
  static const char* const kept[][2] = {
      {"scale 16", "  R16 <- long_shl_imm R17 imm=4\n  R18 <- long_add R19 R16\n"},
      {"multiply by 3", "  R16 <- long_mul_imm R17 imm=3\n  R18 <- long_add R19 R16\n"},
      {"shifted value read again",
       "  R16 <- long_shl_imm R17 imm=2\n  R18 <- long_add R19 R16\n  [R18+0] <- storei8_membase_reg R16\n"},
      {"shifted value as a later store's base",
       "  R16 <- long_shl_imm R17 imm=2\n  R18 <- long_add R19 R16\n  [R16+8] <- storei8_membase_reg R18\n"},
      {"shifted value passed to a call", "  R16 <- long_shl_imm R17 imm=2\n  R18 <- long_add R19 R16\n  voidcall arg=H7:R16\n"},
      {"shift into a hard register", "  H1 <- long_shl_imm R16 imm=2\n  R17 <- long_add R18 H1\n"},
      {"index changed between shift and add",
       "  R16 <- long_shl_imm R17 imm=2\n  R17 <- iconst 1\n  R18 <- long_add R19 R16\n"},
      {"32-bit shift", "  R16 <- int_shl_imm R17 imm=2\n  R18 <- long_add R19 R16\n"},
      {"32-bit shift then sign extension",
       "  R16 <- int_shl_imm R17 imm=2\n  R18 <- sext_i4 R16\n  R19 <- long_add R20 R18\n"},
      {"displacement past 32 bits", "  R16 <- x86_lea R17 R18 imm=8 backend=1\n  R16 <- long_add_imm R16 imm=2147483644\n"},
      {"hard-register LEA added into another register", "  H0 <- x86_lea H3 H6 backend=1\n  H1 <- add_imm H0 imm=4\n"},
      {"LEA result read again", "  R16 <- x86_lea R17 R18 backend=1\n  R19 <- add_imm R16 imm=4\n  [R19+0] <- storei8_membase_reg R16\n"},
  };
  // Reasons differ by row. An x86-64 address scales by 1, 2, 4 or 8, so 16 and 3 are out. A 32-bit
  // shift drops high bits that the 64-bit address would keep. A shifted value that is read later
  // still has to be computed, and an index rewritten before the add would give another address.
  // For the displacement, 8 + 2147483644 = 2147483652, which exceeds 2147483647.
  for (const auto& k : kept) {
    // Input and expected output are the same text, so any rewrite at all fails the row. This works
    // because the texts already number their vregs in order of appearance, which the printer then
    // leaves alone.
    const Row row{k[0], k[1], k[1]};
    run_table(vexa_arch_peephole_pass_1, &row, 1);
  }
}

// Reloads of double locals within a block: V0 is followed; V1 is
// address-taken, V2 volatile, V4 shares its bytes with V3.
TEST(Peephole, FloatSlotForwarding) {
  // The five variables own R16 to R20, so the rows use vregs from R21 on. V3 is an integer at the
  // same offset as V4, so a write to one changes what a load of the other reads, and its slot
  // cannot be followed by looking at doubles alone.
  static const char* vars =
      "var V0 R16 r8 regoffset [H5-8]\n"
      "var V1 R17 r8 regoffset [H5-16] flags=0x10\n"
      "var V2 R18 r8 regoffset [H5-24] flags=0x4\n"
      "var V3 R19 i8 regoffset [H5-40]\n"
      "var V4 R20 r8 regoffset [H5-40]\n";
  // The pass remembers which vreg holds a slot's value and turns a reload into an fmove from it,
  // or removes it when the value is already in the destination. The memory of a slot ends when its
  // holder or its bytes are written. A store through R22 does not end it, as the address of V0 is
  // not taken and no such pointer can reach it. An instruction the pass does not know, here
  // float_neg, ends it for every slot.
  static const Row rows[] = {
      {"reload after a store: copy",
       "  [H5-8] <- storer8_membase_reg R21\n  il_seq_point il=0\n  R22 <- float_mul R23 R24\n"
       "  R25 <- loadr8_membase [H5-8]\n",
       "  [H5-8] <- storer8_membase_reg R21\n  il_seq_point il=0\n  R22 <- float_mul R23 R24\n  R25 <- fmove R21\n"},
      {"second reload into the same vreg goes",
       "  R21 <- loadr8_membase [H5-8]\n  R22 <- float_add R21 R21\n  R21 <- loadr8_membase [H5-8]\n",
       "  R21 <- loadr8_membase [H5-8]\n  R22 <- float_add R21 R21\n"},
      {"holder written again: reload stays",
       "  [H5-8] <- storer8_membase_reg R21\n  R21 <- float_add R21 R22\n  R23 <- loadr8_membase [H5-8]\n",
       "  [H5-8] <- storer8_membase_reg R21\n  R21 <- float_add R21 R22\n  R23 <- loadr8_membase [H5-8]\n"},
      {"store through another base leaves the slot",
       "  [H5-8] <- storer8_membase_reg R21\n  [R22+0] <- storer8_membase_reg R23\n  R24 <- loadr8_membase [H5-8]\n",
       "  [H5-8] <- storer8_membase_reg R21\n  [R22+0] <- storer8_membase_reg R23\n  R24 <- fmove R21\n"},
      {"narrower store over the slot: reload stays",
       "  [H5-8] <- storer8_membase_reg R21\n  [H5-8] <- storei4_membase_imm imm=0\n  R22 <- loadr8_membase [H5-8]\n",
       "  [H5-8] <- storer8_membase_reg R21\n  [H5-8] <- storei4_membase_imm imm=0\n  R22 <- loadr8_membase [H5-8]\n"},
      {"unknown instruction forgets all",
       "  [H5-8] <- storer8_membase_reg R21\n  R22 <- float_neg R23\n  R24 <- loadr8_membase [H5-8]\n",
       "  [H5-8] <- storer8_membase_reg R21\n  R22 <- float_neg R23\n  R24 <- loadr8_membase [H5-8]\n"},
      {"address-taken local stays", "  [H5-16] <- storer8_membase_reg R21\n  R22 <- loadr8_membase [H5-16]\n",
       "  [H5-16] <- storer8_membase_reg R21\n  R22 <- loadr8_membase [H5-16]\n"},
      {"volatile local stays", "  [H5-24] <- storer8_membase_reg R21\n  R22 <- loadr8_membase [H5-24]\n",
       "  [H5-24] <- storer8_membase_reg R21\n  R22 <- loadr8_membase [H5-24]\n"},
      {"shared slot stays", "  [H5-40] <- storer8_membase_reg R21\n  R22 <- loadr8_membase [H5-40]\n",
       "  [H5-40] <- storer8_membase_reg R21\n  R22 <- loadr8_membase [H5-40]\n"},
      {"hard register not remembered", "  [H5-8] <- storer8_membase_reg H1\n  R21 <- loadr8_membase [H5-8]\n",
       "  [H5-8] <- storer8_membase_reg H1\n  R21 <- loadr8_membase [H5-8]\n"},
  };
  // run_table cannot be used here, because the variable declarations have to stand before the BB0
  // header that it adds.
  for (const Row& row : rows) {
    codegen_test::Unit u;
    ASSERT_EQ(u.parse_blocks(std::string(vars) + "BB0: in() out()\n" + row.in), "") << row.name;
    vexa_arch_forward_float_slots(&u.cfg, u.cfg.bb_entry);
    // blocks() prints the block without the variable lines, so these are missing from the expected
    // text too.
    EXPECT_EQ(u.blocks(), std::string("BB0: in() out()\n") + row.out) << row.name;
  }
}

// Here the operands of the rewritten instructions are hard registers, so forms that require source
// and destination to be one register can be recognised: x86_inc_reg and x86_dec_reg change a
// register in place, which is why an add of one from H1 into H2 stays.
TEST(Peephole, PassTwo) {
  // A xor is a shorter way to load zero but overwrites the flags. That does no harm before
  // int_add, which sets them without reading them, nor at the end of the block; before int_adc it
  // would destroy the carry, so the constant stays. The 64-bit self-xor can shrink to 32 bits
  // because a 32-bit write clears the upper half of the register, so H1 is still a full zero for
  // the store at [H5-16].
  static const Row rows[] = {
      {"zero before add: xor", "  H1 <- iconst 0\n  H0 <- int_add H0 H1\n",
       "  H1 <- int_xor H1 H1\n  H0 <- int_add H0 H1\n"},
      {"zero before adc stays", "  H1 <- iconst 0\n  H0 <- int_adc H0 H1\n", "  H1 <- iconst 0\n  H0 <- int_adc H0 H1\n"},
      {"zero last in the block", "  H1 <- i8const 0\n", "  H1 <- int_xor H1 H1\n"},
      {"wide self-xor narrows, stores forwarded past marks",
       "  H1 <- long_xor H1 H1\n  [H5-8] <- storei4_membase_reg H2\n  gc_liveness_use R16\n"
       "  [H5-16] <- store_membase_imm imm=0\n",
       "  H1 <- int_xor H1 H1\n  [H5-8] <- storei4_membase_reg H2\n  gc_liveness_use R16\n"
       "  [H5-16] <- store_membase_reg H1\n"},
      {"add one in place", "  H1 <- int_add_imm H1 imm=1\n", "  H1 <- x86_inc_reg H1\n"},
      {"sub one in place", "  H1 <- int_sub_imm H1 imm=1\n", "  H1 <- x86_dec_reg H1\n"},
      {"add one elsewhere stays", "  H2 <- int_add_imm H1 imm=1\n", "  H2 <- int_add_imm H1 imm=1\n"},
  };
  run_table(vexa_arch_peephole_pass_2, rows, std::size(rows));
}

}  // namespace
