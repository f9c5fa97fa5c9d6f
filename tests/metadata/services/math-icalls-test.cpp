// System.Math and System.MathF internal calls: Round's halfway and edge
// values, and every library row compared bit for bit with the math library
// itself over ordinary, boundary and special inputs.
#include <gtest/gtest.h>
#include <math.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "metadata/services/icalls-math.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Ties go to the even neighbour, so 1.5 and 2.5 both give 2. Negative inputs that round to zero
// must keep their sign, so -0.4 gives -0.0.
TEST(MathIcalls, RoundGoesHalfToEvenAndKeepsSpecialValues) {
  struct Case {
    double x, expected;
  } cases[] = {
      {0.5, 0.0},
      {1.5, 2.0},
      {2.5, 2.0},
      {-2.5, -2.0},
      {-0.5, -0.0},
      {-1.5, -2.0},
      {-0.4, -0.0},
      {2.4, 2.0},
      {2.6, 3.0},
      {3.0, 3.0},
      {-0.0, -0.0},
      // The largest double below one half: adding 0.5 would round up to 1.
      {0.49999999999999994, 0.0},
      {-0.49999999999999994, -0.0},
      {4503599627370495.5, 4503599627370496.0},  // 2^52 - 0.5, a halfway case
      {4503599627370494.5, 4503599627370494.0},
      {1152921504606846976.0, 1152921504606846976.0},  // 2^60
      {1e300, 1e300},
      {kInf, kInf},
      {-kInf, -kInf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // Compares bit patterns because == treats 0.0 and -0.0 as equal and would miss a lost sign.
    EXPECT_EQ(std::bit_cast<uint64_t>(ves_icall_System_Math_Round(c.x)), std::bit_cast<uint64_t>(c.expected));
  }
  // NaN has many bit patterns, so only its being a NaN is checked.
  EXPECT_TRUE(std::isnan(ves_icall_System_Math_Round(kNaN)));
}

// Besides ordinary values these reach the limits of double: exp overflows at 710 and underflows to
// zero at -745.5, and 1e-310 is subnormal.
std::vector<double> double_inputs() {
  return {0.0, -0.0, 0.5, -0.5, 1.0, -1.0, 2.5, -8.0, 1.0 / 3.0, 0.7853981633974483, 3.141592653589793, 10.0, 1e-310,
          710.0, -745.5, 1e22, 123456.789, kInf, -kInf, kNaN, std::numeric_limits<double>::max(),
          std::numeric_limits<double>::denorm_min()};
}

// Narrowing turns 1e-310 and the smallest double into zero, so float gets edge values of its own:
// exp of 88.7f is still just finite, and 1e-40f is subnormal as a float.
std::vector<float> float_inputs() {
  std::vector<float> r;
  for (double d : double_inputs()) r.push_back(static_cast<float>(d));
  r.push_back(88.7f);
  r.push_back(1e-40f);
  return r;
}

// Equal bits let a NaN match the same NaN, which == never does, and tell the two zeros apart. The
// integer type is picked by size because bit_cast needs both sides to be equally wide.
template <typename T>
bool same_bits(T a, T b) {
  using U = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
  return std::bit_cast<U>(a) == std::bit_cast<U>(b);
}

TEST(MathIcalls, LibraryRowsMatchTheMathLibraryBitForBit) {
  std::vector<double> ds = double_inputs();
  std::vector<float> fs = float_inputs();
// Each row supplies the internal call's name, the double function and the float function, so a row
// added to the list is tested without any change here.
#define VEXA_CHECK_UNARY(name, function, functionf)                                                     \
  for (double x : ds) EXPECT_TRUE(same_bits(ves_icall_System_Math_##name(x), function(x))) << #name << " " << x; \
  for (float x : fs) EXPECT_TRUE(same_bits(ves_icall_System_MathF_##name(x), functionf(x))) << #name "F " << x;
// Every input is paired with every other and with itself: 22 doubles make 484 pairs and 24 floats
// make 576.
#define VEXA_CHECK_BINARY(name, function, functionf)                                                  \
  for (double x : ds)                                                                                 \
    for (double y : ds)                                                                               \
      EXPECT_TRUE(same_bits(ves_icall_System_Math_##name(x, y), function(x, y))) << #name << " " << x << "," << y; \
  for (float x : fs)                                                                                  \
    for (float y : fs)                                                                                \
      EXPECT_TRUE(same_bits(ves_icall_System_MathF_##name(x, y), functionf(x, y))) << #name "F " << x << "," << y;
  VEXA_MATH_UNARY_ROWS(VEXA_CHECK_UNARY)
  VEXA_MATH_BINARY_ROWS(VEXA_CHECK_BINARY)
#undef VEXA_CHECK_BINARY
#undef VEXA_CHECK_UNARY
  for (double x : ds) {
    // Sqrt, ModF and FusedMultiplyAdd are checked by hand, outside the row macros.
    EXPECT_TRUE(same_bits(ves_icall_System_Math_Sqrt(x), sqrt(x))) << x;
    double ours = 0, theirs = 0;
    // ModF gives two results, the fraction as its return value and the whole part through the
    // pointer, and both must match.
    EXPECT_TRUE(same_bits(ves_icall_System_Math_ModF(x, &ours), modf(x, &theirs))) << x;
    EXPECT_TRUE(same_bits(ours, theirs)) << x;
    for (double y : ds)
      EXPECT_TRUE(same_bits(ves_icall_System_Math_FusedMultiplyAdd(x, y, 0.25), fma(x, y, 0.25))) << x << "," << y;
  }
  for (float x : fs) {
    EXPECT_TRUE(same_bits(ves_icall_System_MathF_Sqrt(x), sqrtf(x))) << x;
    float ours = 0, theirs = 0;
    EXPECT_TRUE(same_bits(ves_icall_System_MathF_ModF(x, &ours), modff(x, &theirs))) << x;
    EXPECT_TRUE(same_bits(ours, theirs)) << x;
    for (float y : fs)
      EXPECT_TRUE(same_bits(ves_icall_System_MathF_FusedMultiplyAdd(x, y, 0.25f), fmaf(x, y, 0.25f))) << x << "," << y;
  }
  // No special case for odd roots: the library's NaN.
  EXPECT_TRUE(std::isnan(ves_icall_System_Math_Pow(-8.0, 1.0 / 3.0)));
}

}  // namespace
