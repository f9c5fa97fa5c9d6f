// The x86-64 lowering of a call's arguments, as far as it is built: every
// argument the call plan puts in an integer or floating-point register is
// moved into a fresh vreg bound to that register at the call. Arguments on
// the stack and value types passed whole are not lowered yet: such a call
// fails the compile with NotSupportedException rather than emit wrong code.
#include "eglib/glib.h"
#include "metadata/types/method.h"
#include "mini/amd64/calling-convention.h"
#include "mini/amd64/mini-amd64.h"
#include "mini/codegen/regstate.h"
#include "mini/ir/ir-services.h"
#include "utils/type-system-names.h"

namespace {

void refuse(VexaCompile* cfg) {
  if (cfg->exception_type != VEXA_EXCEPTION_NONE)
    return;
  char* name = vexa_method_full_name(cfg->method, true);
  vexa_error_set_not_supported(cfg->error, "Calls with stack or value-type arguments are not lowered yet, in %s", name);
  vexaeg_g_free(name);
  cfg->exception_type = VEXA_EXCEPTION_ERROR_RECORD;
}

}  // namespace

extern "C" void vexa_arch_emit_call(VexaCompile* cfg, VexaCallInst* call) {
  CallInfo* cinfo = vexa_arch_get_call_info(cfg->mempool, call->signature);
  call->call_info = cinfo;
  if (cinfo->ret.storage != ArgInIReg && cinfo->ret.storage != ArgInDoubleReg &&
      cinfo->ret.storage != ArgInFloatReg && cinfo->ret.storage != ArgNone)
    refuse(cfg);
  for (int i = 0; i < cinfo->arg_count; i++) {
    VexaInst* arg = call->args[i];
    const ArgInfo& ai = cinfo->args[i];
    int op, bank;
    switch (ai.storage) {
      case ArgInIReg: op = OP_MOVE; bank = VEXA_REG_INT; break;
      case ArgInDoubleReg: op = arg->type == STACK_R4 ? OP_RMOVE : OP_FMOVE; bank = VEXA_REG_DOUBLE; break;
      case ArgInFloatReg: op = OP_RMOVE; bank = VEXA_REG_DOUBLE; break;
      default: refuse(cfg); continue;
    }
    VexaInst* move = vexa_inst_new(cfg, op);
    move->type = arg->type;
    move->sreg1 = arg->dreg;
    move->dreg = bank == VEXA_REG_INT ? vexa_alloc_ireg(cfg) : vexa_alloc_freg(cfg);
    vexa_bblock_add_inst(cfg->cbb, move);
    vexa_call_inst_add_outarg_reg(cfg, call, move->dreg, ai.reg, bank);
  }
  call->stack_usage = (int32_t)cinfo->stack_usage;
}
