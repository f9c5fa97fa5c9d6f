// Stand-in for the front end's call of a JIT internal call and its
// generic-sharing context access (mini/ir/engine-services.h) in programs
// that do not link the front end: a bare voidcall carrying the id; no
// program without the front end compiles shared code.
#include "eglib/glib.h"
#include "mini/ir/engine-services.h"
#include "mini/ir/ir-services.h"

extern "C" VexaCallInst* vexa_emit_jit_icall_id(VexaCompile* cfg, int jit_icall_id, VexaInst**) {
  VexaCallInst* call = vexa_call_inst_new(cfg, OP_VOIDCALL);
  call->jit_icall_id = jit_icall_id;
  vexa_bblock_add_inst(cfg->cbb, &call->inst);
  return call;
}

extern "C" VexaInst* mini_emit_get_rgctx_klass(VexaCompile*, int, VexaClass*, int) {
  vexa_assert_not_reached();
  return nullptr;
}
