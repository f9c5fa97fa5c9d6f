// MarshalAsAttribute objects made from marshalling specifications, and the
// internal calls that answer them for a field and a method's return value.
// The runtime fills the attribute's fields by their offsets in the core
// library's sequential layout of the class.
#include "metadata/reflection/marshal-as-attribute.h"

#include <stdint.h>

#include <atomic>
#include <vector>

#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/method-body.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/reflection/type-name-lookup.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"
#include "metadata/types/class-internals.h"
#include "utils/collector-services.h"

namespace {

// Field offsets from the object's start.
enum : size_t {
  // The offsets are used raw, with no check against the class, so a change to the managed field
  // order or widths must be matched here or the writes land on other fields. The last three are
  // references 8 bytes apart, which assumes 64-bit pointers.
  kUnmanagedType = 16,
  kArraySubType = 36,
  kSizeParamIndex = 40,
  kSizeConst = 44,
  kMarshalType = 48,
  kMarshalTypeRef = 56,
  kMarshalCookie = 64,
};

// Filled on the first successful lookup; a failure is not cached, so the next call tries again.
// Two threads may both do the first lookup, and the later store replaces the earlier one.
std::atomic<VexaClass*> attribute_class{nullptr};

VexaClass* marshal_as_class(VexaError* error) {
  VexaClass* klass = attribute_class.load(std::memory_order_acquire);
  if (klass) return klass;
  klass = vexa_class_from_name_checked(vexa_defaults.corlib, "System.Runtime.InteropServices", "MarshalAsAttribute",
                                       error);
  if (klass) attribute_class.store(klass, std::memory_order_release);
  return klass;
}

// Has no write barrier, so it must not store object references. T sets how many bytes are written,
// which is why callers spell it out.
template <typename T>
void put(VexaObject* obj, size_t offset, T value) {
  *reinterpret_cast<T*>(reinterpret_cast<char*>(obj) + offset) = value;
}

// Goes through the collector's write barrier, which a plain store into a heap object would bypass.
void put_reference(VexaObject* obj, size_t offset, VexaObject* value) {
  vexa_gc_wbarrier_generic_store_internal(reinterpret_cast<char*>(obj) + offset, value);
}

// The custom marshaler's name, cookie and (when its name finds one) type.
bool fill_custom(VexaObjectHandle attr, VexaClass* klass, const VexaMarshalSpec* spec, VexaError* error) {
  const char* name = spec->data.custom_data.custom_name;
  if (name && *name) {
    VexaType* type = vexa_reflection_type_from_name_checked(name, vexa_alc_get_default(), klass->image, error);
    if (!is_ok(error)) return false;
    // A name that finds no type is not an error: the type reference keeps its initial value and
    // the name is still stored below.
    if (type) {
      VexaObjectHandle type_obj = vexa_type_get_object_handle(type, error);
      if (!is_ok(error)) return false;
      put_reference(*attr, kMarshalTypeRef, *type_obj);
    }
    VexaObjectHandle text = vexa_string_new_handle(name, error);
    if (!is_ok(error)) return false;
    put_reference(*attr, kMarshalType, *text);
  }
  const char* cookie = spec->data.custom_data.cookie;
  if (cookie && *cookie) {
    VexaObjectHandle text = vexa_string_new_handle(cookie, error);
    if (!is_ok(error)) return false;
    put_reference(*attr, kMarshalCookie, *text);
  }
  return true;
}

// A class whose fields have no layout yet: a generic definition or an
// instance with open type arguments.
bool is_open_class(VexaClass* klass) {
  return klass->class_kind == VEXA_CLASS_GTD || vexa_class_is_open_constructed_type(m_class_get_byval_arg(klass));
}

}  // namespace

extern "C" {

// Reads the spec without taking it over; both callers here free it afterwards. Fields that the
// native type does not use keep the new object's values.
VexaObjectHandle vexa_reflection_marshal_as_attribute_from_marshal_spec(VexaClass* klass, VexaMarshalSpec* spec,
                                                                       VexaError* error) {
  VexaObjectHandle none = vexa_handle_new(nullptr, nullptr);
  VexaClass* attr_class = marshal_as_class(error);
  if (!attr_class) return none;
  VexaObjectHandle attr = vexa_object_new_handle(attr_class, error);
  if (!is_ok(error)) return none;
  put<int32_t>(*attr, kUnmanagedType, static_cast<int32_t>(spec->native));
  switch (spec->native) {
    case VEXA_NATIVE_BYVALTSTR:
    case VEXA_NATIVE_BYVALARRAY:
      // -1 means that no count was given, so SizeConst is left alone; a count of 0 is a real value
      // and is written.
      if (spec->data.array_data.num_elem != -1) put<int32_t>(*attr, kSizeConst, spec->data.array_data.num_elem);
      break;
    case VEXA_NATIVE_LPARRAY:
      put<int32_t>(*attr, kArraySubType, spec->data.array_data.elem_type);
      if (spec->data.array_data.num_elem != -1) put<int32_t>(*attr, kSizeConst, spec->data.array_data.num_elem);
      // Written as 16 bits, the width of SizeParamIndex: a wider write would spill past byte 41.
      if (spec->data.array_data.param_num != -1) put<int16_t>(*attr, kSizeParamIndex, spec->data.array_data.param_num);
      break;
    case VEXA_NATIVE_CUSTOM:
      // This can fail after some references are stored; the half-filled object is then dropped and
      // the caller gets the null handle.
      if (!fill_custom(attr, klass, spec, error)) return none;
      break;
    default:
      break;
  }
  return attr;
}

// The MarshalAs attribute of the field's FieldMarshal row, or null.
VexaObjectHandle ves_icall_System_Reflection_FieldInfo_get_marshal_info(VexaObjectHandle field_obj, VexaError* error) {
  VexaObjectHandle none = vexa_handle_new(nullptr, nullptr);
  VexaClassField* field = reinterpret_cast<VexaReflectionField*>(*field_obj)->field;
  VexaClass* klass = vexa_field_get_parent(field);
  if (is_open_class(klass) || !(vexa_field_get_flags(field) & VEXA_FIELD_ATTR_HAS_FIELD_MARSHAL)) return none;
  uint32_t token = vexa_class_get_field_token(field);
  // A zero token has to stop here, because the index below would wrap to 0xffffffff.
  if (!token) return none;
  VexaMarshalSpec* spec = nullptr;
  // The low 24 bits of a token are a row number counted from 1, while the index counts from 0:
  // token 0x04000003 gives index 2.
  vexa_metadata_field_info(klass->image, (token & 0xffffff) - 1, nullptr, nullptr, &spec);
  if (!spec) return none;
  VexaObjectHandle attr = vexa_reflection_marshal_as_attribute_from_marshal_spec(klass, spec, error);
  vexa_metadata_free_marshal_spec(spec);
  return attr;
}

// The MarshalAs attribute of the method's return value (its parameter row 0),
// or null.
VexaObjectHandle ves_icall_System_VexaMethodInfo_get_retval_marshal(VexaMethod* method, VexaError* error) {
  VexaObjectHandle none = vexa_handle_new(nullptr, nullptr);
  VexaMethodSignature* sig = vexa_method_signature_checked(method, error);
  if (!sig) return none;
  // Slot 0 is the return value and the rest are the parameters, so 3 parameters need 4 slots. Null
  // marks a slot that was not filled.
  std::vector<VexaMarshalSpec*> specs(sig->param_count + 1u, nullptr);
  vexa_method_get_marshal_info(method, specs.data());
  VexaObjectHandle attr = specs[0] ? vexa_reflection_marshal_as_attribute_from_marshal_spec(method->klass, specs[0], error)
                                   : none;
  // Specs of parameters may have been filled in too, and they are freed here although just slot 0
  // is read.
  for (VexaMarshalSpec* spec : specs)
    if (spec) vexa_metadata_free_marshal_spec(spec);
  return attr;
}

}  // extern "C"
