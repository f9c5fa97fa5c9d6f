// The compile entry the compile queue calls: run the pipeline, turn a failed
// unit into an error, and publish the result so that the first finished
// compilation of a method wins.
#pragma once

#include "mini/ir/compile.h"
#include "utils/error.h"

extern "C" {

// The code of the method, or null with the error set. The method's class has
// its vtable and has run its type initialiser when code is returned.
void* vexa_jit_compile_method_inner(VexaMethod* method, uint32_t opt, VexaError* error);

// The exception a failed unit's kind stands for, in `error`; false for a unit
// that did not fail.
bool mini_compile_failure_to_error(VexaCompile* cfg, VexaError* error);
}
