// Field access and metadata constants.
//
// vexa_copy_value is the one routine that moves a value of some type between
// a caller's buffer and managed storage: primitives by width, references
// through the collector's generic store barrier, pointers and by-reference
// values as plain words. An
// enumeration is copied as its base type and a generic instance as its
// container's kind. Instance fields live at the object plus the field's
// offset (a field added by a metadata update in its side storage); static
// fields at the address the runtime vtable's static storage gives. A value
// type's reference words go through the store barrier one by one, found from
// the class's reference bitmap.
//
// A constant blob is read only when its declared size covers the type's width,
// so a damaged Constant row never reads past its blob.
#include "metadata/objects/field-access.h"

#include <string.h>

#include "metadata/types/class-queries.h"
#include "metadata/loader/element-types.h"
#include "metadata/objects/gc-descriptors.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/image/metadata-update.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/string-intern.h"
#include "metadata/loader/type-identity.h"
#include "metadata/objects/type-initializer.h"
#include "metadata/loader/type-system.h"
#include "utils/assert-text.h"
#include "utils/collector-services.h"
#include "utils/gc-memfuncs.h"

namespace {

void copy_bytes(void* dest, const void* value, size_t size) {
  if (value)
    memcpy(dest, value, size);
  else
    memset(dest, 0, size);
}

// The width of a primitive element type, or 0.
size_t primitive_width(uint32_t type) {
  switch (type) {
    case VEXA_TYPE_BOOLEAN:
    case VEXA_TYPE_I1:
    case VEXA_TYPE_U1:
      return 1;
    case VEXA_TYPE_CHAR:
    case VEXA_TYPE_I2:
    case VEXA_TYPE_U2:
      return 2;
    case VEXA_TYPE_I4:
    case VEXA_TYPE_U4:
    case VEXA_TYPE_R4:
      return 4;
    case VEXA_TYPE_I8:
    case VEXA_TYPE_U8:
    case VEXA_TYPE_R8:
    case VEXA_TYPE_I:
    case VEXA_TYPE_U:
      return 8;
    default:
      return 0;
  }
}

void* deref_or_self(void* value, int deref_pointer) {
  if (deref_pointer) return value ? *static_cast<void**>(value) : nullptr;
  return value;
}

// Copies one value: its reference words through the generic store barrier,
// the rest as plain words; a null value zeroes it.
void copy_valuetype(VexaClass* klass, void* dest, void* value) {
  size_t size = (size_t)vexa_class_value_size(klass, nullptr);
  if (!value) {
    vexa_gc_bzero_atomic(dest, size);
    return;
  }
  uintptr_t buffer[kVexaBitmapBufferWords] = {};
  int max_set = -1;
  uintptr_t* bitmap = vexa_class_compute_bitmap(klass, buffer, kVexaBitmapBufferBits, -2, &max_set, 0);
  auto* to = static_cast<char*>(dest);
  auto* from = static_cast<const char*>(value);
  size_t words = size / sizeof(void*);
  for (size_t i = 0; i < words; i++) {
    bool reference = (int)i <= max_set && (bitmap[i / 64] >> (i % 64)) & 1;
    void* word;
    memcpy(&word, from + i * sizeof(void*), sizeof word);
    if (reference)
      vexa_gc_wbarrier_generic_store_internal(to + i * sizeof(void*), static_cast<VexaObject*>(word));
    else
      memcpy(to + i * sizeof(void*), &word, sizeof word);
  }
  memcpy(to + words * sizeof(void*), from + words * sizeof(void*), size % sizeof(void*));
  if (bitmap != buffer) vexaeg_g_free(bitmap);
}

void copy_by_element_type(uint32_t element_type, VexaClass* klass, void* dest, void* value, int deref_pointer) {
  if (size_t width = primitive_width(element_type)) {
    copy_bytes(dest, value, width);
    return;
  }
  switch (element_type) {
    case VEXA_TYPE_STRING:
    case VEXA_TYPE_SZARRAY:
    case VEXA_TYPE_CLASS:
    case VEXA_TYPE_OBJECT:
    case VEXA_TYPE_ARRAY:
      vexa_gc_wbarrier_generic_store_internal(dest, static_cast<VexaObject*>(deref_or_self(value, deref_pointer)));
      return;
    case VEXA_TYPE_PTR:
    case VEXA_TYPE_FNPTR:
      *static_cast<void**>(dest) = deref_or_self(value, deref_pointer);
      return;
    case VEXA_TYPE_VALUETYPE:
      if (m_class_is_enumtype(klass)) {
        VexaType* base = vexa_class_enum_basetype_internal(klass);
        copy_by_element_type(base->type, nullptr, dest, value, deref_pointer);
      } else {
        copy_valuetype(klass, dest, value);
      }
      return;
    default:
      vexaeg_g_error("got type %x", element_type);
  }
}

// Whether a field may be written through the pointer rule: only a PTR field dereferences its value.
int deref_for_write(VexaType* type, void* value) { return value && type->type == VEXA_TYPE_PTR; }

void* instance_field_address(VexaObject* obj, VexaClassField* field, VexaType* type) {
  if (!vexa_field_is_from_update(field)) return reinterpret_cast<char*>(obj) + field->offset;
  VexaError error;
  error_init(&error);
  void* addr = vexa_metadata_update_added_field_ldflda(obj, type, vexa_class_get_field_token(field), &error);
  if (!is_ok(&error)) vexaeg_g_error("%s", vexa_error_get_message(&error));
  return addr;
}

bool is_static(VexaType* type) { return (type->attrs & VEXA_FIELD_ATTR_STATIC) != 0; }
bool is_literal(VexaType* type) { return (type->attrs & VEXA_FIELD_ATTR_LITERAL) != 0; }

void log_refused(const char* condition) {
  vexaeg_g_critical("%s:%d: assertion '%s' failed\n", __FILE__, __LINE__, condition);
}

// A literal field's constant into `value`.
bool read_field_default(VexaClassField* field, void* value, VexaError* error) {
  int def_type = 0;
  const char* blob = vexa_class_get_field_default_value(field, &def_type);
  if (!blob) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Field '%s' has no valid constant", vexa_field_get_name(field));
    return false;
  }
  // A literal string is the pooled string of its text (pooled strings
  // neither move nor die, so the reference outlives the handles).
  VexaHandleFrame frame;
  return vexa_get_constant_value_from_blob((uint32_t)def_type, blob, value, vexa_new_null(), error);
}

enum class ObjectKind { Value, Reference, Pointer };

ObjectKind classify_for_object(VexaType* type) {
  if (type->byref__) return ObjectKind::Reference;
  switch (vexa_element_as_object(type->type)) {
    case VEXA_ELEMENT_AS_BOXED:
      return ObjectKind::Value;
    case VEXA_ELEMENT_AS_REFERENCE:
      return ObjectKind::Reference;
    case VEXA_ELEMENT_AS_OTHER:
      break;
  }
  if (type->type == VEXA_TYPE_PTR) return ObjectKind::Pointer;
  if (type->type != VEXA_TYPE_GENERICINST)
    vexaeg_g_error("type 0x%x not handled in vexa_field_get_value_object", type->type);
  return vexa_class_is_valuetype(vexa_class_from_vexa_type_internal(type)) ? ObjectKind::Value : ObjectKind::Reference;
}

}  // namespace

extern "C" {

void vexa_copy_value(VexaType* type, void* dest, void* value, int deref_pointer) {
  if (type->byref__) {
    *static_cast<void**>(dest) = value;
    return;
  }
  uint32_t element_type = type->type;
  VexaClass* klass = element_type == VEXA_TYPE_VALUETYPE ? type->data.klass : nullptr;
  if (element_type == VEXA_TYPE_GENERICINST) {
    klass = type->data.generic_class->container_class;
    element_type = m_class_get_byval_arg(klass)->type;
    if (element_type == VEXA_TYPE_VALUETYPE) {
      // The instance's own size, not the open definition's.
      copy_valuetype(vexa_class_from_vexa_type_internal(type), dest, value);
      return;
    }
  }
  copy_by_element_type(element_type, klass, dest, value, deref_pointer);
}

void vexa_field_set_value_internal(VexaObject* obj, VexaClassField* field, void* value) {
  VexaType* type = vexa_field_get_type_internal(field);
  if (is_static(type)) return;
  vexa_copy_value(type, instance_field_address(obj, field, type), value, deref_for_write(type, value));
}

void vexa_field_get_value_internal(VexaObject* obj, VexaClassField* field, void* value) {
  vexa_assert(obj);
  VexaType* type = vexa_field_get_type_internal(field);
  if (is_static(type)) {
    log_refused("!(field->type->attrs & FIELD_ATTRIBUTE_STATIC)");
    return;
  }
  vexa_copy_value(type, value, instance_field_address(obj, field, type), true);
}

void vexa_field_static_set_value_internal(VexaVTable* vt, VexaClassField* field, void* value) {
  VexaType* type = vexa_field_get_type_internal(field);
  if (!is_static(type) || is_literal(type)) return;
  vexa_copy_value(type, vexa_static_field_get_addr(vt, field), value, deref_for_write(type, value));
}

bool vexa_field_static_get_value_checked(VexaVTable* vt, VexaClassField* field, void* value, VexaError* error) {
  VexaType* type = vexa_field_get_type_internal(field);
  if (!is_static(type)) {
    log_refused("field->type->attrs & FIELD_ATTRIBUTE_STATIC");
    return false;
  }
  if (is_literal(type)) return read_field_default(field, value, error);
  vexa_copy_value(type, value, vexa_static_field_get_addr(vt, field), true);
  return true;
}

bool vexa_get_constant_value_from_blob(uint32_t type, const char* blob, void* value, VexaObjectHandle string_handle,
                                       VexaError* error) {
  if (type == VEXA_TYPE_STRING) {
    VexaString* s = vexa_ldstr_metadata_sig(blob, string_handle, error);
    *static_cast<VexaString**>(value) = s;
    return s != nullptr;
  }
  return vexa_metadata_read_constant_value(blob, type, value, error);
}

bool vexa_metadata_read_constant_value(const char* blob, uint32_t type, void* value, VexaError* error) {
  const char* data = blob;
  uint32_t size = vexa_metadata_decode_blob_size(blob, &data);
  size_t width = primitive_width(type);
  if (type == VEXA_TYPE_I || type == VEXA_TYPE_U) width = 0;  // no constant of native width
  if (width) {
    if (size < width) {
      vexa_error_set_execution_engine(error, "Constant of type 0x%02x has %u bytes", type, size);
      return false;
    }
    memcpy(value, data, width);
    return true;
  }
  switch (type) {
    case VEXA_TYPE_STRING:
      *static_cast<const char**>(value) = blob;
      return true;
    case VEXA_TYPE_CLASS:
      *static_cast<void**>(value) = nullptr;
      return true;
    default:
      vexa_error_set_execution_engine(error, "Type 0x%02x should not be in constant table", type);
      return false;
  }
}

VexaObject* vexa_field_get_value_object_checked(VexaClassField* field, VexaObject* obj, VexaError* error) {
  error_init(error);
  VexaType* type = vexa_field_get_type_checked(field, error);
  if (!type) return nullptr;
  ObjectKind kind = classify_for_object(type);
  VexaVTable* vt = nullptr;
  if (is_static(type) && !is_literal(type)) {
    vt = vexa_class_vtable_checked(vexa_field_get_parent(field), error);
    if (!vt || (!vt->initialized && !vexa_runtime_class_init_full(vt, error))) return nullptr;
  } else if (!is_static(type)) {
    vexa_assert(obj);
  }
  // The field's value in its unboxed form: a literal's constant, a static's or an instance's value.
  auto read = [&](void* dest) {
    if (is_literal(type)) return read_field_default(field, dest, error);
    if (vt) return vexa_field_static_get_value_checked(vt, field, dest, error);
    vexa_field_get_value_internal(obj, field, dest);
    return true;
  };
  if (kind == ObjectKind::Pointer) {
    VexaMethod* box = vexa_pointer_box_method(error);
    void* ptr = nullptr;
    if (!box || !read(&ptr)) return nullptr;
    VexaObject* type_object = vexa_type_get_object_checked(type, error);
    if (!is_ok(error)) return nullptr;
    void* args[] = {&ptr, type_object};
    return vexa_runtime_invoke_checked(box, nullptr, args, error);
  }
  if (kind == ObjectKind::Reference) {
    VexaObject* ref = nullptr;
    return read(&ref) ? ref : nullptr;
  }
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  if (vexa_class_is_nullable(klass) && !is_literal(type)) {
    void* storage = vt ? vexa_static_field_get_addr(vt, field) : instance_field_address(obj, field, type);
    return vexa_nullable_box(storage, klass, error);
  }
  VexaHandleFrame frame;
  VexaObjectHandle boxed = vexa_object_new_handle(klass, error);
  return is_ok(error) && read(vexa_object_unbox(*boxed)) ? *boxed : nullptr;
}

const char* vexa_get_span_data_from_field(VexaClassField* field, VexaType* field_type, VexaType* element_type,
                                          int32_t* count) {
  int align = 0;
  int field_size = vexa_type_size(field_type, &align);
  int element_size = vexa_type_size(element_type, &align);
  *count = element_size > 0 ? field_size / element_size : 0;
  return vexa_field_get_rva(field, element_size);
}

}  // extern "C"
