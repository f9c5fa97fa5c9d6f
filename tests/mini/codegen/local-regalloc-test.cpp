// The local register allocator and its state: the edge cases of the
// allocation steps as IR text in, printer lines out (every result also passes
// the checker), the faults the checker found on generated blocks, the spill
// primitives on hand-made states, and the checker's own verdicts.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "mini/codegen/codegen-unit.h"
#include "mini/codegen/codegen.h"

namespace {

using namespace vexa_regalloc;

// Runs small blocks through the block-local register allocator and pins the registers, moves and
// spills it chooses. A row's text is parsed into a new Unit, allocated and printed, and the print
// is compared as a whole. The spill steps are tested on State instead, a hand-built register state
// whose owner tables, free masks and inserted instructions show the effect of one call. The
// checker is tested the other way round: a block is snapshotted, a chosen allocation is written
// into it and the verdict is read.
struct Row {
  const char* name;
  // Instructions only; run_rows puts the BB0 header in front, so a row is one block without
  // predecessors or successors.
  const char* in;
  const char* out;  // printer lines of the allocated block
};

// Rows do not influence each other, since each has its own Unit with its own spill slots. A row
// that fails to parse ends the table, because ASSERT_EQ returns from this function; a wrong
// allocation is reported and the next row still runs.
void run_rows(const Row* rows, size_t n) {
  for (size_t i = 0; i < n; i++) {
    codegen_test::Unit u;
    ASSERT_EQ(u.parse_blocks(std::string("BB0: in() out()\n") + rows[i].in), "") << rows[i].name;
    EXPECT_EQ(u.allocate(u.cfg.bb_entry), "") << rows[i].name;
    EXPECT_EQ(u.print(u.cfg.bb_entry), rows[i].out) << rows[i].name;
  }
}

// H5 prints as %rbp. The rows themselves store only to [H5-8] and [H5-16], printed as 0x...f8 and
// 0x...f0, so an access to 0x...b8 (-72) or 0x...b0 (-80) in the expected text is a spill slot the
// allocator added.
TEST(LocalRegalloc, EdgeCases) {
  // The row with two counts shows the spill pattern. The 9 is made in RDX and parked at -80 while
  // RCX holds 3 for the first shift, whose result 1 << 3 = 8 is parked at -72. RCX is then loaded
  // with 9 for the second shift, 1 << 9 = 512 in RAX, and afterwards with the 8 for its store.
  static const Row rows[] = {
      {"shift count takes RCX directly",
       "  R16 <- iconst 1\n  R17 <- iconst 3\n  R18 <- long_shl R16 R17\n  [H5-8] <- store_membase_reg R18\n",
       " iconst %rax <- [1]\n"
       " iconst %rcx <- [3]\n"
       " long_shl %rax <- %rax %rcx clobbers: 1\n"
       " store_membase_reg [%rbp + 0xfffffffffffffff8] <- %rax\n"},
      {"count used later stays in RCX",
       "  R16 <- iconst 1\n  R17 <- iconst 3\n  R18 <- long_shl R16 R17\n  [H5-8] <- store_membase_reg R17\n"
       "  [H5-16] <- store_membase_reg R18\n",
       " iconst %rax <- [1]\n"
       " iconst %rcx <- [3]\n"
       " long_shl %rax <- %rax %rcx clobbers: 1\n"
       " store_membase_reg [%rbp + 0xfffffffffffffff8] <- %rcx\n"
       " store_membase_reg [%rbp + 0xfffffffffffffff0] <- %rax\n"},
      {"RCX held by another count: that one is reloaded after the shift",
       "  R16 <- iconst 1\n  R17 <- iconst 3\n  R19 <- iconst 9\n  R18 <- long_shl R16 R17\n  R20 <- long_shl R16 R19\n"
       "  [H5-8] <- store_membase_reg R18\n  [H5-16] <- store_membase_reg R20\n",
       " iconst %rax <- [1]\n"
       " iconst %rcx <- [3]\n"
       " iconst %rdx <- [9]\n"
       " store_membase_reg [%rbp + 0xffffffffffffffb0] <- %rdx\n"
       " move %rdx <- %rax\n"
       " long_shl %rdx <- %rdx %rcx clobbers: 1\n"
       " store_membase_reg [%rbp + 0xffffffffffffffb8] <- %rdx\n"
       " load_membase %rcx <- [%rbp + 0xffffffffffffffb0]\n"
       " long_shl %rax <- %rax %rcx clobbers: 1\n"
       " load_membase %rcx <- [%rbp + 0xffffffffffffffb8]\n"
       " store_membase_reg [%rbp + 0xfffffffffffffff8] <- %rcx\n"
       " store_membase_reg [%rbp + 0xfffffffffffffff0] <- %rax\n"},
      {"count held in another register, RCX free: copied into RCX",
       "  R16 <- iconst 1\n  R17 <- iconst 3\n  R18 <- long_shl R16 R17\n  generic_class_init R17\n"
       "  [H5-8] <- store_membase_reg R18\n",
       " iconst %rax <- [1]\n"
       " iconst %rdi <- [3]\n"
       " move %rcx <- %rdi\n"
       " long_shl %rax <- %rax %rcx clobbers: 1\n"
       " store_membase_reg [%rbp + 0xffffffffffffffb8] <- %rax\n"
       " generic_class_init %rdi clobbers: c\n"
       " load_membase %rax <- [%rbp + 0xffffffffffffffb8]\n"
       " store_membase_reg [%rbp + 0xfffffffffffffff8] <- %rax\n"},
      {"count held in another register, RCX taken by the destination: both move",
       "  R16 <- iconst 1\n  R17 <- iconst 3\n  R18 <- long_shl R16 R17\n  R19 <- int_div R17 R16\n"
       "  [H5-8] <- store_membase_reg R18\n  [H5-16] <- store_membase_reg R19\n",
       " iconst %rsi <- [1]\n"
       " iconst %rcx <- [3]\n"
       " store_membase_reg [%rbp + 0xffffffffffffffb8] <- %rcx\n"
       " move %rdx <- %rsi\n"
       " long_shl %rdx <- %rdx %rcx clobbers: 1\n"
       " move %rcx <- %rdx\n"
       " load_membase %rax <- [%rbp + 0xffffffffffffffb8]\n"
       " int_div %rax <- %rax %rsi clobbers: d\n"
       " store_membase_reg [%rbp + 0xfffffffffffffff8] <- %rcx\n"
       " store_membase_reg [%rbp + 0xfffffffffffffff0] <- %rax\n"},
      {"destination in RCX, count needs RCX: new destination copied back",
       "  R16 <- iconst 1\n  R17 <- iconst 3\n  R18 <- long_shl R16 R17\n  R19 <- long_shl R16 R18\n"
       "  [H5-8] <- store_membase_reg R19\n",
       " iconst %rax <- [1]\n"
       " iconst %rcx <- [3]\n"
       " move %rdx <- %rax\n"
       " long_shl %rdx <- %rdx %rcx clobbers: 1\n"
       " move %rcx <- %rdx\n"
       " long_shl %rax <- %rax %rcx clobbers: 1\n"
       " store_membase_reg [%rbp + 0xfffffffffffffff8] <- %rax\n"},
      {"division spills the value living in RDX",
       "  R16 <- iconst 100\n  R17 <- iconst 7\n  R20 <- iconst 5\n  R18 <- int_div R16 R17\n  H2 <- move R20\n"
       "  [H5-8] <- store_membase_reg R18\n",
       " iconst %rax <- [100]\n"
       " iconst %rcx <- [7]\n"
       " iconst %rdx <- [5]\n"
       " store_membase_reg [%rbp + 0xffffffffffffffb8] <- %rdx\n"
       " int_div %rax <- %rax %rcx clobbers: d\n"
       " load_membase %rdx <- [%rbp + 0xffffffffffffffb8]\n"
       " move %rdx <- %rdx\n"
       " store_membase_reg [%rbp + 0xfffffffffffffff8] <- %rax\n"},
      {"floating point: XMM registers, two-address",
       "  R16 <- r8const 1\n  R17 <- r8const 2\n  R18 <- float_add R16 R17\n  [H5-8] <- storer8_membase_reg R18\n",
       " r8const s:xmm0 <- [1.000000]\n"
       " r8const s:xmm1 <- [2.000000]\n"
       " float_add s:xmm0 <- s:xmm0 s:xmm1 clobbers: 1\n"
       " storer8_membase_reg [%rbp + 0xfffffffffffffff8] <- s:xmm0\n"},
      {"division: dividend in RAX, result copied out, divisor never RDX",
       "  R16 <- iconst 100\n  R17 <- iconst 7\n  R18 <- int_div R16 R17\n  R19 <- iconst 1\n"
       "  [H5-8] <- store_membase_reg R18\n  [H5-16] <- store_membase_reg R19\n",
       " iconst %rax <- [100]\n"
       " iconst %rcx <- [7]\n"
       " int_div %rax <- %rax %rcx clobbers: d\n"
       " move %rcx <- %rax\n"
       " iconst %rax <- [1]\n"
       " store_membase_reg [%rbp + 0xfffffffffffffff8] <- %rcx\n"
       " store_membase_reg [%rbp + 0xfffffffffffffff0] <- %rax\n"},
      {"call: arguments pinned, result in RAX",
       "  R16 <- iconst 1\n  R17 <- move R16\n  R18 <- iconst 2\n  R19 <- call arg=H7:R17\n"
       "  [H5-8] <- store_membase_reg R18\n  [H5-16] <- store_membase_reg R19\n",
       " iconst %rdi <- [1]\n"
       " move %rdi <- %rdi\n"
       " iconst %rax <- [2]\n"
       " store_membase_reg [%rbp + 0xffffffffffffffb8] <- %rax\n"
       " call %rax <- [%rdi <- R17] clobbers: c\n"
       " load_membase %rcx <- [%rbp + 0xffffffffffffffb8]\n"
       " store_membase_reg [%rbp + 0xfffffffffffffff8] <- %rcx\n"
       " store_membase_reg [%rbp + 0xfffffffffffffff0] <- %rax\n"},
      {"move into a free register: source allocated there",
       "  R16 <- iconst 1\n  H2 <- move R16\n", " iconst %rdx <- [1]\n"
       " move %rdx <- %rdx\n"},
      {"two-address with the destination as second source",
       "  R16 <- iconst 1\n  R17 <- iconst 2\n  R17 <- int_add R16 R17\n  [H5-8] <- store_membase_reg R17\n",
       " iconst %rax <- [1]\n"
       " iconst %rcx <- [2]\n"
       " int_add %rax <- %rax %rcx clobbers: 1\n"
       " store_membase_reg [%rbp + 0xfffffffffffffff8] <- %rax\n"},
      {"compare-and-swap: comparand alone in RAX",
       "  R16 <- iconst 1\n  R17 <- iconst 2\n  R18 <- iconst 3\n  R19 <- atomic_cas_i4 [R16+0] R17 R18\n"
       "  [H5-8] <- store_membase_reg R19\n",
       " iconst %rcx <- [1]\n"
       " iconst %rdx <- [2]\n"
       " iconst %rax <- [3]\n"
       " atomic_cas_i4 %rax <- [%rcx + 0x0] %rdx %rax\n"
       " store_membase_reg [%rbp + 0xfffffffffffffff8] <- %rax\n"},
      // Found by the checker on generated blocks: a shift whose destination
      // is its count, a compare-and-swap whose base is its comparand, and a
      // dividend copied from a register the divisor's spill then took.
      {"shift into its own count",
       "  R16 <- iconst 1\n  R17 <- iconst 3\n  R17 <- long_shr_un R16 R17\n  [H5-8] <- store_membase_reg R17\n",
       " iconst %rax <- [1]\n"
       " iconst %rcx <- [3]\n"
       " long_shr_un %rax <- %rax %rcx clobbers: 1\n"
       " move %rax <- %rax\n"
       " store_membase_reg [%rbp + 0xfffffffffffffff8] <- %rax\n"},
      {"base that is also the comparand",
       "  R16 <- iconst 1\n  R17 <- iconst 2\n  R18 <- atomic_cas_i8 [R16+0] R17 R16\n"
       "  [H5-8] <- store_membase_reg R18\n  [H5-16] <- store_membase_reg R16\n",
       " iconst %rcx <- [1]\n"
       " iconst %rdx <- [2]\n"
       " store_membase_reg [%rbp + 0xffffffffffffffb8] <- %rcx\n"
       " move %rax <- %rcx\n"
       " atomic_cas_i8 %rax <- [%rcx + 0x0] %rdx %rax\n"
       " move %rcx <- %rax\n"
       " load_membase %rax <- [%rbp + 0xffffffffffffffb8]\n"
       " store_membase_reg [%rbp + 0xfffffffffffffff8] <- %rcx\n"
       " store_membase_reg [%rbp + 0xfffffffffffffff0] <- %rax\n"},
  };
  run_rows(rows, std::size(rows));
}

// Nine values live at once: more than the eight allocatable registers.
TEST(LocalRegalloc, PressureSpillsAndReloads) {
  std::string text = "BB0: in() out()\n";
  // R16 to R25 receive the constants 0 to 9. The stores at the end read them again, so all ten are
  // live when the division is reached.
  for (int i = 0; i < 10; i++)
    text += "  R" + std::to_string(16 + i) + " <- iconst " + std::to_string(i) + "\n";
  // The division adds fixed demands to the pressure: its dividend and quotient go through RAX and
  // it overwrites RDX. The result is numbered R26, next after the constants, so the store loop
  // reaches it too.
  text += "  R26 <- int_div R16 R17\n";
  // Runs one step further than the first loop: i = 10 stores the quotient R26 at [H5-88]. Without
  // these reads the values would be dead after the division and nothing would have to be spilled.
  for (int i = 0; i <= 10; i++)
    text += "  [H5-" + std::to_string(8 * (i + 1)) + "] <- store_membase_reg R" + std::to_string(16 + i) + "\n";
  codegen_test::Unit u;
  ASSERT_EQ(u.parse_blocks(text), "");
  EXPECT_EQ(u.allocate(u.cfg.bb_entry), "");
  // Asks only that something was spilled. The number of slots and the victims are left open, so
  // another choice of victims does not fail the test.
  EXPECT_GT(u.cfg.spill_count, 0);
}

// XMM registers that variables hold across blocks are never handed out, not
// under pressure (twelve doubles live, eight registers left) and not around a
// call; the operands that name the variables' registers keep them.
TEST(LocalRegalloc, GlobalXmmRegistersStayWithTheirVariables) {
  std::string text = "BB0: in() out()\n";
  for (int i = 0; i < 12; i++)
    text += "  R" + std::to_string(16 + i) + " <- r8const " + std::to_string(i) + "\n";
  // The add reads XMM9 and the fmove writes XMM10, both registers of variables, so these two names
  // must survive in the output. The call follows while R16 to R27 are still waiting for their
  // stores.
  text += "  R28 <- float_add R16 H9\n  H10 <- fmove R28\n  R29 <- call\n";
  // These reads come after the call and so keep the twelve doubles live across it.
  for (int i = 0; i < 12; i++)
    text += "  [H5-" + std::to_string(8 * (i + 1)) + "] <- storer8_membase_reg R" + std::to_string(16 + i) + "\n";
  codegen_test::Unit u;
  ASSERT_EQ(u.parse_blocks(text), "");
  // The register state has to exist before the allocation, because the mask of reserved registers
  // is set in it.
  u.cfg.regstate = vexa_regstate_new();
  static_cast<VexaRegState*>(u.cfg.regstate)->global_xmm_mask = 0x7f00;  // XMM8-XMM14
  EXPECT_EQ(u.allocate(u.cfg.bb_entry), "");
  EXPECT_GT(u.cfg.spill_count, 0);
  std::string out = u.print(u.cfg.bb_entry);
  // Matches XMM8 to XMM14 only. XMM1 lacks the second digit and XMM15 is outside 0 to 4, so
  // neither is counted.
  std::regex global_xmm("s:xmm(8|9|1[0-4])\\b");
  std::set<std::string> named;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), global_xmm); it != std::sregex_iterator(); ++it)
    named.insert(it->str());
  // Equality checks both directions: an extra name means a variable's register was handed out, a
  // missing one means an operand that named such a register was changed.
  EXPECT_EQ(named, (std::set<std::string>{"s:xmm9", "s:xmm10"})) << out;
}

// A block without instructions has a null code list. The allocator must accept that and leave it
// null.
TEST(LocalRegalloc, EmptyBlockUntouched) {
  codegen_test::Unit u;
  ASSERT_EQ(u.parse_blocks("BB0: in() out()\n"), "");
  vexa_local_regalloc(&u.cfg, u.cfg.bb_entry);
  EXPECT_EQ(u.cfg.bb_entry->code, nullptr);
}

// R16 is read although nothing in the block writes it. The allocator works within one block, so it
// has no place to take the value from and stops at an assertion.
TEST(LocalRegallocDeathTest, ReadBeforeWrite) {
  codegen_test::Unit u;
  ASSERT_EQ(u.parse_blocks("BB0: in() out()\n  R17 <- move R16\n"), "");
  // The pattern is a regular expression matched against the error output of the dying process,
  // hence the escaped brackets.
  EXPECT_DEATH(vexa_local_regalloc(&u.cfg, u.cfg.bb_entry), "reginfo \\[sreg\\].born_in > 0");
}

// A state with every register free and a unit around it.
struct State : codegen_test::Unit {
  // The same object as cfg.regstate, typed, so that the tests can read it directly.
  VexaRegState* rs;
  // The entry block; its single nop is the point after which the spill code is inserted.
  VexaBasicBlock* bb;
  // Uses EXPECT_EQ because gtest's fatal assertions cannot be used in a constructor.
  State() {
    EXPECT_EQ(parse_blocks("BB0: in() out()\n  nop\n"), "");
    bb = cfg.bb_entry;
    cfg.regstate = rs = vexa_regstate_new();
    // Bounds the vreg numbers a test may use: 40, 41 and 50 below all lie under 256.
    rs->vreg_to_hreg_size = 256;
    rs->vreg_to_hreg = (int32_t*)vexaeg_malloc0(256 * sizeof(int32_t));
    // The owner entries point at arrays inside the same state, so a test may read either view.
    // Only the three banks used here are wired up.
    rs->owner[0] = rs->int_owner;
    rs->owner[1] = rs->double_owner;
    rs->owner[4] = rs->simd_owner;
    // The integer registers are tracked in a mask of their own, in addition to the free_mask
    // entries filled below. ReloadsFollowInCreationOrder expects to find this full set again at
    // its end.
    rs->int_free_mask = kIntAllocatable;
    for (int b = 0; b < VEXA_NUM_REGBANKS; b++)
      rs->free_mask[b] = regbank_callee_regs[b];
  }
};

// The double and SIMD banks are two views of the same XMM registers, so taking or freeing a
// register in one must show in the other.
TEST(RegState, XmmBanksMirror) {
  State s;
  assign_reg(&s.cfg, s.rs, 40, 3, VEXA_REG_SIMD);
  // The double bank records -2, a marker that cannot be a vreg number, because the real owner,
  // vreg 40, is kept in the SIMD bank.
  EXPECT_EQ(s.rs->double_owner[3], -2);
  EXPECT_FALSE(is_free(s.rs, 3, VEXA_REG_DOUBLE));
  // A forced spill found through the double bank spills the SIMD owner.
  VexaInst* last = s.bb->code;
  // Asks through the double bank for a register that a SIMD value holds. The call moves `last` on
  // to the instruction it inserted.
  free_up_hreg(&s.cfg, s.bb, &last, 3, VEXA_REG_DOUBLE);
  // The reload has to be the full-width SIMD load; a double load would bring back only 8 of the 16
  // bytes.
  EXPECT_EQ(last->opcode, OP_LOADX_MEMBASE);
  // Values below -1 stand for a spill slot instead of a register.
  EXPECT_LT(s.rs->vreg_to_hreg[40], -1);
  EXPECT_TRUE(is_free(s.rs, 3, VEXA_REG_DOUBLE));
  EXPECT_TRUE(is_free(s.rs, 3, VEXA_REG_SIMD));
  // The marker must be cleared together with the owner, or the register would still look taken
  // from the double side.
  EXPECT_EQ(s.rs->double_owner[3], 0);
}

// The store is requested for the integer bank, but vreg 40 is marked as a reference, so its slot
// must come from the reference bank's table, and a GC mark must follow.
TEST(RegState, ReferenceSlotAndGcMark) {
  State s;
  s.cfg.compute_gc_maps = 1;
  // Has to come before the store is created, since the choice of slot depends on the mark.
  vexa_mark_vreg_as_ref(&s.cfg, 40);
  VexaInst* last = s.bb->code;
  create_spilled_store(&s.cfg, s.bb, 1, 0, 40, &last, s.bb->code, nullptr, VEXA_REG_INT);
  ASSERT_EQ(last->opcode, OP_STORE_MEMBASE_REG);
  EXPECT_EQ(last->inst_offset, s.cfg.spill_info[VEXA_REG_REF][1]);
  ASSERT_NE(last->next, nullptr);
  // The mark stands after the store: until the store has run, the slot does not hold the
  // reference.
  EXPECT_EQ(last->next->opcode, OP_GC_SPILL_SLOT_LIVENESS_DEF);
  // Slot number and bank together name the entry used above, spill_info[VEXA_REG_REF][1].
  EXPECT_EQ(last->next->inst_c0, 1);
  EXPECT_EQ(last->next->inst_c1, VEXA_REG_REF);
}

// With slots growing up, 20 is rounded to 24 for a word, which ends at 32, and to 32 for a 16-byte
// SIMD slot, which ends at 48. Growing down, the new stack offset is negated to give the slot's
// offset: -32 and -48.
TEST(RegState, SpillSlotOffsets) {
  struct Case {
    int32_t stack_offset;
    bool up;
    int bank;
    int32_t offset, stack_after;
  };
  const Case cases[] = {
      {20, false, VEXA_REG_SIMD, -48, 48},
      {20, false, VEXA_REG_INT, -32, 32},
      {20, true, VEXA_REG_INT, 24, 32},
      {20, true, VEXA_REG_SIMD, 32, 48},
  };
  for (const Case& c : cases) {
    codegen_test::Unit u;
    u.cfg.stack_offset = c.stack_offset;
    u.cfg.flags = c.up ? VEXA_CFG_FLAG_SPILL_UP : 0;
    EXPECT_EQ(vexa_spillvar_offset(&u.cfg, 1, c.bank), c.offset);
    EXPECT_EQ(u.cfg.stack_offset, c.stack_after);
    // Asking again must return the recorded offset and not take more stack.
    EXPECT_EQ(vexa_spillvar_offset(&u.cfg, 1, c.bank), c.offset) << "placed once";
    EXPECT_EQ(u.cfg.spill_info_len[c.bank], 16);
    // Slot 40 fits neither 16 nor 32 entries, so the table grows to 64. This call places a slot of
    // its own, which is why stack_offset is checked before it.
    vexa_spillvar_offset(&u.cfg, 40, c.bank);
    EXPECT_EQ(u.cfg.spill_info_len[c.bank], 64);
    EXPECT_EQ(u.cfg.spill_info[c.bank][1], c.offset) << "kept when the table grows";
  }
}

TEST(RegState, ReloadsFollowInCreationOrder) {
  State s;
  assign_reg(&s.cfg, s.rs, 40, 0, VEXA_REG_INT);
  assign_reg(&s.cfg, s.rs, 41, 1, VEXA_REG_INT);
  VexaInst* ins = s.bb->code;
  // `ins` stays on the nop while `last` moves along with each insertion.
  VexaInst* last = ins;
  // Both calls share `last`, so the second reload lands behind the first. Inserting each directly
  // after the nop would reverse them.
  spill_vreg(&s.cfg, s.bb, &last, 40, VEXA_REG_INT);
  spill_vreg(&s.cfg, s.bb, &last, 41, VEXA_REG_INT);
  ASSERT_NE(ins->next, nullptr);
  EXPECT_EQ(ins->next->dreg, 0);
  EXPECT_EQ(ins->next->next->dreg, 1);
  // The first spilled vreg reads -2 and the second -3, so the two have different slots and neither
  // value can be taken for a hard register.
  EXPECT_EQ(s.rs->vreg_to_hreg[40], -2);
  EXPECT_EQ(s.rs->vreg_to_hreg[41], -3);
  EXPECT_EQ(s.rs->int_free_mask, kIntAllocatable);
}

// The mask 0x3 permits registers 0 and 1 only, and the instruction reads both. Spilling either
// would destroy an operand, so no candidate is left and the assertion must fire.
TEST(RegStateDeathTest, NoVictimOutsideTheInstruction) {
  State s;
  VexaInst* ins = s.bb->code;
  ins->opcode = OP_LADD;
  ins->dreg = 0;
  ins->sreg1 = 0;
  ins->sreg2 = 1;
  VexaInst* last = ins;
  EXPECT_DEATH(get_register_spilling(&s.cfg, s.bb, &last, ins, 0x3ull, 50, VEXA_REG_INT),
               "regmask");
}

TEST(RegState, OutArgumentLists) {
  codegen_test::Unit u;
  VexaCallInst* call = vexa_call_inst_new(&u.cfg, OP_CALL);
  vexa_call_inst_add_outarg_reg(&u.cfg, call, 20, 7, VEXA_REG_INT);
  vexa_call_inst_add_outarg_reg(&u.cfg, call, 21, 6, VEXA_REG_INT);
  vexa_call_inst_add_outarg_reg(&u.cfg, call, 22, 0, VEXA_REG_DOUBLE);
  ASSERT_NE(call->out_ireg_args, nullptr);
  // One word holds both numbers: the vreg in the low 24 bits and the hard register above them. For
  // vreg 20 in register 7 that is 20 + 117440512 = 117440532.
  EXPECT_EQ(call->out_ireg_args->value, 20u + (7u << 24));
  EXPECT_EQ(call->out_ireg_args->next->value, 21u + (6u << 24));
  // Register 0 adds nothing, so the packed word equals the vreg number.
  EXPECT_EQ(call->out_freg_args->value, 22u);
  // One bit per register: 128 for register 7 and 64 for register 6.
  EXPECT_EQ(call->used_iregs, (1u << 7) | (1u << 6));
  EXPECT_EQ(call->used_fregs, 1u);
  // Numbers below VEXA_MAX_IREGS are hard registers; an outgoing argument has to be given as a
  // vreg.
  EXPECT_DEATH(vexa_call_inst_add_outarg_reg(&u.cfg, call, 3, 7, VEXA_REG_INT), "vreg >= VEXA_MAX_IREGS");
}

// The checker names what an operand holds when an allocation is wrong.
TEST(RegallocChecker, FindsWrongAllocations) {
  struct Case {
    const char* name;
    const char* after;  // the block after a (broken) allocation
    // Part of the expected message, or empty when the allocation must be accepted.
    const char* fault;
  };
  const char* before = "BB0: in() out()\n  R16 <- iconst 1\n  R17 <- iconst 2\n  R18 <- int_add R16 R17\n"
                       "  [H5-8] <- store_membase_reg R18\n";
  // In the swapped row H1 holds R17 where the first operand should be R16. The sum would be 3
  // either way, but the checker compares which value each operand holds, not the arithmetic
  // result.
  const Case cases[] = {
      {"right", "  H0 <- iconst 1\n  H1 <- iconst 2\n  H0 <- int_add H0 H1\n  [H5-8] <- store_membase_reg H0\n", ""},
      {"sources swapped", "  H0 <- iconst 1\n  H1 <- iconst 2\n  H1 <- int_add H1 H0\n  [H5-8] <- store_membase_reg H1\n",
       "source 1 holds R17"},
      {"clobbered by a call", "  H0 <- iconst 1\n  H1 <- iconst 2\n  voidcall\n  H0 <- int_add H0 H1\n"
       "  [H5-8] <- store_membase_reg H0\n",
       "the allocator inserted an instruction"},
      {"not two-address", "  H0 <- iconst 1\n  H1 <- iconst 2\n  H2 <- int_add H0 H1\n  [H5-8] <- store_membase_reg H2\n",
       "destination is not its first source"},
      {"global register overwritten", "  H3 <- iconst 1\n  H1 <- iconst 2\n  H3 <- int_add H3 H1\n"
       "  [H5-8] <- store_membase_reg H3\n",
       "at the end %rbx"},
  };
  for (const Case& c : cases) {
    codegen_test::Unit u;
    ASSERT_EQ(u.parse_blocks(before), "");
    VexaBasicBlock* bb = u.cfg.bb_entry;
    // Must be taken before the rewrite, as it records the block in terms of vregs, against which
    // the hard registers are judged.
    VexaRegallocSnapshot* snap = vexa_regalloc_snapshot(&u.cfg, bb);
    // Rewrite the block's instructions in place from the "after" text.
    codegen_test::Unit w;
    ASSERT_EQ(w.parse_blocks(std::string("BB0: in() out()\n") + c.after), "") << c.name;
    VexaInst* src = w.cfg.bb_entry->code;
    VexaInst* ins = bb->code;
    // Both lists advance in step, so apart from the call, an "after" text needs the same
    // instructions in the same order as `before`.
    for (; src; src = src->next) {
      if (src->opcode == OP_VOIDCALL) {  // an instruction the allocator never makes
        VexaInst* extra = &vexa_call_inst_new(&u.cfg, OP_VOIDCALL)->inst;
        // The call has no counterpart in `before`, so it is inserted and `ins` stays where it is
        // for the next source instruction.
        vexa_bblock_insert_before_ins(bb, ins, extra);
        continue;
      }
      // Only the registers are copied; opcodes, constants and offsets remain those of the original
      // block.
      ins->dreg = src->dreg;
      ins->sreg1 = src->sreg1;
      ins->sreg2 = src->sreg2;
      ins = ins->next;
    }
    std::string fault = u.take(vexa_regalloc_check(&u.cfg, bb, snap));
    // The empty case needs an exact comparison: find("") succeeds on any text and would let a
    // fault through.
    if (!*c.fault)
      EXPECT_EQ(fault, "") << c.name;
    else
      EXPECT_NE(fault.find(c.fault), std::string::npos) << c.name << ": " << fault;
  }
}

// A compare is immediately followed by the instruction that reads its flags.
TEST(IrVerifier, CompareAndConsumerAdjacent) {
  struct Case {
    const char* block;
    bool ok;
  };
  // A sequence point may stand between the two, but a constant may not: loading zero can become a
  // xor, which overwrites the flags. A compare that ends the block without a reader is refused as
  // well.
  const Case cases[] = {
      {"  icompare R16 R16\n  R17 <- int_ceq\n", true},
      {"  icompare R16 R16\n  il_seq_point il=0\n  R17 <- int_ceq\n", true},
      {"  icompare R16 R16\n  R18 <- iconst 0\n  R17 <- int_ceq\n", false},
      {"  icompare R16 R16\n", false},
      {"  amd64_test_null R16\n  cond_exc_eq ArithmeticException\n", true},
  };
  for (const Case& c : cases) {
    codegen_test::Unit u;
    // R16 is defined first so that the compare reads a value written in the block.
    ASSERT_EQ(u.parse_blocks(std::string("BB0: in() out()\n  R16 <- iconst 1\n") + c.block), "") << c.block;
    std::string v = u.verify();
    EXPECT_EQ(v.empty(), c.ok) << c.block << v;
  }
}

}  // namespace
