// The FakeBackend: the opcode decomposition the front end asks of the
// optimiser (mini/front/back-end-calls.h), as the identity, so that the IR
// keeps the shape the front end gave it; and a call lowering (declared with
// the back end, mini/amd64/arch-services.h) that only records which value each
// argument is (the first six integer arguments and the first eight
// floating-point ones, in the System V registers), so that a dump shows a
// call's arguments in order. The store of a return value is the back end's
// own (mini/amd64/return-value.cpp).
#include "mini/front/back-end-calls.h"

#include "mini/amd64/arch-services.h"
#include "mini/codegen/regstate.h"
#include "mini/ir/ir-services.h"

extern "C" {

VexaInst* vexa_decompose_opcode(VexaCompile*, VexaInst* ins) { return ins; }

void vexa_arch_emit_call(VexaCompile* cfg, VexaCallInst* call) {
  static const int kIntRegs[] = {7, 6, 2, 1, 8, 9};  // rdi rsi rdx rcx r8 r9
  VexaMethodSignature* sig = call->signature;
  int n = sig->param_count + (sig->hasthis ? 1 : 0);
  int ints = 0, floats = 0;
  for (int i = 0; i < n; i++) {
    VexaInst* arg = call->args[i];
    bool is_float = arg->type == STACK_R8 || arg->type == STACK_R4;
    if (is_float && floats < 8)
      vexa_call_inst_add_outarg_reg(cfg, call, arg->dreg, floats++, VEXA_REG_DOUBLE);
    else if (!is_float && ints < 6)
      vexa_call_inst_add_outarg_reg(cfg, call, arg->dreg, kIntRegs[ints++], VEXA_REG_INT);
  }
  call->stack_usage = 0;
}

}  // extern "C"
