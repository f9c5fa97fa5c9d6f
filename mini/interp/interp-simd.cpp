// Vector operations on 16-byte values read and written whole (memcpy, so
// that no alignment is assumed), lane by lane in portable code the compiler
// vectorises; and the scalar routines of the string intrinsics, on whole
// 32- or 64-bit words.
#include "mini/interp/interp-simd.h"

#include <math.h>
#include <string.h>

#include <type_traits>

namespace {

// A value of 16 / sizeof(T) lanes: sixteen for int8_t, two for double. The struct holds nothing
// but the array, so it is exactly 16 bytes, which the fixed-size copies in load and store depend
// on.
template <typename T>
struct Vec {
  static constexpr int kLanes = 16 / sizeof(T);
  T lane[kLanes];
};

// Returns a copy, so an operation that loads its sources before it stores may have its destination
// overlap them. Keep that order when adding operations.
template <typename T>
Vec<T> load(const void* p) {
  Vec<T> v;
  memcpy(&v, p, 16);
  return v;
}

template <typename T>
void store(void* p, const Vec<T>& v) {
  memcpy(p, &v, 16);
}

// Valid for integer lanes; std::make_unsigned has no result for float or double. Templates that
// also take float lanes use BitsOf, or keep U<T> inside a discarded `if constexpr` branch.
template <typename T>
using U = std::make_unsigned_t<T>;

// Lane-wise a OP b, integer lanes wrapping.
template <typename T, typename F>
void lanes2(void* d, const void* pa, const void* pb, F f) {
  // Both sources are loaded before the store, so `d` may be the same slot as `pa` or `pb`.
  Vec<T> a = load<T>(pa), b = load<T>(pb), r;
  for (int i = 0; i < Vec<T>::kLanes; i++) r.lane[i] = f(a.lane[i], b.lane[i]);
  store(d, r);
}

// Signed overflow is undefined in C++, so the sum is formed on unsigned values and cast back. For
// int8_t, 127 + 1 gives 128, which becomes -128.
template <typename T>
T wrap_add(T a, T b) { return static_cast<T>(static_cast<U<T>>(a) + static_cast<U<T>>(b)); }
template <typename T>
T wrap_sub(T a, T b) { return static_cast<T>(static_cast<U<T>>(a) - static_cast<U<T>>(b)); }
template <typename T>
T wrap_mul(T a, T b) {
  // Promoted products of narrow lanes fit in 32 bits unsigned.
  using W = std::conditional_t<(sizeof(T) < 4), uint32_t, U<T>>;
  // Without W, two uint16_t lanes would be promoted to signed int, and 65535 * 65535 = 4294836225
  // would overflow it. In uint32_t the product is exact and the outer cast keeps its low 16 bits,
  // here 1.
  return static_cast<T>(static_cast<W>(static_cast<U<T>>(a)) * static_cast<W>(static_cast<U<T>>(b)));
}

template <typename T>
void add(void* d, const void* a, const void* b) { lanes2<T>(d, a, b, [](T x, T y) { return wrap_add(x, y); }); }
template <typename T>
void sub(void* d, const void* a, const void* b) { lanes2<T>(d, a, b, [](T x, T y) { return wrap_sub(x, y); }); }
template <typename T>
void mul(void* d, const void* a, const void* b) { lanes2<T>(d, a, b, [](T x, T y) { return wrap_mul(x, y); }); }
// A NaN operand gives itself (quieted), the first one when both are. The
// quieting sets the payload's top bit in the integer bits: the compiler may
// swap the operands of a commutative sum or product, and it treats NaN
// payloads as interchangeable, so no float arithmetic can be trusted to
// keep the first NaN's.
template <typename T>
T quieted(T nan) {
  using B = std::conditional_t<(sizeof(T) == 4), uint32_t, uint64_t>;
  // The top mantissa bit: bit 22 of a float, bit 51 of a double. The float NaN 0x7F800001 becomes
  // 0x7FC00001; sign and remaining payload stay, and a NaN that is already quiet comes back
  // unchanged.
  constexpr B kQuietBit = B{1} << (sizeof(T) == 4 ? 22 : 51);
  B bits;
  memcpy(&bits, &nan, sizeof bits);
  bits |= kQuietBit;
  memcpy(&nan, &bits, sizeof bits);
  return nan;
}
// At least one operand must be a NaN, which callers test first. With two ordinary numbers this
// would return y with a mantissa bit forced on.
template <typename T>
T first_nan(T x, T y) { return quieted(isnan(x) ? x : y); }
// The NaN case is decided before the addition, so which NaN comes out does not depend on the
// operand order the compiler picks for x + y.
void addf(void* d, const void* a, const void* b) {
  lanes2<float>(d, a, b, [](float x, float y) { return isnan(x) || isnan(y) ? first_nan(x, y) : x + y; });
}
// Subtraction is not commutative, so the operand swap that addf and mulf guard against does not
// arise and the plain operator is used. The same holds for divf.
void subf(void* d, const void* a, const void* b) { lanes2<float>(d, a, b, [](float x, float y) { return x - y; }); }
void mulf(void* d, const void* a, const void* b) {
  lanes2<float>(d, a, b, [](float x, float y) { return isnan(x) || isnan(y) ? first_nan(x, y) : x * y; });
}
void divf(void* d, const void* a, const void* b) { lanes2<float>(d, a, b, [](float x, float y) { return x / y; }); }

// Bitwise operations have no carries between lanes, so two 64-bit lanes serve vectors of any lane
// type.
void bit_and(void* d, const void* a, const void* b) { lanes2<uint64_t>(d, a, b, [](uint64_t x, uint64_t y) { return x & y; }); }
void bit_or(void* d, const void* a, const void* b) { lanes2<uint64_t>(d, a, b, [](uint64_t x, uint64_t y) { return x | y; }); }
void bit_xor(void* d, const void* a, const void* b) { lanes2<uint64_t>(d, a, b, [](uint64_t x, uint64_t y) { return x ^ y; }); }
// The second operand is the one complemented. The x86 and-not instructions complement their first,
// so operands must be swapped if this is ever mapped onto them.
void and_not(void* d, const void* a, const void* b) { lanes2<uint64_t>(d, a, b, [](uint64_t x, uint64_t y) { return x & ~y; }); }

// Four bytes are written even though the operands are 16-byte vectors; the bytes of `d` after them
// are left as they were.
void store_i32(void* d, int32_t value) {
  // A scalar result fills its whole slot's low word.
  memcpy(d, &value, sizeof value);
}

// Compares raw bytes, so for float lanes 0.0 and -0.0 differ while two NaNs with identical bits
// are equal. float_equality and equals_all give other answers for these cases.
void bitwise_equality(void* d, const void* a, const void* b) { store_i32(d, memcmp(a, b, 16) == 0); }
void bitwise_inequality(void* d, const void* a, const void* b) { store_i32(d, memcmp(a, b, 16) != 0); }

// Yields 1 when each pair of lanes is equal or both are NaN. {NaN, 1} against {NaN, 1} gives 1
// here but 0 in equals_all; 0.0 and -0.0 count as equal in both.
template <typename T>
void float_equality(void* d, const void* pa, const void* pb) {
  Vec<T> a = load<T>(pa), b = load<T>(pb);
  int32_t all = 1;
  for (int i = 0; i < Vec<T>::kLanes; i++)
    if (!(a.lane[i] == b.lane[i] || (isnan(a.lane[i]) && isnan(b.lane[i])))) all = 0;
  store_i32(d, all);
}

// Shift counts are read as a lane-sized scalar (32 bits for 64-bit lanes)
// and taken modulo the lane width.
template <typename T>
unsigned shift_count(const void* p) {
  using C = std::conditional_t<(sizeof(T) == 8), uint32_t, U<T>>;
  // For narrow lanes just the first one or two bytes at `p` are read, the low part of a count on a
  // little-endian machine.
  C count;
  memcpy(&count, p, sizeof count);
  // Lane widths are powers of two, so the mask is a modulo: a count of 9 on 8-bit lanes becomes 1.
  // It also keeps the shifts in shl, sar and shr below the operand width, where C++ defines them.
  return static_cast<unsigned>(count) & (sizeof(T) * 8 - 1);
}

template <typename T>
void shl(void* d, const void* pa, const void* pb) {
  unsigned n = shift_count<T>(pb);
  Vec<T> a = load<T>(pa);
  // The lane goes through its unsigned type to uint64_t so that no signed value is shifted, and
  // the cast back drops what left the lane. An 8-bit 0x81 shifted by 1 is 0x102, stored as 0x02.
  for (auto& x : a.lane) x = static_cast<T>(static_cast<U<T>>(static_cast<uint64_t>(static_cast<U<T>>(x)) << n));
  store(d, a);
}

template <typename T>
void sar(void* d, const void* pa, const void* pb) {
  unsigned n = shift_count<T>(pb);
  Vec<T> a = load<T>(pa);
  // Widening to int64_t copies the sign upwards, so sign bits shift in: an int8_t lane of -128
  // shifted by 7 gives -1. T must be signed; an unsigned lane would be zero-extended and shift in
  // zeros.
  for (auto& x : a.lane) x = static_cast<T>(static_cast<int64_t>(x) >> n);
  store(d, a);
}

template <typename T>
void shr(void* d, const void* pa, const void* pb) {
  unsigned n = shift_count<T>(pb);
  // Loaded as unsigned lanes whatever the sign of T, so zeros shift in: the byte 0x80 shifted by 7
  // gives 1, where sar gives -1.
  Vec<U<T>> a = load<U<T>>(pa);
  for (auto& x : a.lane) x = static_cast<U<T>>(x >> n);
  store(d, a);
}

// Keeps the low byte of each 16-bit lane without saturating: 0x0141 becomes 0x41. The lanes of
// `pa` fill the lower eight bytes and those of `pb` the upper eight.
void u1_narrow(void* d, const void* pa, const void* pb) {
  Vec<uint16_t> a = load<uint16_t>(pa), b = load<uint16_t>(pb);
  Vec<uint8_t> r;
  for (int i = 0; i < 8; i++) {
    r.lane[i] = static_cast<uint8_t>(a.lane[i]);
    r.lane[i + 8] = static_cast<uint8_t>(b.lane[i]);
  }
  store(d, r);
}

// A lane mask: all ones where the relation holds.
template <typename T, typename F>
void mask(void* d, const void* pa, const void* pb, F relation) {
  Vec<T> a = load<T>(pa), b = load<T>(pb);
  Vec<U<T>> r;
  // For 8- and 16-bit lanes `~` works on a promoted int, so the cast brings the all-ones value
  // back to lane width.
  for (int i = 0; i < Vec<T>::kLanes; i++) r.lane[i] = relation(a.lane[i], b.lane[i]) ? static_cast<U<T>>(~U<T>{0}) : 0;
  store(d, r);
}

// Signedness decides the answer in these relations: the byte 0xFF is greater than 1 here, but as
// int8_t it is -1 and i1_less_than reports it as less.
void u1_greater_than(void* d, const void* a, const void* b) { mask<uint8_t>(d, a, b, [](uint8_t x, uint8_t y) { return x > y; }); }
void i1_less_than(void* d, const void* a, const void* b) { mask<int8_t>(d, a, b, [](int8_t x, int8_t y) { return x < y; }); }
void u1_less_than(void* d, const void* a, const void* b) { mask<uint8_t>(d, a, b, [](uint8_t x, uint8_t y) { return x < y; }); }
void i2_less_than(void* d, const void* a, const void* b) { mask<int16_t>(d, a, b, [](int16_t x, int16_t y) { return x < y; }); }
void u2_less_than_equal(void* d, const void* a, const void* b) {
  mask<uint16_t>(d, a, b, [](uint16_t x, uint16_t y) { return x <= y; });
}
template <typename T>
void equals(void* d, const void* a, const void* b) { mask<T>(d, a, b, [](T x, T y) { return x == y; }); }
// Float lanes need their own body because `mask` builds its result type with U<T>. A NaN lane
// compares unequal even to itself and gives 0; 0.0 against -0.0 gives all ones.
void r4_equals(void* d, const void* pa, const void* pb) {
  Vec<float> a = load<float>(pa), b = load<float>(pb);
  Vec<uint32_t> r;
  for (int i = 0; i < 4; i++) r.lane[i] = a.lane[i] == b.lane[i] ? ~0u : 0u;
  store(d, r);
}

template <typename T>
void shuffle(void* d, const void* pa, const void* pb) {
  Vec<T> a = load<T>(pa);
  // Reading the indexes as unsigned lets one comparison reject both ends of the range: a byte
  // index of -1 is seen as 255.
  Vec<U<T>> b = load<U<T>>(pb);
  Vec<T> r;
  // An index past the last lane selects zero instead of wrapping. With four 32-bit lanes, indexes
  // {3, 0, 7, 1} give {a3, a0, 0, a1}.
  for (int i = 0; i < Vec<T>::kLanes; i++) r.lane[i] = b.lane[i] < Vec<T>::kLanes ? a.lane[b.lane[i]] : T{0};
  store(d, r);
}

// One-source operations.
template <typename T>
void negate(void* d, const void* pa) {
  Vec<T> a = load<T>(pa);
  // Unsigned subtraction makes the smallest value wrap to itself, -128 for int8_t, where signed
  // negation of a 32- or 64-bit minimum would overflow.
  for (auto& x : a.lane) x = static_cast<T>(U<T>{0} - static_cast<U<T>>(x));
  store(d, a);
}

void ones_complement(void* d, const void* pa) {
  Vec<uint64_t> a = load<uint64_t>(pa);
  for (auto& x : a.lane) x = ~x;
  store(d, a);
}

template <bool kUpper>
void u2_widen(void* d, const void* pa) {
  Vec<uint8_t> a = load<uint8_t>(pa);
  Vec<uint16_t> r;
  // The bytes are unsigned, so they are zero-extended: 0xFF becomes 0x00FF. The template flag
  // chooses source bytes 8 to 15 instead of 0 to 7.
  for (int i = 0; i < 8; i++) r.lane[i] = a.lane[i + (kUpper ? 8 : 0)];
  store(d, r);
}

template <typename T>
void create_scalar(void* d, const void* p) {
  // The braces zero the whole vector, so the lanes above lane 0 are zero in the result. Dropping
  // them would store indeterminate bytes.
  Vec<T> r{};
  memcpy(&r.lane[0], p, sizeof(T));
  store(d, r);
}

// Copies one scalar into each lane. Just sizeof(T) bytes are read at `p`, so the source can be an
// ordinary stack slot and not a 16-byte value.
template <typename T>
void create(void* d, const void* p) {
  T value;
  memcpy(&value, p, sizeof value);
  Vec<T> r;
  for (auto& x : r.lane) x = value;
  store(d, r);
}

template <typename T>
void extract_msb(void* d, const void* pa) {
  Vec<U<T>> a = load<U<T>>(pa);
  int32_t bits = 0;
  // Bit i of the result is the top bit of lane i: int32_t lanes {-1, 2, -3, 4} give 1 + 4 = 5. The
  // lanes are unsigned so that the shift brings down zeros, and sixteen lanes at most fit easily
  // in the int32_t.
  for (int i = 0; i < Vec<T>::kLanes; i++) bits |= static_cast<int32_t>((a.lane[i] >> (sizeof(T) * 8 - 1)) & 1) << i;
  store_i32(d, bits);
}

void conditional_select(void* d, const void* pm, const void* pa, const void* pb) {
  Vec<uint64_t> m = load<uint64_t>(pm), a = load<uint64_t>(pa), b = load<uint64_t>(pb);
  // Selection is per bit, not per lane: a 1 in the mask takes the bit from `a`, a 0 from `b`. Mask
  // 0xF0 with a = 0xAA and b = 0x55 gives 0xA5. A lane-wise choice needs masks that are all ones
  // or all zeros, as the comparisons produce.
  for (int i = 0; i < 2; i++) m.lane[i] = (m.lane[i] & a.lane[i]) | (b.lane[i] & ~m.lane[i]);
  store(d, m);
}

// The lane operations by kind. A float lane's result is what the library
// computes: it widens single lanes to double and rounds back, which gives the
// correctly rounded single result but quiets a signalling NaN; double lanes
// keep their bits.
template <typename T>
struct BitsOf {
  using type = std::make_unsigned_t<T>;
};
// The float kinds need explicit specialisations because std::make_unsigned does not accept them;
// the integer of equal size holds their comparison mask.
template <>
struct BitsOf<float> {
  using type = uint32_t;
};
template <>
struct BitsOf<double> {
  using type = uint64_t;
};

template <typename T>
T lane_add(T x, T y) {
  // `if constexpr` is required, not just faster: with a plain `if`, wrap_add<float> would be
  // instantiated and U<float> would not compile.
  if constexpr (std::is_floating_point_v<T>) return isnan(x) || isnan(y) ? first_nan(x, y) : x + y;
  else return wrap_add(x, y);
}
template <typename T>
T lane_sub(T x, T y) {
  // No NaN test is needed, for the reason given at subf.
  if constexpr (std::is_floating_point_v<T>) return x - y;
  else return wrap_sub(x, y);
}
template <typename T>
T lane_mul(T x, T y) {
  if constexpr (std::is_floating_point_v<T>) return isnan(x) || isnan(y) ? first_nan(x, y) : x * y;
  else return wrap_mul(x, y);
}

template <typename T>
void lanes_add(void* d, const void* a, const void* b) { lanes2<T>(d, a, b, lane_add<T>); }
template <typename T>
void lanes_sub(void* d, const void* a, const void* b) { lanes2<T>(d, a, b, lane_sub<T>); }
template <typename T>
void lanes_mul(void* d, const void* a, const void* b) { lanes2<T>(d, a, b, lane_mul<T>); }
// Min and Max pick a lane and copy its bits, a signalling NaN included, as the
// library bodies and the instructions do.
template <typename T>
void lanes_min(void* d, const void* a, const void* b) {
  // When the comparison is false the second operand is taken. min(NaN, 1) is therefore 1 but
  // min(1, NaN) is NaN, and for 0.0 and -0.0 the second one wins. Swapping the operands or writing
  // `<=` changes these results.
  lanes2<T>(d, a, b, [](T x, T y) { return x < y ? x : y; });
}
template <typename T>
void lanes_max(void* d, const void* a, const void* b) {
  // The same rule as lanes_min: a NaN in either lane, or a tie between zeros, yields the second
  // operand.
  lanes2<T>(d, a, b, [](T x, T y) { return x > y ? x : y; });
}
// The table instantiates this for float and double, where dividing by zero gives an infinity or
// NaN. Integer lanes would make a zero divisor undefined behaviour.
template <typename T>
void lanes_divide(void* d, const void* a, const void* b) { lanes2<T>(d, a, b, [](T x, T y) { return x / y; }); }

// Does the work of `mask` for float lanes too, by taking the result type from BitsOf.
template <typename T, typename F>
void lane_mask(void* d, const void* pa, const void* pb, F relation) {
  using B = typename BitsOf<T>::type;
  Vec<T> a = load<T>(pa), b = load<T>(pb);
  Vec<B> r;
  for (int i = 0; i < Vec<T>::kLanes; i++) r.lane[i] = relation(a.lane[i], b.lane[i]) ? static_cast<B>(~B{0}) : B{0};
  store(d, r);
}
template <typename T>
void lanes_eq(void* d, const void* a, const void* b) { lane_mask<T>(d, a, b, [](T x, T y) { return x == y; }); }
template <typename T>
void lanes_gt(void* d, const void* a, const void* b) { lane_mask<T>(d, a, b, [](T x, T y) { return x > y; }); }
// Not the complement of lanes_lt for floats: a lane holding a NaN gives 0 in both, so one cannot
// be replaced by inverting the other.
template <typename T>
void lanes_ge(void* d, const void* a, const void* b) { lane_mask<T>(d, a, b, [](T x, T y) { return x >= y; }); }
template <typename T>
void lanes_lt(void* d, const void* a, const void* b) { lane_mask<T>(d, a, b, [](T x, T y) { return x < y; }); }
template <typename T>
void lanes_le(void* d, const void* a, const void* b) { lane_mask<T>(d, a, b, [](T x, T y) { return x <= y; }); }

// Ordinary equality in each lane, so a single NaN makes the result 0 even when a vector is
// compared with itself.
template <typename T>
void equals_all(void* d, const void* pa, const void* pb) {
  Vec<T> a = load<T>(pa), b = load<T>(pb);
  int32_t all = 1;
  for (int i = 0; i < Vec<T>::kLanes; i++)
    if (!(a.lane[i] == b.lane[i])) all = 0;
  store_i32(d, all);
}

template <typename T>
void lanes_negate(void* d, const void* pa) {
  Vec<T> a = load<T>(pa);
  // An integer minimum wraps to itself, as in `negate`.
  for (auto& x : a.lane) {
    // Float negation flips the sign bit only, a NaN's payload kept.
    if constexpr (std::is_floating_point_v<T>) x = -x;
    else x = static_cast<T>(U<T>{0} - static_cast<U<T>>(x));
  }
  store(d, a);
}

// A lane below zero becomes NaN, while -0.0 stays -0.0; no lane raises a managed error.
void r4_sqrt(void* d, const void* pa) {
  Vec<float> a = load<float>(pa);
  for (auto& x : a.lane) x = sqrtf(x);
  store(d, a);
}
void r8_sqrt(void* d, const void* pa) {
  Vec<double> a = load<double>(pa);
  for (auto& x : a.lane) x = sqrt(x);
  store(d, a);
}

// memmove, since the destination and source may be the same slot or overlap, which memcpy does not
// allow.
void copy(void* d, const void* a) { memmove(d, a, 16); }

// Lane i written as the evaluation stack holds it: 8- and 16-bit integers
// widened to 32 bits by their own signedness.
template <typename T>
void lane_value(void* d, const void* pa, int32_t i) {
  T x;
  // The mask keeps the read inside the 16 bytes for whatever index arrives: with four lanes, 5
  // reads lane 1 and -1 reads lane 3. It works because lane counts are powers of two. No range
  // error is raised here.
  memcpy(&x, static_cast<const uint8_t*>(pa) + (i & (Vec<T>::kLanes - 1)) * sizeof(T), sizeof x);
  using S = std::conditional_t<(std::is_integral_v<T> && sizeof(T) < 4), int32_t, T>;
  // The byte 0xFF is written as -1 from an int8_t lane and as 255 from a uint8_t lane, which is
  // why the signed and unsigned kinds need separate table entries.
  S s = static_cast<S>(x);
  memcpy(d, &s, sizeof s);
}
template <typename T>
void to_scalar(void* d, const void* a) { lane_value<T>(d, a, 0); }
// The index comes from a stack slot as a 32-bit value; lane_value wraps it into range.
template <typename T>
void element(void* d, const void* a, const void* pi) {
  int32_t i;
  memcpy(&i, pi, sizeof i);
  lane_value<T>(d, a, i);
}

// `n` must be from 1 to 31: at 0 the right shift would be by 32, which is undefined. The callers
// pass constants within that range.
uint32_t rotl32(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

// The named operations of the three tables, in table order (the indexes of
// interp-simd.h).
void interp_v128_i1_op_negation(void* d, const void* a) { negate<int8_t>(d, a); }
void interp_v128_i2_op_negation(void* d, const void* a) { negate<int16_t>(d, a); }
void interp_v128_i4_op_negation(void* d, const void* a) { negate<int32_t>(d, a); }
void interp_v128_op_ones_complement(void* d, const void* a) { ones_complement(d, a); }
void interp_v128_u2_widen_lower(void* d, const void* a) { u2_widen<false>(d, a); }
void interp_v128_u2_widen_upper(void* d, const void* a) { u2_widen<true>(d, a); }
void interp_v128_i1_create_scalar(void* d, const void* a) { create_scalar<int8_t>(d, a); }
void interp_v128_i2_create_scalar(void* d, const void* a) { create_scalar<int16_t>(d, a); }
void interp_v128_i4_create_scalar(void* d, const void* a) { create_scalar<int32_t>(d, a); }
void interp_v128_i8_create_scalar(void* d, const void* a) { create_scalar<int64_t>(d, a); }
// Signedness does not matter for these four, since extract_msb reloads the lanes as unsigned.
void interp_v128_i1_extract_msb(void* d, const void* a) { extract_msb<int8_t>(d, a); }
void interp_v128_i2_extract_msb(void* d, const void* a) { extract_msb<int16_t>(d, a); }
void interp_v128_i4_extract_msb(void* d, const void* a) { extract_msb<int32_t>(d, a); }
void interp_v128_i8_extract_msb(void* d, const void* a) { extract_msb<int64_t>(d, a); }
void interp_v128_i1_create(void* d, const void* a) { create<int8_t>(d, a); }
void interp_v128_i2_create(void* d, const void* a) { create<int16_t>(d, a); }
void interp_v128_i4_create(void* d, const void* a) { create<int32_t>(d, a); }
void interp_v128_i8_create(void* d, const void* a) { create<int64_t>(d, a); }
// The signed instantiations serve unsigned lanes as well: wrapping addition, subtraction and
// multiplication give the same bits for both.
void interp_v128_i1_op_addition(void* d, const void* a, const void* b) { add<int8_t>(d, a, b); }
void interp_v128_i2_op_addition(void* d, const void* a, const void* b) { add<int16_t>(d, a, b); }
void interp_v128_i4_op_addition(void* d, const void* a, const void* b) { add<int32_t>(d, a, b); }
void interp_v128_r4_op_addition(void* d, const void* a, const void* b) { addf(d, a, b); }
void interp_v128_i1_op_subtraction(void* d, const void* a, const void* b) { sub<int8_t>(d, a, b); }
void interp_v128_i2_op_subtraction(void* d, const void* a, const void* b) { sub<int16_t>(d, a, b); }
void interp_v128_i4_op_subtraction(void* d, const void* a, const void* b) { sub<int32_t>(d, a, b); }
void interp_v128_r4_op_subtraction(void* d, const void* a, const void* b) { subf(d, a, b); }
void interp_v128_op_bitwise_and(void* d, const void* a, const void* b) { bit_and(d, a, b); }
void interp_v128_op_bitwise_or(void* d, const void* a, const void* b) { bit_or(d, a, b); }
void interp_v128_op_bitwise_equality(void* d, const void* a, const void* b) { bitwise_equality(d, a, b); }
void interp_v128_op_bitwise_inequality(void* d, const void* a, const void* b) { bitwise_inequality(d, a, b); }
void interp_v128_r4_float_equality(void* d, const void* a, const void* b) { float_equality<float>(d, a, b); }
void interp_v128_r8_float_equality(void* d, const void* a, const void* b) { float_equality<double>(d, a, b); }
void interp_v128_op_exclusive_or(void* d, const void* a, const void* b) { bit_xor(d, a, b); }
void interp_v128_i1_op_multiply(void* d, const void* a, const void* b) { mul<int8_t>(d, a, b); }
void interp_v128_i2_op_multiply(void* d, const void* a, const void* b) { mul<int16_t>(d, a, b); }
void interp_v128_i4_op_multiply(void* d, const void* a, const void* b) { mul<int32_t>(d, a, b); }
void interp_v128_r4_op_multiply(void* d, const void* a, const void* b) { mulf(d, a, b); }
void interp_v128_r4_op_division(void* d, const void* a, const void* b) { divf(d, a, b); }
void interp_v128_i1_op_left_shift(void* d, const void* a, const void* b) { shl<int8_t>(d, a, b); }
void interp_v128_i2_op_left_shift(void* d, const void* a, const void* b) { shl<int16_t>(d, a, b); }
void interp_v128_i4_op_left_shift(void* d, const void* a, const void* b) { shl<int32_t>(d, a, b); }
void interp_v128_i8_op_left_shift(void* d, const void* a, const void* b) { shl<int64_t>(d, a, b); }
// The three narrower arithmetic shifts have named wrappers; the 64-bit one is entered directly as
// sar<int64_t> at the end of the two-source table.
void interp_v128_i1_op_right_shift(void* d, const void* a, const void* b) { sar<int8_t>(d, a, b); }
void interp_v128_i2_op_right_shift(void* d, const void* a, const void* b) { sar<int16_t>(d, a, b); }
void interp_v128_i4_op_right_shift(void* d, const void* a, const void* b) { sar<int32_t>(d, a, b); }
void interp_v128_i1_op_uright_shift(void* d, const void* a, const void* b) { shr<int8_t>(d, a, b); }
void interp_v128_i2_op_uright_shift(void* d, const void* a, const void* b) { shr<int16_t>(d, a, b); }
void interp_v128_i4_op_uright_shift(void* d, const void* a, const void* b) { shr<int32_t>(d, a, b); }
void interp_v128_i8_op_uright_shift(void* d, const void* a, const void* b) { shr<int64_t>(d, a, b); }
void interp_v128_u1_narrow(void* d, const void* a, const void* b) { u1_narrow(d, a, b); }
void interp_v128_u1_greater_than(void* d, const void* a, const void* b) { u1_greater_than(d, a, b); }
void interp_v128_i1_less_than(void* d, const void* a, const void* b) { i1_less_than(d, a, b); }
void interp_v128_u1_less_than(void* d, const void* a, const void* b) { u1_less_than(d, a, b); }
void interp_v128_i2_less_than(void* d, const void* a, const void* b) { i2_less_than(d, a, b); }
void interp_v128_i1_equals(void* d, const void* a, const void* b) { equals<int8_t>(d, a, b); }
void interp_v128_i2_equals(void* d, const void* a, const void* b) { equals<int16_t>(d, a, b); }
void interp_v128_i4_equals(void* d, const void* a, const void* b) { equals<int32_t>(d, a, b); }
void interp_v128_r4_equals(void* d, const void* a, const void* b) { r4_equals(d, a, b); }
void interp_v128_i8_equals(void* d, const void* a, const void* b) { equals<int64_t>(d, a, b); }
void interp_v128_and_not(void* d, const void* a, const void* b) { and_not(d, a, b); }
void interp_v128_u2_less_than_equal(void* d, const void* a, const void* b) { u2_less_than_equal(d, a, b); }
void interp_v128_i1_shuffle(void* d, const void* a, const void* b) { shuffle<int8_t>(d, a, b); }
void interp_v128_i2_shuffle(void* d, const void* a, const void* b) { shuffle<int16_t>(d, a, b); }
void interp_v128_i4_shuffle(void* d, const void* a, const void* b) { shuffle<int32_t>(d, a, b); }
void interp_v128_i8_shuffle(void* d, const void* a, const void* b) { shuffle<int64_t>(d, a, b); }
// The mask is the first source, ahead of the two values it chooses between.
void interp_v128_conditional_select(void* d, const void* m, const void* a, const void* b) {
  conditional_select(d, m, a, b);
}

}  // namespace

extern "C" {

// A position in this array is the operation's index, so entries cannot be reordered or inserted
// without changing the enum. VEXA_LANE_KINDS expands to ten entries in a fixed type order, which
// makes an index the group's base plus the lane kind: negation starts at 18, so int32_t, the fifth
// kind, is at 22. Too few initialisers would compile and leave null pointers at the end.
const InterpSimdPP interp_simd_p_p_table[INTERP_SIMD_P_P_COUNT] = {
    interp_v128_i1_op_negation,
    interp_v128_i2_op_negation,
    interp_v128_i4_op_negation,
    interp_v128_op_ones_complement,
    interp_v128_u2_widen_lower,
    interp_v128_u2_widen_upper,
    interp_v128_i1_create_scalar,
    interp_v128_i2_create_scalar,
    interp_v128_i4_create_scalar,
    interp_v128_i8_create_scalar,
    interp_v128_i1_extract_msb,
    interp_v128_i2_extract_msb,
    interp_v128_i4_extract_msb,
    interp_v128_i8_extract_msb,
    interp_v128_i1_create,
    interp_v128_i2_create,
    interp_v128_i4_create,
    interp_v128_i8_create,
#define VEXA_LANE_KINDS(f) f<int8_t>, f<uint8_t>, f<int16_t>, f<uint16_t>, f<int32_t>, f<uint32_t>, f<int64_t>, f<uint64_t>, f<float>, f<double>
    VEXA_LANE_KINDS(lanes_negate), VEXA_LANE_KINDS(to_scalar), r4_sqrt, r8_sqrt, copy,
};

// Entries 0 to 46 are the named operations and the ten-entry lane groups follow from 47, so
// lanes_add<float> is at 47 + 8 = 55. The macro defined inside the previous table is used again
// here and then removed, so this table must stay after that one.
const InterpSimdPPP interp_simd_p_pp_table[INTERP_SIMD_P_PP_COUNT] = {
    interp_v128_i1_op_addition,
    interp_v128_i2_op_addition,
    interp_v128_i4_op_addition,
    interp_v128_r4_op_addition,
    interp_v128_i1_op_subtraction,
    interp_v128_i2_op_subtraction,
    interp_v128_i4_op_subtraction,
    interp_v128_r4_op_subtraction,
    interp_v128_op_bitwise_and,
    interp_v128_op_bitwise_or,
    interp_v128_op_bitwise_equality,
    interp_v128_op_bitwise_inequality,
    interp_v128_r4_float_equality,
    interp_v128_r8_float_equality,
    interp_v128_op_exclusive_or,
    interp_v128_i1_op_multiply,
    interp_v128_i2_op_multiply,
    interp_v128_i4_op_multiply,
    interp_v128_r4_op_multiply,
    interp_v128_r4_op_division,
    interp_v128_i1_op_left_shift,
    interp_v128_i2_op_left_shift,
    interp_v128_i4_op_left_shift,
    interp_v128_i8_op_left_shift,
    interp_v128_i1_op_right_shift,
    interp_v128_i2_op_right_shift,
    interp_v128_i4_op_right_shift,
    interp_v128_i1_op_uright_shift,
    interp_v128_i2_op_uright_shift,
    interp_v128_i4_op_uright_shift,
    interp_v128_i8_op_uright_shift,
    interp_v128_u1_narrow,
    interp_v128_u1_greater_than,
    interp_v128_i1_less_than,
    interp_v128_u1_less_than,
    interp_v128_i2_less_than,
    interp_v128_i1_equals,
    interp_v128_i2_equals,
    interp_v128_i4_equals,
    interp_v128_r4_equals,
    interp_v128_i8_equals,
    interp_v128_and_not,
    interp_v128_u2_less_than_equal,
    interp_v128_i1_shuffle,
    interp_v128_i2_shuffle,
    interp_v128_i4_shuffle,
    interp_v128_i8_shuffle,
    VEXA_LANE_KINDS(lanes_add), VEXA_LANE_KINDS(lanes_sub), VEXA_LANE_KINDS(lanes_mul),
    VEXA_LANE_KINDS(lanes_min), VEXA_LANE_KINDS(lanes_max), VEXA_LANE_KINDS(lanes_eq),
    VEXA_LANE_KINDS(lanes_gt), VEXA_LANE_KINDS(lanes_ge), VEXA_LANE_KINDS(lanes_lt),
    VEXA_LANE_KINDS(lanes_le), VEXA_LANE_KINDS(element), lanes_divide<float>, lanes_divide<double>,
    equals_all<float>, equals_all<double>, sar<int64_t>,
#undef VEXA_LANE_KINDS
};

// The named entries keep the indexes the transform emits.
static_assert(INTERP_SIMD_I8_CREATE == 17 && INTERP_SIMD_LANES_NEGATE == 18);
// These assertions fix the enum values at the border between the named entries and the lane
// groups. They do not look at the arrays, so two entries swapped inside a table would still
// compile.
static_assert(INTERP_SIMD_I8_SHUFFLE == 46 && INTERP_SIMD_LANES_ADD == 47);

// The one operation with three sources, so its index is 0.
const InterpSimdPPPP interp_simd_p_ppp_table[INTERP_SIMD_P_PPP_COUNT] = {interp_v128_conditional_select};

// One mixing step of the Marvin string hash, updating both state words in place. Additions wrap
// modulo 2^32.
void interp_intrins_marvin_block(uint32_t* p0, uint32_t* p1) {
  uint32_t a = *p0, b = *p1;
  // Each line uses the values the line before produced, so the order is part of the result.
  // Starting from 1 and 0, the state ends as 0x08108201 and 0x10080080. A changed rotation or
  // order would give different hash codes.
  b ^= a;
  a = rotl32(a, 20) + b;
  b = rotl32(b, 9) ^ a;
  a = rotl32(a, 27) + b;
  b = rotl32(b, 19);
  *p0 = a;
  *p1 = b;
}

// Handles two UTF-16 characters at once; both must be below 0x80, or a sum could carry into the
// neighbouring character.
uint32_t interp_intrins_ascii_chars_to_uppercase(uint32_t value) {
  // In each half, adding 0x1F sets bit 7 from 'a' upwards and adding 0x05 sets it from '{'
  // upwards, so the XOR has bit 7 set just for 'a' to 'z'. Shifting by 2 moves it to bit 5, the
  // case bit. For 'a', 0x80 ^ 0x66 = 0xE6, which leaves 0x20 and turns 0x61 into 0x41; for '{',
  // 0x9A ^ 0x80 = 0x1A leaves nothing.
  uint32_t lower_indicator = ((value + 0x001F001Fu) ^ (value + 0x00050005u)) >> 2;
  return value ^ (lower_indicator & 0x00200020u);
}

// Compares two pairs of UTF-16 characters, all of which must be ASCII, and returns 1 when they
// match apart from letter case.
int32_t interp_intrins_ordinal_ignore_case_ascii(uint32_t a, uint32_t b) {
  // Bits 7 and 23 end up clear where that character of `a` is a letter, and the final OR sets the
  // other bits that matter. 'a' and 'A' both give 0xE6 + 0x1A = 0x100, with bit 7 clear; '[' gives
  // 0xE0 + 0x1A = 0xFA, with it set.
  uint32_t letters = (((a + 0x00050005u) | 0x00A000A0u) + 0x001A001Au) | 0xFF7FFF7Cu;
  // The shift lines up the case bit, bit 5, with bit 7 of the mask. 'a' against 'A' differs by
  // 0x20, shifted to 0x80, and is ignored; '[' against '{' has the same difference but is kept, so
  // the result is 0. Testing `a` alone is enough, because a letter with bit 5 flipped is the same
  // letter in the other case.
  return (letters & ((a ^ b) << 2)) == 0;
}

// The same method on four characters, with the letter flags at bits 7, 23, 39 and 55. The ASCII
// precondition applies to all eight characters.
int32_t interp_intrins_64ordinal_ignore_case_ascii(uint64_t a, uint64_t b) {
  uint64_t letters = (((a + 0x0005000500050005ull) | 0x00A000A000A000A0ull) + 0x001A001A001A001Aull) | 0xFF7FFF7FFF7FFF7Cull;
  return (letters & ((a ^ b) << 2)) == 0;
}

// Returns how many bytes were widened. A result below `count` is the index of the first byte of
// 0x80 or more; the characters before it are already written and `dest` is untouched from there
// on. The bytes 0x61, 0x62, 0xC3 give 2. With a count of 0 neither pointer is read.
uint64_t interp_intrins_widen_ascii_to_utf16(const uint8_t* source, uint16_t* dest, uint64_t count) {
  uint64_t i = 0;
  for (; i < count && source[i] < 0x80; i++) dest[i] = source[i];
  return i;
}
}
