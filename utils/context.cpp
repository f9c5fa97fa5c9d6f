// VexaContext <-> ucontext_t (see context.h).
#include "utils/context.h"

#include <string.h>
#include <ucontext.h>

namespace {
// Host register index of each VexaContext integer register, in context order.
constexpr int kHostRegister[VEXA_CTX_GREG_COUNT] = {
    REG_RAX, REG_RCX, REG_RDX, REG_RBX, REG_RSP, REG_RBP, REG_RSI, REG_RDI, REG_R8,
    REG_R9,  REG_R10, REG_R11, REG_R12, REG_R13, REG_R14, REG_R15, REG_RIP,
};
}  // namespace

extern "C" void vexa_sigctx_to_vexactx(void* sigctx, VexaContext* ctx) {
  const auto* uc = static_cast<const ucontext_t*>(sigctx);
  for (int i = 0; i < VEXA_CTX_GREG_COUNT; ++i)
    ctx->gregs[i] = static_cast<uint64_t>(uc->uc_mcontext.gregs[kHostRegister[i]]);
  if (uc->uc_mcontext.fpregs != nullptr)
    memcpy(ctx->fregs, uc->uc_mcontext.fpregs->_xmm, sizeof ctx->fregs);
  else
    memset(ctx->fregs, 0, sizeof ctx->fregs);
}

extern "C" void vexa_vexactx_to_sigctx(const VexaContext* ctx, void* sigctx) {
  auto* uc = static_cast<ucontext_t*>(sigctx);
  for (int i = 0; i < VEXA_CTX_GREG_COUNT; ++i)
    uc->uc_mcontext.gregs[kHostRegister[i]] = static_cast<greg_t>(ctx->gregs[i]);
  if (uc->uc_mcontext.fpregs != nullptr) memcpy(uc->uc_mcontext.fpregs->_xmm, ctx->fregs, sizeof ctx->fregs);
}
