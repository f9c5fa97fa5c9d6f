// Values made from a type argument without a call: Activator.CreateInstance<T>
// of a value type that has no parameterless constructor is T's zero value,
// and Marshal.PtrToStructure<T> of a type whose managed and native layouts
// are the same bytes is a load of T from the pointer. Anything else
// (reference types, constructors to run, marshalling to do, shared code)
// keeps the call.
#include <string.h>

#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/loader/types.h"
#include "metadata/marshal/native-layout.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/front/intrinsics-internal.h"
#include "mini/front/memory-access.h"
#include "mini/ir/engine-services.h"
#include "mini/ir/ir-services.h"

namespace vexa_front {
namespace {

// The only type argument of a generic method instance that does not depend
// on the compile's generic context; null otherwise.
VexaType* unshared_type_argument(IntrinsicCall& c) {
  VexaGenericContext* ctx = vexa_method_get_context(c.cmethod);
  if (!ctx || !ctx->method_inst || ctx->method_inst->type_argc != 1)
    return nullptr;
  if (mini_method_check_context_used(c.s.cfg, c.cmethod))
    return nullptr;
  return ctx->method_inst->type_argv[0];
}

bool is_primitive_code(int code) {
  return (code >= VEXA_TYPE_BOOLEAN && code <= VEXA_TYPE_U8) || code == VEXA_TYPE_I || code == VEXA_TYPE_U;
}

// Whether T's bytes in native memory are its managed value.
bool same_layout(VexaType* t) {
  if (vexa_type_is_reference(t) || vexa_type_is_byref_internal(t))
    return false;
  if (is_primitive_code(t->type))
    return true;
  VexaClass* k = vexa_class_from_vexa_type_internal(t);
  if (!k || !m_class_is_valuetype(k))
    return false;
  vexa_class_setup_fields(k);
  if (!vexa_class_test_flag(k, VEXA_CLASS_BLITTABLE))
    return false;
  uint32_t align;
  return vexa_class_native_size(k, &align) == vexa_class_value_size(k, &align);
}

}  // namespace

VexaInst* emit_activator_intrinsic(IntrinsicCall& c) {
  if (strcmp(c.cmethod->name, "CreateInstance") || c.fsig->param_count != 0)
    return nullptr;
  VexaType* t = unshared_type_argument(c);
  if (!t || vexa_type_is_byref_internal(t))
    return nullptr;
  VexaClass* k = vexa_class_from_vexa_type_internal(t);
  if (!k || !m_class_is_valuetype(k) || vexa_class_has_default_constructor(k, 0))
    return nullptr;
  // The zero value: a constant for a primitive or an enum (as its base
  // type), a zeroed variable for a struct.
  VexaType* type = m_class_get_byval_arg(k);
  if (vexa_class_test_flag(k, VEXA_CLASS_ENUMTYPE))
    type = vexa_class_enum_basetype_internal(k);
  VexaCompile* cfg = c.s.cfg;
  mini_emit_init_rvar(cfg, vexa_alloc_dreg(cfg, mini_type_to_stack_type(cfg, type)), type);
  return cfg->cbb->last_ins;
}

VexaInst* emit_marshal_intrinsic(IntrinsicCall& c) {
  if (strcmp(c.cmethod->name, "PtrToStructure") || c.fsig->param_count != 1)
    return nullptr;
  VexaType* t = unshared_type_argument(c);
  if (!t || !same_layout(t))
    return nullptr;
  return mini_emit_memory_load(c.s.cfg, t, c.args[0], 0, 0);
}

}  // namespace vexa_front
