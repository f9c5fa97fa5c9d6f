// `castclass` and `isinst`: one IR instruction each, naming the target class
// and the object; the type-check pass (mini/type-checking.cpp) expands them
// after the first local passes.
#include "metadata/loader/type-system.h"
#include "mini/front/front-internal.h"

namespace vexa_front {

bool op_cast(State& s) {
  VexaClass* klass = token_class(s, (uint32_t)s.n);
  if (!klass) {
    s.failed = true;
    return false;
  }
  VexaInst* v = pop_as(s, kObj);
  if (!v)
    return false;
  VexaInst* ins = vexa_inst_new(s.cfg, s.cil_op == CEE_ISINST ? OP_ISINST : OP_CASTCLASS);
  ins->type = STACK_OBJ;
  ins->sreg1 = v->dreg;
  ins->dreg = vexa_alloc_ireg_ref(s.cfg);
  ins->klass = klass;
  append(s, ins);
  s.cfg->flags |= VEXA_CFG_FLAG_TYPE_CHECKS;
  return push(s, ins);
}

}  // namespace vexa_front
