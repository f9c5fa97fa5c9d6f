// Small records a compilation unit collects for the compiled-method record and
// the unwinder: unwind steps, variable locations and try-block holes.
#pragma once

#include <stdint.h>

#include "metadata/image/method-header.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaBasicBlock VexaBasicBlock;

// DWARF call-frame opcodes the JIT records and encodes, with one private op:
// mark-location (0x1C) starts the epilog (see mini/unwind/unwind.h).
enum {
  DW_CFA_advance_loc = 0x40,
  DW_CFA_offset = 0x80,
  DW_CFA_restore = 0xc0,
  DW_CFA_nop = 0x00,
  DW_CFA_advance_loc1 = 0x02,
  DW_CFA_advance_loc2 = 0x03,
  DW_CFA_advance_loc4 = 0x04,
  DW_CFA_offset_extended = 0x05,
  DW_CFA_same_value = 0x08,
  DW_CFA_remember_state = 0x0a,
  DW_CFA_restore_state = 0x0b,
  DW_CFA_def_cfa = 0x0c,
  DW_CFA_def_cfa_register = 0x0d,
  DW_CFA_def_cfa_offset = 0x0e,
  DW_CFA_offset_extended_sf = 0x11,
  DW_CFA_vexa_mark_location = 0x1c,
};

// One DWARF call-frame step taking effect at a code offset. Units and stubs
// keep them in a GSList, in recording order.
typedef struct VexaUnwindOp {
  uint8_t op;     // a DW_CFA_* code
  uint16_t reg;   // hardware register (RAX 0 ... R15 15, 16 the return address)
  int32_t val;    // offset; for saves the CFA-relative offset (negative, a multiple of 8)
  uint32_t when;  // code offset just after the instruction that caused the op
} VexaUnwindOp;

// One interval in which a variable lives in a register or at a frame offset.
typedef struct VexaVarLocation {
  int32_t is_reg;
  int32_t reg;
  int32_t offset;
  uint32_t from;
  uint32_t to;
} VexaVarLocation;

// A stretch of a try block its clause does not cover (a `leave` out of it).
typedef struct VexaTryBlockHole {
  VexaExceptionClause* clause;
  int32_t start_offset;  // from the start of the code
  VexaBasicBlock* basic_block;
} VexaTryBlockHole;

#ifdef __cplusplus
}
#endif
