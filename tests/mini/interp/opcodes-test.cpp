// The opcode table: numbering, operand counts and lengths at the edges of
// every group, the enumerator naming rule, and the instruction walker.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "mini/interp/interp-opcodes.h"

namespace {

// `number` is a literal while `opcode` is the enumerator, so an opcode inserted or removed earlier
// in the table shows as a mismatch. Lengths count 16-bit slots including the opcode itself. Switch
// has length 0 because its real length depends on its number of cases.
struct Row {
  int number;
  int opcode;
  const char* name;
  int length;
  int sources;
  int destinations;
  InterpOpArgType kind;
};

// First and last opcode of groups, and opcodes whose lengths differ from
// their neighbours'.
const Row kRows[] = {
    {0, VINT_NIY, "niy", 1, 0, 0, InterpOpArgNone},
    {3, VINT_RET, "ret", 2, 1, 0, InterpOpArgNone},
    {5, VINT_RET_VT, "ret.vt", 3, 1, 0, InterpOpArgI16},
    {13, VINT_LDC_I4_M1, "ldc.i4.m1", 2, 0, 1, InterpOpArgNone},
    {27, VINT_LDC_I8, "ldc.i8", 6, 0, 1, InterpOpArgI64},
    {29, VINT_LDC_R8, "ldc.r8", 6, 0, 1, InterpOpArgR8},
    {68, VINT_LDSFLD_W, "ldsfld.w", 8, 0, 1, InterpOpArgTwoU32},
    {93, VINT_MOV_8_4, "mov.8.4", 9, 0, 0, InterpOpArgMovePairs4},
    {136, VINT_BR, "br", 3, 0, 0, InterpOpArgBranch},
    {141, VINT_CALL_HANDLER_S, "call_handler.s", 3, 0, 0, InterpOpArgShortBranch},
    {155, VINT_BEQ_I4, "beq.i4", 5, 2, 0, InterpOpArgBranch},
    {194, VINT_BLT_UN_R8, "blt.un.r8", 5, 2, 0, InterpOpArgBranch},
    {234, VINT_BLT_UN_R8_S, "blt.un.r8.s", 4, 2, 0, InterpOpArgShortBranch},
    {259, VINT_BEQ_I4_IMM_SP, "beq.i4.imm.sp", 4, 1, 0, InterpOpArgU16ShortBranch},
    {279, VINT_SWITCH, "switch", 0, 1, 0, InterpOpArgSwitch},
    {351, VINT_ADD_I4, "add.i4", 4, 2, 1, InterpOpArgNone},
    {371, VINT_ADD_OVF_UN_I4, "add.ovf.un.i4", 4, 2, 1, InterpOpArgNone},
    {434, VINT_CLT_UN_R8, "clt.un.r8", 4, 2, 1, InterpOpArgNone},
    {515, VINT_CEQ0_I4, "ceq0.i4", 3, 1, 1, InterpOpArgNone},
    {546, VINT_CALLI_NAT, "calli.nat", 8, 2, 1, InterpOpArgTwoU16},
    {559, VINT_VEXA_INTERLOCKED_XCHG_I8, "vexa_interlocked.xchg.i8", 4, 2, 1, InterpOpArgNone},
    {566, VINT_SDB_BREAKPOINT, "sdb_breakpoint", 1, 0, 0, InterpOpArgNone},
    {568, VINT_ASIN, "asin", 3, 1, 1, InterpOpArgNone},
    {589, VINT_ATAN2, "atan2", 4, 2, 1, InterpOpArgNone},
    {594, VINT_FMA, "fma", 5, 3, 1, InterpOpArgNone},
    {595, VINT_ASINF, "asinf", 3, 1, 1, InterpOpArgNone},
    {621, VINT_FMAF, "fmaf", 5, 3, 1, InterpOpArgNone},
    {623, VINT_PROF_EXIT, "prof_exit", 5, 1, 0, InterpOpArgU16U32},
    {640, VINT_SIMD_V128_LDC, "simd_v128_ldc", 10, 0, 1, InterpOpArgNone},
    {661, VINT_METADATA_UPDATE_LDFLDA, "metadata_update.ldflda", 5, 1, 1, InterpOpArgTwoU16},
    {662, VINT_NOP, "nop", 1, 0, 0, InterpOpArgNone},
    {663, VINT_DEF, "def", 2, 0, 1, InterpOpArgNone},
    {668, VINT_MOV_DST_OFF, "mov.dst.off", 6, 1, 1, InterpOpArgTwoU16},
};

TEST(InterpOpcodes, GroupEdgesHaveTheirNumbersAndShapes) {
  // One past the last opcode, mov.dst.off at 668. It is also the bound of the loops over the
  // tables below.
  EXPECT_EQ(VINT_LASTOP, 669);
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.opcode, row.number);
    EXPECT_STREQ(vexa_interp_opname(row.opcode), row.name);
    EXPECT_EQ(vexa_interp_oplen[row.opcode], row.length);
    EXPECT_EQ(vexa_interp_op_sregs[row.opcode], row.sources);
    EXPECT_EQ(vexa_interp_op_dregs[row.opcode], row.destinations);
    EXPECT_EQ(vexa_interp_opargtype[row.opcode], row.kind);
  }
}

// The enumerator is VINT_ and the name upper-cased with '.' made '_'.
TEST(InterpOpcodes, NamesAreUniqueAndFollowTheEnumeratorRule) {
  std::set<std::string> names;
  for (int op = 0; op < VINT_LASTOP; op++) {
    std::string name = vexa_interp_opname(op);
    EXPECT_FALSE(name.empty()) << op;
    // insert reports false in `second` when the name is already present, which catches duplicates.
    EXPECT_TRUE(names.insert(name).second) << name;
  }
  // These names keep underscores of their own, so an enumerator alone does not tell which of its
  // underscores stand for dots. In the last one only the final underscore does.
  EXPECT_STREQ(vexa_interp_opname(VINT_SDB_SEQ_POINT), "sdb_seq_point");
  EXPECT_STREQ(vexa_interp_opname(VINT_VEXA_RETHROW), "vexa_rethrow");
  EXPECT_STREQ(vexa_interp_opname(VINT_LDIND_OFF_ADD_MUL_IMM_I8), "ldind_off_add_mul_imm.i8");
}

// Data-slot width each layout kind shows.
int shown_width(int kind) {
  // Widths are in 16-bit slots: a 32-bit value takes two, a 64-bit value four and each move pair
  // two. Kinds that fall to the default, such as InterpOpArgNone, count as showing no data.
  switch (kind) {
    case InterpOpArgI16:
    case InterpOpArgU16:
    case InterpOpArgShortBranch:
    case InterpOpArgMethod:
    case InterpOpArgClass:
    case InterpOpArgVTable: return 1;
    case InterpOpArgI32:
    case InterpOpArgR4:
    case InterpOpArgBranch:
    case InterpOpArgTwoU16:
    case InterpOpArgU16ShortBranch: return 2;
    case InterpOpArgU16U32: return 3;
    case InterpOpArgI64:
    case InterpOpArgR8:
    case InterpOpArgTwoU32:
    case InterpOpArgMovePairs2: return 4;
    case InterpOpArgMovePairs3: return 6;
    case InterpOpArgMovePairs4: return 8;
    default: return 0;
  }
}

// An instruction holds its opcode, operands and the data its kind shows;
// four opcodes carry fewer slots than their kind shows (the dumper leaves
// their data out).
TEST(InterpOpcodes, LengthsHoldOperandsAndShownData) {
  std::set<int> short_of_kind;
  for (int op = 0; op < VINT_LASTOP; op++) {
    // Its table length is 0, so the comparison would be meaningless. The walker test covers it.
    if (op == VINT_SWITCH) continue;
    // The leading 1 is the opcode slot. For beq.i4 this gives 1 + 0 + 2 + 2 = 5, its exact length.
    // An instruction may be longer than this: simd_v128_ldc needs 2 here but has 10, as its kind
    // shows none of its constant.
    int needed = 1 + vexa_interp_op_dregs[op] + vexa_interp_op_sregs[op] + shown_width(vexa_interp_opargtype[op]);
    if (vexa_interp_oplen[op] < needed) short_of_kind.insert(op);
    // Holds for the four exceptions too: they may lack shown data, but never room for their
    // operands.
    EXPECT_GE(vexa_interp_oplen[op], 1 + vexa_interp_op_dregs[op] + vexa_interp_op_sregs[op]) << vexa_interp_opname(op);
  }
  // Compares the whole set, so the test fails both when another opcode becomes too short and when
  // one of these four no longer is.
  EXPECT_EQ(short_of_kind, (std::set<int>{VINT_LDFTN_DYNAMIC, VINT_LDELEMA_TC, VINT_GETITEM_SPAN, VINT_GETITEM_LOCALSPAN}));
}

TEST(InterpOpcodes, WalkerSteps) {
  // switch with no cases, switch with three, then an add.
  uint16_t code[] = {VINT_SWITCH, 8, 0, 0, VINT_SWITCH, 8, 3, 0, 1, 0, 2, 0, 3, 0, VINT_ADD_I4, 0, 8, 16};
  // A switch takes four slots (opcode, source and a 32-bit case count, low half first) plus two
  // per case. The walker must therefore read the count: the first is 4 long, the second 4 + 3 * 2
  // = 10, ending at 14, and the add's 4 slots lead to 18.
  const uint16_t* ip = code;
  ip = vexa_interp_dis_vintop_len(ip);
  EXPECT_EQ(ip - code, 4);
  ip = vexa_interp_dis_vintop_len(ip);
  EXPECT_EQ(ip - code, 14);
  ip = vexa_interp_dis_vintop_len(ip);
  EXPECT_EQ(ip - code, 18);
}

TEST(InterpOpcodes, ImmediatesAreLittleEndianAcrossSlots) {
  uint16_t slots[4];
  // -2 is 0xFFFFFFFE, so the low slot holds 0xFFFE and the high one the sign bits. Reading back
  // must restore the sign.
  vint_write32(slots, -2);
  EXPECT_EQ(slots[0], 0xFFFE);
  EXPECT_EQ(slots[1], 0xFFFF);
  EXPECT_EQ(vint_read32(slots), -2);
  // Only the outer slots are checked directly. The round trip below covers the middle two, 0x89AB
  // and 0x4567.
  vint_write64(slots, 0x0123456789ABCDEFLL);
  EXPECT_EQ(slots[0], 0xCDEF);
  EXPECT_EQ(slots[3], 0x0123);
  EXPECT_EQ(vint_read64(slots), 0x0123456789ABCDEFLL);
}

}  // namespace
