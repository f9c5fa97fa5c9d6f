// Call emission: the one place where a request to call a method, an address,
// a JIT internal call or a patch target with given argument instructions
// becomes IR. The translator's call opcodes decide which call to make; these
// operations decide how it looks: the call opcode from the return type, the
// hidden return buffer of a value-type result, the vtable or IMT slot load
// of a virtual call, the IMT or generic-context argument in r10, and the
// back end's lowering of the arguments (vexa_arch_emit_call).
#pragma once

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// The hidden register of the IMT and generic-context arguments (r10).
enum { VEXA_ARCH_IMT_REG = 10, VEXA_ARCH_RGCTX_REG = 10 };

// Builds the call and its result and lowers its arguments; the caller sets
// the target and appends the call.
VexaCallInst* mini_emit_call_args(VexaCompile* cfg, VexaMethodSignature* sig, VexaInst** args, int calli, int virtual_,
                                  int tailcall, int rgctx, int unbox_trampoline, VexaMethod* target);
// A call through the address in `addr`'s register, appended.
VexaInst* mini_emit_calli_full(VexaCompile* cfg, VexaMethodSignature* sig, VexaInst** args, VexaInst* addr,
                               VexaInst* imt_arg, VexaInst* rgctx_arg, int tailcall);
VexaInst* mini_emit_calli(VexaCompile* cfg, VexaMethodSignature* sig, VexaInst** args, VexaInst* addr,
                          VexaInst* imt_arg, VexaInst* rgctx_arg);
// `calli`'s call: through `addr` (a tail call when `tailcall` is set), or,
// when `addr` is a constant standing for a runtime helper's address (an
// `i8const` holding the patch data with the patch kind in its second data
// word: ICALL_ADDR, JIT_ICALL_ADDR or SPECIFIC_TRAMPOLINE_LAZY_FETCH_ADDR), a
// direct call of the helper, never a tail call, with the constant turned
// into a `nop`.
VexaInst* mini_emit_calli_target(VexaCompile* cfg, VexaMethodSignature* sig, VexaInst** args, VexaInst* addr,
                                 int tailcall);
// A direct, null-checked direct, vtable, IMT or delegate-invoke call of a
// known method (`this_ins` null: not a virtual call), appended.
VexaInst* mini_emit_method_call_full(VexaCompile* cfg, VexaMethod* method, VexaMethodSignature* sig, int tailcall,
                                     VexaInst** args, VexaInst* this_ins, VexaInst* imt_arg, VexaInst* rgctx_arg);
VexaInst* vexa_emit_method_call(VexaCompile* cfg, VexaMethod* method, VexaInst** args, VexaInst* this_ins);
// A direct call of a target known only as a patch, appended.
VexaInst* mini_emit_abs_call(VexaCompile* cfg, int patch_type, const void* data, VexaMethodSignature* sig,
                             VexaInst** args);
// One `tailcall_parameter` per argument of the signature.
void mini_emit_tailcall_parameters(VexaCompile* cfg, VexaMethodSignature* sig);
// Whether indirect calls of this compile check the stack pointer around them.
int mini_should_check_stack_pointer(VexaCompile* cfg);
// The receiver null check: `check_this`, or with explicit null checks a
// compare and `cond_exc_eq` "NullReferenceException".
void mini_emit_check_this(VexaCompile* cfg, VexaInst* receiver);
// A copy of the signature in the unit's pool, to be changed.
VexaMethodSignature* mini_signature_copy(VexaCompile* cfg, VexaMethodSignature* sig);
// `compare_imm value, 0` and `cond_exc_eq` "NullReferenceException".
void mini_emit_explicit_null_check(VexaCompile* cfg, int vreg);

#ifdef __cplusplus
}
#endif
