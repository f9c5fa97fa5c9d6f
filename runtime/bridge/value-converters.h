// Conversions between managed values and Objective-C objects: strings and
// NSString, managed arrays and NSArray (element by element through a
// converter), and the bind-as conversions where a managed number, enum or
// structure travels as an NSNumber, an NSValue or (a smart enum) an
// NSString. Every converter reports a failure as a GC handle in its
// exception slot and takes no lock.
#pragma once

#include <stdint.h>

#include "platform/objc/objc-runtime.h"
#include "runtime/bridge/invoker.h"
#include "utils/collector-services.h"

typedef struct VexaObject VexaObject;
typedef struct VexaClass VexaClass;
typedef struct VexaType VexaType;
typedef struct VexaMethod VexaMethod;
typedef struct VexaDomain VexaDomain;
typedef struct VexaArray VexaArray;
typedef struct VexaString VexaString;

// A converter to native: the boxed managed value, the conversion token and
// the exception slot give an Objective-C object.
typedef id (*TavrineToNativeConverter)(VexaObject* value, uint32_t token, VexaGCHandle* exception_gchandle);
// A converter to managed: the object, a buffer (null: the converter
// allocates one, zero-filled, with the bridge's allocator), the managed
// class, the token (or element context) and the exception slot give the
// address of the managed value.
typedef void* (*TavrineToManagedConverter)(id value, void* buffer, VexaClass* managed_class, void* token,
                                           VexaGCHandle* exception_gchandle);

// What the NSArray-to-managed converter hands element converters of object
// elements in place of a token.
struct TavrineElementContext {
  VexaDomain* domain;
  VexaType* element_type;
  VexaClass* element_class;
  VexaObject* element_type_object;
  void* zero;
};

// The token that asks for the managed runtime callbacks.
inline constexpr uint32_t kTavrineNoToken = 0xFFFFFFFFu;

extern "C" {

id tavrine_string_to_nsstring(VexaString* value, bool retain);
VexaString* tavrine_nsstring_to_string(VexaDomain* domain, id value);

id tavrine_managed_array_to_nsarray(VexaArray* array, VexaType* array_type, VexaClass* array_class,
                                    VexaGCHandle* exception_gchandle);
VexaArray* tavrine_nsarray_to_managed_array(id array, VexaType* array_type, VexaClass* array_class,
                                            VexaGCHandle* exception_gchandle);
id tavrine_convert_managed_to_nsarray_with_func(VexaArray* array, TavrineToNativeConverter convert, uint32_t token,
                                                VexaGCHandle* exception_gchandle);
VexaArray* tavrine_convert_nsarray_to_managed_with_func(id array, VexaClass* element_class,
                                                        TavrineToManagedConverter convert, void* token,
                                                        VexaGCHandle* exception_gchandle);

// The bind-as conversions between a managed type and the Objective-C-side
// type `native_type` (NSNumber, NSValue, NSString or arrays of them).
id tavrine_generate_conversion_to_native(VexaObject* value, VexaType* managed_type, VexaType* native_type,
                                         VexaMethod* method, uint32_t token, VexaGCHandle* exception_gchandle);
void* tavrine_generate_conversion_to_managed(id value, VexaType* native_type, VexaType* managed_type,
                                             VexaMethod* method, VexaGCHandle* exception_gchandle, uint32_t token,
                                             TavrineFreeList** free_list);
// The "can't convert" System.Exception naming both types and the method.
VexaGCHandle tavrine_create_bindas_exception(VexaType* from, VexaType* to, VexaMethod* method);

// The converter of a managed class for NSNumber or NSValue (null with the
// bind-as exception when the class has none).
TavrineToNativeConverter tavrine_get_nsnumber_to_native(VexaClass* managed_class, VexaMethod* method,
                                                        VexaGCHandle* exception_gchandle);
TavrineToManagedConverter tavrine_get_nsnumber_to_managed(VexaClass* managed_class, VexaMethod* method,
                                                          VexaGCHandle* exception_gchandle);
TavrineToNativeConverter tavrine_get_nsvalue_to_native(VexaClass* managed_class, VexaMethod* method,
                                                       VexaGCHandle* exception_gchandle);
TavrineToManagedConverter tavrine_get_nsvalue_to_managed(VexaClass* managed_class, VexaMethod* method,
                                                         VexaGCHandle* exception_gchandle);

id tavrine_smart_enum_to_nsstring(VexaObject* value, uint32_t token, VexaGCHandle* exception_gchandle);
void* tavrine_nsstring_to_smart_enum(id value, void* buffer, VexaClass* managed_class, void* token,
                                     VexaGCHandle* exception_gchandle);

// The converters of the NSNumber and NSValue tables, one pair per row:
// tavrine_nsnumber_to_int and tavrine_int_to_nsnumber, tavrine_nsvalue_to_cgrect
// and tavrine_cgrect_to_nsvalue, and so on.
#define TAVRINE_NSNUMBER_WORDS(X) \
  X(sbyte) X(byte) X(short) X(ushort) X(int) X(uint) X(long) X(ulong) X(float) X(double) X(bool) X(nint) X(nuint) \
  X(nfloat)
#define TAVRINE_NSVALUE_WORDS(X)                                                                                   \
  X(nsrange) X(cgaffinetransform) X(cgpoint) X(cgrect) X(cgsize) X(cgvector) X(nsdirectionaledgeinsets)          \
  X(catransform3d) X(cllocationcoordinate2d) X(cmtime) X(cmtimemapping) X(cmtimerange) X(cmvideodimensions)      \
  X(mkcoordinatespan) X(scnmatrix4) X(scnvector3) X(scnvector4) X(uiedgeinsets) X(uioffset)
#define TAVRINE_DECLARE_NSNUMBER_CONVERTERS(word)                                                            \
  void* tavrine_nsnumber_to_##word(id value, void* buffer, VexaClass* managed_class, void* token,           \
                                   VexaGCHandle* exception_gchandle);                                       \
  id tavrine_##word##_to_nsnumber(VexaObject* value, uint32_t token, VexaGCHandle* exception_gchandle);
#define TAVRINE_DECLARE_NSVALUE_CONVERTERS(word)                                                             \
  void* tavrine_nsvalue_to_##word(id value, void* buffer, VexaClass* managed_class, void* token,            \
                                  VexaGCHandle* exception_gchandle);                                        \
  id tavrine_##word##_to_nsvalue(VexaObject* value, uint32_t token, VexaGCHandle* exception_gchandle);
TAVRINE_NSNUMBER_WORDS(TAVRINE_DECLARE_NSNUMBER_CONVERTERS)
TAVRINE_NSVALUE_WORDS(TAVRINE_DECLARE_NSVALUE_CONVERTERS)
#undef TAVRINE_DECLARE_NSNUMBER_CONVERTERS
#undef TAVRINE_DECLARE_NSVALUE_CONVERTERS

// Element converters of the plain array converters.
id tavrine_convert_string_to_nsstring(VexaObject* value, uint32_t token, VexaGCHandle* exception_gchandle);
id tavrine_object_to_nsobject(VexaObject* value, uint32_t token, VexaGCHandle* exception_gchandle);
id tavrine_inativeobject_to_nsobject(VexaObject* value, uint32_t token, VexaGCHandle* exception_gchandle);
void* tavrine_convert_nsstring_to_string(id value, void* buffer, VexaClass* managed_class, void* context,
                                         VexaGCHandle* exception_gchandle);
void* tavrine_nsobject_to_object(id value, void* buffer, VexaClass* managed_class, void* context,
                                 VexaGCHandle* exception_gchandle);
void* tavrine_nsobject_to_inativeobject(id value, void* buffer, VexaClass* managed_class, void* context,
                                        VexaGCHandle* exception_gchandle);
}
