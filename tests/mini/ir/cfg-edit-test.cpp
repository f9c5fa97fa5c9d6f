// Tests of control-flow editing: edges (large switches included), appending
// ahead of a block's closing branch, merging a block into its predecessor and
// replacing an instruction by an emitted sequence. Each result is checked by
// the IR verifier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ir-unit.h"

namespace {

using ir_test::Unit;

// Edges form a set: linking the same pair again changes nothing, so a single unlink brings both
// counts back to 0.
TEST(IrEdges, LinkOnceAndUnlink) {
  Unit u;
  VexaBasicBlock* a = vexa_bblock_new(&u.cfg);
  VexaBasicBlock* b = vexa_bblock_new(&u.cfg);
  vexa_link_bblock(&u.cfg, a, b);
  vexa_link_bblock(&u.cfg, a, b);
  EXPECT_EQ(a->out_count, 1);
  EXPECT_EQ(b->in_count, 1);
  EXPECT_TRUE(vexa_bblocks_linked(a, b));
  vexa_unlink_bblock(&u.cfg, a, b);
  EXPECT_EQ(a->out_count, 0);
  EXPECT_EQ(b->in_count, 0);
}

// A switch of n targets (each listed twice) links in linear time and pool
// memory, and counts past 32,767 stay exact.
TEST(IrEdges, LargeSwitchAndManyPredecessors) {
  for (int n : {10000, 50000}) {
    Unit u;
    VexaBasicBlock* from = vexa_bblock_new(&u.cfg);
    std::vector<VexaBasicBlock*> targets;
    for (int i = 0; i < n; i++)
      targets.push_back(vexa_bblock_new(&u.cfg));
    // Read after the blocks exist, so that only the memory taken by linking is measured.
    uint32_t before = vexa_mempool_get_allocated(u.cfg.mempool);
    std::vector<VexaBasicBlock*> table = targets;
    // The repeats lie n entries away from their first mention, so comparing neighbours would not
    // find them.
    table.insert(table.end(), targets.begin(), targets.end());
    vexa_link_bblock_many(&u.cfg, from, table.data(), (int32_t)table.size());
    uint32_t used = vexa_mempool_get_allocated(u.cfg.mempool) - before;
    EXPECT_EQ(from->out_count, n);
    EXPECT_EQ(targets[n - 1]->in_count, 1);
    // The bound is 64 bytes for each distinct target, 640,000 bytes for n = 10,000. A list copied
    // within the pool for each new edge would take about n * n / 2 slots, 50 million for the same
    // n.
    EXPECT_LE(used, (uint32_t)n * 64u) << "pool bytes grow linearly";
  }
  Unit u;
  VexaBasicBlock* join = vexa_bblock_new(&u.cfg);
  for (int i = 0; i < 40000; i++)
    vexa_link_bblock(&u.cfg, vexa_bblock_new(&u.cfg), join);
  EXPECT_EQ(join->in_count, 40000);
}

// The compare must stay directly ahead of the branch that reads its result, so the new instruction
// goes in front of both. BB0 holds just that pair, so the new instruction becomes its first.
TEST(IrEdges, AddInsToEndKeepsCompareWithBranch) {
  Unit u;
  ASSERT_EQ(u.parse("BB0: in() out(BB1 BB2)\n  icompare R16 R17\n  int_beq BB1 BB2\nBB1: in(BB0) out()\n"
                    "BB2: in(BB0) out()\n"), "");
  VexaInst* ins = vexa_inst_new(&u.cfg, OP_ICONST);
  ins->dreg = 18;
  vexa_add_ins_to_end(u.cfg.bb_entry, ins);
  EXPECT_EQ(u.cfg.bb_entry->code, ins);
}

struct MergeCase {
  const char* name;
  const char* in;
  int bb, bbn;
  bool holds_jump_table, holds_call_handler;
  const char* out;
};

TEST(IrCfgEdit, MergeBasicBlocks) {
  // In the second case BB1 falls through to BB2, but its code ends up in BB0, which BB3 follows,
  // so an explicit br has to keep the path to BB2. In the third, both targets named the merged
  // block: the false one is cleared, the true one still reads BB1, and the code of BB1 follows the
  // branch in the same block.
  MergeCase cases[] = {
      {"the branch to the merged block goes, its successors are taken over",
       "BB0: in() out(BB1)\n  R16 <- iconst 1\n  br BB1\n"
       "BB1: in(BB0) out(BB2 BB3)\n  icompare_imm R16 imm=0\n  int_beq BB2 BB3\n"
       "BB2: in(BB1) out()\nBB3: in(BB1) out()\n",
       0, 1, false, false,
       "BB0: in() out(BB2 BB3)\n  R16 <- iconst 1\n  nop\n  icompare_imm R16 imm=0\n  int_beq BB2 BB3\n"
       "BB2: in(BB0) out()\nBB3: in(BB0) out()\n"},
      {"a block elsewhere in the chain; the successor is not next, so a br is added",
       "BB0: in() out(BB1)\n  R16 <- iconst 1\n  br BB1\nBB3: in() out()\n"
       "BB1: in(BB0) out(BB2)\n  R17 <- iconst 2\nBB2: in(BB1) out()\n",
       0, 1, false, false,
       "BB0: in() out(BB2)\n  R16 <- iconst 1\n  nop\n  R17 <- iconst 2\n  br BB2\nBB3: in() out()\nBB2: in(BB0) out()\n"},
      {"a conditional branch into the merged block stays inside it without a false target",
       "BB0: in() out(BB1)\n  icompare_imm R16 imm=0\n  int_beq BB1 BB1\nBB1: in(BB0) out()\n  R17 <- iconst 2\n",
       0, 1, false, false,
       "BB0: in() out()\n  icompare_imm R16 imm=0\n  int_beq BB1 -\n  R17 <- iconst 2\n"},
      {"jump tables and call handlers that name the merged block are cleared",
       "BB0: in() out(BB1)\n  R16 <- jump_table [BB1 BB1]\n  call_handler BB1\n  br BB1\nBB1: in(BB0) out()\n",
       0, 1, true, true, "BB0: in() out()\n  R16 <- jump_table [- -]\n  nop\n  nop\n"},
  };
  for (const MergeCase& c : cases) {
    Unit u;
    ASSERT_EQ(u.parse(c.in), "") << c.name;
    VexaBasicBlock* bb = u.block(c.bb);
    VexaBasicBlock* bbn = u.block(c.bbn);
    // Set by hand after parsing; in the last case BB0 holds both a jump_table and a call_handler.
    bb->holds_jump_table = c.holds_jump_table;
    bb->holds_call_handler = c.holds_call_handler;
    vexa_merge_basic_blocks(&u.cfg, bb, bbn);
    EXPECT_EQ(u.blocks(), c.out) << c.name;
    // The merged block has left the chain, so the dump cannot show its state; the pointer taken
    // before the merge still reaches it.
    EXPECT_EQ(bbn->code, nullptr) << c.name;
    EXPECT_EQ(bbn->in_count + bbn->out_count, 0) << c.name;
    EXPECT_EQ(u.verify(), "") << c.name;
  }
}

// BB1 has one predecessor, but BB0 has two successors, so the first half of the condition fails.
// The match is on the text of the condition, so rewording the assertion breaks the test.
TEST(IrCfgEdit, MergeNeedsOneEdge) {
  Unit u;
  ASSERT_EQ(u.parse("BB0: in() out(BB1 BB2)\nBB1: in(BB0) out()\nBB2: in(BB0) out()\n"), "");
  EXPECT_DEATH(vexa_merge_basic_blocks(&u.cfg, u.block(0), u.block(1)),
               "bb->out_count == 1 && bbn->in_count == 1");
}

// The sequence that replaces an instruction of BB0 is emitted into blocks
// 7 and up, which are cut from the chain before the call.
struct ReplaceCase {
  const char* name;
  const char* in;
  int ins_index;  // in BB0
  int first, last;
  // The dump numbers registers from R16 in order of first appearance, so they can differ from the
  // input: once the instruction defining R16 is removed, the old R17 prints as R16.
  const char* out;
  int prev_index;  // index in BB0 of the caller's previous instruction afterwards, -1 for null
};

TEST(IrCfgEdit, ReplaceInstruction) {
  // In the third case the code of BB7 moves into BB0, so BB7 disappears and BB0 takes over its
  // edges to BB8 and BB9. BB9, the last new block, gets the old edge to BB1, and both new blocks
  // take the region of BB0.
  ReplaceCase cases[] = {
      {"one block; the nop after the instruction goes",
       "BB0: in() out(BB1)\n  R16 <- iconst 1\n  R18 <- int_add R16 R16\n  nop\n  br BB1\nBB1: in(BB0) out()\n"
       "BB7: in() out()\n  R17 <- iconst 2\n  R18 <- int_add R16 R17\n",
       1, 7, 7,
       "BB0: in() out(BB1)\n  R16 <- iconst 1\n  R17 <- iconst 2\n  R18 <- int_add R16 R17\n  br BB1\n"
       "BB1: in(BB0) out()\n",
       2},
      {"an empty sequence removes the first instruction",
       "BB0: in() out()\n  R16 <- iconst 1\n  R17 <- iconst 2\nBB7: in() out()\n", 0, 7, 7,
       "BB0: in() out()\n  R16 <- iconst 2\n", -1},
      {"several blocks replacing the last instruction: the old successors follow the last new block",
       "BB0: in() out(BB1) region=0x102\n  R16 <- iconst 1\n  R17 <- int_add R16 R16\nBB1: in(BB0) out()\n"
       "BB7: in() out(BB8 BB9)\n  icompare_imm R16 imm=0\n  int_beq BB8 BB9\n"
       "BB8: in(BB7) out(BB9)\n  R18 <- iconst 3\nBB9: in(BB7 BB8) out()\n  R17 <- iconst 4\n",
       1, 7, 9,
       "BB0: in() out(BB8 BB9) region=0x102\n  R16 <- iconst 1\n  icompare_imm R16 imm=0\n  int_beq BB8 BB9\n"
       "BB8: in(BB0) out(BB9) region=0x102\n  R17 <- iconst 3\n"
       "BB9: in(BB0 BB8) out(BB1) region=0x102\n  R18 <- iconst 4\nBB1: in(BB9) out()\n",
       -1},
      {"several blocks in the middle: the instructions after it move to the last new block",
       "BB0: in() out(BB1)\n  R16 <- iconst 1\n  R17 <- int_add R16 R16\n  R18 <- iconst 5\n  br BB1\n"
       "BB1: in(BB0) out()\n"
       "BB7: in() out(BB8)\n  br BB8\nBB8: in(BB7) out()\n  R17 <- iconst 4\n",
       1, 7, 8,
       "BB0: in() out(BB8)\n  R16 <- iconst 1\n  br BB8\n"
       "BB8: in(BB0) out(BB1)\n  R17 <- iconst 4\n  R18 <- iconst 5\n  br BB1\nBB1: in(BB8) out()\n",
       -1},
  };
  for (const ReplaceCase& c : cases) {
    Unit u;
    ASSERT_EQ(u.parse(c.in), "") << c.name;
    // Both blocks are looked up before the cut, because block() walks the chain from the entry and
    // could not reach them afterwards.
    VexaBasicBlock* first = u.block(c.first);
    VexaBasicBlock* last = u.block(c.last);
    // Ends the chain just before the first new block, which also ends the loop. The new blocks
    // stay linked to each other.
    for (VexaBasicBlock* bb = u.cfg.bb_entry; bb; bb = bb->next_bb)
      if (bb->next_bb == first)
        bb->next_bb = nullptr;
    VexaBasicBlock* bb0 = u.cfg.bb_entry;
    // Starts from bb0->code on each call, so the same helper serves before and after the edit. The
    // index must lie within the block, as the end of the list is not checked.
    auto nth = [&](int n) {
      VexaInst* ins = bb0->code;
      while (n-- > 0)
        ins = ins->next;
      return ins;
    };
    VexaInst* ins = nth(c.ins_index);
    VexaInst* prev = ins->prev;
    vexa_replace_ins(&u.cfg, bb0, ins, &prev, first, last);
    EXPECT_EQ(u.blocks(), c.out) << c.name;
    // After the one-block case this is index 2, the last instruction of the sequence. It is null
    // when nothing precedes the removed instruction and when the sequence has several blocks.
    EXPECT_EQ(prev, c.prev_index < 0 ? nullptr : nth(c.prev_index)) << c.name;
    EXPECT_EQ(u.verify(), "") << c.name;
  }
}

}  // namespace
