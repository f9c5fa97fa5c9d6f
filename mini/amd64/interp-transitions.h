// The register image through which the interpreter calls native code and
// native code enters the interpreter, the two stubs that move values
// between that image and the real registers, and the copies between the
// image and an interpreter frame, by the x86-64 calling-convention plan of
// the signature.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/loader/types.h"
#include "mini/amd64/calling-convention.h"

#ifdef __cplusplus
extern "C" {
#endif

// Every argument and result register of the convention, and the stack
// arguments. The stubs address it by byte offset.
typedef struct CallContext {
  uint64_t gregs[17];    // by hardware register number (RAX 0, RDX 2, RDI 7 ...)
  double fregs[16];      // XMM0 ... XMM15; a single-precision value in the low 4 bytes
  uint32_t stack_size;   // bytes of stack arguments, a multiple of 16
  uint32_t reserved;
  uint8_t* stack;        // the stack-argument area
} CallContext;
static_assert(offsetof(CallContext, fregs) == 0x88);
static_assert(offsetof(CallContext, stack_size) == 0x108);
static_assert(offsetof(CallContext, stack) == 0x110);
static_assert(sizeof(CallContext) == 280);

// (function, context): loads the registers and stack arguments from the
// context, calls the function and stores RAX, RDX, XMM0 and XMM1 back.
typedef void (*VexaInterpToNativeFunc)(void* function, CallContext* context);
// Made in the process-wide code manager at each call (the caller keeps
// one); its descriptor in *info ("interp_to_native_trampoline") when info
// is given.
uint8_t* vexa_arch_get_interp_to_native_trampoline(void** info);
// Entered like the native function it stands for, with R10 pointing at a
// two-word descriptor {entry function, argument}: stores the argument
// registers and the address of the caller's stack arguments into a context
// on its stack, calls entry (context, argument) and returns what the entry
// left in the context's RAX, RDX, XMM0 and XMM1. The context also receives
// the caller's frame as a stack walk resumes it (RBX, RBP, RSP after the
// return, R12-R15, and the return address in slot 16), so that the entry
// can link a record through which an exception reaches the caller. Made like the one above
// ("native_to_interp_trampoline").
uint8_t* vexa_arch_get_native_to_interp_trampoline(void** info);

// Copies between a context and an interpreter frame go through the
// interpreter's frame operations of the engine's callback table, by
// signature index (-1 the result, 0 `this` when there is one).

// Native code calls the interpreter: each argument (`this` included) goes
// into the frame; returns the caller's result buffer of a by-address
// return, or null.
void* vexa_arch_get_native_call_context_args(CallContext* context, void* frame, VexaMethodSignature* sig,
                                             CallInfo* cinfo);
// ... and the result into the context's registers or the result buffer.
void vexa_arch_set_native_call_context_ret(CallContext* context, void* frame, VexaMethodSignature* sig,
                                           CallInfo* cinfo, void* retp);
// The interpreter calls native code: the context filled from the frame's
// arguments (a heap stack area when there are stack arguments, freed with
// vexa_arch_free_native_call_context) ...
void vexa_arch_set_native_call_context_args(CallContext* context, void* frame, VexaMethodSignature* sig,
                                            CallInfo* cinfo);
// ... and afterwards the result read back into the frame.
void vexa_arch_get_native_call_context_ret(CallContext* context, void* frame, VexaMethodSignature* sig,
                                           CallInfo* cinfo);
void vexa_arch_free_native_call_context(CallContext* context);

#ifdef __cplusplus
}
#endif
