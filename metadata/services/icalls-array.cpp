// Array, Buffer and RuntimeHelpers internal calls that move element data:
// the primitive widening test, the block copy between compatible arrays,
// single elements through a caller buffer, memory moves and clears with the
// collector's barriers, and arrays filled from a field's RVA data. Every
// index and size that comes from managed code or an image is checked in 64
// bits before memory is touched; stores of references go through the
// collector's barriers so a concurrent collector never sees a torn or
// unrecorded reference.
#include "metadata/services/icalls-array.h"

#include <string.h>

#include <algorithm>

#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/loader/types.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/runtime-callbacks.h"
#include "utils/collector-services.h"
#include "utils/gc-memfuncs.h"
#include "utils/assert-text.h"
#include "utils/thread-info.h"

namespace {

// A runtime type object: the object header, then its VexaType.
struct TypeObject {
  VexaObject object;
  VexaType* type;
};
static_assert(offsetof(TypeObject, type) == 16);

VexaClass* array_class(const VexaArray* array) { return array->obj.vtable->klass; }
VexaClass* element_class(const VexaArray* array) { return array_class(array)->element_class; }
bool is_value_class(VexaClass* klass) { return vexa_class_test_flag(klass, VEXA_CLASS_VALUETYPE); }
bool is_enum_class(VexaClass* klass) { return vexa_class_test_flag(klass, VEXA_CLASS_ENUMTYPE); }
bool has_references(VexaClass* klass) { return vexa_class_test_flag2(klass, VEXA_CLASS_HAS_REFERENCES); }

// Unsigned codes widen as their signed twins do.
int normalise_primitive(int code) {
  switch (code) {
    case VEXA_TYPE_U1: return VEXA_TYPE_I1;
    case VEXA_TYPE_U2: return VEXA_TYPE_I2;
    case VEXA_TYPE_U4: return VEXA_TYPE_I4;
    case VEXA_TYPE_U8: return VEXA_TYPE_I8;
    case VEXA_TYPE_U: return VEXA_TYPE_I;
    default: return code;
  }
}

constexpr uint32_t bit(int code) { return 1u << code; }

// Destinations each primitive source widens to, by element-type code (0 to R8).
constexpr uint32_t kWidensTo[VEXA_TYPE_R8 + 1] = {
    0,
    0,
    /* BOOLEAN */ bit(VEXA_TYPE_BOOLEAN),
    /* CHAR */ bit(VEXA_TYPE_CHAR) | bit(VEXA_TYPE_U2) | bit(VEXA_TYPE_I4) | bit(VEXA_TYPE_U4) | bit(VEXA_TYPE_I8) |
        bit(VEXA_TYPE_U8) | bit(VEXA_TYPE_R4) | bit(VEXA_TYPE_R8),
    /* I1 */ bit(VEXA_TYPE_I1) | bit(VEXA_TYPE_I2) | bit(VEXA_TYPE_I4) | bit(VEXA_TYPE_I8) | bit(VEXA_TYPE_R4) |
        bit(VEXA_TYPE_R8),
    /* U1 */ bit(VEXA_TYPE_CHAR) | bit(VEXA_TYPE_U1) | bit(VEXA_TYPE_I2) | bit(VEXA_TYPE_U2) | bit(VEXA_TYPE_I4) |
        bit(VEXA_TYPE_U4) | bit(VEXA_TYPE_I8) | bit(VEXA_TYPE_U8) | bit(VEXA_TYPE_R4) | bit(VEXA_TYPE_R8),
    /* I2 */ bit(VEXA_TYPE_I2) | bit(VEXA_TYPE_I4) | bit(VEXA_TYPE_I8) | bit(VEXA_TYPE_R4) | bit(VEXA_TYPE_R8),
    /* U2 */ bit(VEXA_TYPE_CHAR) | bit(VEXA_TYPE_U2) | bit(VEXA_TYPE_I4) | bit(VEXA_TYPE_U4) | bit(VEXA_TYPE_I8) |
        bit(VEXA_TYPE_U8) | bit(VEXA_TYPE_R4) | bit(VEXA_TYPE_R8),
    /* I4 */ bit(VEXA_TYPE_I4) | bit(VEXA_TYPE_I8) | bit(VEXA_TYPE_R4) | bit(VEXA_TYPE_R8),
    /* U4 */ bit(VEXA_TYPE_U4) | bit(VEXA_TYPE_I8) | bit(VEXA_TYPE_U8) | bit(VEXA_TYPE_R4) | bit(VEXA_TYPE_R8),
    /* I8 */ bit(VEXA_TYPE_I8) | bit(VEXA_TYPE_R4) | bit(VEXA_TYPE_R8),
    /* U8 */ bit(VEXA_TYPE_U8) | bit(VEXA_TYPE_R4) | bit(VEXA_TYPE_R8),
    /* R4 */ bit(VEXA_TYPE_R4) | bit(VEXA_TYPE_R8),
    /* R8 */ bit(VEXA_TYPE_R8),
};

bool has_positive_lower_bound(const VexaArray* array) {
  if (!array->bounds) return false;
  for (int i = 0; i < array_class(array)->rank; i++)
    if (array->bounds[i].lower_bound > 0) return true;
  return false;
}

// Whether [index, index + length) lies inside the array; both at least 0.
bool range_inside(const VexaArray* array, int32_t index, int32_t length) {
  return index >= 0 && length >= 0 && (int64_t)index + (int64_t)length <= (int64_t)array->max_length;
}

bool is_pointer_like(VexaClass* klass) {
  return klass->byval_arg.type == VEXA_TYPE_PTR || klass->byval_arg.type == VEXA_TYPE_FNPTR;
}

bool elements_compatible(VexaClass* src, VexaClass* dest) {
  if (src == vexa_defaults.object_class && is_value_class(dest)) return false;
  if (src == dest) return true;
  if (is_value_class(dest) || is_enum_class(dest) || is_value_class(src)) return false;
  if (!vexa_class_is_subclass_of(src, dest, false)) return false;
  return !is_pointer_like(src) && !is_pointer_like(dest);
}

// --- The element store behind Array.SetValue ---

void set_cast_details(VexaClass* from, VexaClass* to) {
  VexaRuntimeCallbacks* callbacks = vexa_get_runtime_callbacks();
  if (callbacks && callbacks->set_cast_details) callbacks->set_cast_details(from, to);
}

void invalid_cast(VexaError* error, VexaClass* from, VexaClass* to) {
  set_cast_details(from, to);
  vexa_error_set_invalid_cast(error);
}

// The store's ArgumentException carries neither parameter name nor message.
void bad_argument(VexaError* error) { vexa_error_set_argument(error, nullptr, nullptr); }

bool is_unsigned_code(int t) {
  return t == VEXA_TYPE_CHAR || t == VEXA_TYPE_U1 || t == VEXA_TYPE_U2 || t == VEXA_TYPE_U4 || t == VEXA_TYPE_U8;
}
bool is_signed_code(int t) { return t == VEXA_TYPE_I1 || t == VEXA_TYPE_I2 || t == VEXA_TYPE_I4 || t == VEXA_TYPE_I8; }
bool is_real_code(int t) { return t == VEXA_TYPE_R4 || t == VEXA_TYPE_R8; }
bool is_numeric_code(int t) { return t >= VEXA_TYPE_CHAR && t <= VEXA_TYPE_R8; }
int widen_native(int t) { return t == VEXA_TYPE_I ? VEXA_TYPE_I8 : t == VEXA_TYPE_U ? VEXA_TYPE_U8 : t; }

// A primitive value read out of its box by its kind.
struct Number {
  uint64_t u = 0;
  int64_t s = 0;
  double r = 0;
};

Number read_number(int vt, const void* p) {
  Number n;
  switch (vt) {
    case VEXA_TYPE_CHAR:
    case VEXA_TYPE_U2: n.u = *static_cast<const uint16_t*>(p); break;
    case VEXA_TYPE_U1: n.u = *static_cast<const uint8_t*>(p); break;
    case VEXA_TYPE_U4: n.u = *static_cast<const uint32_t*>(p); break;
    case VEXA_TYPE_U8: n.u = *static_cast<const uint64_t*>(p); break;
    case VEXA_TYPE_I1: n.s = *static_cast<const int8_t*>(p); break;
    case VEXA_TYPE_I2: n.s = *static_cast<const int16_t*>(p); break;
    case VEXA_TYPE_I4: n.s = *static_cast<const int32_t*>(p); break;
    case VEXA_TYPE_I8: n.s = *static_cast<const int64_t*>(p); break;
    case VEXA_TYPE_R4: n.r = *static_cast<const float*>(p); break;
    case VEXA_TYPE_R8: n.r = *static_cast<const double*>(p); break;
    default: break;
  }
  return n;
}

// Stores the low `esize` bytes of an integer into a primitive element.
void store_bits(char* element, int32_t esize, uint64_t bits) {
  switch (esize) {
    case 1: *reinterpret_cast<uint8_t*>(element) = (uint8_t)bits; break;
    case 2: *reinterpret_cast<uint16_t*>(element) = (uint16_t)bits; break;
    case 4: *reinterpret_cast<uint32_t*>(element) = (uint32_t)bits; break;
    default: *reinterpret_cast<uint64_t*>(element) = bits; break;
  }
}

// Converts a primitive value into a primitive element by the widening rules:
// false when the value does not fit (ArgumentException, element unchanged).
bool store_number(char* element, int et, int32_t esize, int vt, int32_t vsize, const Number& n, bool strict_signs) {
  if (is_unsigned_code(et) || is_signed_code(et)) {
    if (is_real_code(vt)) return false;
    if (is_unsigned_code(vt)) {
      const int32_t needed = is_signed_code(et) && strict_signs ? vsize + 1 : vsize;
      if (esize < needed) return false;
      store_bits(element, esize, n.u);
      return true;
    }
    if (is_unsigned_code(et) && strict_signs) return false;
    if (esize < vsize) return false;
    store_bits(element, esize, (uint64_t)n.s);
    return true;
  }
  const double value = is_unsigned_code(vt) ? (double)n.u : is_signed_code(vt) ? (double)n.s : n.r;
  if (et == VEXA_TYPE_R4) {
    if (is_real_code(vt) && esize < vsize) return false;
    // Integers convert to single directly, not through double.
    *reinterpret_cast<float*>(element) =
        is_unsigned_code(vt) ? (float)n.u : is_signed_code(vt) ? (float)n.s : (float)n.r;
    return true;
  }
  *reinterpret_cast<double*>(element) = value;
  return true;
}

// The barrier routines count in int: longer moves go in chunks.
constexpr size_t kMaxChunk = INT32_MAX;

}  // namespace

extern "C" {

// Stores a boxed value (or null) into element `pos` of `array`, converting
// primitives by the widening rules; `strict_enums` refuses a plain integer
// for an enum element and `strict_signs` an integer of the other signedness
// that might not fit.
void array_set_value_impl(VexaArray* array, VexaObjectHandle value_handle, uint32_t pos, bool strict_enums,
                          bool strict_signs, VexaError* error) {
  VexaClass* ac = array_class(array);
  VexaClass* ec = ac->element_class;
  const int32_t esize = vexa_array_element_size(ac);
  char* element = vexa_array_addr_with_size(array, esize, pos);
  VexaObject* value = value_handle ? *value_handle : nullptr;
  VexaClass* vc = value ? value->vtable->klass : nullptr;

  if (vexa_class_is_nullable(ec)) {
    // Only a boxed T (or null) initialises the element: any other value could
    // be smaller than T and would be read past its end.
    if (value && vc != vexa_class_get_nullable_param(ec)) {
      invalid_cast(error, vc, ec);
      return;
    }
    vexa_nullable_init_unboxed(element, value ? vexa_object_unbox(value) : nullptr, ec);
    return;
  }
  if (!value) {
    vexa_gc_bzero_atomic(element, (size_t)esize);
    return;
  }
  int et = ec->byval_arg.type;
  int vt = vc->byval_arg.type;
  if (et == VEXA_TYPE_BOOLEAN && vt != VEXA_TYPE_BOOLEAN) {
    if (is_numeric_code(vt))
      bad_argument(error);
    else
      invalid_cast(error, vc, ec);
    return;
  }
  if (et == VEXA_TYPE_STRING && vt != VEXA_TYPE_STRING) {
    invalid_cast(error, vc, ec);
    return;
  }
  const bool cast_ok = vexa_object_handle_isinst_mbyref_raw(value_handle, ec, error);
  if (!is_ok(error)) return;
  if (!is_value_class(ec)) {
    if (cast_ok)
      vexa_gc_wbarrier_set_arrayref_internal(&array->obj, element, value);
    else
      invalid_cast(error, vc, ec);
    return;
  }
  if (cast_ok) {
    if (has_references(ec))
      vexa_value_copy_internal(element, vexa_object_unbox(value), ec);
    else
      vexa_gc_memmove_atomic(element, vexa_object_unbox(value), (size_t)esize);
    return;
  }
  if (!is_value_class(vc)) {
    invalid_cast(error, vc, ec);
    return;
  }
  const int32_t vsize = vexa_class_value_size(vc, nullptr);
  const bool et_isenum = et == VEXA_TYPE_VALUETYPE && is_enum_class(ec);
  const bool vt_isenum = vt == VEXA_TYPE_VALUETYPE && is_enum_class(vc);
  if (strict_enums && et_isenum && !vt_isenum) {
    invalid_cast(error, vc, ec);
    return;
  }
  if (et_isenum) et = vexa_class_enum_basetype_internal(ec)->type;
  if (vt_isenum) vt = vexa_class_enum_basetype_internal(vc)->type;
  et = widen_native(et);
  vt = widen_native(vt);
  if (vt == VEXA_TYPE_BOOLEAN) {
    if (is_numeric_code(et))
      bad_argument(error);
    else
      invalid_cast(error, vc, ec);
    return;
  }
  if (!is_numeric_code(vt) || !is_numeric_code(et)) {
    invalid_cast(error, vc, ec);
    return;
  }
  const Number n = read_number(vt, vexa_object_unbox(value));
  if (!store_number(element, et, esize, vt, vsize, n, strict_signs)) bad_argument(error);
}

// Managed code passes both references as handles.
void ves_icall_System_Array_SetValueImpl_raw(VexaObjectHandle array, VexaObjectHandle value, uint32_t pos) {
  vexa_icall::with_handles<void>([&](VexaThreadInfo* info, VexaError* error) {
    array_set_value_impl(reinterpret_cast<VexaArray*>(*array), vexa_handle_new(*value, info), pos, true, true, error);
  });
}

void ves_icall_System_Array_SetValueRelaxedImpl_raw(VexaObjectHandle array, VexaObjectHandle value, uint32_t pos) {
  vexa_icall::with_handles<void>([&](VexaThreadInfo* info, VexaError* error) {
    array_set_value_impl(reinterpret_cast<VexaArray*>(*array), vexa_handle_new(*value, info), pos, false, false, error);
  });
}

bool ves_icall_System_Array_CanChangePrimitive(VexaObject* source_type, VexaObject* dest_type, bool reliable) {
  VexaType* src = reinterpret_cast<TypeObject*>(source_type)->type;
  VexaType* dst = reinterpret_cast<TypeObject*>(dest_type)->type;
  vexa_assert_text(vexa_type_is_primitive(src) && vexa_type_is_primitive(dst), "primitive types");
  const int src_code = src->type, dst_code = dst->type;
  if (normalise_primitive(src_code) == normalise_primitive(dst_code)) return true;
  if (reliable) return false;
  if (dst_code <= VEXA_TYPE_R8 && src_code <= VEXA_TYPE_R8) return (kWidensTo[src_code] & bit(dst_code)) != 0;
  return false;
}

// Returns false, copying nothing, when the caller must copy element by
// element. Negative indexes or lengths are refused before any sum is formed,
// and the sums are taken in 64 bits, so no range wraps into one that fits.
bool ves_icall_System_Array_FastCopy(VexaArray* source, int32_t source_idx, VexaArray* dest, int32_t dest_idx,
                                     int32_t length) {
  if (array_class(source)->rank != array_class(dest)->rank) return false;
  if (has_positive_lower_bound(source) || has_positive_lower_bound(dest)) return false;
  if (!range_inside(dest, dest_idx, length) || !range_inside(source, source_idx, length)) return false;
  VexaClass* src_class = element_class(source);
  VexaClass* dest_class = element_class(dest);
  if (!elements_compatible(src_class, dest_class)) return false;
  if (is_value_class(dest_class)) {
    const int32_t size = vexa_array_element_size(array_class(source));
    const void* from = vexa_array_addr_with_size(source, size, (uintptr_t)source_idx);
    if (has_references(dest_class))
      vexa_value_copy_array_internal(dest, dest_idx, from, length);
    else
      vexa_gc_memmove_atomic(vexa_array_addr_with_size(dest, size, (uintptr_t)dest_idx), from,
                             (size_t)length * (size_t)size);
  } else {
    const int32_t size = (int32_t)sizeof(VexaObject*);
    vexa_gc_wbarrier_arrayref_copy_internal(vexa_array_addr_with_size(dest, size, (uintptr_t)dest_idx),
                                            vexa_array_addr_with_size(source, size, (uintptr_t)source_idx), length);
  }
  return true;
}

void ves_icall_System_Array_GetGenericValue_icall(VexaArray* array, uint32_t pos, void* value) {
  const int32_t size = vexa_array_element_size(array_class(array));
  vexa_gc_memmove_atomic(value, vexa_array_addr_with_size(array, size, pos), (size_t)size);
}

void ves_icall_System_Array_SetGenericValue_icall(VexaArray* array, uint32_t pos, void* value) {
  VexaClass* ec = element_class(array);
  const int32_t size = vexa_array_element_size(array_class(array));
  char* element = vexa_array_addr_with_size(array, size, pos);
  if (!is_value_class(ec)) {
    vexa_assert_text(size == (int32_t)sizeof(VexaObject*), "reference elements are one pointer");
    vexa_gc_wbarrier_generic_store_internal(element, *static_cast<VexaObject**>(value));
    return;
  }
  vexa_assert_text(vexa_class_test_flag(ec, VEXA_CLASS_INITED), "element class initialised");
  vexa_assert_text(vexa_class_value_size(ec, nullptr) == size, "element size equals the value size");
  if (has_references(ec))
    vexa_value_copy_internal(element, value, ec);
  else
    vexa_gc_memmove_atomic(element, value, (size_t)size);
}

void ves_icall_System_Runtime_RuntimeImports_Memmove(void* dest, const void* src, size_t length) {
  vexa_gc_memmove_atomic(dest, src, length);
}

void ves_icall_System_Runtime_RuntimeImports_ZeroMemory(void* p, size_t length) { memset(p, 0, length); }

void vexa_buffer_bulk_move(void* dest, void* src, size_t count, VexaType* type, size_t max_chunk) {
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  const bool references = !is_value_class(klass);
  const size_t element = references ? sizeof(VexaObject*) : (size_t)vexa_class_value_size(klass, nullptr);
  auto* to = static_cast<char*>(dest);
  auto* from = static_cast<char*>(src);
  while (count > 0) {
    const size_t chunk = std::min(count, max_chunk);
    if (references)
      vexa_gc_wbarrier_arrayref_copy_internal(to, from, (int)chunk);
    else
      vexa_gc_wbarrier_value_copy_internal(to, from, (int)chunk, klass);
    to += chunk * element;
    from += chunk * element;
    count -= chunk;
  }
}

// Moves all `count` elements: counts beyond the barrier routines' int range
// are moved in chunks rather than cut to their low 32 bits.
void ves_icall_System_Buffer_BulkMoveWithWriteBarrier(void* dest, void* src, size_t count, VexaType* type) {
  vexa_buffer_bulk_move(dest, src, count, type, kMaxChunk);
}

int32_t ves_icall_System_Array_GetCorElementTypeOfElementTypeInternal(VexaArray* array) {
  return (int32_t)vexa_type_get_underlying_type(&element_class(array)->byval_arg)->type;
}

bool ves_icall_System_Array_IsValueOfElementTypeInternal(VexaArray* array, VexaObject* obj) {
  return obj->vtable->klass == element_class(array);
}

// The field's RVA data seen as `count` elements of `target`; null with an
// ArgumentException for a field without data or a non-primitive target.
const char* ves_icall_System_Runtime_CompilerServices_RuntimeHelpers_GetSpanDataFrom(VexaClassField* field,
                                                                                     VexaType* target,
                                                                                     int32_t* count,
                                                                                     VexaError* error) {
  *count = 0;
  VexaType* field_type = field ? vexa_field_get_type_internal(field) : nullptr;
  if (!field_type) {
    vexa_error_set_argument(error, "fldHandle", "fldHandle invalid");
    return nullptr;
  }
  if (!(field_type->attrs & VEXA_FIELD_ATTR_HAS_FIELD_RVA)) {
    vexa_error_set_argument_format(error, "field_handle", "Field '%s' doesn't have an RVA", field->name);
    return nullptr;
  }
  VexaType* element = vexa_type_get_underlying_type(target);
  if (vexa_type_is_reference(element) || element->type == VEXA_TYPE_VALUETYPE) {
    vexa_error_set_argument(error, "array", "Cannot initialize array of non-primitive type");
    return nullptr;
  }
  return vexa_get_span_data_from_field(field, field_type, target, count);
}

// Fills a primitive array from a field's RVA data. The byte count is taken
// in 64 bits (an element size times a length can pass 4 GB), and the data
// must lie inside a mapped section of the image: the field lookup answers
// no data for a range that runs past its section.
void ves_icall_System_Runtime_CompilerServices_RuntimeHelpers_InitializeArray(VexaObjectHandle array_handle,
                                                                               VexaClassField* field,
                                                                               VexaError* error) {
  auto* array = reinterpret_cast<VexaArray*>(*array_handle);
  VexaClass* ac = array_class(array);
  VexaType* element = vexa_type_get_underlying_type(&ac->element_class->byval_arg);
  if (vexa_type_is_reference(element) || element->type == VEXA_TYPE_VALUETYPE) {
    vexa_error_set_argument(error, "array", "Cannot initialize array of non-primitive type");
    return;
  }
  VexaType* field_type = vexa_field_get_type_internal(field);
  if (!field_type || !(field_type->attrs & VEXA_FIELD_ATTR_HAS_FIELD_RVA)) {
    vexa_error_set_argument_format(error, "field_handle", "Field '%s' doesn't have an RVA", field->name);
    return;
  }
  const uint64_t size = (uint64_t)(uint32_t)vexa_array_element_size(ac) * array->max_length;
  int align = 0;
  const int field_size = vexa_type_size(field_type, &align);
  if (field_size < 0 || size > (uint64_t)field_size) {
    vexa_error_set_argument(error, "field_handle", "Field not large enough to fill array");
    return;
  }
  const char* data = vexa_field_get_rva(field, 1);
  if (!data) {
    vexa_error_set_argument_format(error, "field_handle", "Field '%s' doesn't have an RVA", field->name);
    return;
  }
  memcpy(array->vector, data, (size_t)size);
}

}  // extern "C"

// Dimension queries and element reads of System.Array, and running the
// element type's parameterless constructor over a value-type array.
namespace {

VexaArray* array_of(VexaObjectHandle handle) { return reinterpret_cast<VexaArray*>(vexa_handle_get(handle)); }

bool dimension_in_range(VexaArray* array, int32_t dimension, VexaError* error) {
  if (dimension >= 0 && dimension < array_class(array)->rank) return true;
  vexa_error_set_exception_instance(error, vexa_get_exception_index_out_of_range());
  return false;
}

}  // namespace

extern "C" {

int32_t ves_icall_System_Array_GetLengthInternal(VexaObjectHandle handle, int32_t dimension, VexaError* error) {
  VexaArray* array = array_of(handle);
  if (!dimension_in_range(array, dimension, error)) return 0;
  const int32_t length = static_cast<int32_t>(array->bounds ? array->bounds[dimension].length : array->max_length);
  if (length < 0) vexa_error_set_exception_instance(error, vexa_get_exception_overflow());
  return length;
}

int32_t ves_icall_System_Array_GetLowerBoundInternal(VexaObjectHandle handle, int32_t dimension, VexaError* error) {
  VexaArray* array = array_of(handle);
  if (!dimension_in_range(array, dimension, error)) return 0;
  return array->bounds ? array->bounds[dimension].lower_bound : 0;
}

VexaObjectHandle ves_icall_System_Array_GetValueImpl(VexaObjectHandle handle, uint32_t pos, VexaError* error) {
  VexaArray* array = array_of(handle);
  VexaClass* element = element_class(array);
  if (pos >= array->max_length) {
    vexa_error_set_exception_instance(error, vexa_get_exception_index_out_of_range());
    return nullptr;
  }
  const int type_code = element->byval_arg.type;
  if (type_code == VEXA_TYPE_PTR || type_code == VEXA_TYPE_FNPTR) {
    vexa_error_set_not_supported(error, nullptr);
    return nullptr;
  }
  const int32_t size = vexa_class_array_element_size(element);
  char* address = vexa_array_addr_with_size(array, size, pos);
  if (is_value_class(element)) return vexa_value_box_handle(element, address, error);
  return vexa_handle_new(*reinterpret_cast<VexaObject**>(address), nullptr);
}

void ves_icall_System_Array_InitializeInternal(VexaObjectHandle handle, VexaError* error) {
  VexaArray* array = array_of(handle);
  VexaClass* element = element_class(array);
  if (!is_value_class(element)) return;
  VexaMethod* ctor = vexa_class_get_method_from_name_checked(element, ".ctor", 0, 0, error);
  if (!ctor) return;
  const int32_t size = vexa_class_array_element_size(element);
  for (uint32_t i = 0; i < array->max_length && is_ok(error); i++) {
    // Re-read each time: a constructor may allocate and the collector move the array.
    array = array_of(handle);
    vexa_runtime_invoke_checked(ctor, vexa_array_addr_with_size(array, size, i), nullptr, error);
  }
}

}  // extern "C"
