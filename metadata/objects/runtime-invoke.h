// Calls into managed code from native code through the engine's invoke
// callback, virtual resolution against an object's class, and delegates.
//
// Arguments are an array with one pointer per signature parameter: the
// address of the value for a value type, the reference itself for a
// reference type, the address of the variable for a by-reference parameter.
// A result is an object: the boxed return value, the reference, or null.
#pragma once

#include <stdbool.h>

#include "metadata/loader/type-system.h"
#include "metadata/objects/handles.h"
#include "metadata/types/method.h"
#include "utils/error.h"

typedef struct VexaProperty VexaProperty;

extern "C" {

// A thrown exception is stored in the error (or `exc` for the try forms, which
// must then be given); the result is null when the error is set.
VexaObject* vexa_runtime_try_invoke(VexaMethod* method, void* obj, void** params, VexaObject** exc, VexaError* error);
VexaObjectHandle vexa_runtime_try_invoke_handle(VexaMethod* method, VexaObjectHandle obj, void** params,
                                                VexaError* error);
void vexa_runtime_invoke_handle_void(VexaMethod* method, VexaObjectHandle obj, void** params, VexaError* error);
// The public form: a Nullable<T> parameter takes a boxed T or null (and a
// by-reference one gives back a boxed T or null in `params`). Without `exc`
// a failure is raised as a managed exception.
VexaObject* vexa_runtime_invoke(VexaMethod* method, void* obj, void** params, VexaObject** exc);

// The reflection form: each argument slot points to where the value is (the
// reference for a reference parameter, the variable for a by-reference one).
// A constructor called without `obj` makes the object and gives it as the
// result; a Nullable constructor gives the boxed value of its argument.
VexaObject* vexa_runtime_try_invoke_byrefs(VexaMethod* method, void* obj, void** params, VexaObject** exc,
                                           VexaError* error);

// The core library's System.Reflection.Pointer.Box(void*, Type), looked up
// once; null with the error when the lookup fails.
VexaMethod* vexa_pointer_box_method(VexaError* error);
// A System.Reflection.Pointer of the pointer a boxed native integer (or null,
// the null pointer) holds, typed with `type` (a pointer type).
VexaObject* vexa_boxed_intptr_to_pointer(VexaObject* boxed_intptr, VexaType* type, VexaError* error);

// Invokes the property's setter; a thrown exception becomes the error.
bool vexa_property_set_value_handle(VexaProperty* prop, VexaObjectHandle obj, void** params, VexaError* error);

// The string the object's ToString gives (`exc` receives what it throws).
VexaString* vexa_object_try_to_string(VexaObject* obj, VexaObject** exc, VexaError* error);

// Runs the class's parameterless constructor on the object.
bool vexa_runtime_object_init_handle(VexaObjectHandle obj, VexaError* error);

// The class's implementation of `method` (itself when not virtual or final;
// null when it has no slot).
VexaMethod* vexa_class_get_virtual_method(VexaClass* klass, VexaMethod* method, VexaError* error);
VexaMethod* vexa_object_handle_get_virtual_method(VexaObjectHandle obj, VexaMethod* method, VexaError* error);
VexaMethod* vexa_object_get_virtual_method_internal(VexaObject* obj, VexaMethod* method);

// A delegate class's "Invoke", "BeginInvoke" or "EndInvoke", or null.
VexaMethod* vexa_get_delegate_invoke_internal(VexaClass* klass);
VexaMethod* vexa_get_delegate_begin_invoke_internal(VexaClass* klass);
VexaMethod* vexa_get_delegate_end_invoke_internal(VexaClass* klass);
// Initialises a delegate of a class derived from MulticastDelegate through
// the engine's init_delegate callback.
void vexa_delegate_ctor(VexaObjectHandle this_obj, VexaObjectHandle target, void* addr, VexaMethod* method,
                        VexaError* error);

}  // extern "C"
