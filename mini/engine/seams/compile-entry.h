// The compile entry the compile queue calls: run the pipeline, turn a failed
// unit into an error, and publish the result so that the first finished
// compilation of a method wins.
// A seam: the engine's sub-rooms (frames, generic sharing, AOT) call these and
// sit below the engine, so the declarations live here; `mini/engine/compile-entry.cpp` defines them.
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

extern "C" {

// One request for code (on the caller's stack); `result` is written before
// jit_compile_method_with_opt returns.
typedef struct JitCompileRequest {
  VexaMethod* method;
  uint32_t opt;
  int32_t jit_only;
  VexaError* error;
  void* result;
} JitCompileRequest;

// Where a method's code comes from: its published body (its own or the
// shared one), a wrapper for a method without IL, or a compilation through
// the compile queue. Null with the request's error set on failure.
void* jit_compile_method_with_opt(JitCompileRequest* request);
// The runtime's compile_method callback, and the same never handing the
// method to an interpreter.
void* vexa_jit_compile_method(VexaMethod* method, VexaError* error);
void* vexa_jit_compile_method_jit_only(VexaMethod* method, VexaError* error);
uint32_t vexa_get_optimizations_for_method(VexaMethod* method, uint32_t default_opt);

// The code of an already published body, or null (and its record).
void* vexa_jit_find_compiled_method(VexaMethod* method);
void* vexa_jit_find_compiled_method_with_jit_info(VexaMethod* method, VexaJitInfo** ji);
// The method's own body, else (shared: non-null) the shared form's when that
// carries generic sharing information.
VexaJitInfo* mini_lookup_method(VexaMethod* method, VexaMethod* shared);
}
