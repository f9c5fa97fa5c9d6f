// The devirtualisation hint of `ldarg; callvirt M`: when the argument's
// declared class is a plain class definition and the implementation of the
// parameterless M in it is final (or its class sealed), every object the
// argument can hold runs that implementation, so the `callvirt` calls it
// directly (null-checked). The call must lie in the current block, and the
// implementation must be accessible from the method being translated.
#include <string.h>

#include "metadata/image/attribute-flags.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/types/access-checks.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"
#include "mini/front/front-internal.h"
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

}  // namespace vexa_front
