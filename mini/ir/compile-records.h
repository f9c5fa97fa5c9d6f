// Small records a compilation unit collects for the compiled-method record and
// the unwinder: unwind steps, variable locations and try-block holes.
#pragma once

#include <stdint.h>

#include "metadata/image/method-header.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaBasicBlock VexaBasicBlock;

// One DWARF call-frame step taking effect at a code offset.
typedef struct VexaUnwindOp {
  uint8_t op;
  uint16_t reg;
  int32_t val;
  int32_t when;
} VexaUnwindOp;

// DWARF call-frame opcodes the JIT records.
enum {
  DW_CFA_def_cfa = 12,
  DW_CFA_def_cfa_register = 13,
  DW_CFA_def_cfa_offset = 14,
  DW_CFA_offset = 0x80,
};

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
