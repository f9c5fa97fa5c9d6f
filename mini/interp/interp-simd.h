// The interpreter's 128-bit vector operations, called through three tables
// by the generic SIMD opcodes (the table index is the opcode's last data
// slot), and the scalar routines of the string-handling intrinsic opcodes.
// Every vector function takes the destination's address, then its sources'
// (16 bytes each, lanes numbered from the lowest address); the destination
// may be one of the sources.
#pragma once

#include <stdint.h>

extern "C" {

typedef void (*InterpSimdPP)(void* dest, const void* a);
typedef void (*InterpSimdPPP)(void* dest, const void* a, const void* b);
typedef void (*InterpSimdPPPP)(void* dest, const void* a, const void* b, const void* c);

enum { INTERP_SIMD_P_P_COUNT = 41, INTERP_SIMD_P_PP_COUNT = 162, INTERP_SIMD_P_PPP_COUNT = 1 };

// The blocks of ten entries after the fixed ones run one operation on every
// lane kind, in this order: sbyte, byte, short, ushort, int, uint, long,
// ulong, float, double (native integers as long and ulong).
enum { INTERP_SIMD_LANE_KINDS = 10 };

extern const InterpSimdPP interp_simd_p_p_table[INTERP_SIMD_P_P_COUNT];
extern const InterpSimdPPP interp_simd_p_pp_table[INTERP_SIMD_P_PP_COUNT];
extern const InterpSimdPPPP interp_simd_p_ppp_table[INTERP_SIMD_P_PPP_COUNT];

// Indexes of the one-source table.
enum {
  INTERP_SIMD_I1_OP_NEGATION = 0,
  INTERP_SIMD_I2_OP_NEGATION,
  INTERP_SIMD_I4_OP_NEGATION,
  INTERP_SIMD_OP_ONES_COMPLEMENT,
  INTERP_SIMD_U2_WIDEN_LOWER,
  INTERP_SIMD_U2_WIDEN_UPPER,
  INTERP_SIMD_I1_CREATE_SCALAR,
  INTERP_SIMD_I2_CREATE_SCALAR,
  INTERP_SIMD_I4_CREATE_SCALAR,
  INTERP_SIMD_I8_CREATE_SCALAR,
  INTERP_SIMD_I1_EXTRACT_MSB,
  INTERP_SIMD_I2_EXTRACT_MSB,
  INTERP_SIMD_I4_EXTRACT_MSB,
  INTERP_SIMD_I8_EXTRACT_MSB,
  INTERP_SIMD_I1_CREATE,
  INTERP_SIMD_I2_CREATE,
  INTERP_SIMD_I4_CREATE,
  INTERP_SIMD_I8_CREATE,
  // Lane-wise negation (floats: the sign flipped), by lane kind.
  INTERP_SIMD_LANES_NEGATE,
  // Lane 0 as a value of the evaluation stack (8- and 16-bit lanes widened
  // to 32 bits by their sign), by lane kind.
  INTERP_SIMD_LANES_TO_SCALAR = INTERP_SIMD_LANES_NEGATE + INTERP_SIMD_LANE_KINDS,
  INTERP_SIMD_R4_SQRT = INTERP_SIMD_LANES_TO_SCALAR + INTERP_SIMD_LANE_KINDS,
  INTERP_SIMD_R8_SQRT,
  // The 16 bytes unchanged (a reinterpretation as other lanes).
  INTERP_SIMD_COPY,
};

// Indexes of the two-source table.
enum {
  INTERP_SIMD_I1_OP_ADDITION = 0,
  INTERP_SIMD_I2_OP_ADDITION,
  INTERP_SIMD_I4_OP_ADDITION,
  INTERP_SIMD_R4_OP_ADDITION,
  INTERP_SIMD_I1_OP_SUBTRACTION,
  INTERP_SIMD_I2_OP_SUBTRACTION,
  INTERP_SIMD_I4_OP_SUBTRACTION,
  INTERP_SIMD_R4_OP_SUBTRACTION,
  INTERP_SIMD_OP_BITWISE_AND,
  INTERP_SIMD_OP_BITWISE_OR,
  INTERP_SIMD_OP_BITWISE_EQUALITY,
  INTERP_SIMD_OP_BITWISE_INEQUALITY,
  INTERP_SIMD_R4_FLOAT_EQUALITY,
  INTERP_SIMD_R8_FLOAT_EQUALITY,
  INTERP_SIMD_OP_EXCLUSIVE_OR,
  INTERP_SIMD_I1_OP_MULTIPLY,
  INTERP_SIMD_I2_OP_MULTIPLY,
  INTERP_SIMD_I4_OP_MULTIPLY,
  INTERP_SIMD_R4_OP_MULTIPLY,
  INTERP_SIMD_R4_OP_DIVISION,
  INTERP_SIMD_I1_OP_LEFT_SHIFT,
  INTERP_SIMD_I2_OP_LEFT_SHIFT,
  INTERP_SIMD_I4_OP_LEFT_SHIFT,
  INTERP_SIMD_I8_OP_LEFT_SHIFT,
  INTERP_SIMD_I1_OP_RIGHT_SHIFT,
  INTERP_SIMD_I2_OP_RIGHT_SHIFT,
  INTERP_SIMD_I4_OP_RIGHT_SHIFT,
  INTERP_SIMD_I1_OP_URIGHT_SHIFT,
  INTERP_SIMD_I2_OP_URIGHT_SHIFT,
  INTERP_SIMD_I4_OP_URIGHT_SHIFT,
  INTERP_SIMD_I8_OP_URIGHT_SHIFT,
  INTERP_SIMD_U1_NARROW,
  INTERP_SIMD_U1_GREATER_THAN,
  INTERP_SIMD_I1_LESS_THAN,
  INTERP_SIMD_U1_LESS_THAN,
  INTERP_SIMD_I2_LESS_THAN,
  INTERP_SIMD_I1_EQUALS,
  INTERP_SIMD_I2_EQUALS,
  INTERP_SIMD_I4_EQUALS,
  INTERP_SIMD_R4_EQUALS,
  INTERP_SIMD_I8_EQUALS,
  INTERP_SIMD_AND_NOT,
  INTERP_SIMD_U2_LESS_THAN_EQUAL,
  INTERP_SIMD_I1_SHUFFLE,
  INTERP_SIMD_I2_SHUFFLE,
  INTERP_SIMD_I4_SHUFFLE,
  INTERP_SIMD_I8_SHUFFLE,
  // Lane-wise operations by lane kind: integers wrap, the float forms give
  // what the library computes (NaN and signed-zero cases included); Min and
  // Max give the second lane unless the first is strictly smaller (larger).
  INTERP_SIMD_LANES_ADD,
  INTERP_SIMD_LANES_SUBTRACT = INTERP_SIMD_LANES_ADD + INTERP_SIMD_LANE_KINDS,
  INTERP_SIMD_LANES_MULTIPLY = INTERP_SIMD_LANES_SUBTRACT + INTERP_SIMD_LANE_KINDS,
  INTERP_SIMD_LANES_MIN = INTERP_SIMD_LANES_MULTIPLY + INTERP_SIMD_LANE_KINDS,
  INTERP_SIMD_LANES_MAX = INTERP_SIMD_LANES_MIN + INTERP_SIMD_LANE_KINDS,
  // Lane masks of a relation (signed or unsigned by the kind; float
  // relations false on NaN).
  INTERP_SIMD_LANES_EQUALS = INTERP_SIMD_LANES_MAX + INTERP_SIMD_LANE_KINDS,
  INTERP_SIMD_LANES_GREATER_THAN = INTERP_SIMD_LANES_EQUALS + INTERP_SIMD_LANE_KINDS,
  INTERP_SIMD_LANES_GREATER_THAN_OR_EQUAL = INTERP_SIMD_LANES_GREATER_THAN + INTERP_SIMD_LANE_KINDS,
  INTERP_SIMD_LANES_LESS_THAN = INTERP_SIMD_LANES_GREATER_THAN_OR_EQUAL + INTERP_SIMD_LANE_KINDS,
  INTERP_SIMD_LANES_LESS_THAN_OR_EQUAL = INTERP_SIMD_LANES_LESS_THAN + INTERP_SIMD_LANE_KINDS,
  // Lane b (a 32-bit index the transform has checked; taken modulo the lane
  // count) as a value of the evaluation stack, by lane kind.
  INTERP_SIMD_LANES_ELEMENT = INTERP_SIMD_LANES_LESS_THAN_OR_EQUAL + INTERP_SIMD_LANE_KINDS,
  INTERP_SIMD_R4_DIVIDE = INTERP_SIMD_LANES_ELEMENT + INTERP_SIMD_LANE_KINDS,
  INTERP_SIMD_R8_DIVIDE,
  // A 32-bit 1 when every lane pair compares equal (NaN never does, the two
  // zeros do), else 0.
  INTERP_SIMD_R4_EQUALS_ALL,
  INTERP_SIMD_R8_EQUALS_ALL,
  INTERP_SIMD_I8_RIGHT_SHIFT,
};

// Index of the three-source table.
enum { INTERP_SIMD_CONDITIONAL_SELECT = 0 };

// One block step of the Marvin32 hash on two 32-bit values, in place.
void interp_intrins_marvin_block(uint32_t* p0, uint32_t* p1);
// Two ASCII UTF-16 characters with 'a'..'z' made upper case.
uint32_t interp_intrins_ascii_chars_to_uppercase(uint32_t value);
// 1 when the two (four) ASCII characters of `a` and `b` are equal ignoring
// case, else 0.
int32_t interp_intrins_ordinal_ignore_case_ascii(uint32_t a, uint32_t b);
int32_t interp_intrins_64ordinal_ignore_case_ascii(uint64_t a, uint64_t b);
// Copies bytes to 16-bit units until `count` are copied or a byte with the
// top bit set is met; the number copied.
uint64_t interp_intrins_widen_ascii_to_utf16(const uint8_t* source, uint16_t* dest, uint64_t count);
}
