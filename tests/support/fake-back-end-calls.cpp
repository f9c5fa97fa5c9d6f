// The FakeBackend: what the front end asks of the optimiser and the x86-64
// back end (mini/front/back-end-calls.h), with the smallest deterministic
// behaviour that keeps the IR's shape visible: the opcode decomposition
// changes nothing, and a return value moves into the unit's `ret` variable.
#include "mini/front/back-end-calls.h"

#include "metadata/loader/type-system.h"
#include "mini/ir/ir-services.h"

extern "C" {

VexaInst* vexa_decompose_opcode(VexaCompile*, VexaInst* ins) { return ins; }

void vexa_arch_emit_setret(VexaCompile* cfg, VexaMethod*, VexaInst* val) {
  VexaInst* ret = cfg->ret;
  if (!ret)
    return;
  VexaInst* ins = vexa_inst_new(cfg, vexa_type_to_regmove(cfg, ret->inst_vtype));
  ins->type = ret->type;
  ins->klass = ret->klass;
  ins->sreg1 = val->dreg;
  ins->dreg = ret->dreg;
  vexa_bblock_add_inst(cfg->cbb, ins);
}

}  // extern "C"
