// The saved register set of one thread (VexaContext) and its conversion to and
// from the machine context of a signal frame.
//
// The layout is read by generated code: 17 integer registers of 64 bits in the
// order rax, rcx, rdx, rbx, rsp, rbp, rsi, rdi, r8-r15, rip, then the 16 XMM
// registers of 128 bits. On this host a signal context is a ucontext_t.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

enum VexaContextRegister {
  VEXA_CTX_RAX = 0,
  VEXA_CTX_RCX,
  VEXA_CTX_RDX,
  VEXA_CTX_RBX,
  VEXA_CTX_RSP,
  VEXA_CTX_RBP,
  VEXA_CTX_RSI,
  VEXA_CTX_RDI,
  VEXA_CTX_R8,
  VEXA_CTX_R9,
  VEXA_CTX_R10,
  VEXA_CTX_R11,
  VEXA_CTX_R12,
  VEXA_CTX_R13,
  VEXA_CTX_R14,
  VEXA_CTX_R15,
  VEXA_CTX_RIP,
  VEXA_CTX_GREG_COUNT
};

#define VEXA_CTX_XMM_COUNT 16

typedef struct {
  uint64_t lo;
  uint64_t hi;
} VexaContextXmm;

typedef struct {
  uint64_t gregs[VEXA_CTX_GREG_COUNT];
  VexaContextXmm fregs[VEXA_CTX_XMM_COUNT];
} VexaContext;

static_assert(offsetof(VexaContext, gregs) == 0);
static_assert(offsetof(VexaContext, fregs) == 17 * 8);
static_assert(sizeof(VexaContext) == 17 * 8 + 16 * 16);
static_assert(std::is_trivially_destructible_v<VexaContext>);

extern "C" {
// Stores the caller's integer registers, and RSP and RIP as they are once
// this call has returned (RAX as 0); the XMM registers are left as they are.
void vexa_capture_context(VexaContext* ctx);
// Copies the integer and XMM registers out of a signal context (ucontext_t*).
void vexa_sigctx_to_vexactx(void* sigctx, VexaContext* ctx);
// Writes them back; flags, segment registers and the rest of the
// floating-point state are left as they are.
void vexa_vexactx_to_sigctx(const VexaContext* ctx, void* sigctx);
}
