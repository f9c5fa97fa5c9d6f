// The variable argument list a vararg method receives from its caller's
// call.vararg (interp-varargs.cpp).
#pragma once

#include "metadata/loader/types.h"
#include "mini/interp/interp-records.h"
#include "utils/error.h"

// Set in call.vararg's size operand when the call dispatches on `this`
// (a callvirt of a virtual vararg method): the size is the bits below.
enum { kVarargDispatch = 0x8000 };

extern "C" {

// Builds the argument list of `frame`, a vararg method just entered by a
// call.vararg of its parent, whose fixed arguments end at `fixed_end` in the
// frame: a block valid until the frame returns, the call-site signature
// first. Null with `error` set when the parent made no such call.
void* interp_build_arglist(FrameDataAllocator* data_stack, InterpFrame* frame, int fixed_end, VexaError* error);
}
