// The value converters of value-converters.h: strings, arrays element by
// element, the NSNumber and NSValue tables chosen by the managed type's full
// name, smart enums, and the two bind-as generators that pick among them.
#include "runtime/bridge/value-converters.h"

#include <stdlib.h>
#include <string.h>

#include <memory>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/string-convert.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "platform/foundation/foundation-structs.h"
#include "platform/foundation/foundation.h"
#include "runtime/bridge/bridge-log.h"
#include "runtime/bridge/callback-wrappers.h"
#include "runtime/bridge/class-helpers.h"
#include "runtime/bridge/managed-bridge-seam.h"
#include "runtime/bridge/managed-callbacks.h"
#include "runtime/bridge/object-identity.h"
#include "utils/type-system-names.h"

namespace {

// Sends an Objective-C message through a function pointer typed from the argument and result types
// at the call. Those deduced types must therefore be exactly what the method takes, which is why
// callers cast a length to NSUInteger or a flag to signed char first. The result is read as `id`
// unless the caller names another type.
template <class R = id, class... A>
R send(id receiver, const char* name, A... args) {
  // The cast matters for correctness: called as a variadic function, objc_msgSend would get a
  // float promoted to double, and numberWithFloat: would read the wrong bits.
  return reinterpret_cast<R (*)(id, SEL, A...)>(objc_msgSend)(receiver, sel_registerName(name), args...);
}

// Foundation is initialized before the lookup because objc_getClass finds only registered classes
// and gives nil for others. A message to that nil class yields nil in turn, so a missing class
// shows up as a nil result and not as a crash here.
id class_named(const char* name) {
  vexa_foundation_initialize();
  return reinterpret_cast<id>(objc_getClass(name));
}

// Handles travel as pointer-sized values but carry a 32-bit number. Going through uintptr_t makes
// the change of width explicit, and a handle made by as_gchandle comes back unchanged.
uint32_t as_uint32(VexaGCHandle handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }
VexaGCHandle as_gchandle(uint32_t handle) { return reinterpret_cast<VexaGCHandle>(static_cast<uintptr_t>(handle)); }

// Hands over ownership of an exception handle: it goes to the caller's slot, or is freed when the
// caller passed no slot, so that it cannot leak. After this call the handle is no longer the
// reporter's to use or free.
void report(VexaGCHandle* exception_gchandle, VexaGCHandle exception) {
  if (exception_gchandle) *exception_gchandle = exception;
  else tavrine_gchandle_free(as_uint32(exception));
}

// A buffer for a value of `size` bytes: the caller's, or a new zero-filled
// one the caller frees.
void* value_buffer(void* buffer, size_t size) { return buffer ? buffer : tavrine_calloc(size); }

// Converters of NSNumber: a getter into the buffer, a maker from the unboxed
// value. Nil reads as zero.
template <class T>
void* number_to_managed(id value, void* buffer, const char* getter) {
  // A caller that passes its own buffer must give at least sizeof(T) bytes. When the buffer is
  // null the result is a new allocation that passes to the caller, and a null result means that
  // this allocation failed.
  void* result = value_buffer(buffer, sizeof(T));
  if (!result) return nullptr;
  // Starts at zero so that nil overwrites whatever a reused buffer held before. The array loop
  // passes the same buffer again for later elements, and an old value must not show through.
  T converted{};
  if (value) converted = send<T>(value, getter);
  // Copying bytes makes no demand on the alignment or declared type of the caller's buffer.
  memcpy(result, &converted, sizeof converted);
  return result;
}

// `T` is the type as it lies in the boxed object and `Passed` the type the maker's parameter has.
// They are separate because a managed bool is stored as bool while numberWithBool: takes a BOOL,
// passed here as signed char: true becomes 1 on the way.
template <class T, class Passed = T>
id number_to_native(VexaObject* value, const char* maker) {
  T unboxed;
  // Reads sizeof(T) bytes from the payload, so the row chosen must match the boxed value's size. A
  // boxed enum works as well, since its payload is that of its underlying type.
  memcpy(&unboxed, vexa_object_unbox(value), sizeof unboxed);
  return send(class_named("NSNumber"), maker, static_cast<Passed>(unboxed));
}

// Converters of NSValue; structures over 16 bytes come back through a
// result buffer. Nil reads as an all-zero structure.
template <class T>
T struct_of(id value, const char* getter) {
  // The choice is made at compile time from the size. With 8-byte CGFloat, CGPoint takes 2 * 8 =
  // 16 bytes and comes back in registers through plain objc_msgSend, while CGRect takes 4 * 8 = 32
  // bytes and needs objc_msgSend_stret, which writes through a hidden result pointer. Using the
  // wrong entry point would shift the arguments and corrupt the result.
  if constexpr (sizeof(T) > 16)
    return reinterpret_cast<T (*)(id, SEL)>(objc_msgSend_stret)(value, sel_registerName(getter));
  else
    return send<T>(value, getter);
}

// Follows the same buffer contract as number_to_managed, but reads through struct_of so that large
// structures use the right calling convention.
template <class T>
void* value_to_managed(id value, void* buffer, const char* getter) {
  void* result = value_buffer(buffer, sizeof(T));
  if (!result) return nullptr;
  T converted{};
  // The nil test keeps the zeros set above, so the outcome does not rest on what a
  // structure-returning message to nil leaves in the result.
  if (value) converted = struct_of<T>(value, getter);
  memcpy(result, &converted, sizeof converted);
  return result;
}

// The managed structure is copied byte for byte into the native one, so both must have the same
// field order and sizes. No field is converted separately.
template <class T>
id value_to_native(VexaObject* value, const char* maker) {
  T unboxed;
  // Structures are passed to the maker by value in the call below, so the local copy needs to live
  // only until the message returns.
  memcpy(&unboxed, vexa_object_unbox(value), sizeof unboxed);
  return send(class_named("NSValue"), maker, unboxed);
}

}  // namespace

// One pair of extern "C" converters per table row.
#define TAVRINE_NUMBER_CONVERTERS(word, type, passed, getter, maker)                                         \
  extern "C" void* tavrine_nsnumber_to_##word(id value, void* buffer, VexaClass*, void*, VexaGCHandle* e) { \
    if (e) *e = nullptr;                                                                                     \
    return number_to_managed<type>(value, buffer, getter);                                                   \
  }                                                                                                          \
  extern "C" id tavrine_##word##_to_nsnumber(VexaObject* value, uint32_t, VexaGCHandle* e) {                 \
    if (e) *e = nullptr;                                                                                     \
    return value ? number_to_native<type, passed>(value, maker) : nullptr;                                   \
  }
// Columns: the word used in both function names, the type in the buffer and boxed object, the type
// passed to the maker, then the getter and maker selectors. The first two types differ in the bool
// row alone. The nfloat row shares its selectors with double. A new row also needs an entry in
// kNumberRows before the lookup can find it.
#define TAVRINE_NUMBER_TABLE(X)                                                                           \
  X(sbyte, signed char, signed char, "charValue", "numberWithChar:")                                      \
  X(byte, unsigned char, unsigned char, "unsignedCharValue", "numberWithUnsignedChar:")                   \
  X(short, short, short, "shortValue", "numberWithShort:")                                                \
  X(ushort, unsigned short, unsigned short, "unsignedShortValue", "numberWithUnsignedShort:")             \
  X(int, int, int, "intValue", "numberWithInt:")                                                          \
  X(uint, unsigned int, unsigned int, "unsignedIntValue", "numberWithUnsignedInt:")                       \
  X(long, long long, long long, "longLongValue", "numberWithLongLong:")                                   \
  X(ulong, unsigned long long, unsigned long long, "unsignedLongLongValue", "numberWithUnsignedLongLong:") \
  X(float, float, float, "floatValue", "numberWithFloat:")                                                \
  X(double, double, double, "doubleValue", "numberWithDouble:")                                           \
  X(bool, bool, signed char, "boolValue", "numberWithBool:")                                              \
  X(nint, long, long, "integerValue", "numberWithInteger:")                                               \
  X(nuint, unsigned long, unsigned long, "unsignedIntegerValue", "numberWithUnsignedInteger:")            \
  X(nfloat, double, double, "doubleValue", "numberWithDouble:")
// Expands the table into function definitions: the int row, for example, yields
// tavrine_nsnumber_to_int and tavrine_int_to_nsnumber. Both clear the exception slot first, and
// the maker returns nil for a null object before anything is unboxed. The expansion must come
// before kNumberRows, which takes the addresses of these functions.
TAVRINE_NUMBER_TABLE(TAVRINE_NUMBER_CONVERTERS)
#undef TAVRINE_NUMBER_CONVERTERS

#define TAVRINE_VALUE_CONVERTERS(word, type, getter, maker)                                                 \
  extern "C" void* tavrine_nsvalue_to_##word(id value, void* buffer, VexaClass*, void*, VexaGCHandle* e) { \
    if (e) *e = nullptr;                                                                                    \
    return value_to_managed<type>(value, buffer, getter);                                                   \
  }                                                                                                         \
  extern "C" id tavrine_##word##_to_nsvalue(VexaObject* value, uint32_t, VexaGCHandle* e) {                 \
    if (e) *e = nullptr;                                                                                    \
    return value ? value_to_native<type>(value, maker) : nullptr;                                           \
  }
#define TAVRINE_VALUE_TABLE(X)                                                                                       \
  X(nsrange, NSRange, "rangeValue", "valueWithRange:")                                                               \
  X(cgaffinetransform, CGAffineTransform, "CGAffineTransformValue", "valueWithCGAffineTransform:")                   \
  X(cgpoint, CGPoint, "CGPointValue", "valueWithCGPoint:")                                                           \
  X(cgrect, CGRect, "CGRectValue", "valueWithCGRect:")                                                               \
  X(cgsize, CGSize, "CGSizeValue", "valueWithCGSize:")                                                               \
  X(cgvector, CGVector, "CGVectorValue", "valueWithCGVector:")                                                       \
  X(nsdirectionaledgeinsets, NSDirectionalEdgeInsets, "directionalEdgeInsetsValue",                                  \
    "valueWithDirectionalEdgeInsets:")                                                                               \
  X(catransform3d, CATransform3D, "CATransform3DValue", "valueWithCATransform3D:")                                   \
  X(cllocationcoordinate2d, CLLocationCoordinate2D, "MKCoordinateValue", "valueWithMKCoordinate:")                   \
  X(cmtime, CMTime, "CMTimeValue", "valueWithCMTime:")                                                               \
  X(cmtimemapping, CMTimeMapping, "CMTimeMappingValue", "valueWithCMTimeMapping:")                                   \
  X(cmtimerange, CMTimeRange, "CMTimeRangeValue", "valueWithCMTimeRange:")                                           \
  X(cmvideodimensions, CMVideoDimensions, "CMVideoDimensionsValue", "valueWithCMVideoDimensions:")                   \
  X(mkcoordinatespan, MKCoordinateSpan, "MKCoordinateSpanValue", "valueWithMKCoordinateSpan:")                       \
  X(scnmatrix4, SCNMatrix4, "SCNMatrix4Value", "valueWithSCNMatrix4:")                                               \
  X(scnvector3, SCNVector3, "SCNVector3Value", "valueWithSCNVector3:")                                               \
  X(scnvector4, SCNVector4, "SCNVector4Value", "valueWithSCNVector4:")                                               \
  X(uiedgeinsets, UIEdgeInsets, "UIEdgeInsetsValue", "valueWithUIEdgeInsets:")                                       \
  X(uioffset, UIOffset, "UIOffsetValue", "valueWithUIOffset:")
TAVRINE_VALUE_TABLE(TAVRINE_VALUE_CONVERTERS)
#undef TAVRINE_VALUE_CONVERTERS

namespace {

// Joins one managed type to its converters for both directions, so that a type found for one
// direction is found for the other too.
struct ConverterRow {
  // Compared byte for byte with the full name of the class, namespace included; a different
  // spelling or case does not match.
  const char* managed_name;
  TavrineToManagedConverter to_managed;
  TavrineToNativeConverter to_native;
};

// Keyed by the runtime's type names and not by language keywords: nint is listed as System.IntPtr,
// and Int64 uses the long long converters while IntPtr uses the long ones.
const ConverterRow kNumberRows[] = {
    {"System.SByte", tavrine_nsnumber_to_sbyte, tavrine_sbyte_to_nsnumber},
    {"System.Byte", tavrine_nsnumber_to_byte, tavrine_byte_to_nsnumber},
    {"System.Int16", tavrine_nsnumber_to_short, tavrine_short_to_nsnumber},
    {"System.UInt16", tavrine_nsnumber_to_ushort, tavrine_ushort_to_nsnumber},
    {"System.Int32", tavrine_nsnumber_to_int, tavrine_int_to_nsnumber},
    {"System.UInt32", tavrine_nsnumber_to_uint, tavrine_uint_to_nsnumber},
    {"System.Int64", tavrine_nsnumber_to_long, tavrine_long_to_nsnumber},
    {"System.UInt64", tavrine_nsnumber_to_ulong, tavrine_ulong_to_nsnumber},
    {"System.Single", tavrine_nsnumber_to_float, tavrine_float_to_nsnumber},
    {"System.Double", tavrine_nsnumber_to_double, tavrine_double_to_nsnumber},
    {"System.Boolean", tavrine_nsnumber_to_bool, tavrine_bool_to_nsnumber},
    {"System.IntPtr", tavrine_nsnumber_to_nint, tavrine_nint_to_nsnumber},
    {"System.UIntPtr", tavrine_nsnumber_to_nuint, tavrine_nuint_to_nsnumber},
    {"System.Runtime.InteropServices.NFloat", tavrine_nsnumber_to_nfloat, tavrine_nfloat_to_nsnumber},
};

// The namespace is part of the key, so a structure of the same short name declared elsewhere is
// not picked up and ends in the bind-as exception.
const ConverterRow kValueRows[] = {
    {"Foundation.NSRange", tavrine_nsvalue_to_nsrange, tavrine_nsrange_to_nsvalue},
    {"CoreGraphics.CGAffineTransform", tavrine_nsvalue_to_cgaffinetransform, tavrine_cgaffinetransform_to_nsvalue},
    {"CoreGraphics.CGPoint", tavrine_nsvalue_to_cgpoint, tavrine_cgpoint_to_nsvalue},
    {"CoreGraphics.CGRect", tavrine_nsvalue_to_cgrect, tavrine_cgrect_to_nsvalue},
    {"CoreGraphics.CGSize", tavrine_nsvalue_to_cgsize, tavrine_cgsize_to_nsvalue},
    {"CoreGraphics.CGVector", tavrine_nsvalue_to_cgvector, tavrine_cgvector_to_nsvalue},
    {"UIKit.NSDirectionalEdgeInsets", tavrine_nsvalue_to_nsdirectionaledgeinsets,
     tavrine_nsdirectionaledgeinsets_to_nsvalue},
    {"CoreAnimation.CATransform3D", tavrine_nsvalue_to_catransform3d, tavrine_catransform3d_to_nsvalue},
    {"CoreLocation.CLLocationCoordinate2D", tavrine_nsvalue_to_cllocationcoordinate2d,
     tavrine_cllocationcoordinate2d_to_nsvalue},
    {"CoreMedia.CMTime", tavrine_nsvalue_to_cmtime, tavrine_cmtime_to_nsvalue},
    {"CoreMedia.CMTimeMapping", tavrine_nsvalue_to_cmtimemapping, tavrine_cmtimemapping_to_nsvalue},
    {"CoreMedia.CMTimeRange", tavrine_nsvalue_to_cmtimerange, tavrine_cmtimerange_to_nsvalue},
    {"CoreMedia.CMVideoDimensions", tavrine_nsvalue_to_cmvideodimensions, tavrine_cmvideodimensions_to_nsvalue},
    {"MapKit.MKCoordinateSpan", tavrine_nsvalue_to_mkcoordinatespan, tavrine_mkcoordinatespan_to_nsvalue},
    {"SceneKit.SCNMatrix4", tavrine_nsvalue_to_scnmatrix4, tavrine_scnmatrix4_to_nsvalue},
    {"SceneKit.SCNVector3", tavrine_nsvalue_to_scnvector3, tavrine_scnvector3_to_nsvalue},
    {"SceneKit.SCNVector4", tavrine_nsvalue_to_scnvector4, tavrine_scnvector4_to_nsvalue},
    {"UIKit.UIEdgeInsets", tavrine_nsvalue_to_uiedgeinsets, tavrine_uiedgeinsets_to_nsvalue},
    {"UIKit.UIOffset", tavrine_nsvalue_to_uioffset, tavrine_uioffset_to_nsvalue},
};

// Linear search that takes the table by reference, so its length comes from the type and no end
// marker is needed. Null means that the name is not in the table.
template <size_t N>
const ConverterRow* find_row(const ConverterRow (&rows)[N], const char* name) {
  for (const ConverterRow& row : rows)
    if (strcmp(row.managed_name, name) == 0) return &row;
  return nullptr;
}

// The row for `klass` (an enum retried with its underlying type when
// `enums` is set); null with the bind-as exception, or with the failure to
// name the class, in the exception slot.
template <size_t N>
const ConverterRow* converter_row(const ConverterRow (&rows)[N], bool enums, VexaType* native_type,
                                  VexaClass* klass, VexaMethod* method, VexaGCHandle* exception_gchandle) {
  // Clears the slot before the search, so a caller can pair a null row with the exception found
  // there.
  if (exception_gchandle) *exception_gchandle = nullptr;
  VexaClass* named = klass;
  // Two attempts are enough, as an enum's underlying type is a primitive and not another enum. An
  // enum over int fails by its own name on the first pass, then matches System.Int32 on the second
  // and uses the int converters.
  for (int attempt = 0; attempt < 2 && named; ++attempt) {
    VexaGCHandle failure = nullptr;
    char* name = tavrine_class_get_full_name(named, &failure);
    // A failure to produce the name ends the search at once and is reported in place of the
    // bind-as exception, since without a name there is nothing to look up.
    if (failure) {
      tavrine_free(name);
      report(exception_gchandle, failure);
      return nullptr;
    }
    const ConverterRow* row = name ? find_row(rows, name) : nullptr;
    // The row points to its own static name and not to this string, so the string can be freed
    // before the row is returned.
    tavrine_free(name);
    if (row) return row;
    // Without `enums`, or for a class that is not an enum, a second pass would look up the same
    // thing, so the search stops.
    if (!enums || !vexa_class_is_enum(named)) break;
    named = vexa_class_from_vexa_type(vexa_class_enum_basetype(named));
  }
  // Names `klass` and not `named`: after an enum's second pass, `named` is the underlying type,
  // and the message would otherwise mention a type that the caller's signature does not contain.
  report(exception_gchandle, tavrine_create_bindas_exception(vexa_class_get_type(klass), native_type, method));
  return nullptr;
}

// These two types serve converter_row only for naming the Objective-C side in its exception; they
// play no part in picking a row.
VexaType* nsnumber_type() { return tavrine_get_nsnumber_type(); }
VexaType* nsvalue_type() { return tavrine_get_nsvalue_type(); }

// Product exception 8036 for element `index` with the element's failure
// inside.
VexaGCHandle element_failure(size_t index, VexaGCHandle inner) {
  // The index is zero-based, so a failure of the third element reads "index 2". The cast matches
  // the %lu in the format.
  char* message = tavrine_strdup_printf("Failed to marshal the value at index %lu.", static_cast<unsigned long>(index));
  VexaGCHandle created = tavrine_create_product_exception_with_inner_exception(8036, inner, message ? message : "");
  tavrine_free(message);
  // Consumes `inner`: the handle is freed once the outer exception has been created from it, and
  // callers must not use it afterwards. Freeing it earlier would leave the creator with a dead
  // handle.
  tavrine_gchandle_free(as_uint32(inner));
  return created;
}

// Reports product exception `code` naming the full name of `element_type`
// (or the failure to name it).
void element_type_failure(int32_t code, const char* format, VexaType* element_type, VexaGCHandle* exception_gchandle) {
  // `format` must hold exactly one %s for the type name. When the name cannot be produced, that
  // failure takes the place of the product exception.
  VexaGCHandle failure = nullptr;
  char* name = tavrine_type_get_full_name(element_type, &failure);
  if (failure) {
    tavrine_free(name);
    report(exception_gchandle, failure);
    return;
  }
  char* message = tavrine_strdup_printf(format, name ? name : "");
  report(exception_gchandle, tavrine_create_product_exception(code, message ? message : ""));
  tavrine_free(message);
  tavrine_free(name);
}

// A class passed by the caller takes precedence, and the type is resolved only without one. `type`
// may therefore go unused when `klass` is given.
VexaClass* array_class_of(VexaType* type, VexaClass* klass) { return klass ? klass : vexa_class_from_vexa_type(type); }

// The classes a bind-as conversion works on: the managed class (its
// underlying class when nullable) and the Objective-C-side class, or their
// element classes for two arrays. False with the exception slot set.
struct BindAsClasses {
  // For `int?` with NSNumber this is Int32 with `nullable` set; for `int[]` with `NSNumber[]` it
  // is Int32 with `arrays` set. Converters are looked up by this class, and it also sizes and
  // boxes values on the way to managed code.
  VexaClass* managed;
  VexaClass* native;
  // Tells the generators to run the converter once per element instead of once on the whole value.
  bool arrays;
  // Describes the whole managed type and not an array's elements. The conversion to managed code
  // uses it to decide between a boxed object and a raw buffer.
  bool nullable;
};

// Works out what both generators need before they choose a converter. When it returns false,
// `managed`, `native` and `arrays` have not been written, so callers must return without reading
// them.
bool bindas_classes(VexaType* managed_type, VexaType* native_type, bool to_managed, VexaMethod* method,
                    BindAsClasses* out, VexaGCHandle* exception_gchandle) {
  VexaClass* managed = vexa_class_from_vexa_type(managed_type);
  VexaClass* native = vexa_class_from_vexa_type(native_type);
  bool managed_array = managed && managed->rank > 0;
  bool native_array = native && native->rank > 0;
  VexaClass* underlying = nullptr;
  out->nullable = tavrine_is_class_nullable(managed, &underlying);
  // Both sides must be arrays or neither: `int[]` bound to a single NSNumber is refused here.
  // `to_managed` only sets the order of the two types in the message, so that it reads in the
  // direction of the conversion.
  if (managed_array != native_array) {
    report(exception_gchandle, to_managed ? tavrine_create_bindas_exception(native_type, managed_type, method)
                                          : tavrine_create_bindas_exception(managed_type, native_type, method));
    return false;
  }
  out->arrays = managed_array;
  if (managed_array) {
    managed = vexa_class_get_element_class(managed);
    // The nullable wrapper is taken off because the converter tables list plain types: `int?`
    // would match no row, while its underlying System.Int32 does.
    native = vexa_class_get_element_class(native);
  } else if (out->nullable) {
    managed = underlying;
  }
  out->managed = managed;
  out->native = native;
  return true;
}

}  // namespace

extern "C" {

// `retain` decides who owns the result. With it, alloc and init give a string that the caller must
// release; without it, stringWithUTF8String: gives an autoreleased one that the caller must retain
// to keep beyond the current pool.
id tavrine_string_to_nsstring(VexaString* value, bool retain) {
  if (!value) return nullptr;
  char* text = vexa_string_to_utf8(value);
  id string = retain ? send(send(class_named("NSString"), "alloc"), "initWithUTF8String:", text)
                     : send(class_named("NSString"), "stringWithUTF8String:", text);
  // The UTF-8 text can go now, since both NSString methods copy the bytes they are given.
  vexaeg_g_free(text);
  return string;
}

// The characters that UTF8String returns belong to the NSString, so they are turned into a managed
// string at once and not freed here. The domain argument is ignored.
VexaString* tavrine_nsstring_to_string(VexaDomain*, id value) {
  if (!value) return nullptr;
  return vexa_string_new(send<const char*>(value, "UTF8String"));
}

// Returns an exception handle that the caller owns and usually passes on through report. If either
// type cannot be named, the handle of that failure is returned instead, so callers treat both
// outcomes alike.
VexaGCHandle tavrine_create_bindas_exception(VexaType* from, VexaType* to, VexaMethod* method) {
  VexaGCHandle failure = nullptr;
  char* from_name = tavrine_type_get_full_name(from, &failure);
  if (failure) {
    tavrine_free(from_name);
    return failure;
  }
  char* to_name = tavrine_type_get_full_name(to, &failure);
  if (failure) {
    tavrine_free(from_name);
    tavrine_free(to_name);
    return failure;
  }
  // A null method is accepted and leaves an empty place in the message.
  char* method_name = method ? vexa_method_full_name(method, true) : nullptr;
  char* message = tavrine_strdup_printf("Internal error: can't convert from '%s' to '%s' in %s. Please file a bug "
                                        "report with a test case (the project's issue tracker).",
                                        from_name ? from_name : "", to_name ? to_name : "",
                                        method_name ? method_name : "");
  VexaObject* exception = tavrine_create_exception(message ? message : "");
  tavrine_free(message);
  tavrine_free(from_name);
  tavrine_free(to_name);
  tavrine_free(method_name);
  return as_gchandle(tavrine_gchandle_new(exception, false));
}

// Enums are allowed here, so converter_row may settle on the underlying type's row. A null
// converter goes with an exception in the slot, and the generators rely on this by returning
// without reporting again.
TavrineToNativeConverter tavrine_get_nsnumber_to_native(VexaClass* managed_class, VexaMethod* method,
                                                        VexaGCHandle* exception_gchandle) {
  const ConverterRow* row = converter_row(kNumberRows, true, nsnumber_type(), managed_class, method, exception_gchandle);
  return row ? row->to_native : nullptr;
}

TavrineToManagedConverter tavrine_get_nsnumber_to_managed(VexaClass* managed_class, VexaMethod* method,
                                                          VexaGCHandle* exception_gchandle) {
  const ConverterRow* row = converter_row(kNumberRows, true, nsnumber_type(), managed_class, method, exception_gchandle);
  return row ? row->to_managed : nullptr;
}

// Enum retry is off because the NSValue table holds structures, none of which can be an enum's
// underlying type.
TavrineToNativeConverter tavrine_get_nsvalue_to_native(VexaClass* managed_class, VexaMethod* method,
                                                       VexaGCHandle* exception_gchandle) {
  const ConverterRow* row = converter_row(kValueRows, false, nsvalue_type(), managed_class, method, exception_gchandle);
  return row ? row->to_native : nullptr;
}

TavrineToManagedConverter tavrine_get_nsvalue_to_managed(VexaClass* managed_class, VexaMethod* method,
                                                         VexaGCHandle* exception_gchandle) {
  const ConverterRow* row = converter_row(kValueRows, false, nsvalue_type(), managed_class, method, exception_gchandle);
  return row ? row->to_managed : nullptr;
}

// Without a token the conversion is left to the runtime lookup; with one, the token names the
// managed method to invoke directly. Both paths take the boxed enum value and give back the
// string's native handle.
id tavrine_smart_enum_to_nsstring(VexaObject* value, uint32_t token, VexaGCHandle* exception_gchandle) {
  if (exception_gchandle) *exception_gchandle = nullptr;
  if (token == kTavrineNoToken) return tavrine_convert_smart_enum_to_nsstring(value, exception_gchandle);
  VexaMethod* method = tavrine_get_managed_method_for_token(token, exception_gchandle);
  if (!method) return nullptr;
  // The method receives a pointer to the enum's payload inside the box, which is how a value-type
  // argument is passed to the invoke call. The null receiver below means that the method is called
  // as a static one.
  void* args[] = {vexa_object_unbox(value)};
  VexaObject* thrown = nullptr;
  VexaObject* result = vexa_runtime_invoke(method, nullptr, args, &thrown);
  // An exception thrown by the managed method is caught in `thrown` and turned into a handle, so
  // that it reaches the caller through the slot instead of unwinding through this frame.
  if (thrown) {
    report(exception_gchandle, as_gchandle(tavrine_gchandle_new(thrown, false)));
    return nullptr;
  }
  return result ? static_cast<id>(tavrine_get_nsobject_handle(result)) : nullptr;
}

// Reverse of tavrine_smart_enum_to_nsstring, shaped like the table converters: the result is the
// enum's raw value in the caller's buffer or in a new one. `token_word` carries the token itself
// in the pointer's bits and is never dereferenced.
void* tavrine_nsstring_to_smart_enum(id value, void* buffer, VexaClass* managed_class, void* token_word,
                                     VexaGCHandle* exception_gchandle) {
  if (exception_gchandle) *exception_gchandle = nullptr;
  auto token = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(token_word));
  VexaObject* boxed;
  if (token == kTavrineNoToken) {
    VexaObject* type = vexa_type_get_object(vexa_domain_get(), vexa_class_get_type(managed_class));
    boxed = tavrine_convert_nsstring_to_smart_enum(value, type, exception_gchandle);
    // Gives the caller's buffer back untouched, so the array loop still holds the pointer and can
    // free it after the failure.
    if (exception_gchandle && *exception_gchandle) return buffer;
  } else {
    VexaMethod* method = tavrine_get_managed_method_for_token(token, exception_gchandle);
    if (!method) return nullptr;
    // The native string is wrapped as the type that the method's first parameter declares, so the
    // object passed to the invoke call fits its signature.
    VexaType* parameter_type = tavrine_get_parameter_type(method, 0);
    VexaObject* wrapped = tavrine_get_nsobject_with_type_for_ptr(value, false, parameter_type, exception_gchandle);
    if (exception_gchandle && *exception_gchandle) return nullptr;
    void* args[] = {wrapped};
    VexaObject* thrown = nullptr;
    boxed = vexa_runtime_invoke(method, nullptr, args, &thrown);
    if (thrown) {
      report(exception_gchandle, as_gchandle(tavrine_gchandle_new(thrown, false)));
      return nullptr;
    }
  }
  // The size comes from the enum's class, so an enum over byte copies 1 byte and one over long
  // copies 8. The buffer must be at least that large.
  size_t size = static_cast<size_t>(vexa_class_value_size(managed_class, nullptr));
  void* result = value_buffer(buffer, size);
  if (result && boxed) memcpy(result, vexa_object_unbox(boxed), size);
  return result;
}

// Runs `convert` on the elements in order and builds the NSArray at the end from the collected
// pointers. A null array gives nil and an empty one gives an empty NSArray, so the two stay
// distinct. The first failing element stops the work, and no partial array is returned.
id tavrine_convert_managed_to_nsarray_with_func(VexaArray* array, TavrineToNativeConverter convert, uint32_t token,
                                                VexaGCHandle* exception_gchandle) {
  if (exception_gchandle) *exception_gchandle = nullptr;
  if (!array) return nullptr;
  uintptr_t length = vexa_array_length(array);
  if (length == 0) return send(class_named("NSArray"), "array");
  VexaClass* element_class = vexa_class_get_element_class(vexa_object_get_class(reinterpret_cast<VexaObject*>(array)));
  bool value_elements = vexa_class_is_valuetype(element_class) != 0;
  int32_t element_size = vexa_class_array_element_size(element_class);
  // Freed also when a message below raises an NSException (a nil element,
  // for one), which goes on to the caller.
  std::unique_ptr<id, decltype(&free)> converted(static_cast<id*>(calloc(length, sizeof(id))), &free);
  if (!converted) {
    report(exception_gchandle, tavrine_create_pellaro_exception(tavrine_strdup_printf("Out of memory")));
    return nullptr;
  }
  for (uintptr_t i = 0; i < length; ++i) {
    char* element = vexa_array_addr_with_size(array, element_size, i);
    // Converters take an object, so value-type elements are boxed one at a time. Reference
    // elements are read straight from the array slot.
    VexaObject* boxed = value_elements ? vexa_value_box(element_class, element) : *reinterpret_cast<VexaObject**>(element);
    VexaGCHandle failure = nullptr;
    converted.get()[i] = convert(boxed, token, &failure);
    if (failure) {
      // Wraps the element's failure with its index before reporting; element_failure takes over
      // the inner handle, so `failure` must not be freed here.
      report(exception_gchandle, element_failure(i, failure));
      return nullptr;
    }
  }
  return send(class_named("NSArray"), "arrayWithObjects:count:", static_cast<const id*>(converted.get()),
              static_cast<NSUInteger>(length));
}

// Mirror of the conversion above, with one difference on failure: the array is returned with the
// elements filled so far and the exception in the slot, so callers must check the slot before
// using it. Nil gives null and an empty NSArray an empty managed array.
VexaArray* tavrine_convert_nsarray_to_managed_with_func(id array, VexaClass* element_class,
                                                        TavrineToManagedConverter convert, void* token,
                                                        VexaGCHandle* exception_gchandle) {
  if (exception_gchandle) *exception_gchandle = nullptr;
  if (!array) return nullptr;
  auto length = send<NSUInteger>(array, "count");
  // `element_class` fixes the type of the new array and must agree with what `convert` produces:
  // raw values of that class, or object references.
  VexaArray* result = vexa_array_new(element_class, length);
  if (length == 0) return result;
  bool value_elements = vexa_class_is_valuetype(element_class) != 0;
  int32_t element_size = vexa_class_array_element_size(element_class);
  // One scratch buffer serves all value elements. For three ints, the first call gets null and
  // allocates 4 bytes, the next two write into the same block, and it is freed once after the
  // loop.
  void* buffer = nullptr;
  for (NSUInteger i = 0; i < length; ++i) {
    id item = send(array, "objectAtIndex:", i);
    VexaGCHandle failure = nullptr;
    char* element = vexa_array_addr_with_size(result, element_size, i);
    if (value_elements) {
      buffer = convert(item, buffer, element_class, token, &failure);
      // `element_size` bytes are copied from the scratch buffer, so the converter's native type
      // must be at least as large as the managed element.
      if (buffer) memcpy(element, buffer, static_cast<size_t>(element_size));
    } else {
      // For reference elements the converter's result is the object itself and not a buffer, so it
      // must not go into `buffer`, which is freed at the end.
      auto* object = static_cast<VexaObject*>(convert(item, nullptr, element_class, token, &failure));
      // The reference is stored through the write barrier so that the garbage collector learns of
      // it; a plain store into the array could hide the object from a generational collection.
      vexa_gc_wbarrier_set_arrayref(result, element, object);
    }
    if (failure) {
      report(exception_gchandle, element_failure(i, failure));
      break;
    }
  }
  tavrine_free(buffer);
  return result;
}

// Adapts the string conversion to the element converter signature. The result is not retained for
// the caller; the NSArray built afterwards holds its own reference.
id tavrine_convert_string_to_nsstring(VexaObject* value, uint32_t, VexaGCHandle* exception_gchandle) {
  if (exception_gchandle) *exception_gchandle = nullptr;
  return tavrine_string_to_nsstring(reinterpret_cast<VexaString*>(value), false);
}

id tavrine_object_to_nsobject(VexaObject* value, uint32_t, VexaGCHandle* exception_gchandle) {
  return static_cast<id>(tavrine_get_handle(value, exception_gchandle));
}

// Null is answered here with nil and no exception, before the handle lookup is reached.
id tavrine_inativeobject_to_nsobject(VexaObject* value, uint32_t, VexaGCHandle* exception_gchandle) {
  if (exception_gchandle) *exception_gchandle = nullptr;
  return value ? static_cast<id>(tavrine_get_handle_for_inativeobject(value, exception_gchandle)) : nullptr;
}

// Returns the managed string itself and ignores the buffer, as suits a reference element. A null
// context is accepted here, unlike in the two converters below, which dereference it.
void* tavrine_convert_nsstring_to_string(id value, void*, VexaClass*, void* context,
                                         VexaGCHandle* exception_gchandle) {
  if (exception_gchandle) *exception_gchandle = nullptr;
  auto* element = static_cast<TavrineElementContext*>(context);
  return tavrine_nsstring_to_string(element ? element->domain : nullptr, value);
}

// `context` must point to a TavrineElementContext. Smart enum conversion receives a token in the
// same parameter, so a converter has to be paired with the kind of context its caller passes.
void* tavrine_nsobject_to_object(id value, void*, VexaClass*, void* context, VexaGCHandle* exception_gchandle) {
  auto* element = static_cast<TavrineElementContext*>(context);
  return tavrine_get_nsobject_with_type_for_ptr(value, false, element->element_type, exception_gchandle);
}

// Uses the reflection object of the element type, which tavrine_nsarray_to_managed_array fills in
// just for this converter.
void* tavrine_nsobject_to_inativeobject(id value, void*, VexaClass*, void* context,
                                        VexaGCHandle* exception_gchandle) {
  auto* element = static_cast<TavrineElementContext*>(context);
  return tavrine_get_inative_object_dynamic(value, false, element->element_type_object, exception_gchandle);
}

// Picks a converter from the element class and leaves the loop to
// tavrine_convert_managed_to_nsarray_with_func. The element type is checked before the array, so
// an unsupported type is reported even when the array is null or empty.
id tavrine_managed_array_to_nsarray(VexaArray* array, VexaType* array_type, VexaClass* array_class,
                                    VexaGCHandle* exception_gchandle) {
  if (exception_gchandle) *exception_gchandle = nullptr;
  VexaClass* klass = array_class_of(array_type, array_class);
  VexaClass* element_class = vexa_class_get_element_class(klass);
  TavrineToNativeConverter convert;
  // The order decides when a class passes more than one test: an NSObject class that also counts
  // as an INativeObject is handled as an NSObject.
  if (tavrine_is_class_string(element_class)) convert = tavrine_convert_string_to_nsstring;
  else if (tavrine_is_class_nsobject(element_class)) convert = tavrine_object_to_nsobject;
  else if (tavrine_is_class_inativeobject(element_class)) convert = tavrine_inativeobject_to_nsobject;
  else {
    element_type_failure(8032, "Unable to convert from a managed array of %s to an NSArray.",
                         vexa_class_get_type(element_class), exception_gchandle);
    return nullptr;
  }
  // The three converters above ignore the token argument, so the no-token value is passed.
  return tavrine_convert_managed_to_nsarray_with_func(array, convert, kTavrineNoToken, exception_gchandle);
}

VexaArray* tavrine_nsarray_to_managed_array(id array, VexaType* array_type, VexaClass* array_class,
                                            VexaGCHandle* exception_gchandle) {
  if (exception_gchandle) *exception_gchandle = nullptr;
  VexaClass* klass = array_class_of(array_type, array_class);
  VexaClass* element_class = vexa_class_get_element_class(klass);
  VexaType* element_type = vexa_class_get_type(element_class);
  // Lives on the stack, which is enough because the conversion runs to its end before this
  // function returns. `element_type` is taken before the string branch replaces `element_class`.
  TavrineElementContext context{vexa_domain_get(), element_type, element_class, nullptr, nullptr};
  TavrineToManagedConverter convert;
  if (tavrine_is_class_string(element_class)) {
    convert = tavrine_convert_nsstring_to_string;
    // The result is allocated as an array of the runtime's own string class, whichever class
    // object the caller's array type led to.
    element_class = vexa_get_string_class();
  } else if (tavrine_is_class_nsobject(element_class)) {
    convert = tavrine_nsobject_to_object;
  } else if (tavrine_is_class_inativeobject(element_class)) {
    convert = tavrine_nsobject_to_inativeobject;
    // The reflection object is created only in this branch, since the other converters do not read
    // it.
    context.element_type_object = vexa_type_get_object(vexa_domain_get(), element_type);
  } else {
    element_type_failure(8031, "Unable to convert from an NSArray to a managed array of %s.", element_type,
                         exception_gchandle);
    return nullptr;
  }
  return tavrine_convert_nsarray_to_managed_with_func(array, element_class, convert, &context, exception_gchandle);
}

// Chooses by the Objective-C class: NSNumber and NSValue go through their tables by the managed
// class, and NSString takes the managed value as a smart enum. The types are checked before the
// value, so a signature that does not fit in shape fails even for null.
id tavrine_generate_conversion_to_native(VexaObject* value, VexaType* managed_type, VexaType* native_type,
                                         VexaMethod* method, uint32_t token, VexaGCHandle* exception_gchandle) {
  if (exception_gchandle) *exception_gchandle = nullptr;
  BindAsClasses classes;
  if (!bindas_classes(managed_type, native_type, false, method, &classes, exception_gchandle)) return nullptr;
  // Null gives nil with no exception. This covers an empty nullable, which boxes to null; one with
  // a value boxes as its underlying type, the class the converter was looked up for.
  if (!value) return nullptr;
  TavrineToNativeConverter convert = nullptr;
  if (tavrine_is_class_nsnumber(classes.native))
    convert = tavrine_get_nsnumber_to_native(classes.managed, method, exception_gchandle);
  else if (tavrine_is_class_nsvalue(classes.native))
    convert = tavrine_get_nsvalue_to_native(classes.managed, method, exception_gchandle);
  else if (tavrine_is_class_nsstring(classes.native))
    convert = tavrine_smart_enum_to_nsstring;
  else
    report(exception_gchandle, tavrine_create_bindas_exception(managed_type, native_type, method));
  // Whichever branch left the converter null has already filled the exception slot.
  if (!convert) return nullptr;
  if (classes.arrays)
    return tavrine_convert_managed_to_nsarray_with_func(reinterpret_cast<VexaArray*>(value), convert, token,
                                                        exception_gchandle);
  return convert(value, token, exception_gchandle);
}

// The result has three forms: a managed array for arrays, a boxed object for a nullable, and
// otherwise a raw value buffer. Callers must tell them apart by the managed type. Only raw buffers
// are subject to the free list.
void* tavrine_generate_conversion_to_managed(id value, VexaType* native_type, VexaType* managed_type,
                                             VexaMethod* method, VexaGCHandle* exception_gchandle, uint32_t token,
                                             TavrineFreeList** free_list) {
  if (exception_gchandle) *exception_gchandle = nullptr;
  BindAsClasses classes;
  if (!bindas_classes(managed_type, native_type, true, method, &classes, exception_gchandle)) return nullptr;
  if (!value) return nullptr;
  TavrineToManagedConverter convert = nullptr;
  if (tavrine_is_class_nsnumber(classes.native))
    convert = tavrine_get_nsnumber_to_managed(classes.managed, method, exception_gchandle);
  else if (tavrine_is_class_nsvalue(classes.native))
    convert = tavrine_get_nsvalue_to_managed(classes.managed, method, exception_gchandle);
  else if (tavrine_is_class_nsstring(classes.native))
    convert = tavrine_nsstring_to_smart_enum;
  else
    report(exception_gchandle, tavrine_create_bindas_exception(native_type, managed_type, method));
  if (!convert) return nullptr;
  // Packs the token into a pointer for the converter's context parameter, from which
  // tavrine_nsstring_to_smart_enum unpacks it. The NSNumber and NSValue converters ignore that
  // parameter.
  void* token_word = reinterpret_cast<void*>(static_cast<uintptr_t>(token));
  if (classes.arrays)
    return tavrine_convert_nsarray_to_managed_with_func(value, classes.managed, convert, token_word,
                                                        exception_gchandle);
  // The null buffer makes the converter allocate one, which this function then has to return, push
  // on the list or free.
  void* buffer = convert(value, nullptr, classes.managed, token_word, exception_gchandle);
  if (!buffer || !classes.nullable) {
    // With a free list, the list takes ownership and the caller must not free the buffer itself.
    // Without one, the caller owns the returned buffer.
    if (buffer && free_list) tavrine_free_list_push(free_list, buffer);
    return buffer;
  }
  // Boxing copies the value into a managed object, so the buffer is no longer needed and may be
  // freed straight away when there is no list. Boxing as the underlying class gives the form a
  // nullable with a value has when boxed.
  VexaObject* boxed = vexa_value_box(classes.managed, buffer);
  if (free_list) tavrine_free_list_push(free_list, buffer);
  else tavrine_free(buffer);
  return boxed;
}
}
