// Capturing the caller's registers, and VexaContext <-> ucontext_t (see
// context.h).
#include "utils/context.h"

#include <string.h>
#include <ucontext.h>

// Fills a VexaContext from the running caller or from a signal frame, and writes one back into a
// frame. The assembly has no prologue, so (%rsp) still holds the return address, saved as RIP, and
// 8(%rsp) is RSP after the return. RAX is the scratch register, so its slot is zeroed instead.
// Both converters go through kHostRegister because ucontext_t orders its registers differently.
asm(R"(
  .text
  .globl vexa_capture_context
  .type vexa_capture_context, @function
vexa_capture_context:
  movq $0, 0(%rdi)
  movq %rcx, 8(%rdi)
  movq %rdx, 16(%rdi)
  movq %rbx, 24(%rdi)
  leaq 8(%rsp), %rax
  movq %rax, 32(%rdi)
  movq %rbp, 40(%rdi)
  movq %rsi, 48(%rdi)
  movq %rdi, 56(%rdi)
  movq %r8, 64(%rdi)
  movq %r9, 72(%rdi)
  movq %r10, 80(%rdi)
  movq %r11, 88(%rdi)
  movq %r12, 96(%rdi)
  movq %r13, 104(%rdi)
  movq %r14, 112(%rdi)
  movq %r15, 120(%rdi)
  movq (%rsp), %rax
  movq %rax, 128(%rdi)
  ret
  .size vexa_capture_context, .-vexa_capture_context
  .section .note.GNU-stack,"",@progbits
  .text
)");

namespace {
// Host register index of each VexaContext integer register, in context order.
constexpr int kHostRegister[VEXA_CTX_GREG_COUNT] = {
    REG_RAX, REG_RCX, REG_RDX, REG_RBX, REG_RSP, REG_RBP, REG_RSI, REG_RDI, REG_R8,
    REG_R9,  REG_R10, REG_R11, REG_R12, REG_R13, REG_R14, REG_R15, REG_RIP,
};
}  // namespace

extern "C" void vexa_sigctx_to_vexactx(void* sigctx, VexaContext* ctx) {
  const auto* uc = static_cast<const ucontext_t*>(sigctx);
  // Index 4, for example, reads the host's REG_RSP slot into gregs[VEXA_CTX_RSP].
  for (int i = 0; i < VEXA_CTX_GREG_COUNT; ++i)
    ctx->gregs[i] = static_cast<uint64_t>(uc->uc_mcontext.gregs[kHostRegister[i]]);
  // A frame may carry no floating-point state; zeros then keep stale XMM values out of ctx.
  if (uc->uc_mcontext.fpregs != nullptr)
    memcpy(ctx->fregs, uc->uc_mcontext.fpregs->_xmm, sizeof ctx->fregs);
  else
    memset(ctx->fregs, 0, sizeof ctx->fregs);
}

extern "C" void vexa_vexactx_to_sigctx(const VexaContext* ctx, void* sigctx) {
  auto* uc = static_cast<ucontext_t*>(sigctx);
  for (int i = 0; i < VEXA_CTX_GREG_COUNT; ++i)
    uc->uc_mcontext.gregs[kHostRegister[i]] = static_cast<greg_t>(ctx->gregs[i]);
  // Without a floating-point area, the XMM values in ctx are dropped.
  if (uc->uc_mcontext.fpregs != nullptr) memcpy(uc->uc_mcontext.fpregs->_xmm, ctx->fregs, sizeof ctx->fregs);
}
