// The vector operations of the three tables against lane-by-lane values
// computed here, over inputs with each lane type's edge values; and the
// scalar routines of the string intrinsics on their edge cases.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <functional>
#include <limits>
#include <string>
#include <type_traits>

#include "mini/interp/interp-simd.h"

namespace {

// Raw bytes, so that one vector can be viewed as lanes of any width through lane and set_lane.
struct alignas(16) V {
  uint8_t b[16];
};

// The index counts lanes of T, not bytes, and is not checked: it must stay below 16 / sizeof(T).
// Copying with memcpy avoids reading the bytes through a pointer of another type.
template <typename T>
T lane(const V& v, int i) {
  T x;
  memcpy(&x, v.b + i * sizeof(T), sizeof(T));
  return x;
}
template <typename T>
void set_lane(V& v, int i, T x) {
  memcpy(v.b + i * sizeof(T), &x, sizeof(T));
}

// Inputs whose lanes cover zero, one, minus one, the extremes, the sign bit
// alone and ordinary values, for every lane width.
V input_a() {
  V v;
  // Other tests depend on these exact bytes: the top-bit masks in WholeVectorResults and the
  // wanted values in LaneReadsWidenAsTheStackHoldsThem. A change here must be carried into both.
  const uint8_t bytes[16] = {0x00, 0x01, 0xFF, 0x7F, 0x80, 0x10, 0xFE, 0x33, 0x00, 0x80, 0xFF, 0xFF, 0x05, 0x00, 0x00, 0x80};
  memcpy(v.b, bytes, 16);
  return v;
}
V input_b() {
  V v;
  // Some lanes agree with input_a, such as bytes 1 and 6, so the byte equality comparison meets
  // both outcomes.
  const uint8_t bytes[16] = {0x03, 0x01, 0x01, 0x80, 0x7F, 0x20, 0xFE, 0x02, 0xFF, 0x7F, 0x00, 0x80, 0x05, 0x00, 0x01, 0x00};
  memcpy(v.b, bytes, 16);
  return v;
}

using Ref = std::function<V(const V&, const V&)>;

// Builds a reference operation from a function on one pair of lanes. The cast back to T drops what
// integer promotion adds, so uint8_t 0xFF + 0x01 gives 0x100 and is stored as 0x00. f is captured
// by value because the returned Ref outlives the call.
template <typename T, typename F>
Ref lanewise(F f) {
  return [f](const V& a, const V& b) {
    V r{};
    for (int i = 0; i < static_cast<int>(16 / sizeof(T)); i++) set_lane<T>(r, i, static_cast<T>(f(lane<T>(a, i), lane<T>(b, i))));
    return r;
  };
}

// Gives all ones in a lane where the relation holds and zero elsewhere. Lanes travel as unsigned
// and are turned back into T for the comparison, so T decides the order: 0xFF against 0x01 is less
// as int8_t (-1 < 1) but not as uint8_t (255 < 1).
template <typename T, typename F>
Ref maskwise(F f) {
  using U = std::make_unsigned_t<T>;
  return lanewise<U>([f](U x, U y) { return f(static_cast<T>(x), static_cast<T>(y)) ? static_cast<U>(~U{0}) : U{0}; });
}

struct PairCase {
  int index;
  const char* name;
  Ref expected;
};

TEST(InterpSimd, TwoSourceOperations) {
  // The arithmetic rows use unsigned lanes so that wrapping is well defined. The 16-bit product is
  // widened to uint32_t first, because promoted int operands would overflow at 0xFFFF * 0xFFFF.
  const PairCase cases[] = {
      {INTERP_SIMD_I1_OP_ADDITION, "i1 add", lanewise<uint8_t>([](uint8_t x, uint8_t y) { return x + y; })},
      {INTERP_SIMD_I2_OP_ADDITION, "i2 add", lanewise<uint16_t>([](uint16_t x, uint16_t y) { return x + y; })},
      {INTERP_SIMD_I4_OP_ADDITION, "i4 add", lanewise<uint32_t>([](uint32_t x, uint32_t y) { return x + y; })},
      {INTERP_SIMD_I1_OP_SUBTRACTION, "i1 sub", lanewise<uint8_t>([](uint8_t x, uint8_t y) { return x - y; })},
      {INTERP_SIMD_I2_OP_SUBTRACTION, "i2 sub", lanewise<uint16_t>([](uint16_t x, uint16_t y) { return x - y; })},
      {INTERP_SIMD_I4_OP_SUBTRACTION, "i4 sub", lanewise<uint32_t>([](uint32_t x, uint32_t y) { return x - y; })},
      {INTERP_SIMD_I1_OP_MULTIPLY, "i1 mul", lanewise<uint8_t>([](uint8_t x, uint8_t y) { return x * y; })},
      {INTERP_SIMD_I2_OP_MULTIPLY, "i2 mul", lanewise<uint16_t>([](uint16_t x, uint16_t y) { return uint32_t{x} * y; })},
      {INTERP_SIMD_I4_OP_MULTIPLY, "i4 mul", lanewise<uint32_t>([](uint32_t x, uint32_t y) { return x * y; })},
      {INTERP_SIMD_OP_BITWISE_AND, "and", lanewise<uint8_t>([](uint8_t x, uint8_t y) { return x & y; })},
      {INTERP_SIMD_OP_BITWISE_OR, "or", lanewise<uint8_t>([](uint8_t x, uint8_t y) { return x | y; })},
      {INTERP_SIMD_OP_EXCLUSIVE_OR, "xor", lanewise<uint8_t>([](uint8_t x, uint8_t y) { return x ^ y; })},
      {INTERP_SIMD_AND_NOT, "and not", lanewise<uint8_t>([](uint8_t x, uint8_t y) { return x & ~y; })},
      {INTERP_SIMD_U1_GREATER_THAN, "u1 >", maskwise<uint8_t>([](uint8_t x, uint8_t y) { return x > y; })},
      {INTERP_SIMD_I1_LESS_THAN, "i1 <", maskwise<int8_t>([](int8_t x, int8_t y) { return x < y; })},
      {INTERP_SIMD_U1_LESS_THAN, "u1 <", maskwise<uint8_t>([](uint8_t x, uint8_t y) { return x < y; })},
      {INTERP_SIMD_I2_LESS_THAN, "i2 <", maskwise<int16_t>([](int16_t x, int16_t y) { return x < y; })},
      {INTERP_SIMD_U2_LESS_THAN_EQUAL, "u2 <=", maskwise<uint16_t>([](uint16_t x, uint16_t y) { return x <= y; })},
      {INTERP_SIMD_I1_EQUALS, "i1 ==", maskwise<int8_t>([](int8_t x, int8_t y) { return x == y; })},
      {INTERP_SIMD_I2_EQUALS, "i2 ==", maskwise<int16_t>([](int16_t x, int16_t y) { return x == y; })},
      {INTERP_SIMD_I4_EQUALS, "i4 ==", maskwise<int32_t>([](int32_t x, int32_t y) { return x == y; })},
      {INTERP_SIMD_I8_EQUALS, "i8 ==", maskwise<int64_t>([](int64_t x, int64_t y) { return x == y; })},
      {INTERP_SIMD_U1_NARROW, "u1 narrow",
       [](const V& a, const V& b) {
         // The narrowed lanes of a fill the low half and those of b the high half. Each keeps its
         // low byte without saturating, so 0x1234 becomes 0x34.
         V r{};
         for (int i = 0; i < 8; i++) {
           r.b[i] = static_cast<uint8_t>(lane<uint16_t>(a, i));
           r.b[i + 8] = static_cast<uint8_t>(lane<uint16_t>(b, i));
         }
         return r;
       }},
  };
  V a = input_a(), b = input_b();
  for (const PairCase& c : cases) {
    // The second pass exchanges the operands, which matters for operations such as subtraction,
    // and-not and the orderings.
    for (int swap = 0; swap < 2; swap++) {
      const V& x = swap ? b : a;
      const V& y = swap ? a : b;
      V got;
      // The table functions take the destination first, then the sources, all by pointer. got
      // starts uninitialised and all 16 bytes are compared, so the function has to write the whole
      // vector.
      interp_simd_p_pp_table[c.index](&got, &x, &y);
      V want = c.expected(x, y);
      EXPECT_EQ(0, memcmp(got.b, want.b, 16)) << c.name << (swap ? " (swapped)" : "");
    }
  }
}

TEST(InterpSimd, ShiftsTakeTheCountModuloTheLaneWidth) {
  struct Case {
    int index;
    int lane_bytes;
    uint32_t count;
    // Takes the lane zero-extended to 64 bits and a count already reduced to the lane's width, and
    // must return a result with no bits above the lane.
    std::function<uint64_t(uint64_t, unsigned)> expected;  // on the lane's bits
    const char* name;
  };
  // Left shifts mask off what leaves the lane. Arithmetic right shifts first cast to the signed
  // lane type to copy the sign: 0x80 shifted by 3 gives 0xF0 there, but 0x10 in the unsigned rows.
  const Case cases[] = {
      {INTERP_SIMD_I1_OP_LEFT_SHIFT, 1, 9, [](uint64_t x, unsigned n) { return (x << n) & 0xFF; }, "i1 << 9"},
      {INTERP_SIMD_I2_OP_LEFT_SHIFT, 2, 17, [](uint64_t x, unsigned n) { return (x << n) & 0xFFFF; }, "i2 << 17"},
      {INTERP_SIMD_I4_OP_LEFT_SHIFT, 4, 35, [](uint64_t x, unsigned n) { return (x << n) & 0xFFFFFFFF; }, "i4 << 35"},
      {INTERP_SIMD_I8_OP_LEFT_SHIFT, 8, 65, [](uint64_t x, unsigned n) { return x << n; }, "i8 << 65"},
      {INTERP_SIMD_I1_OP_RIGHT_SHIFT, 1, 3,
       [](uint64_t x, unsigned n) { return static_cast<uint8_t>(static_cast<int8_t>(x) >> n); }, "i1 >> 3"},
      {INTERP_SIMD_I2_OP_RIGHT_SHIFT, 2, 18,
       [](uint64_t x, unsigned n) { return static_cast<uint16_t>(static_cast<int16_t>(x) >> n); }, "i2 >> 18"},
      {INTERP_SIMD_I4_OP_RIGHT_SHIFT, 4, 31,
       [](uint64_t x, unsigned n) { return static_cast<uint32_t>(static_cast<int32_t>(x) >> n); }, "i4 >> 31"},
      {INTERP_SIMD_I1_OP_URIGHT_SHIFT, 1, 3, [](uint64_t x, unsigned n) { return x >> n; }, "u1 >> 3"},
      {INTERP_SIMD_I2_OP_URIGHT_SHIFT, 2, 1, [](uint64_t x, unsigned n) { return x >> n; }, "u2 >> 1"},
      {INTERP_SIMD_I4_OP_URIGHT_SHIFT, 4, 4, [](uint64_t x, unsigned n) { return x >> n; }, "u4 >> 4"},
      {INTERP_SIMD_I8_OP_URIGHT_SHIFT, 8, 63, [](uint64_t x, unsigned n) { return x >> n; }, "u8 >> 63"},
  };
  V a = input_a();
  for (const Case& c : cases) {
    V count{};
    // The count travels in the first four bytes of a vector whose other bytes are zero.
    memcpy(count.b, &c.count, sizeof c.count);
    V got;
    interp_simd_p_pp_table[c.index](&got, &a, &count);
    // The widths in bits are powers of two, so the mask is the modulo: 9 & 7 is 1 for bytes, 35 &
    // 31 is 3 for 32-bit lanes.
    unsigned n = c.count & (c.lane_bytes * 8 - 1);
    for (int i = 0; i < 16 / c.lane_bytes; i++) {
      uint64_t x = 0, y = 0;
      // Copying a narrow lane into the start of a zeroed 64-bit integer gives its zero-extended
      // value on a little-endian machine.
      memcpy(&x, a.b + i * c.lane_bytes, c.lane_bytes);
      memcpy(&y, got.b + i * c.lane_bytes, c.lane_bytes);
      EXPECT_EQ(y, c.expected(x, n)) << c.name << " lane " << i;
    }
  }
}

TEST(InterpSimd, FloatLanes) {
  V a{}, b{};
  // The pairs cover ordinary values, NaN and zeros of opposite sign. Lane 2 also makes the
  // division yield NaN, from -0 / 0.
  const float fa[4] = {1.5f, NAN, -0.0f, 8.0f}, fb[4] = {2.25f, NAN, 0.0f, -2.0f};
  memcpy(a.b, fa, 16);
  memcpy(b.b, fb, 16);
  struct Case {
    int index;
    float (*op)(float, float);
  };
  const Case cases[] = {
      {INTERP_SIMD_R4_OP_ADDITION, [](float x, float y) { return x + y; }},
      {INTERP_SIMD_R4_OP_SUBTRACTION, [](float x, float y) { return x - y; }},
      {INTERP_SIMD_R4_OP_MULTIPLY, [](float x, float y) { return x * y; }},
      {INTERP_SIMD_R4_OP_DIVISION, [](float x, float y) { return x / y; }},
  };
  for (const Case& c : cases) {
    V got;
    interp_simd_p_pp_table[c.index](&got, &a, &b);
    for (int i = 0; i < 4; i++) {
      float want = c.op(fa[i], fb[i]);
      float have = lane<float>(got, i);
      // NaN never compares equal to itself, so it needs its own check. The other branch compares
      // values and so does not tell -0 from +0.
      if (isnan(want))
        EXPECT_TRUE(isnan(have)) << c.index << " lane " << i;
      else
        EXPECT_EQ(have, want) << c.index << " lane " << i;
    }
  }
  // NaN in the same lane: equal for the whole-vector test, not for the
  // lane mask; -0 equals +0 in both.
  V got;
  // The whole-vector test writes 1 or 0 as a 32-bit integer in lane 0, whereas R4_EQUALS writes a
  // mask for each lane. Lane 1 of a is the NaN that separates the two.
  interp_simd_p_pp_table[INTERP_SIMD_R4_FLOAT_EQUALITY](&got, &a, &a);
  EXPECT_EQ(lane<int32_t>(got, 0), 1);
  interp_simd_p_pp_table[INTERP_SIMD_R4_EQUALS](&got, &a, &a);
  EXPECT_EQ(lane<uint32_t>(got, 0), ~0u);
  EXPECT_EQ(lane<uint32_t>(got, 1), 0u);
  EXPECT_EQ(lane<uint32_t>(got, 2), ~0u);
  // Lane 0 differs (1.5 against 2.25), and one unequal lane is enough for 0.
  interp_simd_p_pp_table[INTERP_SIMD_R4_FLOAT_EQUALITY](&got, &a, &b);
  EXPECT_EQ(lane<int32_t>(got, 0), 0);
  V d1{}, d2{};
  const double da[2] = {NAN, -0.0}, db[2] = {NAN, 0.0};
  memcpy(d1.b, da, 16);
  memcpy(d2.b, db, 16);
  interp_simd_p_pp_table[INTERP_SIMD_R8_FLOAT_EQUALITY](&got, &d1, &d2);
  EXPECT_EQ(lane<int32_t>(got, 0), 1);
}

// These operations reduce the vector to one 32-bit integer, read from the first four bytes of got;
// the rest of got is not examined.
TEST(InterpSimd, WholeVectorResults) {
  V a = input_a(), b = input_b(), got;
  interp_simd_p_pp_table[INTERP_SIMD_OP_BITWISE_EQUALITY](&got, &a, &a);
  EXPECT_EQ(lane<int32_t>(got, 0), 1);
  interp_simd_p_pp_table[INTERP_SIMD_OP_BITWISE_EQUALITY](&got, &a, &b);
  EXPECT_EQ(lane<int32_t>(got, 0), 0);
  interp_simd_p_pp_table[INTERP_SIMD_OP_BITWISE_INEQUALITY](&got, &a, &b);
  EXPECT_EQ(lane<int32_t>(got, 0), 1);
  // Top bits of a: bytes 2, 4, 6, 9, 10, 11, 15; 16-bit lanes 4, 5, 7;
  // 32-bit lanes 2, 3; 64-bit lane 1.
  interp_simd_p_p_table[INTERP_SIMD_I1_EXTRACT_MSB](&got, &a);
  // Lane i supplies bit i of the result, so wider lanes give fewer bits: up to 16 for bytes and 2
  // for 64-bit lanes.
  EXPECT_EQ(lane<int32_t>(got, 0), (1 << 2) | (1 << 4) | (1 << 6) | (1 << 9) | (1 << 10) | (1 << 11) | (1 << 15));
  interp_simd_p_p_table[INTERP_SIMD_I2_EXTRACT_MSB](&got, &a);
  EXPECT_EQ(lane<int32_t>(got, 0), (1 << 4) | (1 << 5) | (1 << 7));
  interp_simd_p_p_table[INTERP_SIMD_I4_EXTRACT_MSB](&got, &a);
  EXPECT_EQ(lane<int32_t>(got, 0), 0b1100);
  interp_simd_p_p_table[INTERP_SIMD_I8_EXTRACT_MSB](&got, &a);
  EXPECT_EQ(lane<int32_t>(got, 0), 0b10);
}

TEST(InterpSimd, OneAndThreeSourceOperations) {
  V a = input_a(), b = input_b(), got;
  interp_simd_p_p_table[INTERP_SIMD_I1_OP_NEGATION](&got, &a);
  // The operand is promoted to int, so the cast back is what wraps: 0x01 gives 0xFF, and 0x80
  // gives 0x80 again.
  for (int i = 0; i < 16; i++) EXPECT_EQ(got.b[i], static_cast<uint8_t>(-a.b[i])) << i;
  interp_simd_p_p_table[INTERP_SIMD_I2_OP_NEGATION](&got, &a);
  for (int i = 0; i < 8; i++) EXPECT_EQ(lane<uint16_t>(got, i), static_cast<uint16_t>(0u - lane<uint16_t>(a, i))) << i;
  interp_simd_p_p_table[INTERP_SIMD_I4_OP_NEGATION](&got, &a);
  for (int i = 0; i < 4; i++) EXPECT_EQ(lane<uint32_t>(got, i), 0u - lane<uint32_t>(a, i)) << i;
  interp_simd_p_p_table[INTERP_SIMD_OP_ONES_COMPLEMENT](&got, &a);
  for (int i = 0; i < 16; i++) EXPECT_EQ(got.b[i], static_cast<uint8_t>(~a.b[i])) << i;
  interp_simd_p_p_table[INTERP_SIMD_U2_WIDEN_LOWER](&got, &a);
  // Widening is unsigned: 0xFF becomes 0x00FF, not 0xFFFF. The lower form reads bytes 0 to 7, the
  // upper form bytes 8 to 15.
  for (int i = 0; i < 8; i++) EXPECT_EQ(lane<uint16_t>(got, i), a.b[i]) << i;
  interp_simd_p_p_table[INTERP_SIMD_U2_WIDEN_UPPER](&got, &a);
  for (int i = 0; i < 8; i++) EXPECT_EQ(lane<uint16_t>(got, i), a.b[i + 8]) << i;

  // Broadcast and scalar creation from the low bytes of the source.
  const int sizes[] = {1, 2, 4, 8};
  // Adding k relies on the four entries of each group standing together in the order 1, 2, 4, 8
  // bytes.
  for (int k = 0; k < 4; k++) {
    int size = sizes[k];
    interp_simd_p_p_table[INTERP_SIMD_I1_CREATE + k](&got, &a);
    // Broadcast repeats the first size bytes: for size 4, byte 6 comes from source byte 2. The
    // scalar form below keeps those bytes and zeroes the rest.
    for (int i = 0; i < 16; i++) EXPECT_EQ(got.b[i], a.b[i % size]) << "create " << size << " byte " << i;
    interp_simd_p_p_table[INTERP_SIMD_I1_CREATE_SCALAR + k](&got, &a);
    for (int i = 0; i < 16; i++) EXPECT_EQ(got.b[i], i < size ? a.b[i] : 0) << "scalar " << size << " byte " << i;
  }

  // The destination may be a source.
  V in_place = a;
  // The expected bytes come from a, which stays unchanged, because in_place is overwritten by the
  // call.
  interp_simd_p_pp_table[INTERP_SIMD_I1_OP_ADDITION](&in_place, &in_place, &b);
  for (int i = 0; i < 16; i++) EXPECT_EQ(in_place.b[i], static_cast<uint8_t>(a.b[i] + b.b[i])) << i;

  V mask{};
  // Selection works by bit, not by lane: where the mask is 0xF0 the high half of the byte comes
  // from a and the low half from b. Odd bytes have a zero mask and come wholly from b.
  for (int i = 0; i < 16; i += 2) mask.b[i] = 0xF0;
  interp_simd_p_ppp_table[INTERP_SIMD_CONDITIONAL_SELECT](&got, &mask, &a, &b);
  for (int i = 0; i < 16; i++)
    EXPECT_EQ(got.b[i], static_cast<uint8_t>((mask.b[i] & a.b[i]) | (b.b[i] & ~mask.b[i]))) << i;
}

TEST(InterpSimd, ShuffleGivesZeroForIndexesPastTheLanes) {
  V a{};
  // Every byte is distinct and nonzero, so a misplaced lane, or one wrongly zeroed, cannot pass
  // unnoticed.
  for (int i = 0; i < 16; i++) a.b[i] = static_cast<uint8_t>(0x10 + i);
  struct Case {
    int index;
    int lane_bytes;
  };
  const Case cases[] = {{INTERP_SIMD_I1_SHUFFLE, 1}, {INTERP_SIMD_I2_SHUFFLE, 2}, {INTERP_SIMD_I4_SHUFFLE, 4}, {INTERP_SIMD_I8_SHUFFLE, 8}};
  for (const Case& c : cases) {
    int lanes = 16 / c.lane_bytes;
    V order{};
    // Reversed, except lane 0 which asks for the lane count (out of range).
    for (int i = 0; i < lanes; i++) {
      // The lane count is the smallest index out of range. With four lanes the order is 4, 2, 1,
      // 0, so result lane 0 must be zero and lane 1 takes source lane 2.
      uint64_t pick = i == 0 ? static_cast<uint64_t>(lanes) : static_cast<uint64_t>(lanes - 1 - i);
      memcpy(order.b + i * c.lane_bytes, &pick, c.lane_bytes);
    }
    V got;
    interp_simd_p_pp_table[c.index](&got, &a, &order);
    for (int i = 0; i < lanes; i++) {
      for (int k = 0; k < c.lane_bytes; k++) {
        uint8_t want = i == 0 ? 0 : a.b[(lanes - 1 - i) * c.lane_bytes + k];
        EXPECT_EQ(got.b[i * c.lane_bytes + k], want) << "lane bytes " << c.lane_bytes << " lane " << i;
      }
    }
  }
}

TEST(InterpSimd, EveryTableEntryHasAFunction) {
  // The tables are called through by index with no null check, as in the tests above, so a missing
  // entry would be a call through a null pointer.
  for (int i = 0; i < INTERP_SIMD_P_P_COUNT; i++) EXPECT_NE(interp_simd_p_p_table[i], nullptr) << "one-source " << i;
  for (int i = 0; i < INTERP_SIMD_P_PP_COUNT; i++) EXPECT_NE(interp_simd_p_pp_table[i], nullptr) << "two-source " << i;
  for (int i = 0; i < INTERP_SIMD_P_PPP_COUNT; i++) EXPECT_NE(interp_simd_p_ppp_table[i], nullptr) << "three-source " << i;
}

// The lane-kind blocks on integer lanes: wrapping arithmetic, and Min, Max
// and the relations signed or unsigned by the kind.
template <typename T>
void check_integer_kind(int kind) {
  using Un = std::make_unsigned_t<T>;
  struct Case {
    int block;
    std::function<uint64_t(T, T)> want;  // the lane's bits
    const char* name;
  };
  // The result is narrowed to the lane's width before it widens to 64 bits, so a true byte lane is
  // 0xFF with zeros above, matching how the actual lane is read below.
  auto mask = [](bool holds) -> uint64_t { return holds ? static_cast<Un>(~Un{0}) : 0; };
  // Multiplication goes through uint64_t because 16-bit operands would otherwise promote to int
  // and could overflow. The relation rows capture mask by reference, which holds since the table
  // does not outlive this function.
  const Case cases[] = {
      {INTERP_SIMD_LANES_ADD, [](T x, T y) { return static_cast<Un>(static_cast<Un>(x) + static_cast<Un>(y)); }, "add"},
      {INTERP_SIMD_LANES_SUBTRACT, [](T x, T y) { return static_cast<Un>(static_cast<Un>(x) - static_cast<Un>(y)); },
       "subtract"},
      {INTERP_SIMD_LANES_MULTIPLY,
       [](T x, T y) { return static_cast<Un>(static_cast<uint64_t>(static_cast<Un>(x)) * static_cast<Un>(y)); },
       "multiply"},
      {INTERP_SIMD_LANES_MIN, [](T x, T y) { return static_cast<Un>(x < y ? x : y); }, "min"},
      {INTERP_SIMD_LANES_MAX, [](T x, T y) { return static_cast<Un>(x > y ? x : y); }, "max"},
      {INTERP_SIMD_LANES_EQUALS, [&](T x, T y) { return mask(x == y); }, "equals"},
      {INTERP_SIMD_LANES_GREATER_THAN, [&](T x, T y) { return mask(x > y); }, "greater"},
      {INTERP_SIMD_LANES_GREATER_THAN_OR_EQUAL, [&](T x, T y) { return mask(x >= y); }, "greater or equal"},
      {INTERP_SIMD_LANES_LESS_THAN, [&](T x, T y) { return mask(x < y); }, "less"},
      {INTERP_SIMD_LANES_LESS_THAN_OR_EQUAL, [&](T x, T y) { return mask(x <= y); }, "less or equal"},
  };
  V a = input_a(), b = input_b();
  for (const Case& c : cases) {
    for (int swap = 0; swap < 2; swap++) {
      const V& x = swap ? b : a;
      const V& y = swap ? a : b;
      V got;
      // A block is a run of table entries, one per lane kind, so block plus kind selects the
      // function. The same kind offset applies to the one-source negate block below.
      interp_simd_p_pp_table[c.block + kind](&got, &x, &y);
      for (int i = 0; i < static_cast<int>(16 / sizeof(T)); i++)
        EXPECT_EQ(static_cast<uint64_t>(lane<Un>(got, i)), c.want(lane<T>(x, i), lane<T>(y, i)))
            << c.name << " kind " << kind << " lane " << i << (swap ? " (swapped)" : "");
    }
  }
  // Negation wraps; the most negative value stays itself.
  V got;
  interp_simd_p_p_table[INTERP_SIMD_LANES_NEGATE + kind](&got, &a);
  for (int i = 0; i < static_cast<int>(16 / sizeof(T)); i++)
    EXPECT_EQ(lane<Un>(got, i), static_cast<Un>(Un{0} - lane<Un>(a, i))) << "negate kind " << kind;
}

TEST(InterpSimd, LaneKindBlocksOnIntegers) {
  // Type and number must stay in step: signed kinds are even, the unsigned kind of the same width
  // follows, and the width doubles with each pair. Kinds 8 and 9 are float and double.
  check_integer_kind<int8_t>(0);
  check_integer_kind<uint8_t>(1);
  check_integer_kind<int16_t>(2);
  check_integer_kind<uint16_t>(3);
  check_integer_kind<int32_t>(4);
  check_integer_kind<uint32_t>(5);
  check_integer_kind<int64_t>(6);
  check_integer_kind<uint64_t>(7);
}

// B must be an unsigned integer of F's size. It cannot be deduced, so callers name both types.
template <typename F, typename B>
B bits_of_quiet_nan() {
  F v = std::numeric_limits<F>::quiet_NaN();
  B r;
  memcpy(&r, &v, sizeof r);
  return r;
}

// Float lanes give what the library computes: Min and Max the second lane
// unless the first is strictly smaller (larger), so NaN in either lane and
// two zeros give the second, its bits unchanged (a signalling NaN too);
// negation flips the sign bit and keeps the rest (a signalling NaN stays
// signalling, with its payload).
template <typename F, typename B>
void check_float_kind(int kind, B snan, B quieted_snan) {
  F nan1 = std::numeric_limits<F>::quiet_NaN(), inf = std::numeric_limits<F>::infinity(), s;
  // The signalling NaN is built from its bits, as arithmetic that produces a NaN gives a quiet
  // one.
  memcpy(&s, &snan, sizeof s);
  struct Case {
    F x, y;
  };
  // NaNs, zeros of both signs and the signalling NaN appear in both operand orders, because Min
  // and Max are not symmetric for them.
  const Case cases[] = {{nan1, 1}, {1, nan1}, {-0.0f, 0.0f}, {0.0f, -0.0f}, {1, 2}, {inf, -inf}, {s, 1}, {1, s}};
  constexpr int kLanes = 16 / sizeof(F);
  for (const Case& c : cases) {
    V a{}, b{};
    // All lanes hold the same pair, so checking a single lane, the last for Min and Max and the
    // first for the others, is enough to compare with the scalar result.
    for (int i = 0; i < kLanes; i++) {
      set_lane<F>(a, i, c.x);
      set_lane<F>(b, i, c.y);
    }
    // Results are compared as bits: by value, NaN would differ from itself and -0 would pass for
    // +0.
    auto bits = [](F v) {
      B r;
      memcpy(&r, &v, sizeof r);
      return r;
    };
    V got;
    interp_simd_p_pp_table[INTERP_SIMD_LANES_MIN + kind](&got, &a, &b);
    // The ternary gives the second operand whenever the comparison fails: min(NaN, 1) is 1, min(1,
    // NaN) is NaN and min(-0, +0) is +0.
    EXPECT_EQ(lane<B>(got, kLanes - 1), bits(c.x < c.y ? c.x : c.y)) << "min " << c.x << " " << c.y;
    interp_simd_p_pp_table[INTERP_SIMD_LANES_MAX + kind](&got, &a, &b);
    EXPECT_EQ(lane<B>(got, kLanes - 1), bits(c.x > c.y ? c.x : c.y)) << "max " << c.x << " " << c.y;
    interp_simd_p_p_table[INTERP_SIMD_LANES_NEGATE + kind](&got, &a);
    EXPECT_EQ(lane<B>(got, 0), static_cast<B>(bits(c.x) ^ (B{1} << (sizeof(B) * 8 - 1)))) << "negate " << c.x;
    // The scalar operators supply the expected truth values; with a NaN on either side all five
    // are false, so the lane must be zero.
    const struct {
      int block;
      bool holds;
    } relations[] = {{INTERP_SIMD_LANES_EQUALS, c.x == c.y},
                     {INTERP_SIMD_LANES_GREATER_THAN, c.x > c.y},
                     {INTERP_SIMD_LANES_GREATER_THAN_OR_EQUAL, c.x >= c.y},
                     {INTERP_SIMD_LANES_LESS_THAN, c.x < c.y},
                     {INTERP_SIMD_LANES_LESS_THAN_OR_EQUAL, c.x <= c.y}};
    for (const auto& r : relations) {
      interp_simd_p_pp_table[r.block + kind](&got, &a, &b);
      EXPECT_EQ(lane<B>(got, 0), r.holds ? static_cast<B>(~B{0}) : B{0}) << r.block << " " << c.x << " " << c.y;
    }
  }
  // NaN as the first operand of a sum wins over a NaN second operand.
  V a{}, b{};
  set_lane<F>(a, 0, s);
  set_lane<F>(b, 0, nan1);
  V got;
  interp_simd_p_pp_table[INTERP_SIMD_LANES_ADD + kind](&got, &a, &b);
  // The signalling NaN comes out with its quiet bit set and its payload kept. The product below
  // has the operands the other way round, so there the plain quiet NaN wins.
  EXPECT_EQ(lane<B>(got, 0), quieted_snan);
  interp_simd_p_pp_table[INTERP_SIMD_LANES_MULTIPLY + kind](&got, &b, &a);
  EXPECT_EQ(lane<B>(got, 0), static_cast<B>(bits_of_quiet_nan<F, B>()));
}

TEST(InterpSimd, LaneKindBlocksOnFloats) {
  // The two constants differ only in the quiet bit: 0x7F800001 | 0x00400000 is 0x7FC00001, with
  // the payload 1 kept.
  check_float_kind<float, uint32_t>(8, 0x7F800001u, 0x7FC00001u);
  check_float_kind<double, uint64_t>(9, 0x7FF0000000000001ull, 0x7FF8000000000001ull);
}

TEST(InterpSimd, SquareRootDivisionAndWholeVectorEquality) {
  V a{}, b{}, got;
  // Lane 2 tests the root of a negative number, and lane 3 divides a nonzero number by zero.
  const float fa[4] = {4.0f, -0.0f, -1.0f, 2.0f}, fb[4] = {2.0f, 0.0f, NAN, 0.0f};
  memcpy(a.b, fa, 16);
  memcpy(b.b, fb, 16);
  interp_simd_p_p_table[INTERP_SIMD_R4_SQRT](&got, &a);
  EXPECT_EQ(lane<float>(got, 0), 2.0f);
  EXPECT_EQ(lane<uint32_t>(got, 1), 0x80000000u);  // the root of -0 is -0
  EXPECT_TRUE(isnan(lane<float>(got, 2)));
  interp_simd_p_pp_table[INTERP_SIMD_R4_DIVIDE](&got, &a, &b);
  EXPECT_EQ(lane<float>(got, 0), 2.0f);
  EXPECT_TRUE(isnan(lane<float>(got, 1)));  // -0 / 0
  EXPECT_EQ(lane<float>(got, 3), INFINITY);
  const double da[2] = {9.0, -4.0}, db[2] = {-0.0, 0.0};
  V c{}, d{};
  memcpy(c.b, da, 16);
  memcpy(d.b, db, 16);
  interp_simd_p_p_table[INTERP_SIMD_R8_SQRT](&got, &c);
  EXPECT_EQ(lane<double>(got, 0), 3.0);
  EXPECT_TRUE(isnan(lane<double>(got, 1)));
  interp_simd_p_pp_table[INTERP_SIMD_R8_DIVIDE](&got, &c, &d);
  // The sign of the zero divisor carries through: 9 / -0 is negative infinity.
  EXPECT_EQ(lane<double>(got, 0), -INFINITY);

  // Whole-vector equality by value: the zeros are equal, NaN never is (the
  // bitwise form and the NaN-tolerant form differ on both).
  interp_simd_p_pp_table[INTERP_SIMD_R8_EQUALS_ALL](&got, &d, &d);
  EXPECT_EQ(lane<int32_t>(got, 0), 1);
  V d_flipped{};
  const double dz[2] = {0.0, -0.0};
  memcpy(d_flipped.b, dz, 16);
  // Both lanes differ in their sign bit yet are equal by value, so a bitwise comparison would give
  // 0 here.
  interp_simd_p_pp_table[INTERP_SIMD_R8_EQUALS_ALL](&got, &d, &d_flipped);
  EXPECT_EQ(lane<int32_t>(got, 0), 1);
  // b holds a NaN in lane 2, so it is not equal even to itself; a holds none.
  interp_simd_p_pp_table[INTERP_SIMD_R4_EQUALS_ALL](&got, &b, &b);
  EXPECT_EQ(lane<int32_t>(got, 0), 0);
  interp_simd_p_pp_table[INTERP_SIMD_R4_EQUALS_ALL](&got, &a, &a);
  EXPECT_EQ(lane<int32_t>(got, 0), 1);
}

TEST(InterpSimd, LaneReadsWidenAsTheStackHoldsThem) {
  V a = input_a();  // bytes 00 01 FF 7F 80 10 FE 33 00 80 FF FF 05 00 00 80
  struct Case {
    int kind;
    int32_t index;  // -1: lane 0 through the one-source form
    int64_t want;   // the slot's value
    int bytes;      // the bytes of the slot it fills
  };
  // Lanes narrower than 32 bits widen to a 32-bit slot by their signedness: the byte FF at index 2
  // reads as -1 for kind 0 and as 0xFF for kind 1. The kind 5 value is cast to int32_t because the
  // slot is read back as signed.
  const Case cases[] = {
      {0, 2, -1, 4},
      {1, 2, 0xFF, 4},
      {2, 4, -32768, 4},
      {3, 4, 0x8000, 4},
      {4, 2, -32768, 4},
      {5, 3, static_cast<int32_t>(0x80000005u), 4},
      {6, 1, static_cast<int64_t>(0x80000005FFFF8000ull), 8},
      {7, -1, 0x33FE10807FFF0100ll, 8},
      {0, -1, 0, 4},
      {2, -1, 0x0100, 4},
  };
  for (const Case& c : cases) {
    uint8_t slot[8];
    // The filler exposes a function that writes only the lane's own bytes: the slot's other bytes
    // would stay 0xEE, not hold the extension.
    memset(slot, 0xEE, sizeof slot);
    if (c.index < 0) {
      interp_simd_p_p_table[INTERP_SIMD_LANES_TO_SCALAR + c.kind](slot, &a);
    } else {
      V index{};
      // The lane index is passed like a shift count, in the first four bytes of a vector.
      memcpy(index.b, &c.index, sizeof c.index);
      interp_simd_p_pp_table[INTERP_SIMD_LANES_ELEMENT + c.kind](slot, &a, &index);
    }
    int64_t have = 0;
    if (c.bytes == 4) {
      int32_t v;
      memcpy(&v, slot, 4);
      have = v;
    } else {
      memcpy(&have, slot, 8);
    }
    EXPECT_EQ(have, c.want) << "kind " << c.kind << " index " << c.index;
  }
  V f{};
  const float lanes[4] = {1.5f, -0.0f, 3.0f, NAN};
  memcpy(f.b, lanes, 16);
  float got = 0;
  int32_t one = 1;
  V index{};
  memcpy(index.b, &one, 4);
  interp_simd_p_pp_table[INTERP_SIMD_LANES_ELEMENT + 8](&got, &f, &index);
  // Equality alone would accept +0, which is also what got was initialised to; the sign bit shows
  // that lane 1 was really copied.
  EXPECT_TRUE(signbit(got) && got == 0.0f);
}

TEST(InterpSimd, SixtyFourBitArithmeticShiftTakesTheCountModulo64) {
  V a{}, count{}, got;
  const int64_t lanes[2] = {INT64_MIN, 0x4000000000000000};
  memcpy(a.b, lanes, 16);
  const uint32_t n = 65;
  memcpy(count.b, &n, 4);
  interp_simd_p_pp_table[INTERP_SIMD_I8_RIGHT_SHIFT](&got, &a, &count);
  // 65 reduces to a shift by 1. The sign bit is copied in, which halves INT64_MIN; a logical shift
  // would give 0x4000000000000000.
  EXPECT_EQ(lane<int64_t>(got, 0), INT64_MIN / 2);
  EXPECT_EQ(lane<int64_t>(got, 1), 0x2000000000000000);
}

// Packs two UTF-16 units into one word, the first in the low half: pair('a', '{') is 0x007B0061.
// The high unit is widened before it is shifted.
uint32_t pair(char16_t low, char16_t high) { return low | (uint32_t{high} << 16); }

TEST(InterpSimd, StringRoutines) {
  // The neighbours of the letter ranges must stay as they are: '`' and '{' surround a to z, '@'
  // and '[' surround A to Z.
  EXPECT_EQ(interp_intrins_ascii_chars_to_uppercase(pair('a', '{')), pair('A', '{'));
  EXPECT_EQ(interp_intrins_ascii_chars_to_uppercase(pair('@', '[')), pair('@', '['));
  EXPECT_EQ(interp_intrins_ascii_chars_to_uppercase(pair('z', '`')), pair('Z', '`'));
  EXPECT_EQ(interp_intrins_ascii_chars_to_uppercase(pair('m', 'Q')), pair('M', 'Q'));

  struct Ordinal {
    char16_t a0, a1, b0, b1;
    int32_t equal;
  };
  // '@' and '`', like '[' and '{', differ only by 0x20, just as the two cases of a letter do.
  // These rows fail a comparison that ignores that bit without checking for a letter.
  const Ordinal ordinals[] = {
      {'a', 'B', 'A', 'b', 1}, {'a', '@', 'A', '`', 0}, {'x', 'y', 'x', 'y', 1},
      {'[', 'a', '{', 'a', 0}, {'1', 'z', '1', 'Z', 1}, {'a', 'b', 'a', 'c', 0},
  };
  for (const Ordinal& o : ordinals) {
    EXPECT_EQ(interp_intrins_ordinal_ignore_case_ascii(pair(o.a0, o.a1), pair(o.b0, o.b1)), o.equal)
        << static_cast<char>(o.a0) << static_cast<char>(o.a1);
    // The upper pairs differ only in case, so the 64-bit result has to follow the lower pairs.
    uint64_t wide_a = pair(o.a0, o.a1) | (uint64_t{pair('k', 'K')} << 32);
    uint64_t wide_b = pair(o.b0, o.b1) | (uint64_t{pair('K', 'k')} << 32);
    EXPECT_EQ(interp_intrins_64ordinal_ignore_case_ascii(wide_a, wide_b), o.equal);
    // A difference in the upper pair alone.
    EXPECT_EQ(interp_intrins_64ordinal_ignore_case_ascii(pair(o.a0, o.a1) | (uint64_t{pair('k', 'a')} << 32),
                                                         pair(o.a0, o.a1) | (uint64_t{pair('k', 'b')} << 32)),
              0);
  }

  const uint8_t text[] = {'a', 'b', 0x80, 'c'};
  uint16_t out[4] = {0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE};
  // Conversion stops at the first byte of 0x80 or above and returns the number converted, here 2.
  // The 0xEEEE left in out[2] shows that nothing was written for that byte.
  EXPECT_EQ(interp_intrins_widen_ascii_to_utf16(text, out, 3), 2u);
  EXPECT_EQ(out[0], 'a');
  EXPECT_EQ(out[1], 'b');
  EXPECT_EQ(out[2], 0xEEEE);
  uint16_t untouched = 0xEEEE;
  // A length of zero returns 0 and leaves the output alone.
  EXPECT_EQ(interp_intrins_widen_ascii_to_utf16(text, &untouched, 0), 0u);
  EXPECT_EQ(untouched, 0xEEEE);

  uint32_t p0 = 0, p1 = 0;
  // Zero is a fixed point, since xor, rotation and addition of zeros all give zero; the nonzero
  // inputs below are what test the mixing.
  interp_intrins_marvin_block(&p0, &p1);
  EXPECT_EQ(p0, 0u);
  EXPECT_EQ(p1, 0u);
  // One step written out: b ^= a; a = rotl(a,20) + b; b = rotl(b,9) ^ a;
  // a = rotl(a,27) + b; b = rotl(b,19).
  auto rotl = [](uint32_t v, int n) { return (v << n) | (v >> (32 - n)); };
  uint32_t a = 0x12345678, b = 0x9ABCDEF0;
  // Each statement uses the values just updated by the one before, so their order is part of the
  // result.
  b ^= a;
  a = rotl(a, 20) + b;
  b = rotl(b, 9) ^ a;
  a = rotl(a, 27) + b;
  b = rotl(b, 19);
  p0 = 0x12345678;
  p1 = 0x9ABCDEF0;
  interp_intrins_marvin_block(&p0, &p1);
  EXPECT_EQ(p0, a);
  EXPECT_EQ(p1, b);
}

}  // namespace
