// `jmp`: leave the current method and continue in another with the same
// arguments. The target must take exactly the current method's arguments
// (same instance-ness, parameter and return types), with nothing on the
// stack; anything else is invalid IL, never a read past the argument
// array. The jump itself is a tail call, which the code generator does not
// make yet: a valid `jmp` fails the compile as not supported.
#include "metadata/loader/type-identity.h"
#include "metadata/types/method.h"
#include "mini/front/front-internal.h"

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
  VexaMethod* target = resolve_method_token(s, (uint32_t)s.n);
  if (!target)
    return false;
  VexaMethodSignature* sig = vexa_method_signature(target);
  if (!sig || sig->call_convention != s.sig->call_convention || !vexa_metadata_signature_equal(sig, s.sig))
    return invalid_il(s, "jmp to a method with another signature");
  return not_supported(s);
}

}  // namespace vexa_front
