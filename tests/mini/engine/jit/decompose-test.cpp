// Decomposition: every checked and unchecked conversion executed over
// boundary inputs (also values made by 32-bit operations, whose upper half is
// zero), the rewrites as IR text, emulated opcodes becoming icall calls, and
// the array-access pass.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "mini/engine/decompose.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir-tooling.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/engine/seams/jit-icall.h"
#include "tests/support/fake-opcode-emulation.h"
#include "tests/support/jit-fixture.h"

namespace {

using vexa_test::JitUnit;
using vexa_test::ThrowRecord;
using Result = std::optional<int64_t>;  // nullopt: OverflowException

constexpr int64_t kI64Min = std::numeric_limits<int64_t>::min();
// Doubles as the top of the unsigned 64-bit range where results are held as int64_t: a signed
// source above it cannot exist, so the ovf_u8 rows from int64 reject just the negative values.
constexpr int64_t kI64Max = std::numeric_limits<int64_t>::max();


// Pairs an opcode with a C++ model of it. The test compiles the opcode, runs it and compares
// outcome and value with what the model gives for the same argument.
struct ConvRow {
  const char* op;
  // Rows with this set are run a second time with the source produced by a 32-bit addition.
  bool from_i4;     // the source is an I4 (its low 32 bits count)
  bool result_i4;   // the result is an I4 (its low 32 bits count)
  // Receives the whole 64-bit argument, so a row with an I4 source must narrow it itself, to
  // int32_t or uint32_t, before checking a range.
  Result (*ref)(int64_t source);
};

// Both bounds are inclusive and the compare is signed: with -128 and 127, the value -128 passes
// and 128 gives nullopt.
Result in_range(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi ? Result(v) : std::nullopt; }
// Needs no lower bound, because a negative source has become a huge unsigned one. The caller's
// cast sets the width: -1 through uint32_t is 4294967295, through uint64_t it is 2^64-1, and both
// exceed 127.
Result un_range(uint64_t v, uint64_t hi) { return v <= hi ? Result((int64_t)v) : std::nullopt; }

// The flags decide how much of a result is compared. long_conv_to_u4 has result_i4 false, so its
// upper half must be zero, while long_conv_to_ovf_u4 is judged by its low 32 bits. In the _un rows
// the source counts as unsigned: int -1 overflows ovf_i4_un, since 4294967295 is above INT32_MAX,
// but passes ovf_u4_un with its bits unchanged.
const ConvRow kConversions[] = {
    // From int32.
    {"int_conv_to_i1", true, true, [](int64_t v) { return Result((int8_t)v); }},
    {"int_conv_to_u1", true, true, [](int64_t v) { return Result((uint8_t)v); }},
    {"int_conv_to_i2", true, true, [](int64_t v) { return Result((int16_t)v); }},
    {"int_conv_to_u2", true, true, [](int64_t v) { return Result((uint16_t)v); }},
    {"int_conv_to_i4", true, true, [](int64_t v) { return Result((int32_t)v); }},
    {"int_conv_to_u4", true, true, [](int64_t v) { return Result((int32_t)v); }},
    {"int_conv_to_i8", true, false, [](int64_t v) { return Result((int32_t)v); }},
    {"int_conv_to_i", true, false, [](int64_t v) { return Result((int32_t)v); }},
    {"int_conv_to_u8", true, false, [](int64_t v) { return Result((uint32_t)v); }},
    {"int_conv_to_u", true, false, [](int64_t v) { return Result((uint32_t)v); }},
    {"int_conv_to_ovf_i1", true, true, [](int64_t v) { return in_range((int32_t)v, -128, 127); }},
    {"int_conv_to_ovf_u1", true, true, [](int64_t v) { return in_range((int32_t)v, 0, 255); }},
    {"int_conv_to_ovf_i2", true, true, [](int64_t v) { return in_range((int32_t)v, -32768, 32767); }},
    {"int_conv_to_ovf_u2", true, true, [](int64_t v) { return in_range((int32_t)v, 0, 65535); }},
    {"int_conv_to_ovf_i4", true, true, [](int64_t v) { return Result((int32_t)v); }},
    {"int_conv_to_ovf_u4", true, true, [](int64_t v) { return in_range((int32_t)v, 0, INT32_MAX); }},
    {"int_conv_to_ovf_i8", true, false, [](int64_t v) { return Result((int32_t)v); }},
    {"int_conv_to_ovf_i", true, false, [](int64_t v) { return Result((int32_t)v); }},
    {"int_conv_to_ovf_u8", true, false, [](int64_t v) { return in_range((int32_t)v, 0, INT32_MAX); }},
    {"int_conv_to_ovf_u", true, false, [](int64_t v) { return in_range((int32_t)v, 0, INT32_MAX); }},
    {"int_conv_to_ovf_i1_un", true, true, [](int64_t v) { return un_range((uint32_t)v, 127); }},
    {"int_conv_to_ovf_u1_un", true, true, [](int64_t v) { return un_range((uint32_t)v, 255); }},
    {"int_conv_to_ovf_i2_un", true, true, [](int64_t v) { return un_range((uint32_t)v, 32767); }},
    {"int_conv_to_ovf_u2_un", true, true, [](int64_t v) { return un_range((uint32_t)v, 65535); }},
    {"int_conv_to_ovf_i4_un", true, true, [](int64_t v) { return un_range((uint32_t)v, INT32_MAX); }},
    {"int_conv_to_ovf_u4_un", true, true, [](int64_t v) { return Result((int32_t)v); }},
    {"int_conv_to_ovf_i8_un", true, false, [](int64_t v) { return Result((uint32_t)v); }},
    {"int_conv_to_ovf_u8_un", true, false, [](int64_t v) { return Result((uint32_t)v); }},
    {"int_conv_to_ovf_i_un", true, false, [](int64_t v) { return Result((uint32_t)v); }},
    {"int_conv_to_ovf_u_un", true, false, [](int64_t v) { return Result((uint32_t)v); }},
    // From int64.
    {"long_conv_to_i1", false, true, [](int64_t v) { return Result((int8_t)v); }},
    {"long_conv_to_u1", false, true, [](int64_t v) { return Result((uint8_t)v); }},
    {"long_conv_to_i2", false, true, [](int64_t v) { return Result((int16_t)v); }},
    {"long_conv_to_u2", false, true, [](int64_t v) { return Result((uint16_t)v); }},
    {"long_conv_to_i4", false, true, [](int64_t v) { return Result((int32_t)v); }},
    {"long_conv_to_u4", false, false, [](int64_t v) { return Result((uint32_t)v); }},
    {"long_conv_to_i8", false, false, [](int64_t v) { return Result(v); }},
    {"long_conv_to_u8", false, false, [](int64_t v) { return Result(v); }},
    {"long_conv_to_i", false, false, [](int64_t v) { return Result(v); }},
    {"long_conv_to_u", false, false, [](int64_t v) { return Result(v); }},
    {"long_conv_to_ovf_i1", false, true, [](int64_t v) { return in_range(v, -128, 127); }},
    {"long_conv_to_ovf_u1", false, true, [](int64_t v) { return in_range(v, 0, 255); }},
    {"long_conv_to_ovf_i2", false, true, [](int64_t v) { return in_range(v, -32768, 32767); }},
    {"long_conv_to_ovf_u2", false, true, [](int64_t v) { return in_range(v, 0, 65535); }},
    {"long_conv_to_ovf_i4", false, true, [](int64_t v) { return in_range(v, INT32_MIN, INT32_MAX); }},
    {"long_conv_to_ovf_u4", false, true, [](int64_t v) { return in_range(v, 0, UINT32_MAX); }},
    {"long_conv_to_ovf_i8", false, false, [](int64_t v) { return Result(v); }},
    {"long_conv_to_ovf_i", false, false, [](int64_t v) { return Result(v); }},
    {"long_conv_to_ovf_u8", false, false, [](int64_t v) { return in_range(v, 0, kI64Max); }},
    {"long_conv_to_ovf_u", false, false, [](int64_t v) { return in_range(v, 0, kI64Max); }},
    {"long_conv_to_ovf_i1_un", false, true, [](int64_t v) { return un_range((uint64_t)v, 127); }},
    {"long_conv_to_ovf_u1_un", false, true, [](int64_t v) { return un_range((uint64_t)v, 255); }},
    {"long_conv_to_ovf_i2_un", false, true, [](int64_t v) { return un_range((uint64_t)v, 32767); }},
    {"long_conv_to_ovf_u2_un", false, true, [](int64_t v) { return un_range((uint64_t)v, 65535); }},
    {"long_conv_to_ovf_i4_un", false, true, [](int64_t v) { return un_range((uint64_t)v, INT32_MAX); }},
    {"long_conv_to_ovf_u4_un", false, true, [](int64_t v) { return un_range((uint64_t)v, UINT32_MAX); }},
    {"long_conv_to_ovf_i8_un", false, false, [](int64_t v) { return un_range((uint64_t)v, kI64Max); }},
    {"long_conv_to_ovf_i_un", false, false, [](int64_t v) { return un_range((uint64_t)v, kI64Max); }},
    {"long_conv_to_ovf_u8_un", false, false, [](int64_t v) { return Result(v); }},
    {"long_conv_to_ovf_u_un", false, false, [](int64_t v) { return Result(v); }},
};

// Holds values on both sides of the 8-, 16-, 32- and 64-bit limits, plus some whose low half tells
// another story than the whole. 0x1000000FF is 255 to an int32 row, so int_conv_to_ovf_u1 accepts
// it and long_conv_to_ovf_u1 must throw. The low half of -0x80000001 is 0x7FFFFFFF, a positive
// int32.
const int64_t kBoundaries[] = {0,       1,       -1,      126,         127,        128,         -128,
                               -129,    254,     255,     256,         32767,      32768,       -32768,
                               -32769,  65535,   65536,   0x7FFFFFFF,  0x80000000, -0x80000000LL, -0x80000001LL,
                               0xFFFFFFFF, 0x100000000, 0x1000000FF, kI64Max,  kI64Min,    -5};

// The conversion of a value computed by a 32-bit addition (R16 + 0, upper
// half zero) or of the 64-bit argument itself.
std::string conversion_function(const ConvRow& row, bool via_int_add) {
  // Adding zero keeps the low 32 bits, but a 32-bit operation on amd64 clears the upper half. An
  // argument of -1 thus reaches the conversion as 0x00000000FFFFFFFF, and a widening that trusted
  // the register to be sign-extended already would yield 4294967295 instead of -1.
  std::string source = via_int_add ? "  R19 <- iconst 0\n  R20 <- move R16\n  R20 <- int_add R20 R19\n"
                                   : "  R20 <- move R16\n";
  // The argument comes from the frame slot at H5-72 and the converted value leaves in H0. BB1 is
  // empty and serves as the exit block.
  return "BB0: in() out(BB1)\n  R16 <- load_membase [H5-72]\n" + source + "  R18 <- " + row.op +
         " R20\n  H0 <- move R18\nBB1: in(BB0) out()\n";
}

TEST(Decompose, EveryConversionExecutedOverBoundaries) {
  for (const ConvRow& row : kConversions)
    for (bool via_int_add : {false, true}) {
      // An int64 source cannot pass through the 32-bit sum: 0x100000000 would arrive as 0 while
      // the model still sees the full value.
      if (via_int_add && !row.from_i4)
        continue;
      // Decomposition rewrites the unit's instructions, so each opcode and source form gets a
      // fresh unit. It is compiled once and then called with every boundary value.
      JitUnit u;
      ASSERT_EQ(u.parse(conversion_function(row, via_int_add)), "") << row.op;
      vexa_test::decompose_all(&u.cfg);
      ASSERT_EQ(u.compile(), "") << row.op;
      for (int64_t v : kBoundaries) {
        // A new record for each call keeps an exception seen for one value from being taken for
        // the next one's.
        ThrowRecord t;
        int64_t got = 0;
        bool returned = u.call(&t, &got, v);
        Result want = row.ref(v);
        // This has to be an assertion that ends the test: past it, a call that returned implies
        // that want holds a value, which the dereferences below rely on.
        ASSERT_EQ(returned, want.has_value()) << row.op << " of " << v << (via_int_add ? " (32-bit sum)" : "");
        if (!returned) {
          EXPECT_EQ(t.row, vexa_test::exception_row("OverflowException"));
          continue;
        }
        // Only the low half of an I4 is defined, so both sides are cut to 32 bits. For
        // long_conv_to_ovf_u4 of 0xFFFFFFFF the model says 4294967295, and both sides compare as
        // -1.
        if (row.result_i4) {
          EXPECT_EQ((int32_t)got, (int32_t)*want) << row.op << " of " << v;
        } else {
          // All 64 bits count here, which exposes a wrong extension: int_conv_to_u8 of -1 must
          // give 4294967295, not -1.
          EXPECT_EQ(got, *want) << row.op << " of " << v;
        }
      }
    }
}

// IR text in, decomposed IR text out.
struct TextRow {
  const char* in;
  // Parsed and dumped without being decomposed, so it has to spell out the final instructions,
  // leftover nops included.
  const char* out;
};

// The dump is copied into a string before its buffer is freed, and whatever precedes BB0 is cut
// off. A parse failure is recorded with EXPECT because ASSERT cannot be used in a function that
// returns a value.
std::string decomposed(const std::string& text) {
  vexa_test::JitUnit u;
  EXPECT_EQ(u.parse("BB0: in() out()\n" + text), "");
  vexa_test::decompose_all(&u.cfg);
  char* dump = vexa_ir_dump(&u.cfg);
  std::string s = dump;
  vexaeg_g_free(dump);
  return s.substr(s.find("BB0"));
}

// The dump of parsed text (vregs renumbered as the dump does).
std::string canonical(const std::string& text) {
  // The same steps as in decomposed, minus the decomposition. With both texts coming from one
  // printer, spacing and register numbers cannot make equal code differ.
  vexa_test::JitUnit u;
  EXPECT_EQ(u.parse("BB0: in() out()\n" + text), "");
  char* dump = vexa_ir_dump(&u.cfg);
  std::string s = dump;
  vexaeg_g_free(dump);
  return s.substr(s.find("BB0"));
}

// A decomposed instruction that was replaced stays as `nop` before its
// replacement.
TEST(Decompose, RewritesAsText) {
  // Opcodes changed in place, such as int_add_ovf or long_conv_to_u4, leave no nop. Narrowing to
  // u1 needs one unsigned compare with 255, since -1 reads as 4294967295 and fails it too, whereas
  // the signed narrowing to i2 needs a compare for each end. Signed arithmetic tests the overflow
  // flag (iov, ov), unsigned the carry (ic, c).
  const TextRow rows[] = {
      // A negative int from a 32-bit operation must fail the unsigned
      // widening: the compare reads the low 32 bits.
      {"  R17 <- int_conv_to_ovf_u8 R16\n",
       "  nop\n  icompare_imm R16 imm=0\n  cond_exc_ilt OverflowException\n  R17 <- zext_i4 R16\n"},
      {"  R17 <- int_conv_to_ovf_u1 R16\n",
       "  nop\n  icompare_imm R16 imm=255\n  cond_exc_igt_un OverflowException\n  R17 <- int_and_imm R16 imm=255\n"},
      {"  R17 <- long_conv_to_u4 R16\n", "  R17 <- zext_i4 R16\n"},
      {"  R17 <- long_conv_to_ovf_i2 R16\n",
       "  nop\n  lcompare_imm R16 imm=32767\n  cond_exc_gt OverflowException\n  lcompare_imm R16 imm=-32768\n"
       "  cond_exc_lt OverflowException\n  R17 <- long_conv_to_i2 R16\n"},
      {"  R18 <- int_add_ovf R16 R17\n", "  R18 <- int_addcc R16 R17\n  cond_exc_iov OverflowException\n"},
      {"  R18 <- int_sub_ovf_un R16 R17\n", "  R18 <- int_subcc R16 R17\n  cond_exc_ic OverflowException\n"},
      {"  R18 <- long_add_ovf R16 R17\n", "  nop\n  R18 <- addcc R16 R17\n  cond_exc_ov OverflowException\n"},
      {"  R18 <- long_sub_ovf_un R16 R17\n", "  nop\n  R18 <- subcc R16 R17\n  cond_exc_c OverflowException\n"},
      {"  R18 <- int_div R16 R17\n", "  nop\n  R18 <- int_div R16 R17\n"},
      {"  R18 <- float_conv_to_r8 R16\n", "  R18 <- fmove R16\n"},
  };
  for (const TextRow& row : rows)
    EXPECT_EQ(decomposed(row.in), canonical(row.out)) << row.in;
}

TEST(Decompose, CheckedAdditionNamesTheCarriedException) {
  vexa_test::JitUnit u;
  ASSERT_EQ(u.parse("BB0: in() out()\n  R18 <- long_add_ovf_un R16 R17\n"), "");
  VexaInst* ins = u.cfg.bb_entry->code;
  // The instruction carries the name of the exception to throw in inst_p0. Without one, the checks
  // in the text rows above name OverflowException.
  ins->inst_p0 = (void*)"ArithmeticException";
  ins->type = STACK_I8;
  // vexa_decompose_opcode is called directly here, so the current block must first be set to the
  // one that holds the instruction.
  u.cfg.cbb = u.cfg.bb_entry;
  // The returned instruction is the one that produces the value, not the last one emitted: the
  // exception check follows it and is the block's last instruction. The stack type must move over
  // to it from the replaced instruction.
  VexaInst* result = vexa_decompose_opcode(&u.cfg, ins);
  EXPECT_EQ(result->opcode, OP_ADDCC);
  EXPECT_EQ(result->type, STACK_I8);
  EXPECT_STREQ((const char*)u.cfg.bb_entry->last_ins->inst_p1, "ArithmeticException");
}

TEST(Decompose, EmulatedOpcodesBecomeIcallCalls) {
  VexaJitICallInfo* frem = vexa_find_jit_icall_info(VEXA_JIT_ICALL___emul_frem);
  // Bound to OP_IREM below. Any icall other than the first would do, because the unit is never run
  // and only the ids are compared.
  VexaJitICallInfo* rem = vexa_find_jit_icall_info(VEXA_JIT_ICALL___emul_fconv_to_u8);
  struct Bindings {
    Bindings(VexaJitICallInfo* frem, VexaJitICallInfo* rem) {
      fake_opcode_emulation::set(OP_FREM, frem);
      fake_opcode_emulation::set(OP_IREM, rem);
    }
    // The emulation bindings outlive a unit, so they are undone in a destructor, which also runs
    // when a failed ASSERT leaves the test early.
    ~Bindings() { fake_opcode_emulation::reset(); }
  } bindings(frem, rem);
  vexa_test::JitUnit u;
  ASSERT_EQ(u.parse("BB0: in() out()\n  R18 <- float_rem R16 R17\n  R19 <- int_rem_imm R16 imm=7\n"
                    "  fcompare R16 R17\n  R20 <- float_ceq R16 R17\n"),
            "");
  u.cfg.cbb = u.cfg.bb_entry;
  // Only float_rem goes through this call. int_rem_imm reaches vexa_local_emulate_ops as parsed,
  // so that pass has to handle the immediate form by itself.
  vexa_decompose_opcode(&u.cfg, u.cfg.bb_entry->code);
  EXPECT_TRUE(u.cfg.has_emulated_ops);
  vexa_local_emulate_ops(&u.cfg);
  std::vector<int> ops;
  std::vector<int> ids;
  for (VexaInst* ins = u.cfg.bb_entry->code; ins; ins = ins->next) {
    ops.push_back(ins->opcode);
    // The cast to VexaCallInst is valid only for call opcodes, so the opcode is tested first.
    if (vexa_ir::is_call(ins->opcode))
      ids.push_back(((VexaCallInst*)ins)->jit_icall_id);
  }
  // The first instruction (emulated) became a call, the immediate form got
  // its constant and a call; the float compare stayed.
  ASSERT_EQ(ops.size(), 5u);
  EXPECT_TRUE(vexa_ir::is_call(ops[0]));
  // The immediate 7 has to be in a register before it can be passed as a call argument.
  EXPECT_EQ(ops[1], OP_ICONST);
  EXPECT_TRUE(vexa_ir::is_call(ops[2]));
  EXPECT_EQ(ops[3], OP_FCOMPARE);
  EXPECT_EQ(ops[4], OP_FCEQ);
  // The ids follow instruction order, so they also show that each opcode was given its own
  // binding.
  EXPECT_EQ(ids, (std::vector<int>{VEXA_JIT_ICALL___emul_frem, VEXA_JIT_ICALL___emul_fconv_to_u8}));
}

// A division is emitted anew unless the back end's capabilities allow
// emulated divisions (bit 3, clear on this target); then the architecture is
// asked, and the division stays for the emulation pass.
TEST(Decompose, DivisionIsEmulatedOnlyWhenTheBackEndAllowsIt) {
  struct Bindings {
    // OP_IDIV is bound for both rows, which leaves the capability bit as the only difference
    // between them.
    Bindings() { fake_opcode_emulation::set(OP_IDIV, vexa_find_jit_icall_info(VEXA_JIT_ICALL___emul_frem)); }
    ~Bindings() { fake_opcode_emulation::reset(); }
  } bindings;
  struct Row {
    uint32_t bits;
    bool emulated;
  };
  // 8 is 1 << 3, so the second row is the target's own capabilities with bit 3 added.
  for (const Row& row : {Row{VEXA_BACKEND_BITS, false}, Row{VEXA_BACKEND_BITS | 8u, true}}) {
    vexa_test::JitUnit u;
    ASSERT_EQ(u.parse("BB0: in() out()\n  R18 <- int_div R16 R17\n"), "");
    // A local back end changes the capabilities for this unit alone.
    VexaBackend backend{row.bits, 1, 0};
    u.cfg.backend = &backend;
    u.cfg.cbb = u.cfg.bb_entry;
    VexaInst* ins = u.cfg.bb_entry->code;
    VexaInst* result = vexa_decompose_opcode(&u.cfg, ins);
    // Getting the same instruction back means it was left in place. Otherwise the result is a new
    // int_div and the old instruction has turned into a nop.
    EXPECT_EQ(result == ins, row.emulated) << std::hex << row.bits;
    EXPECT_EQ(ins->opcode, row.emulated ? OP_IDIV : OP_NOP) << std::hex << row.bits;
    EXPECT_EQ((bool)u.cfg.has_emulated_ops, row.emulated) << std::hex << row.bits;
  }
}

TEST(Decompose, ArrayAccesses) {
  struct Row {
    const char* in;
    // When set, the length load is preceded by a compare with zero and a NullReferenceException
    // check; when clear, the load stands alone.
    bool explicit_null_checks;
    const char* out;
  };
  // The array length offset comes from the instruction's immediate, here 24, while strlen has none
  // and loads from offset 16. Flags on the source are kept: strlen adds 0x40 to 0x20, giving 0x60,
  // and ldlen passes 0x20 on unchanged.
  const Row rows[] = {
      {"  R17 <- ldlen R16 imm=24 flags=0x20\n", false, "  R17 <- loadi4_membase [R16+24] flags=0x20\n"},
      {"  R17 <- ldlen R16 imm=24 flags=0x20\n", true,
       "  compare_imm R16 imm=0\n  cond_exc_eq NullReferenceException\n  R17 <- loadi4_membase [R16+24] flags=0x20\n"},
      {"  R17 <- strlen R16 flags=0x20\n", false, "  R17 <- loadi4_membase [R16+16] flags=0x60\n"},
      {"  R17 <- typed_objref R16\n", false, "  R17 <- move R16\n"},
  };
  for (const Row& row : rows) {
    vexa_test::JitUnit u;
    ASSERT_EQ(u.parse(std::string("BB0: in() out()\n") + row.in), "") << row.in;
    u.cfg.explicit_null_checks = row.explicit_null_checks;
    // Set by hand before the pass, since the block comes straight from parsed text.
    u.cfg.bb_entry->has_array_access = 1;
    vexa_decompose_array_access_opts(&u.cfg);
    char* dump = vexa_ir_dump(&u.cfg);
    std::string s = dump;
    vexaeg_g_free(dump);
    EXPECT_EQ(s.substr(s.find("BB0")), canonical(row.out)) << row.in;
  }
}

// bounds_check executed over a fake array whose length sits at offset 24.
TEST(Decompose, BoundsCheckThrowsOutsideTheArray) {
  JitUnit u;
  ASSERT_EQ(u.parse("BB0: in() out(BB1)\n  R16 <- load_membase [H5-72]\n  R17 <- load_membase [H5-80]\n"
                    "  bounds_check R16 R17 imm=24\n  H0 <- iconst 1\nBB1: in(BB0) out()\n"),
            "");
  // The parsed text gives no exception name, so it is attached here. This must happen before the
  // pass below replaces bounds_check.
  for (VexaInst* ins = u.cfg.bb_entry->code; ins; ins = ins->next)
    if (ins->opcode == OP_BOUNDS_CHECK)
      ins->inst_p0 = (void*)"IndexOutOfRangeException";
  u.cfg.bb_entry->has_array_access = 1;
  vexa_decompose_array_access_opts(&u.cfg);
  ASSERT_EQ(u.compile(), "");
  // Element 3 lies at byte 3 * 8 = 24, the offset given to bounds_check, so the length read is 5.
  // On a little-endian target a 32-bit load there also sees 5.
  alignas(8) int64_t array[4] = {0, 0, 0, 5};
  // 4 is the last valid index and 5 the first invalid one. -1 becomes 4294967295 when read as
  // unsigned, so a single unsigned compare rejects negative indexes as well.
  for (int64_t index : {0LL, 4LL, 5LL, -1LL, 0x100000000LL}) {
    ThrowRecord t;
    int64_t r = 0;
    bool ok = u.call(&t, &r, (int64_t)(intptr_t)array, index);
    // The compare reads the 32-bit index: 2^32 is index 0.
    bool inside = (uint32_t)index < 5;
    EXPECT_EQ(ok, inside) << index;
    if (!ok) {
      EXPECT_EQ(t.row, vexa_test::exception_row("IndexOutOfRangeException"));
    }
  }
}

}  // namespace
