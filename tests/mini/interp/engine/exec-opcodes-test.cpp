// Opcodes the transform does not produce yet (pointer loads and stores,
// immediates, bit operations, math functions), run from hand-written code:
// three inputs at offsets 0, 8 and 16, the result written at 24 and returned.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <vector>

#include "exec-run.h"
#include "metadata/loader/domain.h"
#include "mini/interp/interp-exec.h"
#include "mini/interp/interp-opcodes.h"

namespace {

// Hand-assembled opcode sequences are run one at a time on a fresh interpreter context, and the
// returned slot, the fault kind or the memory written is compared with a worked-out value. A test
// passes its code units and input slots to run_code, which appends the return of R, executes the
// loop and hands back a Ran. Inputs sit at A, B and C, so a sequence has to leave its answer in R
// to have it returned. The result is filled with a marker before the run, which lets the fault
// tests tell that no return value was stored.
constexpr uint16_t A = 0, B = 8, C = 16, R = 24;

stackval bits(uint64_t v) {
  stackval s{};
  s.l = static_cast<int64_t>(v);
  return s;
}
stackval dbl(double v) {
  stackval s{};
  s.f = v;
  return s;
}
stackval flt(float v) {
  stackval s{};
  s.f_r4 = v;
  return s;
}
stackval ptr(void* p) {
  stackval s{};
  s.p = p;
  return s;
}

// When the run ends in a fault before VINT_RET, result still holds the 0x5A fill from run_code
// rather than a value from the frame.
struct Ran {
  stackval result;
  InterpFaultKind fault;
};

// Takes the code by value because it appends VINT_RET R to it. The frame is 64 bytes, so at most
// eight inputs fit, and operand offsets must stay below 64; the pair moves use 32, 40 and 48 as
// scratch slots.
Ran run_code(std::vector<uint16_t> code, const std::vector<stackval>& inputs) {
  code.push_back(VINT_RET);
  code.push_back(R);
  InterpMethod imethod{};
  // The pointer is taken after both push_backs, since growing the vector could move its storage.
  imethod.code = code.data();
  imethod.alloca_size = 64;
  // The code is already in its final form and the record has no method behind it, so it is marked
  // as transformed.
  imethod.transformed = 1;
  exec_run::SkipConstructors constructors;
  // With the core library loaded the failures become its exceptions.
  if (vexa_get_corlib()) exec_run::register_test_thread();
  ThreadContext* context = interp_context_new();
  uint8_t* base = context->stack_pointer;
  // Slots that receive no input start at zero, so a case never sees what an earlier run left on
  // the stack.
  memset(base, 0, 64);
  memcpy(base, inputs.data(), inputs.size() * sizeof(stackval));
  InterpFrame frame{};
  frame.imethod = &imethod;
  frame.stack = reinterpret_cast<stackval*>(base);
  Ran ran{};
  ran.result.l = 0x5A5A5A5A5A5A5A5A;
  frame.retval = &ran.result;
  InterpRunFault fault;
  interp_exec_run(&frame, context, nullptr, &fault);
  ran.fault = fault.kind;
  // The kind is copied out first; the error is released here whether or not the run failed.
  vexa_error_cleanup(&fault.error);
  interp_free_context(context);
  return ran;
}

// Packs a signed immediate into one 16-bit code unit: -2 becomes 0xFFFE. Values outside the
// int16_t range would be cut to their low 16 bits.
uint16_t imm(int v) { return static_cast<uint16_t>(static_cast<int16_t>(v)); }

struct Case {
  const char* what;
  std::vector<uint16_t> code;
  std::vector<stackval> inputs;
  uint64_t expected;  // the result's 8 bytes (4-byte results: the low half)
  bool four_bytes;
};

uint64_t dbits(double v) {
  uint64_t b;
  memcpy(&b, &v, 8);
  return b;
}
uint32_t fbits(float v) {
  uint32_t b;
  memcpy(&b, &v, 4);
  return b;
}

alignas(8) const uint8_t kMemory[16] = {0x80, 0xFF, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12,
                                        0xF0, 0xDE, 0xBC, 0x9A, 0x01, 0x00, 0x00, 0x00};
// The cast only fits the pointer into a stackval. The array is const, so use this for loads; store
// cases need a writable buffer.
void* memory() { return const_cast<uint8_t*>(kMemory); }

TEST(InterpOpcodes, ValueResults) {
  const double nan = std::nan("");
  // Worked examples: the scaled load reads byte (4 - 1) * 3 = 9 of kMemory, 0xDE; add.mul gives (4
  // + 3) * -2 = -14; a 32-bit shift by 33 uses 33 & 31 = 1, so 5 becomes 10. In mov.8.4 the last
  // pair reads slot 32, which the first pair wrote, so the result 1 also requires the pairs to be
  // moved in order.
  const Case cases[] = {
      {"ldind.i1 sign-extends", {VINT_LDIND_I1, R, A}, {ptr(memory())}, 0xFFFFFF80, true},
      {"ldind.u2 zero-extends", {VINT_LDIND_U2, R, A}, {ptr(memory())}, 0xFF80, true},
      {"ldind_off.i4 adds a 64-bit offset", {VINT_LDIND_OFF_I4, R, A, B}, {ptr(memory()), bits(4)}, 0x12345678, true},
      {"ldind_off_imm.i8", {VINT_LDIND_OFF_IMM_I8, R, A, imm(8)}, {ptr(memory())}, 0x19ABCDEF0, false},
      {"ldind_off_add_mul_imm.u1: base + (index + add) * mul",
       {VINT_LDIND_OFF_ADD_MUL_IMM_U1, R, A, B, imm(-1), imm(3)}, {ptr(memory()), bits(4)}, 0xDE, true},
      {"add.i4.imm wraps", {VINT_ADD_I4_IMM, R, A, imm(-2)}, {bits(1)}, 0xFFFFFFFF, true},
      {"add.mul.i8.imm", {VINT_ADD_MUL_I8_IMM, R, A, imm(3), imm(-2)}, {bits(4)}, static_cast<uint64_t>(-14), false},
      {"shl.i4.imm by 33 shifts by 1", {VINT_SHL_I4_IMM, R, A, 33}, {bits(5)}, 10, true},
      {"shr.i8.imm is arithmetic", {VINT_SHR_I8_IMM, R, A, 4}, {bits(0xF000000000000000)}, 0xFF00000000000000, false},
      {"rol.i4.imm", {VINT_ROL_I4_IMM, R, A, 4}, {bits(0xF0000001)}, 0x0000001F, true},
      {"ror.i8.imm by 0", {VINT_ROR_I8_IMM, R, A, 0}, {bits(0x8000000000000001)}, 0x8000000000000001, false},
      {"clz.i8 of 0", {VINT_CLZ_I8, R, A}, {bits(0)}, 64, false},
      {"ctz.i4 of 0", {VINT_CTZ_I4, R, A}, {bits(0)}, 32, true},
      {"popcnt.i8", {VINT_POPCNT_I8, R, A}, {bits(0xF0F0000000000001)}, 9, false},
      {"log2.i4 of 0", {VINT_LOG2_I4, R, A}, {bits(0)}, 0, true},
      {"log2.i8 of 2^40 writes 4 bytes", {VINT_LOG2_I8, R, A}, {bits(1ull << 40)}, 40, true},
      {"min_d of +0 and -0", {VINT_MIN_D, R, A, B}, {dbl(0.0), dbl(-0.0)}, dbits(-0.0), false},
      {"min_d of -0 and +0", {VINT_MIN_D, R, A, B}, {dbl(-0.0), dbl(0.0)}, dbits(-0.0), false},
      {"max_d of -0 and +0", {VINT_MAX_D, R, A, B}, {dbl(-0.0), dbl(0.0)}, dbits(0.0), false},
      {"max_d of +0 and -0", {VINT_MAX_D, R, A, B}, {dbl(0.0), dbl(-0.0)}, dbits(0.0), false},
      {"max_d keeps a NaN", {VINT_MAX_D, R, A, B}, {dbl(1.0), dbl(nan)}, dbits(nan), false},
      {"max_f of NaN and 1", {VINT_MAX_F, R, A, B}, {flt(std::nanf("")), flt(1.0f)}, fbits(std::nanf("")), true},
      {"abs_d clears the sign bit", {VINT_ABS_D, R, A}, {dbl(-2.5)}, dbits(2.5), false},
      {"scaleb", {VINT_SCALEB, R, A, B}, {dbl(1.5), bits(3)}, dbits(12.0), false},
      {"fma", {VINT_FMA, R, A, B, C}, {dbl(2.0), dbl(3.0), dbl(0.5)}, dbits(6.5), false},
      {"sqrtf", {VINT_SQRTF, R, A}, {flt(6.25f)}, fbits(2.5f), true},
      {"floor", {VINT_FLOOR, R, A}, {dbl(-1.5)}, dbits(-2.0), false},
      // One handler serves the three pair moves; each moves its own count.
      {"mov.8.2 moves two pairs", {VINT_MOV_8_2, 32, A, R, B}, {bits(1), bits(2)}, 2, false},
      {"mov.8.3 moves three pairs", {VINT_MOV_8_3, 32, A, 40, B, R, C}, {bits(1), bits(2), bits(3)}, 3, false},
      {"mov.8.4 moves four pairs", {VINT_MOV_8_4, 32, A, 40, B, 48, C, R, 32}, {bits(1), bits(2), bits(3)}, 1, false},
  };
  for (const Case& c : cases) {
    Ran ran = run_code(c.code, c.inputs);
    EXPECT_EQ(ran.fault, INTERP_FAULT_NONE) << c.what;
    uint64_t got = static_cast<uint64_t>(ran.result.l);
    // A 4-byte result defines only the low half of the slot, so the upper half is left out of the
    // comparison.
    if (c.four_bytes) got &= 0xFFFFFFFF;
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST(InterpOpcodes, StoresThroughPointers) {
  struct Store {
    const char* what;
    std::vector<uint16_t> code;
    stackval value;
    uint64_t expected;  // the buffer's first 8 bytes after the store at offset 2
  };
  // Expected values are little-endian: 0x5678 stored at byte 2 fills bits 16 to 31, giving
  // 0x56780000. The zeros around it show that neighbouring bytes were not touched.
  const Store cases[] = {
      {"stind.i2 stores the low 16 bits", {VINT_STIND_I2, A, B}, bits(0x12345678), 0x56780000},
      {"stind_off.i1", {VINT_STIND_OFF_I1, A, C, B}, bits(0x1FF), 0xFF0000},
      {"stind_off_imm.i4", {VINT_STIND_OFF_IMM_I4, A, B, imm(0)}, bits(0xAABBCCDD), 0xAABBCCDD0000},
  };
  for (const Store& c : cases) {
    alignas(8) uint8_t buffer[16] = {};
    // A store yields no value, so R is given a 0 for the appended return; the check is on the
    // buffer instead.
    std::vector<uint16_t> code = {VINT_LDC_I4_0, R};
    code.insert(code.end(), c.code.begin(), c.code.end());
    // A points at buffer + 2, except for the offset form which adds C (2) to buffer.
    bool offset_form = c.code[0] == VINT_STIND_OFF_I1;
    Ran ran = run_code(code, {ptr(buffer + (offset_form ? 0 : 2)), c.value, bits(2)});
    EXPECT_EQ(ran.fault, INTERP_FAULT_NONE) << c.what;
    uint64_t got;
    memcpy(&got, buffer, 8);
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

// Opcodes of the transform's intermediate form, and those the loop does not
// run, end the run with the unsupported-opcode fault.
TEST(InterpOpcodes, OpcodesNotRunRaiseUnsupported) {
  const std::vector<uint16_t> codes[] = {
      {VINT_NIY}, {VINT_NOP}, {VINT_IL_SEQ_POINT}, {VINT_MOV_DST_OFF, R, A, 0, 0, 0}, {VINT_NEWSTR, R, A},
  };
  for (const std::vector<uint16_t>& code : codes) {
    Ran ran = run_code(code, {bits(7)});
    EXPECT_EQ(ran.fault, INTERP_FAULT_UNSUPPORTED_OPCODE) << vexa_interp_opname(code[0]);
    // An opcode skipped as a no-op would reach VINT_RET and return the zeroed R, so the intact
    // marker shows that the run stopped at the opcode.
    EXPECT_EQ(ran.result.l, 0x5A5A5A5A5A5A5A5A) << vexa_interp_opname(code[0]);
  }
}

// The forms with offsets 16 and 4 make the address nonzero although the base is null, so the null
// check has to look at the base and not at the sum.
TEST(InterpOpcodes, NullBaseRaisesNullReference) {
  const std::vector<uint16_t> codes[] = {
      {VINT_LDIND_I4, R, A},
      {VINT_LDIND_OFF_IMM_I8, R, A, imm(16)},
      {VINT_STIND_I8, A, B},
      {VINT_STIND_OFF_IMM_I1, A, B, imm(4)},
      {VINT_CKNULL, R, A},
  };
  for (const std::vector<uint16_t>& code : codes) {
    Ran ran = run_code(code, {ptr(nullptr), bits(7)});
    EXPECT_EQ(ran.fault, INTERP_FAULT_NULL_REFERENCE) << vexa_interp_opname(code[0]);
    EXPECT_EQ(ran.result.l, 0x5A5A5A5A5A5A5A5A) << vexa_interp_opname(code[0]);
  }
}

}  // namespace
