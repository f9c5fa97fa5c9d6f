// 128-bit vectors executed: each packed operation loads its operands from
// unaligned addresses, runs through the allocator and the emitter, and its 16
// bytes are compared lane by lane with a C++ reference over inputs chosen per
// element type (wrap-around and saturation bounds, NaN, signed zeros,
// infinities, shift counts past the lane width). Also broadcasts, lane
// extraction, masks and more live vectors than there are XMM registers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/jit-fixture.h"

namespace {

using vexa_test::JitUnit;

// Sixteen raw bytes with no element type. Lanes are read and written through lane and set_lane, so
// one value can be seen as any element width.
struct V {
  alignas(16) uint8_t b[16];
};

// Operands one byte past a 16-byte boundary, so that every load is unaligned.
struct Unaligned {
  alignas(16) uint8_t raw[48];
  // Valid for k = 0 and 1, which cover bytes 1 to 16 and 18 to 33. A third operand would start at
  // 35 and run past the 48 bytes.
  uint8_t* at(int k) { return raw + 1 + 17 * k; }
};

// R16 and R17 hold the addresses of the two inputs and R18 the address of the result.
const std::string kArgs =
    "  R16 <- load_membase [H5-72]\n"
    "  R17 <- load_membase [H5-80]\n"
    "  R18 <- load_membase [H5-88]\n";

// The vector result leaves through the pointer in R18. The R16 moved to H0 only gives the method a
// return value, which the callers ignore.
std::string function(const std::string& body) {
  return "BB0: in() out(BB1)\n" + kArgs + body + "  H0 <- move R16\nBB1: in(BB0) out()\n";
}

// out = a OP b, through `text` (an IR line producing R21 from R19 and R20).
std::string binary_body(const std::string& op, const std::string& extra = "") {
  return "  R19 <- loadx_membase [R16+0]\n  R20 <- loadx_membase [R17+0]\n  R21 <- " + op + " R19 R20" + extra +
         "\n  [R18+0] <- storex_membase R21\n";
}

// Runs a unit built by function on two vectors and returns what it stored. The result goes to the
// start of the same buffer, bytes 0 to 15, which overlaps the first operand at 1 to 16, so a body
// must load its operands before it stores.
V run3(const JitUnit& u, const V& a, const V& b) {
  Unaligned m{};
  memcpy(m.at(0), a.b, 16);
  memcpy(m.at(1), b.b, 16);
  int64_t ignored = 0;
  EXPECT_TRUE(u.call(nullptr, &ignored, (void*)m.at(0), (void*)m.at(1), (void*)m.raw));
  V out;
  memcpy(out.b, m.raw, 16);
  return out;
}

// The index counts elements, not bytes, and must stay below 16 / sizeof(T). Copying with memcpy
// avoids reading the byte array through a pointer of another type.
template <class T>
T lane(const V& v, int i) {
  T t;
  memcpy(&t, v.b + i * sizeof(T), sizeof(T));
  return t;
}
template <class T>
void set_lane(V& v, int i, T t) {
  memcpy(v.b + i * sizeof(T), &t, sizeof(T));
}

// Inputs per element type: each pair of vectors takes lanes from the list at
// two different strides, so every value meets many others.
template <class T>
std::vector<T> interesting() {
  if constexpr (std::is_floating_point_v<T>) {
    const T inf = std::numeric_limits<T>::infinity();
    // -2147483648 still converts to a 32-bit integer, while 2147483648 is just past the range, so
    // the pair brackets the limit that the truncation test depends on.
    return {0, (T)-0.0, 1, -1, (T)2.5, (T)-3.75, inf, -inf, std::numeric_limits<T>::quiet_NaN(),
            std::numeric_limits<T>::max(), std::numeric_limits<T>::denorm_min(), (T)1e9, (T)-2147483648.0,
            (T)2147483648.0};
  } else {
    const T lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
    // Besides the limits and their neighbours, hi / 2 + 1 is the lone top bit for unsigned types
    // (128 for bytes), where signed and unsigned comparisons disagree. For unsigned types lo is 0,
    // so 0 and 1 appear twice, which does no harm.
    return {0, 1, (T)-1, lo, hi, (T)(lo + 1), (T)(hi - 1), (T)(hi / 2), (T)(hi / 2 + 1), 7, (T)-7, (T)100, 15, 16,
            31, 63, 64};
  }
}

// Makes one pair of vectors for each listed value. The list lengths, 14 for floating point and 17
// for integers, share no factor with the round multiplier 3, so over all rounds each lane of the
// second vector also meets every value.
template <class T>
std::vector<std::pair<V, V>> inputs() {
  std::vector<T> vals = interesting<T>();
  const int n = 16 / (int)sizeof(T);
  std::vector<std::pair<V, V>> out;
  for (size_t round = 0; round < vals.size(); round++) {
    V a{}, b{};
    for (int i = 0; i < n; i++) {
      set_lane<T>(a, i, vals[(round + (size_t)i) % vals.size()]);
      // For float in round 2, lane 1 takes a from index 3 (-1) and b from index 2 * 3 + 5 + 1 = 12
      // (-2147483648).
      set_lane<T>(b, i, vals[(round * 3 + (size_t)i * 5 + 1) % vals.size()]);
    }
    out.push_back({a, b});
  }
  return out;
}

// Lane-wise reference: r[i] = f(a[i], b[i]).
template <class T, class F>
V lanewise(const V& a, const V& b, F f) {
  V r{};
  // C++ promotes narrow lanes to int inside f, and the cast back to T supplies the wrap-around:
  // for bytes, 200 + 100 is 300 and leaves 44.
  for (int i = 0; i < 16 / (int)sizeof(T); i++) set_lane<T>(r, i, (T)f(lane<T>(a, i), lane<T>(b, i)));
  return r;
}

// The argument must be the exact result, not a wrapped one. Promotion takes care of that for 8-
// and 16-bit lanes: the unsigned byte difference 0 - 1 arrives as -1 and is clamped to 0.
template <class T>
T saturate(int64_t v) {
  return (T)std::clamp<int64_t>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
}
// Packed compares answer with a full lane of ones or zeros instead of 1 or 0, so the reference has
// to build the same mask.
template <class T>
T all_ones(bool c) {
  T t;
  memset(&t, c ? 0xFF : 0, sizeof t);
  return t;
}

// Compares bits, not numbers: 0 and -0 differ, and a NaN equals only a NaN with the same bits.
bool same_bits(const V& x, const V& y) { return !memcmp(x.b, y.b, 16); }

// Prints bytes in memory order, so the low byte of lane 0 comes first. Each snprintf writes two
// digits and a terminator that the next one overwrites; the total is 33 characters.
std::string hex(const V& v) {
  char s[40];
  for (int i = 0; i < 16; i++) snprintf(s + 2 * i, 3, "%02x", v.b[i]);
  return s;
}

// Also used for rows that need only SSE4.1, since processors with SSE4.2 have that too.
bool has_sse42() { return __builtin_cpu_supports("sse4.2"); }

// One operation under test: ref computes the whole expected vector, and in produces the operand
// pairs. They are stored as functions so that rows of different element types fit in one list.
struct BinaryRow {
  const char* op;
  std::function<V(const V&, const V&)> ref;
  std::function<std::vector<std::pair<V, V>>()> in;
  bool sse4 = false;  // needs SSE4.1 or SSE4.2
};

// Builds a row from a scalar function. T decides both how the vectors are split into lanes and
// which list of inputs is used, so it has to match the operation's element type and its
// signedness.
template <class T, class F>
BinaryRow row(const char* op, F f, bool sse4 = false) {
  return {op, [f](const V& a, const V& b) { return lanewise<T>(a, b, f); }, inputs<T>, sse4};
}

using i8 = int8_t;
using u8 = uint8_t;
using i16 = int16_t;
using u16 = uint16_t;
using i32 = int32_t;
using u32 = uint32_t;
using i64 = int64_t;
using u64 = uint64_t;

std::vector<BinaryRow> binary_rows() {
  // Floating-point rows are also compared bit for bit. That works because the reference runs as
  // scalar SSE arithmetic, which makes the same NaN as the packed form, for example for infinity
  // minus infinity. The averages are computed in int, so 255 and 255 give 511 >> 1 = 255 without
  // wrapping, and 0 and 1 round up to 1.
  return {
      row<float>("addps", [](float a, float b) { return a + b; }),
      row<float>("subps", [](float a, float b) { return a - b; }),
      row<float>("mulps", [](float a, float b) { return a * b; }),
      row<float>("divps", [](float a, float b) { return a / b; }),
      // The instruction's rule: the second operand unless the first is strictly greater (smaller).
      row<float>("maxps", [](float a, float b) { return a > b ? a : b; }),
      row<float>("minps", [](float a, float b) { return a < b ? a : b; }),
      row<double>("addpd", [](double a, double b) { return a + b; }),
      row<double>("subpd", [](double a, double b) { return a - b; }),
      row<double>("mulpd", [](double a, double b) { return a * b; }),
      row<double>("divpd", [](double a, double b) { return a / b; }),
      row<double>("maxpd", [](double a, double b) { return a > b ? a : b; }),
      row<double>("minpd", [](double a, double b) { return a < b ? a : b; }),
      row<u32>("andps", [](u32 a, u32 b) { return a & b; }),
      row<u32>("andnps", [](u32 a, u32 b) { return ~a & b; }),
      row<u32>("orps", [](u32 a, u32 b) { return a | b; }),
      row<u32>("xorps", [](u32 a, u32 b) { return a ^ b; }),
      row<u64>("pand", [](u64 a, u64 b) { return a & b; }),
      row<u64>("pandn", [](u64 a, u64 b) { return ~a & b; }),
      row<u64>("por", [](u64 a, u64 b) { return a | b; }),
      row<u64>("pxor", [](u64 a, u64 b) { return a ^ b; }),
      row<u8>("paddb", [](u8 a, u8 b) { return a + b; }),
      row<u16>("paddw", [](u16 a, u16 b) { return a + b; }),
      row<u32>("paddd", [](u32 a, u32 b) { return a + b; }),
      row<u64>("paddq", [](u64 a, u64 b) { return a + b; }),
      row<u8>("psubb", [](u8 a, u8 b) { return a - b; }),
      row<u16>("psubw", [](u16 a, u16 b) { return a - b; }),
      row<u32>("psubd", [](u32 a, u32 b) { return a - b; }),
      row<u64>("psubq", [](u64 a, u64 b) { return a - b; }),
      row<i8>("paddb_sat", [](i8 a, i8 b) { return saturate<i8>(a + b); }),
      row<u8>("paddb_sat_un", [](u8 a, u8 b) { return saturate<u8>(a + b); }),
      row<i16>("paddw_sat", [](i16 a, i16 b) { return saturate<i16>(a + b); }),
      row<u16>("paddw_sat_un", [](u16 a, u16 b) { return saturate<u16>(a + b); }),
      row<i8>("psubb_sat", [](i8 a, i8 b) { return saturate<i8>(a - b); }),
      row<u8>("psubb_sat_un", [](u8 a, u8 b) { return saturate<u8>(a - b); }),
      row<i16>("psubw_sat", [](i16 a, i16 b) { return saturate<i16>(a - b); }),
      row<u16>("psubw_sat_un", [](u16 a, u16 b) { return saturate<u16>(a - b); }),
      row<u8>("pmaxb_un", [](u8 a, u8 b) { return std::max(a, b); }),
      row<u16>("pmaxw_un", [](u16 a, u16 b) { return std::max(a, b); }, true),
      row<u32>("pmaxd_un", [](u32 a, u32 b) { return std::max(a, b); }, true),
      row<i8>("pmaxb", [](i8 a, i8 b) { return std::max(a, b); }, true),
      row<i16>("pmaxw", [](i16 a, i16 b) { return std::max(a, b); }),
      row<i32>("pmaxd", [](i32 a, i32 b) { return std::max(a, b); }, true),
      row<u8>("pminb_un", [](u8 a, u8 b) { return std::min(a, b); }),
      row<u16>("pminw_un", [](u16 a, u16 b) { return std::min(a, b); }, true),
      row<u32>("pmind_un", [](u32 a, u32 b) { return std::min(a, b); }, true),
      row<i8>("pminb", [](i8 a, i8 b) { return std::min(a, b); }, true),
      row<i16>("pminw", [](i16 a, i16 b) { return std::min(a, b); }),
      row<i32>("pmind", [](i32 a, i32 b) { return std::min(a, b); }, true),
      row<u8>("pavgb_un", [](u8 a, u8 b) { return (a + b + 1) >> 1; }),
      row<u16>("pavgw_un", [](u16 a, u16 b) { return (a + b + 1) >> 1; }),
      row<i8>("pcmpeqb", [](i8 a, i8 b) { return all_ones<i8>(a == b); }),
      row<i16>("pcmpeqw", [](i16 a, i16 b) { return all_ones<i16>(a == b); }),
      row<i32>("pcmpeqd", [](i32 a, i32 b) { return all_ones<i32>(a == b); }),
      row<i64>("pcmpeqq", [](i64 a, i64 b) { return all_ones<i64>(a == b); }, true),
      row<i8>("pcmpgtb", [](i8 a, i8 b) { return all_ones<i8>(a > b); }),
      row<i16>("pcmpgtw", [](i16 a, i16 b) { return all_ones<i16>(a > b); }),
      row<i32>("pcmpgtd", [](i32 a, i32 b) { return all_ones<i32>(a > b); }),
      row<i64>("pcmpgtq", [](i64 a, i64 b) { return all_ones<i64>(a > b); }, true),
      row<u16>("pmulw", [](u16 a, u16 b) { return (u16)(a * b); }),
      row<u32>("pmuld", [](u32 a, u32 b) { return a * b; }, true),
      row<i16>("pmulw_high", [](i16 a, i16 b) { return (i16)((a * b) >> 16); }),
      row<u16>("pmulw_high_un", [](u16 a, u16 b) { return (u16)(((u32)a * b) >> 16); }),
      // The low 32 bits of each 64-bit lane, multiplied to 64 bits.
      row<u64>("pmulq", [](u64 a, u64 b) { return (u64)(u32)a * (u32)b; }),
  };
}

TEST(SimdExec, PackedBinaryOperationsMatchTheirLanes) {
  for (const BinaryRow& r : binary_rows()) {
    // Leaves the row out on a processor without these instructions, where running the code would
    // raise an illegal-instruction fault.
    if (r.sse4 && !has_sse42())
      continue;
    // One compiled unit serves all pairs of a row, since the operands come in through pointers.
    JitUnit u;
    ASSERT_EQ(u.build(function(binary_body(r.op))), "") << r.op;
    for (const auto& [a, b] : r.in()) {
      V got = run3(u, a, b), want = r.ref(a, b);
      EXPECT_TRUE(same_bits(got, want)) << r.op << " a=" << hex(a) << " b=" << hex(b) << " got=" << hex(got)
                                        << " want=" << hex(want);
    }
  }
}

// Interleaving, narrowing with saturation and the sum of absolute differences,
// whose lanes mix the operands' lanes.
TEST(SimdExec, PackingAndInterleavingMixTheRightLanes) {
  // Here an output lane depends on lanes at other positions, so each reference builds the whole
  // vector instead of going through lanewise. The lambdas capture nothing and so convert to plain
  // function pointers.
  struct Mix {
    const char* op;
    V (*ref)(const V&, const V&);
  };
  // Packing puts the narrowed lanes of a in the low half and those of b in the high half. packw_un
  // still reads its inputs as signed and clamps them to unsigned bytes: -1 becomes 0 and 256
  // becomes 255. The absolute differences give one sum per eight bytes, at most 8 * 255 = 2040, in
  // each 64-bit lane.
  const Mix rows[] = {
      {"unpack_lowb", [](const V& a, const V& b) { V r; for (int i = 0; i < 8; i++) { r.b[2 * i] = a.b[i]; r.b[2 * i + 1] = b.b[i]; } return r; }},
      {"unpack_highb", [](const V& a, const V& b) { V r; for (int i = 0; i < 8; i++) { r.b[2 * i] = a.b[8 + i]; r.b[2 * i + 1] = b.b[8 + i]; } return r; }},
      {"unpack_lowd", [](const V& a, const V& b) { V r; for (int i = 0; i < 2; i++) { set_lane<u32>(r, 2 * i, lane<u32>(a, i)); set_lane<u32>(r, 2 * i + 1, lane<u32>(b, i)); } return r; }},
      {"unpack_highq", [](const V& a, const V& b) { V r; set_lane<u64>(r, 0, lane<u64>(a, 1)); set_lane<u64>(r, 1, lane<u64>(b, 1)); return r; }},
      {"packw", [](const V& a, const V& b) { V r; for (int i = 0; i < 8; i++) { set_lane<i8>(r, i, saturate<i8>(lane<i16>(a, i))); set_lane<i8>(r, 8 + i, saturate<i8>(lane<i16>(b, i))); } return r; }},
      {"packw_un", [](const V& a, const V& b) { V r; for (int i = 0; i < 8; i++) { set_lane<u8>(r, i, saturate<u8>(lane<i16>(a, i))); set_lane<u8>(r, 8 + i, saturate<u8>(lane<i16>(b, i))); } return r; }},
      {"packd", [](const V& a, const V& b) { V r; for (int i = 0; i < 4; i++) { set_lane<i16>(r, i, saturate<i16>(lane<i32>(a, i))); set_lane<i16>(r, 4 + i, saturate<i16>(lane<i32>(b, i))); } return r; }},
      {"psum_abs_diff", [](const V& a, const V& b) { V r{}; for (int h = 0; h < 2; h++) { u64 s = 0; for (int i = 0; i < 8; i++) s += (u64)std::abs(a.b[8 * h + i] - b.b[8 * h + i]); set_lane<u64>(r, h, s); } return r; }},
  };
  for (const Mix& m : rows) {
    JitUnit u;
    ASSERT_EQ(u.build(function(binary_body(m.op))), "") << m.op;
    // The 16-bit inputs serve all rows. For operations on other widths they are just bit patterns.
    for (const auto& [a, b] : inputs<i16>()) {
      V got = run3(u, a, b), want = m.ref(a, b);
      EXPECT_TRUE(same_bits(got, want)) << m.op << " a=" << hex(a) << " b=" << hex(b) << " got=" << hex(got);
    }
  }
}

// Shifts by an immediate and by the count in a vector's low 64 bits: counts
// at and past the lane width give zero, or the sign for arithmetic shifts.
template <class T>
T shifted(T v, const char* kind, uint64_t n) {
  using S = std::make_signed_t<T>;
  using U = std::make_unsigned_t<T>;
  const unsigned width = sizeof(T) * 8;
  // An arithmetic shift past the width acts like one by width - 1: the 16-bit value 0x8000 shifted
  // by 16 or more becomes 0xFFFF, a lane full of sign bits.
  if (kind[0] == 'a')
    return (T)(n >= width ? (S)v >> (width - 1) : (S)v >> n);
  // Has to come before the plain shifts, because C++ leaves a shift by the operand's width or more
  // undefined, while the instruction gives zero.
  if (n >= width)
    return 0;
  return kind[0] == 'l' ? (T)((U)v << n) : (T)((U)v >> n);
}

TEST(SimdExec, ShiftsPastTheLaneWidth) {
  struct Shift {
    const char* op;  // immediate form; the register form adds "_reg"
    const char* kind;
    // In bytes, unlike the width in bits inside shifted.
    int width;
  };
  // There is no arithmetic row for 64-bit lanes, because SSE has no such shift.
  const Shift rows[] = {{"pshrw", "r", 2}, {"psarw", "a", 2}, {"pshlw", "l", 2}, {"pshrd", "r", 4},
                        {"psard", "a", 4}, {"pshld", "l", 4}, {"pshrq", "r", 8}, {"pshlq", "l", 8}};
  // The counts lie on both sides of each lane width. 255 is the largest that fits the immediate
  // byte. 0x100000000 has a zero low half, so code that read only 32 bits of the count would shift
  // by 0 and return the input unchanged.
  const uint64_t counts[] = {0, 1, 7, 15, 16, 31, 32, 63, 64, 255, 0x100000000ull};
  for (const Shift& s : rows) {
    // The register form takes its count at run time and is built once per operation. The immediate
    // form has the count in its code and needs a new unit for each one.
    JitUnit by_reg;
    ASSERT_EQ(by_reg.build(function(binary_body(std::string(s.op) + "_reg"))), "") << s.op;
    for (uint64_t n : counts) {
      JitUnit by_imm;
      // The immediate is a single byte, so the largest count is tried only through a register.
      bool imm_form = n < 256;
      if (imm_form) {
        ASSERT_EQ(by_imm.build(function("  R19 <- loadx_membase [R16+0]\n  R21 <- " + std::string(s.op) +
                                        " R19 imm=" + std::to_string(n) + "\n  [R18+0] <- storex_membase R21\n")),
                  "");
      }
      V count{};
      set_lane<u64>(count, 0, n);
      for (const auto& [a, ignored] : inputs<i16>()) {
        V want{};
        // Exactly one of the three widths matches in each row, and it picks the unsigned lane
        // type; shifted switches to the signed type itself for arithmetic shifts.
        for (int i = 0; i < 16 / s.width; i++) {
          if (s.width == 2) set_lane<u16>(want, i, shifted<u16>(lane<u16>(a, i), s.kind, n));
          if (s.width == 4) set_lane<u32>(want, i, shifted<u32>(lane<u32>(a, i), s.kind, n));
          if (s.width == 8) set_lane<u64>(want, i, shifted<u64>(lane<u64>(a, i), s.kind, n));
        }
        EXPECT_TRUE(same_bits(run3(by_reg, a, count), want)) << s.op << "_reg by " << n << " a=" << hex(a);
        if (imm_form) {
          // The immediate form never loads its second operand; count is passed only because run3
          // takes two.
          EXPECT_TRUE(same_bits(run3(by_imm, a, count), want)) << s.op << " by " << n << " a=" << hex(a);
        }
      }
    }
  }
}

// Conversions: truncation of NaN and out-of-range values gives the integer
// indefinite value 0x80000000.
TEST(SimdExec, ConversionsAndSquareRoot) {
  // The range is tested before the cast, since converting NaN or an out-of-range float is
  // undefined in C++. The upper bound is written as 2147483648 with >= because float cannot
  // represent 2147483647.
  auto to_int = [](float f) -> i32 {
    return std::isnan(f) || f >= 2147483648.0f || f < -2147483648.0f ? INT32_MIN : (i32)f;
  };
  struct Unary {
    const char* op;
    V (*ref)(const V&);
  };
  // The table needs plain function pointers, so its lambdas may not capture. A static variable can
  // be named inside them without a capture.
  static auto to_int_s = to_int;
  const Unary rows[] = {
      {"cvttps2dq", [](const V& a) { V r; for (int i = 0; i < 4; i++) set_lane<i32>(r, i, to_int_s(lane<float>(a, i))); return r; }},
      {"sqrtps", [](const V& a) { V r; for (int i = 0; i < 4; i++) set_lane<float>(r, i, std::sqrt(lane<float>(a, i))); return r; }},
      {"sqrtpd", [](const V& a) { V r; for (int i = 0; i < 2; i++) set_lane<double>(r, i, std::sqrt(lane<double>(a, i))); return r; }},
  };
  for (const Unary& r : rows) {
    JitUnit u;
    ASSERT_EQ(u.build(function("  R19 <- loadx_membase [R16+0]\n  R21 <- " + std::string(r.op) +
                               " R19\n  [R18+0] <- storex_membase R21\n")),
              "")
        << r.op;
    // The sixth character tells the element type: d in sqrtpd, s in sqrtps and also in cvttps2dq,
    // whose input is float.
    auto in = r.op[5] == 'd' ? inputs<double>() : inputs<float>();
    for (const auto& [a, ignored] : in) {
      V got = run3(u, a, a), want = r.ref(a);
      bool nan_lanes_ok = true;  // square roots of negatives: any NaN
      for (int i = 0; i < 16; i++) nan_lanes_ok &= got.b[i] == want.b[i];
      // Only the square roots get the looser comparison. The integer lanes of cvttps2dq must match
      // exactly: a lane of -1 has the bits of a float NaN and would otherwise be accepted for any
      // other such pattern.
      if (!nan_lanes_ok && strcmp(r.op, "cvttps2dq")) {
        nan_lanes_ok = true;
        int w = r.op[5] == 'd' ? 8 : 4;
        for (int i = 0; i < 16 / w; i++) {
          // Widening a float to double keeps NaN a NaN, so one check serves both widths. Lanes
          // that are not NaN must still agree in every bit, so the root of -0 has to be -0.
          double g = w == 8 ? lane<double>(got, i) : lane<float>(got, i);
          double e = w == 8 ? lane<double>(want, i) : lane<float>(want, i);
          nan_lanes_ok &= (std::isnan(g) && std::isnan(e)) || !memcmp(got.b + i * w, want.b + i * w, (size_t)w);
        }
      }
      EXPECT_TRUE(nan_lanes_ok) << r.op << " a=" << hex(a) << " got=" << hex(got);
    }
  }
  // Integers never convert to NaN, so bits can be compared directly. Large values are rounded, and
  // the C++ cast rounds the same way: 2147483647 becomes 2147483648.0.
  JitUnit u;
  ASSERT_EQ(u.build(function("  R19 <- loadx_membase [R16+0]\n  R21 <- cvtdq2ps R19\n  [R18+0] <- storex_membase R21\n")), "");
  for (const auto& [a, ignored] : inputs<i32>()) {
    V want;
    for (int i = 0; i < 4; i++) set_lane<float>(want, i, (float)lane<i32>(a, i));
    EXPECT_TRUE(same_bits(run3(u, a, a), want)) << hex(a);
  }
}

// Broadcasts from an integer register, lane extraction to one, and the
// sign masks of bytes, floats and doubles.
TEST(SimdExec, BroadcastExtractAndMasks) {
  // The last value has different low parts at each width (0xCDEF, 0x89ABCDEF and the whole), so a
  // broadcast of the wrong width cannot pass.
  for (int64_t value : {0ll, 1ll, -1ll, 0x8000ll, 0x12345678ll, (long long)0x8123456789ABCDEFull}) {
    struct Expand {
      const char* op;
      int width;
    };
    for (Expand e : {Expand{"expand_i2", 2}, Expand{"expand_i4", 4}, Expand{"expand_i8", 8}}) {
      JitUnit u;
      ASSERT_EQ(u.build(function("  R19 <- load_membase [R16+0]\n  R21 <- " + std::string(e.op) +
                                 " R19\n  [R18+0] <- storex_membase R21\n")),
                "");
      V in{}, want{};
      memcpy(in.b, &value, 8);
      // Little-endian order puts the low bytes of value first, so copying e.width bytes takes its
      // low part. 0x12345678 through expand_i2 must give the bytes 78 56 eight times.
      for (int i = 0; i < 16; i += e.width) memcpy(want.b + i, &value, (size_t)e.width);
      EXPECT_TRUE(same_bits(run3(u, in, in), want)) << e.op << " " << value;
    }
  }
  V a;
  // The two terms with 0x80 cancel modulo 256, leaving byte i as 0x11 * i: 00, 11, 22 up to FF.
  // Bytes from 8 on have their top bit set, so the expected byte mask is 0xFF00.
  for (int i = 0; i < 16; i++) a.b[i] = (uint8_t)(0x91 * i + 0x80 * (i & 1));
  struct Extract {
    const char* op;
    // Passed as c0. For extracts it is the lane index; for sse_movmsk it is the element size, 4
    // for floats and 8 for doubles. Those masks are 12 and 2 for this vector.
    int lane;
    int64_t (*ref)(const V&, int);
  };
  const Extract rows[] = {
      {"extract_i4", 0, [](const V& v, int i) -> int64_t { return lane<i32>(v, i); }},
      {"extract_i4", 1, [](const V& v, int i) -> int64_t { return lane<i32>(v, i); }},
      {"extract_i4", 3, [](const V& v, int i) -> int64_t { return lane<i32>(v, i); }},
      {"extract_i8", 0, [](const V& v, int i) -> int64_t { return lane<i64>(v, i); }},
      {"extract_i8", 1, [](const V& v, int i) -> int64_t { return lane<i64>(v, i); }},
      {"extract_i2", 3, [](const V& v, int i) -> int64_t { return lane<i16>(v, i); }},
      {"extract_i2", 7, [](const V& v, int i) -> int64_t { return lane<i16>(v, i); }},
      {"extractx_u2", 7, [](const V& v, int i) -> int64_t { return lane<u16>(v, i); }},
      {"extract_mask", 0, [](const V& v, int) -> int64_t { int m = 0; for (int i = 0; i < 16; i++) m |= (v.b[i] >> 7) << i; return m; }},
      {"sse_movmsk", 4, [](const V& v, int) -> int64_t { int m = 0; for (int i = 0; i < 4; i++) m |= (v.b[4 * i + 3] >> 7) << i; return m; }},
      {"sse_movmsk", 8, [](const V& v, int) -> int64_t { int m = 0; for (int i = 0; i < 2; i++) m |= (v.b[8 * i + 7] >> 7) << i; return m; }},
  };
  for (const Extract& e : rows) {
    JitUnit u;
    // The scalar is stored as a full 64-bit register, so stray bits in its upper half reach the
    // comparison.
    ASSERT_EQ(u.build(function("  R19 <- loadx_membase [R16+0]\n  R21 <- " + std::string(e.op) + " R19 c0=" +
                               std::to_string(e.lane) + "\n  [R18+0] <- storei8_membase_reg R21\n")),
              "")
        << e.op;
    V got = run3(u, a, a);
    // The references return sign-extended values, which are then cut to 32 bits for all but
    // extract_i8. Lane 7 as 16 bits is 0xFFEE: extract_i2 must give 0xFFFFFFEE, while extractx_u2
    // must give 0xFFEE.
    int64_t want = e.ref(a, e.lane), g;
    memcpy(&g, got.b, 8);
    // The 32-bit results leave the upper half of their register zero.
    if (strcmp(e.op, "extract_i8"))
      want = (int64_t)(uint32_t)want;
    EXPECT_EQ(g, want) << e.op << " lane " << e.lane;
  }
}

// Lane inserts, the SSE4.1 rows and their SSE2 twins: every lane of a
// vector replaced by the low bits of a scalar (a wider integer, a float NaN
// with a payload, a negative zero), the other lanes kept bit for bit.
TEST(SimdExec, LaneInsertsReplaceOneLaneAndKeepTheRest) {
  struct Insert {
    const char* op;
    const char* load;  // the scalar's load
    int width;
    // Rows without the flag, the slow twins among them, run on every processor, so each insert
    // width is covered even where the SSE4.1 rows are skipped.
    bool sse41;
  };
  const Insert rows[] = {
      {"insert_i1", "load_membase", 1, true},         {"insert_i2", "load_membase", 2, false},
      {"insert_i4", "load_membase", 4, true},         {"insertx_i4_slow", "load_membase", 4, false},
      {"insert_i8", "load_membase", 8, true},         {"insertx_i8_slow", "load_membase", 8, false},
      {"insert_r4", "loadr4_membase", 4, true},       {"insertx_r4_slow", "loadr4_membase", 4, false},
      {"insert_r8", "loadr8_membase", 8, false},
  };
  V a;
  // The factor is odd, so the sixteen bytes are all different and a lane that moved or was copied
  // twice is noticed.
  for (int i = 0; i < 16; i++) a.b[i] = (uint8_t)(0x91 * i + 0x35);
  const uint64_t scalars[] = {0x8877665544332211ull, 0xFFFFFFFF7FC00001ull, 0x0000000080000000ull};
  for (const Insert& r : rows) {
    if (r.sse41 && !has_sse42())
      continue;
    // The lane number is a constant in the instruction, so each lane needs its own unit.
    for (int l = 0; l < 16 / r.width; l++) {
      JitUnit u;
      ASSERT_EQ(u.build(function("  R19 <- loadx_membase [R16+0]\n  R20 <- " + std::string(r.load) +
                                 " [R17+0]\n  R21 <- " + r.op + " R19 R20 c0=" + std::to_string(l) +
                                 "\n  [R18+0] <- storex_membase R21\n")),
                "")
          << r.op;
      for (uint64_t scalar : scalars) {
        V b{};
        memcpy(b.b, &scalar, 8);
        // The expected vector is a with r.width bytes replaced. With the first scalar, insert_i2
        // at lane 3 changes bytes 6 and 7 to 11 and 22 and nothing else.
        V want = a;
        memcpy(want.b + l * r.width, &scalar, (size_t)r.width);
        V got = run3(u, a, b);
        EXPECT_TRUE(same_bits(got, want)) << r.op << " lane " << l << " got=" << hex(got) << " want=" << hex(want);
      }
    }
  }
}

// Twenty vectors live at once: the allocator spills some to 16-byte slots
// and reloads them whole.
TEST(SimdExec, MoreLiveVectorsThanRegistersSpillWhole) {
  // Four more than the sixteen XMM registers. All loads are emitted before the first fold, which
  // keeps every vector live at that point.
  const int n = 20;
  std::string body;
  // The loads use R30 to R49 and the running results R60 to R80, so the ranges do not meet.
  // Raising n beyond 30 would make them overlap.
  for (int i = 0; i < n; i++)
    body += "  R" + std::to_string(30 + i) + " <- loadx_membase [R16+" + std::to_string(16 * i) + "]\n";
  // The fold starts from zero, so the first step, an add, just takes over the first vector.
  body += "  R60 <- xzero\n";
  // Each step folds in one vector by a different operation so that lane order matters.
  for (int i = 0; i < n; i++)
    body += "  R" + std::to_string(61 + i) + " <- " + (i % 2 ? "pxor" : "paddd") + " R" + std::to_string(60 + i) +
            " R" + std::to_string(30 + i) + "\n";
  body += "  [R18+0] <- storex_membase R" + std::to_string(60 + n) + "\n";
  JitUnit u;
  ASSERT_EQ(u.build(function(body)), "");
  // The extra byte makes room for starting at offset 1, so the vectors are again read from
  // addresses off the 16-byte boundary.
  std::vector<uint8_t> in(16 * n + 1);
  for (size_t i = 0; i < in.size(); i++) in[i] = (uint8_t)(i * 37 + 11);
  V acc{};
  for (int i = 0; i < n; i++)
    for (int l = 0; l < 4; l++) {
      u32 x;
      memcpy(&x, in.data() + 1 + 16 * i + 4 * l, 4);
      // Must repeat the generated sequence exactly, even steps adding and odd steps using
      // exclusive or. The two do not commute: (1 + 1) ^ 1 is 3, but (1 ^ 1) + 1 is 1.
      set_lane<u32>(acc, l, i % 2 ? lane<u32>(acc, l) ^ x : lane<u32>(acc, l) + x);
    }
  V out{};
  int64_t ignored = 0;
  // Called directly because run3 supplies only 16 bytes per operand and this input is 320 long.
  // The second pointer may be null, since the body never reads through R17.
  ASSERT_TRUE(u.call(nullptr, &ignored, (void*)(in.data() + 1), (void*)nullptr, (void*)out.b));
  EXPECT_TRUE(same_bits(out, acc)) << hex(out) << " " << hex(acc);
}

}  // namespace
