// Thread-local reads, the LMF push and pop, the class-initialisation check
// and the unshared constants of generic-context values.
//
// Thread-local values are read through the runtime's fallback icalls (one
// per key); the thread-pointer-relative read stays off until it has been
// compared with them on several threads. The LMF record is the frame's own
// variable, linked in front of the thread's chain on entry and unlinked
// before each return. The class-initialisation check is one
// `generic_class_init` of the class's vtable, which the back end expands.
#include "mini/front/runtime-state.h"

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/runtime-vtable.h"
#include "mini/base/debug-options.h"
#include "mini/front/call-emission.h"
#include "mini/front/front-internal.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir-tooling.h"
#include "metadata/services/jit-icall-ids.h"
#include "utils/assert-text.h"

namespace {

VexaInst* add(VexaCompile* cfg, VexaInst* ins) {
  vexa_bblock_add_inst(cfg->cbb, ins);
  return ins;
}

VexaInst* native_int_var(VexaCompile* cfg) {
  return vexa_compile_create_var(cfg, m_class_get_byval_arg(vexa_defaults.int_class), OP_LOCAL);
}

void ensure_lmf_vars(VexaCompile* cfg) {
  if (!cfg->lmf_addr_local)
    cfg->lmf_addr_local = native_int_var(cfg);
  if (!cfg->lmf_var) {
    cfg->lmf_var = native_int_var(cfg);
    cfg->lmf_var->flags |= VEXA_INST_VOLATILE | VEXA_INST_LMF;
  }
}

}  // namespace

extern "C" int mini_tls_offset_is_usable(int32_t offset) {
  if (offset == -1)
    return 0;
  vexa_assert_text(offset != 0 && offset % (int32_t)sizeof(void*) == 0, "vexa_tls_offsets [key]");
  return 1;
}

extern "C" void emit_push_lmf(VexaCompile* cfg) {
  if (!cfg->lmf_in_ir)
    return;
  ensure_lmf_vars(cfg);
  VexaInst* lmf_ins = vexa_create_tls_get(cfg, VEXA_TLS_KEY_LMF_ADDR);
  vexa_assert_text(lmf_ins, "lmf_ins");
  VexaInst* to_var = vexa_inst_new(cfg, OP_MOVE);
  to_var->sreg1 = lmf_ins->dreg;
  to_var->dreg = cfg->lmf_addr_local->dreg;
  to_var->type = STACK_PTR;
  add(cfg, to_var);
  VexaInst* lmf = vexa_front::emit_ldaddr(cfg, cfg->lmf_var);
  VexaInst* prev = vexa_inst_new(cfg, OP_LOAD_MEMBASE);
  prev->sreg1 = cfg->lmf_addr_local->dreg;
  prev->type = STACK_PTR;
  prev->dreg = vexa_alloc_preg(cfg);
  add(cfg, prev);
  VexaInst* link = vexa_inst_new(cfg, OP_STORE_MEMBASE_REG);
  link->dreg = lmf->dreg;
  link->sreg1 = prev->dreg;
  add(cfg, link);
  VexaInst* head = vexa_inst_new(cfg, OP_STORE_MEMBASE_REG);
  head->dreg = cfg->lmf_addr_local->dreg;
  head->sreg1 = lmf->dreg;
  add(cfg, head);
}

extern "C" void emit_pop_lmf(VexaCompile* cfg) {
  if (!cfg->lmf_in_ir)
    return;
  ensure_lmf_vars(cfg);
  VexaInst* lmf = vexa_front::emit_ldaddr(cfg, cfg->lmf_var);
  VexaInst* prev = vexa_inst_new(cfg, OP_LOAD_MEMBASE);
  prev->sreg1 = lmf->dreg;
  prev->type = STACK_PTR;
  prev->dreg = vexa_alloc_preg(cfg);
  add(cfg, prev);
  VexaInst* head = vexa_inst_new(cfg, OP_STORE_MEMBASE_REG);
  head->dreg = cfg->lmf_addr_local->dreg;
  head->sreg1 = prev->dreg;
  add(cfg, head);
}

extern "C" VexaInst* mini_emit_vtable_constant(VexaCompile* cfg, VexaClass* klass) {
  VexaVTable* vtable = vexa_class_vtable_checked(klass, cfg->error);
  if (!vtable) {
    cfg->exception_type = VEXA_EXCEPTION_ERROR_RECORD;
    return nullptr;
  }
  return mini_emit_pointer_constant(cfg, VEXA_PATCH_INFO_VTABLE, klass, vtable);
}

extern "C" VexaInst* emit_get_rgctx_method_constant(VexaCompile* cfg, VexaMethod* method) {
  return mini_emit_pointer_constant(cfg, VEXA_PATCH_INFO_METHODCONST, method, method);
}

extern "C" void emit_class_init(VexaCompile* cfg, VexaClass* klass, int force) {
  (void)force;  // only ahead-of-time compiles skip BeforeFieldInit classes
  VexaInst* vtable = mini_emit_vtable_constant(cfg, klass);
  if (!vtable)
    return;
  VexaInst* init = vexa_inst_new(cfg, OP_GENERIC_CLASS_INIT);
  init->sreg1 = vtable->dreg;
  add(cfg, init);
}
