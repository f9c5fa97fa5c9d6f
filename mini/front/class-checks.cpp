// Exact class checks (class-checks.h). Built into the library below the
// front end, with the type-check pass that calls them too.
#include "mini/front/class-checks.h"

#include "mini/ir/ir-services.h"
#include "mini/ir/ir-tooling.h"

namespace {

VexaInst* append(VexaCompile* cfg, int opcode, int sreg1) {
  VexaInst* ins = vexa_inst_new(cfg, opcode);
  ins->type = STACK_INV;
  ins->dreg = -1;
  ins->sreg1 = sreg1;
  vexa_bblock_add_inst(cfg->cbb, ins);
  return ins;
}

}  // namespace

extern "C" VexaInst* mini_emit_class_check_inst(VexaCompile* cfg, int klass_reg, VexaClass* klass,
                                                VexaInst* klass_inst) {
  if (!klass_inst)
    klass_inst = mini_emit_pointer_constant(cfg, VEXA_PATCH_INFO_CLASS, klass, klass);
  append(cfg, OP_COMPARE, klass_reg)->sreg2 = klass_inst->dreg;
  VexaInst* check = append(cfg, OP_COND_EXC_NE_UN, -1);
  check->inst_p1 = (void*)"InvalidCastException";
  return check;
}

extern "C" void mini_emit_class_check(VexaCompile* cfg, int klass_reg, VexaClass* klass) {
  mini_emit_class_check_inst(cfg, klass_reg, klass, nullptr);
}
