// The x86-64 pieces of managed exception dispatch: the stubs that resume from
// a register context, run a handler block and throw from compiled code, the
// functions those throw stubs call, the one-frame unwinder the stack walker
// calls, and the helpers that turn a hardware fault in managed code into a
// managed exception.
//
// The dispatcher, the stack walker, the JIT-info lookup and the unwind-program
// interpreter belong to the execution engine; this unit reaches them through
// the services table below, which the engine fills at start-up.
#pragma once

#include <signal.h>
#include <stddef.h>
#include <stdint.h>

#include "mini/ir/compile-records.h"
#include "utils/context.h"

typedef struct VexaObject VexaObject;
typedef struct VexaJitInfo VexaJitInfo;
typedef struct VexaLMF VexaLMF;

extern "C" {

// What the exception code needs of the execution engine. Every entry is set
// before the first managed exception is thrown.
typedef struct VexaAmd64ExceptionServices {
  // The dispatcher's two passes over the thrower's context.
  void (*handle_exception)(VexaContext* ctx, VexaObject* exc);
  // Resumes execution from a context; does not return.
  void (*restore_context)(VexaContext* ctx);
  // Continues an unwind started by a previous dispatch; does not return.
  void (*resume_unwind)(VexaContext* ctx);
  // For an instance of the core library's Exception class: the two words that
  // hold the trace of a previous throw and the 32-bit keep-trace flag; false
  // for any other object (a non-exception throw).
  bool (*exception_trace)(VexaObject* obj, void** trace_words[2], int32_t** keep_trace);
  // The core-library exception of a TypeDef token (0x02000000 | row).
  VexaObject* (*exception_from_corlib_token)(uint32_t token);
  // The JIT info of the managed code containing ip, or none.
  VexaJitInfo* (*find_jit_info)(const void* ip);
  // A method's unwind program and the size of its epilog.
  uint8_t* (*get_unwind_info)(VexaJitInfo* ji, uint32_t* len);
  uint32_t (*get_epilog_size)(VexaJitInfo* ji);
  // Runs one frame's unwind program over regs (by hardware number, the IP
  // last); stores the frame's CFA.
  bool (*unwind_program)(const uint8_t* unwind_info, uint32_t len, uint8_t* start, uint8_t* end, uint8_t* ip,
                         uint8_t** epilog, uint64_t* regs, int nregs, uint64_t** save_locations, int n_save,
                         uint8_t** out_cfa);
  // The context kept in the current thread's JIT TLS record.
  VexaContext* (*thread_context)(void);
  // Enter and leave a region where the collector must not run concurrently.
  void* (*enter_gc_unsafe)(const char* who);
  void (*leave_gc_unsafe)(void* cookie);
} VexaAmd64ExceptionServices;

void vexa_amd64_set_exception_services(const VexaAmd64ExceptionServices* services);

// The call-frame steps of a stub, by code offset (registers by hardware
// number, offsets relative to the CFA); the caller turns them into the stub's
// descriptor.
typedef struct VexaAmd64UnwindOps {
  VexaUnwindOp ops[24];
  int count;
} VexaAmd64UnwindOps;
// Appends one step (nothing when unwind is null).
void vexa_amd64_add_unwind_op(VexaAmd64UnwindOps* unwind, int when, int op, int reg, int val);
// The program every stub starts with: CFA = RSP+8, the return address at CFA-8.
void vexa_amd64_cie_program(VexaAmd64UnwindOps* unwind);

// Sizes of the stub buffers and the bytes used.
enum {
  VEXA_RESTORE_CONTEXT_SIZE = 256,
  VEXA_CALL_FILTER_SIZE = 128,
  VEXA_THROW_STUB_SIZE = 256,
};

// The stub variants a throw trampoline is built for.
typedef enum {
  VEXA_THROW_EXCEPTION,
  VEXA_RETHROW_EXCEPTION,
  VEXA_RETHROW_PRESERVE_EXCEPTION,
  VEXA_THROW_CORLIB_EXCEPTION,
  VEXA_LLVM_THROW_CORLIB_ABS,
  VEXA_LLVM_RESUME_UNWIND,
} VexaThrowStubKind;

// Emitters into a caller's buffer (at least the size above); each returns the
// bytes written. restore_context takes (context) and never returns;
// call_filter takes (context, handler) and returns the handler's RAX; a throw
// stub is called from the throw point with the exception in RDI (the corlib
// form: the TypeDef row in RDI, the distance back to the throw point in RSI).
size_t vexa_amd64_emit_restore_context(uint8_t* buf, size_t size);
size_t vexa_amd64_emit_call_filter(uint8_t* buf, size_t size);
size_t vexa_amd64_emit_throw_stub(uint8_t* buf, size_t size, VexaThrowStubKind kind, VexaAmd64UnwindOps* unwind);

// The stubs in the process-wide code manager, each with its descriptor
// (VexaTrampInfo) in *info when info is given; the AOT flag is not used.
uint8_t* vexa_arch_get_restore_context(void** info, int aot);
uint8_t* vexa_arch_get_call_filter(void** info, int aot);
uint8_t* vexa_arch_get_throw_exception(void** info, int aot);
uint8_t* vexa_arch_get_rethrow_exception(void** info, int aot);
uint8_t* vexa_arch_get_rethrow_preserve_exception(void** info, int aot);
uint8_t* vexa_arch_get_throw_corlib_exception(void** info, int aot);

// The functions the throw stubs call. They take their arguments in 8-byte
// stack slots, first argument at the lowest address, and never return; these
// symbols are small shims that load the slots into registers.
void vexa_amd64_throw_exception(void);
void vexa_amd64_throw_corlib_exception(void);
void vexa_amd64_resume_unwind(void);
// The same operations with register arguments.
[[noreturn]] void vexa_amd64_throw_exception_impl(VexaContext* ctx, VexaObject* exc, uint64_t rethrow,
                                                  uint64_t preserve);
[[noreturn]] void vexa_amd64_throw_corlib_exception_impl(VexaContext* ctx, uint64_t index, uint64_t offset);
[[noreturn]] void vexa_amd64_resume_unwind_impl(VexaContext* ctx);

// The frame record the stack walker passes to the unwinder.
enum {
  VEXA_FRAME_MANAGED = 0,
  VEXA_FRAME_MANAGED_TO_NATIVE = 2,
  VEXA_FRAME_TRAMPOLINE = 3,
};
// The first four fields are the unwinder's; the stack walker fills the rest
// (mini/engine/frames/stack-walk.h).
typedef struct VexaMethod VexaMethod;
typedef struct VexaStackFrameInfo {
  int type;
  VexaJitInfo* ji;
  uint8_t* unwind_info;
  uint32_t unwind_info_len;
  VexaMethod* method;
  VexaMethod* actual_method;
  bool managed;
  bool async_context;
  int32_t native_offset;
  int32_t il_offset;
  void* interp_exit_data;
  void* interp_frame;
  uint8_t* frame_addr;
  VexaLMF* lmf;
  uint64_t** reg_locations;
  void* il_state;
} VexaStackFrameInfo;

// The trampoline form of an LMF record (tag bit 2 of previous_lmf): the
// context word points at the trampoline's 17 register slots.
typedef struct VexaTrampolineLMF {
  uintptr_t previous_lmf;
  uintptr_t rbp;
  uintptr_t rsp;
  uint64_t* context;
  VexaLMF** lmf_addr;
} VexaTrampolineLMF;
enum { VEXA_LMF_TAG_TRAMPOLINE = 4 };

// Unwinds one frame: with JIT info by the method's unwind program, without
// by the thread's LMF chain (the record is popped). False when there is no
// caller to go to.
bool vexa_arch_unwind_frame(void* jit_tls, VexaJitInfo* ji, VexaContext* ctx, VexaContext* new_ctx, VexaLMF** lmf,
                            uint64_t** save_locations, VexaStackFrameInfo* frame);

// Faults in managed code. handle_exception redirects the signal context to
// a dispatcher of exc on the thread's own stack; the async callback form
// lowers RSP past the red zone to an entry alignment.
bool vexa_arch_handle_exception(void* sigctx, VexaObject* exc);
void vexa_arch_setup_async_callback(VexaContext* ctx, void (*function)(void*), void* arg);
void* vexa_arch_ip_from_context(void* sigctx);
void vexa_arch_do_ip_adjustment(VexaContext* ctx);
void vexa_arch_undo_ip_adjustment(VexaContext* ctx);
// On SIGFPE: whether the faulting IDIV overflowed (MinValue / -1) rather than
// divided by zero.
bool vexa_arch_is_int_overflow(void* sigctx, siginfo_t* info);
// The decoder behind it, over a context: the IDIV (F7 /7, any operand form,
// 32 or 64 bits) at the context's IP whose divisor is -1 in the
// instruction's width.
bool vexa_amd64_idiv_overflowed(const VexaContext* ctx);
}
