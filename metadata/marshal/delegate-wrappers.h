// Delegate wrappers: the IL bodies of a delegate type's runtime-provided
// Invoke, BeginInvoke and EndInvoke. The Invoke wrapper reads the delegate
// object and calls its target through the delegate's method pointer, or walks
// the invocation list of a combined delegate; forms specialised for one
// delegate's shape (callvirt, bound, closed over null) skip run-time tests.
#pragma once

#include "metadata/loader/types.h"
#include "metadata/marshal/method-builder.h"
#include "metadata/objects/object.h"

extern "C" {

// The Invoke wrapper for a delegate (or the plain one when `delegate` is null).
VexaMethod* vexa_marshal_get_delegate_invoke(VexaMethod* method, VexaObject* delegate);
VexaMethod* vexa_marshal_get_delegate_invoke_internal(VexaMethod* method, int callvirt,
                                                      int static_method_with_first_arg_bound,
                                                      VexaMethod* target_method);
// 0, 25 (callvirt) or 26 (bound): the form a delegate needs.
int vexa_marshal_get_delegate_invoke_subtype(VexaMethod* method, VexaObject* delegate);
VexaMethod* vexa_marshal_get_delegate_begin_invoke(VexaMethod* method);
VexaMethod* vexa_marshal_get_delegate_end_invoke(VexaMethod* method);

// The asynchronous pattern is not supported: each sets a pending
// PlatformNotSupportedException and answers null.
VexaObject* vexa_delegate_begin_invoke(VexaObject* delegate, void** params);
VexaObject* vexa_delegate_end_invoke(VexaObject* delegate, void** params);

// The code of the delegate's method for this receiver (its override when the
// method is virtual and the receiver an object), compiled on first use; null
// with a pending exception when it cannot be compiled. The callvirt Invoke
// form calls it.
void* vexa_get_addr_compiled_method(void* receiver, VexaObject* delegate);

// The emitters the lightweight table installs; `args` is a
// VexaDelegateInvokeEmitArgs or the Begin/End method's signature.
typedef struct VexaDelegateInvokeEmitArgs {
  VexaMethodSignature* sig;         // Invoke's, with this
  VexaMethodSignature* static_sig;  // the same without this (for bound: the target's)
  VexaMethodSignature* target_meth_sig;
  int bound;
  int callvirt;
  int closed_over_null;
  VexaMethod* method;  // Invoke (or its generic definition)
  VexaMethod* target_method;
} VexaDelegateInvokeEmitArgs;
void emit_delegate_invoke_internal_ilgen(VexaMethodBuilder* mb, const void* args);
void emit_delegate_begin_invoke_ilgen(VexaMethodBuilder* mb, const void* sig);
void emit_delegate_end_invoke_ilgen(VexaMethodBuilder* mb, const void* sig);
}
