// `newobj` of a core-library exception in a block that ends in `throw`:
// with at most two string arguments the exception is made by one runtime
// call from its type token and the strings. Cold throw paths then carry no
// allocation, constructor call or class-initialisation check.
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "mini/front/front-internal.h"
#include "metadata/services/jit-icall-ids.h"

namespace vexa_front {

namespace {

bool is_string_parameter(VexaType* t) { return !vexa_type_is_byref_internal(t) && t->type == VEXA_TYPE_STRING; }

}  // namespace

int exception_fast_path(State& s, VexaMethod* ctor, VexaMethodSignature* sig, VexaInst** args) {
  VexaCompile* cfg = s.cfg;
  VexaClass* klass = ctor->klass;
  if (!cfg->cbb->out_of_line || m_class_get_image(klass) != vexa_defaults.corlib || sig->param_count > 2 ||
      !vexa_class_is_assignable_from_internal(vexa_defaults.exception_class, klass))
    return 0;
  for (uint32_t i = 0; i < sig->param_count; i++)
    if (!is_string_parameter(sig->params[i]))
      return 0;
  static const int kIcalls[] = {VEXA_JIT_ICALL_vexa_create_corlib_exception_0,
                                VEXA_JIT_ICALL_vexa_create_corlib_exception_1,
                                VEXA_JIT_ICALL_vexa_create_corlib_exception_2};
  VexaInst* call_args[3];
  VexaInst* token = vexa_inst_new(cfg, OP_ICONST);
  token->inst_c0 = (int32_t)(klass->type_token);
  token->type = STACK_I4;
  token->dreg = vexa_alloc_ireg(cfg);
  append(s, token);
  call_args[0] = token;
  for (uint32_t i = 0; i < sig->param_count; i++)
    call_args[i + 1] = args[i];
  VexaInst* exc = emit_icall_value(s, kIcalls[sig->param_count], call_args, STACK_OBJ);
  exc->klass = klass;
  s.inline_cost += 5;
  return push(s, exc) ? 1 : -1;
}

}  // namespace vexa_front
