// Boxing of structs over type parameters in shared code.
//
// A struct over T (Pair<T> in code shared by every reference type T) has the
// same layout in every instantiation that shares the body, so its values are
// loaded, stored and copied as in unshared code. What differs is its class:
// `box` allocates with the instantiation's vtable, `unbox` and `unbox.any`
// compare the object's element class with the instantiation's, both taken
// from the generic context. A Nullable over such a struct boxes and unboxes
// through the instantiation's own Box and Unbox methods, whose code comes
// from the context too. A struct whose size varies with the instantiation
// (gsharedvt code) is handled by gsharedvt-boxing.cpp.
#include "metadata/loader/type-system.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/front/call-emission.h"
#include "mini/front/front-internal.h"
#include "mini/front/generic-context.h"
#include "utils/error.h"

namespace vexa_front {

VexaClass* shared_struct_class(State& s, VexaClass* klass) {
  if (!s.cfg->gshared || !klass || !m_class_is_valuetype(klass))
    return nullptr;
  VexaType* t = m_class_get_byval_arg(klass);
  if (t->byref__ || t->type == VEXA_TYPE_VAR || t->type == VEXA_TYPE_MVAR || mini_is_gsharedvt_variable_type(t))
    return nullptr;
  if (!mini_class_check_context_used(s.cfg, klass))
    return nullptr;
  if (vexa_class_is_nullable(klass)) {
    // A Nullable over a type parameter that stands for a primitive keeps
    // its instantiation's compile: only a Nullable over a shared struct is
    // boxed here.
    VexaClass* arg = vexa_class_get_nullable_param_internal(klass);
    return arg && shared_struct_class(s, arg) ? klass : nullptr;
  }
  return klass;
}

VexaInst* emit_shared_nullable_call(State& s, VexaClass* nullable, const char* name, VexaInst* arg) {
  VexaCompile* cfg = s.cfg;
  VexaMethod* m = vexa_class_get_method_from_name_checked(nullable, name, 1, 0, cfg->error);
  VexaMethodSignature* sig = m ? vexa_method_signature(m) : nullptr;
  if (!sig) {
    if (is_ok(cfg->error))
      vexa_error_set_error(cfg->error, VEXA_ERROR_BAD_IMAGE, "Could not lookup method %s in %s", name,
                           nullable->name);
    fail_with(s, VEXA_EXCEPTION_ERROR_RECORD);
    return nullptr;
  }
  // A shared body's code from the context enters through a stub that
  // supplies the body's own context.
  int context_used = mini_method_check_context_used(cfg, m);
  VexaInst* code = emit_get_rgctx_method(cfg, context_used, m, VEXA_RGCTX_INFO_GENERIC_METHOD_CODE);
  VexaInst* args[1] = {arg};
  return mini_emit_calli(cfg, sig, args, code, nullptr, nullptr);
}

}  // namespace vexa_front
