// The tools' stand-in for what the IR library calls of the engine and of call
// emission (mini/ir/engine-services.h) while those are not built: no generic
// sharing, so every type is its own underlying type and no context is used;
// a JIT helper call is a bare void call carrying the helper's id.
#include "mini/ir/engine-services.h"

#include "mini/ir/ir-services.h"

extern "C" {
VexaType* mini_get_underlying_type(VexaType* type) { return type; }
int mini_type_var_is_vt(VexaType*) { return 0; }
int mini_is_gsharedvt_variable_type(VexaType*) { return 0; }
int vexa_class_check_context_used(VexaClass*) { return 0; }
int vexa_method_check_context_used(VexaMethod*) { return 0; }

VexaCallInst* vexa_emit_jit_icall_id(VexaCompile* cfg, int jit_icall_id, VexaInst**) {
  VexaCallInst* call = vexa_call_inst_new(cfg, OP_VOIDCALL);
  call->jit_icall_id = jit_icall_id;
  vexa_bblock_add_inst(cfg->cbb, &call->inst);
  return call;
}
}
