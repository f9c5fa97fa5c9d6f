// Services of the compilation unit: placement ahead of a closing branch, edge
// removal, branch reversal, handler regions, the code buffer's growth and
// frame-slot sharing.
#include <gtest/gtest.h>

#include <string>

#include "engine-fixture.h"
#include "tests/mini/ir/ir-unit.h"

namespace {

using ir_test::builtin;
using ir_test::Unit;

// One block shape and the place where the inserted instruction must land. The index equals the
// number of the row's own instructions that stay in front, so it is 2 for two iconsts followed by
// a compare and its branch.
struct PlacementRow {
  const char* name;
  const char* block;      // BB0's instructions, then its closing branch
  int position_of_new;    // index of the new instruction in BB0 afterwards
};

TEST(CompileUnit, AddInsToEndGoesAheadOfTheClosingTransfer) {
  const PlacementRow rows[] = {
      {"compare and long branch", "  lcompare R16 R17\n  long_beq BB1 BB2\n", 0},
      {"compare after two others", "  R18 <- iconst 1\n  R19 <- iconst 2\n  icompare R16 R17\n  int_blt BB1 BB2\n", 2},
      {"float branch without compare", "  R18 <- iconst 1\n  float_beq BB1 BB2\n", 1},
      {"switch", "  R18 <- iconst 1\n  br BB1\n", 1},  // the branch becomes a switch below
      {"plain end", "  R18 <- iconst 1\n  R19 <- iconst 2\n", 2},
  };
  for (const PlacementRow& row : rows) {
    Unit u;
    std::string text = std::string("BB0: in() out(BB1 BB2)\n") + row.block + "BB1: in(BB0) out()\nBB2: in(BB0) out()\n";
    ASSERT_EQ(u.parse(text), "") << row.name;
    // The row is parsed with a plain br, and its last instruction is turned into a switch
    // afterwards. The new instruction must still land at 1, between the iconst and the transfer.
    if (std::string(row.name) == "switch")
      u.cfg.bb_entry->last_ins->opcode = OP_SWITCH;
    VexaInst* ins = vexa_inst_new(&u.cfg, OP_ICONST);
    // The rows' own registers stay within R16 to R19, so 30 clashes with none of them.
    ins->dreg = 30;
    vexa_add_ins_to_end(u.cfg.bb_entry, ins);
    int position = 0;
    for (VexaInst* i = u.cfg.bb_entry->code; i && i != ins; i = i->next)
      position++;
    EXPECT_EQ(position, row.position_of_new) << row.name;
  }
}

TEST(CompileUnit, UnlinkKeepsTheOrderOfTheOtherEdges) {
  Unit u;
  VexaBasicBlock* from = vexa_bblock_new(&u.cfg);
  VexaBasicBlock* to[3] = {vexa_bblock_new(&u.cfg), vexa_bblock_new(&u.cfg), vexa_bblock_new(&u.cfg)};
  for (VexaBasicBlock* bb : to)
    vexa_link_bblock(&u.cfg, from, bb);
  // Removes the middle one of three edges, so to[2] moves down from index 2 to 1 while to[0]
  // stays. An edge is recorded in both of its blocks, and to[1] must lose its incoming entry too.
  vexa_unlink_bblock(&u.cfg, from, to[1]);
  ASSERT_EQ(from->out_count, 2);
  EXPECT_EQ(from->out_bb[0], to[0]);
  EXPECT_EQ(from->out_bb[1], to[2]);
  EXPECT_EQ(to[1]->in_count, 0);
  // An edge that is not there changes nothing.
  vexa_unlink_bblock(&u.cfg, from, to[1]);
  EXPECT_EQ(from->out_count, 2);
}

// Each pair is tried in both directions, because reversing twice has to give the first opcode
// back. The rows rely on fixed distances from a family's equality opcode: ge at 1, gt at 2, le at
// 3, lt at 4.
TEST(CompileUnit, ReverseBranchTable) {
  const int rows[][2] = {
      {OP_FBEQ + 1, OP_FBEQ + 4},  // float bge -> float blt
      {CEE_BNE_UN, CEE_BEQ},       {OP_IBEQ + 2, OP_IBEQ + 3},  // gt <-> le
      {OP_LBEQ + 6, OP_LBEQ + 9},  // ge.un <-> lt.un
  };
  for (const auto& row : rows) {
    EXPECT_EQ(vexa_reverse_branch_op(row[0]), row[1]);
    EXPECT_EQ(vexa_reverse_branch_op(row[1]), row[0]);
  }
}

TEST(CompileUnit, RegionOfATryIsTheHandlerThatHoldsIt) {
  Unit u;
  VexaExceptionClause clauses[3] = {};
  // The numbers are try offset and length, handler offset and length, then the filter offset.
  // Clause 0's finally covers 40 up to 60, and clause 2's filter block runs from 60 to its handler
  // at 70.
  clauses[0] = {VEXA_EXCEPTION_CLAUSE_FINALLY, 0, 40, 40, 20, {0}};
  clauses[1] = {VEXA_EXCEPTION_CLAUSE_NONE, 44, 4, 50, 6, {0}};   // try inside clause 0's finally
  clauses[2] = {VEXA_EXCEPTION_CLAUSE_FILTER, 0, 10, 70, 5, {60}};
  VexaMethodHeader header{};
  header.num_clauses = 3;
  header.clauses = clauses;
  u.cfg.header = &header;
  // A region holds the clause index plus one from bit 8 up, with the region kind and the clause
  // kind below. Clause 1's try starts at 44, inside 40 to 60, so the answer names clause 0 and its
  // finally.
  EXPECT_EQ(vexa_get_block_region_notry(&u.cfg, (2 << 8) | VEXA_REGION_TRY), (1 << 8) | VEXA_REGION_FINALLY | 2);
  // Clause 0's try starts at 0, which no handler or filter block covers, so the result is -1.
  EXPECT_EQ(vexa_get_block_region_notry(&u.cfg, (1 << 8) | VEXA_REGION_TRY), -1);
  // A region that is not a try already names its handler and comes back unchanged.
  EXPECT_EQ(vexa_get_block_region_notry(&u.cfg, (3 << 8) | VEXA_REGION_FILTER | 1), (3 << 8) | VEXA_REGION_FILTER | 1);
  EXPECT_EQ(vexa_get_block_region_notry(&u.cfg, -1), -1);
  clauses[1].try_offset = 62;  // now inside clause 2's filter block
  EXPECT_EQ(vexa_get_block_region_notry(&u.cfg, (2 << 8) | VEXA_REGION_TRY), (3 << 8) | VEXA_REGION_FILTER | 1);
  // The header and clauses are destroyed before u, which was declared first, so u must not keep a
  // pointer to them.
  u.cfg.header = nullptr;
}

TEST(CompileUnit, CodeBufferGrowsByDoublingWithSlack) {
  Unit u;
  u.cfg.code_size = 100;
  u.cfg.code_length = 80;
  u.cfg.native_code = static_cast<uint8_t*>(vexaeg_malloc(100));
  // 80 bytes used plus 10 requested would fit in 100, but with too little slack, so the size
  // becomes 2 * 100 + 16 = 216. Callers must go on writing at the returned pointer, since growing
  // may move the buffer.
  uint8_t* at = mini_realloc_code_slow(&u.cfg, 10);
  EXPECT_EQ(u.cfg.code_size, 216);
  EXPECT_EQ(at, u.cfg.native_code + 80);
  EXPECT_EQ(u.cfg.stat_code_reallocs, 1);
  mini_realloc_code_slow(&u.cfg, 10);  // fits now: no change
  EXPECT_EQ(u.cfg.code_size, 216);
  EXPECT_EQ(u.cfg.stat_code_reallocs, 1);
  vexaeg_g_free(u.cfg.native_code);
}

struct SlotVar {
  VexaType* type;
  int first_use, last_use;
  uint8_t flags;
};

// Frame offsets of variables with the given live ranges (liveness done).
std::vector<int32_t> place(Unit& u, const std::vector<SlotVar>& vars, uint32_t* size, uint32_t* align) {
  for (const SlotVar& v : vars) {
    VexaInst* var = vexa_compile_create_var(&u.cfg, v.type, OP_LOCAL);
    var->flags |= v.flags;
    // The live range belongs to the unit's variable table, and inst_c0 is the variable's index
    // there.
    u.cfg.vars[var->inst_c0].first_use = v.first_use;
    u.cfg.vars[var->inst_c0].last_use = v.last_use;
  }
  // The ranges were filled in by hand, so liveness is marked as done without running a pass.
  u.cfg.comp_done |= VEXA_COMP_LIVENESS;
  int32_t* offsets = vexa_allocate_stack_slots(&u.cfg, 0, size, align);
  // Offsets are indexed by variable number, so they match vars only if the unit had no variables
  // before this call.
  std::vector<int32_t> result(offsets, offsets + vars.size());
  vexaeg_g_free(offsets);
  return result;
}

TEST(CompileUnit, StackSlotsShareOnlyBetweenDisjointNonVolatileRanges) {
  VexaType* i4 = builtin(VEXA_TYPE_I4);
  uint32_t size = 0, align = 0;
  {
    Unit u;
    // The second range begins at 5, the very point where the first ends, and that still counts as
    // disjoint.
    auto offsets = place(u, {{i4, 0, 5, 0}, {i4, 5, 9, 0}}, &size, &align);
    EXPECT_EQ(offsets[0], offsets[1]) << "disjoint ranges share one slot";
    EXPECT_EQ(align, 8u);
  }
  {
    Unit u;
    // 0 to 5 and 6 to 9 do not touch, so the flag alone keeps the slots apart.
    auto offsets = place(u, {{i4, 0, 5, VEXA_INST_VOLATILE}, {i4, 6, 9, 0}}, &size, &align);
    EXPECT_NE(offsets[0], offsets[1]) << "a volatile variable never shares";
  }
  {
    Unit u;
    auto offsets = place(u, {{i4, 0, 5, 0}, {i4, 3, 9, 0}}, &size, &align);
    EXPECT_NE(offsets[0], offsets[1]) << "overlapping ranges";
  }
  {
    Unit u;
    u.cfg.disable_reuse_stack_slots = 1;
    auto offsets = place(u, {{i4, 0, 5, 0}, {i4, 6, 9, 0}}, &size, &align);
    EXPECT_NE(offsets[0], offsets[1]);
  }
}

TEST(CompileUnit, StructSlotsAreAlignedToEight) {
  VexaClass* triple = engine_test::fixture_class("E.Triple");
  ASSERT_NE(triple, nullptr);
  VexaType* type = m_class_get_byval_arg(triple);
  Unit u;
  uint32_t size = 0, align = 0;
  // All three ranges are equal, so nothing can share. The second struct starts at 12 rounded up to
  // 16 and ends at 28, and the integer follows at 32.
  auto offsets = place(u, {{type, 0, 9, 0}, {type, 0, 9, 0}, {builtin(VEXA_TYPE_I4), 0, 9, 0}}, &size, &align);
  EXPECT_EQ(offsets[0], 0);
  EXPECT_EQ(offsets[1], 16) << "12 bytes at alignment 4 occupy 16";
  EXPECT_EQ(offsets[2], 32);
  EXPECT_EQ(align, 8u);
}

}  // namespace
