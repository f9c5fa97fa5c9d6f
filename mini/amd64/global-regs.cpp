// What the x86-64 back end offers the global register allocator: the
// variables that may live in a callee-saved register, and what keeping one
// there costs. A method that keeps a last-managed-frame record saves the
// callee-saved registers anyway, so only the move into the register is left.
#include "mini/amd64/frame-layout.h"
#include "mini/codegen/codegen.h"
#include "mini/ir/ir-services.h"
#include "mini/opt/linear-scan.h"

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
