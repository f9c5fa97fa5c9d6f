// RuntimeHelpers and ValueType internal calls and Array.InternalCreate: arrays
// of any rank with lower bounds, class constructors run on request, the stack
// check, objects allocated without a constructor, and the field-wise hash and
// equality of boxed value types. The hash and equality handle the common
// field types here and hand every other field back to the managed caller.
#include "metadata/services/icalls-runtime-helpers.h"

#include <string.h>

#include <vector>

#include "metadata/image/attribute-flags.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/string-intern.h"
#include "metadata/objects/type-initializer.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "metadata/types/runtime-callbacks.h"
#include "utils/collector-services.h"
#include "utils/thread-info.h"
#include "utils/valloc.h"

namespace {

// Below this much stack (plus the page it ends in) managed code should not
// recurse further; the interpreter, when on, needs its own reserve.
constexpr uintptr_t kStackReserve = 0x28000;
// 128 KiB, handed to the interpreter's own stack callback; the 160 KiB above is measured against
// the native stack limit instead.
constexpr size_t kInterpreterStackReserve = 0x20000;


// True for a bare type or method parameter, and for an instantiation that still contains one, such
// as List<T> inside its own definition. A generic type definition itself is not caught here, so
// InternalCreate tests its class kind separately.
bool is_open_generic(VexaType* type) {
  if (type->type == VEXA_TYPE_VAR || type->type == VEXA_TYPE_MVAR) return true;
  return type->type == VEXA_TYPE_GENERICINST && vexa_class_is_open_constructed_type(type);
}

// Instance fields the hash and equality look at: statics and the
// "_Deleted" marker of metadata updates are skipped.
bool counts_for_value(VexaClassField* field) {
  const uint32_t flags = vexa_field_get_flags(field);
  if (flags & VEXA_FIELD_ATTR_STATIC) return false;
  // The name alone is not enough: a field called _Deleted without either special-name flag is
  // ordinary data and still counts.
  if ((flags & (VEXA_FIELD_ATTR_SPECIAL_NAME | VEXA_FIELD_ATTR_RT_SPECIAL_NAME)) &&
      strcmp(field->name, "_Deleted") == 0)
    return false;
  return true;
}

// The offset counts from the start of the object, header included, so this works on a boxed object
// and not on the pointer vexa_object_unbox returns. The callers read through the address at once
// and keep it across no allocation.
const char* field_address(VexaObject* obj, VexaClassField* field) {
  return reinterpret_cast<const char*>(obj) + field->offset;
}

VexaString* string_field(VexaObject* obj, VexaClassField* field) {
  VexaString* s;
  memcpy(&s, field_address(obj, field), sizeof(s));
  return s;
}

// The identity test comes first so that two null strings are equal; after it, one null makes them
// differ. Characters are two bytes each, so strings of length 3 compare 6 bytes. The comparison is
// ordinal, with no culture rules.
bool strings_equal(VexaString* a, VexaString* b) {
  if (a == b) return true;
  if (!a || !b || a->length != b->length) return false;
  return memcmp(a->chars, b->chars, (size_t)a->length * 2) == 0;
}

// Compares the raw bits of one field in both objects, so signedness does not matter and signed and
// unsigned types of one width share an instantiation. Floating-point fields must use same_real
// instead, because equal numbers can have different bits.
template <typename T>
bool same_bytes(VexaObject* a, VexaObject* b, VexaClassField* field) {
  return memcmp(field_address(a, field), field_address(b, field), sizeof(T)) == 0;
}

template <typename T>
bool same_real(VexaObject* a, VexaObject* b, VexaClassField* field) {
  T x, y;
  memcpy(&x, field_address(a, field), sizeof(T));
  memcpy(&y, field_address(b, field), sizeof(T));
  return x == y || (x != x && y != y);  // NaN equals NaN; +0 equals -0
}

// A new object[] of `count` entries stored into the out slot, or null with
// the error set.
VexaArray* new_field_array(VexaObject** out, size_t count, VexaError* error) {
  // Both callers wrap the result in a handle before they box anything into it. On failure the out
  // slot is left as it was.
  VexaArray* array = vexa_array_new_checked(vexa_defaults.object_class, count, error);
  if (!array) return nullptr;
  vexa_gc_wbarrier_generic_store_internal(out, &array->obj);
  return array;
}

// Boxes field `field` of `obj` into entry `index` of the array the handle holds.
bool box_field_into(VexaObjectHandle array, uintptr_t index, VexaClassField* field, VexaObjectHandle obj,
                    VexaError* error) {
  // Boxing allocates and so may start a collection. The array's address is therefore read from its
  // handle only after the value exists; reading it earlier could leave a stale pointer if the
  // array moved.
  VexaObject* value = vexa_field_get_value_object_checked(field, *obj, error);
  if (!is_ok(error)) return false;
  auto* a = reinterpret_cast<VexaArray*>(*array);
  vexa_gc_wbarrier_set_arrayref_internal(&a->obj, a->vector + index * sizeof(VexaObject*), value);
  return true;
}

}  // namespace

extern "C" {

// Checks the element type, picks the array class, converts lengths and bounds, then allocates.
// There is no error parameter, so each failing step turns its local record into the pending
// exception and returns at once, leaving *result unwritten.
void ves_icall_System_Array_InternalCreate(VexaArray** result, VexaType* type, int32_t rank, const int32_t* lengths,
                                           const int32_t* lower_bounds) {
  VexaError error;
  error_init(&error);
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  if (!klass || !vexa_class_init_checked(klass, &error)) {
    // A failed initialisation may leave the record clean. It is filled here so that the pending
    // exception set next has an error to carry.
    if (is_ok(&error)) vexa_error_set_type_load_class(&error, klass, "Could not load the element type");
    vexa_error_set_pending_exception_slow(&error);
    return;
  }
  if (klass->byval_arg.type == VEXA_TYPE_VOID) {
    vexa_error_set_not_supported(&error, "%s", "Arrays of System.Void are not supported.");
  } else if (vexa_type_is_byref_internal(type) || vexa_class_test_flag(klass, VEXA_CLASS_IS_BYREFLIKE) ||
             is_open_generic(type) || klass->class_kind == VEXA_CLASS_GTD) {
    vexa_error_set_not_supported(&error, nullptr);
  }
  if (!is_ok(&error)) {
    vexa_error_set_pending_exception_slow(&error);
    return;
  }
  // Only a one-dimensional array with a non-zero lower bound needs the bounded flag, which
  // separates T[*] from the plain vector T[]. With rank 1 and bound 0 the result is the ordinary
  // vector class.
  const bool bounded = lower_bounds && rank == 1 && lower_bounds[0] != 0;
  VexaClass* array_class = vexa_class_create_bounded_array(klass, (uint32_t)rank, bounded);
  // The loop length comes from the class's rank, so lengths, and lower_bounds when given, must
  // hold at least that many entries.
  std::vector<uintptr_t> sizes(array_class->rank);
  std::vector<intptr_t> bounds(array_class->rank);
  for (size_t i = 0; i < sizes.size(); i++) {
    sizes[i] = (uintptr_t)(intptr_t)lengths[i];
    bounds[i] = lower_bounds ? lower_bounds[i] : 0;
    // The sum is taken in 64 bits because it can overflow 32. With a lower bound of 2147483640, a
    // length of 7 reaches exactly 2147483647 and passes, while a length of 10 gives 2147483650 and
    // is rejected.
    if (lower_bounds && (int64_t)bounds[i] + (int64_t)(intptr_t)sizes[i] > INT32_MAX) {
      vexa_error_set_argument_out_of_range(&error, nullptr, "Length + bound must not exceed Int32.MaxValue.");
      vexa_error_set_pending_exception_slow(&error);
      return;
    }
  }
  VexaArray* array = vexa_array_new_full_checked(array_class, sizes.data(), lower_bounds ? bounds.data() : nullptr,
                                                 &error);
  if (!is_ok(&error)) {
    vexa_error_set_pending_exception_slow(&error);
    return;
  }
  vexa_gc_wbarrier_generic_store_internal(result, &array->obj);
}

// Failures stay in the error record. A generic type definition returns quietly, since only its
// instantiations have static state to initialise; any other class needs its vtable first, because
// the initialiser is run through it.
void ves_icall_System_Runtime_CompilerServices_RuntimeHelpers_RunClassConstructor(VexaType* type, VexaError* error) {
  if (!type) {
    vexa_error_set_argument_null(error, "handle", "%s", "");
    return;
  }
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  if (!klass) {
    vexa_error_set_argument(error, "handle", "assertion `klass' failed");
    return;
  }
  if (klass->class_kind == VEXA_CLASS_GTD) return;
  VexaVTable* vtable = vexa_class_vtable_checked(klass, error);
  if (!vtable) return;
  vexa_runtime_class_init_full(vtable, error);
}

bool ves_icall_System_Runtime_CompilerServices_RuntimeHelpers_SufficientExecutionStack(void) {
  VexaThreadInfo* info = vexa_thread_info_current();
  // Without known stack bounds there is nothing to measure, so the answer is yes.
  if (!info || !info->stack_start_limit || !info->stack_end) return true;
  const uintptr_t page = (uintptr_t)vexa_pagesize();
  // The stack grows down towards stack_start_limit, so the reserve is added to the limit and
  // rounded up to a page. With 0x1000-byte pages and a limit of 0x7000800, the sum 0x7028800
  // rounds up to 0x7029000. The mask works only for a page size that is a power of two.
  const uintptr_t threshold = ((uintptr_t)info->stack_start_limit + kStackReserve + page - 1) & ~(page - 1);
  // The address of this local stands in for the current stack pointer.
  char here;
  if ((uintptr_t)&here < threshold) return false;
  VexaRuntimeCallbacks* callbacks = vexa_get_runtime_callbacks();
  // An enabled interpreter has the last word, but only after the native check has passed. If it
  // supplies no stack callback, the answer is no.
  if (callbacks && callbacks->is_interpreter_enabled && callbacks->is_interpreter_enabled())
    return callbacks->interp_sufficient_stack && callbacks->interp_sufficient_stack(kInterpreterStackReserve);
  return true;
}

VexaObjectHandle ves_icall_System_Runtime_CompilerServices_RuntimeHelpers_GetUninitializedObjectInternal(
    VexaType* type, VexaError* error) {
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  // Strings and arrays need a length to be allocated, and pointers, byrefs and void have no boxed
  // instance, so these are argument errors. The checks below report a different exception, so
  // their order decides which one a caller sees.
  if (klass == vexa_defaults.string_class || klass->class_kind == VEXA_CLASS_ARRAY ||
      klass->class_kind == VEXA_CLASS_POINTER || vexa_type_is_byref_internal(type) ||
      type->type == VEXA_TYPE_VOID) {
    vexa_error_set_argument(error, nullptr, nullptr);
    return nullptr;
  }
  const uint32_t flags = vexa_class_get_flags(klass);
  if ((flags & (VEXA_TYPE_ATTR_ABSTRACT | VEXA_TYPE_ATTR_INTERFACE)) || klass->class_kind == VEXA_CLASS_GPARAM ||
      klass->class_kind == VEXA_CLASS_GTD) {
    vexa_error_set_member_access(error, "%s", "");
    return nullptr;
  }
  if (vexa_class_test_flag(klass, VEXA_CLASS_IS_BYREFLIKE)) {
    vexa_error_set_not_supported(error, nullptr);
    return nullptr;
  }
  // No constructor call will trigger the static constructor, so a type without beforefieldinit has
  // it run here, before an instance can be seen. With the flag set, initialisation may wait until
  // a static field is used.
  if (!(flags & VEXA_TYPE_ATTR_BEFORE_FIELD_INIT)) {
    VexaVTable* vtable = vexa_class_vtable_checked(klass, error);
    if (!vtable || !vexa_runtime_class_init_full(vtable, error)) return nullptr;
  }
  // A Nullable<T> is never boxed as itself, so asking for Nullable<int> yields a boxed int holding
  // 0.
  if (vexa_class_is_nullable(klass)) klass = vexa_class_get_nullable_param(klass);
  return vexa_object_new_handle(klass, error);
}

// Starts from the low 32 bits of a class address, so hashes are meaningful only within the running
// process, and XORs in each field handled here. XOR ignores order: fields 3 and 5 contribute 6 in
// either order. Other fields go boxed into fields_out, and the returned hash then covers only part
// of the value.
int32_t ves_icall_System_ValueType_InternalGetHashCode(VexaObjectHandle obj, VexaObject** fields_out, VexaError* error) {
  VexaClass* klass = (*obj)->vtable->klass;
  uint32_t hash = (uint32_t)(uintptr_t)vexa_defaults.int32_class;
  if (vexa_class_get_field_count(klass) == 0) return (int32_t)hash;
  std::vector<VexaClassField*> unhandled;
  void* iter = nullptr;
  while (VexaClassField* field = vexa_class_get_fields_internal(klass, &iter)) {
    if (!counts_for_value(field)) continue;
    VexaType* type = vexa_field_get_type_internal(field);
    const char* at = field_address(*obj, field);
    // For a byref field, type->type names what it refers to, not the stored address. Mapping it to
    // VEXA_TYPE_END sends it to the default case instead of reading the field as that type.
    switch (type->byref__ ? (int)VEXA_TYPE_END : (int)type->type) {
      case VEXA_TYPE_I4: {
        uint32_t v;
        memcpy(&v, at, 4);
        hash ^= v;
        break;
      }
      case VEXA_TYPE_PTR: {
        void* p;
        memcpy(&p, at, sizeof(p));
        hash ^= vexa_aligned_addr_hash(p);
        break;
      }
      case VEXA_TYPE_STRING:
        // A null string contributes nothing to the hash.
        if (VexaString* s = string_field(*obj, field)) hash ^= vexa_string_hash_internal(s);
        break;
      default: unhandled.push_back(field);
    }
  }
  // A null fields_out tells the caller that the hash is complete.
  if (unhandled.empty()) {
    vexa_gc_wbarrier_generic_store_internal(fields_out, nullptr);
    return (int32_t)hash;
  }
  VexaArray* array = new_field_array(fields_out, unhandled.size(), error);
  if (!array) return 0;
  // The handle keeps track of the array while box_field_into allocates. If a box fails, the error
  // is set and the array is only partly filled.
  VexaObjectHandle array_handle = vexa_handle_new(&array->obj, nullptr);
  for (size_t i = 0; i < unhandled.size(); i++)
    if (!box_field_into(array_handle, i, unhandled[i], obj, error)) return 0;
  return (int32_t)hash;
}

// Returns true only when every field was settled here. False has two meanings, told apart by
// fields_out: null means the values differ, while an array means that the fields in it still have
// to be compared.
bool ves_icall_System_ValueType_Equals(VexaObjectHandle me, VexaObjectHandle that, VexaObject** fields_out,
                                       VexaError* error) {
  if (!that || !*that) {
    vexa_error_set_argument_null(error, "that", "%s", "");
    return false;
  }
  // Cleared before any comparison, so that each early false below reads as a final answer.
  vexa_gc_wbarrier_generic_store_internal(fields_out, nullptr);
  if ((*me)->vtable != (*that)->vtable) return false;
  VexaClass* klass = (*me)->vtable->klass;
  const bool is_enum = vexa_class_test_flag(klass, VEXA_CLASS_ENUMTYPE);
  // Enums over int skip the field walk and compare their four bytes of data directly. Enums of
  // other widths take the loop.
  if (is_enum && vexa_class_enum_basetype_internal(klass)->type == VEXA_TYPE_I4)
    return memcmp(vexa_object_unbox(*me), vexa_object_unbox(*that), 4) == 0;
  std::vector<VexaClassField*> unhandled;
  void* iter = nullptr;
  while (VexaClassField* field = vexa_class_get_fields_internal(klass, &iter)) {
    if (!counts_for_value(field)) continue;
    VexaType* type = vexa_field_get_type_internal(field);
    bool same = true;
    switch (type->byref__ ? (int)VEXA_TYPE_END : (int)type->type) {
      case VEXA_TYPE_BOOLEAN:
      case VEXA_TYPE_I1:
      case VEXA_TYPE_U1: same = same_bytes<uint8_t>(*me, *that, field); break;
      case VEXA_TYPE_CHAR:
      case VEXA_TYPE_I2:
      case VEXA_TYPE_U2: same = same_bytes<uint16_t>(*me, *that, field); break;
      case VEXA_TYPE_I4:
      case VEXA_TYPE_U4: same = same_bytes<uint32_t>(*me, *that, field); break;
      // Pointers are compared as eight bytes, which relies on a 64-bit target.
      case VEXA_TYPE_I8:
      case VEXA_TYPE_U8:
      case VEXA_TYPE_PTR: same = same_bytes<uint64_t>(*me, *that, field); break;
      case VEXA_TYPE_R4: same = same_real<float>(*me, *that, field); break;
      case VEXA_TYPE_R8: same = same_real<double>(*me, *that, field); break;
      case VEXA_TYPE_STRING: same = strings_equal(string_field(*me, field), string_field(*that, field)); break;
      default: unhandled.push_back(field);
    }
    // One differing field settles the result, even if earlier fields were set aside as unhandled;
    // no array is built for them.
    if (!same) return false;
    if (is_enum) break;  // an enum's one instance field
  }
  if (unhandled.empty()) return true;
  // Pairs lie side by side, with the field of me at 2i and that of the other object at 2i + 1. Two
  // unhandled fields make four entries, the second field taking entries 2 and 3.
  VexaArray* array = new_field_array(fields_out, unhandled.size() * 2, error);
  if (!array) return false;
  VexaObjectHandle array_handle = vexa_handle_new(&array->obj, nullptr);
  for (size_t i = 0; i < unhandled.size(); i++)
    if (!box_field_into(array_handle, 2 * i, unhandled[i], me, error) ||
        !box_field_into(array_handle, 2 * i + 1, unhandled[i], that, error))
      return false;
  // Not a verdict: fields_out is now filled and the caller has to finish the comparison.
  return false;
}

}  // extern "C"

// Shallow copies: Object.MemberwiseClone, and GetObjectValue, which copies a
// boxed value so that the caller never shares a box it may mutate.
extern "C" {

VexaObjectHandle ves_icall_System_Object_MemberwiseClone(VexaObjectHandle obj, VexaError* error) {
  return vexa_object_clone_handle(obj, error);
}

VexaObjectHandle ves_icall_System_Runtime_CompilerServices_RuntimeHelpers_GetObjectValue(VexaObjectHandle obj,
                                                                                          VexaError* error) {
  VexaObject* value = vexa_handle_get(obj);
  // Null and instances of reference types come back as the same handle; only boxed value types are
  // cloned.
  if (value && vexa_class_test_flag(value->vtable->klass, VEXA_CLASS_VALUETYPE)) return vexa_object_clone_handle(obj, error);
  return obj;
}

// Nothing is compiled ahead: only the arguments are checked. A generic
// method, or a method of a generic type definition, needs one type argument
// per parameter of its container and of the container's parent.
void ves_icall_System_Runtime_CompilerServices_RuntimeHelpers_PrepareMethod(VexaMethod* method, void*, int32_t count,
                                                                          VexaError* error) {
  if (method->flags & VEXA_METHOD_ATTR_ABSTRACT) {
    vexa_error_set_argument(error, nullptr, nullptr);
    return;
  }
  VexaGenericContainer* container = vexa_method_get_generic_container(method);
  // The method's own container is preferred, and the class's is used only when the method is not
  // generic. With neither, the call returns without looking at count.
  if (!container) container = vexa_class_try_get_generic_container(method->klass);
  if (!container) return;
  int32_t expected = (int32_t)container->type_argc;
  // For a method M<T> in a class C<K, V>, the container gives 1 and its parent 2, so count must be
  // 3. A non-generic method of C<K, V> needs 2.
  if (container->parent) expected += (int32_t)container->parent->type_argc;
  if (count != expected) vexa_error_set_argument(error, nullptr, nullptr);
}

// Runs the module's type initialiser (of its <Module> class) when the image
// has one and it has not run.
void ves_icall_System_Runtime_CompilerServices_RuntimeHelpers_RunModuleConstructor(VexaImage* image,
                                                                                  VexaError* error) {
  vexa_runtime_run_module_cctor(image, error);
}

}  // extern "C"
