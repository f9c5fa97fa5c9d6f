// The IL opcode table and the functions that read an opcode and measure an
// instruction. Generated from the one opcode list, metadata/image/cil-opcodes.def,
// which also drives the assembler and the disassembler.
//
// Numbering: a one-byte opcode b is number b, the two-byte opcode 0xFE b is
// 0x100 | b and the runtime's own opcodes 0xF0 b are 0x125 + b. Numbers 0 to
// 328 are real; entry 329 ends the table.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
  VexaInlineNone = 0,
  VexaInlineType = 1,
  VexaInlineField = 2,
  VexaInlineMethod = 3,
  VexaInlineTok = 4,
  VexaInlineString = 5,
  VexaInlineSig = 6,
  VexaInlineVar = 7,
  VexaShortInlineVar = 8,
  VexaInlineBrTarget = 9,
  VexaShortInlineBrTarget = 10,
  VexaInlineSwitch = 11,
  VexaInlineR = 12,
  VexaShortInlineR = 13,
  VexaInlineI = 14,
  VexaShortInlineI = 15,
  VexaInlineI8 = 16,
} VexaOpcodeArgument;

typedef enum {
  VEXA_FLOW_NEXT = 0,
  VEXA_FLOW_BRANCH = 1,
  VEXA_FLOW_COND_BRANCH = 2,
  VEXA_FLOW_ERROR = 3,
  VEXA_FLOW_CALL = 4,
  VEXA_FLOW_RETURN = 5,
  VEXA_FLOW_META = 6,
} VexaOpcodeFlow;

typedef enum {
#define VEXA_OPCODE(id, name, number, arg, flow, ...) id = number,
#include "metadata/image/cil-opcodes.def"
  CEE_LAST = 0x149,
} VexaOpcodeEnum;

// Bytes of the operand that follows an opcode of this argument kind; for
// VexaInlineSwitch the count only (n 4-byte targets follow it); -1 for a kind
// that does not exist.
static inline int vexa_opcode_operand_size(int argument) {
  switch (argument) {
  case VexaInlineNone: return 0;
  case VexaShortInlineVar:
  case VexaShortInlineBrTarget:
  case VexaShortInlineI: return 1;
  case VexaInlineVar: return 2;
  case VexaInlineR:
  case VexaInlineI8: return 8;
  case VexaInlineType:
  case VexaInlineField:
  case VexaInlineMethod:
  case VexaInlineTok:
  case VexaInlineString:
  case VexaInlineSig:
  case VexaInlineBrTarget:
  case VexaInlineSwitch:
  case VexaShortInlineR:
  case VexaInlineI: return 4;
  default: return -1;
  }
}

typedef struct {
  uint8_t argument;
  uint8_t flow_type;
  uint16_t opval;
} VexaOpcode;

extern const VexaOpcode vexa_opcodes[];

const char* vexa_opcode_name(int opcode);
int vexa_opcode_value(const uint8_t** ip, const uint8_t* end);
int vexa_opcode_value_and_size(const uint8_t** ip, const uint8_t* end, int* value);
int vexa_opcode_size(const uint8_t* ip, const uint8_t* end);
// Whether the 32-bit operand of one of the runtime's own opcodes is a data
// token of the wrapper (a method, class or pointer); the others, the JIT
// internal-call ids of vexa_icall and vexa_jit_icall_addr among them, are raw
// numbers.
int vexa_opcode_operand_is_wrapper_token(int opcode);

#ifdef __cplusplus
}
#endif
