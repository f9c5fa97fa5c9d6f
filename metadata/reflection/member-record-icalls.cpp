// The core library's questions about one member: field reads and writes
// through reflection, a field's constant, type and declaring type; member
// objects for field, property and event handles; the method, property and
// event records the core library declares; a method's name and generic
// arguments and definition.
#include <string.h>

#include "metadata/loader/element-types.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/loader/metadata-search.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/image/image.h"
#include "metadata/types/method-queries.h"
#include "metadata/reflection/custom-attr-reflection.h"
#include "metadata/reflection/custom-attr-lists.h"
#include "metadata/services/icalls-environment.h"
#include "metadata/reflection/reflection-icalls.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/type-initializer.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/reflection/type-query-internal.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"
#include "utils/assert-text.h"

// The core library's System.Reflection.VexaMethodInfo, PropertyInfo record
// (VexaPropertyInfo) and EventInfo record (VexaEventInfo).
struct VexaMethodInfoRecord {
  // Receives `method->klass`, the class the method belongs to. The class that the method was
  // reflected through is not part of this record.
  VexaObject* parent;
  VexaObject* ret;
  uint32_t attrs;
  uint32_t implattrs;
  uint32_t callconv;
};
// The core library reads these fields by position, so their order and widths must stay in step
// with its declaration. `parent` takes the reflected type, not the declaring one. Only the fields
// asked for in `req_info` are written; the others keep what the caller put there.
struct VexaPropertyInfoRecord {
  VexaObject* parent;
  VexaObject* declaring_type;
  VexaObject* name;
  VexaObject* get;
  VexaObject* set;
  uint32_t attrs;
};
// The two types stand the other way round than in the property record: the declaring type comes
// first here, the reflected type second. `other_methods` is written only for an event that has a
// list of other methods.
struct VexaEventInfoRecord {
  VexaObject* declaring_type;
  VexaObject* reflected_type;
  VexaObject* name;
  VexaObject* add_method;
  VexaObject* remove_method;
  VexaObject* raise_method;
  uint32_t attrs;
  VexaObject* other_methods;
};

namespace {

// Bit 16 lies above the two bytes that metadata gives to property and event flags, so masking it
// out loses no real attribute: 0x10200 is reported as 0x200.
constexpr uint32_t kUpdateMarker = 0x10000;

// Bits of `req_info`, which can be combined: 0x21 asks for the name and the attributes and leaves
// the rest of the record alone. The caller passes these numbers, so they can't be changed on this
// side only.
enum : uint32_t {
  kPInfoAttributes = 1,
  kPInfoGetMethod = 2,
  kPInfoSetMethod = 4,
  kPInfoReflectedType = 8,
  kPInfoDeclaringType = 0x10,
  kPInfoName = 0x20,
};

// The slots lie in records reached by a bare address, with no owning object at hand, so the
// barrier that needs just the address is used. Write references into the records through this
// function, not by plain assignment, so that the collector learns of them.
void store_ref(VexaObject** slot, VexaObject* value) { vexa_gc_wbarrier_generic_store_internal(slot, value); }

// The store_ helpers share one contract: true means that the slot was written, false that `error`
// is set and the slot was left as it was. Callers can therefore chain them with || and stop at the
// first failure.
bool store_type(VexaObject** slot, VexaClass* klass, VexaError* error) {
  VexaObjectHandle obj = vexa_type_get_object_handle(m_class_get_byval_arg(klass), error);
  if (!is_ok(error)) return false;
  store_ref(slot, *obj);
  return true;
}

// A null `method` is a normal case, such as a property without a setter: it stores null and
// succeeds. `refclass` becomes the reflected class of the new method object.
bool store_method(VexaObject** slot, VexaMethod* method, VexaClass* refclass, VexaError* error) {
  if (!method) {
    store_ref(slot, nullptr);
    return true;
  }
  VexaObjectHandle obj = vexa_method_get_object_handle(method, refclass, error);
  if (!is_ok(error)) return false;
  store_ref(slot, *obj);
  return true;
}

bool store_string(VexaObject** slot, const char* text, VexaError* error) {
  VexaObjectHandle str = vexa_string_new_handle(text, error);
  if (!is_ok(error)) return false;
  store_ref(slot, *str);
  return true;
}

// Whether `declaring` is `klass` or one of its parents (the runtime's depth test).
bool is_declared_in_hierarchy(VexaClass* declaring, VexaClass* klass) {
  // The commonest answer needs no supertype table, so it comes before the set-up calls.
  if (declaring == klass) return true;
  // `idepth` and `supertypes` are filled in by these calls, so both must come before the
  // comparison below.
  vexa_class_setup_supertypes(klass);
  vexa_class_setup_supertypes(declaring);
  // Depth counts from 1 at the root, and a class's table holds its ancestor of depth d at index d
  // - 1. With Object at 1, Base at 2 and Derived at 3, asking whether Base is above Derived
  // compares Derived's entry 1 with Base. A deeper `declaring` can't be an ancestor, and this test
  // also keeps the index inside the table.
  if (declaring->idepth > klass->idepth) return false;
  VexaClass** supertypes = klass->supertypes.load(std::memory_order_acquire);
  return supertypes && supertypes[declaring->idepth - 1] == declaring;
}

// Picks the class that a member object made from a handle is reflected through. Without a type it
// is the declaring class. A type that neither is nor derives from the declaring class gives null,
// which the callers turn into a null member object without setting an error.
VexaClass* reflected_class(VexaClass* declaring, VexaType* type) {
  if (!type) return declaring;
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  return is_declared_in_hierarchy(declaring, klass) ? klass : nullptr;
}

// Whether a property accessor is seen through the reflected class.
VexaMethod* visible_accessor(VexaMethod* accessor, VexaClass* refclass) {
  if (!accessor) return nullptr;
  // A private accessor counts only when the property is reflected through the very class that
  // declares the accessor. If Base has a private setter, the property seen through Derived reports
  // no setter, while through Base it reports one.
  if ((accessor->flags & VEXA_METHOD_ATTR_ACCESS_MASK) == VEXA_METHOD_ATTR_PRIVATE && accessor->klass != refclass)
    return nullptr;
  return accessor;
}

// A generic instance is a value or a reference as its definition is; a
// pointer is read and written as a boxed pointer-sized value.
bool is_value_kind(VexaType* type) {
  if (type->type == VEXA_TYPE_GENERICINST)
    return vexa_class_is_valuetype(type->data.generic_class->container_class) != 0;
  return type->type == VEXA_TYPE_PTR || vexa_element_as_object(type->type) == VEXA_ELEMENT_AS_BOXED;
}

// Together with is_value_kind this need not cover every type: where both answer false,
// ves_icall_RuntimeFieldInfo_SetValueInternal refuses the write as not supported.
bool is_reference_kind(VexaType* type) {
  if (type->type == VEXA_TYPE_GENERICINST)
    return !vexa_class_is_valuetype(type->data.generic_class->container_class);
  return vexa_element_as_object(type->type) == VEXA_ELEMENT_AS_REFERENCE;
}

}  // namespace

extern "C" {

// Fields.

VexaObject* ves_icall_RuntimeFieldInfo_GetValueInternal_raw(VexaObjectHandle field_obj, VexaObjectHandle obj) {
  return vexa_icall::with_handles<VexaObjectHandle>([&](VexaThreadInfo* info, VexaError* error) {
    VexaClassField* field = reinterpret_cast<VexaReflectionField*>(*field_obj)->field;
    // The getter hands back a raw object pointer, so it goes into a handle straight away, before
    // other work could let the collector move the object.
    VexaObject* value = vexa_field_get_value_object_checked(field, vexa_handle_get(obj), error);
    return vexa_handle_new(value, info);
  });
}

// Works in two stages. First `value` is turned into the payload that the field writers expect: the
// address of the unboxed data for a value kind, the reference itself for a reference kind. Then
// the payload is written to static or instance storage. The early returns all come before anything
// is pinned, so they have nothing to release.
void ves_icall_RuntimeFieldInfo_SetValueInternal(VexaObjectHandle field_obj, VexaObjectHandle obj,
                                                 VexaObjectHandle value, VexaError* error) {
  VexaClassField* field = reinterpret_cast<VexaReflectionField*>(*field_obj)->field;
  VexaType* type = vexa_field_get_type_checked(field, error);
  if (!type) return;
  VexaClass* field_class = vexa_class_from_vexa_type_internal(type);
  void* payload = nullptr;
  VexaGCHandle pin = 0;
  if (type->byref__) {
    payload = nullptr;
  } else if (is_value_kind(type)) {
    // A null `value` for a value-kind field is let through with a null payload, and the field
    // writer deals with it.
    if (!VEXA_HANDLE_IS_NULL(value)) {
      VexaClass* vclass = (*value)->vtable->klass;
      // This asks only whether the object is of a value type, not whether it is of the field's
      // type. A string offered for an Int32 field is refused here; matching one value type to
      // another is up to the caller.
      if (!vexa_class_is_valuetype(vclass)) {
        vexa_error_set_argument_format(error, field->name, "Object of type '%s' cannot be converted to type '%s'.",
                                       m_class_get_name(vclass), m_class_get_name(field_class));
        return;
      }
      // The payload points into the boxed object. The pin keeps that address valid through the
      // class initialization below, which can run managed code and start a collection.
      payload = vexa_object_handle_pin_unbox(value, &pin);
    }
  } else if (is_reference_kind(type)) {
    // The field writers take a reference itself, not its address.
    payload = vexa_handle_get(value);
  } else {
    vexa_error_set_not_supported(error, "Setting a field of this type through reflection is not supported.");
    return;
  }
  if (vexa_field_get_flags(field) & VEXA_FIELD_ATTR_STATIC) {
    // Static storage belongs to the vtable, and the type initializer has to run before the write,
    // or it could later overwrite the new value with the field's initial one. If either step
    // fails, `error` is set and nothing is written.
    VexaVTable* vtable = vexa_class_vtable_checked(vexa_field_get_parent(field), error);
    if (vtable && vexa_runtime_class_init_full(vtable, error)) vexa_field_static_set_value_internal(vtable, field, payload);
  } else if (VEXA_HANDLE_IS_NULL(obj)) {
    vexa_error_set_argument_null(error, "obj", "Non-static field requires a target");
  } else {
    vexa_field_set_value_internal(*obj, field, payload);
  }
  // Each path after the pin was taken ends here, the one with the missing target included. `pin`
  // is still 0 when nothing was unboxed.
  if (pin) vexa_gchandle_free(pin);
}

VexaObjectHandle ves_icall_RuntimeFieldInfo_GetRawConstantValue(VexaObjectHandle field_obj, VexaError* error) {
  VexaClassField* field = reinterpret_cast<VexaReflectionField*>(*field_obj)->field;
  VexaObjectHandle none = vexa_handle_new(nullptr, nullptr);
  VexaClass* parent = vexa_field_get_parent(field);
  vexa_class_init_internal(parent);
  VexaType* type = vexa_field_get_type_checked(field, error);
  if (!type) return none;
  // A field without a constant is reported as an invalid operation, not as a null result, since
  // null is itself a possible constant.
  if (!(vexa_field_get_flags(field) & VEXA_FIELD_ATTR_HAS_DEFAULT)) {
    vexa_error_set_invalid_operation(error, nullptr);
    return none;
  }
  int def_type = 0;
  const char* blob = vexa_class_get_field_default_value(field, &def_type);
  if (!blob || def_type == 0) {
    vexa_error_set_invalid_operation(error, nullptr);
    return none;
  }
  // The constant is described by its own stored type, not by the field's. An enum field whose
  // constant is stored as Int32 3 therefore comes back as a boxed Int32 3, not as the enum.
  VexaType constant{};
  constant.type = (uint32_t)def_type;
  // Metadata marks a null reference constant with the class element type, which names no
  // particular class, so it is read as a plain object.
  if (def_type == VEXA_TYPE_CLASS) {
    constant.type = VEXA_TYPE_OBJECT;
  } else if (def_type != VEXA_TYPE_STRING) {
    // The half-built type is used to look up its own class, so `constant.type` must be set first:
    // the Int32 element type gives the Int32 class. A string needs no class here.
    constant.data.klass = vexa_class_from_vexa_type_internal(&constant);
  }
  return vexa_get_object_from_blob(&constant, blob, vexa_handle_new(nullptr, nullptr), error);
}

VexaObjectHandle ves_icall_System_Reflection_FieldInfo_internal_from_handle_type(VexaClassField* field, VexaType* type,
                                                                                 VexaError* error) {
  vexa_assert_text(field != nullptr, "handle");
  VexaClass* klass = reflected_class(vexa_field_get_parent(field), type);
  if (!klass) return vexa_handle_new(nullptr, nullptr);
  return vexa_field_get_object_handle(klass, field, error);
}

VexaObject* ves_icall_RuntimeFieldInfo_ResolveType_raw(VexaObjectHandle field_obj) {
  return vexa_icall::with_handles<VexaObjectHandle>([&](VexaThreadInfo*, VexaError* error) {
    VexaClassField* field = reinterpret_cast<VexaReflectionField*>(*field_obj)->field;
    VexaType* type = vexa_field_get_type_checked(field, error);
    if (!type) return vexa_handle_new(nullptr, nullptr);
    return vexa_type_get_object_handle(type, error);
  });
}

// Answers two questions about one field. For a field of Base that was obtained through Derived,
// `declaring` true gives Base and false gives Derived.
VexaObject* ves_icall_RuntimeFieldInfo_GetParentType_raw(VexaObjectHandle field_obj, bool declaring) {
  return vexa_icall::with_handles<VexaObjectHandle>([&](VexaThreadInfo*, VexaError* error) {
    auto* rfield = reinterpret_cast<VexaReflectionField*>(*field_obj);
    VexaClass* klass = declaring ? vexa_field_get_parent(rfield->field) : rfield->klass;
    return vexa_type_get_object_handle(m_class_get_byval_arg(klass), error);
  });
}

// Properties and events.

VexaObjectHandle ves_icall_System_Reflection_RuntimePropertyInfo_internal_from_handle_type(VexaProperty* property,
                                                                                           VexaType* type,
                                                                                           VexaError* error) {
  vexa_assert_text(property != nullptr, "handle");
  VexaClass* klass = reflected_class(property->parent, type);
  if (!klass) return vexa_handle_new(nullptr, nullptr);
  return vexa_property_get_object_handle(klass, property, error);
}

VexaObjectHandle ves_icall_System_Reflection_EventInfo_internal_from_handle_type(VexaEvent* event, VexaType* type,
                                                                                 VexaError* error) {
  vexa_assert_text(event != nullptr, "handle");
  VexaClass* klass = reflected_class(event->parent, type);
  if (!klass) return vexa_handle_new(nullptr, nullptr);
  return vexa_event_get_object_handle(klass, event, error);
}

// Fills only what `req_info` asks for and stops at the first failure. Fields stored before that
// stay stored, so the record means something only when `error` is clear.
void ves_icall_RuntimePropertyInfo_get_property_info(VexaObjectHandle property_obj, VexaPropertyInfoRecord* info,
                                                     uint32_t req_info, VexaError* error) {
  auto* rprop = reinterpret_cast<VexaReflectionProperty*>(*property_obj);
  // The reflected class has two uses below: it decides whether a private accessor is shown, and it
  // becomes the reflected class of the accessor's method object.
  VexaClass* refclass = rprop->klass;
  VexaProperty* prop = rprop->property;
  if ((req_info & kPInfoReflectedType) && !store_type(&info->parent, refclass, error)) return;
  if ((req_info & kPInfoDeclaringType) && !store_type(&info->declaring_type, prop->parent, error)) return;
  if ((req_info & kPInfoName) && !store_string(&info->name, prop->name, error)) return;
  if (req_info & kPInfoAttributes) info->attrs = prop->attrs & ~kUpdateMarker;
  if ((req_info & kPInfoGetMethod) && !store_method(&info->get, visible_accessor(prop->get, refclass), refclass, error))
    return;
  // The result can be ignored because this is the last step; a failure is still left in `error`.
  if (req_info & kPInfoSetMethod) store_method(&info->set, visible_accessor(prop->set, refclass), refclass, error);
}

// Unlike the property query there is no request mask, so all parts are filled each time. The
// accessors also don't pass through visible_accessor: a private add method inherited from a parent
// is still reported.
void ves_icall_RuntimeEventInfo_get_event_info(VexaObjectHandle event_obj, VexaEventInfoRecord* info,
                                               VexaError* error) {
  auto* revent = reinterpret_cast<VexaReflectionEvent*>(*event_obj);
  VexaClass* refclass = revent->klass;
  VexaEvent* event = revent->event;
  if (!store_type(&info->declaring_type, event->parent, error) || !store_type(&info->reflected_type, refclass, error) ||
      !store_string(&info->name, event->name, error))
    return;
  info->attrs = event->attrs & ~kUpdateMarker;
  if (!store_method(&info->add_method, event->add, refclass, error) ||
      !store_method(&info->remove_method, event->remove, refclass, error) ||
      !store_method(&info->raise_method, event->raise, refclass, error))
    return;
  // The list ends with a null entry. It is counted first because the managed array needs its
  // length when it is created.
  if (!event->other) return;
  uint32_t count = 0;
  while (event->other[count]) count++;
  VexaObjectHandle array = vexa_array_new_handle(vexa_defaults.method_info_class, count, error);
  if (!is_ok(error)) return;
  for (uint32_t i = 0; i < count; i++) {
    // These methods are given no reflected class, while the add, remove and raise methods above
    // get `refclass`.
    VexaObjectHandle obj = vexa_method_get_object_handle(event->other[i], nullptr, error);
    if (!is_ok(error)) return;
    vexa_reflection_array_setref(array, i, *obj);
  }
  // The array is put into the record only once it is complete, so a failure in the loop leaves
  // `other_methods` untouched instead of half filled.
  store_ref(&info->other_methods, *array);
}

// Methods.

int32_t ves_icall_get_method_attributes(VexaMethod* method) { return method->flags; }

void ves_icall_get_method_info(VexaMethod* method, VexaMethodInfoRecord* info, VexaError* error) {
  // The signature is loaded before anything is stored, so a method whose signature fails to load
  // leaves the whole record unwritten.
  VexaMethodSignature* sig = vexa_method_signature_checked(method, error);
  if (!sig) return;
  if (!store_type(&info->parent, method->klass, error)) return;
  VexaObjectHandle ret = vexa_type_get_object_handle(sig->ret, error);
  if (!is_ok(error)) return;
  store_ref(&info->ret, *ret);
  info->attrs = method->flags;
  info->implattrs = method->iflags;
  // The result uses the values of System.Reflection.CallingConventions: Standard 1, VarArgs 2,
  // HasThis 0x20 and ExplicitThis 0x40. An ordinary instance method gives 1 | 0x20 = 0x21, an
  // ordinary static one 1. A signature with a sentinel position counts as VarArgs whatever its
  // convention field says.
  uint32_t callconv = (sig->call_convention == 5 || sig->sentinelpos >= 0) ? 2 : 1;
  if (sig->hasthis) callconv |= 0x20;
  if (sig->explicit_this) callconv |= 0x40;
  info->callconv = callconv;
}

VexaObject* ves_icall_RuntimeMethodInfo_get_name_raw(VexaObjectHandle method_obj) {
  return vexa_icall::with_handles<VexaObjectHandle>([&](VexaThreadInfo*, VexaError* error) {
    auto* rmethod = reinterpret_cast<VexaReflectionMethod*>(*method_obj);
    VexaObjectHandle name = vexa_string_new_handle(rmethod->method->name, error);
    // The string is also kept in the method object's own name field, but only if it was created
    // without an error.
    if (is_ok(error)) store_ref(reinterpret_cast<VexaObject**>(&rmethod->name), *name);
    return name;
  });
}

bool ves_icall_RuntimeMethodInfo_get_IsGenericMethod_raw(VexaObjectHandle method_obj) {
  return vexa_icall::with_handles<bool>([&](VexaThreadInfo*, VexaError* error) {
    VexaMethodSignature* sig =
        vexa_method_signature_checked(reinterpret_cast<VexaReflectionMethod*>(*method_obj)->method, error);
    // A signature that can't be loaded answers false, with the reason in `error`. The answer comes
    // from the signature's parameter count, whereas the query for a definition tests a bit of the
    // method itself.
    return sig && sig->generic_param_count > 0;
  });
}

bool ves_icall_RuntimeMethodInfo_get_IsGenericMethodDefinition_raw(VexaObjectHandle method_obj) {
  return vexa_icall::with_handles<bool>([&](VexaThreadInfo*, VexaError*) {
    return vexa_method_has_bit(reinterpret_cast<VexaReflectionMethod*>(*method_obj)->method, VEXA_METHOD_IS_GENERIC);
  });
}

// An instantiated generic method yields its actual arguments, a definition its own type
// parameters: M<int, string> gives int and string, M<T, U> gives T and U. A method that isn't
// generic gives an empty array, not null.
VexaObjectHandle ves_icall_RuntimeMethodInfo_GetGenericArguments(VexaObjectHandle method_obj, VexaError* error) {
  VexaMethod* method = reinterpret_cast<VexaReflectionMethod*>(*method_obj)->method;
  VexaObjectHandle none = vexa_handle_new(nullptr, nullptr);
  if (vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED)) {
    VexaGenericInst* inst = reinterpret_cast<VexaMethodInflated*>(method)->context.method_inst;
    // A method can be inflated through its class alone, as List<int>.Add is. It has no method
    // arguments of its own and goes on to the signature path below.
    if (inst) {
      VexaObjectHandle array = vexa_array_new_handle(vexa_defaults.systemtype_class, inst->type_argc, error);
      // The loop condition also covers a failed array allocation, which is not checked separately
      // above: with an error set the body never runs.
      for (uint32_t i = 0; is_ok(error) && i < inst->type_argc; i++) {
        VexaObjectHandle t = vexa_type_get_object_handle(inst->type_argv[i], error);
        if (is_ok(error)) vexa_reflection_array_setref(array, i, *t);
      }
      return is_ok(error) ? array : none;
    }
  }
  VexaMethodSignature* sig = vexa_method_signature_checked(method, error);
  if (!sig) return none;
  uint32_t count = sig->generic_param_count;
  VexaObjectHandle array = vexa_array_new_handle(vexa_defaults.systemtype_class, count, error);
  if (!is_ok(error)) return none;
  VexaGenericContainer* container = vexa_method_get_generic_container(method);
  // The array's length comes from the signature and the parameters from the container. Both limit
  // the index, and without a container the elements stay null.
  for (uint32_t i = 0; container && i < count && i < container->type_argc; i++) {
    VexaClass* pclass = vexa_class_create_generic_parameter(&container->type_params[i]);
    VexaObjectHandle t = vexa_type_get_object_handle(m_class_get_byval_arg(pclass), error);
    if (!is_ok(error)) return none;
    vexa_reflection_array_setref(array, i, *t);
  }
  return array;
}

VexaObjectHandle ves_icall_RuntimeMethodInfo_GetGenericMethodDefinition(VexaObjectHandle method_obj, VexaError* error) {
  VexaMethod* method = reinterpret_cast<VexaReflectionMethod*>(*method_obj)->method;
  // A definition is its own definition, so the caller gets the same object back.
  if (vexa_method_has_bit(method, VEXA_METHOD_IS_GENERIC)) return method_obj;
  if (!vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED)) return vexa_handle_new(nullptr, nullptr);
  auto* inflated = reinterpret_cast<VexaMethodInflated*>(method);
  VexaMethod* declaring = inflated->declaring;
  // A method that was inflated only through its class has a non-generic declaring method, and so
  // no generic definition.
  if (!vexa_method_has_bit(declaring, VEXA_METHOD_IS_GENERIC)) return vexa_handle_new(nullptr, nullptr);
  // The definition has to stay inside the same generic class instance: for C<int>.M<string> it is
  // C<int>.M<T>, not C<T>.M<T>. The method is inflated again with the class arguments only; the
  // method arguments in `context` stay null, which keeps T open.
  if (inflated->context.class_inst) {
    VexaGenericContext context{};
    context.class_inst = inflated->context.class_inst;
    declaring = vexa_class_inflate_generic_method_full_checked(declaring, method->klass, &context, error);
    if (!declaring) return vexa_handle_new(nullptr, nullptr);
  }
  return vexa_method_get_object_handle(declaring, nullptr, error);
}

// Fields through typed references, field offsets and property defaults.

VexaObjectHandle ves_icall_System_RuntimeFieldHandle_GetValueDirect(VexaObjectHandle field_obj, VexaObjectHandle,
                                                                   VexaTypedRef* tref, VexaObjectHandle,
                                                                   VexaError* error) {
  VexaClassField* field = reinterpret_cast<VexaReflectionField*>(*field_obj)->field;
  VexaClass* parent = vexa_field_get_parent(field);
  VexaType* type = vexa_field_get_type_checked(field, error);
  if (!type) return vexa_handle_new(nullptr, nullptr);
  // An instance field of a value type is read in place, through the address in the typed
  // reference. Static fields and fields of classes take the object path at the end.
  if (vexa_class_is_valuetype(parent) && !(vexa_field_get_flags(field) & VEXA_FIELD_ATTR_STATIC)) {
    vexa_class_setup_fields(parent);
    // Field offsets are counted from the start of a boxed object, header included, but the typed
    // reference points at the bare data. With a 16-byte header, a field at offset 20 lies 4 bytes
    // into the data.
    void* addr = static_cast<char*>(tref->value) + field->offset - (int32_t)sizeof(VexaObject);
    VexaClass* fclass = vexa_class_from_vexa_type_internal(type);
    // A reference is loaded from the field and returned as it is. Pointers are not value types
    // either, but they have to be boxed, so they are kept out of this branch.
    if (!vexa_class_is_valuetype(fclass) && type->type != VEXA_TYPE_PTR && type->type != VEXA_TYPE_FNPTR)
      return vexa_handle_new(*static_cast<VexaObject**>(addr), nullptr);
    return vexa_value_box_handle(fclass, addr, error);
  }
  VexaObjectHandle obj = vexa_typed_reference_to_object(tref, error);
  if (!is_ok(error)) return vexa_handle_new(nullptr, nullptr);
  return vexa_handle_new(vexa_field_get_value_object_checked(field, vexa_handle_get(obj), error), nullptr);
}

void ves_icall_System_RuntimeFieldHandle_SetValueDirect(VexaObjectHandle field_obj, VexaObjectHandle,
                                                       VexaTypedRef* tref, VexaObjectHandle value, VexaObjectHandle,
                                                       VexaError* error) {
  vexa_assert_text(tref != nullptr, "obj");
  VexaClassField* field = reinterpret_cast<VexaReflectionField*>(*field_obj)->field;
  VexaClass* parent = vexa_field_get_parent(field);
  // Sets up the field layout before `offset` is used below.
  vexa_class_setup_fields(parent);
  VexaType* type = vexa_field_get_type_checked(field, error);
  if (!type) return;
  // For a value type the write must reach the caller's own storage through `tref->value`. Going
  // through an object would change a boxed copy instead.
  if (vexa_class_is_valuetype(parent) && !(vexa_field_get_flags(field) & VEXA_FIELD_ATTR_STATIC)) {
    void* addr = static_cast<char*>(tref->value) + field->offset - (int32_t)sizeof(VexaObject);
    VexaClass* fclass = vexa_class_from_vexa_type_internal(type);
    if (!vexa_class_is_valuetype(fclass)) {
      vexa_copy_value(type, addr, vexa_handle_get(value), false);
      return;
    }
    // A null value stores the zero value.
    if (VEXA_HANDLE_IS_NULL(value)) {
      memset(addr, 0, (size_t)vexa_class_value_size(fclass, nullptr));
      return;
    }
    // The pin holds the boxed source still while its data is copied. `value` is known to be
    // non-null here, so the handle can be freed without a test.
    VexaGCHandle pin = 0;
    void* payload = vexa_object_handle_pin_unbox(value, &pin);
    vexa_value_copy_internal(addr, payload, fclass);
    vexa_gchandle_free(pin);
    return;
  }
  VexaObjectHandle obj = vexa_typed_reference_to_object(tref, error);
  if (!is_ok(error)) return;
  // Static fields and fields of classes follow the same rules as an ordinary reflection write,
  // type initializer and value checks included.
  ves_icall_RuntimeFieldInfo_SetValueInternal(field_obj, obj, value, error);
}

int32_t ves_icall_RuntimeFieldInfo_GetFieldOffset_raw(VexaObjectHandle field_obj) {
  return vexa_icall::with_handles<int32_t>([&](VexaThreadInfo*, VexaError*) {
    VexaClassField* field = reinterpret_cast<VexaReflectionField*>(*field_obj)->field;
    VexaClass* parent = vexa_field_get_parent(field);
    vexa_class_setup_fields(parent);
    // A field added by an update is not accepted here, and the class's field layout must be
    // complete. Both conditions are asserted because the method has no error result for them.
    vexa_assert_text(!vexa_field_is_from_update(field), "!m_field_is_from_update (class_field)");
    vexa_assert_text(vexa_class_test_flag2(parent, VEXA_CLASS_FIELDS_INITED),
                     "m_class_is_fields_inited (m_field_get_parent (field))");
    // The caller gets the offset within the data, without the object header: with a 16-byte
    // header, a field stored at offset 24 is reported at 8.
    return field->offset - (int32_t)sizeof(VexaObject);
  });
}

VexaObjectHandle ves_icall_property_info_get_default_value(VexaObjectHandle property_obj, VexaError* error) {
  VexaProperty* prop = reinterpret_cast<VexaReflectionProperty*>(*property_obj)->property;
  VexaObjectHandle none = vexa_handle_new(nullptr, nullptr);
  VexaType* type = nullptr;
  // The property's type is taken from its accessors: the getter's return type or, without a
  // getter, the setter's last parameter. Index parameters come before the value, so for an indexer
  // set as (int, string) the type is params[1], string.
  if (prop->get) {
    type = vexa_method_signature(prop->get)->ret;
  } else if (prop->set) {
    VexaMethodSignature* sig = vexa_method_signature(prop->set);
    if (sig->param_count) type = sig->params[sig->param_count - 1];
  }
  vexa_class_init_internal(prop->parent);
  if (!(prop->attrs & VEXA_PROPERTY_ATTR_HAS_DEFAULT) || !type) {
    vexa_error_set_invalid_operation(error, nullptr);
    return none;
  }
  int def_type = 0;
  const char* blob = vexa_class_get_property_default_value(prop, &def_type);
  if (!blob) {
    vexa_error_set_invalid_operation(error, nullptr);
    return none;
  }
  VexaClass* tclass = vexa_class_from_vexa_type_internal(type);
  VexaType constant{};
  // The constant's type is chosen in three ways. A null reference constant is read as object. For
  // an enum property the enum class is used, so the result is the enum and not its underlying
  // number, unlike a field's raw constant. Otherwise the stored element type is combined with the
  // property's class.
  if (def_type == VEXA_TYPE_CLASS) {
    constant = *m_class_get_byval_arg(vexa_defaults.object_class);
  } else if (m_class_is_enumtype(tclass)) {
    constant.type = VEXA_TYPE_VALUETYPE;
    constant.data.klass = tclass;
  } else {
    constant.type = (uint32_t)def_type;
    constant.data.klass = tclass;
  }
  return vexa_get_object_from_blob(&constant, blob, vexa_handle_new(nullptr, nullptr), error);
}

// Methods: the base definition and the class constructor.

VexaObject* ves_icall_RuntimeMethodInfo_get_base_method_raw(VexaObjectHandle method_obj, bool definition) {
  return vexa_icall::with_handles<VexaObjectHandle>([&](VexaThreadInfo*, VexaError* error) {
    auto* rmethod = reinterpret_cast<VexaReflectionMethod*>(*method_obj);
    VexaMethod* method = rmethod->method;
    VexaMethod* base = vexa_method_get_base_method(method, definition, error);
    if (!base) return vexa_handle_new(nullptr, nullptr);
    // Without a reflected type `refclass` is null, which can't equal the method's class, so the
    // shortcut below is not taken.
    VexaClass* refclass = rmethod->reftype ? vexa_class_from_vexa_type_internal(
                                                 reinterpret_cast<VexaReflectionType*>(rmethod->reftype)->type)
                                           : nullptr;
    // The caller's object is reused only if the method is its own base and was reflected through
    // its own class. Had it been reflected through a derived class, returning it would carry that
    // class along.
    if (base == method && refclass == method->klass) return method_obj;
    return vexa_method_get_object_handle(base, nullptr, error);
  });
}

void ves_icall_InvokeClassConstructor_raw(VexaType* type) {
  vexa_icall::with_handles<void>([&](VexaThreadInfo*, VexaError* error) {
    // The initializer runs through the class's vtable, so the vtable must be obtained first. If
    // that fails, nothing is run and the reason is in `error`.
    VexaVTable* vtable = vexa_class_vtable_checked(vexa_class_from_vexa_type_internal(type), error);
    if (vtable) vexa_runtime_class_init_full(vtable, error);
  });
}

// Custom attributes: whether an owner has one of a class.

bool ves_icall_VexaCustomAttrs_IsDefinedInternal_raw(VexaObjectHandle obj, VexaType* attr_type) {
  return vexa_icall::with_handles<bool>([&](VexaThreadInfo*, VexaError* error) {
    VexaClass* attr_class = vexa_class_from_vexa_type_internal(attr_type);
    if (!vexa_class_init_checked(attr_class, error)) {
      // Initialization can fail without filling `error`, when the failure is recorded on the
      // class. It is copied over here so that false isn't taken for a plain "not defined".
      if (is_ok(error)) vexa_error_set_for_class_failure(error, attr_class);
      return false;
    }
    VexaCustomAttrInfo* info = vexa_reflection_get_custom_attrs_info_checked(obj, error, false);
    // Null can mean that the owner has no attributes or that reading them failed; only `error`
    // tells the two apart.
    if (!info) return false;
    bool found = vexa_custom_attrs_has_attr(info, attr_class);
    vexa_custom_attrs_free(info);
    return found;
  });
}

// Platform-invoke data: the flags, entry point and library of the method's
// ImplMap row (both names null without a row).
void ves_icall_RuntimeMethodInfo_GetPInvoke(VexaObjectHandle method_obj, int32_t* flags, VexaObject** entry_point,
                                            VexaObject** dll_name, VexaError* error) {
  VexaMethod* method = reinterpret_cast<VexaReflectionMethod*>(*method_obj)->method;
  VexaImage* image = method->klass->image;
  if (vexa_image_is_dynamic(image)) {
    // Emitted methods keep no platform-invoke record to read back.
    vexa_error_set_argument(error, "method", "System.Refleciton.Emit method with invalid pinvoke information");
    return;
  }
  // For a method that isn't a platform invoke the outputs are left as the caller set them, without
  // an error. This test also has to come before the cast below, since only platform-invoke methods
  // have the larger record.
  if (!(method->flags & VEXA_METHOD_ATTR_PINVOKE_IMPL)) return;
  auto* piinfo = reinterpret_cast<VexaMethodPInvoke*>(method);
  // Method indexes count from 1 and the lookup takes a row counted from 0. Its result counts from
  // 1 again, with 0 for no row: method 7 is looked up as 6, and a result of 3 is decoded as row 2.
  uint32_t row = vexa_metadata_implmap_from_method(image, vexa_method_get_index(method) - 1);
  if (row == 0 || row > vexa_image_get_table_rows(image, VEXA_TABLE_IMPLMAP)) return;
  uint32_t cols[VEXA_IMPLMAP_SIZE];
  if (!vexa_metadata_decode_row_checked(image, vexa_image_get_table_info(image, VEXA_TABLE_IMPLMAP), (int)row - 1,
                                        cols, VEXA_IMPLMAP_SIZE, error))
    return;
  // The flags are also written to the runtime's own method record, not just returned.
  piinfo->piflags = (uint16_t)cols[VEXA_IMPLMAP_FLAGS];
  *flags = piinfo->piflags;
  const char* entry = vexa_metadata_string_heap(image, cols[VEXA_IMPLMAP_NAME]);
  // The scope is a ModuleRef row counted from 1. With 0 or a row past the end of the table
  // `library` stays null and `dll_name` is not written.
  uint32_t scope = cols[VEXA_IMPLMAP_SCOPE];
  const char* library = nullptr;
  if (scope > 0 && scope <= vexa_image_get_table_rows(image, VEXA_TABLE_MODULEREF))
    library = vexa_metadata_string_heap(
        image, vexa_metadata_decode_table_row_col(image, VEXA_TABLE_MODULEREF, (int)scope - 1, VEXA_MODULEREF_NAME));
  if (entry) {
    VexaObjectHandle str = vexa_string_new_handle(entry, error);
    if (!is_ok(error)) return;
    *entry_point = *str;
  }
  if (library) {
    VexaObjectHandle str = vexa_string_new_handle(library, error);
    if (!is_ok(error)) return;
    *dll_name = *str;
  }
}

}  // extern "C"
