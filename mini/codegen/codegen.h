// Shared services of the code generator: the relation of a compare-consuming
// opcode, its negation and comparison type, the machine-independent peephole
// rules, the register-size test of a type, and the x86-64 lowering and
// peephole passes that run on every block around local register allocation.
#pragma once

#include "metadata/loader/types.h"
#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// Relations of compare-consuming opcodes.
typedef enum {
  CMP_EQ = 0,
  CMP_NE = 1,
  CMP_LE = 2,
  CMP_GE = 3,
  CMP_LT = 4,
  CMP_GT = 5,
  CMP_LE_UN = 6,
  CMP_GE_UN = 7,
  CMP_LT_UN = 8,
  CMP_GT_UN = 9,
} VexaCompareRelation;

// Comparison types.
typedef enum { CMP_TYPE_L = 0, CMP_TYPE_I = 1, CMP_TYPE_F = 2 } VexaCompareType;

int vexa_opcode_to_cond(int opcode);
int vexa_negate_cond(int cond);
int vexa_opcode_to_type(int opcode, int compare_opcode);

// Applies the machine-independent peephole rules to ins, possibly removing it
// from the block.
void vexa_peephole_ins(VexaBasicBlock* bb, VexaInst* ins);

// Whether a value of the type fits one integer register.
bool vexa_is_regsize_var(VexaType* type);

// The x86-64 passes over one block (lowering.cpp, peephole.cpp).
void vexa_arch_lowering_pass(VexaCompile* cfg, VexaBasicBlock* bb);
void vexa_arch_peephole_pass_1(VexaCompile* cfg, VexaBasicBlock* bb);
void vexa_arch_peephole_pass_2(VexaCompile* cfg, VexaBasicBlock* bb);
// Reloads of double locals within a block read the vreg that holds
// the value (float-slot-forwarding.cpp); part of peephole pass 1.
void vexa_arch_forward_float_slots(VexaCompile* cfg, VexaBasicBlock* bb);
// Shift-and-add element addresses become one scaled-index LEA, and a constant
// added to a LEA joins its displacement (address-folding.cpp); part of
// peephole pass 1.
void vexa_arch_fold_addresses(VexaCompile* cfg, VexaBasicBlock* bb);
// Sign extensions of 32-bit indexes known to hold [0, 2^31) become moves,
// over the whole method (index-extension.cpp); run by the lowering pass
// before the method's first block, when peephole optimisation is on.
void vexa_arch_drop_index_extensions(VexaCompile* cfg);
// Polls after the first block's read the flag's address from a callee-saved
// register the variables left free, which that block's poll loads
// (poll-flag-register.cpp); part of frame layout, before the saved registers
// are chosen.
void vexa_arch_keep_poll_flag_in_register(VexaCompile* cfg);

#ifdef __cplusplus
}
#endif
