// Branch optimisation: each rewrite on a small graph (IR before and after),
// what stays in place, the pass limit, the exception-target shortcut's
// choice of clause, and interpreter equivalence over random methods and
// over methods built from the shapes the pass rewrites.
#include <gtest/gtest.h>

#include <functional>

#include "tests/mini/ir/ir-unit.h"
#include "mini/ir/ir-services.h"
#include "mini/opt/branch-opts.h"
#include "tests/mini/opt/pass-equivalence.h"
#include "tests/mini/opt/shape-cfg.h"
#include "tests/support/random-seeds.h"
#include "tests/support/test-types.h"

namespace {

// A null after text means that the pass must leave the graph as it was. LeftInPlace handles null,
// but Rewrites compares the field as it stands, so the rows of kRewrites need a text there.
struct Case {
  const char* name;
  const char* before;
  const char* after;
  // Runs between parsing and the pass, to set state that the rows do not write in the text, such
  // as allow_inner_branches on the method or out_of_line on a block. A row with {} leaves it
  // empty, and it must not be called then, since an empty std::function throws.
  std::function<void(ir_test::Unit&)> setup;
};

// Runs one row and returns the resulting blocks as text. Each failure gives a string with its own
// prefix, and since the expected texts start with BB0, a parse error or a broken graph cannot
// match a row.
std::string optimized(const Case& c) {
  ir_test::Unit u;
  std::string error = u.parse(c.before);
  if (!error.empty())
    return "parse: " + error;
  if (c.setup)
    c.setup(u);
  vexa_optimize_branches(&u.cfg);
  // The graph is verified before the text is compared. On an error the blocks follow the
  // verifier's message, so the failing row also shows what the pass made.
  std::string broken = u.verify();
  return broken.empty() ? u.blocks() : "broken: " + broken + "\n" + u.blocks();
}

// Each expected text is the end state of the whole pass, so one row can show several rewrites. In
// the first, BB2 used to fall into BB3 and gets an explicit br BB6, while long_beq BB3 becomes
// long_beq BB6; with BB3 gone, BB2 merges into BB1 and BB5 into BB4. In the last row long_bne_un
// BB3 BB2 turns into long_beq BB2 BB3, and BB2, now behind the exit block, needs a br BB3 because
// it no longer falls through.
const Case kRewrites[] = {
    {"a jump-only block goes; its predecessors branch past it, a fall-through one explicitly",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2)\n"
     "  R16 <- load_membase [H5-72]\n"
     "BB2: in(BB1) out(BB3)\n"
     "  R17 <- load_membase [R16+0]\n"
     "BB3: in(BB2 BB5) out(BB6)\n"
     "  il_seq_point il=4\n"
     "  br BB6\n"
     "BB4: in(BB5) out(BB5)\n"
     "  R18 <- load_membase [R16+8]\n"
     "BB5: in(BB4) out(BB3 BB4)\n"
     "  R19 <- load_membase [R16+16]\n"
     "  compare_imm R19 imm=0\n"
     "  long_beq BB3 BB4\n"
     "BB6: in(BB3) out(BB7)\n"
     "  H0 <- load_membase [R16+0]\n"
     "BB7: in(BB6) out() exit\n",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB6)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  R17 <- load_membase [R16+0]\n"
     "  br BB6\n"
     "BB4: in(BB4) out(BB4 BB6)\n"
     "  R18 <- load_membase [R16+8]\n"
     "  R19 <- load_membase [R16+16]\n"
     "  compare_imm R19 imm=0\n"
     "  long_beq BB6 BB4\n"
     "BB6: in(BB1 BB4) out(BB7)\n"
     "  H0 <- load_membase [R16+0]\n"
     "BB7: in(BB6) out() exit\n",
     {}},
    {"a branch to the next block goes and the blocks merge",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  br BB2\n"
     "BB2: in(BB1) out(BB3)\n"
     "  H0 <- load_membase [R16+0]\n"
     "BB3: in(BB2) out() exit\n",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB3)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  nop\n"
     "  H0 <- load_membase [R16+0]\n"
     "BB3: in(BB1) out() exit\n",
     {}},
    {"a branch to a branch is threaded; the middle block becomes unreachable and goes",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB3)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  br BB3\n"
     "BB2: in(BB3) out(BB4)\n"
     "  H0 <- load_membase [R16+0]\n"
     "  br BB4\n"
     "BB3: in(BB1) out(BB2)\n"
     "  br BB2\n"
     "BB4: in(BB2) out() exit\n",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB4)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  nop\n"
     "  H0 <- load_membase [R16+0]\n"
     "  nop\n"
     "BB4: in(BB1) out() exit\n",
     [](ir_test::Unit& u) { u.block(3)->known_useful = 1; }},
    {"both targets of a conditional branch that jump on are threaded",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB3 BB2)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  compare_imm R16 imm=3\n"
     "  long_blt BB3 BB2\n"
     "BB2: in(BB1) out(BB5)\n"
     "  br BB5\n"
     "BB3: in(BB1) out(BB4)\n"
     "  br BB4\n"
     "BB4: in(BB3) out(BB5)\n"
     "  R17 <- load_membase [R16+0]\n"
     "BB5: in(BB2 BB4) out(BB6)\n"
     "  H0 <- load_membase [R16+8]\n"
     "BB6: in(BB5) out() exit\n",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB4 BB5)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  compare_imm R16 imm=3\n"
     "  long_blt BB4 BB5\n"
     "BB4: in(BB1) out(BB5)\n"
     "  R17 <- load_membase [R16+0]\n"
     "BB5: in(BB1 BB4) out(BB6)\n"
     "  H0 <- load_membase [R16+8]\n"
     "BB6: in(BB5) out() exit\n",
     {}},
    {"a branch the folder marked taken becomes a jump; its compare and the untaken edge go",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB3 BB2)\n"
     "  R16 <- iconst 4\n"
     "  icompare_imm R16 imm=4\n"
     "  int_beq BB3 BB2 flags=0x8\n"
     "BB2: in(BB1) out(BB3)\n"
     "  H0 <- load_membase [H5-72]\n"
     "BB3: in(BB1 BB2) out(BB4)\n"
     "  H0 <- load_membase [H5-80]\n"
     "BB4: in(BB3) out() exit\n",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB4)\n"
     "  R16 <- iconst 4\n"
     "  nop\n"
     "  nop\n"
     "  H0 <- load_membase [H5-80]\n"
     "BB4: in(BB1) out() exit\n",
     {}},
    {"a branch marked not taken goes to its false target",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB3 BB2)\n"
     "  R16 <- iconst 4\n"
     "  icompare_imm R16 imm=5\n"
     "  int_beq BB3 BB2 flags=0x10\n"
     "BB2: in(BB1) out(BB4)\n"
     "  H0 <- load_membase [H5-72]\n"
     "  br BB4\n"
     "BB3: in(BB1) out(BB4)\n"
     "  H0 <- load_membase [H5-80]\n"
     "BB4: in(BB2 BB3) out() exit\n",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB4)\n"
     "  R16 <- iconst 4\n"
     "  nop\n"
     "  nop\n"
     "  H0 <- load_membase [H5-72]\n"
     "  nop\n"
     "BB4: in(BB1) out() exit\n",
     {}},
    {"with inner branches allowed, a false target with one predecessor merges into the branching block",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB3 BB2)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  compare_imm R16 imm=0\n"
     "  long_beq BB3 BB2\n"
     "BB2: in(BB1) out(BB3)\n"
     "  R17 <- load_membase [R16+0]\n"
     "  [R16+8] <- store_membase_reg R17\n"
     "BB3: in(BB1 BB2) out(BB4)\n"
     "  H0 <- load_membase [R16+8]\n"
     "BB4: in(BB3) out() exit\n",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB3)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  compare_imm R16 imm=0\n"
     "  long_beq BB3 -\n"
     "  R17 <- load_membase [R16+0]\n"
     "  [R16+8] <- store_membase_reg R17\n"
     "BB3: in(BB1) out(BB4)\n"
     "  H0 <- load_membase [R16+8]\n"
     "BB4: in(BB3) out() exit\n",
     [](ir_test::Unit& u) { u.cfg.allow_inner_branches = 1; }},
    {"an out-of-line false target is reached by the reversed branch and moves to the end",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB3 BB2)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  compare_imm R16 imm=0\n"
     "  long_bne_un BB3 BB2\n"
     "BB2: in(BB1) out(BB3)\n"
     "  [R16+8] <- store_membase_imm imm=1\n"
     "BB3: in(BB1 BB2) out(BB4)\n"
     "  H0 <- load_membase [R16+8]\n"
     "BB4: in(BB3) out() exit\n",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2 BB3)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  compare_imm R16 imm=0\n"
     "  long_beq BB2 BB3\n"
     "BB3: in(BB1 BB2) out(BB4)\n"
     "  H0 <- load_membase [R16+8]\n"
     "BB4: in(BB3) out() exit\n"
     "BB2: in(BB1) out(BB3)\n"
     "  [R16+8] <- store_membase_imm imm=1\n"
     "  br BB3\n",
     [](ir_test::Unit& u) { u.block(2)->out_of_line = 1; }},
};

TEST(BranchOpts, Rewrites) {
  for (const Case& c : kRewrites)
    EXPECT_EQ(optimized(c), c.after) << c.name;
}

// What must stay is one block, edge or branch; the rest may still be rewritten, so most rows have
// an after text. In the clause row even the br to the next block stays. In the last row the taken
// branch becomes br BB3 and its compare a nop, but the edge from BB1 to BB2 remains, so BB2 stays
// although no branch names it.
const Case kLeftAlone[] = {
    {"an empty block after a switch (its default case) stays; only its branch to the next block goes",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2 BB3)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  switch R16 [BB3]\n"
     "BB2: in(BB1) out(BB3)\n"
     "  br BB3\n"
     "BB3: in(BB1 BB2) out(BB4)\n"
     "  H0 <- load_membase [H5-72]\n"
     "BB4: in(BB3) out() exit\n",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2 BB3)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  switch R16 [BB3]\n"
     "BB2: in(BB1) out(BB3)\n"
     "  nop\n"
     "BB3: in(BB1 BB2) out(BB4)\n"
     "  H0 <- load_membase [H5-72]\n"
     "BB4: in(BB3) out() exit\n",
     {}},
    {"an empty block after a block in a try clause stays (an unreachable block after it goes)",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2) region=0x100\n"
     "  R16 <- load_membase [H5-72]\n"
     "BB2: in(BB1) out(BB4)\n"
     "  br BB4\n"
     "BB3: in() out(BB4)\n"
     "  R17 <- load_membase [H5-72]\n"
     "BB4: in(BB2 BB3) out(BB5)\n"
     "  H0 <- load_membase [H5-72]\n"
     "BB5: in(BB4) out() exit\n",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2) region=0x100\n"
     "  R16 <- load_membase [H5-72]\n"
     "BB2: in(BB1) out(BB5)\n"
     "  nop\n"
     "  H0 <- load_membase [H5-72]\n"
     "BB5: in(BB2) out() exit\n",
     {}},
    {"an empty self-loop stays",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  br BB2\n"
     "BB2: in(BB1 BB2) out(BB2)\n"
     "  br BB2\n"
     "BB3: in() out() exit\n",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2)\n"
     "  R16 <- load_membase [H5-72]\n"
     "  nop\n"
     "BB2: in(BB1 BB2) out(BB2)\n"
     "  br BB2\n"
     "BB3: in() out() exit\n",
     {}},
    {"mergeable blocks inside an exception clause",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2) region=0x120\n"
     "  R16 <- load_membase [H5-72]\n"
     "  br BB2\n"
     "BB2: in(BB1) out(BB3) region=0x120\n"
     "  H0 <- load_membase [R16+0]\n"
     "BB3: in(BB2) out() exit\n",
     nullptr, {}},
    {"a folded branch whose block has inner branches keeps its untaken edge",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB3 BB2)\n"
     "  R16 <- iconst 4\n"
     "  icompare_imm R16 imm=4\n"
     "  int_beq BB3 BB2 flags=0x8\n"
     "BB2: in(BB1) out(BB3)\n"
     "  H0 <- load_membase [H5-72]\n"
     "BB3: in(BB1 BB2) out(BB4)\n"
     "  H0 <- load_membase [H5-80]\n"
     "BB4: in(BB3) out() exit\n",
     "BB0: in() out(BB1)\n"
     "BB1: in(BB0) out(BB2 BB3)\n"
     "  R16 <- iconst 4\n"
     "  nop\n"
     "  br BB3\n"
     "BB2: in(BB1) out(BB3)\n"
     "  H0 <- load_membase [H5-72]\n"
     "BB3: in(BB1 BB2) out(BB4)\n"
     "  H0 <- load_membase [H5-80]\n"
     "BB4: in(BB3) out() exit\n",
     [](ir_test::Unit& u) { u.block(1)->inner_branches = 1; }},
};

TEST(BranchOpts, LeftInPlace) {
  // An unchanged row is compared with its own before text, not with a reprinted one, so that text
  // must be written exactly as blocks() prints it.
  for (const Case& c : kLeftAlone)
    EXPECT_EQ(optimized(c), c.after ? c.after : c.before) << c.name;
}

TEST(BranchOpts, PassLimitIsAThousandOrTwiceTheBlocks) {
  EXPECT_EQ(vexa_branch_opt_pass_limit(10), 1000);
  // Doubling starts above 1000 blocks: 1000 blocks still give 1000, while 1001 give 2002. A limit
  // computed as the larger of 1000 and twice the count would return 2000 here and fail.
  EXPECT_EQ(vexa_branch_opt_pass_limit(1000), 1000);
  EXPECT_EQ(vexa_branch_opt_pass_limit(1001), 2002);
  EXPECT_EQ(vexa_branch_opt_pass_limit(5000), 10000);
}

TEST(BranchOpts, RandomMethodsInterpretAlike) {
  // An empty string from the check means success; other text is the failure message. ASSERT ends
  // the test at the first seed that fails, so later seeds are not tried.
  for (uint64_t seed = 0; seed < random_seed_count(2000); seed++)
    ASSERT_EQ(opt_test::check_pass(seed, vexa_optimize_branches, true), "");
}

TEST(BranchOpts, RandomMethodsCompileToTheSameResults) {
  for (uint64_t seed = 0; seed < random_seed_count(600); seed++)
    ASSERT_EQ(opt_test::check_compiled(seed, vexa_optimize_branches), "");
}

TEST(BranchOpts, ShapedMethodsInterpretAlike) {
  // The check takes the pass as a function of the method alone, so the flag has to be set inside a
  // wrapper, before the pass reads it.
  auto inner = [](VexaCompile* cfg) {
    cfg->allow_inner_branches = 1;
    vexa_optimize_branches(cfg);
  };
  for (uint64_t seed = 0; seed < random_seed_count(2000); seed++) {
    // The second argument cycles through 2 to 10 with the seed: seed 0 gives 2, seed 8 gives 10
    // and seed 9 gives 2 again. Both checks below get the same text, so the plain pass and the one
    // with inner branches allowed are tried on the same graph.
    std::string text = opt_test::shape_cfg(seed, 2 + (int)(seed % 9));
    ASSERT_EQ(opt_test::check_text(text, seed, vexa_optimize_branches, true), "");
    ASSERT_EQ(opt_test::check_text(text, seed, inner, true), "");
  }
}


// A method with two clauses: clause 0 a finally around IL 0..10, clause 1 a
// catch of System.Exception around IL 20..30 with its handler at IL 30. The
// throwing block lies in clause 1's try region but carries IL offset 5 (it
// was inlined: the offset is the callee's, inside clause 0's range).
struct ShortcutMethod : ir_test::Unit {
  // The clauses, the header and the offset table live in this object, and cfg and header point at
  // them. A copy would still point into the first object, so use a ShortcutMethod where it was
  // built or by reference, as the tests do.
  VexaExceptionClause clauses[2] = {};
  VexaMethodHeader header = {};
  VexaBasicBlock* at_offset[40] = {};
  VexaBasicBlock *thrower, *handler, *handler_tail;

  ShortcutMethod() {
    // 0x200 is the try of clause 1 and 0x220 its handler, so the part above the low byte is the
    // clause index plus one. BB2 has no predecessor because an exception, not an edge, leads to
    // it. The checks here are EXPECT because a fatal ASSERT returns from the function, which does
    // not compile in a constructor.
    EXPECT_EQ(parse("BB0: in() out(BB1)\n"
                    "BB1: in(BB0) out(BB4) region=0x200\n"
                    "  R16 <- load_membase [H5-72]\n"
                    "BB2: in() out(BB3) region=0x220 flags=0x4\n"
                    "BB3: in(BB2) out(BB4) region=0x220\n"
                    "BB4: in(BB1 BB3) out() exit\n"),
              "");
    VexaImage* corlib = test_types::corlib();
    // After the kind come the start and length of the try, then those of the handler. Clause 1
    // below covers 20 to 30 and its handler 30 to 35, which fits in the 40 entries of at_offset.
    clauses[0] = {VEXA_EXCEPTION_CLAUSE_FINALLY, 0, 10, 12, 4, {}};
    clauses[1] = {VEXA_EXCEPTION_CLAUSE_NONE, 20, 10, 30, 5, {}};
    // OverflowException derives from System.Exception, so this catch accepts it. A refusal row
    // swaps in ArgumentException, which is not among its bases.
    clauses[1].data.catch_class = vexa_class_load_from_name(corlib, "System", "Exception");
    EXPECT_NE(clauses[1].data.catch_class, nullptr);
    header.num_clauses = 2;
    header.clauses = clauses;
    cfg.header = &header;
    thrower = block(1);
    handler = block(2);
    handler_tail = block(3);
    thrower->il_start = 5;
    // The index equals the handler offset of clause 1, so looking up that offset gives BB2. The
    // other entries stay null.
    at_offset[30] = handler;
    cfg.block_at_il_offset = at_offset;
    cfg.block_at_il_offset_len = 40;
    cfg.opt = VEXA_OPT_EXCEPTION;
  }
  // Returns the block that the shortcut jumps to, or null when it is refused. The exception name
  // is fixed, so the tests vary the method around it. The result must be a single unconditional
  // branch with nothing linked after it.
  VexaBasicBlock* shortcut() {
    VexaInst* br = vexa_branch_optimize_exception_target(&cfg, thrower, "OverflowException");
    if (!br)
      return nullptr;
    EXPECT_EQ(br->opcode, OP_BR);
    EXPECT_EQ(br->next, nullptr);
    return br->inst_true_bb;
  }
};

TEST(BranchOpts, ExceptionTargetIsTheCatchOfTheBlocksRegion) {
  // The clause is the one the region names, not the one around the block's
  // IL offset (the finally there would refuse).
  ShortcutMethod m;
  EXPECT_EQ(m.shortcut(), m.handler);
}

// Each row changes one thing in a method that otherwise takes the shortcut, so a refusal can be
// put down to that change. The region rows use the numbering of the graph: 0x100 is clause 0, the
// finally, and 0x500 would be clause 4, where the method has two clauses.
TEST(BranchOpts, ExceptionTargetRefusals) {
  const struct {
    const char* name;
    std::function<void(ShortcutMethod&)> change;
  } cases[] = {
      {"the catch does not accept the exception",
       [](ShortcutMethod& m) {
         m.clauses[1].data.catch_class = vexa_class_load_from_name(test_types::corlib(), "System", "ArgumentException");
       }},
      {"the handler reads the exception object", [](ShortcutMethod& m) { m.handler->flags |= BB_EXCEPTION_OBJECT_USED; }},
      {"a later block of the handler reads it", [](ShortcutMethod& m) { m.handler_tail->flags |= BB_EXCEPTION_OBJECT_USED; }},
      {"the handler does not mark the object unused", [](ShortcutMethod& m) { m.handler->flags &= ~(uint32_t)BB_EXCEPTION_OBJECT_UNUSED; }},
      {"the block is in a handler, not a try", [](ShortcutMethod& m) { m.thrower->region = 0x220; }},
      {"the block is in no clause", [](ShortcutMethod& m) { m.thrower->region = -1; }},
      {"the region names a clause the method lacks", [](ShortcutMethod& m) { m.thrower->region = 0x500; }},
      {"the region names the finally", [](ShortcutMethod& m) { m.thrower->region = 0x100; }},
      {"the optimisation is off", [](ShortcutMethod& m) { m.cfg.opt = 0; }},
  };
  for (const auto& c : cases) {
    // A fresh method for each row keeps one change from leaking into the next.
    ShortcutMethod m;
    // Without this check a method that is refused for some other reason would pass every row.
    ASSERT_EQ(m.shortcut(), m.handler) << "the unchanged method takes the shortcut: " << c.name;
    c.change(m);
    EXPECT_EQ(m.shortcut(), nullptr) << c.name;
  }
}

}  // namespace
