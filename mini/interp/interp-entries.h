// Native code entering interpreted methods: method pointers, the entry the
// native-to-interpreter stub calls, and the frame-argument copies the
// stub's register image is filled from.
#pragma once

#include "metadata/loader/types.h"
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
}
