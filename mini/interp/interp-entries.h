// Native code entering interpreted methods: method pointers, the entry the
// native-to-interpreter stub calls, and the frame-argument copies the
// stub's register image is filled from.
#pragma once

#include "metadata/loader/types.h"
#include "mini/interp/interp-exec.h"
#include "mini/interp/interp-records.h"
#include "utils/error.h"

extern "C" {

// A pointer that native code calls like a function of the method's
// signature, made once per method; null with the error set when the method
// must be transformed first (compile) and cannot be.
void* interp_create_method_pointer(VexaMethod* method, int compile, VexaError* error);

// The entry behind every method pointer: the arguments in a register image,
// the InterpMethod. An exception the method ends with is raised in the
// caller's frames.
void interp_entry_from_trampoline(void* call_context, void* imethod);

// The exception a run ended with, as an object: the one no frame caught,
// else the runtime's exception for the failure; null when it ended well.
VexaObject* interp_fault_exception(InterpRunFault* fault);

// Runtime invoke (the engine's table, slot 5): the method's runtime-invoke
// wrapper run by the interpreter. The result is what the wrapper returns
// (the boxed value, the reference, or null). An exception the method throws
// goes to `exc` when one is given, else into `error`, and the result is null.
VexaObject* interp_runtime_invoke(VexaMethod* method, void* obj, void** params, VexaObject** exc, VexaError* error);
}
