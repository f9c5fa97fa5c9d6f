// Small queries the SSA passes share: phi opcodes, the variable behind a
// vreg, which variables stay out of SSA, and use records.
#pragma once

#include "metadata/image/mempool.h"
#include "mini/ir/ir-opcodes.h"
#include "mini/opt/ssa.h"

namespace vexa_opt {

constexpr bool is_phi(int op) { return op == OP_PHI || op == OP_FPHI || op == OP_VPHI || op == OP_XPHI; }
constexpr bool is_copy(int op) {
  return op == OP_MOVE || op == OP_FMOVE || op == OP_VMOVE || op == OP_RMOVE || op == OP_XMOVE;
}

// The variable whose vreg this is, or null (a temporary, a hard register, none).
inline VexaInst* ssa_var_of(const VexaCompile* cfg, int vreg) {
  if (vreg < 0 || vreg >= cfg->vreg_to_var_len || !cfg->vreg_to_var)
    return nullptr;
  return cfg->vreg_to_var[vreg];
}

// Volatile and address-taken variables live in memory and keep one vreg.
inline bool ssa_excluded(const VexaInst* var) {
  return (var->flags & (VEXA_INST_VOLATILE | VEXA_INST_ADDRESS_TAKEN)) != 0;
}

// The SSA variable (not excluded) of a vreg, or null.
inline VexaInst* ssa_var(const VexaCompile* cfg, int vreg) {
  VexaInst* var = ssa_var_of(cfg, vreg);
  return var && !ssa_excluded(var) ? var : nullptr;
}

inline VexaMethodVar* ssa_info(VexaCompile* cfg, const VexaInst* var) { return &cfg->vars[var->inst_c0]; }

inline void ssa_add_use(VexaCompile* cfg, VexaMethodVar* info, VexaBasicBlock* bb, VexaInst* ins) {
  auto* use = (VexaVarUsage*)vexa_mempool_alloc0(cfg->mempool, sizeof(VexaVarUsage));
  use->bb = bb;
  use->inst = ins;
  use->next = (VexaVarUsage*)info->uses;
  info->uses = use;
}

// Whether the instruction defines its `dreg` (a store's `dreg` is its base address).
inline bool ssa_defines(const VexaInst* ins) {
  return vexa_ir::is_ir_op(ins->opcode) && vexa_ir::kind(ins->opcode, 0) != ' ' &&
         !vexa_ir::is_store_membase(ins->opcode) && ins->dreg >= 0;
}

// Pointers to the source registers an opcode reads (sreg1..3 by kind).
template <typename F>
void for_each_source(VexaInst* ins, F f) {
  if (!vexa_ir::is_ir_op(ins->opcode))
    return;
  int32_t* regs[] = {&ins->sreg1, &ins->sreg2, &ins->sreg3};
  for (int k = 1; k <= 3; k++)
    if (vexa_ir::kind(ins->opcode, k) != ' ')
      f(regs[k - 1]);
}

}  // namespace vexa_opt
