// Calls that leave the interpreter for compiled code, and the test that
// decides which calls may do so.
#pragma once

#include "metadata/loader/types.h"
#include "mini/interp/interp-records.h"
#include "utils/error.h"

extern "C" {

// The most parameters a call into compiled code passes.
enum { INTERP_JIT_CALL_MAX_PARAMS = 10 };

// What a call into compiled code needs to know of its callee, made on the
// first call and kept for the life of the process.
typedef struct JitCallInfo {
  VexaMethodSignature* sig;
  // The class the compiled callee's result comes back boxed in, or null for
  // void and reference results.
  VexaClass* ret_box_class;
  // One per parameter: 1 when the callee takes the address of the slot's
  // value, 0 when it takes the slot's content (references, by-reference
  // parameters and pointers).
  uint8_t* arginfo;
  int32_t res_size;
  int32_t ret_vint_type;  // -1 for void
} JitCallInfo;

// Whether the method may be called as compiled code at all: at most ten
// parameters, neither a platform invoke nor an internal call, not a generic
// method instance (outside llvm-only mode), no runtime wrapper, no string
// constructor and no security-object requirement.
int interp_jit_call_can_be_supported(VexaMethod* method, VexaMethodSignature* sig, int is_llvm_only);

// Whether a call site of the method goes to its compiled code: the test
// above, and the method's class named with a "jit=" option word.
bool vexa_interp_jit_call_supported(VexaMethod* method, VexaMethodSignature* sig);

// Calls the compiled code of `callee` with the arguments in the slots at
// `args` (`this` first) laid out as for an interpreted callee, and leaves its
// result in `ret`. An exception the callee throws, or a failure to compile
// it, comes back through `error`.
void do_jit_call(ThreadContext* context, stackval* ret, stackval* args, InterpFrame* frame, InterpMethod* callee,
                 VexaError* error);

// Calls the native function `addr` with the arguments in the slots at
// `args`, laid out for `sig` (no `this`), and leaves its result in `ret`;
// `callee` (may be null) names the call in stack traces. The calling-
// convention plan is created on the first call and kept in *cache. With
// *gc_transition set the call runs in a GC-safe region and the flag is
// cleared.
void ves_pinvoke_method(InterpMethod* callee, VexaMethodSignature* sig, void* addr, ThreadContext* context,
                        InterpFrame* frame, stackval* ret, stackval* args, bool save_last_error, void** cache,
                        bool* gc_transition);

// An internal call made by a wrapper: its function, its signature and the
// calling-convention plan, made on the first call.
typedef struct InterpIcallSite {
  const void* func;
  VexaMethodSignature* sig;
  void* cache;
} InterpIcallSite;

// The engine's way to call native code from a register image.
void interp_to_native_trampoline(void* addr, void* call_context);
}
