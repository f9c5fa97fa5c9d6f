// Services of a compilation unit that the driver, the front end and the code
// generator share: handler regions, branch reversal, the records the unit
// collects (patches, sequence points, variable locations, try-block holes,
// unwind steps), the growing native-code buffer and the unit's lifetime.
// All of it runs on the compiling thread; the unit is private to it.
#include <string.h>

#include "eglib/glib.h"
#include "metadata/types/class-record.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/method-body.h"
#include "mini/ir/ir-services.h"
#include "utils/assert-text.h"

namespace {

// The four families of ten conditional branches, each in CIL order:
// eq, ge, gt, le, lt, ne.un, ge.un, gt.un, le.un, lt.un.
constexpr int kBranchFamilies[] = {CEE_BEQ, OP_IBEQ, OP_LBEQ, OP_FBEQ};
// Index within a family of the opposite condition.
constexpr int kReversed[10] = {5, 4, 3, 2, 1, 0, 9, 8, 7, 6};

// The handler region of clause `j` that contains `offset`, or 0.
int handler_region_at(const VexaExceptionClause& clause, int j, uint32_t offset) {
  if (clause.flags == VEXA_EXCEPTION_CLAUSE_FILTER && offset >= clause.data.filter_offset &&
      offset < clause.handler_offset)
    return ((j + 1) << 8) | VEXA_REGION_FILTER | (int)clause.flags;
  if (offset < clause.handler_offset || offset >= clause.handler_offset + clause.handler_len)
    return 0;
  if (clause.flags == VEXA_EXCEPTION_CLAUSE_FINALLY)
    return ((j + 1) << 8) | VEXA_REGION_FINALLY | (int)clause.flags;
  if (clause.flags == VEXA_EXCEPTION_CLAUSE_FAULT)
    return ((j + 1) << 8) | VEXA_REGION_FAULT | (int)clause.flags;
  return ((j + 1) << 8) | VEXA_REGION_CATCH | (int)clause.flags;
}

}  // namespace

extern "C" {

void vexa_cfg_set_exception_invalid_program(VexaCompile* cfg, const char* msg) {
  cfg->exception_type = VEXA_EXCEPTION_ERROR_RECORD;
  vexa_error_set_generic_error(cfg->error, "System", "InvalidProgramException", "%s", msg);
}

int vexa_get_block_region_notry(VexaCompile* cfg, int region) {
  if (region == -1 || (region & VEXA_REGION_KIND_MASK))
    return region;
  VexaMethodHeader* header = cfg->header;
  int clause_index = VEXA_REGION_CLAUSE_INDEX(region);
  vexa_assert_text(clause_index >= 0 && (uint32_t)clause_index < header->num_clauses,
                   "clause_index >= 0 && GINT_TO_UINT(clause_index) < header->num_clauses");
  uint32_t offset = header->clauses[clause_index].try_offset;
  for (uint32_t j = 0; j < header->num_clauses; ++j) {
    if (int found = handler_region_at(header->clauses[j], (int)j, offset))
      return found;
  }
  return -1;
}

VexaInst* vexa_find_spvar_for_region(VexaCompile* cfg, int region) {
  region = vexa_get_block_region_notry(cfg, region);
  return static_cast<VexaInst*>(vexaeg_g_hash_table_lookup(cfg->region_vars, (void*)(intptr_t)region));
}

int vexa_reverse_branch_op(int opcode) {
  for (int first : kBranchFamilies) {
    if (opcode >= first && opcode < first + 10)
      return first + kReversed[opcode - first];
  }
  vexa_assert_not_reached();
}

void vexa_add_patch_info(VexaCompile* cfg, int ip, int type, const void* target) {
  if (type == VEXA_PATCH_INFO_NONE)
    return;
  auto* ji = static_cast<VexaJumpInfo*>(vexa_mempool_alloc0(cfg->mempool, sizeof(VexaJumpInfo)));
  ji->ip.i = ip;
  ji->type = type;
  ji->data.target = target;
  ji->next = cfg->patches;
  cfg->patches = ji;
}

void vexa_add_seq_point(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst* ins, int native_offset) {
  ins->inst_offset = native_offset;
  if (!cfg->seq_points)
    cfg->seq_points = vexaeg_g_ptr_array_new();
  vexaeg_g_ptr_array_add(cfg->seq_points, ins);
  if (bb) {
    bb->seq_points = vexaeg_g_slist_prepend(static_cast<GSList*>(bb->seq_points), ins);
    bb->last_seq_point = ins;
  }
}

void vexa_add_var_location(VexaCompile* cfg, VexaInst* var, int is_reg, int reg, int offset, int from, int to) {
  GSList** list = nullptr;
  if (cfg->args && var == cfg->args[0])
    list = &cfg->this_locations;
  else if (var == cfg->rgctx_var)
    list = &cfg->rgctx_locations;
  else
    return;
  if (is_reg)
    vexa_assert_text(offset == 0, "offset == 0");
  auto* loc = static_cast<VexaVarLocation*>(vexa_mempool_alloc0(cfg->mempool, sizeof(VexaVarLocation)));
  loc->is_reg = is_reg;
  loc->reg = reg;
  loc->offset = offset;
  loc->from = (uint32_t)from;
  loc->to = (uint32_t)to;
  *list = vexaeg_g_slist_append(*list, loc);
}

void vexa_cfg_add_try_hole(VexaCompile* cfg, VexaExceptionClause* clause, uint8_t* start, VexaBasicBlock* bb) {
  auto* hole = static_cast<VexaTryBlockHole*>(vexa_mempool_alloc0(cfg->mempool, sizeof(VexaTryBlockHole)));
  hole->clause = clause;
  hole->start_offset = (int32_t)(start - cfg->native_code);
  hole->basic_block = bb;
  cfg->try_block_holes = vexaeg_g_slist_append(cfg->try_block_holes, hole);
}

void vexa_emit_unwind_op(VexaCompile* cfg, int when, int tag, int reg, int val) {
  auto* op = static_cast<VexaUnwindOp*>(vexa_mempool_alloc0(cfg->mempool, sizeof(VexaUnwindOp)));
  op->op = (uint8_t)tag;
  op->reg = (uint16_t)reg;
  op->val = val;
  op->when = when;
  cfg->unwind_ops = vexaeg_g_slist_append(cfg->unwind_ops, op);
  if (cfg->verbosity < 2)
    return;
  switch (tag) {
    case DW_CFA_def_cfa:
      printf("CFA: [%x] def_cfa: %s+0x%x\n", when, vexa_arch_regname(reg), val);
      break;
    case DW_CFA_def_cfa_register:
      printf("CFA: [%x] def_cfa_reg: %s\n", when, vexa_arch_regname(reg));
      break;
    case DW_CFA_def_cfa_offset:
      printf("CFA: [%x] def_cfa_offset: 0x%x\n", when, val);
      break;
    case DW_CFA_offset:
      printf("CFA: [%x] offset: %s at cfa-0x%x\n", when, vexa_arch_regname(reg), -val);
      break;
    default:
      break;
  }
}

uint8_t* mini_realloc_code_slow(VexaCompile* cfg, int size) {
  // 16 bytes of slack stay free so that emitters may write a short
  // instruction before checking the room again.
  const int slack = 16;
  if (cfg->code_length + size > cfg->code_size - slack) {
    while (cfg->code_length + size > cfg->code_size - slack)
      cfg->code_size = cfg->code_size * 2 + slack;
    cfg->native_code = static_cast<uint8_t*>(vexaeg_realloc(cfg->native_code, (size_t)cfg->code_size));
    cfg->stat_code_reallocs++;
  }
  return cfg->native_code + cfg->code_length;
}

void vexa_empty_compile(VexaCompile* cfg) {
  for (GSList* l = cfg->headers_to_release; l; l = l->next)
    vexa_metadata_free_mh(static_cast<VexaMethodHeader*>(l->data));
  vexaeg_g_slist_free(cfg->headers_to_release);
  cfg->headers_to_release = nullptr;
  if (cfg->mempool)
    vexa_mempool_destroy(cfg->mempool);
  cfg->mempool = nullptr;
  vexaeg_g_free(cfg->var_table);
  cfg->var_table = nullptr;
  vexaeg_g_free(cfg->vars);
  cfg->vars = nullptr;
  vexaeg_g_free(cfg->regstate);
  cfg->regstate = nullptr;
}

void vexa_destroy_compile(VexaCompile* cfg) {
  // The lists of the unit hold pool memory: free the list cells before the pool goes.
  vexaeg_g_slist_free(cfg->try_block_holes);
  vexaeg_g_slist_free(cfg->this_locations);
  vexaeg_g_slist_free(cfg->rgctx_locations);
  vexaeg_g_slist_free(cfg->unwind_ops);
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    vexaeg_g_slist_free(static_cast<GSList*>(bb->seq_points));
    bb->seq_points = nullptr;
  }
  vexa_empty_compile(cfg);
  if (cfg->header)
    vexa_metadata_free_mh(cfg->header);
  if (cfg->region_vars)
    vexaeg_g_hash_table_destroy(cfg->region_vars);
  if (cfg->region_exception_vars)
    vexaeg_g_hash_table_destroy(cfg->region_exception_vars);
  if (cfg->handler_exception_vars)
    vexaeg_g_hash_table_destroy(cfg->handler_exception_vars);
  if (cfg->token_info_hash)
    vexaeg_g_hash_table_destroy(cfg->token_info_hash);
  if (cfg->abs_patches)
    vexaeg_g_hash_table_destroy(cfg->abs_patches);
  if (cfg->abs_call_patches)
    vexaeg_g_hash_table_destroy(cfg->abs_call_patches);
  if (cfg->seq_points)
    vexaeg_g_ptr_array_free(cfg->seq_points, true);
  if (cfg->ir_annotations)
    vexaeg_g_hash_table_destroy(cfg->ir_annotations);
  vexaeg_g_free(cfg->encoded_unwind_ops);
  vexaeg_g_free(cfg->exception_message);
  if (cfg->error)
    vexa_error_cleanup(cfg->error);
  vexaeg_g_free(cfg);
}

// Shared code reaches its generic context through the method runtime
// generic context, for every method.
int mini_get_rgctx_access_for_method(VexaMethod*) { return 2; }

// Whether the class derives directly from System.Array.
int mini_class_is_system_array(VexaClass* klass) {
  return klass->parent && klass->parent == vexa_defaults.array_class;
}

// The page size implicit null checks assume: a load below it faults.
int vexa_target_pagesize(void) { return 4096; }

}  // extern "C"
