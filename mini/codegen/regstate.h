// Register banks, the local allocator's register state, and the primitives
// it allocates, binds, frees and spills with.
//
// A bank is a class of hard registers with its own free set and owner table:
// integer (0), double (1), object reference (2), managed pointer (3) and SIMD
// (4). Banks 2 and 3 never hand out registers; they only choose the spill-slot
// table of a vreg the compile marks as a reference or a managed pointer.
// Banks 1 and 4 name the same XMM registers: each change of one's free set is
// copied to the other, and a register taken in one is marked with the mirror
// marker -2 in the other's owner table.
//
// `vreg_to_hreg` maps a vreg to -1 (no register), a hard register 0..15, or a
// spill slot s written as -s - 1. The allocator walks a block backwards, so a
// spill splits a vreg's life at the current instruction: the reload into its
// old register goes after the instruction, and the store into the slot is made
// later, where the walk reaches the value's definition.
#pragma once

#include <stdint.h>

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { VEXA_NUM_REGBANKS = 5 };
enum { VEXA_REG_INT = 0, VEXA_REG_DOUBLE = 1, VEXA_REG_REF = 2, VEXA_REG_MP = 3, VEXA_REG_SIMD = 4 };

// The stack grows upward from the frame register (`flags` of the compile; set
// by frame layout for a method without a frame pointer).
enum { VEXA_CFG_FLAG_SPILL_UP = 0x40 };

typedef struct VexaRegState {
  int32_t next_vreg;  // the entries of vreg_to_hreg below it are meaningful
  uint64_t int_free_mask;
  uint64_t free_mask[VEXA_NUM_REGBANKS];  // banks 1-4 (entry 0 unused: int_free_mask)
  int32_t* vreg_to_hreg;                  // heap-owned
  int32_t vreg_to_hreg_size;
  int32_t int_owner[16];
  int32_t double_owner[16];
  int32_t simd_owner[16];
  int32_t* owner[VEXA_NUM_REGBANKS];  // banks 0, 1, 4; null for 2 and 3
  // XMM registers that variables hold across blocks for the whole method
  // (set by frame layout): the local allocator never hands them out.
  uint64_t global_xmm_mask;
} VexaRegState;

// Per vreg, filled per block by the allocator's forward walk.
typedef struct VexaRegInfo {
  int32_t born_in;          // 1-based index of the first write in the block, 0 = none
  int32_t last_def;         // index of the last real write (traces only)
  uint64_t preferred_mask;  // the fixed register its defining instruction's destination names
} VexaRegInfo;

VexaRegState* vexa_regstate_new(void);
void vexa_regstate_free(VexaRegState* rs);

// Records that `vreg` must be in hard register `hreg` when the call runs.
void vexa_call_inst_add_outarg_reg(VexaCompile* cfg, VexaCallInst* call, int vreg, int hreg, int bank);

// The frame offset of spill slot `slot` of a bank, placed on first request.
int32_t vexa_spillvar_offset(VexaCompile* cfg, int slot, int bank);

// Replaces every vreg of the block by a hard register (local-regalloc.cpp).
void vexa_local_regalloc(VexaCompile* cfg, VexaBasicBlock* bb);

#ifdef __cplusplus
}

namespace vexa_regalloc {

constexpr int kBankSize = 16;
constexpr uint64_t kIntAllocatable = 0x7c7;  // RAX RCX RDX RSI RDI R8 R9 R10
constexpr uint64_t kGlobalIntRegs = 0xf028;  // RBX RBP R12-R15

extern const uint64_t regbank_callee_regs[VEXA_NUM_REGBANKS];
extern const uint16_t regbank_load_ops[VEXA_NUM_REGBANKS];
extern const uint16_t regbank_store_ops[VEXA_NUM_REGBANKS];
extern const uint16_t regbank_move_ops[VEXA_NUM_REGBANKS];
extern const int32_t regbank_spill_var_size[VEXA_NUM_REGBANKS];

inline bool is_hard(int reg) { return reg >= 0 && reg < kBankSize; }
// The registers of a bank the local allocator may hand out in this method.
inline uint64_t allocatable_regs(const VexaRegState* rs, int bank) {
  uint64_t regs = regbank_callee_regs[bank];
  return bank == VEXA_REG_DOUBLE || bank == VEXA_REG_SIMD ? regs & ~rs->global_xmm_mask : regs;
}
inline bool is_global_ireg(int reg) { return is_hard(reg) && ((kGlobalIntRegs >> reg) & 1); }
inline VexaRegState* regstate(VexaCompile* cfg) { return (VexaRegState*)cfg->regstate; }
inline VexaRegInfo* reginfo(VexaCompile* cfg) { return (VexaRegInfo*)cfg->reginfo; }
// The mirror of bank 1 is 4 and of 4 is 1; the other banks have none.
inline int mirror_bank(int bank) { return bank == VEXA_REG_DOUBLE ? VEXA_REG_SIMD : bank == VEXA_REG_SIMD ? VEXA_REG_DOUBLE : -1; }
bool is_free(VexaRegState* rs, int hreg, int bank);
// The bank that owns hreg: the mirror when bank's entry holds the marker.
int translate_bank(VexaRegState* rs, int bank, int hreg);

// Lowest free register of mask; -1 when none. Taken out of the free set.
int alloc_int_reg(VexaRegState* rs, uint64_t mask);
int alloc_general_reg(VexaRegState* rs, int bank, uint64_t mask);
void free_int_reg(VexaRegState* rs, int hreg);
void free_general_reg(VexaRegState* rs, int hreg, int bank);

void assign_reg(VexaCompile* cfg, VexaRegState* rs, int vreg, int hreg, int bank);
// Spill the owner of hreg, when it has one.
void free_up_hreg(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst** last, int hreg, int bank);
void spill_vreg(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst** last, int vreg, int bank);
// Takes a register of regmask from its owner for vreg when none is free; the
// registers `ins` itself uses are never chosen.
int get_register_spilling(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst** last, VexaInst* ins, uint64_t regmask,
                          int vreg, int bank);
// The allocation rule: the preferred register first (integer bank), then the
// lowest free one of mask, else a spilled one.
int alloc_reg(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst** last, VexaInst* ins, uint64_t mask, int vreg,
              const VexaRegInfo* info, int bank);
// The store that fills a spill slot: after `after` (which *last then names) or
// before `before`.
VexaInst* create_spilled_store(VexaCompile* cfg, VexaBasicBlock* bb, int slot, int hreg, int vreg, VexaInst** last,
                               VexaInst* after, VexaInst* before, int bank);
// A register name in a bank's naming (banks 2 and 3 use the integer names).
const char* regname(int hreg, int bank);

}  // namespace vexa_regalloc
#endif
