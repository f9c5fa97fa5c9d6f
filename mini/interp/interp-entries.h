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

// An interpreter frame's arguments by signature index (-1 the result, 0
// `this` when the signature has one): copied out into native data, in from
// native data, or their address.
void interp_frame_arg_to_data(void* frame, VexaMethodSignature* sig, int index, void* data);
void interp_data_to_frame_arg(void* frame, VexaMethodSignature* sig, int index, const void* data);
void* interp_frame_arg_to_storage(void* frame, VexaMethodSignature* sig, int index);
}
