// Method invocation through reflection (RuntimeMethodInfo and
// RuntimeConstructorInfo.InternalInvoke, a method handle's code address) and
// the enum support of System.Enum: boxing a raw value as an enum, the
// underlying type and its element-type code, and the names and values of an
// enum's literals.
#include <string.h>

#include <vector>

#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/delegate-object.h"
#include "metadata/reflection/reflection-icalls.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/reflection/type-query-internal.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"
#include "metadata/types/runtime-callbacks.h"
#include "utils/assert-text.h"

namespace {

// Initialisation can fail without setting the error. The class's recorded failure is then used, so
// callers can rely on false meaning that the error is set.
bool init_class(VexaClass* klass, VexaError* error) {
  if (vexa_class_init_checked(klass, error)) return true;
  if (is_ok(error)) vexa_error_set_for_class_failure(error, klass);
  return false;
}

// Whether a call through reflection would run code that still has open type
// parameters (a generic definition, or a method of a generic type definition).
bool has_open_parameters(VexaMethod* method) {
  // The inflated bit tells a definition M<T> from an instance such as M<int>, which may report a
  // container as well.
  if (vexa_method_get_generic_container(method) && !vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED)) return true;
  // This catches a method with no type parameters of its own in an open class, such as
  // List<T>.Add.
  return vexa_class_is_open_constructed_type(m_class_get_byval_arg(method->klass)) != 0;
}

// The array built by an array class's constructor: lengths, lower bounds and
// lengths, or the lengths of a jagged array and of its element arrays.
VexaObjectHandle construct_array(VexaClass* klass, uint32_t argc, void** params, VexaError* error) {
  std::vector<intptr_t> args(argc);
  // Each argument is read as a signed 32-bit integer, so a negative lower bound keeps its sign
  // when widened.
  for (uint32_t i = 0; i < argc; i++) args[i] = *static_cast<int32_t*>(params[i]);
  uint32_t rank = klass->rank;
  // Two arguments to a rank 1 array are ambiguous, and the element type decides. If the elements
  // are arrays, they are the outer and inner lengths: int[][] with 3 and 4 gives three arrays of
  // four ints. Otherwise they are a lower bound and a length, handled below.
  if (rank == 1 && argc == 2 && klass->element_class->rank) {
    uintptr_t outer_length = (uintptr_t)args[0];
    VexaObjectHandle outer = vexa_array_new_full_handle(klass, &outer_length, nullptr, error);
    if (!is_ok(error)) return outer;
    for (intptr_t i = 0; i < args[0]; i++) {
      uintptr_t inner_length = (uintptr_t)args[1];
      VexaObjectHandle inner = vexa_array_new_full_handle(klass->element_class, &inner_length, nullptr, error);
      if (!is_ok(error)) return inner;
      vexa_reflection_array_setref(outer, (uintptr_t)i, *inner);
    }
    return outer;
  }
  std::vector<uintptr_t> lengths(rank);
  std::vector<intptr_t> lower_bounds(rank);
  // One argument per dimension means lengths only; the lower bounds stay at the zeros the vector
  // starts with.
  if (argc == rank) {
    for (uint32_t i = 0; i < rank; i++) lengths[i] = (uintptr_t)args[i];
  } else {
    vexa_assert_text(argc == rank * 2, "pcount == m_class_get_rank (m->klass) * 2");
    for (uint32_t i = 0; i < rank; i++) {
      // Arguments come in pairs of lower bound and length. For rank 2, the arguments 1, 5, 0, 3
      // give lower bounds 1 and 0 and lengths 5 and 3.
      lower_bounds[i] = args[i * 2];
      lengths[i] = (uintptr_t)args[i * 2 + 1];
    }
  }
  return vexa_array_new_full_handle(klass, lengths.data(), lower_bounds.data(), error);
}

// The literal's 64-bit value as GetEnumValuesAndNames reports it.
bool read_enum_literal(const char* blob, uint32_t base, uint64_t* value, VexaError* error) {
  union {
    int8_t i1;
    uint8_t u1;
    int16_t i2;
    uint16_t u2;
    int32_t i4;
    uint32_t u4;
    uint64_t u8;
  } raw{};
  if (!vexa_metadata_read_constant_value(blob, base, &raw, error)) return false;
  switch (base) {
    // Signed types are sign-extended and unsigned ones zero-extended: -1 as I1 becomes
    // 0xFFFFFFFFFFFFFFFF, while 255 as U1 stays 255.
    case VEXA_TYPE_I1: *value = (uint64_t)(int64_t)raw.i1; break;
    case VEXA_TYPE_BOOLEAN:
    case VEXA_TYPE_U1: *value = raw.u1; break;
    case VEXA_TYPE_I2: *value = (uint64_t)(int64_t)raw.i2; break;
    case VEXA_TYPE_CHAR:
    case VEXA_TYPE_U2: *value = raw.u2; break;
    case VEXA_TYPE_I4: *value = (uint64_t)(int64_t)raw.i4; break;
    case VEXA_TYPE_U4:
    // A float is reported as its 32 raw bits, not converted to an integer; InternalBoxEnum stores
    // such a value back the same way.
    case VEXA_TYPE_R4: *value = raw.u4; break;
    default: *value = raw.u8; break;
  }
  return true;
}

// Relies on the ECMA-335 element type codes running without a gap from BOOLEAN to R8, which takes
// in char, the sized integers and both floats. The native integers lie outside that range and are
// tested separately.
bool is_enum_base(uint32_t type) {
  return (type >= VEXA_TYPE_BOOLEAN && type <= VEXA_TYPE_R8) || type == VEXA_TYPE_I || type == VEXA_TYPE_U;
}

}  // namespace

extern "C" {

// Failures leave by two routes. A class whose vtable cannot be made and a missing target put an
// exception object in *exc, while the other failures found here are left in the error. The caller
// has to look at both.
VexaObjectHandle ves_icall_InternalInvoke(VexaObjectHandle method_obj, VexaObjectHandle target, void** params,
                                          VexaObject** exc, VexaError* error) {
  *exc = nullptr;
  VexaMethod* method = reinterpret_cast<VexaReflectionMethod*>(*method_obj)->method;
  VexaObjectHandle none = vexa_handle_new(nullptr, nullptr);
  if (has_open_parameters(method)) {
    vexa_error_set_invalid_operation(
        error, "Late bound operations cannot be performed on types or methods for which ContainsGenericParameters is true.");
    return none;
  }
  bool is_static = (method->flags & VEXA_METHOD_ATTR_STATIC) != 0;
  void* obj = nullptr;
  if (!is_static) {
    if (!vexa_class_vtable_checked(method->klass, error)) {
      // A vtable that failed without failing its class raises its own error.
      VexaObject* failure = vexa_class_get_exception_for_failure(method->klass);
      // The exception recorded on the class is preferred, and the error that came with it is then
      // discarded.
      if (failure)
        vexa_error_cleanup(error);
      else
        failure = vexa_error_convert_to_exception(error);
      // The cleanup or the conversion has used up the error, so it is set up afresh and the caller
      // sees the failure through *exc alone.
      error_init(error);
      *exc = failure;
      return none;
    }
    if (!VEXA_HANDLE_IS_NULL(target)) {
      // Dispatch comes before unboxing because the resolved method decides what form the target
      // takes. Object.ToString called on a boxed int resolves to the override in Int32, which
      // expects a pointer to the value, not the box.
      VexaMethod* resolved = vexa_object_get_virtual_method_internal(*target, method);
      if (resolved) method = resolved;
      obj = vexa_class_is_valuetype(method->klass) ? vexa_object_unbox(*target) : *target;
    } else if (strcmp(method->name, ".ctor") != 0 && !vexa_method_wrapper_type(method)) {
      // Constructors and wrapper methods may go on without a target; other instance methods end
      // here.
      VexaObjectHandle e =
          vexa_exception_new_by_name_msg(vexa_defaults.corlib, "System.Reflection", "TargetException",
                                         "Non-static method requires a target.", error);
      // If the exception itself could not be made, the error already says why and *exc stays null.
      if (is_ok(error)) *exc = *e;
      return none;
    }
  }
  VexaMethodSignature* sig = vexa_method_signature_checked(method, error);
  if (!sig) return none;
  // Array constructors have no IL to run, so the array is made directly. The signature is needed
  // first because the number of arguments selects the form.
  if (method->klass->rank && strcmp(method->name, ".ctor") == 0)
    return construct_array(method->klass, sig->param_count, params, error);
  VexaObject* result = vexa_runtime_try_invoke_byrefs(method, obj, params, nullptr, error);
  return vexa_handle_new(result, nullptr);
}

void ves_icall_System_Enum_InternalBoxEnum(VexaType* type, VexaObject** res, int64_t value, VexaError* error) {
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  if (!init_class(klass, error)) return;
  VexaType* base = vexa_class_enum_basetype(klass);
  if (!base || !is_enum_base(base->type)) {
    vexa_error_set_argument(error, "enumType", "Type provided must be an Enum.");
    return;
  }
  VexaObjectHandle obj = vexa_object_new_handle(klass, error);
  if (!is_ok(error)) return;
  void* dest = vexa_object_unbox(*obj);
  // The width of the store follows the underlying type and drops the upper bits: 0x1FF for a U1
  // enum stores 0xFF. A wider store would write past the value inside the object.
  switch (base->type) {
    case VEXA_TYPE_BOOLEAN:
    case VEXA_TYPE_I1:
    case VEXA_TYPE_U1: *static_cast<uint8_t*>(dest) = (uint8_t)value; break;
    case VEXA_TYPE_CHAR:
    case VEXA_TYPE_I2:
    case VEXA_TYPE_U2: *static_cast<uint16_t*>(dest) = (uint16_t)value; break;
    case VEXA_TYPE_I4:
    case VEXA_TYPE_U4:
    case VEXA_TYPE_R4: *static_cast<uint32_t*>(dest) = (uint32_t)value; break;
    default: *static_cast<int64_t*>(dest) = value; break;
  }
  *res = *obj;
}

// The element class of an enum is the class of its underlying type, so an int enum gives the code
// of I4. The class is neither initialised nor checked here, so callers must pass an enum type.
int32_t ves_icall_System_Enum_InternalGetCorElementType(VexaType* type) {
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  return m_class_get_byval_arg(klass->element_class)->type;
}

void ves_icall_System_Enum_GetEnumValuesAndNames(VexaType* type, VexaObject** values, VexaObject** names,
                                                 VexaError* error) {
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  if (!init_class(klass, error)) return;
  VexaType* base = m_class_is_enumtype(klass) ? vexa_class_enum_basetype(klass) : nullptr;
  if (!base || !is_enum_base(base->type)) {
    vexa_error_set_argument(error, nullptr, "Type provided must be an Enum.");
    return;
  }
  int field_count = vexa_class_num_fields(klass);
  // The instance field value__ is not a literal, hence one less: an enum with three literals has
  // four fields and gets arrays of 3.
  uint32_t count = field_count > 0 ? (uint32_t)field_count - 1 : 0;
  VexaObjectHandle name_array = vexa_array_new_handle(vexa_defaults.string_class, count, error);
  if (!is_ok(error)) return;
  VexaObjectHandle value_array = vexa_array_new_handle(vexa_defaults.uint64_class, count, error);
  if (!is_ok(error)) return;
  *names = *name_array;
  *values = *value_array;
  // Both output arrays have been handed out by now, so an error in the loop leaves them partly
  // filled.
  uint32_t j = 0;
  void* iter = nullptr;
  while (VexaClassField* field = vexa_class_get_fields_internal(klass, &iter)) {
    uint32_t flags = vexa_field_get_flags(field);
    if (!(flags & VEXA_FIELD_ATTR_STATIC) || strcmp(field->name, "value__") == 0) continue;
    // Both conditions are needed: an ordinary literal that happens to be called _Deleted is still
    // listed.
    if ((flags & VEXA_FIELD_ATTR_SPECIAL_NAME) && strcmp(field->name, "_Deleted") == 0) continue;
    // Keeps the writes inside both arrays when the class has more static fields than were counted.
    if (j >= count) break;
    VexaObjectHandle name = vexa_string_new_handle(field->name, error);
    if (!is_ok(error)) return;
    vexa_reflection_array_setref(name_array, j, *name);
    int def_type = 0;
    // The value is decoded by the enum's underlying type, not by def_type, which the lookup merely
    // fills in. A field without a constant is reported as 0.
    const char* blob = vexa_class_get_field_default_value(field, &def_type);
    uint64_t value = 0;
    if (blob && !read_enum_literal(blob, base->type, &value, error)) return;
    // The array is fetched through its handle on each round, because making the name string may
    // run the collector.
    auto* arr = reinterpret_cast<VexaArray*>(*value_array);
    *reinterpret_cast<uint64_t*>(vexa_array_addr_with_size(arr, sizeof(uint64_t), j)) = value;
    // Advances only for a stored literal, so names and values stay parallel and skipped fields
    // leave no gap.
    j++;
  }
}

void ves_icall_System_Enum_InternalGetUnderlyingType_raw(VexaType* type, VexaObject** res) {
  vexa_icall::with_handles<void>([&](VexaThreadInfo*, VexaError* error) {
    VexaClass* klass = vexa_class_from_vexa_type_internal(type);
    if (!init_class(klass, error)) return;
    // A type that is not an enum becomes a null base, so one test below covers both failures.
    VexaType* base = m_class_is_enumtype(klass) ? vexa_class_enum_basetype(klass) : nullptr;
    if (!base) {
      vexa_error_set_argument(error, "enumType", "Type provided must be an Enum.");
      return;
    }
    VexaObjectHandle obj = vexa_type_get_object_handle(base, error);
    if (is_ok(error)) *res = *obj;
  });
}

// Nullable boxes and a delegate's virtual target method.

void ves_icall_RuntimeMethodHandle_ReboxFromNullable_raw(VexaObjectHandle obj, VexaObject** res) {
  vexa_icall::with_handles<void>([&](VexaThreadInfo*, VexaError* error) {
    if (VEXA_HANDLE_IS_NULL(obj)) {
      *res = nullptr;
      return;
    }
    VexaClass* klass = (*obj)->vtable->klass;
    // Only an object whose own class is a Nullable needs converting; others are returned as the
    // same object.
    if (!vexa_class_is_nullable(klass)) {
      *res = *obj;
      return;
    }
    vexa_assert_text(vexa_class_is_valuetype(klass), "m_class_is_valuetype (vexa_object_class (obj))");
    *res = vexa_nullable_box(vexa_object_unbox(*obj), klass, error);
  });
}

void ves_icall_RuntimeMethodHandle_ReboxToNullable_raw(VexaObjectHandle obj, VexaType* type, VexaObject** res) {
  vexa_icall::with_handles<void>([&](VexaThreadInfo*, VexaError* error) {
    VexaClass* klass = vexa_class_from_vexa_type_internal(type);
    *res = nullptr;
    // The result was set to null beforehand, so each error return from here on leaves null in it.
    if (!init_class(klass, error)) return;
    // The new object has the Nullable class itself, a form ordinary boxing does not produce, and
    // the value is then filled in inside it.
    VexaObjectHandle made = vexa_object_new_handle(klass, error);
    if (!is_ok(error)) return;
    vexa_nullable_init(vexa_object_unbox(*made), vexa_handle_get(obj), klass);
    *res = *made;
  });
}

// The address code calls the method at, as ldftn gives it; the engine's
// get_ftnptr answers an UnmanagedCallersOnly method's native-to-managed
// wrapper.
void* ves_icall_RuntimeMethodHandle_GetFunctionPointer_raw(VexaMethod* method) {
  return vexa_icall::with_handles<void*>([&](VexaThreadInfo*, VexaError* error) -> void* {
    if (!method) {
      vexa_error_set_argument_null(error, "handle", "The handle is invalid.");
      return nullptr;
    }
    VexaRuntimeCallbacks* callbacks = vexa_get_runtime_callbacks();
    // The callback belongs to the execution engine; without one there is no code address to give,
    // so the call reports an error.
    if (!callbacks->get_ftnptr) {
      vexa_error_set_not_supported(error, "Method addresses need an execution engine.");
      return nullptr;
    }
    return callbacks->get_ftnptr(method, false, error);
  });
}

VexaObject* ves_icall_System_Delegate_GetVirtualMethod_internal_raw(VexaObjectHandle delegate) {
  return vexa_icall::with_handles<VexaObjectHandle>([&](VexaThreadInfo* info, VexaError* error) {
    auto* d = reinterpret_cast<VexaDelegate*>(*delegate);
    VexaObjectHandle target = vexa_handle_new(d->target, info);
    // The lookup starts from the method stored in the delegate and finds what the target's class
    // runs for it. The reflection object is then made for the class that declares the method
    // found, not for the one the delegate named.
    VexaMethod* method = vexa_object_handle_get_virtual_method(target, d->method, error);
    if (!method) return vexa_handle_new(nullptr, nullptr);
    return vexa_method_get_object_handle(method, method->klass, error);
  });
}

}  // extern "C"
