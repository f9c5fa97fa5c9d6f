// Stack overflow in compiled code.
//
// Compiled code does not probe its stack: a recursion that runs past the end
// of the thread's stack faults on the guard below it, and the SIGSEGV handler
// runs on the thread's alternate signal stack. The dispatcher cannot run
// where the fault happened (no stack is left), so the innermost compiled
// frames are dropped, by unwinding the faulting context, until the room a
// dispatch needs lies below the stack pointer; the exception is raised from
// that frame. Dropping frames runs none of their handlers, which is what the
// stack-overflow exception asks for anyway: it is never caught or filtered
// and ends in the thread's abort function after the unhandled report.
#include "mini/engine/frames/stack-overflow.h"

#include "metadata/loader/domain.h"
#include "mini/engine/frames/exception-dispatch.h"
#include "mini/amd64/exceptions.h"
#include "mini/engine/frames/stack-walk.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "utils/context.h"
#include "utils/thread-info.h"

namespace {

// How far from the stack pointer a fault of a frame being built may lie: a
// frame of compiled code, with its outgoing arguments, is far smaller.
constexpr uintptr_t kFrameReach = 64 * 1024;

// How far below the stack's recorded low end the stack pointer may run: the
// system keeps at least this much unmapped below a growing stack.
constexpr uintptr_t kGuardReach = 1024 * 1024;

// The room left below the frame the exception is raised from: a dispatch's
// own need plus the unhandled report's calls into managed code.
constexpr uintptr_t kRaiseRoom = VEXA_DISPATCH_STACK_RESERVE + 64 * 1024;

// Upper bound on the frames dropped: each compiled frame takes at least its
// return address, so the room is reached long before.
constexpr int kMaxDroppedFrames = (int)(kRaiseRoom / sizeof(void*)) + 1;

// Unwinds compiled frames from ctx until its stack pointer has kRaiseRoom
// above limit (where the stack ends). Fails at a frame that is not compiled
// managed code (a native or interpreter frame whose state the dispatcher
// would need) or when the unwinder gives up.
bool drop_frames_for_room(VexaJitTlsData* jit_tls, VexaContext* ctx, uintptr_t limit, uintptr_t high) {
  VexaLMF** lmf_addr = vexa_tls_get_lmf_addr();
  VexaLMF* lmf = lmf_addr ? *lmf_addr : nullptr;
  for (int dropped = 0; dropped < kMaxDroppedFrames; dropped++) {
    uintptr_t sp = ctx->gregs[VEXA_CTX_RSP];
    if (sp >= high)
      return false;
    if (sp > limit && sp - limit >= kRaiseRoom)
      return true;
    VexaContext next;
    VexaStackFrameInfo frame;
    VexaLMF* frame_lmf = lmf;
    if (!vexa_find_jit_info_ext(jit_tls, nullptr, ctx, &next, nullptr, &frame_lmf, nullptr, &frame))
      return false;
    if (frame.type != VEXA_FRAME_MANAGED || !frame.ji || frame_lmf != lmf)
      return false;
    // The unwinder must move outward, or the loop would not end.
    if (next.gregs[VEXA_CTX_RSP] <= sp)
      return false;
    *ctx = next;
  }
  return false;
}

}  // namespace

extern "C" {

bool vexa_is_stack_overflow_fault(uintptr_t fault_addr, uintptr_t sp, uintptr_t low, uintptr_t high) {
  if (!low || high <= low)
    return false;
  // The stack pointer on the thread's stack or in the guard below it, and
  // the fault on the frame being built there. The stack's end is where the
  // fault happened: a mapping may stand above the recorded low end.
  bool sp_on_stack = sp < high && sp + kGuardReach >= low;
  bool fault_at_sp = fault_addr + kFrameReach >= sp && fault_addr < sp + kFrameReach;
  return sp_on_stack && fault_at_sp;
}

bool vexa_raise_stack_overflow(void* sigctx, void* fault_addr) {
  VexaDomain* domain = vexa_domain_get();
  VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls();
  VexaThreadInfo* info = vexa_thread_info_current_unchecked();
  if (!domain || !domain->stack_overflow_ex || !jit_tls || !info)
    return false;
  auto low = reinterpret_cast<uintptr_t>(info->stack_start_limit);
  auto high = reinterpret_cast<uintptr_t>(info->stack_end);
  VexaContext ctx;
  vexa_sigctx_to_vexactx(sigctx, &ctx);
  if (!vexa_is_stack_overflow_fault(reinterpret_cast<uintptr_t>(fault_addr), ctx.gregs[VEXA_CTX_RSP], low, high))
    return false;
  auto limit = reinterpret_cast<uintptr_t>(fault_addr);
  if (!drop_frames_for_room(jit_tls, &ctx, limit > low ? limit : low, high))
    return false;
  vexa_vexactx_to_sigctx(&ctx, sigctx);
  return vexa_arch_handle_exception(sigctx, domain->stack_overflow_ex);
}
}
