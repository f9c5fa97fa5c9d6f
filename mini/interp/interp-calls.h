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

// Calls `fn` (a debugger stub or the debugger's user break) with `frame`
// linked for stack walks; the frame's position must be recorded first.
void do_debugger_tramp(void (*fn)(void), InterpFrame* frame);
// The runtime services the loop calls at instruction `ip` of `frame`, each
// with the frame linked for stack walks (the position recorded first):
// a safepoint poll, when the runtime asks for one;
void do_safepoint(InterpFrame* frame, const uint16_t* ip);
// the class initialiser of `vtable`: null when it ran, else the exception
// its failure converts to (`error` is released);
VexaObject* do_init_vtable(VexaVTable* vtable, VexaError* error, InterpFrame* frame, const uint16_t* ip);
// the transform of `imethod` on its first call, with `parent` (the caller,
// whose position is already recorded; null for none) linked. A failure
// comes back in `error`, which the loop keeps for its fault report.
void do_transform_method(InterpMethod* imethod, InterpFrame* parent, ThreadContext* context, VexaError* error);
// The engine's way to call native code from a register image.
void interp_to_native_trampoline(void* addr, void* call_context);
// The exceptions the execution loop raises for a failure at instruction `ip`
// (null: the frame's position is left alone) of `frame`: each records the
// position, then makes the runtime's exception with the frame linked for
// stack walks. A null reference gets the message compiled code gives; an
// argument out of range names the parameter "length".
VexaObject* interp_get_exception_null_reference(InterpFrame* frame, const uint16_t* ip);
VexaObject* interp_get_exception_divide_by_zero(InterpFrame* frame, const uint16_t* ip);
VexaObject* interp_get_exception_overflow(InterpFrame* frame, const uint16_t* ip);
VexaObject* interp_get_exception_argument_out_of_range(InterpFrame* frame, const uint16_t* ip);
VexaObject* interp_get_exception_invalid_cast(InterpFrame* frame, const uint16_t* ip);
VexaObject* interp_get_exception_index_out_of_range(InterpFrame* frame, const uint16_t* ip);
VexaObject* interp_get_exception_array_type_mismatch(InterpFrame* frame, const uint16_t* ip);
VexaObject* interp_get_exception_arithmetic(InterpFrame* frame, const uint16_t* ip);
// The exception `error` describes; the error is released.
VexaObject* interp_error_convert_to_exception(InterpFrame* frame, VexaError* error, const uint16_t* ip);

// The exception that must interrupt a `leave` out of a protected block of
// `frame` (a pending thread abort), or null.
VexaObject* vexa_interp_leave(InterpFrame* frame);
// The interpreter record of the managed-to-native wrapper that calls
// `native_func` with the unmanaged signature `csignature`, made in the
// calling method's image (one per signature and function).
InterpMethod* vexa_interp_get_native_func_wrapper(InterpMethod* imethod, VexaMethodSignature* csignature,
                                                  void* native_func);
}
