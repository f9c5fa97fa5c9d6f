// IR opcodes: the enum, the per-opcode tables the optimiser and code generator
// read, and the predicates passes use instead of number ranges. Everything is
// generated from the one table, mini/ir/ir-opcodes.def.
//
// Tables indexed by opcode - 329 have one row more than there are opcodes: row
// 1452 closes them (named like 329, no operands) and bounds name lookups.
// `mini_ins_info` holds four kind characters per opcode (destination, sources
// 1 to 3); `mini_ins_sreg_counts` the number of sources.
#pragma once

#include <stdint.h>

#include "metadata/image/opcodes.h"

// Property bits of an opcode (the fifth column of the table).
enum : uint32_t {
  IRP_CALL = 1u << 0,             // voidcall ... vcall2_membase
  IRP_TAILCALL = 1u << 1,         // tailcall, tailcall_reg, tailcall_membase
  IRP_STORE_MEMBASE = 1u << 2,    // a store to memory whose `dreg` is the base register
  IRP_STORE_MEMINDEX = 1u << 3,   // a store to base + index
  IRP_COMPARE = 1u << 4,          // sets the flags for a following consumer
  IRP_COND_BRANCH = 1u << 5,      // compare-and-branch with a true and a false target
  IRP_JUMP = 1u << 6,             // br, br_reg, switch
  IRP_COND_EXC = 1u << 7,         // conditional throw of a named exception
  IRP_NO_SIDE_EFFECTS = 1u << 8,  // removable when its result is unused
  IRP_IMM = 1u << 9,              // carries an immediate in inst_imm
  IRP_MEMBASE = 1u << 10,         // addresses memory at inst_offset from a base register
};

// Operand tails of the instruction printer (the sixth column).
enum VexaIrPrintClass : uint8_t {
  IRPRINT_NONE,
  IRPRINT_VARREF,     // " R%d": the vreg of the referenced variable
  IRPRINT_PHI,        // " [%d (R%d, ...)]"
  IRPRINT_IMM,        // " [%d]": the immediate
  IRPRINT_OFFSET,     // " + 0x%lx"
  IRPRINT_SEQ_POINT,  // " intr il: 0x%x, nonempty-stack"
  IRPRINT_VCALL,      // the destination, then as IRPRINT_CALL
  IRPRINT_CALL,       // callee, then the argument register bindings
  IRPRINT_ICONST,     // " [%d]"
  IRPRINT_I8CONST,    // " [%lld]"
  IRPRINT_RCONST,     // " [%f]"
  IRPRINT_XCLASS,     // " [%s]": the class name, when there is a class
  IRPRINT_TARGET,     // " [B%d]"
  IRPRINT_COND_EXC,   // " %s": the exception name
  IRPRINT_BRANCH,     // " [T:B%d F:B%d]"
  IRPRINT_CLASS,      // " %s": the class name
  IRPRINT_LIVE_VREG,  // " R%d": the vreg in the second data word
};

typedef enum {
#define VEXA_IR_OP(number, id, name, kinds, props, print) id = number,
#include "mini/ir/ir-opcodes.def"
  OP_LAST = 1452,
} VexaIrOpcode;

// The first IR opcode (it follows the CIL opcodes) and the rows of the per-opcode tables.
#define OP_FIRST 329
#define VEXA_IR_OP_ROWS 1124

#ifdef __cplusplus
extern "C" {
#endif

// Four register-kind characters per IR opcode, row 1452 included.
extern const char mini_ins_info[VEXA_IR_OP_ROWS * 4];
// Number of sources per IR opcode, row 1452 included.
extern const uint8_t mini_ins_sreg_counts[VEXA_IR_OP_ROWS];

// The name of an IR opcode (329..1452) or of a CIL opcode (0..328); anything
// else is a fatal error.
const char* vexa_inst_name(int op);

#ifdef __cplusplus
}

namespace vexa_ir {

struct OpRow {
  const char* name;
  char kinds[5];
  uint32_t props;
  VexaIrPrintClass print;
};

inline constexpr OpRow op_rows[VEXA_IR_OP_ROWS] = {
#define VEXA_IR_OP(number, id, name, kinds, props, print) {name, kinds, props, print},
#include "mini/ir/ir-opcodes.def"
    {"load", "    ", 0, IRPRINT_NONE},
};

constexpr bool is_ir_op(int op) { return op >= OP_FIRST && op < OP_LAST; }
constexpr const OpRow& row(int op) { return op_rows[op - OP_FIRST]; }
// Register kind of operand k (0 destination, 1..3 sources); ' ' when none.
constexpr char kind(int op, int k) { return row(op).kinds[k]; }
constexpr int sreg_count(int op) {
  int n = 0;
  for (int k = 1; k <= 3; k++) n += row(op).kinds[k] != ' ';
  return n;
}
constexpr bool has(int op, uint32_t prop) { return is_ir_op(op) && (row(op).props & prop) != 0; }

constexpr bool is_call(int op) { return has(op, IRP_CALL); }
// Calls after which no value cached in a register survives (the spill pass
// empties its cache of block-local vregs after them).
constexpr bool ends_cached_values(int op) { return has(op, IRP_CALL | IRP_TAILCALL); }
constexpr bool is_store_membase(int op) { return has(op, IRP_STORE_MEMBASE); }
constexpr bool is_store_memindex(int op) { return has(op, IRP_STORE_MEMINDEX); }
constexpr bool is_compare(int op) { return has(op, IRP_COMPARE); }
constexpr bool is_cond_branch(int op) { return has(op, IRP_COND_BRANCH); }
// The instructions that end a block's flow: br, br_reg, switch and the conditional branches.
constexpr bool is_block_terminator(int op) { return has(op, IRP_JUMP | IRP_COND_BRANCH); }
constexpr bool is_cond_exc(int op) { return has(op, IRP_COND_EXC); }
constexpr bool is_cil_cond_branch(int op) { return op >= CEE_BEQ && op <= CEE_BLT_UN; }

}  // namespace vexa_ir
#endif
