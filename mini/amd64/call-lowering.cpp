// The x86-64 lowering of a call's arguments, as far as it is built: the
// scalar arguments the call plan puts on the stack are stored to their
// outgoing slots above RSP first, then every argument the plan puts in an
// integer or floating-point register is moved into a fresh vreg bound to that
// register at the call. Value types passed whole and results returned through
// a buffer or a register pair are not lowered yet: such a call fails the
// compile with NotSupportedException rather than emit wrong code.
#include "eglib/glib.h"
#include "metadata/types/method.h"
#include "mini/amd64/calling-convention.h"
#include "mini/amd64/mini-amd64.h"
#include "mini/codegen/regstate.h"
#include "mini/ir/ir-services.h"
#include "utils/type-system-names.h"

namespace {

constexpr int kRsp = 4;  // hardware number

void refuse(VexaCompile* cfg) {
  if (cfg->exception_type != VEXA_EXCEPTION_NONE)
    return;
  char* name = vexa_method_full_name(cfg->method, true);
  vexa_error_set_not_supported(cfg->error, "Calls with value-type arguments or results are not lowered yet, in %s", name);
  vexaeg_g_free(name);
  cfg->exception_type = VEXA_EXCEPTION_ERROR_RECORD;
}

// The store of a scalar stack argument to its outgoing slot, [RSP + offset].
void store_stack_arg(VexaCompile* cfg, VexaInst* arg, const ArgInfo& ai) {
  int op = arg->type == STACK_R8 ? OP_STORER8_MEMBASE_REG : arg->type == STACK_R4 ? OP_STORER4_MEMBASE_REG
                                                                                   : OP_STORE_MEMBASE_REG;
  VexaInst* store = vexa_inst_new(cfg, op);
  store->inst_destbasereg = kRsp;
  store->inst_offset = ai.offset;
  store->sreg1 = arg->dreg;
  vexa_bblock_add_inst(cfg->cbb, store);
}

}  // namespace

extern "C" void vexa_arch_emit_call(VexaCompile* cfg, VexaCallInst* call) {
  CallInfo* cinfo = vexa_arch_get_call_info(cfg->mempool, call->signature);
  call->call_info = cinfo;
  if (cinfo->ret.storage != ArgInIReg && cinfo->ret.storage != ArgInDoubleReg &&
      cinfo->ret.storage != ArgInFloatReg && cinfo->ret.storage != ArgNone)
    refuse(cfg);
  for (int i = 0; i < cinfo->arg_count; i++)
    if (cinfo->args[i].storage == ArgOnStack && call->args[i]->type != STACK_VTYPE)
      store_stack_arg(cfg, call->args[i], cinfo->args[i]);
  for (int i = 0; i < cinfo->arg_count; i++) {
    VexaInst* arg = call->args[i];
    const ArgInfo& ai = cinfo->args[i];
    int op, bank;
    switch (ai.storage) {
      case ArgInIReg: op = OP_MOVE; bank = VEXA_REG_INT; break;
      case ArgInDoubleReg: op = arg->type == STACK_R4 ? OP_RMOVE : OP_FMOVE; bank = VEXA_REG_DOUBLE; break;
      case ArgInFloatReg: op = OP_RMOVE; bank = VEXA_REG_DOUBLE; break;
      case ArgOnStack:
        if (arg->type != STACK_VTYPE)
          continue;  // stored above
        refuse(cfg);
        continue;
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
  // The outgoing area at the bottom of the frame holds the largest call's stack arguments.
  if (call->stack_usage > cfg->param_area)
    cfg->param_area = call->stack_usage;
}
