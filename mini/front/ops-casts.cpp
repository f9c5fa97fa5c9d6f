// `castclass` and `isinst`: one IR instruction each, naming the target class
// and the object; the type-check pass (mini/type-checking.cpp) expands them
// after the first local passes.
#include "metadata/loader/type-system.h"
#include "mini/front/front-internal.h"

namespace vexa_front {

VexaInst* emit_type_check(State& s, int op, VexaInst* obj, VexaClass* klass) {
  VexaInst* ins = vexa_inst_new(s.cfg, op);
  ins->type = STACK_OBJ;
  ins->sreg1 = obj->dreg;
  ins->dreg = vexa_alloc_ireg_ref(s.cfg);
  ins->klass = klass;
  append(s, ins);
  s.cfg->flags |= VEXA_CFG_FLAG_TYPE_CHECKS;
  return ins;
}

bool pop_object_for_class(State& s, VexaInst** obj, VexaClass** klass) {
  *obj = pop_as(s, kObj);
  if (!*obj)
    return false;
  *klass = token_class(s, (uint32_t)s.n);
  if (!*klass) {
    s.failed = true;
    return false;
  }
  return true;
}

bool op_cast(State& s) {
  VexaInst* obj;
  VexaClass* klass;
  if (!pop_object_for_class(s, &obj, &klass))
    return false;
  return push(s, emit_type_check(s, s.cil_op == CEE_ISINST ? OP_ISINST : OP_CASTCLASS, obj, klass));
}

}  // namespace vexa_front
