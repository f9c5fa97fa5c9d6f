// Devirtualisation from what the translation knows of a receiver's class.
//
// The hint of `ldarg; callvirt M`: when the argument's declared class is a
// plain class definition and the implementation of the parameterless M in it
// is final (or its class sealed), every object the argument can hold runs
// that implementation, so the `callvirt` calls it directly (null-checked).
// The call must lie in the current block, and the implementation must be
// accessible from the method being translated.
//
// Typed call results: the core library's `EqualityComparer<T>.Default` is a
// `GenericEqualityComparer<T>` when T is equatable to itself (and not a
// string). The call's result is marked with that exact class, and a virtual
// call on the marked value calls the class's implementation directly.
#include <string.h>

#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/types/access-checks.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"
#include "metadata/types/class-internals.h"
#include "mini/front/front-internal.h"
#include "mini/front/method-to-ir.h"
#include "utils/error.h"

namespace vexa_front {

namespace {

bool hintable(VexaMethod* m) {
  if (!m || vexa_method_has_bit(m, VEXA_METHOD_DYNAMIC) || vexa_method_has_bit(m, VEXA_METHOD_IS_GENERIC) ||
      !strcmp(m->name, "GetHashCode") || (m->iflags & VEXA_METHOD_IMPL_CODE_TYPE_MASK))
    return false;
  VexaMethodSignature* sig = vexa_method_signature(m);
  return sig && sig->hasthis && sig->param_count == 0 && sig->generic_param_count == 0 &&
         !sig->has_type_parameters;
}

}  // namespace

void set_devirt_hint(State& s, VexaType* arg_type) {
  s.devirt_hint = nullptr;
  const unsigned char* call = s.next_ip;
  if (s.cfg->compile_aot || vexa_type_is_byref_internal(arg_type) || arg_type->type != VEXA_TYPE_CLASS ||
      s.end - call < 5 || *call != 0x6F || !range_in_current_block(s, s.ip, call + 5))
    return;
  VexaClass* klass = vexa_class_from_vexa_type_internal(arg_type);
  if (!klass || (vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_ABSTRACT))
    return;
  uint32_t token;
  memcpy(&token, call + 1, 4);
  VexaMethod* m = method_of_token_quietly(s, token);
  if (!hintable(m) || vexa_method_has_bit(m, VEXA_METHOD_IS_INFLATED))
    return;
  // The argument's class must have the method: an instance of its class,
  // or an implementation of its interface.
  if (!vexa_class_is_assignable_from_internal(m->klass, klass))
    return;
  if (vexa_class_is_interface(m->klass)) {
    int non_exact = 0;
    if (vexa_class_interface_offset_with_variance(klass, m->klass, &non_exact) <= 0)
      return;
  }
  VexaError error;
  error_init(&error);
  VexaMethod* impl = vexa_class_get_virtual_method(klass, m, &error);
  bool ok = is_ok(&error);
  vexa_error_cleanup(&error);
  if (!ok || !impl)
    return;
  bool fixed = (impl->flags & VEXA_METHOD_ATTR_FINAL) || (vexa_class_get_flags(impl->klass) & VEXA_TYPE_ATTR_SEALED) ||
               !(impl->flags & VEXA_METHOD_ATTR_VIRTUAL);
  VexaMethodSignature* sig = vexa_method_signature(impl);
  if (fixed && sig && !sig->has_type_parameters && vexa_method_can_access_method(s.method, impl))
    s.devirt_hint = impl;
}

VexaInst* type_call_result(State& s, VexaMethod* cmethod, VexaInst* result) {
  VexaClass* exact = mini_handle_call_res_devirt(cmethod);
  if (!exact)
    return result;
  VexaCompile* cfg = s.cfg;
  VexaInst* typed = vexa_inst_new(cfg, OP_TYPED_OBJREF);
  typed->type = STACK_OBJ;
  typed->dreg = vexa_alloc_ireg_ref(cfg);
  typed->sreg1 = result->dreg;
  typed->klass = exact;
  append(s, typed);
  // The array-access decomposition turns the mark into a move.
  cfg->flags |= VEXA_CFG_FLAG_NEEDS_DECOMPOSE;
  cfg->cbb->has_decomposable = 1;
  cfg->cbb->has_array_access = 1;
  return typed;
}

VexaMethod* typed_receiver_target(VexaInst* receiver, VexaMethod* cmethod) {
  if (!receiver || receiver->opcode != OP_TYPED_OBJREF || !receiver->klass)
    return nullptr;
  VexaError error;
  error_init(&error);
  VexaMethod* impl = vexa_class_get_virtual_method(receiver->klass, cmethod, &error);
  bool ok = is_ok(&error);
  vexa_error_cleanup(&error);
  return ok ? impl : nullptr;
}

}  // namespace vexa_front

namespace {

// The generic class `ns.name` of the core library, looked up once.
VexaClass* corlib_generic_class(VexaClass** cache, const char* ns, const char* name) {
  VexaClass* klass = __atomic_load_n(cache, __ATOMIC_ACQUIRE);
  if (!klass && vexa_defaults.corlib) {
    klass = vexa_class_try_load_from_name(vexa_defaults.corlib, ns, name);
    __atomic_store_n(cache, klass, __ATOMIC_RELEASE);
  }
  return klass;
}

// `definition` instantiated over `arg`, or null.
VexaClass* instantiate(VexaClass* definition, VexaType* arg) {
  VexaGenericContext context = {vexa_metadata_get_generic_inst(1, &arg), nullptr};
  VexaError error;
  error_init(&error);
  VexaClass* klass = vexa_class_inflate_generic_class_checked(definition, &context, &error);
  bool ok = is_ok(&error);
  vexa_error_cleanup(&error);
  return ok ? klass : nullptr;
}

}  // namespace

extern "C" VexaClass* mini_handle_call_res_devirt(VexaMethod* cmethod) {
  static VexaClass* comparer;
  static VexaClass* equatable;
  static VexaClass* generic_comparer;
  VexaClass* klass = cmethod->klass;
  if (!klass || klass->image != vexa_defaults.corlib || strcmp(cmethod->name, "get_Default"))
    return nullptr;
  VexaGenericClass* gclass = vexa_class_get_generic_class(klass);
  VexaClass* definition = corlib_generic_class(&comparer, "System.Collections.Generic", "EqualityComparer`1");
  if (!gclass || !definition || gclass->container_class != definition)
    return nullptr;
  VexaGenericInst* inst = gclass->context.class_inst;
  if (!inst || inst->type_argc != 1 || inst->type_argv[0]->type == VEXA_TYPE_STRING)
    return nullptr;
  VexaType* arg = inst->type_argv[0];
  VexaClass* arg_class = vexa_class_from_vexa_type_internal(arg);
  VexaClass* iface = corlib_generic_class(&equatable, "System", "IEquatable`1");
  VexaClass* equatable_to_itself = iface && arg_class ? instantiate(iface, arg) : nullptr;
  if (!equatable_to_itself || !vexa_class_is_assignable_from(equatable_to_itself, arg_class))
    return nullptr;
  VexaClass* exact = corlib_generic_class(&generic_comparer, "System.Collections.Generic", "GenericEqualityComparer`1");
  return exact ? instantiate(exact, arg) : nullptr;
}
