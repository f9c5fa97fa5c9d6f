// The core library's internal calls over reflection objects: metadata
// tokens, a method's parameters and body, a method object from a method
// handle, MakeGenericMethod and a type's name. Each runs under the
// handle-convention wrapper: handles pushed here are released on return and
// a reported failure becomes the managed exception.
#include "metadata/loader/type-system.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/icall-wrappers.h"
#include "metadata/objects/object.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"

namespace {

// The generic type definition of a class, or the class itself.
VexaClass* generic_definition(VexaClass* klass) {
  VexaGenericClass* gclass = vexa_class_try_get_generic_class(klass);
  return gclass ? gclass->container_class : klass;
}

// The method of `klass` that stands where `method` stands in its own class:
// an inflated method with a method instantiation is inflated anew over the
// class's instantiation, any other is found by its index.
VexaMethod* method_in_class(VexaMethod* method, VexaClass* klass, VexaError* error) {
  if (vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED)) {
    auto* inflated = reinterpret_cast<VexaMethodInflated*>(method);
    if (inflated->context.method_inst) {
      VexaGenericContext context{};
      if (VexaGenericClass* gclass = vexa_class_try_get_generic_class(klass))
        context.class_inst = gclass->context.class_inst;
      else if (VexaGenericContainer* container = vexa_class_try_get_generic_container(klass))
        context.class_inst = container->context.class_inst;
      context.method_inst = inflated->context.method_inst;
      return vexa_class_inflate_generic_method_full_checked(inflated->declaring, klass, &context, error);
    }
  }
  vexa_class_setup_methods(method->klass);
  vexa_class_setup_methods(klass);
  if (vexa_class_has_failure(method->klass) || vexa_class_has_failure(klass)) return nullptr;
  VexaMethod** own = vexa_class_get_methods(method->klass);
  uint32_t count = vexa_class_get_method_count(method->klass);
  for (uint32_t i = 0; i < count; i++) {
    if (own[i] != method) continue;
    vexa_assert(i < vexa_class_get_method_count(klass));
    return vexa_class_get_methods(klass)[i];
  }
  vexa_assert_not_reached();
  return nullptr;
}

}  // namespace

extern "C" {

uint32_t ves_icall_reflection_get_token_raw(VexaObjectHandle obj) {
  return vexa_icall::with_handles<uint32_t>(
      [&](VexaThreadInfo*, VexaError* error) { return vexa_reflection_get_token_checked(obj, error); });
}

VexaObject* ves_icall_System_Reflection_VexaMethodInfo_get_parameter_info_raw(VexaMethod* method,
                                                                          VexaObjectHandle member) {
  return vexa_icall::with_handles<VexaObjectHandle>([&](VexaThreadInfo* info, VexaError* error) {
    VexaObject* reftype = *member ? reinterpret_cast<VexaReflectionMethod*>(*member)->reftype : nullptr;
    VexaClass* refclass = nullptr;
    if (reftype) refclass = vexa_class_from_vexa_type_handle(vexa_handle_new(reftype, info));
    return vexa_param_get_objects_internal(method, refclass, error);
  });
}

VexaObject* ves_icall_System_Reflection_RuntimeMethodInfo_GetMethodBodyInternal_raw(VexaMethod* method) {
  return vexa_icall::with_handles<VexaObjectHandle>(
      [&](VexaThreadInfo*, VexaError* error) { return vexa_method_body_get_object_handle(method, error); });
}

void ves_icall_System_RuntimeType_getFullName_raw(VexaObjectHandle type, VexaObject** res, bool full_name,
                                                  bool assembly_qualified) {
  vexa_icall::with_handles<void>([&](VexaThreadInfo*, VexaError* error) {
    VexaType* t = reinterpret_cast<VexaReflectionType*>(*type)->type;
    if (full_name && (t->type == VEXA_TYPE_VAR || t->type == VEXA_TYPE_MVAR || t->type == VEXA_TYPE_FNPTR)) return;
    VexaTypeNameFormat format = !full_name           ? VEXA_TYPE_NAME_FORMAT_REFLECTION
                                : assembly_qualified ? VEXA_TYPE_NAME_FORMAT_ASSEMBLY_QUALIFIED
                                                     : VEXA_TYPE_NAME_FORMAT_FULL_NAME;
    char* name = vexa_type_get_name_full(t, format);
    if (!name) return;
    VexaObjectHandle str = vexa_string_new_handle(name, error);
    vexaeg_g_free(name);
    if (is_ok(error)) *res = *str;  // a slot on the caller's stack
  });
}

VexaObjectHandle ves_icall_System_Reflection_RuntimeMethodInfo_GetMethodFromHandleInternalType_native(
    VexaMethod* method, VexaType* type, bool generic_check, VexaError* error) {
  VexaClass* klass = type ? vexa_class_from_vexa_type_internal(type) : method->klass;
  if (type && generic_check) {
    if (generic_definition(klass) != generic_definition(method->klass)) return vexa_handle_new(nullptr, nullptr);
    if (klass != method->klass) {
      method = method_in_class(method, klass, error);
      if (!method) return vexa_handle_new(nullptr, nullptr);
    }
  }
  return vexa_method_get_object_handle(method, klass, error);
}

}  // extern "C"
