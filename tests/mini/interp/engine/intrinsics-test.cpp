// Library calls the transform replaces by single opcodes: each method runs
// and gives the value the library defines (the stand-in bodies in the
// fixture would give -1 or true); a call whose parameters fit no intrinsic
// runs the method itself.
#include <gtest/gtest.h>

#include <math.h>
#include <stddef.h>

#include <vector>

#include "exec-run.h"
#include "metadata/objects/object-layout.h"
#include "mini/interp/interp-simd.h"

namespace {

using exec_run::i4;
using exec_run::i8;
using exec_run::Outcome;
using exec_run::r8;

Outcome run(const char* name, std::vector<stackval> args = {}) {
  return exec_run::run(exec_run::find(INTERP_OPT_FIXTURE, "O", "Intrinsics", name), args);
}

TEST(InterpIntrinsics, IntegerResults) {
  struct Case {
    const char* method;
    std::vector<stackval> args;
    int32_t expected;
  };
  const Case cases[] = {
      {"Clz", {i4(1)}, 31},          {"Clz", {i4(0)}, 32},          {"Clz", {i4(-1)}, 0},
      {"Clz64", {i8(1)}, 63},        {"Clz64", {i8(0)}, 64},        {"Ctz", {i4(0x50)}, 4},
      {"Ctz", {i4(0)}, 32},          {"PopCount", {i8(-1)}, 64},    {"PopCount", {i8(0x1010)}, 2},
      {"Log2", {i4(1024)}, 10},      {"Log2", {i4(0)}, 0},          {"Log2", {i4(1025)}, 10},
      {"ClzSigned", {i4(1)}, -1},    {"SameLocal", {}, 1},          {"Features", {}, 0},
      {"LengthOfHello", {}, 5},
      {"SizeOfs", {}, 8 + 16 * 8 + 256 * 8},
      // int32, bool bitwise-equatable; string and a struct with a reference
      // contain references.
      {"TypeFacts", {}, 1 + 4 + 8 + 64},
      {"TypeObjects", {}, 1 + 2 + 4},
      {"OffsetToStringData", {}, static_cast<int32_t>(offsetof(VexaString, chars))},
      {"RotateLeft8", {i4(0x12345678)}, 0x34567812},
      {"RotateLeftBy", {i4(0x12345678), i4(8)}, -1},
      {"ElementAddresses", {}, 12 + 100},
      {"ArrayData", {i4(0)}, 42},
      // 10 * 5 (found 5, stored 7) + 7 (found 7, kept) + 1000 * 4 + 3 (old y)
      // + 100 * 7.
      {"Interlocked", {}, 50 + 7 + 4000 + 3 + 700},
      // 'Q','{' upper-cased, plus 1 + 1 for two equal pairs ignoring case.
      {"StringRoutines", {}, 0x007B0051 + 2},
      {"EnumEquals", {i4(3), i4(3)}, 1},
      {"EnumEquals", {i4(3), i4(4)}, 0},
      // No hash at first, the same one twice and stored, none for null.
      {"IdentityHash", {}, 1 + 2 + 4 + 8},
      {"HasFlag4", {i4(6)}, 1},
      {"HasFlag4", {i4(3)}, 0},
      {"HasFlag0", {i4(0)}, 1},
  };
  for (const Case& c : cases) {
    Outcome out = run(c.method, c.args);
    ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << c.method << ": " << out.error;
    EXPECT_EQ(out.result.i, c.expected) << c.method;
  }
}

TEST(InterpIntrinsics, WideRotationAndNullArray) {
  Outcome rotated = run("RotateRight4", {i8(0x123456789ABCDEF0ll)});
  ASSERT_EQ(rotated.fault, INTERP_FAULT_NONE) << rotated.error;
  EXPECT_EQ(static_cast<uint64_t>(rotated.result.l), 0x0123456789ABCDEFull);
  EXPECT_EQ(run("ArrayData", {i4(1)}).fault, INTERP_FAULT_NULL_REFERENCE);
}

TEST(InterpIntrinsics, WideningAndMarvinRunOnTheirArguments) {
  const uint8_t text[] = {'a', 'b', 0x80, 'c'};
  uint16_t out[4] = {0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE};
  stackval source{}, destination{};
  source.p = const_cast<uint8_t*>(text);
  destination.p = out;
  Outcome widened = run("Widen", {source, destination, i8(4)});
  ASSERT_EQ(widened.fault, INTERP_FAULT_NONE) << widened.error;
  EXPECT_EQ(widened.result.l, 2);
  EXPECT_EQ(out[1], 'b');
  EXPECT_EQ(out[2], 0xEEEE);

  Outcome step = run("MarvinStep", {i4(0x12345678), i4(static_cast<int32_t>(0x9ABCDEF0u))});
  ASSERT_EQ(step.fault, INTERP_FAULT_NONE) << step.error;
  uint32_t p0 = 0x12345678, p1 = 0x9ABCDEF0u;
  interp_intrins_marvin_block(&p0, &p1);
  EXPECT_EQ(static_cast<uint64_t>(step.result.l), p0 | (uint64_t{p1} << 32));
}

TEST(InterpIntrinsics, MathFunctions) {
  Outcome hyp = run("Hypotenuse", {r8(3), r8(4)});
  ASSERT_EQ(hyp.fault, INTERP_FAULT_NONE) << hyp.error;
  EXPECT_EQ(hyp.result.f, 5.0);
  Outcome pf = run("PowFma", {r8(10)});
  ASSERT_EQ(pf.fault, INTERP_FAULT_NONE) << pf.error;
  EXPECT_EQ(pf.result.f, fma(1024.0, 3.0, 0.5));
  struct MinMaxCase {
    double a, b, want;
  };
  const MinMaxCase min_max[] = {
      {1.0, 2.0, 1.0 + 2000.0},
      {-0.0, 0.0, 0.0 + 0.0},
      {NAN, 1.0, NAN},
  };
  for (const MinMaxCase& c : min_max) {
    Outcome out = run("MinMax", {r8(c.a), r8(c.b)});
    ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << out.error;
    if (isnan(c.want))
      EXPECT_TRUE(isnan(out.result.f));
    else
      EXPECT_EQ(out.result.f, c.want) << c.a << " " << c.b;
  }
  // Min(-0, +0) is -0 and Max is +0: their sum scaled is +0, with the sign.
  Outcome zeros = run("MinMax", {r8(0.0), r8(-0.0)});
  EXPECT_FALSE(signbit(zeros.result.f));
  Outcome ints = run("MinOfInts", {i4(3), i4(4)});
  ASSERT_EQ(ints.fault, INTERP_FAULT_NONE) << ints.error;
  EXPECT_EQ(ints.result.i, -1);  // the method itself ran
  stackval scaled{};
  scaled.f_r4 = -1.5f;
  Outcome abs_scale = run("AbsScaleF", {scaled});
  ASSERT_EQ(abs_scale.fault, INTERP_FAULT_NONE) << abs_scale.error;
  EXPECT_EQ(abs_scale.result.f_r4, 12.0f);

  stackval arg{};
  arg.f_r4 = -2.5f;
  Outcome fl = run("FloorF", {arg});
  ASSERT_EQ(fl.fault, INTERP_FAULT_NONE) << fl.error;
  EXPECT_EQ(fl.result.f_r4, -3.0f);
}

TEST(InterpIntrinsics, StringLength) {
  stackval none{};
  EXPECT_EQ(run("Length", {none}).fault, INTERP_FAULT_NULL_REFERENCE);
}

}  // namespace
