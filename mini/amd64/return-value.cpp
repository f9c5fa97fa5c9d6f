// The store of a compiled method's return value. The driver gives a method
// with a result one variable, `cfg->ret`; frame layout later turns it into
// the return register (RAX or XMM0) or, for a value returned in a register
// pair, a frame slot the epilog loads from. So the front end's `ret` only
// moves the value into that variable, with the move of the value's register
// bank, and the spill pass rewrites the move's destination. A value type
// moved into `cfg->ret` is copied by the value-type pass: into the frame slot
// for one returned in registers, through the caller's buffer otherwise. A
// vector held in an XMM register is stored through that buffer directly.
#include "metadata/loader/type-system.h"
#include "metadata/types/method.h"
#include "mini/amd64/frame-layout.h"
#include "mini/amd64/arch-services.h"
#include "mini/ir/ir-services.h"

extern "C" void vexa_arch_emit_setret(VexaCompile* cfg, VexaMethod*, VexaInst* val) {
  VexaInst* ret = cfg->ret;
  if (!ret)
    return;
  int move_op = vexa_type_to_regmove(cfg, ret->inst_vtype);
  if (move_op == OP_XMOVE) {
    if (VexaInst* vret = vexa_arch_vret_addr_var(cfg)) {
      VexaInst* store = vexa_inst_new(cfg, OP_STOREX_MEMBASE);
      store->klass = ret->klass;
      store->inst_destbasereg = vret->dreg;
      store->sreg1 = val->dreg;
      vexa_bblock_add_inst(cfg->cbb, store);
      return;
    }
  }
  VexaInst* move = vexa_inst_new(cfg, move_op);
  move->type = ret->type;
  move->klass = ret->klass;
  move->sreg1 = val->dreg;
  move->dreg = ret->dreg;
  vexa_bblock_add_inst(cfg->cbb, move);
}

// The back-end record is made here when the value-type pass asks before
// frame layout; frame layout then finds it.
extern "C" VexaInst* vexa_arch_vret_addr_var(VexaCompile* cfg) {
  if (!cfg->arch) {
    vexa_arch_compile_init(cfg, vexa_method_signature(cfg->method), cfg->create_lmf_var);
    vexa_arch_create_vars(cfg);
  }
  return cfg->vret_addr;
}
