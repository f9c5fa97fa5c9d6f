// `castclass` and `isinst`: one IR instruction each, naming the target class
// and the object; the type-check pass (mini/engine/type-checking.cpp) expands them
// after the first local passes.
#include "metadata/loader/type-system.h"
#include "metadata/types/class-queries.h"
#include "mini/front/front-internal.h"
#include "mini/front/generic-context.h"
#include "metadata/services/jit-icall-ids.h"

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
  *klass = mini_get_class(s, (uint32_t)s.n);
  if (!*klass) {
    s.failed = true;
    return false;
  }
  return true;
}

VexaInst* emit_shared_type_check(State& s, bool isinst, VexaInst* obj, VexaClass* klass, int context_used) {
  // The class of the instantiation and a cast cache of its own, from the context.
  VexaInst* args[3] = {obj, mini_emit_get_rgctx_klass(s.cfg, context_used, klass, VEXA_RGCTX_INFO_KLASS),
                       mini_emit_get_rgctx_klass(s.cfg, context_used, klass, VEXA_RGCTX_INFO_CAST_CACHE)};
  int id = isinst ? VEXA_JIT_ICALL_vexa_object_isinst_with_cache : VEXA_JIT_ICALL_vexa_object_castclass_with_cache;
  VexaInst* result = emit_icall_value(s, id, args, STACK_OBJ);
  result->klass = klass;
  return result;
}

bool op_cast(State& s) {
  VexaInst* obj;
  VexaClass* klass;
  if (!pop_object_for_class(s, &obj, &klass))
    return false;
  if (int context_used = mini_class_check_context_used(s.cfg, klass))
    return push(s, emit_shared_type_check(s, s.cil_op == CEE_ISINST, obj, klass, context_used));
  // A Nullable target stands for its boxed form, a box of its type argument:
  // the check in shared code (where T may be a Nullable) answers so, and an
  // instantiation compiled on its own must answer the same. isinst's
  // expansion already tests the argument's class.
  if (s.cil_op == CEE_CASTCLASS && vexa_class_is_nullable(klass))
    klass = vexa_class_get_nullable_param_internal(klass);
  return push(s, emit_type_check(s, s.cil_op == CEE_ISINST ? OP_ISINST : OP_CASTCLASS, obj, klass));
}

}  // namespace vexa_front
