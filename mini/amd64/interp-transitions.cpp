// The interpreter's transition stubs and the copies between their register
// image and interpreter frames.
#include "mini/amd64/interp-transitions.h"

#include <string.h>

#include <initializer_list>

#include "eglib/glib.h"
#include "mini/amd64/encoder.h"
#include "mini/base/ee-callbacks.h"
#include "mini/ir/compile-records.h"
#include "mini/amd64/trampolines.h"
#include "utils/assert-text.h"

namespace {

using amd64::Alu;
using amd64::Asm;
using amd64::Cond;
using amd64::mem;
using amd64::Reg;
using amd64::Sse;
using amd64::W;
using amd64::Xmm;

// The code space requested for each stub. Both emitters compare their final position with the size
// they were given.
constexpr int kStubSize = 512;
constexpr int kFregs = static_cast<int>(offsetof(CallContext, fregs));
constexpr int kStackSize = static_cast<int>(offsetof(CallContext, stack_size));
constexpr int kStack = static_cast<int>(offsetof(CallContext, stack));
constexpr Reg kArgRegs[] = {Reg::rdi, Reg::rsi, Reg::rdx, Reg::rcx, Reg::r8, Reg::r9};

// `gregs` starts at offset 0 of the context, so no base is added: RDI, number 7, is at byte 56,
// while XMM1 is at 0x88 + 8 = 0x90.
int greg(Reg r) { return 8 * static_cast<int>(r); }
int freg(int x) { return kFregs + 8 * x; }

// push rbp; mov rbp, rsp, with the steps that describe them.
void frame_prologue(Asm& a, VexaAmd64UnwindOps* unwind) {
  // Each step is recorded after its instruction, at the offset where it takes effect. The push
  // leaves the CFA at RSP + 16 and the old RBP at CFA - 16. Once the CFA is defined by RBP, later
  // changes of RSP need no steps of their own.
  vexa_amd64_cie_program(unwind);
  a.push(Reg::rbp);
  vexa_amd64_add_unwind_op(unwind, static_cast<int>(a.pos), DW_CFA_def_cfa_offset, 0, 16);
  vexa_amd64_add_unwind_op(unwind, static_cast<int>(a.pos), DW_CFA_offset, static_cast<int>(Reg::rbp), -16);
  a.mov(W::q, Reg::rbp, Reg::rsp);
  vexa_amd64_add_unwind_op(unwind, static_cast<int>(a.pos), DW_CFA_def_cfa_register, static_cast<int>(Reg::rbp), 0);
}

void frame_epilogue(Asm& a, VexaAmd64UnwindOps* unwind) {
  // Taking RSP from RBP drops whatever the body reserved, including a stack-argument area whose
  // size is known only at run time. After the pop only the return address is left, hence the CFA
  // at RSP + 8.
  a.mov(W::q, Reg::rsp, Reg::rbp);
  a.pop(Reg::rbp);
  vexa_amd64_add_unwind_op(unwind, static_cast<int>(a.pos), DW_CFA_same_value, static_cast<int>(Reg::rbp), 0);
  vexa_amd64_add_unwind_op(unwind, static_cast<int>(a.pos), DW_CFA_def_cfa, static_cast<int>(Reg::rsp), 8);
  a.ret();
}

size_t emit_interp_to_native(uint8_t* buf, size_t size, int, VexaAmd64UnwindOps* unwind) {
  Asm a(buf, size);
  frame_prologue(a, unwind);
  // Two slots keep the context and the function across the code below, which overwrites RSI and
  // RDI with arguments. RSP is 16-aligned after the prologue's push, and subtracting 16 keeps it
  // so.
  a.alu(Alu::sub, W::q, Reg::rsp, 0x10);
  a.mov(W::q, mem(Reg::rbp, -8), Reg::rsi);
  a.mov(W::q, mem(Reg::rbp, -0x10), Reg::rdi);
  a.mov(W::q, Reg::r11, Reg::rsi);
  // The stack arguments, 8 bytes at a time, to the bottom of the stack.
  a.mov(W::d, Reg::rax, mem(Reg::r11, kStackSize));
  // The 32-bit load cleared the upper half of RAX, so the 64-bit subtraction is exact. RSP stays
  // aligned for the call only because `stack_size` is a multiple of 16.
  a.alu(Alu::sub, W::q, Reg::rsp, Reg::rax);
  a.mov(W::q, Reg::r10, mem(Reg::r11, kStack));
  a.alu(Alu::xor_, W::d, Reg::rcx, Reg::rcx);
  size_t loop = a.pos;
  a.alu(Alu::cmp, W::q, Reg::rcx, Reg::rax);
  // The exit test comes first, so a size of 0 copies nothing and a null `stack` is not read. With
  // 16 bytes, RCX runs through 0 and 8 and leaves at 16. The displacement is a placeholder until
  // the loop's end is known.
  size_t exit = a.jcc8(Cond::ae, 0);
  a.mov(W::q, Reg::rdx, mem(Reg::r10, Reg::rcx, 1));
  a.mov(W::q, mem(Reg::rsp, Reg::rcx, 1), Reg::rdx);
  a.alu(Alu::add, W::q, Reg::rcx, 8);
  a.jmp_to(loop);
  // A short jump is an opcode byte and a displacement byte, and the displacement counts from the
  // end of the jump, `exit + 2`.
  buf[exit + 1] = static_cast<uint8_t>(a.pos - (exit + 2));
  // The argument registers are loaded after the loop because it uses RCX and RDX as scratch. R11,
  // the base of these loads, is not an argument register and so survives them.
  for (Reg r : kArgRegs) a.mov(W::q, r, mem(Reg::r11, greg(r)));
  for (int x = 0; x < 8; x++) a.sse(Sse::movsd, static_cast<Xmm>(x), mem(Reg::r11, freg(x)));
  a.mov(W::q, Reg::r11, mem(Reg::rbp, -0x10));
  a.call(Reg::r11);
  // R11 is caller-saved, so the context's address has to come back from the frame. RAX must not be
  // used as scratch here, since it may hold the result.
  a.mov(W::q, Reg::r11, mem(Reg::rbp, -8));
  // The stub does not know the return type, so it stores both integer and both SSE result
  // registers; vexa_arch_get_native_call_context_ret picks the ones the plan names.
  a.mov(W::q, mem(Reg::r11, greg(Reg::rax)), Reg::rax);
  a.mov(W::q, mem(Reg::r11, greg(Reg::rdx)), Reg::rdx);
  a.sse(Sse::movsd_st, mem(Reg::r11, freg(0)), Xmm::xmm0);
  a.sse(Sse::movsd_st, mem(Reg::r11, freg(1)), Xmm::xmm1);
  frame_epilogue(a, unwind);
  vexa_assert_text(a.pos <= size, "code - start <= size");
  return a.pos;
}

size_t emit_native_to_interp(uint8_t* buf, size_t size, int, VexaAmd64UnwindOps* unwind) {
  // The context takes 280 bytes (0x118), and the next multiple of 16 is 288 (0x120). It lies at
  // RSP, so the offsets from greg and freg apply to RSP directly.
  constexpr int kFrame = 0x120;  // the context, rounded to keep RSP 16-aligned
  Asm a(buf, size);
  frame_prologue(a, unwind);
  a.alu(Alu::sub, W::q, Reg::rsp, kFrame);
  // The argument registers are saved before anything else is computed. Only RAX is used as scratch
  // below, and R10 must stay intact until the descriptor has been read.
  for (Reg r : kArgRegs) a.mov(W::q, mem(Reg::rsp, greg(r)), r);
  for (int x = 0; x < 8; x++) a.sse(Sse::movsd_st, mem(Reg::rsp, freg(x)), static_cast<Xmm>(x));
  // The caller's frame as a stack walk resumes it: its callee-saved
  // registers, frame pointer, stack pointer after the return (also the
  // start of its stack arguments) and return address (slot 16).
  for (Reg r : {Reg::rbx, Reg::r12, Reg::r13, Reg::r14, Reg::r15}) a.mov(W::q, mem(Reg::rsp, greg(r)), r);
  // The prologue has already replaced RBP, so the caller's value is read from where it was pushed.
  // The return address is 8 bytes above it, and the caller's stack arguments start at RBP + 16.
  a.mov(W::q, Reg::rax, mem(Reg::rbp, 0));
  a.mov(W::q, mem(Reg::rsp, greg(Reg::rbp)), Reg::rax);
  a.mov(W::q, Reg::rax, mem(Reg::rbp, 8));
  a.mov(W::q, mem(Reg::rsp, 8 * 16), Reg::rax);
  a.lea(W::q, Reg::rax, mem(Reg::rbp, 16));
  a.mov(W::q, mem(Reg::rsp, greg(Reg::rsp)), Reg::rax);
  // `stack` points into the caller's own frame here, not at a heap copy, so such a context must
  // not go to vexa_arch_free_native_call_context.
  a.mov(W::q, mem(Reg::rsp, kStack), Reg::rax);
  // RDI and RSI can be overwritten now because their argument values are already in the context.
  a.mov(W::q, Reg::rdi, Reg::rsp);
  a.mov(W::q, Reg::rsi, mem(Reg::r10, 8));
  a.mov(W::q, Reg::r11, mem(Reg::r10, 0));
  a.call(Reg::r11);
  // RSP is the same after the call, so it still addresses the context. The callee-saved registers
  // are not reloaded from it; the entry preserves them like any ordinary function.
  a.mov(W::q, Reg::rax, mem(Reg::rsp, greg(Reg::rax)));
  a.mov(W::q, Reg::rdx, mem(Reg::rsp, greg(Reg::rdx)));
  a.sse(Sse::movsd, Xmm::xmm0, mem(Reg::rsp, freg(0)));
  a.sse(Sse::movsd, Xmm::xmm1, mem(Reg::rsp, freg(1)));
  frame_epilogue(a, unwind);
  vexa_assert_text(a.pos <= size, "code - start <= size");
  return a.pos;
}

const VexaEECallbacks* interp() { return vexa_interp_callbacks_pointer; }

// Where one register or stack part of an argument lives in the context.
void* location(CallContext* context, uint32_t storage, int reg, int offset) {
  switch (storage) {
    case ArgInIReg: return &context->gregs[reg];
    // Both precisions share one 8-byte slot, indexed by XMM number. For an integer register `reg`
    // is the hardware number.
    case ArgInFloatReg:
    case ArgInDoubleReg: return &context->fregs[reg];
    case ArgOnStack: return context->stack + offset;
    // Value types in register pairs or passed by address have no single slot, so the callers must
    // handle them before coming here.
    default: vexa_assert_not_reached();
  }
}

// A value type passed in registers: its eightbytes gathered into, or
// scattered from, 16 contiguous bytes.
void gather(CallContext* context, const ArgInfo* ainfo, uint8_t* temp) {
  // The limit of two matches the 16-byte buffer. For a pair in RDI and XMM0, `gregs[7]` fills
  // bytes 0-7 and `fregs[0]` bytes 8-15. An ArgNone part is skipped and leaves its half of the
  // buffer as it was, which is why callers zero it.
  for (int q = 0; q < ainfo->nregs && q < 2; q++)
    if (ainfo->pair_storage[q] != ArgNone) memcpy(temp + 8 * q, location(context, ainfo->pair_storage[q], ainfo->pair_regs[q], 0), 8);
}
void scatter(CallContext* context, const ArgInfo* ainfo, const uint8_t* temp) {
  // Whole eightbytes are read even for a smaller value, so `temp` must have 16 readable bytes.
  for (int q = 0; q < ainfo->nregs && q < 2; q++)
    if (ainfo->pair_storage[q] != ArgNone) memcpy(location(context, ainfo->pair_storage[q], ainfo->pair_regs[q], 0), temp + 8 * q, 8);
}

}  // namespace

extern "C" {

uint8_t* vexa_arch_get_interp_to_native_trampoline(void** info) {
  return vexa_amd64_create_global_stub("interp_to_native_trampoline", kStubSize, emit_interp_to_native, 0, info);
}

uint8_t* vexa_arch_get_native_to_interp_trampoline(void** info) {
  return vexa_amd64_create_global_stub("native_to_interp_trampoline", kStubSize, emit_native_to_interp, 0, info);
}

void* vexa_arch_get_native_call_context_args(CallContext* context, void* frame, VexaMethodSignature* sig,
                                             CallInfo* cinfo) {
  for (int i = 0; i < cinfo->arg_count; i++) {
    const ArgInfo* ainfo = &cinfo->args[i];
    // `data` may point at this buffer, so it must be used before the iteration ends.
    alignas(8) uint8_t temp[16] = {};
    const void* data;
    switch (ainfo->storage) {
      case ArgValuetypeInReg:
        gather(context, ainfo, temp);
        data = temp;
        break;
      // The slot holds the value's address, not the value, so its content is passed on; the
      // default case passes the address of the slot itself.
      case ArgValuetypeAddrInIReg: data = reinterpret_cast<void*>(context->gregs[ainfo->reg]); break;
      case ArgValuetypeAddrOnStack: data = *reinterpret_cast<void**>(context->stack + ainfo->offset); break;
      default: data = location(context, ainfo->storage, ainfo->reg, ainfo->offset); break;
    }
    interp()->data_to_frame_arg(frame, sig, i, data);
  }
  // The caller has to hand this pointer to vexa_arch_set_native_call_context_ret as `retp`.
  if (cinfo->ret.storage == ArgValuetypeAddrInIReg) return reinterpret_cast<void*>(context->gregs[cinfo->ret.reg]);
  return nullptr;
}

void vexa_arch_set_native_call_context_ret(CallContext* context, void* frame, VexaMethodSignature* sig,
                                           CallInfo* cinfo, void* retp) {
  if (sig->ret->type == VEXA_TYPE_VOID) return;
  if (retp) {
    vexa_assert_text(cinfo->ret.storage == ArgValuetypeAddrInIReg, "cinfo->ret.storage == ArgValuetypeAddrInIReg");
    interp()->frame_arg_to_data(frame, sig, -1, retp);
    // The convention returns the buffer's address as well.
    context->gregs[static_cast<int>(Reg::rax)] = reinterpret_cast<uint64_t>(retp);
    return;
  }
  vexa_assert_text(cinfo->ret.storage != ArgValuetypeAddrInIReg, "cinfo->ret.storage != ArgValuetypeAddrInIReg");
  // This wipes the saved arguments, the stack pointer and the caller's frame slots, so the
  // arguments must have been copied out before. Bytes of a result slot that the copy does not
  // write reach the caller as zero.
  memset(context, 0, sizeof *context);
  if (cinfo->ret.storage == ArgValuetypeInReg) {
    alignas(8) uint8_t temp[16] = {};
    interp()->frame_arg_to_data(frame, sig, -1, temp);
    scatter(context, &cinfo->ret, temp);
    return;
  }
  interp()->frame_arg_to_data(frame, sig, -1, location(context, cinfo->ret.storage, cinfo->ret.reg, 0));
}

void vexa_arch_set_native_call_context_args(CallContext* context, void* frame, VexaMethodSignature* sig,
                                            CallInfo* cinfo) {
  // An earlier `stack` pointer is overwritten here, so a context that is used again must be freed
  // first.
  memset(context, 0, sizeof *context);
  // Rounds up to 16 for the stub's stack alignment: 8 becomes 16, 24 becomes 32 and 0 stays 0.
  context->stack_size = (cinfo->stack_usage + 15) & ~15u;
  if (context->stack_size) context->stack = static_cast<uint8_t*>(vexaeg_malloc0(context->stack_size));
  // Native code receives the address of the frame's result storage and writes there itself, so
  // vexa_arch_get_native_call_context_ret has nothing to copy for this case.
  if (cinfo->ret.storage == ArgValuetypeAddrInIReg)
    context->gregs[cinfo->ret.reg] = reinterpret_cast<uint64_t>(interp()->frame_arg_to_storage(frame, sig, -1));
  // Without `this`, index `i` of the plan is the signature index the frame operations expect.
  vexa_assert_text(!sig->hasthis, "!sig->hasthis");
  for (int i = 0; i < cinfo->arg_count; i++) {
    const ArgInfo* ainfo = &cinfo->args[i];
    switch (ainfo->storage) {
      case ArgValuetypeAddrInIReg:
        context->gregs[ainfo->reg] = reinterpret_cast<uint64_t>(interp()->frame_arg_to_storage(frame, sig, i));
        break;
      case ArgValuetypeAddrOnStack:
        *reinterpret_cast<void**>(context->stack + ainfo->offset) = interp()->frame_arg_to_storage(frame, sig, i);
        break;
      case ArgValuetypeInReg: {
        alignas(8) uint8_t temp[16] = {};
        // The value goes through a contiguous buffer because its two halves may belong in
        // different register banks.
        interp()->frame_arg_to_data(frame, sig, i, temp);
        scatter(context, ainfo, temp);
        break;
      }
      default: interp()->frame_arg_to_data(frame, sig, i, location(context, ainfo->storage, ainfo->reg, ainfo->offset));
    }
  }
}

void vexa_arch_get_native_call_context_ret(CallContext* context, void* frame, VexaMethodSignature* sig,
                                           CallInfo* cinfo) {
  // A by-address result is already in the frame's storage, and a void one does not exist.
  if (sig->ret->type == VEXA_TYPE_VOID || cinfo->ret.storage == ArgValuetypeAddrInIReg) return;
  if (cinfo->ret.storage == ArgValuetypeInReg) {
    alignas(8) uint8_t temp[16] = {};
    gather(context, &cinfo->ret, temp);
    interp()->data_to_frame_arg(frame, sig, -1, temp);
    return;
  }
  interp()->data_to_frame_arg(frame, sig, -1, location(context, cinfo->ret.storage, cinfo->ret.reg, 0));
}

// For contexts filled by vexa_arch_set_native_call_context_args, whose stack area is on the heap.
// Clearing the pointer keeps the freed address from being used again.
void vexa_arch_free_native_call_context(CallContext* context) {
  vexaeg_g_free(context->stack);
  context->stack = nullptr;
}
}
