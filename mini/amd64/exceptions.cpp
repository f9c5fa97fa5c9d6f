// Exception stubs and one-frame unwinding on x86-64.
//
// Compiled code throws by calling a throw stub: the stub saves every register
// into a VexaContext on its own frame, with the thrower's stack pointer and
// return address as the context's RSP and IP, and calls a throw function
// with the context and its arguments in stack slots. The throw function
// copies the context, moves its IP back into the call instruction and hands
// it to the dispatcher, which ends by resuming some frame through the
// restore_context stub. Handler blocks run through call_filter, which loads
// the frame's callee-saved registers and frame pointer from the context.
//
// A hardware fault becomes a managed exception by rewriting the signal
// context so that the thread, once the handler returns, continues in a
// dispatcher call of its own (below the faulting frame's red zone).
#include "mini/amd64/exceptions.h"

#include <string.h>
#include <ucontext.h>

#include <initializer_list>

#include "eglib/glib.h"
#include "utils/assert-text.h"
#include "mini/amd64/encoder.h"
#include "mini/base/jit-info.h"
#include "mini/amd64/trampolines.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Resumes at a context: the frames between here and there are abandoned
// without returning, so an address-sanitised build first clears the shadow
// of the stack they used (as longjmp does).
[[noreturn]] void resume_at(VexaContext* ctx);

}  // namespace

namespace {

using amd64::Asm;
using amd64::mem;
using amd64::Reg;
using amd64::W;

VexaAmd64ExceptionServices services;

constexpr int32_t slot(int reg) { return reg * 8; }

// The callee-saved registers a handler block expects of its frame.
constexpr Reg kFrameRegs[] = {Reg::rbp, Reg::rbx, Reg::r12, Reg::r13, Reg::r14, Reg::r15};

}  // namespace

extern "C" void vexa_amd64_add_unwind_op(VexaAmd64UnwindOps* unwind, int when, int op, int reg, int val) {
  if (!unwind)
    return;
  vexa_assert(unwind->count < (int)(sizeof unwind->ops / sizeof unwind->ops[0]));
  unwind->ops[unwind->count++] = VexaUnwindOp{(uint8_t)op, (uint16_t)reg, val, (uint32_t)when};
}

extern "C" void vexa_amd64_cie_program(VexaAmd64UnwindOps* unwind) {
  vexa_amd64_add_unwind_op(unwind, 0, DW_CFA_def_cfa, VEXA_CTX_RSP, 8);
  vexa_amd64_add_unwind_op(unwind, 0, DW_CFA_offset, VEXA_CTX_RIP, -8);
}

extern "C" void vexa_amd64_set_exception_services(const VexaAmd64ExceptionServices* s) { services = *s; }

extern "C" size_t vexa_amd64_emit_restore_context(uint8_t* buf, size_t size) {
  Asm a(buf, size);
  a.mov(W::q, Reg::r11, Reg::rdi);
  for (Reg r : {Reg::rax, Reg::rcx, Reg::rdx, Reg::rbx, Reg::rbp, Reg::rsi, Reg::rdi, Reg::r12, Reg::r13, Reg::r14,
                Reg::r15})
    a.mov(W::q, r, mem(Reg::r11, slot((int)r)));
  a.mov(W::q, Reg::r8, mem(Reg::r11, slot(VEXA_CTX_RSP)));
  a.mov(W::q, Reg::r11, mem(Reg::r11, slot(VEXA_CTX_RIP)));
  a.mov(W::q, Reg::rsp, Reg::r8);
  a.jmp(Reg::r11);
  vexa_assert_text(a.pos <= size, "(code - start) <= size");
  return a.pos;
}

extern "C" size_t vexa_amd64_emit_call_filter(uint8_t* buf, size_t size) {
  Asm a(buf, size);
  a.push(Reg::rbp);
  a.mov(W::q, Reg::rbp, Reg::rsp);
  // Eight pushes in all: the handler is entered with RSP 16-aligned once its
  // return address is pushed.
  for (Reg r : {Reg::rbx, Reg::rbp, Reg::r12, Reg::r13, Reg::r14, Reg::r15, Reg::rbp})
    a.push(r);
  for (Reg r : kFrameRegs)
    a.mov(W::q, r, mem(Reg::rdi, slot((int)r)));
  a.mov(W::q, Reg::rax, mem(Reg::rdi, slot(VEXA_CTX_RAX)));
  a.call(Reg::rsi);
  for (Reg r : {Reg::rbp, Reg::r15, Reg::r14, Reg::r13, Reg::r12, Reg::rbp, Reg::rbx})
    a.pop(r);
  a.leave();
  a.ret();
  vexa_assert_text(a.pos <= size, "(code - start) <= kMaxCodeSize");
  return a.pos;
}

extern "C" size_t vexa_amd64_emit_throw_stub(uint8_t* buf, size_t size, VexaThrowStubKind kind,
                                             VexaAmd64UnwindOps* unwind) {
  constexpr int32_t kFrame = 0x1D8, kCtx = 0x20;
  Asm a(buf, size);
  vexa_amd64_cie_program(unwind);
  a.alu(amd64::Alu::sub, W::q, Reg::rsp, kFrame);
  vexa_amd64_add_unwind_op(unwind, (int)a.pos, DW_CFA_def_cfa_offset, 0, kFrame + 8);
  for (int r = 0; r < 16; ++r)
    if (r != VEXA_CTX_RSP)
      a.mov(W::q, mem(Reg::rsp, kCtx + slot(r)), (Reg)r);
  // The thrower's stack pointer once the call returns, and the return address.
  a.lea(W::q, Reg::rax, mem(Reg::rsp, kFrame + 8));
  a.mov(W::q, mem(Reg::rsp, kCtx + slot(VEXA_CTX_RSP)), Reg::rax);
  a.mov(W::q, Reg::rax, mem(Reg::rsp, kFrame));
  a.mov(W::q, mem(Reg::rsp, kCtx + slot(VEXA_CTX_RIP)), Reg::rax);
  a.lea(W::q, Reg::rax, mem(Reg::rsp, kCtx));
  a.mov(W::q, mem(Reg::rsp, 0), Reg::rax);

  void (*callee)(void) = vexa_amd64_throw_exception;
  switch (kind) {
    case VEXA_THROW_EXCEPTION:
    case VEXA_RETHROW_EXCEPTION:
    case VEXA_RETHROW_PRESERVE_EXCEPTION:
      a.mov(W::q, mem(Reg::rsp, 8), Reg::rdi);
      a.mov(W::q, mem(Reg::rsp, 16), kind == VEXA_THROW_EXCEPTION ? 0 : 1);
      a.mov(W::q, mem(Reg::rsp, 24), kind == VEXA_RETHROW_PRESERVE_EXCEPTION ? 1 : 0);
      break;
    case VEXA_THROW_CORLIB_EXCEPTION:
      a.mov(W::q, mem(Reg::rsp, 8), Reg::rdi);
      a.mov(W::q, mem(Reg::rsp, 16), Reg::rsi);
      callee = vexa_amd64_throw_corlib_exception;
      break;
    case VEXA_LLVM_THROW_CORLIB_ABS:
      a.mov(W::q, mem(Reg::rsp, 8), Reg::rdi);
      a.mov(W::q, mem(Reg::rsp, 16), 1);
      callee = vexa_amd64_throw_corlib_exception;
      break;
    case VEXA_LLVM_RESUME_UNWIND:
      a.mov(W::q, mem(Reg::rsp, 8), 0);
      a.mov(W::q, mem(Reg::rsp, 16), 0);
      callee = vexa_amd64_resume_unwind;
      break;
  }
  a.load_imm(Reg::r11, (uint64_t)(uintptr_t)callee);
  a.call(Reg::r11);
  a.int3();
  vexa_assert_text(a.pos <= size, "(code - start) <= kMaxCodeSize");
  return a.pos;
}

namespace {

size_t emit_restore_context(uint8_t* buf, size_t size, int, VexaAmd64UnwindOps*) {
  return vexa_amd64_emit_restore_context(buf, size);
}
size_t emit_call_filter(uint8_t* buf, size_t size, int, VexaAmd64UnwindOps*) {
  return vexa_amd64_emit_call_filter(buf, size);
}
size_t emit_throw_stub(uint8_t* buf, size_t size, int kind, VexaAmd64UnwindOps* unwind) {
  return vexa_amd64_emit_throw_stub(buf, size, (VexaThrowStubKind)kind, unwind);
}

uint8_t* throw_stub(const char* name, VexaThrowStubKind kind, void** info) {
  return vexa_amd64_create_global_stub(name, VEXA_THROW_STUB_SIZE, emit_throw_stub, kind, info,
                                       VEXA_PROFILER_CODE_BUFFER_EXCEPTION_HANDLING);
}

}  // namespace

extern "C" uint8_t* vexa_arch_get_restore_context(void** info, int) {
  return vexa_amd64_create_global_stub("restore_context", VEXA_RESTORE_CONTEXT_SIZE, emit_restore_context, 0, info,
                                       VEXA_PROFILER_CODE_BUFFER_EXCEPTION_HANDLING);
}
extern "C" uint8_t* vexa_arch_get_call_filter(void** info, int) {
  return vexa_amd64_create_global_stub("call_filter", VEXA_CALL_FILTER_SIZE, emit_call_filter, 0, info,
                                       VEXA_PROFILER_CODE_BUFFER_EXCEPTION_HANDLING);
}
extern "C" uint8_t* vexa_arch_get_throw_exception(void** info, int) {
  return throw_stub("throw_exception", VEXA_THROW_EXCEPTION, info);
}
extern "C" uint8_t* vexa_arch_get_rethrow_exception(void** info, int) {
  return throw_stub("rethrow_exception", VEXA_RETHROW_EXCEPTION, info);
}
extern "C" uint8_t* vexa_arch_get_rethrow_preserve_exception(void** info, int) {
  return throw_stub("rethrow_preserve_exception", VEXA_RETHROW_PRESERVE_EXCEPTION, info);
}
extern "C" uint8_t* vexa_arch_get_throw_corlib_exception(void** info, int) {
  return throw_stub("throw_corlib_exception", VEXA_THROW_CORLIB_EXCEPTION, info);
}

// The stack-argument entries: the throw stub's call leaves its return address
// at [rsp] and the arguments in the slots above it.
asm(R"(
  .text
  .globl vexa_amd64_throw_exception
  .type vexa_amd64_throw_exception, @function
vexa_amd64_throw_exception:
  movq 8(%rsp), %rdi
  movq 16(%rsp), %rsi
  movq 24(%rsp), %rdx
  movq 32(%rsp), %rcx
  jmp vexa_amd64_throw_exception_impl@PLT
  .size vexa_amd64_throw_exception, .-vexa_amd64_throw_exception

  .globl vexa_amd64_throw_corlib_exception
  .type vexa_amd64_throw_corlib_exception, @function
vexa_amd64_throw_corlib_exception:
  movq 8(%rsp), %rdi
  movq 16(%rsp), %rsi
  movq 24(%rsp), %rdx
  jmp vexa_amd64_throw_corlib_exception_impl@PLT
  .size vexa_amd64_throw_corlib_exception, .-vexa_amd64_throw_corlib_exception

  .globl vexa_amd64_resume_unwind
  .type vexa_amd64_resume_unwind, @function
vexa_amd64_resume_unwind:
  movq 8(%rsp), %rdi
  jmp vexa_amd64_resume_unwind_impl@PLT
  .size vexa_amd64_resume_unwind, .-vexa_amd64_resume_unwind
)");

extern "C" void vexa_amd64_throw_exception_impl(VexaContext* ctx, VexaObject* exc, uint64_t rethrow,
                                                uint64_t preserve) {
  VexaContext copy = *ctx;
  void** trace[2];
  int32_t* keep_trace;
  if (services.exception_trace(exc, trace, &keep_trace)) {
    if (!rethrow && !*keep_trace) {
      *trace[0] = nullptr;
      *trace[1] = nullptr;
    } else if (preserve) {
      *keep_trace = 1;
    }
  }
  // Inside the call instruction of the throw point.
  copy.gregs[VEXA_CTX_RIP] -= 1;
  services.handle_exception(&copy, exc);
  resume_at(&copy);
}

extern "C" void vexa_amd64_throw_corlib_exception_impl(VexaContext* ctx, uint64_t index, uint64_t offset) {
  VexaObject* exc = services.exception_from_corlib_token(0x02000000u | (uint32_t)index);
  // Reported offset bytes before the stub's return address; the +1 cancels
  // the adjustment of the throw function.
  ctx->gregs[VEXA_CTX_RIP] = ctx->gregs[VEXA_CTX_RIP] - offset + 1;
  vexa_amd64_throw_exception_impl(ctx, exc, 0, 0);
}

extern "C" void vexa_amd64_resume_unwind_impl(VexaContext* ctx) {
  VexaContext copy = *ctx;
  services.resume_unwind(&copy);
  vexa_assert_not_reached();
}

namespace {

bool unwind_managed_frame(VexaJitInfo* ji, VexaContext* new_ctx, uint64_t** save_locations,
                          VexaStackFrameInfo* frame) {
  frame->type = ji->is_trampoline ? VEXA_FRAME_TRAMPOLINE : VEXA_FRAME_MANAGED;
  uint32_t len = 0;
  uint8_t* info = services.get_unwind_info(ji, &len);
  frame->unwind_info = info;
  frame->unwind_info_len = len;
  uint8_t* start = (uint8_t*)ji->code_start;
  uint8_t* epilog = nullptr;
  if (ji->has_arch_eh_info)
    epilog = start + ji->code_size - services.get_epilog_size(ji);
  uint64_t regs[VEXA_CTX_GREG_COUNT];
  memcpy(regs, new_ctx->gregs, sizeof regs);
  uint8_t* cfa = nullptr;
  if (!services.unwind_program(info, len, start, start + ji->code_size, (uint8_t*)new_ctx->gregs[VEXA_CTX_RIP],
                               epilog ? &epilog : nullptr, regs, VEXA_CTX_GREG_COUNT, save_locations, 16, &cfa))
    return false;
  memcpy(new_ctx->gregs, regs, sizeof regs);
  new_ctx->gregs[VEXA_CTX_RSP] = (uint64_t)(uintptr_t)cfa;
  // The caller's IP inside its call instruction.
  new_ctx->gregs[VEXA_CTX_RIP] -= 1;
  return true;
}

// Pops the head of the LMF chain into the caller of the native or trampoline
// frame it describes. Both forms begin with previous_lmf, the frame-pointer
// word and the stack-pointer word.
bool unwind_lmf_frame(VexaContext* new_ctx, VexaLMF** lmf_head, VexaStackFrameInfo* frame) {
  auto* lmf = reinterpret_cast<VexaTrampolineLMF*>(*lmf_head);
  if (!lmf)
    return false;
  uintptr_t previous = lmf->previous_lmf;
  vexa_assert_text((previous & 2) == 0, "(((guint64)(*lmf)->previous_lmf) & 2) == 0");
  bool trampoline = (previous & VEXA_LMF_TAG_TRAMPOLINE) != 0;
  // A JUMP-kind trampoline records no call site (slot 16 is 0); its caller's
  // return address is still the word below the stack-pointer word, so the
  // walk continues there instead of ending at the trampoline.
  uint64_t ip = trampoline ? lmf->context[VEXA_CTX_RIP] : 0;
  if (!ip)
    ip = *(reinterpret_cast<uint64_t*>(lmf->rsp) - 1);
  if (!ip)
    return false;
  VexaJitInfo* ji = services.find_jit_info((const void*)(uintptr_t)ip);
  if (!ji)
    return false;
  frame->ji = ji;
  frame->type = VEXA_FRAME_MANAGED_TO_NATIVE;
  if (trampoline) {
    memcpy(new_ctx->gregs, lmf->context, VEXA_CTX_RIP * sizeof(uint64_t));
    new_ctx->gregs[VEXA_CTX_RIP] = ip - 1;
  } else {
    new_ctx->gregs[VEXA_CTX_RIP] = ip - 1;
    new_ctx->gregs[VEXA_CTX_RSP] = lmf->rsp;
    new_ctx->gregs[VEXA_CTX_RBP] = lmf->rbp;
    // A plain record keeps no callee-saved registers.
    for (int r : {VEXA_CTX_RBX, VEXA_CTX_R12, VEXA_CTX_R13, VEXA_CTX_R14, VEXA_CTX_R15})
      new_ctx->gregs[r] = 0;
  }
  *lmf_head = reinterpret_cast<VexaLMF*>(previous & ~(uintptr_t)7);
  return true;
}

}  // namespace

extern "C" bool vexa_arch_unwind_frame(void*, VexaJitInfo* ji, VexaContext* ctx, VexaContext* new_ctx,
                                       VexaLMF** lmf, uint64_t** save_locations, VexaStackFrameInfo* frame) {
  memset(frame, 0, sizeof *frame);
  frame->ji = ji;
  *new_ctx = *ctx;
  if (ji)
    return unwind_managed_frame(ji, new_ctx, save_locations, frame);
  return unwind_lmf_frame(new_ctx, lmf, frame);
}

namespace {

void handle_signal_exception(void* exc) {
  VexaContext copy = *services.thread_context();
  void* cookie = services.enter_gc_unsafe("handle_signal_exception");
  services.handle_exception(&copy, (VexaObject*)exc);
  services.leave_gc_unsafe(cookie);
  resume_at(&copy);
}

void resume_at(VexaContext* ctx) {
#if defined(__SANITIZE_ADDRESS__)
  __asan_handle_no_return();
#endif
  services.restore_context(ctx);
  vexa_assert_not_reached();
}

}  // namespace

extern "C" bool vexa_arch_handle_exception(void* sigctx, VexaObject* exc) {
  VexaContext* saved = services.thread_context();
  vexa_sigctx_to_vexactx(sigctx, saved);
  VexaContext copy = *saved;
  vexa_arch_setup_async_callback(&copy, handle_signal_exception, exc);
  vexa_vexactx_to_sigctx(&copy, sigctx);
  return true;
}

extern "C" void vexa_arch_setup_async_callback(VexaContext* ctx, void (*function)(void*), void* arg) {
  ctx->gregs[VEXA_CTX_RDI] = (uint64_t)(uintptr_t)arg;
  // Below the 128-byte red zone, with RSP as at a function's entry.
  uint64_t sp = ctx->gregs[VEXA_CTX_RSP];
  ctx->gregs[VEXA_CTX_RSP] = (sp % 16 == 0) ? sp - 136 : sp - 128;
  ctx->gregs[VEXA_CTX_RIP] = (uint64_t)(uintptr_t)function;
}

extern "C" void* vexa_arch_ip_from_context(void* sigctx) {
  return (void*)(uintptr_t)static_cast<ucontext_t*>(sigctx)->uc_mcontext.gregs[REG_RIP];
}

extern "C" void vexa_arch_do_ip_adjustment(VexaContext* ctx) { ctx->gregs[VEXA_CTX_RIP] -= 1; }
extern "C" void vexa_arch_undo_ip_adjustment(VexaContext* ctx) { ctx->gregs[VEXA_CTX_RIP] += 1; }

// The IDIV at the context's IP, decoded in every form the code generator
// emits: a REX prefix or none (REX.W: 64-bit operands), F7 /7 with a register
// or a memory divisor ([base + index*scale + disp], RIP-relative, absolute).
// The divisor is -1 in the instruction's width exactly when the fault is
// MinValue / -1: a 32-bit IDIV reads only the low half of its register.
extern "C" bool vexa_amd64_idiv_overflowed(const VexaContext* ctx) {
  const uint8_t* p = (const uint8_t*)(uintptr_t)ctx->gregs[VEXA_CTX_RIP];
  uint8_t rex = 0;
  if (*p >= 0x40 && *p <= 0x4F)
    rex = *p++;
  if (*p++ != 0xF7)
    return false;
  uint8_t modrm = *p++;
  int mod = modrm >> 6, reg = (modrm >> 3) & 7, rm = modrm & 7;
  if (reg != 7)
    return false;
  bool wide = rex & 8;
  uint64_t divisor;
  if (mod == 3) {
    divisor = ctx->gregs[rm + ((rex & 1) ? 8 : 0)];
  } else {
    uint64_t address = 0;
    bool rip_relative = false;
    if (rm == 4) {
      uint8_t sib = *p++;
      int scale = sib >> 6, index = ((sib >> 3) & 7) + ((rex & 2) ? 8 : 0), base = sib & 7;
      if (index != VEXA_CTX_RSP)
        address += ctx->gregs[index] << scale;
      if (mod == 0 && base == 5) {
        int32_t disp;
        memcpy(&disp, p, 4);
        p += 4;
        address += (int64_t)disp;
      } else {
        address += ctx->gregs[base + ((rex & 1) ? 8 : 0)];
      }
    } else if (mod == 0 && rm == 5) {
      rip_relative = true;
    } else {
      address += ctx->gregs[rm + ((rex & 1) ? 8 : 0)];
    }
    if (mod == 1) {
      address += (int64_t)(int8_t)*p++;
    } else if (mod == 2 || rip_relative) {
      int32_t disp;
      memcpy(&disp, p, 4);
      p += 4;
      address += (int64_t)disp;
    }
    if (rip_relative)
      address += (uint64_t)(uintptr_t)p;
    divisor = 0;
    memcpy(&divisor, (const void*)(uintptr_t)address, wide ? 8 : 4);
  }
  return wide ? divisor == UINT64_MAX : (uint32_t)divisor == UINT32_MAX;
}

extern "C" bool vexa_arch_is_int_overflow(void* sigctx, siginfo_t*) {
  VexaContext ctx;
  vexa_sigctx_to_vexactx(sigctx, &ctx);
  return vexa_amd64_idiv_overflowed(&ctx);
}
