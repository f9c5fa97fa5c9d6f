// vexa_handle_global_vregs: the bridge between the translator's unbounded
// vregs and the block-local register allocator.
//
// One walk records, per vreg, the block it was first seen in (`vreg_to_block`:
// 0 unseen, b + 1 one block, -1 several). A vreg met in a second block gets a
// variable (machine registers of kind i/f excepted). Then variables seen in
// at most one block that need no memory home become plain vregs again, and
// the variable table is compacted over them.
#include "eglib/glib.h"
#include "utils/assert-text.h"
#include "metadata/loader/type-system.h"
#include "mini/ir/ir-services.h"

namespace {

VexaInst* var_of_vreg(VexaCompile* cfg, int vreg) {
  return vreg >= 0 && vreg < cfg->vreg_to_var_len ? cfg->vreg_to_var[vreg] : nullptr;
}

int operand(VexaInst* ins, int k) {
  switch (k) {
    case 0: return ins->dreg;
    case 1: return ins->sreg1;
    case 2: return ins->sreg2;
    default: return ins->sreg3;
  }
}

VexaType* type_for_global_vreg(VexaCompile* cfg, char kind, int vreg, VexaInst* ins) {
  switch (kind) {
    case 'i':
      if (vreg < cfg->vreg_is_ref_len && cfg->vreg_is_ref[vreg])
        return vexa_metadata_get_builtin_type(VEXA_TYPE_OBJECT, 0);
      return vexa_metadata_get_builtin_type(VEXA_TYPE_I, 0);
    case 'l':
      return vexa_metadata_get_builtin_type(VEXA_TYPE_I8, 0);
    case 'f':
      return vexa_metadata_get_builtin_type(VEXA_TYPE_R8, 0);
    case 'v':
    case 'x':
      return m_class_get_byval_arg(ins->klass);
    default:
      vexa_assert_not_reached();
  }
}

bool demotable(VexaCompile* cfg, VexaInst* var, const int32_t* vreg_to_block) {
  if (var->type < STACK_I4 || var->type > STACK_VTYPE || var->opcode == OP_ARG || var == cfg->ret)
    return false;
  if (var->flags & (VEXA_INST_VOLATILE | VEXA_INST_ADDRESS_TAKEN))
    return false;
  if (var->dreg >= 0 && var->dreg < cfg->vreg_counter && vreg_to_block[var->dreg] == -1)
    return false;
  if (var->klass && m_class_get_byval_arg(var->klass)->type == VEXA_TYPE_R4)
    return false;
  return !cfg->keep_single_block_vars && var != cfg->gsharedvt_runtime_info_var && var != cfg->gsharedvt_area_var &&
         var != cfg->lmf_addr_local;
}

}  // namespace

extern "C" void vexa_handle_global_vregs(VexaCompile* cfg) {
  auto* vreg_to_block =
      (int32_t*)vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(int32_t) * (size_t)(cfg->vreg_counter + 1)));

  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    if (cfg->verbosity > 2)
      vexaeg_g_printf("\nHANDLE-GLOBAL-VREGS BLOCK %d:\n", bb->block_number);
    cfg->cbb = bb;
    for (VexaInst* ins = bb->code; ins; ins = ins->next) {
      if (cfg->verbosity > 2)
        vexa_print_ins(ins);
      vexa_assert_text(ins->opcode >= CEE_LAST, "ins->opcode >= VEXA_CEE_LAST");
      for (int k = 0; k < 4; k++) {
        char kind = vexa_ir::kind(ins->opcode, k);
        if (kind == ' ')
          continue;
        int vreg = operand(ins, k);
        vexa_assert_text(vreg != -1, "vreg != -1");
        int32_t here = bb->block_number + 1;
        int32_t& seen = vreg_to_block[vreg];
        if (seen == 0) {
          seen = here;
        } else if (seen != here && seen != -1) {
          if ((kind == 'i' || kind == 'f') && vreg < VEXA_MAX_IREGS)
            continue;
          if (!var_of_vreg(cfg, vreg)) {
            if (cfg->verbosity > 2)
              vexaeg_g_printf("VREG R%d used in BB%d and BB%d made global.\n", vreg, seen - 1, bb->block_number);
            vexa_compile_create_var_for_vreg(cfg, type_for_global_vreg(cfg, kind, vreg, ins), OP_LOCAL, vreg);
          }
          seen = -1;
        }
      }
    }
  }

  // Variables of at most one block become plain vregs.
  for (int32_t i = 0; i < cfg->var_count; i++) {
    VexaInst* var = cfg->var_table[i];
    if (!demotable(cfg, var, vreg_to_block))
      continue;
    if (cfg->verbosity > 2)
      vexaeg_g_printf("CONVERTED R%d(%d) TO VREG.\n", var->dreg, cfg->vars[i].idx);
    var->flags |= VEXA_INST_DEAD_VAR;
    if (var->dreg >= 0 && var->dreg < cfg->vreg_to_var_len)
      cfg->vreg_to_var[var->dreg] = nullptr;
  }

  // Compact the table over the demoted variables.
  int32_t pos = 0;
  for (int32_t j = 0; j < cfg->var_count; j++) {
    if (pos < j && j == cfg->first_local_index)
      cfg->first_local_index = pos;
    VexaInst* var = cfg->var_table[j];
    if (var->flags & VEXA_INST_DEAD_VAR)
      continue;
    if (pos < j) {
      cfg->var_table[pos] = var;
      var->inst_c0 = pos;
      cfg->vars[pos] = cfg->vars[j];
      cfg->vars[pos].idx = pos;
    }
    pos++;
  }
  cfg->var_count = pos;
  if (cfg->first_local_index > pos)
    cfg->first_local_index = pos;
}
