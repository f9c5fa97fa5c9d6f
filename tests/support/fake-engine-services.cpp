// Stand-in for the execution engine and call emission the IR library calls
// (mini/ir/engine-services.h), until those layers exist: no generic sharing,
// an icall call is a bare voidcall carrying its id. Register names are the code
// generator's own. Patch targets: fake-patch-targets.cpp (programs that link
// the engine's own resolver leave it out).
#include "mini/ir/engine-services.h"

#include "metadata/loader/type-system.h"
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

}  // extern "C"
