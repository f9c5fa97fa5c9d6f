// The method-pointer JIT helpers. A helper never unwinds: a failure becomes
// the thread's pending exception and the answer is null, which the helper's
// wrapper raises.
#include "mini/engine/method-pointers.h"

#include "metadata/diagnostics/runtime-services.h"
#include "metadata/marshal/managed-wrappers.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/llvmonly-runtime.h"
#include "mini/engine/user-break.h"
#include "mini/engine/seams/startup.h"
#include "mini/engine/gshare/generic-sharing.h"
#include "mini/engine/gshare/gsharedvt-wrappers.h"
#include "mini/engine/seams/trampoline-creation.h"
#include "mini/engine/seams/trampolines.h"
#include "metadata/services/jit-icall-ids.h"
#include "mini/base/ee-callbacks.h"

namespace {

// Hands the error over to the thread and gives null, so a helper can report a failure in its
// return expression.
void* pending(VexaError* error) {
  vexa_error_set_pending_exception_slow(error);
  return nullptr;
}

}  // namespace

extern "C" {

void* vexa_ldftn(VexaMethod* method) {
  VexaError error;
  error_init(&error);
  void* addr = vexa_method_wrapper_type(method) == VEXA_WRAPPER_NATIVE_TO_MANAGED
                   ? vexa_jit_compile_method(method, &error)
                   : vexa_create_jump_trampoline(method, 0, &error);
  // The error is turned into a pending exception only when there is no address.
  return addr ? addr : pending(&error);
}

void* vexa_ldvirtfn(VexaObject* obj, VexaMethod* method) {
  // This check comes first because the lookup below needs the object to find its override.
  if (!obj) {
    vexa_set_pending_exception(vexa_get_exception_null_reference());
    return nullptr;
  }
  VexaMethod* res = vexa_object_get_virtual_method_internal(obj, method);
  // If a struct overrides a method declared on a reference class, res->klass is a value type and
  // method->klass is not, so the code below adds the unboxing. If the struct only inherits the
  // method, res->klass is the reference class and the plain address serves. A method declared on a
  // value type itself also takes the plain path.
  if (!vexa_class_is_valuetype(res->klass) || vexa_class_is_valuetype(method->klass))
    return vexa_ldftn(res);
  // A value type's override reached through a boxed receiver: the receiver is unboxed first.
  VexaError error;
  error_init(&error);
  void* code = vexa_jit_compile_method(res, &error);
  // The final 1 asks for the unbox stub, the same position where vexa_get_ftnptr_for_method passes
  // need_unbox.
  return code ? mini_add_method_trampoline(res, code, vexa_method_needs_static_rgctx_invoke(res, 0), 1) : pending(&error);
}

void* vexa_ldvirtfn_gshared(VexaObject* obj, VexaMethod* method) { return vexa_ldvirtfn(obj, method); }

// Unlike the helpers above, this leaves failures in the caller's error and sets no pending
// exception.
void* vexa_get_ftnptr_for_method(VexaMethod* method, int need_unbox, VexaError* error) {
  // Native code calls an UnmanagedCallersOnly method through its wrapper.
  if (vexa_method_has_unmanaged_callers_only_attribute(method)) {
    // The wrapper replaces the method for the rest of the function, so the optimisations, the
    // compilation and the generic-context test all apply to the wrapper.
    method = vexa_marshal_get_managed_wrapper(method, nullptr, nullptr, error);
    if (!method) return nullptr;
  }
  JitCompileRequest request{method, vexa_get_optimizations_for_method(method, mini_get_default_opt()), 0, error,
                            nullptr};
  void* code = jit_compile_method_with_opt(&request);
  if (!code) return nullptr;
  // The stubs are put around finished code, so this runs only after compilation has succeeded.
  return mini_add_method_trampoline(method, code, vexa_method_needs_static_rgctx_invoke(method, 1), need_unbox);
}

// The JIT helpers the interpreter's LMF wrappers call, defined beside the
// table that registers them (so every user of the table links them).
void vexa_interp_entry_from_trampoline(void* ccontext, void* imethod) {
  // The callback table is used without a null check, so the interpreter must have installed it
  // before this helper or the next one is called.
  vexa_interp_callbacks_pointer->entry_from_trampoline(ccontext, imethod);
}

void vexa_interp_to_native_trampoline(void* addr, void* ccontext) {
  vexa_interp_callbacks_pointer->to_native_trampoline(addr, ccontext);
}

// A helper can be found by its id only if it has a case here, so a new one needs its own entry. An
// id without a case gives null, which tells the caller that this table doesn't provide it.
const void* mini_engine_jit_helper_address(int jit_icall_id) {
  switch (jit_icall_id) {
    case VEXA_JIT_ICALL_vexa_ldftn: return (const void*)&vexa_ldftn;
    case VEXA_JIT_ICALL_vexa_ldvirtfn: return (const void*)&vexa_ldvirtfn;
    case VEXA_JIT_ICALL_vexa_ldvirtfn_gshared: return (const void*)&vexa_ldvirtfn_gshared;
    case VEXA_JIT_ICALL_vexa_debugger_agent_user_break: return (const void*)&vexa_debugger_agent_user_break;
    case VEXA_JIT_ICALL_mini_llvmonly_init_vtable_slot: return (const void*)&mini_llvmonly_init_vtable_slot;
    case VEXA_JIT_ICALL_vexa_interp_entry_from_trampoline: return (const void*)&vexa_interp_entry_from_trampoline;
    case VEXA_JIT_ICALL_vexa_interp_to_native_trampoline: return (const void*)&vexa_interp_to_native_trampoline;
    default: return nullptr;
  }
}
}
