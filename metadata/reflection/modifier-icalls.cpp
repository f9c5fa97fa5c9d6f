// Custom modifiers and function-pointer signatures as the core library asks
// for them: the required or optional modifiers of a field's, a property's or
// a parameter's type (or of one of its generic arguments), of a
// function-pointer signature's return or parameter types, and the types of
// such a signature.
#include <string.h>

#include <vector>

#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/reflection/reflection-icalls.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/reflection/type-query-internal.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"
#include "utils/assert-text.h"

namespace {

// The classes of `type`'s modifiers that are optional (or required), in order.
bool modifier_classes(VexaType* type, bool optional, std::vector<VexaClass*>* out, VexaError* error) {
  // Aggregate cells already carry a type, so each class comes straight from its cell and this path
  // always returns true; the plain container further down holds tokens that still have to be
  // resolved. The test `required != optional` keeps a cell whose flag is the opposite of the one
  // asked for: with optional true, a cell with required false passes.
  if (VexaAggregateModContainer* amods = vexa_type_get_amods(type)) {
    VexaSingleAggregateMod* cells = vexa_aggregate_mod_cells(amods);
    for (uint8_t i = 0; i < amods->count; i++)
      if (cells[i].required != optional) out->push_back(vexa_class_from_vexa_type_internal(cells[i].type));
    return true;
  }
  VexaCustomModContainer* cmods = vexa_type_get_cmods(type);
  if (!cmods) return true;
  VexaSingleCustomMod* cells = vexa_custom_mod_cells(cmods);
  for (uint8_t i = 0; i < cmods->count; i++) {
    if (cells[i].required == optional) continue;
    // The token is resolved against the container's own image, since a metadata token has a
    // meaning only within the module that holds it. A failed load ends the walk with false, and
    // `out` may by then hold the earlier classes, so a caller must not use the list after false.
    VexaClass* klass = vexa_class_get_checked(cmods->image, cells[i].token, error);
    if (!klass) return false;
    out->push_back(klass);
  }
  return true;
}

// The System.Type array of the modifiers, or null when there are none (or on
// any failure, which is dropped).
VexaObjectHandle type_array_from_modifiers(VexaType* type, bool optional, VexaError* error) {
  // `none` is a handle to a null object, not a null handle.
  VexaObjectHandle none = vexa_handle_new(nullptr, nullptr);
  if (!type || !type->has_cmods) return none;
  std::vector<VexaClass*> classes;
  // Modifier loading reports into a local error that is cleaned up here, so one class that cannot
  // be loaded makes the whole answer read as no modifiers, never as a partial list. Failures while
  // creating the array or its type objects go to the caller's `error` instead and do reach it.
  VexaError local;
  error_init(&local);
  if (!modifier_classes(type, optional, &classes, &local) || classes.empty()) {
    vexa_error_cleanup(&local);
    return none;
  }
  VexaObjectHandle array = vexa_array_new_handle(vexa_defaults.systemtype_class, classes.size(), error);
  if (!is_ok(error)) return none;
  for (size_t i = 0; i < classes.size(); i++) {
    VexaObjectHandle obj = vexa_type_get_object_handle(m_class_get_byval_arg(classes[i]), error);
    if (!is_ok(error)) return none;
    vexa_reflection_array_setref(array, i, *obj);
  }
  return array;
}

// The type argument at `position` (none for a negative one) of `type`.
VexaType* generic_argument(VexaType* type, int32_t position) {
  // A negative position asks for the type itself, so the icalls pass their argument on unchecked.
  // Otherwise it is a zero-based index into the class instantiation: for Dictionary<string, int>,
  // position 1 gives int. A type that is not a generic instance, or a position past the last
  // argument, trips an assertion instead of setting an error.
  if (position < 0) return type;
  vexa_assert_text(type->type == VEXA_TYPE_GENERICINST, "type->type == VEXA_TYPE_GENERICINST");
  VexaGenericInst* inst = type->data.generic_class->context.class_inst;
  vexa_assert_text((uint32_t)position < inst->type_argc, "genericArgumentPosition < inst->type_argc");
  return inst->type_argv[position];
}

// A property's type: the getter's return type, else the setter's last parameter.
VexaType* property_type(VexaProperty* prop) {
  // A setter takes its value after any index parameters, so one with (int index, string value) has
  // param_count 2 and yields params[1]. Null comes back when there is no accessor, or only a
  // setter without parameters; the property icall answers that with no modifiers.
  if (prop->get) return vexa_method_signature(prop->get)->ret;
  if (prop->set) {
    VexaMethodSignature* sig = vexa_method_signature(prop->set);
    return sig->param_count ? sig->params[sig->param_count - 1] : nullptr;
  }
  return nullptr;
}

}  // namespace

extern "C" {

VexaObject* ves_icall_System_Reflection_FieldInfo_GetTypeModifiers_raw(VexaObjectHandle field_obj, bool optional,
                                                                      int32_t generic_position) {
  return vexa_icall::with_handles<VexaObjectHandle>([&](VexaThreadInfo*, VexaError* error) {
    VexaClassField* field = reinterpret_cast<VexaReflectionField*>(*field_obj)->field;
    VexaType* type = vexa_field_get_type_checked(field, error);
    if (!type) return vexa_handle_new(nullptr, nullptr);
    return type_array_from_modifiers(generic_argument(type, generic_position), optional, error);
  });
}

VexaObjectHandle ves_icall_RuntimePropertyInfo_GetTypeModifiers(VexaObjectHandle property_obj, bool optional,
                                                                int32_t generic_position, VexaError* error) {
  VexaProperty* prop = reinterpret_cast<VexaReflectionProperty*>(*property_obj)->property;
  VexaType* type = property_type(prop);
  if (!type) return vexa_handle_new(nullptr, nullptr);
  return type_array_from_modifiers(generic_argument(type, generic_position), optional, error);
}

VexaObjectHandle ves_icall_RuntimeParameterInfo_GetTypeModifiers(VexaObjectHandle member, int32_t position,
                                                                 bool optional, int32_t generic_position,
                                                                 VexaError* error) {
  VexaObjectHandle none = vexa_handle_new(nullptr, nullptr);
  if (VEXA_HANDLE_IS_NULL(member)) {
    vexa_error_set_argument_null(error, "member", "Value cannot be null.");
    return none;
  }
  VexaClass* member_class = (*member)->vtable->klass;
  VexaMethod* method = nullptr;
  const char* name = m_class_get_name(member_class);
  // The member's kind is told by class name alone, so the image must be the core library's too:
  // another assembly may declare a class of the same name, and the casts below would then read its
  // fields as native pointers.
  if (m_class_get_image(member_class) == vexa_defaults.corlib &&
      (strcmp(name, "RuntimeMethodInfo") == 0 || strcmp(name, "RuntimeConstructorInfo") == 0)) {
    method = reinterpret_cast<VexaReflectionMethod*>(*member)->method;
  } else if (m_class_get_image(member_class) == vexa_defaults.corlib && strcmp(name, "RuntimePropertyInfo") == 0) {
    VexaProperty* prop = reinterpret_cast<VexaReflectionProperty*>(*member)->property;
    // For a property, `position` counts the parameters of the getter, or of the setter when there
    // is no getter.
    method = prop->get ? prop->get : prop->set;
  } else {
    char* full = vexa_type_get_full_name(member_class);
    vexa_error_set_not_supported(error, "Custom modifiers on a ParamInfo with member %s are not supported", full);
    vexaeg_g_free(full);
    return none;
  }
  if (!method) return none;
  VexaMethodSignature* sig = vexa_method_signature_checked(method, error);
  if (!sig) return none;
  VexaType* type = nullptr;
  // Here -1 means the return type and 0 the first parameter. Any other position outside the
  // signature gives no modifiers and no error.
  if (position == -1)
    type = sig->ret;
  else if (position >= 0 && position < sig->param_count)
    type = sig->params[position];
  else
    return none;
  return type_array_from_modifiers(generic_argument(type, generic_position), optional, error);
}

VexaObject* ves_icall_RuntimeType_GetFunctionPointerTypeModifiers_raw(VexaType* type, int32_t position,
                                                                      bool optional) {
  return vexa_icall::with_handles<VexaObjectHandle>([&](VexaThreadInfo*, VexaError* error) {
    vexa_assert_text(type->type == VEXA_TYPE_FNPTR, "type->type == VEXA_TYPE_FNPTR");
    VexaMethodSignature* sig = type->data.method;
    // Positions are shifted by one against the parameter icall: 0 is the return type and 1 the
    // first parameter. With two parameters, position 2 passes (2 > 1) and reads params[1], while 3
    // fails (2 > 2).
    vexa_assert_text(position >= 0 && sig->param_count > position - 1, "type->data.method->param_count > position - 1");
    VexaType* chosen = position == 0 ? sig->ret : sig->params[position - 1];
    return type_array_from_modifiers(chosen, optional, error);
  });
}

GPtrArray* ves_icall_RuntimeType_FunctionPointerReturnAndParameterTypes_raw(VexaType* type) {
  return vexa_icall::with_handles<GPtrArray*>([&](VexaThreadInfo*, VexaError*) {
    VexaMethodSignature* sig = type->data.method;
    // One slot more than the parameters, for the return type, which must come first. The entries
    // are the signature's own VexaType pointers, not copies.
    GPtrArray* list = vexaeg_g_ptr_array_sized_new((uint32_t)sig->param_count + 1);
    vexaeg_g_ptr_array_add(list, sig->ret);
    for (uint16_t i = 0; i < sig->param_count; i++) vexaeg_g_ptr_array_add(list, sig->params[i]);
    return list;
  });
}

}  // extern "C"
