// The remaining wrappers of the managed callbacks (managed-callbacks.h has
// the first ones and the conventions) and the helpers built on them. Every
// wrapper ends with the caller's exception word, which receives the GC handle
// of a managed exception the callback caught (0 when none); none throws.
// Managed objects cross as normal GC handles made for the call, classes and
// types as handles of their reflection objects, methods as handles of their
// reflection method objects; a handle a callback returns is turned into its
// target and freed.
#pragma once

#include <stdint.h>

#include "platform/objc/objc-runtime.h"
#include "utils/collector-services.h"

typedef struct VexaObject VexaObject;
typedef struct VexaClass VexaClass;
typedef struct VexaType VexaType;
typedef struct VexaMethod VexaMethod;
typedef struct VexaMethodSignature VexaMethodSignature;

extern "C" {

VexaObject* tavrine_get_class(Class cls, VexaGCHandle* exception_gchandle);
VexaObject* tavrine_get_selector(SEL selector, VexaGCHandle* exception_gchandle);
void tavrine_get_method_for_selector(Class cls, SEL selector, bool is_static, void* method_description,
                                     VexaGCHandle* exception_gchandle);
bool tavrine_has_nsobject(id native_object, VexaGCHandle* exception_gchandle);
void* tavrine_get_handle_for_inativeobject(VexaObject* object, VexaGCHandle* exception_gchandle);
VexaObject* tavrine_get_inative_object_dynamic(void* pointer, bool owns, VexaObject* type,
                                               VexaGCHandle* exception_gchandle);
void tavrine_dispose(VexaObject* object, VexaGCHandle* exception_gchandle);
bool tavrine_is_parameter_transient(VexaObject* method, uint32_t parameter, VexaGCHandle* exception_gchandle);
bool tavrine_is_parameter_out(VexaObject* method, uint32_t parameter, VexaGCHandle* exception_gchandle);
void tavrine_get_method_and_object_for_selector(Class cls, SEL selector, bool is_static, id receiver,
                                                VexaGCHandle* peer_gchandle, void* method_description,
                                                VexaGCHandle* exception_gchandle);
id tavrine_convert_smart_enum_to_nsstring(VexaObject* value, VexaGCHandle* exception_gchandle);
VexaObject* tavrine_convert_nsstring_to_smart_enum(id value, VexaObject* enum_type, VexaGCHandle* exception_gchandle);
VexaGCHandle tavrine_create_runtime_exception(int32_t code, const char* message, VexaGCHandle* exception_gchandle);
void tavrine_retain_nativeobject(VexaObject* object, VexaGCHandle* exception_gchandle);
bool tavrine_attempt_retain_nsobject(VexaObject* object, VexaGCHandle* exception_gchandle);

// The native object of a managed object: the handle field of an NSObject
// peer, what managed code answers for an INativeObject, and for any other
// class null with runtime exception 8039 in the exception word.
void* tavrine_get_handle(VexaObject* object, VexaGCHandle* exception_gchandle);
// The managed peer of `pointer` of the wanted type: its present peer when
// that is an instance of the type, else the one managed code finds or makes
// (`*created` non-zero when it made one).
VexaObject* tavrine_get_nsobject_with_type_for_ptr_created(void* pointer, bool ignored, VexaType* type,
                                                           int32_t* created, VexaGCHandle* exception_gchandle);
VexaObject* tavrine_get_nsobject_with_type_for_ptr(void* pointer, bool ignored, VexaType* type,
                                                   VexaGCHandle* exception_gchandle);
// A new peer of class `klass` for `pointer`.
VexaObject* tavrine_new_nsobject(void* pointer, VexaClass* klass, VexaGCHandle* exception_gchandle);
// Forgets a signature the runtime owns.
void tavrine_bridge_free_vexa_signature(VexaMethodSignature** signature);
// The method of metadata token `token` as managed code resolves it; null
// when that threw or found none.
VexaMethod* tavrine_get_managed_method_for_token(uint32_t token, VexaGCHandle* exception_gchandle);
VexaMethod* tavrine_get_reflection_method_method(VexaObject* reflection_method);
// Full names as managed code writes them, allocated with malloc; the caller
// frees them.
char* tavrine_class_get_full_name(VexaClass* klass, VexaGCHandle* exception_gchandle);
char* tavrine_type_get_full_name(VexaType* type, VexaGCHandle* exception_gchandle);
// Index -1: the return type; other negative indexes: null; n: the type of
// parameter n (null past the last).
VexaType* tavrine_get_parameter_type(VexaMethod* method, int32_t index);
// The wrapper type token registered for a protocol type token, or
// 0xFFFFFFFF when there is none.
uint32_t tavrine_find_protocol_wrapper_type(uint32_t token);
// A System.Exception with `message`.
VexaObject* tavrine_create_exception(const char* message);
void tavrine_add_internal_call(const char* name, const void* function);
}
