// The custom attributes of reflection objects.
//
// Each kind of reflection object (types, members, parameters, assemblies,
// modules) and each builder names one owner; its list comes from metadata
// rows, from the list stored for an emitted owner, or from the builder's
// attribute builders. GetCustomAttributes constructs the list's attributes;
// CustomAttributeData hands out the blobs, whose arguments are decoded only
// when managed code asks for them.
#include "metadata/reflection/custom-attr-reflection.h"

#include <string.h>

#include <atomic>

#include "metadata/loader/assembly.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/reflection/builder-objects.h"
#include "metadata/reflection/builder-types.h"
#include "metadata/reflection/custom-attr-builders.h"
#include "metadata/reflection/custom-attr-decode.h"
#include "metadata/reflection/custom-attr-objects.h"
#include "metadata/reflection/dynamic-image.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "utils/collector-services.h"

namespace {

// Exact match on one class: a subclass does not match, and the image test keeps out a class of the
// same name defined in another assembly.
bool corlib_named(VexaClass* klass, const char* name_space, const char* name) {
  return klass->image == vexa_defaults.corlib && !strcmp(klass->name, name) && !strcmp(klass->name_space, name_space);
}

bool reflection_named(VexaClass* klass, const char* name) { return corlib_named(klass, "System.Reflection", name); }

// A non-null handle whose object is null, unlike a null VexaObjectHandle; callers can dereference
// it and test it with VEXA_HANDLE_IS_NULL.
VexaObjectHandle null_handle() { return vexa_handle_new(nullptr, nullptr); }

// A core-library class looked up once; null when the library lacks it.
VexaClass* optional_class(std::atomic<VexaClass*>& slot, std::atomic<bool>& looked, const char* ns, const char* name) {
  // `looked` is separate from the pointer so that an absent class, stored as null, is remembered
  // and not searched for again. The slot is written first and the flag last, with release, so a
  // thread that sees the flag also sees the slot's final value; swapping the two stores could make
  // a present class look absent.
  if (!looked.load(std::memory_order_acquire)) {
    slot.store(vexa_class_try_load_from_name(vexa_defaults.corlib, ns, name), std::memory_order_release);
    looked.store(true, std::memory_order_release);
  }
  return slot.load(std::memory_order_acquire);
}

// The constructor of `klass` with `count` parameters, looked up once.
VexaMethod* ctor_of(std::atomic<VexaMethod*>& slot, VexaClass* klass, int count, VexaError* error) {
  // The slot does not record what was searched for, so each slot must be used with the same class
  // and count every time. A failed lookup is not stored and is tried again on the next call.
  VexaMethod* m = slot.load(std::memory_order_acquire);
  if (m) return m;
  m = vexa_class_get_method_from_name_checked(klass, ".ctor", count, 0, error);
  // Covers a lookup that returns null without an error: callers test only the result, so the error
  // that explains the null is set here.
  if (!m && is_ok(error))
    vexa_error_set_execution_engine(error, "%s has no constructor with %d parameters", klass->name, count);
  if (m) slot.store(m, std::memory_order_release);
  return m;
}

VexaCustomAttrInfo* from_builders(VexaImage* image, VexaArray* cattrs, bool respect_visibility) {
  return vexa_custom_attrs_from_builders(nullptr, image, cattrs, respect_visibility);
}

// The list of a parameter object: its member's parameter list at position + 1.
VexaCustomAttrInfo* param_attrs(VexaObjectHandle pinfo, VexaError* error) {
  VexaObjectHandle member = vexa_handle_new(nullptr, nullptr);
  int32_t position = 0;
  vexa_reflection_get_param_info_member_and_pos(pinfo, member, &position);
  // Null without an error means no attributes: the callers treat it as an empty list.
  if (VEXA_HANDLE_IS_NULL(member)) return nullptr;
  VexaClass* mclass = vexa_object_get_class(*member);
  VexaMethod* method = nullptr;
  if (vexa_class_is_reflection_method_or_constructor(mclass)) {
    method = reinterpret_cast<VexaReflectionMethod*>(*member)->method;
  } else if (reflection_named(mclass, "RuntimePropertyInfo")) {
    VexaProperty* prop = reinterpret_cast<VexaReflectionProperty*>(*member)->property;
    // A parameter of a property is an index parameter. These come first in the getter's list and
    // in the setter's alike, so the position fits either accessor; the setter is used only when
    // there is no getter.
    method = prop->get ? prop->get : prop->set;
  } else {
    char* name = vexa_type_get_full_name(mclass);
    vexa_error_set_not_supported(error, "Custom attributes on a ParamInfo with member %s are not supported", name);
    vexaeg_g_free(name);
    return nullptr;
  }
  if (!method) return nullptr;
  // Shifts from the reflection numbering to one where 0 is the return value: the first parameter
  // has position 0 and becomes 1, and a return parameter at position -1 becomes 0.
  return vexa_custom_attrs_from_param_checked(method, (uint32_t)(position + 1), error);
}

// The lists of builder objects.
VexaCustomAttrInfo* builder_attrs(VexaObject* obj, VexaClass* klass, bool respect_visibility, bool* handled,
                                  VexaError* error) {
  *handled = true;
  // `handled` tells a builder that has no list, or failed, from an object that is no builder. Both
  // return null, so the caller must test the flag and not the pointer. The flag is set first and
  // cleared only when none of the tests below match.
  if (vexa_is_sre_assembly_builder(klass)) {
    auto* ab = reinterpret_cast<VexaReflectionAssemblyBuilder*>(obj);
    if (!ab->assembly || !ab->assembly->image) {
      vexa_error_set_invalid_operation(error, "%s", "The assembly builder has no assembly yet");
      return nullptr;
    }
    return from_builders(ab->assembly->image, ab->cattrs, respect_visibility);
  }
  if (vexa_is_sre_type_builder(klass)) {
    auto* tb = reinterpret_cast<VexaReflectionTypeBuilder*>(obj);
    if (!tb->module || !tb->module->dynamic_image) {
      vexa_error_set_invalid_operation(error, "%s", "The type builder has no module image");
      return nullptr;
    }
    return from_builders(&tb->module->dynamic_image->image, tb->cattrs, respect_visibility);
  }
  if (vexa_is_sre_module_builder(klass)) {
    auto* mb = reinterpret_cast<VexaReflectionModuleBuilder*>(obj);
    if (!mb->dynamic_image) {
      vexa_error_set_invalid_operation(error, "%s", "The module builder has no image yet");
      return nullptr;
    }
    // Module builder attributes live in the record past the fields the
    // runtime reads; a module builder has none of its own here.
    return nullptr;
  }
  if (vexa_is_sre_ctor_builder(klass)) {
    vexa_error_set_not_supported(error, "%s", "");
    return nullptr;
  }
  if (vexa_is_sre_method_builder(klass)) {
    auto* mb = reinterpret_cast<VexaReflectionMethodBuilder*>(obj);
    auto* method = static_cast<VexaMethod*>(mb->mhandle);
    if (!method) {
      vexa_error_set_invalid_operation(error, "%s", "The method builder's type has not been created");
      return nullptr;
    }
    return from_builders(method->klass->image, mb->cattrs, respect_visibility);
  }
  if (vexa_is_sre_field_builder(klass)) {
    auto* fb = reinterpret_cast<VexaReflectionFieldBuilder*>(obj);
    auto* field = static_cast<VexaClassField*>(fb->handle);
    if (!field) {
      vexa_error_set_invalid_operation(error, "%s", "The field builder's type has not been created");
      return nullptr;
    }
    return from_builders(vexa_field_parent(field)->image, fb->cattrs, respect_visibility);
  }
  *handled = false;
  return nullptr;
}

// An array of `eclass` with one element per list entry, each made by `make`;
// empty without a list.
template <typename Make>
VexaObjectHandle array_of_entries(VexaClass* eclass, VexaCustomAttrInfo* cinfo, Make make, VexaError* error) {
  // A null list counts as zero entries, so `make` is not called for it and may rely on `cinfo`
  // being non-null.
  uint32_t count = cinfo ? (uint32_t)cinfo->num_attrs : 0;
  VexaArray* array = vexa_array_new_checked(eclass, count, error);
  if (!array) return null_handle();
  VexaObjectHandle result = vexa_handle_new(&array->obj, nullptr);
  for (uint32_t i = 0; i < count; i++) {
    // `make` may allocate, so the array is held in a handle and its address read again afterwards.
    // Nothing allocates between the return of `make` and the store, which is why a bare pointer is
    // enough for `item`.
    VexaObject* item = make(cinfo->attrs[i], error);
    if (!is_ok(error)) return null_handle();
    auto* a = reinterpret_cast<VexaArray*>(*result);
    vexa_gc_wbarrier_set_arrayref_internal(&a->obj, reinterpret_cast<VexaObject**>(a->vector) + i, item);
  }
  return result;
}

// Lookup state shared by all threads: for each managed class its pointer, a flag that the search
// was done, and its constructor. It is used through optional_class and ctor_of; the constructor
// slots stand for four parameters on the data class and two on the typed and named argument
// classes.
std::atomic<VexaClass*> data_class{nullptr};
std::atomic<bool> data_class_looked{false};
std::atomic<VexaMethod*> data_ctor{nullptr};
std::atomic<VexaClass*> typed_class{nullptr};
std::atomic<bool> typed_class_looked{false};
std::atomic<VexaMethod*> typed_ctor{nullptr};
std::atomic<VexaClass*> named_class{nullptr};
std::atomic<bool> named_class_looked{false};
std::atomic<VexaMethod*> named_ctor{nullptr};

// A boxed value type made by running its constructor over `args`.
VexaObject* boxed_by_ctor(VexaClass* klass, VexaMethod* ctor, void** args, VexaError* error) {
  VexaObject* boxed = vexa_object_new_checked(klass, error);
  if (!boxed) return nullptr;
  VexaObjectHandle boxed_h = vexa_handle_new(boxed, nullptr);
  VexaObject* exc = nullptr;
  // A value type's constructor takes the address of the value, so it runs on the data inside the
  // box and fills it in place.
  vexa_runtime_try_invoke(ctor, vexa_object_unbox(*boxed_h), args, &exc, error);
  if (exc && is_ok(error)) vexa_error_set_exception_instance(error, exc);
  // The result is a bare pointer: the caller must store it or put it in a handle before allocating
  // again.
  return is_ok(error) ? *boxed_h : nullptr;
}

}  // namespace

extern "C" {

// Picks the owner by the class of the object and returns its list, which the caller releases with
// vexa_custom_attrs_free. Null without an error means there is no list; null with an error is a
// failure. `respect_visibility` matters only for builders, including one reached through a generic
// instance.
VexaCustomAttrInfo* vexa_reflection_get_custom_attrs_info_checked(VexaObjectHandle obj, VexaError* error,
                                                                  bool respect_visibility) {
  error_init(error);
  if (VEXA_HANDLE_IS_NULL(obj)) {
    vexa_error_set_argument_null(error, "obj", "%s", "");
    return nullptr;
  }
  VexaClass* klass = vexa_object_get_class(*obj);
  if (corlib_named(klass, "System", "RuntimeType")) {
    VexaType* type = reinterpret_cast<VexaReflectionType*>(*obj)->type;
    return vexa_custom_attrs_from_class_checked(vexa_class_from_vexa_type_internal(type), error);
  }
  if (reflection_named(klass, "Assembly") || reflection_named(klass, "RuntimeAssembly")) {
    VexaAssembly* assembly = vexa_assembly_from_object(*obj);
    return assembly ? vexa_custom_attrs_from_assembly_checked(assembly, false, error) : nullptr;
  }
  if (reflection_named(klass, "RuntimeModule")) {
    VexaImage* image = reinterpret_cast<VexaReflectionModule*>(*obj)->image;
    return image ? vexa_custom_attrs_from_module_checked(image, error) : nullptr;
  }
  if (reflection_named(klass, "RuntimePropertyInfo")) {
    auto* p = reinterpret_cast<VexaReflectionProperty*>(*obj);
    return vexa_custom_attrs_from_property_checked(p->property->parent, p->property, error);
  }
  if (reflection_named(klass, "RuntimeEventInfo")) {
    auto* e = reinterpret_cast<VexaReflectionEvent*>(*obj);
    return vexa_custom_attrs_from_event_checked(e->event->parent, e->event, error);
  }
  if (reflection_named(klass, "RuntimeFieldInfo")) {
    VexaClassField* field = reinterpret_cast<VexaReflectionField*>(*obj)->field;
    return vexa_custom_attrs_from_field_checked(vexa_field_parent(field), field, error);
  }
  if (vexa_class_is_reflection_method_or_constructor(klass))
    return vexa_custom_attrs_from_method_checked(reinterpret_cast<VexaReflectionMethod*>(*obj)->method, error);
  if (reflection_named(klass, "ParameterInfo") || reflection_named(klass, "RuntimeParameterInfo"))
    return param_attrs(obj, error);
  bool handled = false;
  VexaCustomAttrInfo* list = builder_attrs(*obj, klass, respect_visibility, &handled, error);
  // Tests the flag and not the list: a handled builder may give null, with an error or simply
  // without attributes, and must not fall through to the unsupported case.
  if (handled) return list;
  if (vexa_is_sre_generic_instance(klass)) {
    VexaObject* definition = reinterpret_cast<VexaReflectionGenericInstance*>(*obj)->generic_type;
    if (!definition) return nullptr;
    // The call starts over with the generic definition, so an instance reports the attributes of
    // its definition, with the same visibility setting. The recursion clears `error` again, which
    // loses nothing because no failure is pending here.
    return vexa_reflection_get_custom_attrs_info_checked(vexa_handle_new(definition, nullptr), error,
                                                         respect_visibility);
  }
  vexa_error_set_not_supported(error, "Custom attributes of %s objects are not supported", klass->name);
  return nullptr;
}

VexaObjectHandle vexa_reflection_get_custom_attrs_by_type_handle(VexaObjectHandle obj, VexaClass* attr_klass,
                                                                 VexaError* error) {
  error_init(error);
  VexaCustomAttrInfo* cinfo = vexa_reflection_get_custom_attrs_info_checked(obj, error, true);
  if (!is_ok(error)) return null_handle();
  if (!cinfo) {
    // No list still gives an array, of length 0, so a null result is left to mean failure.
    VexaArray* empty = vexa_array_new_checked(vexa_defaults.attribute_class, 0, error);
    return empty ? vexa_handle_new(&empty->obj, nullptr) : null_handle();
  }
  VexaObjectHandle result = vexa_custom_attrs_construct_by_type(cinfo, attr_klass, error);
  // Released only now, because construction reads the constructors and blobs from the list's
  // entries.
  vexa_custom_attrs_free(cinfo);
  return result;
}

VexaObjectHandle vexa_reflection_get_custom_attrs_data_checked(VexaObjectHandle obj, VexaError* error) {
  error_init(error);
  VexaCustomAttrInfo* cinfo = vexa_reflection_get_custom_attrs_info_checked(obj, error, false);
  if (!is_ok(error)) return null_handle();
  // The class can be missing from a trimmed core library, so the lookup is one that may fail; the
  // list is already owned here and is released before the error return.
  VexaClass* klass = optional_class(data_class, data_class_looked, "System.Reflection", "RuntimeCustomAttributeData");
  if (!klass) {
    vexa_custom_attrs_free(cinfo);
    vexa_error_set_execution_engine(error, "%s",
                                    "Class System.Reflection.RuntimeCustomAttributeData not found, probably removed "
                                    "by the linker");
    return null_handle();
  }
  VexaObjectHandle result = array_of_entries(
      klass, cinfo,
      [&](const VexaCustomAttrEntry& entry, VexaError* err) -> VexaObject* {
        // Looked up inside the callback, so an empty list needs no constructor; after the first
        // entry it comes from the slot.
        VexaMethod* ctor = ctor_of(data_ctor, klass, 4, err);
        if (!ctor) return nullptr;
        VexaAssembly* assembly = vexa_image_get_assembly(cinfo->image);
        if (!assembly || !entry.ctor) {
          vexa_error_set_execution_engine(err, "%s", "An attribute of an image without assembly or constructor");
          return nullptr;
        }
        VexaObjectHandle ctor_obj = vexa_method_get_object_handle(entry.ctor, nullptr, err);
        if (!is_ok(err)) return nullptr;
        VexaObjectHandle assembly_obj = vexa_assembly_get_object_handle(assembly, err);
        if (!is_ok(err)) return nullptr;
        VexaObject* data = vexa_object_new_checked(klass, err);
        if (!data) return nullptr;
        VexaObjectHandle data_h = vexa_handle_new(data, nullptr);
        const void* blob = entry.data;
        uint32_t len = entry.data_size;
        // References are passed as object pointers and values as the address of a variable, hence
        // `&blob` and `&len`. The handles are read only now, after the last allocation before the
        // call, so the pointers are current.
        void* args[] = {*ctor_obj, *assembly_obj, &blob, &len};
        VexaObject* exc = nullptr;
        // The object itself is the target here, not its unboxed data as in boxed_by_ctor.
        vexa_runtime_try_invoke(ctor, *data_h, args, &exc, err);
        if (exc && is_ok(err)) vexa_error_set_exception_instance(err, exc);
        return is_ok(err) ? *data_h : nullptr;
      },
      error);
  vexa_custom_attrs_free(cinfo);
  return result;
}

VexaObjectHandle ves_icall_VexaCustomAttrs_GetCustomAttributesInternal(VexaObjectHandle obj, VexaObjectHandle attr_type,
                                                                       VexaError* error) {
  error_init(error);
  if (VEXA_HANDLE_IS_NULL(obj)) {
    vexa_error_set_argument_null(error, "obj", "%s", "No reflection object to take attributes from");
    return null_handle();
  }
  // A null `attr_type` leaves this null, which means no filter: every attribute in the list is
  // constructed.
  VexaClass* attr_klass = nullptr;
  if (!VEXA_HANDLE_IS_NULL(attr_type)) {
    VexaType* type = vexa_reflection_type_handle_vexa_type(attr_type, error);
    if (!type) return null_handle();
    attr_klass = vexa_class_from_vexa_type_internal(type);
    if (!vexa_class_init_checked(attr_klass, error)) {
      // Covers an initialization that fails without setting `error`: the failure is then taken
      // from the class, so the null result comes with a reason.
      if (is_ok(error)) vexa_error_set_for_class_failure(error, attr_klass);
      return null_handle();
    }
  }
  return vexa_reflection_get_custom_attrs_by_type_handle(obj, attr_klass, error);
}

VexaObjectHandle ves_icall_VexaCustomAttrs_GetCustomAttributesDataInternal(VexaObjectHandle obj, VexaError* error) {
  error_init(error);
  if (VEXA_HANDLE_IS_NULL(obj)) {
    vexa_error_set_argument_null(error, "obj", "%s", "No reflection object to take attributes from");
    return null_handle();
  }
  return vexa_reflection_get_custom_attrs_data_checked(obj, error);
}

// Decodes the blob into two arrays of values, replaces the values in place with boxed typed and
// named arguments, and hands out the arrays at the end. On an error the out slots are left as they
// were, so the caller does not get one array without the other.
void ves_icall_System_Reflection_RuntimeCustomAttributeData_ResolveArgumentsInternal(
    VexaObjectHandle ctor, VexaObjectHandle assembly, const char* data, uint32_t len, VexaArray** ctor_args,
    VexaArray** named_args, VexaError* error) {
  error_init(error);
  // An empty blob returns without an error and without touching the out slots.
  if (!len) return;
  VexaAssembly* asm_record = vexa_assembly_from_object(*assembly);
  VexaMethod* method = reinterpret_cast<VexaReflectionMethod*>(*ctor)->method;
  if (!asm_record || !method) {
    vexa_error_set_argument(error, "ctor", "An attribute constructor and assembly are needed");
    return;
  }
  VexaImage* image = asm_record->image;
  if (!vexa_class_init_checked(method->klass, error)) return;
  // Both handles start empty and are filled by the decoding call. `info` is a plain heap array
  // that runs parallel to the named values, and has to be freed on each way out below.
  VexaObjectHandle typed_h = vexa_handle_new(nullptr, nullptr);
  VexaObjectHandle named_h = vexa_handle_new(nullptr, nullptr);
  VexaCattrNamedArg* info = nullptr;
  vexa_reflection_create_custom_attr_data_args(image, method, reinterpret_cast<const unsigned char*>(data), len,
                                               typed_h, named_h, &info, error);
  if (!is_ok(error) || VEXA_HANDLE_IS_NULL(typed_h) || VEXA_HANDLE_IS_NULL(named_h)) {
    vexaeg_g_free(info);
    return;
  }
  VexaClass* tclass = optional_class(typed_class, typed_class_looked, "System.Reflection", "CustomAttributeTypedArgument");
  VexaClass* nclass = optional_class(named_class, named_class_looked, "System.Reflection", "CustomAttributeNamedArgument");
  if (!tclass || !nclass) {
    vexaeg_g_free(info);
    vexa_error_set_execution_engine(error, "%s", "The core library has no CustomAttributeTypedArgument or CustomAttributeNamedArgument");
    return;
  }
  VexaMethodSignature* sig = vexa_method_signature_checked(method, error);
  if (!sig) {
    vexaeg_g_free(info);
    return;
  }
  auto* typed = reinterpret_cast<VexaArray*>(*typed_h);
  for (uint32_t i = 0; i < (uint32_t)typed->max_length && i < sig->param_count && is_ok(error); i++) {
    VexaObject* value = reinterpret_cast<VexaObject**>(reinterpret_cast<VexaArray*>(*typed_h)->vector)[i];
    VexaType* t = sig->params[i];
    // For a parameter declared as object, the value's own class is reported: a boxed int 5 gives
    // Int32, not Object. A null value has no class, so the declared type stays.
    if (t->type == VEXA_TYPE_OBJECT && value) t = &vexa_object_get_class(value)->byval_arg;
    VexaObjectHandle value_h = vexa_handle_new(value, nullptr);
    VexaObjectHandle type_obj = vexa_type_get_object_handle(t, error);
    if (!is_ok(error)) break;
    VexaMethod* c = ctor_of(typed_ctor, tclass, 2, error);
    if (!c) break;
    void* args[] = {*type_obj, *value_h};
    VexaObject* boxed = boxed_by_ctor(tclass, c, args, error);
    if (!boxed) break;
    auto* a = reinterpret_cast<VexaArray*>(*typed_h);
    vexa_gc_wbarrier_set_arrayref_internal(&a->obj, reinterpret_cast<VexaObject**>(a->vector) + i, boxed);
  }
  // info[j] describes the member whose value is at index j, so both must keep the same order. The
  // array is read again through its handle on each round, since the body allocates.
  for (uint32_t j = 0; is_ok(error) && j < (uint32_t)reinterpret_cast<VexaArray*>(*named_h)->max_length; j++) {
    VexaObject* value = reinterpret_cast<VexaObject**>(reinterpret_cast<VexaArray*>(*named_h)->vector)[j];
    VexaObjectHandle value_h = vexa_handle_new(value, nullptr);
    VexaObjectHandle member = info[j].prop
                                  ? vexa_property_get_object_handle(info[j].prop->parent, info[j].prop, error)
                                  : vexa_field_get_object_handle(nullptr, info[j].field, error);
    if (!is_ok(error) || VEXA_HANDLE_IS_NULL(member)) break;
    VexaMethod* c = ctor_of(named_ctor, nclass, 2, error);
    if (!c) break;
    void* args[] = {*member, *value_h};
    VexaObject* boxed = boxed_by_ctor(nclass, c, args, error);
    if (!boxed) break;
    auto* a = reinterpret_cast<VexaArray*>(*named_h);
    vexa_gc_wbarrier_set_arrayref_internal(&a->obj, reinterpret_cast<VexaObject**>(a->vector) + j, boxed);
  }
  // The loop above is the last user of `info`, so it is freed before the error test, and one call
  // serves both success and failure.
  vexaeg_g_free(info);
  if (!is_ok(error)) return;
  // The out slots may lie in the heap: stored with the collector's barrier.
  vexa_gc_wbarrier_generic_store_internal(ctor_args, *typed_h);
  vexa_gc_wbarrier_generic_store_internal(named_args, *named_h);
}

}  // extern "C"
