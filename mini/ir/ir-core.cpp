// Making instructions and blocks, virtual registers and their marks, and the
// compile unit's variables.
//
// Vregs are handed out by `vreg_counter`, never reused. Two per-vreg tables
// mark the vregs that hold object references and managed pointers; they grow
// by doubling from 32 entries, from the pool, old contents copied. Variables
// are `local`/`arg` instructions in `var_table`, with the parallel
// `VexaMethodVar` records in `vars` (both heap-owned, grown by doubling).
#include <string.h>

#include "eglib/glib.h"
#include "utils/assert-text.h"
#include "metadata/loader/type-system.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "mini/ir/engine-services.h"
#include "mini/ir/ir-services.h"
#include "utils/type-system-names.h"

extern "C" {

VexaCallInst* vexa_call_inst_new(VexaCompile* cfg, int opcode) {
  auto* call = (VexaCallInst*)vexa_mempool_alloc0(cfg->mempool, sizeof(VexaCallInst));
  call->inst.opcode = (uint16_t)opcode;
  call->inst.dreg = call->inst.sreg1 = call->inst.sreg2 = call->inst.sreg3 = -1;
  call->inst.cil_code = cfg->ip;
  call->inst.inline_site = cfg->inline_tag;
  return call;
}

VexaBasicBlock* vexa_bblock_new(VexaCompile* cfg) {
  auto* bb = (VexaBasicBlock*)vexa_mempool_alloc0(cfg->mempool, sizeof(VexaBasicBlock));
  bb->block_number = cfg->num_bblocks++;
  bb->region = -1;
  return bb;
}

void vexa_bblock_remove_inst(VexaBasicBlock* bb, VexaInst* ins) {
  if (ins->prev)
    ins->prev->next = ins->next;
  else
    bb->code = ins->next;
  if (ins->next)
    ins->next->prev = ins->prev;
  else
    bb->last_ins = ins->prev;
  ins->next = ins->prev = nullptr;
}

void vexa_nullify_inst(VexaInst* ins) {
  ins->opcode = OP_NOP;
  ins->dreg = ins->sreg1 = ins->sreg2 = ins->sreg3 = -1;
}

// --- Virtual registers ------------------------------------------------------

}  // extern "C"

namespace {

// Grows a per-vreg table so that `vreg` fits: the length doubles from 32
// until it exceeds the vreg; the new table is zeroed and the old copied.
template <typename T>
void grow_vreg_table(VexaCompile* cfg, T*& table, int32_t& len, int vreg) {
  if (vreg < len)
    return;
  int32_t n = len ? len : 32;
  while (n <= vreg)
    n *= 2;
  auto* grown = (T*)vexa_mempool_alloc0(cfg->mempool, (uint32_t)((size_t)n * sizeof(T)));
  if (table)
    memcpy(grown, table, (size_t)len * sizeof(T));
  table = grown;
  len = n;
}

bool vreg_marked(const int32_t* table, int32_t len, int vreg) { return vreg >= 0 && vreg < len && table[vreg]; }

}  // namespace

extern "C" {

void vexa_mark_vreg_as_ref(VexaCompile* cfg, int vreg) {
  grow_vreg_table(cfg, cfg->vreg_is_ref, cfg->vreg_is_ref_len, vreg);
  cfg->vreg_is_ref[vreg] = 1;
}

void vexa_mark_vreg_as_mp(VexaCompile* cfg, int vreg) {
  grow_vreg_table(cfg, cfg->vreg_is_mp, cfg->vreg_is_mp_len, vreg);
  cfg->vreg_is_mp[vreg] = 1;
}

int vexa_alloc_ireg_ref(VexaCompile* cfg) {
  int vreg = vexa_alloc_ireg(cfg);
  if (cfg->track_vreg_refs)
    vexa_mark_vreg_as_ref(cfg, vreg);
  return vreg;
}

int vexa_alloc_ireg_copy(VexaCompile* cfg, int vreg) {
  int copy = vexa_alloc_ireg(cfg);
  if (vreg_marked(cfg->vreg_is_ref, cfg->vreg_is_ref_len, vreg))
    vexa_mark_vreg_as_ref(cfg, copy);
  else if (vreg_marked(cfg->vreg_is_mp, cfg->vreg_is_mp_len, vreg))
    vexa_mark_vreg_as_mp(cfg, copy);
  return copy;
}

int vexa_alloc_dreg(VexaCompile* cfg, int stack_type) {
  switch (stack_type) {
    case STACK_I4:
    case STACK_I8:
    case STACK_PTR:
    case STACK_R8:
    case STACK_VTYPE:
    case STACK_R4:
      return vexa_alloc_ireg(cfg);
    case STACK_MP: {
      int vreg = vexa_alloc_ireg(cfg);
      if (cfg->track_vreg_refs)
        vexa_mark_vreg_as_mp(cfg, vreg);
      return vreg;
    }
    case STACK_OBJ:
      return vexa_alloc_ireg_ref(cfg);
    default:
      vexaeg_g_warning("Unknown stack type %x\n", stack_type);
      vexa_assert_not_reached();
  }
}

// --- Variables -----------------------------------------------------------------

void vexa_cfg_set_exception(VexaCompile* cfg, int type) { cfg->exception_type = type; }

}  // extern "C"

namespace {

void fail_compile(VexaCompile* cfg, int kind, char* message) {
  cfg->exception_type = kind;
  vexaeg_g_free(cfg->exception_message);
  cfg->exception_message = message;
}

const char* type_name_for_trace(VexaType* type) {
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  return klass ? m_class_get_name(klass) : "?";
}

// A StackCrawlMark local is allowed only in methods marked with the
// require-security-object bit ([DynamicSecurityMethod]).
bool is_stack_crawl_mark(VexaType* type) {
  if (vexa_type_is_byref_internal(type) || type->type != VEXA_TYPE_VALUETYPE)
    return false;
  VexaClass* klass = type->data.klass;
  return klass && m_class_get_image(klass) == vexa_get_corlib() &&
         strcmp(m_class_get_name_space(klass), "System.Threading") == 0 &&
         strcmp(m_class_get_name(klass), "StackCrawlMark") == 0;
}

}  // namespace

extern "C" {

VexaInst* vexa_compile_create_var_for_vreg(VexaCompile* cfg, VexaType* type, int opcode, int vreg) {
  if (cfg->var_count + 1 >= cfg->vars_capacity) {
    int32_t old = cfg->vars_capacity;
    int32_t n = old ? old * 2 : 32;
    cfg->var_table = vexaeg_renew(VexaInst*, cfg->var_table, n);
    cfg->vars = vexaeg_renew(VexaMethodVar, cfg->vars, n);
    memset(cfg->vars + old, 0, (size_t)(n - old) * sizeof(VexaMethodVar));
    cfg->vars_capacity = n;
  }
  cfg->stat_allocate_var++;

  int num = cfg->var_count;
  VexaInst* inst = vexa_inst_new(cfg, opcode);
  inst->inst_c0 = num;
  inst->inst_vtype = type;
  inst->klass = vexa_class_from_vexa_type_internal(type);
  mini_type_to_eval_stack_type(cfg, type, inst);
  inst->dreg = vreg;
  if (inst->klass && vexa_class_has_failure(inst->klass))
    vexa_cfg_set_exception(cfg, VEXA_EXCEPTION_TYPE_LOAD);

  if (cfg->compute_gc_maps && vreg != -1) {
    if (vexa_type_is_byref_internal(type)) {
      vexa_mark_vreg_as_mp(cfg, vreg);
    } else if (inst->type == STACK_OBJ ||
               (inst->type == STACK_VTYPE && inst->klass && m_class_has_references(inst->klass))) {
      vexa_mark_vreg_as_ref(cfg, vreg);
      inst->flags |= VEXA_INST_GC_TRACKED;
    }
  }

  cfg->var_table[num] = inst;
  VexaMethodVar* vmv = &cfg->vars[num];
  memset(vmv, 0, sizeof(*vmv));
  vmv->idx = num;
  vmv->vreg = vreg;
  vmv->reg = -1;
  vmv->first_use = 0xffff;

  if (vreg != -1) {
    grow_vreg_table(cfg, cfg->vreg_to_var, cfg->vreg_to_var_len, vreg);
    cfg->vreg_to_var[vreg] = inst;
  }
  cfg->var_count++;
  if (cfg->verbosity > 2)
    vexaeg_g_printf("created temp %d (R%d) of type %s\n", num, vreg, type_name_for_trace(type));
  return inst;
}

VexaInst* vexa_compile_create_var(VexaCompile* cfg, VexaType* type, int opcode) {
  // Rules on the local's type that the IL decides: the compile fails (and the
  // variable is still made, so the caller can finish and report the kind).
  if (opcode == OP_LOCAL && is_stack_crawl_mark(type) &&
      !(vexa_method_get_flags(cfg->method, nullptr) & VEXA_METHOD_ATTR_REQUIRE_SEC_OBJECT)) {
    char* name = vexa_method_full_name(cfg->method, true);
    fail_compile(cfg, VEXA_EXCEPTION_INVALID_PROGRAM,
                 vexaeg_g_strdup_printf("Method '%s' which contains a StackCrawlMark local variable must be decorated "
                                        "with [System.Security.DynamicSecurityMethod].",
                                        name));
    vexaeg_g_free(name);
  } else if (!vexa_type_is_byref_internal(type) && type->type == VEXA_TYPE_VOID) {
    fail_compile(cfg, VEXA_EXCEPTION_BAD_IMAGE,
                 vexaeg_g_strdup_printf("unknown type 0x%02x in type_to_store_membase", type->type));
  }
  int vreg = vexa_type_is_byref_internal(type) || (type->type != VEXA_TYPE_I8 && type->type != VEXA_TYPE_U8)
                 ? vexa_alloc_preg(cfg)
                 : vexa_alloc_lreg(cfg);
  return vexa_compile_create_var_for_vreg(cfg, type, opcode, vreg);
}

VexaInst* vexa_find_exvar_for_offset(VexaCompile* cfg, int offset) {
  if (!cfg->handler_exception_vars)
    return nullptr;
  return (VexaInst*)vexaeg_g_hash_table_lookup(cfg->handler_exception_vars, (void*)(intptr_t)offset);
}

VexaInst* vexa_get_got_var(VexaCompile* cfg) {
  // Only ahead-of-time compiles that need a GOT have one; this system never does.
  if (!cfg->compile_aot)
    return nullptr;
  vexa_assert_not_reached();
}

}  // extern "C"
