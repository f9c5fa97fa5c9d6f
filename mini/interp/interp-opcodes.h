// The interpreter's instruction set: opcode numbers, the five constant
// arrays that describe each opcode (name, length, source and destination
// operand counts, layout kind of its data slots), and the instruction
// walker. Everything is generated from interp-opcodes.def, so the transform,
// the dumper and the execution loop read one definition.
//
// Code is an array of 16-bit slots: opcode, destination (if any), sources,
// then data slots. Operands are byte offsets into the frame's locals area.
#pragma once

#include <stdint.h>

#include "mini/interp/interp-types.h"

extern "C" {

typedef enum {
#define VINT_OPDEF(id, name, len, sregs, dregs, kind) VINT_##id,
#include "mini/interp/interp-opcodes.def"
#undef VINT_OPDEF
  VINT_LASTOP
} VintOpcode;

// Opcodes below this number are executable; the rest live only in the
// transform's intermediate form.
enum { VINT_FIRST_IR_ONLY_OP = VINT_NOP };

// How the data slots after the operands are shown (not how many there are).
typedef enum {
  InterpOpArgNone = 0,
  InterpOpArgI16 = 1,
  InterpOpArgU16 = 2,
  InterpOpArgI32 = 3,
  InterpOpArgI64 = 4,
  InterpOpArgR4 = 5,
  InterpOpArgR8 = 6,
  InterpOpArgBranch = 7,
  InterpOpArgShortBranch = 8,
  InterpOpArgSwitch = 9,
  InterpOpArgMethod = 10,
  // 11 is unassigned: no opcode uses it.
  InterpOpArgClass = 12,
  InterpOpArgVTable = 13,
  InterpOpArgTwoU16 = 14,
  InterpOpArgTwoU32 = 15,
  InterpOpArgU16U32 = 16,
  InterpOpArgU16ShortBranch = 17,
  InterpOpArgMovePairs2 = 18,
  InterpOpArgMovePairs3 = 19,
  InterpOpArgMovePairs4 = 20,
} InterpOpArgType;

extern const uint16_t vexa_interp_opname_offsets[VINT_LASTOP];
extern const char vexa_interp_opname_characters[];
extern const uint8_t vexa_interp_oplen[VINT_LASTOP];
extern const int8_t vexa_interp_op_sregs[VINT_LASTOP];
extern const int8_t vexa_interp_op_dregs[VINT_LASTOP];
extern const uint8_t vexa_interp_opargtype[VINT_LASTOP];

// The opcode's name ("add.ovf.un.i4"); IR-only opcodes have names too.
const char* vexa_interp_opname(int opcode);

// The instruction after the one `ip` points to (switch: 4 + 2·n slots, n
// read from its third and fourth slots).
const uint16_t* vexa_interp_dis_vintop_len(const uint16_t* ip);

// Multi-slot immediates: little-endian across slots, low half first.
static inline int32_t vint_read32(const uint16_t* p) {
  return (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 16));
}
static inline int64_t vint_read64(const uint16_t* p) {
  return (int64_t)((uint64_t)(uint32_t)vint_read32(p) | ((uint64_t)(uint32_t)vint_read32(p + 2) << 32));
}
static inline void vint_write32(uint16_t* p, int32_t value) {
  p[0] = (uint16_t)((uint32_t)value & 0xFFFF);
  p[1] = (uint16_t)((uint32_t)value >> 16);
}
static inline void vint_write64(uint16_t* p, int64_t value) {
  vint_write32(p, (int32_t)(uint32_t)(uint64_t)value);
  vint_write32(p + 2, (int32_t)(uint32_t)((uint64_t)value >> 32));
}

// The move that loads a variable of interpreter type `vint_type` (small
// integers are widened to int32 as they are read).
static inline int vint_move_for_type(int vint_type) {
  switch (vint_type) {
    case VINT_TYPE_I1: return VINT_MOV_I4_I1;
    case VINT_TYPE_U1: return VINT_MOV_I4_U1;
    case VINT_TYPE_I2: return VINT_MOV_I4_I2;
    case VINT_TYPE_U2: return VINT_MOV_I4_U2;
    case VINT_TYPE_I4:
    case VINT_TYPE_R4: return VINT_MOV_4;
    case VINT_TYPE_VT: return VINT_MOV_VT;
    default: return VINT_MOV_8;
  }
}
}
