// The vector and string-intrinsic opcodes in the execution loop, run in
// code written here: constants, lane creation from argument slots, each
// table reached by its opcode with the index from its last data slot, and
// the string routines' opcodes.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "exec-run.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/interp-simd.h"

namespace {

// Sixteen raw bytes, so that vectors of any lane width can be filled and compared alike. The
// alignment matters because the expected values come from calling the table functions directly on
// objects of this type.
struct alignas(16) V {
  uint8_t b[16];
};

// Runs `code` in a copy of the record of a fixture method taking one
// pointer (at offset 0); locals of 96 bytes.
exec_run::Outcome run_code(std::vector<uint16_t> code, const std::vector<stackval>& args) {
  // The fixture method only lends its signature: one pointer argument and no result. Its body is
  // not used.
  VexaMethod* m = exec_run::find(INTERP_OPT_FIXTURE, "O", "Intrinsics", "VectorSink");
  if (!m) return {};
  // Works on a copy, so the shared record keeps its own code and sizes. `code` is a by-value
  // parameter and stays alive until run_record returns, which the raw pointer below needs.
  InterpMethod record = *vexa_interp_get_imethod(m);
  record.code = code.data();
  record.data_items = nullptr;
  // The tests' highest vector sits at 64 and ends at 80. An opcode that writes beyond 96 needs its
  // own frame size, as the lane creation test has.
  record.locals_size = 96;
  record.alloca_size = 96;
  record.num_clauses = 0;
  // Marks the record as already transformed, so the code given here is run instead of the method
  // being translated.
  record.transformed = 1;
  return exec_run::run_record(&record, args);
}

// Emits a ten-slot instruction: the opcode, the destination offset and the sixteen constant bytes
// inline as eight slots.
void push_vector(std::vector<uint16_t>& code, uint16_t dest, const V& v) {
  code.push_back(VINT_SIMD_V128_LDC);
  code.push_back(dest);
  uint16_t words[8];
  memcpy(words, v.b, 16);
  code.insert(code.end(), words, words + 8);
}

// Stores the vector at `from` through the pointer argument (offset 0).
void store_result(std::vector<uint16_t>& code, uint16_t from) {
  // Two 8-byte stores copy the vector. The second needs the pointer plus 8, which is computed into
  // offset 8, so that slot is scratch and no vector may start below 16.
  code.insert(code.end(), {VINT_STIND_I8, 0, from, VINT_ADD_I8_IMM, 8, 0, 8, VINT_STIND_I8, 8,
                           static_cast<uint16_t>(from + 8), VINT_RET_VOID});
}

stackval pointer(void* p) {
  stackval s{};
  s.p = p;
  return s;
}

// The bytes wrap modulo 256: pattern(0x70, 0x13) gives 0xF5 at index 7 and 0x08 at index 8, so
// both small and large values occur in one vector.
V pattern(uint8_t start, uint8_t step) {
  V v;
  for (int i = 0; i < 16; i++) v.b[i] = static_cast<uint8_t>(start + i * step);
  return v;
}

TEST(InterpSimdExec, TableOpcodesMatchTheirFunctions) {
  V a = pattern(0x70, 0x13), b = pattern(0x05, 0x29), m = pattern(0x0F, 0x40);
  struct Case {
    int opcode;
    int index;
  };
  // Covers each of the three operand shapes, with one, two and three sources.
  const Case cases[] = {
      {VINT_SIMD_INTRINS_P_P, INTERP_SIMD_I2_OP_NEGATION},   {VINT_SIMD_INTRINS_P_P, INTERP_SIMD_U2_WIDEN_UPPER},
      {VINT_SIMD_INTRINS_P_PP, INTERP_SIMD_I4_OP_ADDITION},  {VINT_SIMD_INTRINS_P_PP, INTERP_SIMD_I1_SHUFFLE},
      {VINT_SIMD_INTRINS_P_PP, INTERP_SIMD_I8_SHUFFLE},      {VINT_SIMD_INTRINS_P_PP, INTERP_SIMD_U1_NARROW},
      {VINT_SIMD_INTRINS_P_PPP, INTERP_SIMD_CONDITIONAL_SELECT},
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> code;
    push_vector(code, 16, a);
    push_vector(code, 32, b);
    push_vector(code, 48, m);
    // The operands follow the opcode as destination, then sources, then the table index. The index
    // is thus in slot 3, 4 or 5 depending on the number of sources.
    code.push_back(static_cast<uint16_t>(c.opcode));
    code.push_back(64);
    code.push_back(16);
    if (c.opcode != VINT_SIMD_INTRINS_P_P) code.push_back(32);
    if (c.opcode == VINT_SIMD_INTRINS_P_PPP) code.push_back(48);
    code.push_back(static_cast<uint16_t>(c.index));
    store_result(code, 64);
    V got{}, want{};
    exec_run::Outcome out = run_code(code, {pointer(&got)});
    ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << c.index;
    // The expected value comes from the same table entry called directly. The test therefore
    // checks the dispatch, the index and the operand order, not the lane arithmetic itself.
    if (c.opcode == VINT_SIMD_INTRINS_P_P) interp_simd_p_p_table[c.index](&want, &a);
    if (c.opcode == VINT_SIMD_INTRINS_P_PP) interp_simd_p_pp_table[c.index](&want, &a, &b);
    if (c.opcode == VINT_SIMD_INTRINS_P_PPP) interp_simd_p_ppp_table[c.index](&want, &a, &b, &m);
    EXPECT_EQ(0, memcmp(got.b, want.b, 16)) << "opcode " << c.opcode << " index " << c.index;
  }
}

TEST(InterpSimdExec, CreateTakesTheLowPartOfEachArgumentSlot) {
  // Sixteen 8-byte argument slots from offset 16 hold 0x1111111111111100 + i.
  for (int k = 0; k < 4; k++) {
    // k gives lanes of 1, 2, 4 and 8 bytes and is also added to the first create opcode, so the
    // four create opcodes must stay consecutive in that order.
    int size = 1 << k;
    int lanes = 16 / size;
    std::vector<uint16_t> code;
    for (int i = 0; i < lanes; i++) {
      code.push_back(VINT_LDC_I8);
      code.push_back(static_cast<uint16_t>(16 + 8 * i));
      // The upper bytes are filled with 0x11, so a narrow lane that took anything but the low part
      // of its slot would differ.
      uint64_t value = 0x1111111111111100ull + static_cast<uint64_t>(i);
      uint16_t words[4];
      memcpy(words, &value, 8);
      code.insert(code.end(), words, words + 4);
    }
    // Sixteen byte lanes read slots up to offset 144: the result goes after.
    code.insert(code.end(), {static_cast<uint16_t>(VINT_SIMD_V128_I1_CREATE + k), 144, 16});
    store_result(code, 144);
    V got{};
    // run_code is not used here because its 96-byte frame is too small: the result vector alone
    // ends at 160.
    VexaMethod* m = exec_run::find(INTERP_OPT_FIXTURE, "O", "Intrinsics", "VectorSink");
    ASSERT_NE(m, nullptr);
    InterpMethod record = *vexa_interp_get_imethod(m);
    record.code = code.data();
    record.data_items = nullptr;
    record.locals_size = 176;
    record.alloca_size = 176;
    record.transformed = 1;
    exec_run::Outcome out = exec_run::run_record(&record, {pointer(&got)});
    ASSERT_EQ(out.fault, INTERP_FAULT_NONE);
    for (int i = 0; i < lanes; i++) {
      // Keeps the low `size` bytes: for size 2 and lane 3 that is 0x1103. Size 8 is handled apart
      // because shifting a 64-bit value by 64 is undefined.
      uint64_t want = (0x1111111111111100ull + static_cast<uint64_t>(i)) & (size == 8 ? ~0ull : ((1ull << (8 * size)) - 1));
      // Must start at zero, since only `size` bytes are copied into its low end.
      uint64_t have = 0;
      memcpy(&have, got.b + i * size, size);
      EXPECT_EQ(have, want) << "lane size " << size << " lane " << i;
    }
  }
}

TEST(InterpSimdExec, StringOpcodes) {
  // ordinal ignore-case of ('a','B') and ('A','b'), then of ('a','@') and
  // ('A','`'): 1 and 0; upper case of ('q','{').
  auto ldc = [](std::vector<uint16_t>& code, uint16_t dest, uint32_t value) {
    // A 32-bit constant takes two slots, low half first. 0x00420061 becomes 0x0061, 0x0042, which
    // is 'a' then 'B' as UTF-16 characters.
    code.insert(code.end(), {VINT_LDC_I4, dest, static_cast<uint16_t>(value), static_cast<uint16_t>(value >> 16)});
  };
  struct Case {
    uint32_t a, b;
    int opcode;
    int32_t want;
  };
  // '@' and '`' differ only in bit 0x20, just as letter cases do, so the second row fails if that
  // bit is ignored for non-letters. In the third, '{' directly follows 'z' and must stay
  // unchanged.
  const Case cases[] = {
      {0x00420061, 0x00620041, VINT_INTRINS_ORDINAL_IGNORE_CASE_ASCII, 1},
      {0x00400061, 0x00600041, VINT_INTRINS_ORDINAL_IGNORE_CASE_ASCII, 0},
      {0x007B0071, 0, VINT_INTRINS_ASCII_CHARS_TO_UPPERCASE, 0x007B0051},
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> code;
    ldc(code, 16, c.a);
    ldc(code, 24, c.b);
    code.push_back(static_cast<uint16_t>(c.opcode));
    code.push_back(32);
    code.push_back(16);
    // Upper-casing has a single source, so the constant at 24 is loaded but not passed to it.
    if (c.opcode == VINT_INTRINS_ORDINAL_IGNORE_CASE_ASCII) code.push_back(24);
    code.insert(code.end(), {VINT_STIND_I4, 0, 32, VINT_RET_VOID});
    // No case expects -7, so a store that never happens shows up.
    int32_t got = -7;
    exec_run::Outcome out = run_code(code, {pointer(&got)});
    ASSERT_EQ(out.fault, INTERP_FAULT_NONE);
    EXPECT_EQ(got, c.want) << std::hex << c.a;
  }
  // The Marvin step updates both locals in place.
  std::vector<uint16_t> code;
  ldc(code, 16, 0x12345678);
  ldc(code, 24, 0x9ABCDEF0);
  // Both operands are read and written. The two 32-bit results are then stored 4 bytes apart
  // through the pointer.
  code.insert(code.end(), {VINT_INTRINS_MARVIN_BLOCK, 16, 24, VINT_STIND_I4, 0, 16, VINT_ADD_I8_IMM, 8, 0, 4,
                           VINT_STIND_I4, 8, 24, VINT_RET_VOID});
  uint32_t got[2] = {0, 0};
  ASSERT_EQ(run_code(code, {pointer(got)}).fault, INTERP_FAULT_NONE);
  uint32_t p0 = 0x12345678, p1 = 0x9ABCDEF0;
  interp_intrins_marvin_block(&p0, &p1);
  EXPECT_EQ(got[0], p0);
  EXPECT_EQ(got[1], p1);
}

}  // namespace
