// Tail calls: whether a `tail.` call site may reuse the caller's frame. The
// x86-64 back end tail-calls through a register and through a vtable slot
// and has a volatile register outside the parameters for a hidden argument,
// so the refusals that depend on those never apply. A refused call is made
// as an ordinary call; the decision is meant for the runtime's tail-call
// log, which is not wired to the logger yet.
#include <string.h>

#include "eglib/glib.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/method.h"
#include "mini/ir/engine-services.h"
#include "mini/amd64/calling-convention.h"
#include "mini/base/debug-options.h"
#include "mini/front/call-emission.h"
#include "mini/front/tail-calls.h"

namespace {

bool refused(bool condition, const char* text) {
  if (condition)
    vexa_tailcall_print("%s %s\n", "vexa_is_not_supported_tailcall_helper", text);
  return condition;
}

bool passes_an_address(VexaMethodSignature* fsig) {
  for (uint16_t i = 0; i < fsig->param_count; i++) {
    VexaType* p = fsig->params[i];
    if (vexa_type_is_byref_internal(p) || p->type == VEXA_TYPE_PTR || p->type == VEXA_TYPE_FNPTR)
      return true;
  }
  return false;
}

}  // namespace

extern "C" {

void vexa_tailcall_print(const char* format, ...) {
  // The tail-call log category is not wired to the logger yet: nothing is printed.
  (void)format;
}

void mini_test_tailcall(VexaCompile* cfg, int tailcall) {
  const char* name = cfg->method->name;
  vexa_assertf(tailcall || !mini_debug_options.test_tailcall_require, "tailcalllog fail from %s", name);
  vexa_tailcall_print("tailcalllog %s from %s\n", tailcall ? "success" : "fail", name);
}

int vexa_is_supported_tailcall_helper(int verdict, const char* condition) {
  if (!verdict)
    vexa_tailcall_print("%s %s\n", "vexa_is_supported_tailcall_helper", condition);
  return verdict;
}

int is_supported_tailcall(VexaCompile* cfg, const unsigned char* ip, VexaMethod* method, VexaMethod* cmethod,
                          VexaMethodSignature* fsig, int virtual_, int extra_arg, int* tailcall_calli) {
  (void)ip;
  (void)virtual_;
  (void)extra_arg;
  *tailcall_calli = 0;
  if (refused(cmethod && fsig->hasthis && m_class_is_valuetype(cmethod->klass),
              "cmethod && fsig->hasthis && m_class_is_valuetype (cmethod->klass)") ||
      refused(cmethod && (cmethod->flags & VEXA_METHOD_ATTR_PINVOKE_IMPL),
              "cmethod && (cmethod->flags & METHOD_ATTRIBUTE_PINVOKE_IMPL)") ||
      refused(fsig->pinvoke, "fsig->pinvoke") || refused(!cmethod && fsig->hasthis, "!cmethod && fsig->hasthis") ||
      refused(cmethod && vexa_method_wrapper_type(cmethod) != VEXA_WRAPPER_NONE &&
                  vexa_method_wrapper_type(cmethod) != VEXA_WRAPPER_DYNAMIC_METHOD,
              "cmethod && cmethod->wrapper_type && cmethod->wrapper_type != VEXA_WRAPPER_DYNAMIC_METHOD") ||
      refused(cfg->gsharedvt, "cfg->gsharedvt") || refused(passes_an_address(fsig), "m_type_is_byref (fsig->params [i])"))
    return 0;
  VexaMethodSignature* caller_signature = vexa_method_signature(method);
  VexaMethodSignature* callee_signature = cmethod ? vexa_method_signature(cmethod) : fsig;
  vexa_assertf(caller_signature, "caller_signature");
  vexa_assertf(callee_signature, "callee_signature");
  if (refused(mini_get_underlying_type(caller_signature->ret)->type != mini_get_underlying_type(callee_signature->ret)->type,
              "mini_get_underlying_type (caller_signature->ret)->type != "
              "mini_get_underlying_type (callee_signature->ret)->type") ||
      refused(!vexa_arch_tailcall_supported(cfg, caller_signature, callee_signature),
              "!vexa_arch_tailcall_supported (cfg, caller_signature, callee_signature, virtual_)"))
    return 0;
  *tailcall_calli = !refused(mini_should_check_stack_pointer(cfg), "mini_should_check_stack_pointer (cfg)");
  return 1;
}

}  // extern "C"
