// The debugger's single-step and breakpoint stubs. A stub saves the
// caller's registers into a VexaContext on its frame (RSP as the caller will
// have it after the return, RBP as the caller had it, RIP the return
// address), calls the debugger component's handler with that context, and
// returns into the context as the handler left it: every register but RSP
// is reloaded, and the caller's RBP and the return address are rewritten in
// the frame before `leave; ret`.
#include "mini/amd64/trampolines.h"

#include "metadata/image/components.h"
#include "mini/amd64/encoder.h"
#include "mini/amd64/exceptions.h"
#include "utils/assert-text.h"
#include "utils/context.h"

namespace {

using amd64::Alu;
using amd64::Asm;
using amd64::mem;
using amd64::Reg;
using amd64::W;

constexpr size_t kSdbTrampolineSize = 512;
constexpr int32_t kFrameSize = 0x190;
static_assert(sizeof(VexaContext) <= kFrameSize, "the context fits the stub's frame");

constexpr int32_t slot(int reg) { return (int32_t)(offsetof(VexaContext, gregs) + 8 * reg); }

// The component's handler the stub calls (null without a debugger).
void* handler(int single_step) {
  VexaComponentDebugger* debugger = vexa_component_debugger_private_ptr;
  if (!debugger)
    return nullptr;
  return single_step ? reinterpret_cast<void*>(debugger->single_step_from_context)
                     : reinterpret_cast<void*>(debugger->breakpoint_from_context);
}

}  // namespace

extern "C" size_t vexa_amd64_emit_sdb_trampoline(uint8_t* buf, size_t size, int single_step,
                                                 VexaAmd64UnwindOps* unwind) {
  Asm a(buf, size);
  vexa_amd64_cie_program(unwind);
  a.push(Reg::rbp);
  vexa_amd64_add_unwind_op(unwind, (int)a.pos, DW_CFA_def_cfa_offset, 0, 16);
  vexa_amd64_add_unwind_op(unwind, (int)a.pos, DW_CFA_offset, VEXA_CTX_RBP, -16);
  a.mov(W::q, Reg::rbp, Reg::rsp);
  vexa_amd64_add_unwind_op(unwind, (int)a.pos, DW_CFA_def_cfa_register, VEXA_CTX_RBP, 0);
  a.alu(Alu::sub, W::q, Reg::rsp, kFrameSize);
  for (int r = 0; r < 16; r++)
    if (r != VEXA_CTX_RSP && r != VEXA_CTX_RBP)
      a.mov(W::q, mem(Reg::rsp, slot(r)), (Reg)r);
  a.mov(W::q, Reg::rax, mem(Reg::rbp, 0));
  a.mov(W::q, mem(Reg::rsp, slot(VEXA_CTX_RBP)), Reg::rax);
  a.lea(W::q, Reg::rax, mem(Reg::rbp, 16));
  a.mov(W::q, mem(Reg::rsp, slot(VEXA_CTX_RSP)), Reg::rax);
  a.mov(W::q, Reg::rax, mem(Reg::rbp, 8));
  a.mov(W::q, mem(Reg::rsp, slot(VEXA_CTX_RIP)), Reg::rax);
  if (void* target = handler(single_step)) {
    a.mov(W::q, Reg::rdi, Reg::rsp);
    a.load_imm(Reg::r11, (uint64_t)(uintptr_t)target);
    a.call(Reg::r11);
  }
  a.mov(W::q, Reg::rax, mem(Reg::rsp, slot(VEXA_CTX_RBP)));
  a.mov(W::q, mem(Reg::rbp, 0), Reg::rax);
  a.mov(W::q, Reg::rax, mem(Reg::rsp, slot(VEXA_CTX_RIP)));
  a.mov(W::q, mem(Reg::rbp, 8), Reg::rax);
  for (int r = 0; r < 16; r++)
    if (r != VEXA_CTX_RSP && r != VEXA_CTX_RBP)
      a.mov(W::q, (Reg)r, mem(Reg::rsp, slot(r)));
  a.leave();
  vexa_amd64_add_unwind_op(unwind, (int)a.pos, DW_CFA_def_cfa, VEXA_CTX_RSP, 8);
  a.ret();
  vexa_assert_text(a.pos <= size, "(code - buf) <= tramp_size");
  return a.pos;
}

extern "C" uint8_t* vexa_arch_create_sdb_trampoline(int single_step, void** info, int) {
  return vexa_amd64_create_global_stub(single_step ? "sdb_single_step_trampoline" : "sdb_breakpoint_trampoline",
                                       kSdbTrampolineSize, vexa_amd64_emit_sdb_trampoline, single_step, info);
}
