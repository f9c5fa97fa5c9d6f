// A call of a JIT internal call by id: the registered signature, the id for
// the code generator, which calls the helper's wrapper through its patch. In
// a file of its own so that programs without the front end link the
// registry's callers with a stand-in instead.
#include "eglib/glib.h"
#include "mini/front/call-emission.h"
#include "mini/ir/engine-services.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir-tooling.h"
#include "utils/assert-text.h"

extern "C" VexaCallInst* vexa_emit_jit_icall_id(VexaCompile* cfg, int jit_icall_id, VexaInst** args) {
  vexa_assert_text(jit_icall_id >= 0 && jit_icall_id < VEXA_JIT_ICALL_count, "index < VEXA_JIT_ICALL_count");
  VexaMethodSignature* sig = vexa_jit_icall_info[jit_icall_id].sig;
  vexa_assert_text(sig, "sig");
  VexaCallInst* call = mini_emit_call_args(cfg, sig, args, 0, 0, 0, 0, 0, nullptr);
  call->fptr = (void*)vexa_jit_icall_info[jit_icall_id].wrapper;
  call->jit_icall_id = jit_icall_id;
  vexa_ir_annotate_patch(cfg, &call->inst, VEXA_PATCH_INFO_JIT_ICALL_ID, (void*)(intptr_t)jit_icall_id);
  vexa_bblock_add_inst(cfg->cbb, &call->inst);
  return call;
}
