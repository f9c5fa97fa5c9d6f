// Runtime invoke through the interpreter: the marshalling layer's
// runtime-invoke wrapper of the method (a platform invoke's native wrapper
// for a platform-invoke method) runs on the thread's interpreter stack with
// its four arguments (the object or null, the argument array, the
// exception address, the method). The wrapper boxes the result and, given
// an exception address, catches what the method throws and stores it there.
#include <string.h>

#include "eglib/glib.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/exceptions.h"
#include "metadata/types/method.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/display-names.h"
#include "mini/interp/interp-entries.h"
#include "mini/interp/interp-exec.h"
#include "mini/interp/interp-internals.h"
#include "utils/suspend-policy.h"

namespace {

// A signature that still names a type variable (the image names one where
// the method and its class have no generic parameters): no invoke wrapper
// can pass or return such a value.
bool names_type_variable(VexaMethodSignature* sig) {
  auto is_variable = [](VexaType* t) {
    return t && !vexa_type_is_byref_internal(t) && (t->type == VEXA_TYPE_VAR || t->type == VEXA_TYPE_MVAR);
  };
  if (is_variable(sig->ret)) return true;
  for (int i = 0; i < sig->param_count; i++)
    if (is_variable(sig->params[i])) return true;
  return false;
}

}  // namespace

extern "C" VexaObject* interp_runtime_invoke(VexaMethod* method, void* obj, void** params, VexaObject** exc,
                                             VexaError* error) {
  error_init(error);
  if (exc) *exc = nullptr;
  VexaMethodSignature* sig = vexa_method_signature(method);
  if (!sig || names_type_variable(sig)) {
    char* name = vexa_method_full_name(method, true);
    vexa_error_set_invalid_program(error, "Invalid IL code in %s: the signature names a type variable of no generic parameter\n", name);
    vexaeg_g_free(name);
    return nullptr;
  }
  ThreadContext* context = get_context();
  bool hasthis = vexa_method_signature(method)->hasthis;
  if (method->flags & VEXA_METHOD_ATTR_PINVOKE_IMPL) method = vexa_marshal_get_native_wrapper(method, 1, 0);
  VexaMethod* wrapper = vexa_marshal_get_runtime_invoke_full(method, 0, 1);
  uint8_t* sp = context->stack_pointer;
  auto* args = reinterpret_cast<stackval*>(sp);
  memset(args, 0, 4 * sizeof(stackval));
  args[0].p = hasthis ? obj : nullptr;
  args[1].p = params;
  args[2].p = exc;
  args[3].p = method;
  InterpFrame frame{};
  frame.imethod = vexa_interp_get_imethod(wrapper);
  frame.stack = frame.retval = args;
  context->stack_pointer = sp + 4 * sizeof(stackval);
  if (context->stack_pointer >= context->stack_end)
    vexa_assertion_message(__FILE__, __LINE__, "context->stack_pointer < context->stack_end");
  VEXA_STACKDATA(stack_data);
  void* cookie = vexa_threads_enter_gc_unsafe_region_internal(&stack_data);
  InterpRunFault fault;
  interp_exec_run(&frame, context, nullptr, &fault);
  context->stack_pointer = sp;
  VexaObject* result = static_cast<VexaObject*>(args[0].p);
  // Only an exception the wrapper did not catch is left: without an
  // exception address, or a failure before the method ran.
  VexaObject* thrown = fault.kind == INTERP_FAULT_NONE ? nullptr : interp_fault_exception(&fault);
  vexa_error_cleanup(&fault.error);
  vexa_threads_exit_gc_unsafe_region_internal(cookie, &stack_data);
  if (!thrown) return result;
  if (exc)
    *exc = thrown;
  else
    vexa_error_set_exception_instance(error, thrown);
  return nullptr;
}
