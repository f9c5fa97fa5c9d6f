// What the x86-64 back end offers the global register allocator: the
// variables that may live in a callee-saved register, and what keeping one
// there costs; and the XMM registers given to floating-point and SIMD locals. A method that keeps a last-managed-frame record saves the
// callee-saved registers anyway, so only the move into the register is left.
#include <algorithm>
#include <vector>

#include "mini/amd64/frame-layout.h"
#include "mini/amd64/machine-description.h"
#include "mini/codegen/codegen.h"
#include "mini/codegen/regstate.h"
#include "mini/ir/ir-services.h"
#include "mini/opt/linear-scan.h"
#include "mini/opt/liveness.h"

extern "C" {

uint32_t vexa_arch_regalloc_cost(VexaCompile* cfg, VexaMethodVar* vmv) {
  bool is_arg = cfg->var_table[vmv->idx]->opcode == OP_ARG;
  if (cfg->create_lmf_var)
    return is_arg ? 0 : 1;
  return is_arg ? 1 : 2;  // a push and a pop
}

GList* vexa_arch_get_allocatable_int_vars(VexaCompile* cfg) {
  GList* vars = nullptr;
  for (int32_t i = 0; i < cfg->var_count; i++) {
    VexaInst* ins = cfg->var_table[i];
    VexaMethodVar* vmv = &cfg->vars[i];
    if (vmv->first_use >= vmv->last_use)
      continue;
    if (ins->flags & (VEXA_INST_IS_DEAD | VEXA_INST_VOLATILE | VEXA_INST_ADDRESS_TAKEN))
      continue;
    if (ins->opcode != OP_LOCAL && ins->opcode != OP_ARG)
      continue;
    // Frame layout always gives the return-buffer address a frame slot; a
    // register given to it would be saved for nothing and leave the variable
    // with a stale register number.
    if (ins == cfg->vret_addr)
      continue;
    if (!vexa_is_regsize_var(ins->inst_vtype))
      continue;
    vexa_assertf(vmv->reg == -1, "VEXA_VARINFO (cfg, i)->reg == -1");
    vexa_assertf(i == vmv->idx, "i == vmv->idx");
    vars = vexaeg_g_list_prepend(vars, vmv);
  }
  return vexa_varlist_sort(cfg, vexaeg_g_list_reverse(vars), VEXA_VARLIST_BY_FIRST_USE);
}

}  // extern "C"

// ---- XMM registers across blocks ----
//
// This ABI preserves no XMM register over a call, so a variable whose value
// must outlive a call keeps its stack slot. The exception is the safepoint
// poll: its call is rare and the poll saves and restores the registers itself.
// XMM15 is the emitter's scratch and XMM0-XMM7 carry arguments and results,
// so the local allocator keeps those and whatever of XMM8-XMM14 no variable takes.

namespace {

constexpr int kGlobalXmmRegs[] = {8, 9, 10, 11, 12, 13, 14};

bool clobbers_xmm(int op) {
  if (op == OP_GC_SAFE_POINT)
    return false;
  if (vexa_ir::is_call(op))
    return true;
  return vexa_md::described(op) && vexa_md::clob(op).call;
}

// The live-range positions of the method's calls, ascending (blocks come by
// depth-first number, instructions numbered as liveness numbers them).
std::vector<uint64_t> call_positions(VexaCompile* cfg) {
  std::vector<uint64_t> calls;
  for (int32_t i = 0; i < cfg->num_bblocks; i++) {
    VexaBasicBlock* bb = cfg->bblocks[i];
    uint64_t pos = VEXA_LIVE_BLOCK_START(bb->dfn);
    for (VexaInst* ins = bb->code; ins; ins = ins->next) {
      pos += 2;
      if (vexa_ir::is_ir_op(ins->opcode) && clobbers_xmm(ins->opcode))
        calls.push_back(pos);
    }
  }
  std::sort(calls.begin(), calls.end());
  return calls;
}

// A call strictly inside the range: one that defines the variable or reads
// it for the last time does not need the value kept over it.
bool crosses_call(const std::vector<uint64_t>& calls, const VexaMethodVar* vmv) {
  auto it = std::upper_bound(calls.begin(), calls.end(), vmv->first_use);
  return it != calls.end() && *it < vmv->last_use;
}

// Doubles, floats kept in single precision, and 16-byte SIMD values: the
// values a move between XMM registers carries whole. A float widened to
// double in registers is left out, as its stores round.
bool is_xmm_value(VexaCompile* cfg, VexaType* type) {
  if (vexa_type_is_byref_internal(type))
    return false;
  switch (type->type) {
    case VEXA_TYPE_R8: return true;
    case VEXA_TYPE_R4: return vexa_type_to_regmove(cfg, type) == OP_RMOVE;
    case VEXA_TYPE_VALUETYPE:
    case VEXA_TYPE_GENERICINST: return vexa_type_to_regmove(cfg, type) == OP_XMOVE;
    default: return false;
  }
}

GList* xmm_candidates(VexaCompile* cfg) {
  std::vector<uint64_t> calls = call_positions(cfg);
  GList* vars = nullptr;
  for (int32_t i = 0; i < cfg->var_count; i++) {
    VexaInst* ins = cfg->var_table[i];
    VexaMethodVar* vmv = &cfg->vars[i];
    if (ins->opcode != OP_LOCAL || ins == cfg->ret || vmv->reg != -1 || vmv->first_use >= vmv->last_use)
      continue;
    if (ins->flags & (VEXA_INST_IS_DEAD | VEXA_INST_VOLATILE | VEXA_INST_ADDRESS_TAKEN))
      continue;
    if (!is_xmm_value(cfg, ins->inst_vtype) || crosses_call(calls, vmv))
      continue;
    vars = vexaeg_g_list_prepend(vars, vmv);
  }
  return vexa_varlist_sort(cfg, vexaeg_g_list_reverse(vars), VEXA_VARLIST_BY_FIRST_USE);
}

}  // namespace

extern "C" void vexa_arch_allocate_global_xmm_vars(VexaCompile* cfg) {
  // A debugger reads variables by register number as integer registers, and
  // gsharedvt locals have no fixed size: both keep their slots.
  if (!(cfg->opt & VEXA_OPT_LINEARS) || !(cfg->comp_done & VEXA_COMP_LIVENESS) || cfg->gen_sdb_seq_points ||
      cfg->gsharedvt || !cfg->vars)
    return;
  GList* vars = xmm_candidates(cfg);
  if (!vars)
    return;
  GList* regs = nullptr;
  for (int r : kGlobalXmmRegs)
    regs = vexaeg_g_list_append(regs, (void*)(intptr_t)r);
  uint64_t used = 0;
  int32_t int_regvars = cfg->stat_n_regvars;
  vexa_linear_scan(cfg, vars, regs, &used);
  cfg->stat_n_regvars += int_regvars;
  vexa_compile_arch(cfg)->global_xmm_regs = (uint32_t)used;
  if (!cfg->regstate)
    cfg->regstate = vexa_regstate_new();
  static_cast<VexaRegState*>(cfg->regstate)->global_xmm_mask = used;
}
