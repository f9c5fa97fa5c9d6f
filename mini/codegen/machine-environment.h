// The machine environment the register allocator and its checker work in:
// for every IR opcode, what each operand asks of its register (a bank, a
// fixed register, a memory base, a byte register) and what the instruction
// clobbers, and the integer registers a call destroys. The target's back end
// fills the record (mini/amd64/ for x86-64, from its machine description);
// the code generator reads nothing of the description itself.
#pragma once

#include <stdint.h>

#include "mini/ir/ir-opcodes.h"

namespace vexa_env {

// Register banks (the allocator's numbering).
enum Bank : uint8_t { BANK_INT = 0, BANK_DOUBLE = 1, BANK_REF = 2, BANK_MP = 3, BANK_SIMD = 4 };

// What an operand asks of its register.
struct Operand {
  bool present;
  Bank bank;
  int8_t fixed_reg;  // hardware number, -1 for any
  bool base;         // the base of a memory operand (read, also in the destination column)
  bool byte_reg;     // its low byte is used
};

// What an instruction clobbers.
struct Clobber {
  bool two_address;   // dest and src1 share the hard register
  bool call;          // every caller-saved register of every bank is destroyed
  int8_t destroyed;   // a fixed integer register the instruction destroys; -1 otherwise
  bool src2_not_rdx;  // source 2 must not be placed in the register of the result's high half
};

// An opcode's operands and clobber.
struct Constraints {
  bool described;  // the machine has an instruction for the opcode
  Operand dest;
  Operand src[3];
  Clobber clob;
  int8_t clob_fixed;  // the integer register the clobber names, -1 for none
};

struct MachineEnvironment {
  const Constraints* constraints;  // by opcode - OP_FIRST, for every IR opcode
  uint32_t call_destroyed_int;     // by hardware number: the caller-saved and scratch registers
  // Checks the description against the IR's opcode table; an inconsistent
  // entry stops the process. The allocator calls it once.
  void (*check)(void);
};

}  // namespace vexa_env

// The environment of the target this build generates code for.
extern const vexa_env::MachineEnvironment vexa_machine_environment;

namespace vexa_env {

inline const Constraints& constraints(int op) { return vexa_machine_environment.constraints[op - OP_FIRST]; }

}  // namespace vexa_env
