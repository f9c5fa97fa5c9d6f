// Boxing, Nullable values and instance tests.
//
// A box is an object header followed by the value. Values that hold
// references are copied through the collector's value barrier whenever the
// collector moves objects. Nullable<T> never exists boxed: it boxes to null
// or to a boxed T. Instance tests take the fast paths the vtable allows (the
// interface bitmap, the supertype table) and fall back to the full
// assignability test wherever those cannot answer: interfaces that arrays
// implement or that have variant parameters, and targets that are arrays,
// Nullable or variant delegates (a string[] is an object[]).
#include <string.h>

#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "utils/assert-text.h"
#include "utils/gc-memfuncs.h"

namespace {

// The has-value flag and value fields of a Nullable class.
struct NullableFields {
  VexaClassField* has_value;
  VexaClassField* value;
};

NullableFields nullable_fields(VexaClass* klass) {
  vexa_assert_text(vexa_class_test_flag2(klass, VEXA_CLASS_FIELDS_INITED), "m_class_is_fields_inited (klass)");
  NullableFields f{nullptr, nullptr};
  void* iter = nullptr;
  while (VexaClassField* field = vexa_class_get_fields_internal(klass, &iter)) {
    if (field->type.load()->attrs & VEXA_FIELD_ATTR_STATIC) continue;
    vexa_assert_text(!(field->parent_and_flags & VEXA_FIELD_FROM_UPDATE), "!m_field_is_from_update (field)");
    if (!f.has_value) {
      f.has_value = field;
    } else if (!f.value) {
      f.value = field;
    }
  }
  vexa_assert(f.has_value && f.value);
  return f;
}

// Unboxed form: each field at its offset less the object header.
char* unboxed(void* buf, VexaClassField* field) {
  return static_cast<char*>(buf) + field->offset - sizeof(VexaObject);
}

void copy_value(void* dest, const void* src, VexaClass* klass) {
  if (m_class_has_references(klass)) {
    vexa_gc_wbarrier_value_copy_internal(dest, src, 1, klass);
  } else {
    vexa_gc_memmove_atomic(dest, src, (size_t)vexa_class_value_size(klass, nullptr));
  }
}

bool is_byreflike(VexaClass* klass) { return vexa_class_test_flag(klass, VEXA_CLASS_IS_BYREFLIKE); }

bool bitmap_has(const VexaVTable* vt, uint32_t id) {
  return vt->interface_bitmap && id <= vt->max_interface_id && (vt->interface_bitmap[id / 8] & (1u << (id % 8)));
}

bool is_variant_delegate(VexaClass* klass) {
  return vexa_class_test_flag2(klass, VEXA_CLASS_DELEGATE) && vexa_class_has_variant_generic_params(klass);
}

// Whether `klass` is in the supertype table of `oklass`, when both tables
// exist. A hit is final for every kind of class; a miss decides nothing.
bool supertype_table_hit(VexaClass* oklass, VexaClass* klass) {
  if (!klass->supertypes.load(std::memory_order_acquire)) return false;
  VexaClass** st = oklass->supertypes.load(std::memory_order_acquire);
  return st && oklass->idepth >= klass->idepth && st[klass->idepth - 1] == klass;
}

// A supertype-table or interface-bitmap hit of an object of `vt` against
// `klass`. Only interfaces (and generic parameters, which no vtable's bitmap
// holds) have a non-zero id, so a bitmap hit is final without asking for the
// flags.
bool table_hit(VexaVTable* vt, VexaClass* klass) {
  if (supertype_table_hit(vt->klass, klass)) return true;
  uint32_t id = klass->interface_id;
  return id && bitmap_has(vt, id);
}

// Whether the checked test below would initialise nothing and record no
// failure: the target is initialised and neither class carries a failure.
bool ready_for_table_test(VexaClass* klass, VexaClass* oklass) {
  return vexa_class_test_flag(klass, VEXA_CLASS_INITED) && !vexa_class_test_flag2(klass, VEXA_CLASS_HAS_FAILURE) &&
         !vexa_class_test_flag2(oklass, VEXA_CLASS_HAS_FAILURE);
}

// Whether a table miss is final too: the target is a defined or
// instantiated class, neither an interface nor the root class (the only
// parentless classes), nor Nullable nor a generic delegate (whose boxed form
// and variance the tables do not hold), and both tables exist.
bool table_miss_is_final(VexaClass* klass, VexaClass* oklass) {
  const bool instantiated = klass->class_kind == VEXA_CLASS_GINST;
  if (klass->class_kind != VEXA_CLASS_DEF && !instantiated) return false;
  if (!klass->parent || !vexa_class_test_flag(oklass, VEXA_CLASS_INITED) || vexa_class_is_interface(klass)) return false;
  if (instantiated && (vexa_class_test_flag2(klass, VEXA_CLASS_DELEGATE) || vexa_class_is_nullable(klass))) return false;
  return klass->supertypes.load(std::memory_order_acquire) && oklass->supertypes.load(std::memory_order_acquire);
}

}  // namespace

extern "C" {

VexaObject* vexa_nullable_box(void* vbuf, VexaClass* klass, VexaError* error) {
  error_init(error);
  NullableFields f = nullable_fields(klass);
  VexaClass* param = vexa_class_get_nullable_param_internal(klass);
  if (is_byreflike(param)) {
    char* name = vexa_type_get_full_name(param);
    vexaeg_g_error("Unexpected Nullable<%s> - generic type instantiated with IsByRefLike type", name);
  }
  if (!*unboxed(vbuf, f.has_value)) return nullptr;
  VexaObject* obj = vexa_object_new_checked(param, error);
  if (!obj) return nullptr;
  copy_value(reinterpret_cast<char*>(obj) + sizeof(VexaObject), unboxed(vbuf, f.value), param);
  return obj;
}

void vexa_nullable_init_unboxed(void* buf, const void* value, VexaClass* klass) {
  NullableFields f = nullable_fields(klass);
  VexaClass* param = vexa_class_get_nullable_param_internal(klass);
  *unboxed(buf, f.has_value) = value ? 1 : 0;
  if (value) {
    copy_value(unboxed(buf, f.value), value, param);
  } else {
    vexa_gc_bzero_atomic(unboxed(buf, f.value), (size_t)vexa_class_value_size(param, nullptr));
  }
}

void vexa_nullable_init(void* buf, VexaObject* value, VexaClass* klass) {
  if (value)
    vexa_assert_text(m_class_is_valuetype(value->vtable->klass), "m_class_is_valuetype (vexa_object_class (value))");
  vexa_nullable_init_unboxed(buf, value ? reinterpret_cast<char*>(value) + sizeof(VexaObject) : nullptr, klass);
}

VexaObject* vexa_value_box_checked(VexaClass* klass, void* value, VexaError* error) {
  error_init(error);
  vexa_assert_text(m_class_is_valuetype(klass), "m_class_is_valuetype (klass)");
  vexa_assert_text(value != nullptr, "value != NULL");
  if (is_byreflike(klass)) {
    char* name = vexa_type_get_full_name(klass);
    vexa_error_set_not_supported(error, "Cannot box IsByRefLike type %s", name);
    vexaeg_g_free(name);
    return nullptr;
  }
  if (vexa_class_is_nullable(klass)) return vexa_nullable_box(value, klass, error);
  VexaObject* obj = vexa_object_new_checked(klass, error);
  if (!obj) return nullptr;
  char* dest = reinterpret_cast<char*>(obj) + sizeof(VexaObject);
  int32_t size = vexa_class_value_size(klass, nullptr);
  if (vexa_gc_is_moving()) {
    vexa_assert_text(size == klass->instance_size - (int32_t)sizeof(VexaObject),
                     "size == vexa_class_value_size (klass, NULL)");
    vexa_gc_wbarrier_value_copy_internal(dest, value, 1, klass);
    return obj;
  }
  switch (size) {
    case 1: *reinterpret_cast<uint8_t*>(dest) = *static_cast<uint8_t*>(value); break;
    case 2: *reinterpret_cast<uint16_t*>(dest) = *static_cast<uint16_t*>(value); break;
    case 4: *reinterpret_cast<uint32_t*>(dest) = *static_cast<uint32_t*>(value); break;
    case 8: *reinterpret_cast<uint64_t*>(dest) = *static_cast<uint64_t*>(value); break;
    default: vexa_gc_memmove_atomic(dest, value, (size_t)size);
  }
  return obj;
}

VexaObjectHandle vexa_value_box_handle(VexaClass* klass, void* value, VexaError* error) {
  return vexa_handle_new(vexa_value_box_checked(klass, value, error), nullptr);
}

VexaObject* vexa_value_box(VexaClass* klass, void* value) {
  VexaObject* obj;
  VEXA_ENTER_GC_UNSAFE;
  VexaError error;
  obj = vexa_value_box_checked(klass, value, &error);
  vexa_error_cleanup(&error);
  VEXA_EXIT_GC_UNSAFE;
  return obj;
}

void vexa_value_copy_internal(void* dest, const void* src, VexaClass* klass) {
  vexa_gc_wbarrier_value_copy_internal(dest, src, 1, klass);
}

void* vexa_object_unbox(VexaObject* obj) {
  void* value;
  VEXA_ENTER_GC_UNSAFE;
  vexa_assert_text(m_class_is_valuetype(obj->vtable->klass), "m_class_is_valuetype (vexa_object_class (obj))");
  value = reinterpret_cast<char*>(obj) + sizeof(VexaObject);
  VEXA_EXIT_GC_UNSAFE;
  return value;
}

VexaClass* vexa_object_get_class(VexaObject* obj) {
  VexaClass* klass;
  VEXA_ENTER_GC_UNSAFE;
  klass = obj->vtable->klass;
  VEXA_EXIT_GC_UNSAFE;
  return klass;
}

}  // extern "C"

namespace {

// Everything past a supertype-table hit. Out of line so the hit path of the
// entry below is a leaf that saves no registers.
[[gnu::noinline]] bool isinst_vtable_after_miss(VexaVTable* vt, VexaClass* klass) {
  if (vexa_class_is_interface(klass)) {
    if (bitmap_has(vt, klass->interface_id)) return true;
    if (vexa_class_test_flag(klass, VEXA_CLASS_IS_ARRAY_SPECIAL_INTERFACE) || vexa_class_has_variant_generic_params(klass))
      return vexa_class_is_assignable_from_internal(klass, vt->klass);
    return false;
  }
  // The supertype table holds neither array covariance nor Nullable's boxed
  // form nor delegate variance.
  if (klass->rank || vexa_class_is_nullable(klass) || is_variant_delegate(klass))
    return vexa_class_is_assignable_from_internal(klass, vt->klass);
  VexaClass* oklass = vt->klass;
  vexa_class_setup_supertypes(klass);
  vexa_class_setup_supertypes(oklass);
  VexaClass** st = oklass->supertypes.load(std::memory_order_acquire);
  return klass->idepth && oklass->idepth >= klass->idepth && st[klass->idepth - 1] == klass;
}

}  // namespace

extern "C" {

bool vexa_object_isinst_vtable_mbyref(VexaVTable* vt, VexaClass* klass) {
  return table_hit(vt, klass) || isinst_vtable_after_miss(vt, klass);
}

bool vexa_object_handle_isinst_mbyref_raw(VexaObjectHandle obj, VexaClass* klass, VexaError* error) {
  error_init(error);
  if (VEXA_HANDLE_IS_NULL(obj)) return false;
  return vexa_object_isinst_vtable_mbyref((*obj)->vtable, klass);
}

VexaObject* vexa_object_isinst_checked(VexaObject* obj, VexaClass* klass, VexaError* error) {
  error_init(error);
  // The common answers first, from the tables, where the tests below would
  // answer the same and change nothing.
  if (obj && ready_for_table_test(klass, obj->vtable->klass)) {
    if (table_hit(obj->vtable, klass)) return obj;
    if (table_miss_is_final(klass, obj->vtable->klass)) return nullptr;
  }
  if (!vexa_class_init_checked(klass, error)) return nullptr;
  if (!obj) return nullptr;
  if (vexa_class_is_interface(klass)) return vexa_object_isinst_vtable_mbyref(obj->vtable, klass) ? obj : nullptr;
  return vexa_class_is_assignable_from_internal(klass, obj->vtable->klass) ? obj : nullptr;
}

VexaObjectHandle vexa_object_handle_isinst(VexaObjectHandle obj, VexaClass* klass, VexaError* error) {
  return vexa_handle_new(vexa_object_isinst_checked(vexa_handle_get(obj), klass, error), nullptr);
}

VexaObject* vexa_object_isinst(VexaObject* obj, VexaClass* klass) {
  VexaObject* result;
  VEXA_ENTER_GC_UNSAFE;
  VexaError error;
  result = vexa_object_isinst_checked(obj, klass, &error);
  vexa_error_cleanup(&error);
  VEXA_EXIT_GC_UNSAFE;
  return result;
}

int vexa_class_is_subclass_of(VexaClass* klass, VexaClass* klassc, bool check_interfaces) {
  int result;
  VEXA_ENTER_GC_UNSAFE;
  result = vexa_class_is_subclass_of_internal(klass, klassc, check_interfaces);
  VEXA_EXIT_GC_UNSAFE;
  return result;
}

}  // extern "C"
