// Stand-in for the execution engine, call emission and register names the IR
// library calls (mini/engine-services.h), until those layers exist: no
// generic sharing, patch targets resolve to themselves, an icall call is a
// bare voidcall carrying its id, registers are named by their hardware names.
#include "mini/engine-services.h"

#include "metadata/class-services.h"
#include "mini/ir/ir-services.h"

extern "C" {

VexaJitICallInfo vexa_jit_icall_info[VEXA_JIT_ICALL_count];

VexaType* mini_get_underlying_type(VexaType* type) { return type; }
int mini_type_var_is_vt(VexaType*) { return 0; }
int mini_is_gsharedvt_variable_type(VexaType*) { return 0; }
int vexa_class_check_context_used(VexaClass*) { return 0; }
int vexa_method_check_context_used(VexaMethod*) { return 0; }

void* vexa_resolve_patch_target_ext(VexaMemoryManager*, VexaMethod*, uint8_t*, VexaJumpInfo* patch_info, int,
                                    VexaError*) {
  return const_cast<void*>(patch_info->data.target);
}

VexaCallInst* vexa_emit_jit_icall_id(VexaCompile* cfg, int jit_icall_id, VexaInst**) {
  VexaCallInst* call = vexa_call_inst_new(cfg, OP_VOIDCALL);
  call->jit_icall_id = jit_icall_id;
  vexa_bblock_add_inst(cfg->cbb, &call->inst);
  return call;
}

const char* vexa_arch_regname(int reg) {
  static const char* names[] = {"rax", "rcx", "rdx", "rbx", "rsp", "rbp", "rsi", "rdi",
                                "r8",  "r9",  "r10", "r11", "r12", "r13", "r14", "r15"};
  return reg >= 0 && reg < 16 ? names[reg] : "unknown";
}
const char* vexa_arch_fregname(int reg) {
  static const char* names[] = {"xmm0", "xmm1", "xmm2",  "xmm3",  "xmm4",  "xmm5",  "xmm6",  "xmm7",
                                "xmm8", "xmm9", "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15"};
  return reg >= 0 && reg < 16 ? names[reg] : "unknown";
}
const char* vexa_arch_xregname(int reg) { return vexa_arch_fregname(reg); }

}  // extern "C"
