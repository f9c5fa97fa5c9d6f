// SSA construction and removal, SSA constant propagation and dead code, and
// bounds-check removal: the IR before and after on small graphs, and
// interpreter equivalence of the passes over random methods whose variables
// cross blocks.
#include <gtest/gtest.h>

#include "tests/mini/ir/ir-unit.h"
#include "mini/ir/ir-services.h"
#include "mini/opt/dominators.h"
#include "mini/opt/ssa-support.h"
#include "mini/opt/ssa.h"
#include "tests/mini/opt/pass-equivalence.h"
#include "tests/mini/opt/shape-cfg.h"
#include "tests/support/block-numbering.h"
#include "tests/support/random-seeds.h"

namespace {

// One line per block in chain order: "BB<n>: R<d>=<op>(<phi args>) R<s> ...", with
// " -> <successors>" when asked.
std::string show(VexaCompile* cfg, bool edges = false) {
  // Only opcodes and registers are printed. Immediates, memory offsets and branch targets are left
  // out, so iconst 1 and iconst 2 both read as iconst, and the expected texts compare structure
  // and register numbers.
  std::string s;
  // The walk follows the next_bb chain rather than the edges, so a block that lost its last
  // incoming edge is still listed.
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    s += "BB" + std::to_string(bb->block_number) + ":";
    for (VexaInst* ins = bb->code; ins; ins = ins->next) {
      // An instruction blanked to a NOP reads the same as one unlinked from the block, so the
      // expected texts do not depend on which way a pass deletes.
      if (ins->opcode == OP_NOP)
        continue;
      s += " ";
      // For a store to memory, dreg holds the base address, which is read and not written. The
      // brackets keep it from looking like a definition: [R17]=storei4_membase_reg R16 leaves R17
      // unchanged.
      if (vexa_ir::is_store_membase(ins->opcode))
        s += "[R" + std::to_string(ins->dreg) + "]=";
      else if (ins->dreg >= 0 && vexa_ir::kind(ins->opcode, 0) != ' ')
        s += (ins->dreg < VEXA_FIRST_VREG ? "H" : "R") + std::to_string(ins->dreg) + "=";
      s += vexa_inst_name(ins->opcode);
      // Element 0 of inst_phi_args is the argument count and the arguments start at 1, so an array
      // of 2, 20, 16 prints as phi(R20,R16).
      if (vexa_opt::is_phi(ins->opcode)) {
        s += "(";
        for (int j = 1; j <= ins->inst_phi_args[0]; j++)
          s += (j > 1 ? "," : "") + std::string("R") + std::to_string(ins->inst_phi_args[j]);
        s += ")";
      }
      // A negative source means the operand is unused. Sources get the R prefix even when they are
      // hard registers, so a load from H5-72 prints as load_membase R5; the H prefix marks hard
      // destinations only.
      for (int r : {ins->sreg1, ins->sreg2, ins->sreg3})
        if (r >= 0)
          s += " R" + std::to_string(r);
    }
    // A block that falls through has a successor but no branch instruction. Printing the edges is
    // what makes such a link, or one that a pass has cut, visible.
    if (edges && bb->out_count) {
      s += " ->";
      for (int i = 0; i < bb->out_count; i++)
        s += " BB" + std::to_string(bb->out_bb[i]->block_number);
    }
    s += "\n";
  }
  return s;
}

using Pass = void (*)(VexaCompile*);

// Builds SSA and stops there, so the phis and the renamed vregs can be inspected. The helpers
// below that need no loop information start from this one.
void ssa_only(VexaCompile* cfg) {
  vexa_test::number_blocks(cfg);
  vexa_ssa_compute(cfg);
}
// SSA over a graph whose dominators and loops are known, as the driver has them.
void ssa_with_loops(VexaCompile* cfg) {
  // The order matters: natural loops are found from the dominators, so the dominators are computed
  // first, and both are in place before SSA construction starts.
  vexa_test::number_blocks(cfg);
  vexa_compile_dominator_info(cfg, VEXA_COMP_DOM);
  vexa_compute_natural_loops(cfg);
  vexa_ssa_compute(cfg);
}
// Construction followed at once by removal. With no pass between them, any change in a method's
// result comes from these two steps alone.
void round_trip(VexaCompile* cfg) {
  ssa_only(cfg);
  vexa_ssa_remove(cfg);
}

// One row is a graph in the textual IR, the pass to run on it, and the exact output of show()
// afterwards. The strings are borrowed, so whatever owns them must outlive the table.
struct Case {
  const char* name;
  const char* text;
  Pass pass;
  const char* after;
};

// A variable set in both arms of a diamond and read after the join.
const char* kDiamond =
    "var V0 R16 i4 local\n"
    "BB0: in() out(BB1 BB2)\n"
    "  R17 <- load_membase [H5-72]\n"
    "  R18 <- loadi4_membase [R17+0]\n"
    "  icompare_imm R18 imm=0\n"
    "  int_beq BB1 BB2\n"
    "BB1: in(BB0) out(BB3)\n"
    "  R16 <- iconst 1\n"
    "  br BB3\n"
    "BB2: in(BB0) out(BB3)\n"
    "  R16 <- iconst 2\n"
    "BB3: in(BB1 BB2) out(BB4)\n"
    "  H0 <- move R16\n"
    "BB4: in(BB3) out() exit\n";

// A counter incremented in a loop and read after it.
const char* kLoop =
    "var V0 R16 i4 local\n"
    "BB0: in() out(BB1)\n"
    "  R16 <- iconst 0\n"
    "BB1: in(BB0 BB2) out(BB3 BB2)\n"
    "  icompare_imm R16 imm=10\n"
    "  int_bge BB3 BB2\n"
    "BB2: in(BB1) out(BB1)\n"
    "  R16 <- int_add_imm R16 imm=1\n"
    "  br BB1\n"
    "BB3: in(BB1) out(BB4)\n"
    "  H0 <- move R16\n"
    "BB4: in(BB3) out() exit\n";

// Phi arguments follow the order of the block's in() list. In the diamond, BB3 lists BB1 then BB2,
// so phi(R20,R16) takes BB1's value first. BB2's definition keeps the old number R16, while the
// phi and BB1's definition take the free numbers above R18, namely R19 and R20. In the row where
// the variable is dead after the join, the highest vreg is R17 and no phi uses up a number, so
// BB1's new version is R18. After removal, the versions joined by a phi share the phi's register:
// R19 in the diamond, R17 in the loop.
const Case kConstruction[] = {
    {"a diamond: one phi at the join; the definition met second on the walk is a new version", kDiamond, ssa_only,
     "BB0: R17=load_membase R5 R18=loadi4_membase R17 icompare_imm R18 int_beq\n"
     "BB1: R20=iconst br\n"
     "BB2: R16=iconst\n"
     "BB3: R19=phi(R20,R16) H0=move R19\n"
     "BB4:\n"},
    {"and out again: each arm's definition writes the join's variable, no copy left", kDiamond, round_trip,
     "BB0: R17=load_membase R5 R18=loadi4_membase R17 icompare_imm R18 int_beq\n"
     "BB1: R19=iconst br\n"
     "BB2: R19=iconst\n"
     "BB3: H0=move R19\n"
     "BB4:\n"},
    {"a loop: the phi at the head takes the entry value and the back edge's", kLoop, ssa_only,
     "BB0: R16=iconst\n"
     "BB1: R17=phi(R16,R18) icompare_imm R17 int_bge\n"
     "BB2: R18=int_add_imm R17 br\n"
     "BB3: H0=move R17\n"
     "BB4:\n"},
    {"and out again: the increment writes the loop's variable itself, no copy per iteration", kLoop, round_trip,
     "BB0: R17=iconst\n"
     "BB1: icompare_imm R17 int_bge\n"
     "BB2: R17=int_add_imm R17 br\n"
     "BB3: H0=move R17\n"
     "BB4:\n"},
    {"no phi where the variable is dead after the join",
     "var V0 R16 i4 local\n"
     "BB0: in() out(BB1 BB2)\n"
     "  R17 <- load_membase [H5-72]\n"
     "  icompare_imm R17 imm=0\n"
     "  int_beq BB1 BB2\n"
     "BB1: in(BB0) out(BB3)\n"
     "  R16 <- iconst 1\n"
     "  [R17+0] <- storei4_membase_reg R16\n"
     "  br BB3\n"
     "BB2: in(BB0) out(BB3)\n"
     "  R16 <- iconst 2\n"
     "  [R17+8] <- storei4_membase_reg R16\n"
     "BB3: in(BB1 BB2) out(BB4)\n"
     "  H0 <- load_membase [R17+0]\n"
     "BB4: in(BB3) out() exit\n",
     ssa_only,
     "BB0: R17=load_membase R5 icompare_imm R17 int_beq\n"
     "BB1: R18=iconst [R17]=storei4_membase_reg R18 br\n"
     "BB2: R16=iconst [R17]=storei4_membase_reg R16\n"
     "BB3: H0=load_membase R17\n"
     "BB4:\n"},
    {"an address-taken variable keeps its one vreg",
     "var V0 R16 i4 local flags=0x10\n"
     "BB0: in() out(BB1 BB2)\n"
     "  R17 <- load_membase [H5-72]\n"
     "  icompare_imm R17 imm=0\n"
     "  int_beq BB1 BB2\n"
     "BB1: in(BB0) out(BB3)\n"
     "  R16 <- iconst 1\n"
     "  br BB3\n"
     "BB2: in(BB0) out(BB3)\n"
     "  R16 <- iconst 2\n"
     "BB3: in(BB1 BB2) out(BB4)\n"
     "  H0 <- move R16\n"
     "BB4: in(BB3) out() exit\n",
     ssa_only,
     "BB0: R17=load_membase R5 icompare_imm R17 int_beq\n"
     "BB1: R16=iconst br\n"
     "BB2: R16=iconst\n"
     "BB3: H0=move R16\n"
     "BB4:\n"},
    {"an assigned argument: its own vreg keeps the incoming value",
     "var V0 R16 i4 arg\n"
     "BB0: in() out(BB1)\n"
     "  R17 <- int_add_imm R16 imm=1\n"
     "  R16 <- iconst 5\n"
     "  R18 <- int_add R16 R17\n"
     "BB1: in(BB0) out() exit\n"
     "  H0 <- move R18\n",
     ssa_only,
     "BB0: R17=int_add_imm R16 R19=iconst R18=int_add R19 R17\n"
     "BB1: H0=move R18\n"},
    {"a temporary defined again later in the walk gets a new vreg, and later uses follow it",
     "BB0: in() out(BB1)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  R17 <- loadi4_membase [R16+0]\n"
     "  [R16+0] <- storei4_membase_reg R17\n"
     "BB1: in(BB0) out(BB2)\n"
     "  R17 <- loadi4_membase [R16+8]\n"
     "  H0 <- move R17\n"
     "BB2: in(BB1) out() exit\n",
     ssa_only,
     "BB0: R16=load_membase R5 R17=loadi4_membase R16 [R16]=storei4_membase_reg R17\n"
     "BB1: R18=loadi4_membase R16 H0=move R18\n"
     "BB2:\n"},
};

// Each row gets its own Unit because the pass rewrites the graph in place, and several rows start
// from the same text. A text that does not parse ends the test, since there is no graph to check,
// while a wrong result is reported and the remaining rows still run.
TEST(Ssa, PhiPlacementRenamingAndRemoval) {
  for (const Case& c : kConstruction) {
    ir_test::Unit u;
    ASSERT_EQ(u.parse(c.text), "") << c.name;
    c.pass(&u.cfg);
    EXPECT_EQ(show(&u.cfg), c.after) << c.name;
  }
}

// Stays in SSA form, so the expected texts show whether a phi became a constant or was left as a
// phi. No dead-code pass follows, which is why definitions that nothing reads any more still
// appear in the results.
void propagation(VexaCompile* cfg) {
  ssa_only(cfg);
  vexa_ssa_cprop(cfg);
}
// Runs without constant propagation, so what disappears is due to copies being followed and unread
// definitions being dropped, not to folding.
void dead_code(VexaCompile* cfg) {
  ssa_only(cfg);
  vexa_ssa_deadce(cfg);
}
// Leaving SSA form afterwards shows what becomes of a phi whose arguments have turned out equal:
// it is printed as a move instead of a phi.
void dead_code_and_out(VexaCompile* cfg) {
  dead_code(cfg);
  vexa_ssa_remove(cfg);
}

// A variable set in two arms, then tested against 3.
std::string arms(int a, int b) {
  // BB3 branches to BB4 when R16 equals 3 and to BB5 otherwise, and both targets store R16, so the
  // variable stays live past the test. With arguments 3 and 3 the branch can go only to BB4; with
  // 3 and 4 it depends on the path taken through BB1 or BB2.
  return "var V0 R16 i4 local\n"
         "BB0: in() out(BB1 BB2)\n"
         "  R17 <- load_membase [H5-72]\n"
         "  R18 <- loadi4_membase [R17+0]\n"
         "  icompare_imm R18 imm=0\n"
         "  int_beq BB1 BB2\n"
         "BB1: in(BB0) out(BB3)\n"
         "  R16 <- iconst " + std::to_string(a) + "\n"
         "  br BB3\n"
         "BB2: in(BB0) out(BB3)\n"
         "  R16 <- iconst " + std::to_string(b) + "\n"
         "BB3: in(BB1 BB2) out(BB4 BB5)\n"
         "  icompare_imm R16 imm=3\n"
         "  int_beq BB4 BB5\n"
         "BB4: in(BB3) out(BB6)\n"
         "  [R17+0] <- storei4_membase_reg R16\n"
         "  br BB6\n"
         "BB5: in(BB3) out(BB6)\n"
         "  [R17+8] <- storei4_membase_reg R16\n"
         "BB6: in(BB4 BB5) out() exit\n";
}
// The table below keeps pointers from c_str(), so these strings must be defined before it and stay
// unchanged. Objects in one source file are initialised in the order of their definitions.
const std::string kSame = arms(3, 3), kDifferent = arms(3, 4);

// In the first row both phi arguments are 3, so the phi becomes an iconst, the compare goes,
// int_beq turns into br and the edge from BB3 to BB5 is cut. BB5 is still printed, because it
// remains in the block chain and only its incoming edge is gone. In the argument row R18 is 2, so
// R17 is 4. The add of R16 and R17 becomes int_add_imm on R16 alone, while R16, being an argument,
// has no known value and the branch on it stays undecided.
const Case kPropagation[] = {
    {"3 in both arms: the phi is 3, the test is decided and its other edge cut", kSame.c_str(), propagation,
     "BB0: R17=load_membase R5 R18=loadi4_membase R17 icompare_imm R18 int_beq -> BB1 BB2\n"
     "BB1: R20=iconst br -> BB3\n"
     "BB2: R16=iconst -> BB3\n"
     "BB3: R19=iconst br -> BB4\n"
     "BB4: [R17]=storei4_membase_reg R19 br -> BB6\n"
     "BB5: [R17]=storei4_membase_reg R19 -> BB6\n"
     "BB6:\n"},
    {"3 and 4: the phi varies and nothing after it folds", kDifferent.c_str(), propagation,
     "BB0: R17=load_membase R5 R18=loadi4_membase R17 icompare_imm R18 int_beq -> BB1 BB2\n"
     "BB1: R20=iconst br -> BB3\n"
     "BB2: R16=iconst -> BB3\n"
     "BB3: R19=phi(R20,R16) icompare_imm R19 int_beq -> BB4 BB5\n"
     "BB4: [R17]=storei4_membase_reg R19 br -> BB6\n"
     "BB5: [R17]=storei4_membase_reg R19 -> BB6\n"
     "BB6:\n"},
    {"a loop counter's test stays undecided", kLoop, propagation,
     "BB0: R16=iconst -> BB1\n"
     "BB1: R17=phi(R16,R18) icompare_imm R17 int_bge -> BB3 BB2\n"
     "BB2: R18=int_add_imm R17 br -> BB1\n"
     "BB3: H0=move R17 -> BB4\n"
     "BB4:\n"},
    {"an argument varies from the start; a second operand known constant becomes an immediate",
     "var V0 R16 i4 arg\n"
     "var V1 R17 i4 local\n"
     "BB0: in() out(BB1)\n"
     "  R18 <- iconst 2\n"
     "  R17 <- int_add R18 R18\n"
     "BB1: in(BB0) out(BB2 BB3)\n"
     "  R19 <- int_add R16 R17\n"
     "  icompare R16 R17\n"
     "  int_blt BB2 BB3\n"
     "BB2: in(BB1) out(BB3)\n"
     "  H0 <- move R19\n"
     "BB3: in(BB1 BB2) out() exit\n",
     propagation,
     "BB0: R18=iconst R17=int_add R18 R18 -> BB1\n"
     "BB1: R19=int_add_imm R16 icompare R16 R17 int_blt -> BB2 BB3\n"
     "BB2: H0=move R19 -> BB3\n"
     "BB3:\n"},
    {"a copy chain: uses read the source, the copies go",
     "var V0 R16 i4 local\n"
     "var V1 R17 i4 local\n"
     "var V2 R18 i4 local\n"
     "BB0: in() out(BB1)\n"
     "  R19 <- load_membase [H5-72]\n"
     "  R16 <- loadi4_membase [R19+0]\n"
     "  R17 <- move R16\n"
     "  R18 <- move R17\n"
     "BB1: in(BB0) out() exit\n"
     "  [R19+8] <- storei4_membase_reg R18\n",
     dead_code,
     "BB0: R19=load_membase R5 R16=loadi4_membase R19 -> BB1\n"
     "BB1: [R19]=storei4_membase_reg R16\n"},
    {"both arms copy the same variable: the phi's arguments become equal and it leaves as one copy",
     "var V0 R16 i4 local\n"
     "var V1 R21 i4 local\n"
     "BB0: in() out(BB1 BB2)\n"
     "  R17 <- load_membase [H5-72]\n"
     "  R21 <- loadi4_membase [R17+0]\n"
     "  icompare_imm R21 imm=0\n"
     "  int_beq BB1 BB2\n"
     "BB1: in(BB0) out(BB3)\n"
     "  R16 <- move R21\n"
     "  br BB3\n"
     "BB2: in(BB0) out(BB3)\n"
     "  R16 <- move R21\n"
     "BB3: in(BB1 BB2) out(BB4)\n"
     "  H0 <- move R16\n"
     "BB4: in(BB3) out() exit\n",
     dead_code_and_out,
     "BB0: R17=load_membase R5 R21=loadi4_membase R17 icompare_imm R21 int_beq -> BB1 BB2\n"
     "BB1: br -> BB3\n"
     "BB2: -> BB3\n"
     "BB3: R22=move R21 H0=move R22 -> BB4\n"
     "BB4:\n"},
    {"a phi read only by a dead copy goes, and the constants it read with it",
     "var V0 R16 i4 local\n"
     "var V1 R21 i4 local\n"
     "BB0: in() out(BB1 BB2)\n"
     "  R17 <- load_membase [H5-72]\n"
     "  R18 <- loadi4_membase [R17+0]\n"
     "  icompare_imm R18 imm=0\n"
     "  int_beq BB1 BB2\n"
     "BB1: in(BB0) out(BB3)\n"
     "  R16 <- iconst 1\n"
     "  br BB3\n"
     "BB2: in(BB0) out(BB3)\n"
     "  R16 <- iconst 2\n"
     "BB3: in(BB1 BB2) out(BB4)\n"
     "  R21 <- move R16\n"
     "BB4: in(BB3) out() exit\n",
     dead_code,
     "BB0: R17=load_membase R5 R18=loadi4_membase R17 icompare_imm R18 int_beq -> BB1 BB2\n"
     "BB1: br -> BB3\n"
     "BB2: -> BB3\n"
     "BB3: -> BB4\n"
     "BB4:\n"},
};

// The edges are printed here, unlike in the construction test, because a decided branch must also
// lose its untaken successor, and the instructions alone would not show that.
TEST(Ssa, ConstantPropagationAndDeadCode) {
  for (const Case& c : kPropagation) {
    ir_test::Unit u;
    ASSERT_EQ(u.parse(c.text), "") << c.name;
    c.pass(&u.cfg);
    EXPECT_EQ(show(&u.cfg, true), c.after) << c.name;
  }
}

// Bounds-check removal: how many checks are left after the pass.
int checks_left(VexaCompile* cfg) {
  // Three opcodes count as checks: the bounds check, the this-pointer check and the conditional
  // throw on equal. The compare in front of a conditional throw is not counted, so one null test
  // adds one to the total. Each comparison yields 0 or 1, which is added directly.
  int n = 0;
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    for (VexaInst* ins = bb->code; ins; ins = ins->next)
      n += ins->opcode == OP_BOUNDS_CHECK || ins->opcode == OP_CHECK_THIS || ins->opcode == OP_COND_EXC_EQ;
  return n;
}

// The text is an owned string because many rows are assembled by the helper functions below. The
// number is what checks_left must return after the pass: 0 where the check is proved, 1 where it
// must stay.
struct CheckCase {
  const char* name;
  std::string text;
  int left;
};

// An array argument R16 and an index variable R17; `guard` leads from BB1
// into the loop body BB2, which checks a[R17] and steps R17 by `step`.
std::string loop(const char* init, const char* guard, const char* step) {
  // The fragments are pasted in as they are. `init` and `guard` are whole lines ending in a
  // newline, and `guard` must end with a branch naming BB2 and BB3, while `step` is only the
  // right-hand side of the assignment. `init` comes after the ldlen, so it may use the length in
  // R18, as the rows that start from length - 1 do.
  return std::string("var V0 R16 obj arg\n"
                     "var V1 R17 i4 local\n"
                     "BB0: in() out(BB1)\n"
                     "  R18 <- ldlen R16\n") +
         init +
         "BB1: in(BB0 BB2) out(BB2 BB3)\n" + guard +
         "BB2: in(BB1) out(BB1)\n"
         "  bounds_check R16 R17\n"
         "  R17 <- " + step + "\n"
         "  br BB1\n"
         "BB3: in(BB1) out() exit\n";
}

// A string argument R16 and an index variable R17: the loop `for (i = init;
// guard; i = step) body`, with the string's length in R18.
std::string string_loop(const char* init, const char* guard, const char* step, const char* body) {
  // Unlike loop(), this helper adds no check of its own: `body` has to bring it, as whole lines.
  // The step comes after the body, so a check there sees the index that the guard has just tested,
  // unless the body changes R17 first.
  return std::string("var V0 R16 string arg\n"
                     "var V1 R17 i4 local\n"
                     "BB0: in() out(BB1)\n"
                     "  R18 <- strlen R16\n") +
         init + "BB1: in(BB0 BB2) out(BB2 BB3)\n" + guard + "BB2: in(BB1) out(BB1)\n" + body + "  R17 <- " + step +
         "\n  br BB1\nBB3: in(BB1) out() exit\n";
}

// A signed test, so on its own it bounds the index only from above. That the index is not negative
// has to follow from its start value and its step.
constexpr const char* kUpToLength = "  icompare R17 R18\n  int_blt BB2 BB3\n";
// The immediate is the offset at which the check reads the length. It has to match where strlen
// reads it, and the row that uses 24 instead shows that a mismatch keeps the check.
constexpr const char* kCharCheck = "  bounds_check R16 R17 imm=16\n";

// A span-like local V1 (its length word at 8) built in BB0 by `build`, its
// length read into R18 by `read`, then indexed by i from 0 while i < R18
// through a fresh address; `body` follows the check.
std::string span_loop(const std::string& build, const std::string& read, const std::string& body) {
  // R21 is the address used before the loop and R23 the one taken again inside it, so the pass
  // must recognise that both point to V1. The length comes from the argument R22, so no constant
  // can settle the check. `build` and `read` are simply joined, which lets a row put the write
  // after the read by passing an empty `build` and both lines as `read`. `body` may write through
  // R23.
  return std::string("var V0 R17 i4 local\n"
                     "var V1 R20 i4 local flags=0x10\n"
                     "var V2 R22 i4 arg\n"
                     "BB0: in() out(BB1)\n"
                     "  R21 <- ldaddr V1\n") +
         build + read +
         "  R17 <- iconst 0\n"
         "BB1: in(BB0 BB2) out(BB2 BB3)\n"
         "  icompare R17 R18\n"
         "  int_blt BB2 BB3\n"
         "BB2: in(BB1) out(BB1)\n"
         "  R23 <- ldaddr V1\n"
         "  bounds_check R23 R17 imm=8\n" +
         body +
         "  R17 <- int_add_imm R17 imm=1\n"
         "  br BB1\n"
         "BB3: in(BB1) out() exit\n";
}

// Writes the length word at offset 8, the offset that the check in span_loop uses.
constexpr const char* kBuild = "  [R21+8] <- storei4_membase_reg R22\n";
// Reads the same word back into R18, which the loop's guard compares with the index.
constexpr const char* kRead = "  R18 <- loadi4_membase [R21+8]\n";

// An index argument R17 and an array argument R16, tested by `tests` (each a
// compare and a branch into the next block, else to the exit) before a[R19].
std::string guarded(const std::vector<std::string>& tests, const char* index) {
  // Needs at least one test, because the checking block names the block before it as its
  // predecessor. With two tests, BB0 and BB1 test, BB2 checks and BB3 is the exit. A test ends
  // with a bare branch opcode and the targets are added here: int_blt_un becomes int_blt_un BB1
  // BB2 when there is one test. The length is loaded into R18 again in each testing block.
  std::string s = "var V0 R16 obj arg\nvar V1 R17 i4 arg\n";
  int n = (int)tests.size();
  std::string exit = "BB" + std::to_string(n + 1);
  for (int b = 0; b < n; b++)
    s += "BB" + std::to_string(b) + ": in(" + (b ? "BB" + std::to_string(b - 1) : "") + ") out(BB" +
         std::to_string(b + 1) + " " + exit + ")\n  R18 <- ldlen R16\n" + tests[(size_t)b] + " BB" +
         std::to_string(b + 1) + " " + exit + "\n";
  s = s.substr(0, s.rfind(exit)) + exit + "\n";
  // This block is reached only when all the tests have passed, so their conditions hold together
  // at the check. `index` is the right-hand side that computes R19 from R17.
  s += "BB" + std::to_string(n) + ": in(BB" + std::to_string(n - 1) + ") out(" + exit + ")\n  R19 <- " + index +
       "\n  bounds_check R16 R19\n";
  // The exit is entered from each testing block when its test fails and from the checking block at
  // the end, so its in() list runs from BB0 to BBn.
  std::string preds;
  for (int b = 0; b <= n; b++)
    preds += (b ? " BB" : "BB") + std::to_string(b);
  return s + exit + ": in(" + preds + ") out() exit\n";
}

// i = 0, then `links` steps of i + 1 - 1, then a[i] in a new array of 10.
std::string chain(int links) {
  // Each link defines two new vregs, the value plus 1 and then that minus 1, so the index is 0
  // however many links there are, and only the length of the chain varies. After 20 links the
  // index is R58, reached through 40 definitions; after 100000 it is R200018.
  std::string s = "BB0: in() out(BB1)\n  R16 <- iconst 10\n  R17 <- newarr R16\n  R18 <- iconst 0\n";
  int r = 18;
  for (int i = 0; i < links; i++, r += 2)
    s += "  R" + std::to_string(r + 1) + " <- int_add_imm R" + std::to_string(r) + " imm=1\n  R" +
         std::to_string(r + 2) + " <- int_sub_imm R" + std::to_string(r + 1) + " imm=1\n";
  return s + "  bounds_check R17 R" + std::to_string(r) + "\nBB1: in(BB0) out() exit\n";
}

// Several kept rows have a value that passes the tests and still fails the check. With i >= -1 the
// body runs for i = -1. With i <= length and i >u 0, i = -3 passes both, being huge when read as
// unsigned, and a[i - 1] then uses -4. With i + 1 < length, i = 2147483647 wraps to -2147483648,
// which is below the length but negative. Adding int.MinValue to i = 0 gives that same negative
// index. The removed row with i <u 5 and length > 5 leaves i between 0 and 4.
const CheckCase kChecks[] = {
    {"counting up from 0 while i < length: removed",
     loop("  R17 <- iconst 0\n", "  icompare R17 R18\n  int_blt BB2 BB3\n", "int_add_imm R17 imm=1"), 0},
    {"counting down from length - 1 while i >= 0: removed",
     loop("  R17 <- int_sub_imm R18 imm=1\n", "  icompare_imm R17 imm=0\n  int_bge BB2 BB3\n", "int_sub_imm R17 imm=1"),
     0},
    {"counting up without a test against the length: kept",
     loop("  R17 <- iconst 0\n", "  icompare_imm R17 imm=100\n  int_blt BB2 BB3\n", "int_add_imm R17 imm=1"), 1},
    {"counting down to -1: kept",
     loop("  R17 <- int_sub_imm R18 imm=1\n", "  icompare_imm R17 imm=-1\n  int_bge BB2 BB3\n",
          "int_sub_imm R17 imm=1"),
     1},
    {"i <u length: removed", guarded({"  icompare R17 R18\n  int_blt_un"}, "move R17"), 0},
    {"i <u 5 with length > 5: removed",
     guarded({"  icompare_imm R18 imm=5\n  int_bgt", "  icompare_imm R17 imm=5\n  int_blt_un"}, "move R17"), 0},
    {"i <= length and i >u 0 say nothing of i - 1 when i is negative: kept",
     guarded({"  icompare R17 R18\n  int_ble", "  icompare_imm R17 imm=0\n  int_bgt_un"}, "int_sub_imm R17 imm=1"), 1},
    {"i <= length and i > 0 (signed): a[i - 1] removed",
     guarded({"  icompare R17 R18\n  int_ble", "  icompare_imm R17 imm=0\n  int_bgt"}, "int_sub_imm R17 imm=1"), 0},
    {"i >= 0 and i + 1 < length: i + 1 wraps for the largest i, kept",
     guarded({"  icompare_imm R17 imm=0\n  int_bge", "  R20 <- int_add_imm R17 imm=1\n  icompare R20 R18\n  int_blt"},
             "int_add_imm R17 imm=1"),
     1},
    {"i >= 0 and i < length say nothing of i + int.MinValue: kept",
     guarded({"  icompare_imm R17 imm=0\n  int_bge", "  icompare R17 R18\n  int_blt"}, "int_add_imm R17 imm=-2147483648"),
     1},
    {"a new array of 10 indexed by 5: removed",
     "var V0 R17 i4 local\n"
     "BB0: in() out(BB1)\n"
     "  R18 <- iconst 10\n"
     "  R16 <- newarr R18\n"
     "  R17 <- iconst 5\n"
     "  bounds_check R16 R17\n"
     "BB1: in(BB0) out() exit\n",
     0},
    {"a new array of 5 indexed by 5: kept",
     "var V0 R17 i4 local\n"
     "BB0: in() out(BB1)\n"
     "  R18 <- iconst 5\n"
     "  R16 <- newarr R18\n"
     "  R17 <- iconst 5\n"
     "  bounds_check R16 R17\n"
     "BB1: in(BB0) out() exit\n",
     1},
    {"the same check in a block inside a clause: kept",
     "var V0 R17 i4 local\n"
     "BB0: in() out(BB1)\n"
     "  R18 <- iconst 10\n"
     "  R16 <- newarr R18\n"
     "BB1: in(BB0) out(BB2) region=0x100\n"
     "  R17 <- iconst 5\n"
     "  bounds_check R16 R17\n"
     "BB2: in(BB1) out() exit\n",
     1},
    {"a short chain of definitions is followed: removed", chain(20), 0},
    {"a chain too long to follow is not, and does not exhaust the stack: kept", chain(100000), 1},
    {"a variable in memory tested against the length and then changed: kept",
     "var V0 R16 obj arg\n"
     "var V1 R17 i4 arg flags=0x10\n"
     "BB0: in() out(BB1 BB3)\n"
     "  R18 <- ldlen R16\n"
     "  icompare_imm R17 imm=0\n"
     "  int_bge BB1 BB3\n"
     "BB1: in(BB0) out(BB2 BB3)\n"
     "  icompare R17 R18\n"
     "  int_blt BB2 BB3\n"
     "BB2: in(BB1) out(BB3)\n"
     "  R17 <- iconst 100\n"
     "  bounds_check R16 R17\n"
     "BB3: in(BB0 BB1 BB2) out() exit\n",
     1},
    {"a local's address compared with null before cond_exc_eq: removed",
     "var V0 R16 i4 local flags=0x10\n"
     "BB0: in() out(BB1)\n"
     "  R17 <- ldaddr V0\n"
     "  compare_imm R17 imm=0\n"
     "  cond_exc_eq NullReferenceException\n"
     "BB1: in(BB0) out() exit\n",
     0},
    {"an argument compared with null: kept",
     "var V0 R16 obj arg\n"
     "BB0: in() out(BB1)\n"
     "  compare_imm R16 imm=0\n"
     "  cond_exc_eq NullReferenceException\n"
     "BB1: in(BB0) out() exit\n",
     1},
};

// A string's length is fixed; a span's length word is fixed only where
// nothing can write the span between the read and the check.
const CheckCase kLengthChecks[] = {
    {"s[i] for i from 0 while i < s.Length: removed",
     string_loop("  R17 <- iconst 0\n", kUpToLength, "int_add_imm R17 imm=1", kCharCheck), 0},
    {"s[i] for i from 0 while i <= s.Length (one too far): kept",
     string_loop("  R17 <- iconst 0\n", "  icompare R17 R18\n  int_ble BB2 BB3\n", "int_add_imm R17 imm=1", kCharCheck),
     1},
    {"s[i] for i from s.Length - 1 down while i >= 0: removed",
     string_loop("  R17 <- int_sub_imm R18 imm=1\n", "  icompare_imm R17 imm=0\n  int_bge BB2 BB3\n",
                 "int_sub_imm R17 imm=1", kCharCheck),
     0},
    {"s[i] for i from s.Length down while i >= 0 (starts one past the end): kept",
     string_loop("  R17 <- move R18\n", "  icompare_imm R17 imm=0\n  int_bge BB2 BB3\n", "int_sub_imm R17 imm=1",
                 kCharCheck),
     1},
    {"s[i + 1] while i < s.Length: kept",
     string_loop("  R17 <- iconst 0\n", kUpToLength, "int_add_imm R17 imm=1",
                 "  R19 <- int_add_imm R17 imm=1\n  bounds_check R16 R19 imm=16\n"),
     1},
    {"the index stepped by 2 inside the loop before s[i]: kept",
     string_loop("  R17 <- iconst 0\n", kUpToLength, "int_add_imm R17 imm=1",
                 "  R17 <- int_add_imm R17 imm=2\n  bounds_check R16 R17 imm=16\n"),
     1},
    {"a check at another offset than the string's length read: kept",
     string_loop("  R17 <- iconst 0\n", kUpToLength, "int_add_imm R17 imm=1", "  bounds_check R16 R17 imm=24\n"), 1},
    {"span[i] while i < span.Length, the span written once before: removed", span_loop(kBuild, kRead, ""), 0},
    {"the span written after its length is read: kept",
     span_loop("", std::string(kRead) + kBuild, ""), 1},
    {"the span written inside the loop: kept", span_loop(kBuild, kRead, "  [R23+8] <- storei4_membase_reg R22\n"), 1},
    {"the span's address copied inside the loop (a write through the copy is possible): kept",
     span_loop(kBuild, kRead, "  R24 <- move R23\n"), 1},
    {"the length read at another offset than the check's: kept",
     span_loop(kBuild, "  R18 <- loadi4_membase [R21+12]\n", ""), 1},
    {"a by-reference argument's length word: kept",
     "var V0 R16 i arg\n"
     "var V1 R17 i4 local\n"
     "BB0: in() out(BB1)\n"
     "  R18 <- loadi4_membase [R16+8]\n"
     "  R17 <- iconst 0\n"
     "BB1: in(BB0 BB2) out(BB2 BB3)\n"
     "  icompare R17 R18\n"
     "  int_blt BB2 BB3\n"
     "BB2: in(BB1) out(BB1)\n"
     "  bounds_check R16 R17 imm=8\n"
     "  R17 <- int_add_imm R17 imm=1\n"
     "  br BB1\n"
     "BB3: in(BB1) out() exit\n",
     1},
};

// The kept string rows fail for concrete values. With a length of 3, the guard i <= 3 lets in i =
// 3, s[i + 1] at i = 2 checks 3, and an index stepped by 2 after the guard goes from 2 to 4. The
// span rows differ only in whether a write could change the length word between its read and the
// check.
TEST(BoundsCheckRemoval, ProvedChecksGoOthersStay) {
  std::vector<CheckCase> cases(std::begin(kChecks), std::end(kChecks));
  cases.insert(cases.end(), std::begin(kLengthChecks), std::end(kLengthChecks));
  for (const CheckCase& c : cases) {
    ir_test::Unit u;
    ASSERT_EQ(u.parse(c.text), "") << c.name << "\n" << c.text;
    // The pass works on SSA form, with dominators and loops known: a guard helps a check only if
    // it dominates it, and a counter's range depends on the loop's phi. SSA form is not removed
    // afterwards, because only the number of remaining checks is compared.
    ssa_with_loops(&u.cfg);
    vexa_perform_abc_removal(&u.cfg);
    EXPECT_EQ(checks_left(&u.cfg), c.left) << c.name << "\n" << show(&u.cfg);
  }
}

// The sign extension that widens a checked index for its address: a copy
// once the index is proved non-negative and its register already holds the
// widened value, kept otherwise.
TEST(BoundsCheckRemoval, NonNegativeIndexIsNotSignExtended) {
  // `widening` is the opcode expected where the text has sext_i4: OP_MOVE if the extension was
  // reduced to a copy, OP_SEXT_I4 if it stayed. Starting from -1, the index is negative on the
  // first pass, so the extension changes the upper half and must stay. For the argument, the
  // unsigned test proves it non-negative, but that says nothing about the upper half of its
  // register.
  const struct {
    const char* name;
    std::string text;
    int widening;
  } cases[] = {
      {"a loop counter from 0 while i < s.Length",
       string_loop("  R17 <- iconst 0\n", kUpToLength, "int_add_imm R17 imm=1",
                   "  R19 <- sext_i4 R17\n  bounds_check R16 R17 imm=16\n"),
       OP_MOVE},
      {"a loop counter that may be negative (from -1 while i < s.Length)",
       string_loop("  R17 <- iconst -1\n", kUpToLength, "int_add_imm R17 imm=1",
                   "  R19 <- sext_i4 R17\n  bounds_check R16 R17 imm=16\n"),
       OP_SEXT_I4},
      {"an argument proved within the length (its upper half is unknown)",
       "var V0 R16 string arg\n"
       "var V1 R17 i4 arg\n"
       "BB0: in() out(BB1 BB2)\n"
       "  R18 <- strlen R16\n"
       "  icompare R17 R18\n"
       "  int_blt_un BB1 BB2\n"
       "BB1: in(BB0) out(BB2)\n"
       "  R19 <- sext_i4 R17\n"
       "  bounds_check R16 R17 imm=16\n"
       "BB2: in(BB0 BB1) out() exit\n",
       OP_SEXT_I4},
  };
  for (const auto& c : cases) {
    ir_test::Unit u;
    ASSERT_EQ(u.parse(c.text), "") << c.name << "\n" << c.text;
    ssa_with_loops(&u.cfg);
    vexa_perform_abc_removal(&u.cfg);
    // The input texts contain one sext_i4 and no move, so the last match is the widening
    // instruction. If neither opcode is found the value stays -1, which no row expects, and the
    // row fails.
    int widening = -1;
    for (VexaBasicBlock* bb = u.cfg.bb_entry; bb; bb = bb->next_bb)
      for (VexaInst* ins = bb->code; ins; ins = ins->next)
        if (ins->opcode == OP_MOVE || ins->opcode == OP_SEXT_I4)
          widening = ins->opcode;
    EXPECT_EQ(widening, c.widening) << c.name << "\n" << show(&u.cfg);
  }
}

// An outer loop whose count changes before an inner loop that leaves into
// the outer loop's join: the join's copy of the count goes before the inner
// loop, not into its test, which runs on every inner pass. `inner` is the
// inner loop's body.
std::string nest(const char* inner) {
  // BB1 is the outer test, BB7 the only way into the inner loop, BB3 the inner test and BB4 the
  // outer join. BB4 is reached from BB2 with the old R17 or from BB3 with the one increased in
  // BB7, so it needs a phi for R17 and, once SSA is removed, a copy on one of the paths. BB7 runs
  // once per outer pass and BB3 once per inner pass, which makes the place of that copy matter.
  // `inner` is pasted into BB6 as whole lines.
  return std::string("var V0 R16 i4 local\n"
                     "var V1 R17 i4 local\n"
                     "var V2 R18 i4 local\n"
                     "BB0: in() out(BB1)\n"
                     "  R16 <- iconst 2\n"
                     "  R17 <- iconst 0\n"
                     "BB1: in(BB0 BB4) out(BB2 BB5)\n"
                     "  icompare_imm R16 imm=100\n"
                     "  int_blt BB2 BB5\n"
                     "BB2: in(BB1) out(BB7 BB4)\n"
                     "  icompare_imm R16 imm=50\n"
                     "  int_bgt BB7 BB4\n"
                     "BB7: in(BB2) out(BB3)\n"
                     "  R17 <- int_add_imm R17 imm=1\n"
                     "  R18 <- int_add R16 R16\n"
                     "BB3: in(BB7 BB6) out(BB6 BB4)\n"
                     "  icompare_imm R18 imm=100\n"
                     "  int_blt BB6 BB4\n"
                     "BB6: in(BB3) out(BB3)\n") +
         inner +
         "  br BB3\n"
         "BB4: in(BB2 BB3) out(BB1)\n"
         "  R16 <- int_add_imm R16 imm=1\n"
         "  br BB1\n"
         "BB5: in(BB1) out() exit\n"
         "  R19 <- move R17\n";
}

TEST(Ssa, ExitCopyOfAnOuterVariableGoesBeforeTheInnerLoop) {
  // Reading the count inside the inner loop does not prevent the move, because its value is the
  // same on each inner pass. Changing it does: the value that leaves BB3 is then known only at the
  // last test, and a copy made before the loop would hand the join an outdated count.
  const struct {
    const char* name;
    std::string text;
    bool in_test;  // the count's copy stays in the inner loop's test
  } cases[] = {
      {"the inner loop leaves the count alone", nest("  R18 <- int_add R18 R16\n"), false},
      {"the inner loop reads the count", nest("  R18 <- int_add R18 R17\n"), false},
      {"the inner loop changes the count", nest("  R18 <- int_add R18 R16\n  R17 <- int_add_imm R17 imm=1\n"), true},
  };
  for (const auto& c : cases) {
    ir_test::Unit u;
    ASSERT_EQ(u.parse(c.text), "") << c.name;
    // Loop information has to be computed before SSA removal, which relies on it to tell that BB3
    // belongs to an inner loop and BB7 lies outside it.
    ssa_with_loops(&u.cfg);
    vexa_ssa_remove(&u.cfg);
    std::string text = show(&u.cfg);
    // The colon makes the search find the block's own heading. The slice ends at the newline, so
    // moves in other blocks are not counted.
    size_t test = text.find("BB3:");
    std::string test_line = text.substr(test, text.find('\n', test) - test);
    // nest() puts no move into BB3, so one found there was inserted by SSA removal.
    EXPECT_EQ(test_line.find("move") != std::string::npos, c.in_test) << c.name << "\n" << text;
  }
}

// Interpreter equivalence over random methods with variables that cross
// blocks (and some of their loads turned into constants).
std::string check(uint64_t seed, Pass pass) {
  // The seed sets the size as well as the contents: 2 to 7 blocks, a length of 4 to 15 and 1 to 4
  // variables. Seed 13 gives 3 blocks, length 5 and 2 variables. The three sizes repeat together
  // every 12 seeds, but the method still differs because the seed also goes to the generator. An
  // empty result means the check passed; otherwise the string describes the failure.
  vexa_test::RandomCfgOptions options;
  options.blocks = 2 + (int)(seed % 6);
  options.length = 4 + (int)(seed % 12);
  options.vars = 1 + (int)(seed % 4);
  return opt_test::check_text(opt_test::with_constants(vexa_test::random_cfg(seed, options), seed), seed, pass, true);
}

struct Row {
  const char* name;
  Pass pass;
};

// Runs a single optimisation between construction and removal, so a failure of this row that the
// plain round trip does not share points to constant propagation.
void with_propagation(VexaCompile* cfg) {
  ssa_only(cfg);
  vexa_ssa_cprop(cfg);
  vexa_ssa_remove(cfg);
}
// The counterpart for dead code, again with nothing else between construction and removal.
void with_dead_code(VexaCompile* cfg) {
  ssa_only(cfg);
  vexa_ssa_deadce(cfg);
  vexa_ssa_remove(cfg);
}
// Propagation runs first because the constants and cut edges it produces leave more definitions
// unread for the dead-code pass. Removal of SSA comes last, since the three passes before it
// depend on each vreg having a single definition.
void all_ssa_passes(VexaCompile* cfg) {
  ssa_only(cfg);
  vexa_ssa_cprop(cfg);
  vexa_ssa_deadce(cfg);
  vexa_perform_abc_removal(cfg);
  vexa_ssa_remove(cfg);
}

// With loops known, SSA removal may move a loop's exit copies before it.
void all_ssa_passes_with_loops(VexaCompile* cfg) {
  // Differs from all_ssa_passes only in this first step. Keeping both covers SSA removal with and
  // without loop information.
  ssa_with_loops(cfg);
  vexa_ssa_cprop(cfg);
  vexa_ssa_deadce(cfg);
  vexa_perform_abc_removal(cfg);
  vexa_ssa_remove(cfg);
}

// The rows go from the bare round trip to the full sequence, and the test stops at the first
// failure, so the name reported is that of the simplest sequence that breaks. All the passes
// listed end by leaving SSA form.
const Row kEquivalence[] = {
    {"SSA in and out", round_trip},
    {"constant propagation", with_propagation},
    {"dead code", with_dead_code},
    {"propagation, dead code and check removal", all_ssa_passes},
    {"all of them with the loops known", all_ssa_passes_with_loops},
};

// The rows run over the same seeds from 1 upward, so a seed that fails in one row can be compared
// directly with the same method in another.
TEST(Ssa, RandomMethodsKeepTheirResults) {
  for (const Row& row : kEquivalence)
    for (uint64_t seed = 1; seed <= random_seed_count(1000); seed++)
      ASSERT_EQ(check(seed, row.pass), "") << row.name;
}

// The passes as the driver runs them: values crossing blocks become
// variables first. The shaped methods carry values across joins and have
// tests whose outcome constants decide.
void driver_order(VexaCompile* cfg) {
  // This has to come before SSA construction. A plain temporary that is defined again is only
  // renamed, as the last construction row shows, so a value assigned in two arms needs to be a
  // variable to get its phi at the join.
  vexa_handle_global_vregs(cfg);
  all_ssa_passes(cfg);
}

TEST(Ssa, ShapedMethodsKeepTheirResults) {
  // The number of segments cycles through 2 to 6 with the seed: seed 1 gives 3, seed 4 gives 6 and
  // seed 5 gives 2. The final argument asks for the IR's invariants to be verified after the
  // passes as well.
  for (uint64_t seed = 1; seed <= random_seed_count(1000); seed++)
    ASSERT_EQ(opt_test::check_text(opt_test::shape_cfg(seed, 2 + (int)(seed % 5)), seed, driver_order, true), "");
}

}  // namespace
