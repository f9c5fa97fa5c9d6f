// Vector128, Vector<T> and Vector4 operations the interpreter runs as its
// own vector opcodes: each fixture method compares the opcode's bytes with
// the library body's (the same operation called through a function pointer)
// over lanes holding NaNs with distinct payloads, signed zeros, infinities,
// denormals and the integer bounds, and shift counts at, past and below the
// lane width; and the translated code shows which calls became vector
// opcodes.
#include <gtest/gtest.h>

#include <stdint.h>

#include <set>

#include "calls-run.h"
#include "mini/base/jit-info.h"
#include "mini/interp/interp-opcodes.h"

namespace {

stackval i8(uint64_t v) {
  stackval s{};
  s.l = static_cast<int64_t>(v);
  return s;
}

// The opcodes of a method's translated code (after one run translated it).
std::set<int> opcodes_of(VexaMethod* m) {
  host_runtime::ManagedScope scope;
  std::set<int> found;
  InterpMethod* im = vexa_interp_get_imethod(m);
  if (!im || !im->code || !im->jinfo) return found;
  const uint16_t* ip = im->code;
  const uint16_t* end = im->code + im->jinfo->code_size / static_cast<int>(sizeof(uint16_t));
  while (ip < end) {
    found.insert(*ip);
    ip = vexa_interp_dis_vintop_len(ip);
  }
  return found;
}

struct Operands {
  uint64_t a0, a1, b0, b1;
};

// Lanes for every element width: float NaNs with different payloads in both
// operands (quiet and signalling), -0.0 against 0.0, infinities, denormals,
// and integer minima, maxima, -1 and 0.
const Operands kOperands[] = {
    {0x7FC000017FA00002, 0xFFC00003FF800000, 0x7FC000047F800000, 0x0000000180000000},
    {0x7FF8000000000001, 0xFFF0000000000001, 0x7FF8000000000002, 0x8000000000000000},
    {0x80007FFF7FFF8000, 0x00000001FFFFFFFF, 0x7FFF80000001FFFF, 0x8000000000000000},
    {0x0102030405060708, 0x7F80FF0100FE8081, 0xFF7F0080017E7F80, 0x0000000000000001},
    {0x0000000000000000, 0x7FFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x3F8000003F800000},
};
const int32_t kCounts[] = {0, 1, 7, 8, 15, 16, 31, 32, 63, 64, 65, -1};

TEST(InterpVectors, OpcodesGiveTheLibraryBodiesBytes) {
  const char* methods[] = {
      "AddBytes",        "AddInts",           "AddSingles",        "AddDoubles",
      "SubtractShorts",  "MultiplyShorts",    "MultiplySingles",   "DivideSingles",
      "AndLongs",        "OrInts",            "XorBytes",          "EqualityInts",
      "InequalityLongs", "ComplementInts",    "NegateBytes",       "LeftShiftShorts",
      "RightShiftInts",  "RightShiftUShorts", "UnsignedRightShiftLongs", "ZeroInts",
      "AllBitsSetBytes", "EqualsSingles",     "EqualsLongs",       "LessThanBytes",
      "GreaterThanUBytes", "LessThanOrEqualUShorts", "AndNotInts", "ShiftLeftUBytes",
      "ShiftRightArithmeticShorts", "ShiftRightArithmeticLongs", "ShiftRightLogicalInts",
      "SignBitsShorts",  "SignBitsDoubles",   "CreateShorts",      "CreateSingles",
      "ConditionalSelectInts", "CreateScalarShorts", "NarrowUShorts", "WidenLowerBytes",
      "WidenUpperBytes", "OneSingles",        "OneShorts",         "OneDoubles",
      "CountBytes",
      // System.Numerics.Vector<T> and Vector4.
      "NumericsAddSingles", "NumericsSubtractLongs", "NumericsMultiplyInts", "NumericsMultiplyDoubles",
      "NumericsDivideSingles", "NumericsAndBytes", "NumericsOrShorts", "NumericsXorLongs",
      "NumericsNegateShorts", "NumericsNegateSingles", "NumericsComplementInts", "NumericsEqualitySingles",
      "NumericsEqualityDoubles", "NumericsInequalityInts", "NumericsOneSingles", "NumericsOneBytes",
      "NumericsZeroShorts", "NumericsAllBitsSetLongs", "NumericsCountDoubles", "NumericsCountBytes",
      "Vector4NewSingles", "Vector4ConstructSingles",
  };
  for (const char* name : methods) {
    VexaMethod* m = calls_run::find("Vectors", name);
    ASSERT_NE(m, nullptr) << name;
    for (const Operands& o : kOperands) {
      for (int32_t count : kCounts) {
        // The operands swapped as well, so that each NaN comes first once.
        for (bool swap : {false, true}) {
          Operands p = swap ? Operands{o.b0, o.b1, o.a0, o.a1} : o;
          calls_run::Outcome out =
              calls_run::run(m, {i8(p.a0), i8(p.a1), i8(p.b0), i8(p.b1), calls_run::i4(count)});
          ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << name << ": " << out.error;
          EXPECT_EQ(out.result.i, 1) << name << " " << std::hex << p.a0 << " " << p.a1 << " " << p.b0 << " "
                                     << p.b1 << " count " << std::dec << count;
        }
      }
    }
  }
}

TEST(InterpVectors, CallsThatBecomeVectorOpcodes) {
  struct Case {
    const char* method;
    int opcode;
  };
  const Case cases[] = {
      {"AddInts", VINT_SIMD_INTRINS_P_PP},
      {"AddSingles", VINT_SIMD_INTRINS_P_PP},
      {"EqualityInts", VINT_SIMD_INTRINS_P_PP},
      {"ComplementInts", VINT_SIMD_INTRINS_P_P},
      {"RightShiftUShorts", VINT_SIMD_INTRINS_P_PP},
      {"ZeroInts", VINT_SIMD_V128_LDC},
      {"EqualsSingles", VINT_SIMD_INTRINS_P_PP},
      {"ShiftLeftUBytes", VINT_SIMD_INTRINS_P_PP},
      {"SignBitsShorts", VINT_SIMD_INTRINS_P_P},
      {"CreateShorts", VINT_SIMD_INTRINS_P_P},
      {"ConditionalSelectInts", VINT_SIMD_INTRINS_P_PPP},
      {"NarrowUShorts", VINT_SIMD_INTRINS_P_PP},
      {"WidenUpperBytes", VINT_SIMD_INTRINS_P_P},
      {"OneSingles", VINT_SIMD_V128_LDC},
      {"AddDoubles", VINT_SIMD_INTRINS_P_PP},
      {"ShiftRightArithmeticLongs", VINT_SIMD_INTRINS_P_PP},
      {"NumericsAddSingles", VINT_SIMD_INTRINS_P_PP},
      {"NumericsMultiplyInts", VINT_SIMD_INTRINS_P_PP},
      {"NumericsNegateShorts", VINT_SIMD_INTRINS_P_P},
      {"NumericsEqualitySingles", VINT_SIMD_INTRINS_P_PP},
      {"NumericsOneBytes", VINT_SIMD_V128_LDC},
      {"Vector4NewSingles", VINT_SIMD_V128_I4_CREATE},
      {"Vector4ConstructSingles", VINT_SIMD_V128_I4_CREATE},
  };
  for (const Case& c : cases) {
    VexaMethod* m = calls_run::find("Vectors", c.method);
    ASSERT_NE(m, nullptr) << c.method;
    calls_run::Outcome out = calls_run::run(m, {i8(1), i8(2), i8(3), i8(4), calls_run::i4(1)});
    ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << c.method << ": " << out.error;
    std::set<int> found = opcodes_of(m);
    EXPECT_TRUE(found.count(c.opcode)) << c.method;
  }
}

}  // namespace
