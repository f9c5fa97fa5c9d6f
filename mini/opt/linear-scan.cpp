// Linear scan over live ranges. Candidates come sorted by first use; a
// variable whose range has ended gives its register back (to the front of
// the free list, so it is reused first) and adds its spill cost to the
// register's gain. When every register is taken, the new variable takes the
// register of the last active one if its spill cost is strictly higher.
// Finally a register is kept only when its gain, the spill cost of all its
// holders, exceeds the cost of saving and restoring it; otherwise all its
// variables stay in memory.
//
// Gains are summed in 64 bits: saturated spill costs of deep loops must not
// overflow.
#include <stdio.h>

#include "mini/ir/ir-services.h"
#include "mini/opt/linear-scan.h"

namespace {

VexaMethodVar* var_at(GList* l) { return (VexaMethodVar*)l->data; }
int32_t reg_at(GList* l) { return (int32_t)(intptr_t)l->data; }

bool before(const VexaMethodVar* a, const VexaMethodVar* b, int sort_type) {
  switch (sort_type) {
    case VEXA_VARLIST_BY_FIRST_USE: return a->first_use < b->first_use;
    case VEXA_VARLIST_BY_LAST_USE: return a->last_use < b->last_use;
    case VEXA_VARLIST_BY_SPILL_COST: return a->spill_costs > b->spill_costs;
    default: vexa_assert_not_reached();
  }
}

int compare_by_first_use_func(const void* a, const void* b) {
  uint64_t fa = ((const VexaMethodVar*)a)->first_use, fb = ((const VexaMethodVar*)b)->first_use;
  return fa < fb ? -1 : fa > fb ? 1 : 0;
}

// Inserts v before the first element for which `stop` holds, else appends.
template <typename Stop>
GList* insert_before_first(GList* list, VexaMethodVar* v, Stop stop) {
  for (GList* l = list; l; l = l->next)
    if (stop(var_at(l)))
      return vexaeg_g_list_insert_before(list, l, v);
  return vexaeg_g_list_append(list, v);
}

void rewrite_to_regvar(VexaCompile* cfg, VexaMethodVar* v) {
  VexaInst* var = cfg->var_table[v->idx];
  var->opcode = OP_REGVAR;
  var->dreg = v->reg;
}

}  // namespace

extern "C" {

GList* vexa_varlist_insert_sorted(VexaCompile*, GList* list, VexaMethodVar* var, int sort_type) {
  return insert_before_first(list, var, [&](VexaMethodVar* e) { return !before(e, var, sort_type); });
}

GList* vexa_varlist_sort(VexaCompile*, GList* list, int sort_type) {
  if (sort_type != VEXA_VARLIST_BY_FIRST_USE)
    vexa_assert_not_reached();
  return vexaeg_g_list_sort(list, compare_by_first_use_func);
}

void vexa_linear_scan(VexaCompile* cfg, GList* vars, GList* regs, uint64_t* used_mask) {
  int64_t gains[64] = {};
  uint32_t max_regs = vexaeg_g_list_length(regs);
  for (GList* l = regs; l; l = l->next)
    vexa_assertf(reg_at(l) >= 0 && reg_at(l) < 64, "regnum < G_N_ELEMENTS (gains)");

  GList* active = nullptr;
  uint32_t active_count = 0;
  for (GList* l = vars; l; l = l->next) {
    VexaMethodVar* v = var_at(l);
    if (!cfg->disable_reuse_registers) {
      while (active && var_at(active)->last_use <= v->first_use) {
        VexaMethodVar* a = var_at(active);
        active = vexaeg_g_list_delete_link(active, active);
        active_count--;
        regs = vexaeg_g_list_prepend(regs, (void*)(intptr_t)a->reg);
        gains[a->reg] += a->spill_costs;
      }
    }
    if (active && active_count == max_regs) {
      GList* last = vexaeg_g_list_last(active);
      VexaMethodVar* a = var_at(last);
      if (a->spill_costs >= v->spill_costs) {
        v->reg = -1;
      } else {
        v->reg = a->reg;
        a->reg = -1;
        active = vexaeg_g_list_delete_link(active, last);
        active = insert_before_first(active, v, [&](VexaMethodVar* e) { return e->spill_costs <= v->spill_costs; });
      }
    } else {
      vexa_assertf(regs, "regs");
      v->reg = reg_at(regs);
      regs = vexaeg_g_list_delete_link(regs, regs);
      active = insert_before_first(active, v, [&](VexaMethodVar* e) { return e->last_use >= v->last_use; });
      active_count++;
    }
  }
  for (GList* l = active; l; l = l->next)
    gains[var_at(l)->reg] += var_at(l)->spill_costs;

  int32_t count = 0;
  for (GList* l = vars; l; l = l->next) {
    VexaMethodVar* v = var_at(l);
    if (v->reg < 0) {
      if (cfg->verbosity >= 3)
        vexaeg_g_print("NOT REGVAR: %d\n", v->idx);
      continue;
    }
    uint32_t cost = vexa_arch_regalloc_cost(cfg, v);
    if (gains[v->reg] > (int64_t)cost && cfg->var_table[v->idx]->opcode != OP_REGVAR) {
      if (cfg->verbosity >= 3)
        vexaeg_g_print("ALLOCATED R%d(%d) TO HREG %d COST %d\n", cfg->var_table[v->idx]->dreg, v->idx, v->reg,
                       v->spill_costs);
      rewrite_to_regvar(cfg, v);
      count++;
    } else {
      if (cfg->verbosity >= 3)
        vexaeg_g_print("COSTLY: R%d C%d C%u H%d\n", v->idx, v->spill_costs, cost, v->reg);
      v->reg = -1;
    }
  }
  cfg->stat_n_regvars = count;
  for (GList* l = vars; l; l = l->next)
    if (var_at(l)->reg >= 0)
      *used_mask |= 1ull << var_at(l)->reg;
  vexaeg_g_list_free(regs);
  vexaeg_g_list_free(active);
  vexaeg_g_list_free(vars);
}

}  // extern "C"
