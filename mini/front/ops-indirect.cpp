// `jmp` and the delegate-invoke wrappers' `vexa_calli_extra_arg`.
//
// `jmp` leaves the current method and continues in another with the same
// arguments. The target must take exactly the current method's arguments
// (same instance-ness, parameter and return types), with nothing on the
// stack; anything else is invalid IL, never a read past the argument
// array. The jump itself is a tail call with the method's own arguments.
//
// `vexa_calli_extra_arg` is a `calli` with one more, trailing argument,
// which a JIT call leaves out: the target is called with the signature's
// arguments only.
#include "metadata/loader/type-identity.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method.h"
#include "mini/front/call-emission.h"
#include "mini/front/front-internal.h"
#include "utils/error.h"

namespace vexa_front {

bool op_jmp(State& s) {
  VexaCompile* cfg = s.cfg;
  if (!s.root && vexa_method_wrapper_type(s.method) == VEXA_WRAPPER_NONE) {
    mini_set_inline_failure(cfg, "jmp");
    s.failed = true;
    return false;
  }
  if (cfg->gsharedvt)
    return fail_with(s, VEXA_EXCEPTION_GENERIC_SHARING_FAILED);
  if (depth(s) != 0)
    return invalid_il(s, "jmp with values on the stack");
  VexaMethod* target = mini_get_method(s, (uint32_t)s.n);
  if (!target)
    return false;
  VexaMethodSignature* sig = vexa_method_signature(target);
  if (!sig || sig->call_convention != s.sig->call_convention || !vexa_metadata_signature_equal(sig, s.sig))
    return invalid_il(s, "jmp to a method with another signature");
  // The jump is a tail call that passes the method's own arguments on.
  int n = sig->param_count + (sig->hasthis ? 1 : 0);
  auto** args = (VexaInst**)vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(VexaInst*) * (size_t)(n ? n : 1)));
  for (int i = 0; i < n; i++)
    args[i] = emit_move_from_var(s, cfg->args[i], cfg->args[i]->inst_vtype);
  mini_emit_method_call_full(cfg, target, sig, 1, args, nullptr, nullptr, nullptr);
  if (cfg->exception_type != VEXA_EXCEPTION_NONE) {
    s.failed = true;
    return false;
  }
  vexa_link_bblock(cfg, cfg->cbb, s.end_bblock);
  s.block_end_state = 1;
  s.tblock = nullptr;
  return true;
}

VexaMethodSignature* wrapper_signature(State& s, uint32_t id) {
  auto* sig = (VexaMethodSignature*)vexa_method_get_wrapper_data(s.method, id);
  // An instance of a generic wrapper: the datum is the definition's signature.
  VexaGenericContext* context = vexa_method_get_context(s.method);
  if (!sig || !context)
    return sig;
  return vexa_inflate_generic_signature(sig, context, s.cfg->error);
}

bool op_calli_extra_arg(State& s) {
  VexaCompile* cfg = s.cfg;
  if (vexa_method_wrapper_type(s.method) != VEXA_WRAPPER_DELEGATE_INVOKE)
    return invalid_il(s, "vexa_calli_extra_arg outside a delegate-invoke wrapper");
  VexaInst* addr = pop_as(s, kPtr | kI8);
  if (!addr)
    return false;
  VexaMethodSignature* fsig = wrapper_signature(s, (uint32_t)s.n);
  if (!fsig) {
    if (is_ok(cfg->error))
      vexa_error_set_error(cfg->error, VEXA_ERROR_BAD_IMAGE, "Signature datum %d not found", s.n);
    return fail_with(s, VEXA_EXCEPTION_ERROR_RECORD);
  }
  int n = fsig->param_count + (fsig->hasthis ? 1 : 0) + 1;
  if (depth(s) < n)
    return invalid_il(s, "too few arguments on the stack for the call");
  auto** args = (VexaInst**)vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(VexaInst*) * (size_t)(n + 1)));
  for (int i = 0; i < n; i++)
    args[i] = s.sp[i - n];
  drop(s, n);
  // The extra argument, last, is not passed.
  args[n - 1] = nullptr;
  VexaInst* call = mini_emit_calli(cfg, fsig, args, addr, nullptr, nullptr);
  if (cfg->exception_type != VEXA_EXCEPTION_NONE)
    return fail_with(s, cfg->exception_type);
  return push_call_result(s, fsig, call);
}

}  // namespace vexa_front
