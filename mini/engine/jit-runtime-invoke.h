// Runtime invoke: how native code calls a managed method with an array of
// arguments. Per method and memory manager the engine builds once an invoke
// record (the compiled target, its compiled runtime-invoke wrapper, the
// class's vtable and the class a value-type result is boxed with) and then
// calls the wrapper, which unpacks the arguments, calls the target and
// catches what it throws.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/runtime-vtable.h"
#include "utils/error.h"

extern "C" {

// The wrapper's calling shape: (this, argument array, exception out-slot,
// compiled target) -> result object.
typedef VexaObject* (*VexaRuntimeInvokeFunc)(void* obj, void** params, VexaObject** exc, void* compiled_method);

typedef struct RuntimeInvokeInfo {
  void* compiled_method;  // null for the array accessors the wrapper implements inline
  VexaRuntimeInvokeFunc runtime_invoke;
  VexaVTable* vtable;
  void* dyn_call_info;
  VexaClass* ret_box_class;  // null for void and reference results
  VexaMethodSignature* sig;
  int32_t gsharedvt_invoke;
  int32_t use_interp;
  void* wrapper_arg;
} RuntimeInvokeInfo;

// The runtime_invoke callback. Arguments: per parameter the address of a
// value type's value, a reference itself, or the pointer of a by-ref or
// pointer parameter. A thrown exception goes to `exc` when given, else into
// the error (marked caught in unmanaged code); the result is null for void,
// the boxed value or the object otherwise.
VexaObject* vexa_jit_runtime_invoke(VexaMethod* method, void* obj, void** params, VexaObject** exc, VexaError* error);

// The class a result of this return type is boxed with, or null.
VexaClass* mini_runtime_invoke_ret_box_class(VexaType* ret);

// Frees the records of a memory manager's cache (its JIT data is going away).
void runtime_invoke_info_free(void* info);
}
