// Calls through a null function pointer from compiled code.
//
// An indirect call whose target is null pushes its return address and then
// faults on the instruction fetch at address 0. The callee never started, so
// the registers are the caller's at its call instruction except for the stack
// pointer, which popping the return address restores. The exception is then
// raised in the caller with its IP inside the call instruction, as a throw
// from that call site would be: the caller's clauses around the call apply.
// A tail call through null has already left its own frame; the exception
// belongs to the frame its jump would have returned to, which is where the
// return address on the stack points.
#include "mini/engine/frames/null-call.h"

#include "mini/amd64/exceptions.h"
#include "mini/engine/frames/signals.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "utils/context.h"
#include "utils/thread-info.h"

namespace {

// Whether the word at sp can be read: on the thread's stack, which ends at
// the JIT state's recorded end (and begins at the registry's low end when
// it is known).
bool top_of_stack_readable(uintptr_t sp, VexaJitTlsData* jit_tls) {
  auto high = reinterpret_cast<uintptr_t>(jit_tls->end_of_stack);
  if (!sp || sp % sizeof(void*) != 0 || !high || sp >= high || high - sp < sizeof(void*))
    return false;
  VexaThreadInfo* info = vexa_thread_info_current_unchecked();
  auto low = info ? reinterpret_cast<uintptr_t>(info->stack_start_limit) : 0;
  return !low || sp >= low;
}

}  // namespace

extern "C" {

bool vexa_is_null_call_fault(uintptr_t ip, uintptr_t fault_addr) {
  return ip == fault_addr && vexa_is_addr_implicit_null_check(reinterpret_cast<void*>(ip));
}

bool vexa_raise_null_call(void* sigctx, void* fault_addr) {
  VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls();
  if (!jit_tls)
    return false;
  VexaContext ctx;
  vexa_sigctx_to_vexactx(sigctx, &ctx);
  if (!vexa_is_null_call_fault(ctx.gregs[VEXA_CTX_RIP], reinterpret_cast<uintptr_t>(fault_addr)))
    return false;
  uintptr_t sp = ctx.gregs[VEXA_CTX_RSP];
  if (!top_of_stack_readable(sp, jit_tls))
    return false;
  uintptr_t return_address = *reinterpret_cast<const uintptr_t*>(sp);
  if (!return_address || !mini_jit_info_table_find_ext(reinterpret_cast<void*>(return_address), true))
    return false;
  // Inside the call instruction, as for a throw from the caller.
  ctx.gregs[VEXA_CTX_RIP] = return_address - 1;
  ctx.gregs[VEXA_CTX_RSP] = sp + sizeof(void*);
  vexa_vexactx_to_sigctx(&ctx, sigctx);
  return vexa_arch_handle_exception(sigctx, nullptr);
}
}
