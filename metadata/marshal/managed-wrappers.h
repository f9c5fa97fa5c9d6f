// The native-to-managed direction: the wrapper whose compiled code native
// code calls as a plain function pointer, and the conversions between
// delegates and such pointers.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/objects/handles.h"
#include "utils/error.h"

extern "C" {

// The native-to-managed wrapper of `method`: for a delegate class its
// Invoke signature, for an UnmanagedCallersOnly method (no delegate class)
// the method's own. With a target handle (an instance method or a closed
// delegate) the wrapper is built for that handle alone and not cached;
// without one it is cached per method. Null with the error set on failure.
VexaMethod* vexa_marshal_get_managed_wrapper(VexaMethod* method, VexaClass* delegate_klass,
                                             VexaGCHandle target_handle, VexaError* error);
VexaMethod* marshal_get_managed_wrapper(VexaMethod* method, VexaClass* delegate_klass, VexaGCHandle target_handle,
                                        bool runtime_init_callback, VexaError* error);

// The data token of a wrapper's target handle (null without one).
enum { VEXA_MANAGED_WRAPPER_TARGET_HANDLE_TOKEN = 2 };

// Frees a wrapper built for a target handle: its record and its signature
// (the handle itself stays with the caller).
void vexa_marshal_free_managed_wrapper(VexaMethod* wrapper);

// Whether the method carries
// System.Runtime.InteropServices.UnmanagedCallersOnlyAttribute.
bool vexa_method_has_unmanaged_callers_only_attribute(VexaMethod* method);
// Whether the assembly leaves runtime marshalling on (it does unless it
// carries System.Runtime.CompilerServices.DisableRuntimeMarshallingAttribute).
bool vexa_marshal_runtime_marshalling_enabled(VexaAssembly* assembly);

// The function pointer native code calls for a delegate (built and compiled
// on first use, then kept in the delegate), and the delegate of a pointer.
void* vexa_delegate_to_ftnptr_impl(VexaObjectHandle delegate, VexaError* error);
VexaObjectHandle vexa_ftnptr_to_delegate_impl(VexaClass* klass, void* ftn, VexaError* error);
// Called when a delegate whose pointer was handed out is finalised.
void vexa_delegate_free_ftnptr(VexaObject* delegate);

}  // extern "C"
