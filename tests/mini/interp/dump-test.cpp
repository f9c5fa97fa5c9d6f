// The final-code dumper over a hand-encoded method: operands, immediates of
// every width, branch targets counted from the instruction (switch entries
// from their own slot), move pairs, classes from the data-item table, and an
// opcode whose length is shorter than its layout kind.
#include <gtest/gtest.h>

#include <vector>

#include "mini/interp/interp-dump.h"
#include "mini/interp/interp-opcodes.h"
#include "support/test-types.h"

namespace {

// Builds a method's code as 16-bit slots. The append calls return the builder, so an opcode, its
// slots and its wide immediates chain in encoding order. Take pointers into the vector only after
// the last append, since growth can move it.
struct CodeBuilder {
  std::vector<uint16_t> code;
  size_t here() const { return code.size(); }
  // Keeps the low 16 bits of each value, so 0xFFFF and a cast -1 encode the same slot.
  CodeBuilder& op(std::initializer_list<int> slots) {
    for (int s : slots) code.push_back(static_cast<uint16_t>(s));
    return *this;
  }
  // The interpreter's own writer splits the value, so the two slots have the order its readers
  // expect.
  CodeBuilder& i32(int32_t v) {
    uint16_t s[2];
    vint_write32(s, v);
    return op({s[0], s[1]});
  }
  CodeBuilder& i64(int64_t v) {
    uint16_t s[4];
    vint_write64(s, v);
    return op({s[0], s[1], s[2], s[3]});
  }
};

TEST(InterpDump, FinalCodeListing) {
  VexaClass* int32_class = test_types::find("System.Int32", true);
  ASSERT_NE(int32_class, nullptr);
  // The last slot of the box instruction, 0, is an index into this table.
  void* data_items[] = {int32_class};
  CodeBuilder b;
  b.op({VINT_LDC_I4, 16}).i32(-5);                 // 0000
  // The low 32 bits of this value are zero, so a dump that lost the upper half would print 0.
  b.op({VINT_LDC_I8, 24}).i64(1LL << 40);          // 0004
  b.op({VINT_LDC_R8, 32});                         // 000a
  double half = 0.5;
  int64_t half_bits;
  // Copies the bit pattern; passing 0.5 to i64 directly would convert it to 0.
  __builtin_memcpy(&half_bits, &half, 8);
  b.i64(half_bits);
  b.op({VINT_ADD_I4, 40, 16, 8});                  // 0010
  b.op({VINT_BR}).i32(-0x14);                      // 0014 -> 0000
  b.op({VINT_BRTRUE_I4_S, 40, 6});                 // 0017 -> 001d
  // The count takes 001c and 001d. Entries resolve as 001e + 6 = 0024 and 0020 - 1f = 0001;
  // neither has to be the start of an instruction.
  b.op({VINT_SWITCH, 40}).i32(2).i32(6).i32(-0x1f);  // 001a: entries at 001e, 0020
  b.op({VINT_MOV_8_2, 8, 16, 24, 32});             // 0022
  // 0xFFFF is the signed offset -1, giving 0027 - 1 = 0026.
  b.op({VINT_BEQ_I4_IMM_SP, 40, 7, 0xFFFF});       // 0027 -> 0026
  b.op({VINT_BOX, 48, 40, 0});                     // 002b
  b.op({VINT_LDELEMA_TC, 56, 48, 9});              // 002f
  b.op({VINT_RET_VOID});                           // 0033
  std::string text = vint::dump_code_text(b.code.data(), b.code.data() + b.here(), data_items);
  EXPECT_EQ(text,
            "IR_0000: ldc.i4         [16 <- nil], -5\n"
            "IR_0004: ldc.i8         [24 <- nil], 1099511627776\n"
            "IR_000a: ldc.r8         [32 <- nil], 0.5\n"
            "IR_0010: add.i4         [40 <- 16 8],\n"
            "IR_0014: br             [nil <- nil], IR_0000\n"
            "IR_0017: brtrue.i4.s    [nil <- 40], IR_001d\n"
            "IR_001a: switch         [nil <- 40],(IR_0024, IR_0001)\n"
            "IR_0022: mov.8.2        [nil <- nil], 8 <- 16, 24 <- 32\n"
            "IR_0027: beq.i4.imm.sp  [nil <- 40], 7, IR_0026\n"
            "IR_002b: box            [48 <- 40], System.Int32\n"
            "IR_002f: ldelema.tc     [56 <- 48],\n"
            "IR_0033: ret.void       [nil <- nil],\n");
}

TEST(InterpDump, ShortBranchOffsetsAreSigned) {
  CodeBuilder b;
  b.op({VINT_NOP});
  // Read as unsigned, the offset would give 10000 instead of 0001 - 1 = 0000.
  b.op({VINT_BR_S, static_cast<uint16_t>(-1)});
  std::string text = vint::dump_code_text(b.code.data(), b.code.data() + b.here(), nullptr);
  EXPECT_EQ(text,
            "IR_0000: nop            [nil <- nil],\n"
            "IR_0001: br.s           [nil <- nil], IR_0000\n");
}

}  // namespace
