// Emission of the call instructions: direct calls to a method or a runtime
// helper, calls through a register and calls through a memory slot (vtable
// or IMT), and the move of the result out of the return registers.
//
// The arguments are already in their registers (separate IR moves bound by
// the call lowering); only the transfer of control is written here. A direct
// call is always the far form mov r11, imm64; call r11 with a patch record on
// the mov: the immediate is first resolved at code installation (a method's
// lazy-compilation trampoline, a helper's wrapper) and later rewritten in
// place by the trampoline once the callee is compiled. That rewrite is one
// 8-byte store, atomic only when the immediate is 8-aligned, so a site that
// may be rewritten is preceded by no-op padding.
#include <bit>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/amd64/calling-convention.h"
#include "mini/amd64/dyn-call.h"
#include "mini/amd64/emit.h"
#include "mini/amd64/frame-layout.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir.h"
#include "metadata/services/jit-icall-ids.h"
#include "utils/assert-text.h"

namespace vexa_emit {

void emit_far_call(Ctx& c, int patch_type, const void* target, int icall_id, bool repatchable) {
  if (repatchable)
    c.a.align_imm64();
  size_t imm = c.a.far_call(0);
  add_patch(c.cfg, (int32_t)(imm - 2), patch_type, target);
  if (patch_type == VEXA_PATCH_INFO_JIT_ICALL_ID) {
    vexa_assert_text(icall_id >= 0 && icall_id < VEXA_JIT_ICALL_count, "index < VEXA_JIT_ICALL_count");
    c.cfg->patches->data.index = icall_id;
  }
}

namespace {

using amd64::Mem;
using amd64::mem;
using amd64::Reg;
using amd64::Sse;
using amd64::W;

constexpr int kVarargCallConv = 5;

bool is_argument_reg(int r) {
  return r == (int)Reg::rcx || r == (int)Reg::rdx || r == (int)Reg::rsi || r == (int)Reg::rdi ||
         r == (int)Reg::r8 || r == (int)Reg::r9;
}

// The patch target of a direct call: the method it names, else the record the
// front end attached (a helper's address, a trampoline), else the helper id,
// else the plain address.
void emit_direct_call(Ctx& c, VexaCallInst* call) {
  if ((call->inst.flags & VEXA_INST_CALL_HAS_METHOD) && call->method) {
    emit_far_call(c, VEXA_PATCH_INFO_METHOD, call->method, 0, true);
    return;
  }
  if (call->fptr_is_patch) {
    auto* ji = static_cast<VexaJumpInfo*>(call->fptr);
    bool fixed = ji->type == VEXA_PATCH_INFO_JIT_ICALL_ADDR;
    emit_far_call(c, ji->type, nullptr, 0, !fixed);
    c.cfg->patches->data = ji->data;
    return;
  }
  if (call->jit_icall_id > 0) {
    emit_far_call(c, VEXA_PATCH_INFO_JIT_ICALL_ID, nullptr, call->jit_icall_id, true);
    return;
  }
  emit_far_call(c, VEXA_PATCH_INFO_ABS, call->fptr, 0, (uintptr_t)call->fptr >= (1ull << 32));
}

// AL holds an upper bound of the SSE argument registers when the callee may be
// a native variadic function: a platform-invoke vararg call (none used), or a
// native call from a managed-to-native wrapper outside the core library.
// Returns the register that holds the call's address afterwards.
int handle_varargs_call(Ctx& c, VexaCallInst* call, int addr_reg) {
  VexaMethodSignature* sig = call->signature;
  int n;
  if (sig && sig->pinvoke && sig->call_convention == kVarargCallConv) {
    n = 0;
  } else if (c.cfg->method && vexa_method_wrapper_type(c.cfg->method) == VEXA_WRAPPER_MANAGED_TO_NATIVE &&
             c.cfg->method->klass->image != vexa_get_corlib()) {
    n = std::popcount(call->used_fregs & 0xFFFFu);
  } else {
    return addr_reg;
  }
  if (addr_reg == (int)Reg::rax) {
    c.a.mov(W::q, Reg::r11, Reg::rax);
    addr_reg = (int)Reg::r11;
  }
  if (n > 0)
    c.a.mov_imm32(Reg::rax, (uint64_t)n);
  else
    c.a.alu(amd64::Alu::xor_, W::q, Reg::rax, Reg::rax);
  return addr_reg;
}

bool returns_r4(VexaCallInst* call) {
  return call->signature && call->signature->ret && call->signature->ret->type == VEXA_TYPE_R4;
}

void move_return_value(Ctx& c, VexaCallInst* call) {
  VexaInst* ins = &call->inst;
  switch (ins->opcode) {
    case OP_FCALL:
    case OP_FCALL_REG:
    case OP_FCALL_MEMBASE:
      if (returns_r4(call))
        c.a.sse(Sse::cvtss2sd, xr(ins->dreg), xr(0));
      else if (ins->dreg != 0)
        c.a.sse(Sse::movsd, xr(ins->dreg), xr(0));
      return;
    case OP_RCALL:
    case OP_RCALL_REG:
    case OP_RCALL_MEMBASE:
      if (ins->dreg != 0)
        c.a.sse(Sse::movss, xr(ins->dreg), xr(0));
      return;
    case OP_VCALL:
    case OP_VCALL_REG:
    case OP_VCALL_MEMBASE:
    case OP_VCALL2:
    case OP_VCALL2_REG:
    case OP_VCALL2_MEMBASE: {
      // A value type in a register pair: stored through the buffer address
      // the call lowering kept in `vret_addr_home`.
      auto* cinfo = static_cast<CallInfo*>(call->call_info);
      if (!cinfo || cinfo->ret.storage != ArgValuetypeInReg)
        return;
      VexaInst* home = vexa_compile_arch(c.cfg)->vret_addr_home;
      if (!home)
        return;  // a value of no bytes
      vexa_assert_text(home->opcode == OP_REGOFFSET, "loc->opcode == OP_REGOFFSET");
      c.a.mov(W::q, Reg::rcx, mem(gp(home->inst_basereg), home->inst_offset));
      for (int q = 0; q < 2; q++) {
        Mem slot = mem(Reg::rcx, 8 * q);
        switch (cinfo->ret.pair_storage[q]) {
          case ArgInIReg: c.a.mov(W::q, slot, gp(cinfo->ret.pair_regs[q])); break;
          case ArgInFloatReg: c.a.sse(Sse::movss_st, slot, xr(cinfo->ret.pair_regs[q])); break;
          case ArgInDoubleReg: c.a.sse(Sse::movsd_st, slot, xr(cinfo->ret.pair_regs[q])); break;
          case ArgNone: break;
          default: unreachable();
        }
      }
      return;
    }
    default: return;  // voidcall: nothing; call and lcall: RAX, fixed by the description
  }
}

bool is_tailcall(int op) { return op == OP_TAILCALL || op == OP_TAILCALL_REG || op == OP_TAILCALL_MEMBASE; }

// A tail call: the target into RAX, the callee-saved registers restored as
// the epilog restores them, the outgoing stack arguments copied over the
// incoming ones, the frame dropped, and a jump through [RSP - 8] so that AL
// may still be set for a variadic callee after RAX is free.
void emit_tailcall(Ctx& c, VexaCallInst* call) {
  VexaCompile* cfg = c.cfg;
  VexaCompileArch* arch = vexa_compile_arch(cfg);
  vexa_assert_text(!arch->keeps_lmf, "!cfg->method->save_lmf");
  VexaInst* ins = &call->inst;
  auto* cinfo = static_cast<CallInfo*>(call->call_info);
  uint32_t stack_usage = cinfo ? cinfo->stack_usage : 0;
  switch (ins->opcode) {
    case OP_TAILCALL_MEMBASE: c.a.mov(W::q, Reg::rax, mem(gp(ins->sreg1), ins->inst_offset)); break;
    case OP_TAILCALL_REG:
      vexa_assert_text(ins->sreg1 > -1, "reg > -1");
      if (ins->sreg1 != (int)Reg::rax)
        c.a.mov(W::q, Reg::rax, gp(ins->sreg1));
      break;
    default: {
      c.a.align_imm64();
      size_t imm = c.a.mov_imm64(Reg::rax, 0);
      add_patch(cfg, (int32_t)(imm - 2), VEXA_PATCH_INFO_METHOD_JUMP, call->method);
      break;
    }
  }
  bool omit_fp = arch->omit_fp;
  Reg frame = omit_fp ? Reg::rsp : Reg::rbp;
  int32_t save_offset = arch->save_area_offset;
  for (int r : {3, 5, 12, 13, 14, 15}) {  // RBX, RBP, R12-R15, as the prolog saved them
    if (!(arch->saved_int_regs & (1u << r)))
      continue;
    if (cfg->used_int_regs & (1u << r))
      c.a.mov(W::q, (Reg)r, mem(frame, save_offset));
    save_offset += 8;
  }
  if (omit_fp) {
    if (stack_usage)
      unreachable();  // stack arguments need the frame pointer to reach the incoming area
    if (arch->frame_alloc_size)
      c.a.alu(amd64::Alu::add, W::q, Reg::rsp, arch->frame_alloc_size);
  } else {
    c.a.push(Reg::rax);
    for (uint32_t i = 0; i < stack_usage; i += 8) {
      c.a.mov(W::q, Reg::rax, mem(Reg::rsp, i + 8));
      c.a.mov(W::q, mem(Reg::rbp, i + 16), Reg::rax);
    }
    c.a.pop(Reg::rax);
    c.a.leave();
  }
  c.a.mov(W::q, mem(Reg::rsp, -8), Reg::rax);
  handle_varargs_call(c, call, -1);
  c.a.jmp(mem(Reg::rsp, -8));
  mark_gc_callsite(c, ins);
}

enum class Form { direct, reg, membase };

Form form_of(int op) {
  switch (op) {
    case OP_VOIDCALL: case OP_CALL: case OP_LCALL: case OP_FCALL: case OP_RCALL: case OP_VCALL: case OP_VCALL2:
      return Form::direct;
    case OP_VOIDCALL_REG: case OP_CALL_REG: case OP_LCALL_REG: case OP_FCALL_REG: case OP_RCALL_REG:
    case OP_VCALL_REG: case OP_VCALL2_REG:
      return Form::reg;
    default: return Form::membase;
  }
}

bool is_call(int op) {
  switch (op) {
    case OP_VOIDCALL: case OP_CALL: case OP_LCALL: case OP_FCALL: case OP_RCALL: case OP_VCALL: case OP_VCALL2:
    case OP_VOIDCALL_REG: case OP_CALL_REG: case OP_LCALL_REG: case OP_FCALL_REG: case OP_RCALL_REG:
    case OP_VCALL_REG: case OP_VCALL2_REG:
    case OP_VOIDCALL_MEMBASE: case OP_CALL_MEMBASE: case OP_LCALL_MEMBASE: case OP_FCALL_MEMBASE:
    case OP_RCALL_MEMBASE: case OP_VCALL_MEMBASE: case OP_VCALL2_MEMBASE:
      return true;
    default: return false;
  }
}

// A call from a dynamic-call buffer (dyn-call.h's layout): the SSE argument
// registers when any was filled, the stack words copied to a fresh area
// below RSP (the count is even, so RSP stays 16-aligned), the six integer
// argument registers, the call through R10, and RAX, XMM0 and XMM1 stored
// back. The buffer's address outlives the call in the method's variable;
// the frame pointer the method keeps for this call drops the stack area.
void emit_dyn_call(Ctx& c, VexaInst* ins) {
  VexaInst* var = c.cfg->dyn_call_var;
  vexa_assert_text(var && var->opcode == OP_REGOFFSET, "var->opcode == OP_REGOFFSET");
  Mem home = mem(gp(var->inst_basereg), var->inst_offset);
  amd64::Asm& a = c.a;
  a.mov(W::q, Reg::r11, gp(ins->sreg1));
  a.mov(W::q, Reg::r10, gp(ins->sreg2));
  a.mov(W::q, home, Reg::r11);
  a.mov(W::q, Reg::rax, mem(Reg::r11, (int32_t)offsetof(DynCallBuffer, has_sse_args)));
  a.test(W::q, Reg::rax, Reg::rax);
  size_t no_sse = a.jcc8(amd64::Cond::e, 0);
  for (int i = 0; i < 8; i++)
    a.sse(Sse::movsd, amd64::xmm(i), mem(Reg::r11, (int32_t)(offsetof(DynCallBuffer, sse_slots) + 8 * i)));
  a.buf[no_sse + 1] = (uint8_t)(a.pos - (no_sse + 2));
  const auto count = (int32_t)offsetof(DynCallBuffer, stack_slot_count);
  a.mov(W::q, Reg::rax, mem(Reg::r11, count));
  a.shift(amd64::Shift::shl, W::q, Reg::rax, 3);
  a.alu(amd64::Alu::sub, W::q, Reg::rsp, Reg::rax);
  a.mov(W::q, Reg::rax, mem(Reg::r11, count));
  a.mov_imm32(Reg::rcx, 0);
  a.lea(W::q, Reg::r8, mem(Reg::r11, (int32_t)(offsetof(DynCallBuffer, int_slots) + 8 * 6)));
  a.mov(W::q, Reg::r9, Reg::rsp);
  size_t to_test = a.jmp8(0);
  size_t loop = a.pos;
  a.mov(W::q, Reg::rdx, mem(Reg::r8));
  a.mov(W::q, mem(Reg::r9), Reg::rdx);
  a.alu(amd64::Alu::add, W::q, Reg::rcx, 1);
  a.alu(amd64::Alu::add, W::q, Reg::r8, 8);
  a.alu(amd64::Alu::add, W::q, Reg::r9, 8);
  a.buf[to_test + 1] = (uint8_t)(a.pos - (to_test + 2));
  a.alu(amd64::Alu::cmp, W::q, Reg::rcx, Reg::rax);
  a.jcc_to(amd64::Cond::b, loop);
  const Reg int_regs[] = {Reg::rdi, Reg::rsi, Reg::rdx, Reg::rcx, Reg::r8, Reg::r9};
  for (int i = 0; i < 6; i++)
    a.mov(W::q, int_regs[i], mem(Reg::r11, (int32_t)(offsetof(DynCallBuffer, int_slots) + 8 * i)));
  a.call(Reg::r10);
  mark_gc_callsite(c, ins);
  a.mov(W::q, Reg::r11, home);
  a.mov(W::q, mem(Reg::r11, (int32_t)offsetof(DynCallBuffer, result)), Reg::rax);
  a.sse(Sse::movsd_st, mem(Reg::r11, (int32_t)offsetof(DynCallBuffer, sse_slots)), amd64::xmm(0));
  a.sse(Sse::movsd_st, mem(Reg::r11, (int32_t)offsetof(DynCallBuffer, sse_slots) + 8), amd64::xmm(1));
}

}  // namespace

int tailcall_max_length(VexaInst* ins) {
  if (!is_tailcall(ins->opcode))
    return 0;
  auto* cinfo = static_cast<CallInfo*>(reinterpret_cast<VexaCallInst*>(ins)->call_info);
  uint32_t slots = cinfo ? cinfo->stack_usage / 8 : 0;
  return (int)(14 * slots + 68);
}

bool emit_calls(Ctx& c, VexaInst* ins) {
  if (ins->opcode == OP_ARGLIST) {
    // The handle of a vararg method's variable arguments: the address of the
    // signature cookie its caller stored among the stack arguments.
    CallInfo* cinfo = vexa_arch_method_call_info(c.cfg);
    c.a.lea(W::q, Reg::r11, mem(Reg::rbp, 16 + cinfo->sig_cookie.offset));
    c.a.mov(W::q, mem(gp(ins->sreg1)), Reg::r11);
    return true;
  }
  if (ins->opcode == OP_TAILCALL_PARAMETER) {
    vexa_assert_text(ins->next, "ins->next");
    return true;
  }
  if (ins->opcode == OP_DYN_CALL) {
    emit_dyn_call(c, ins);
    return true;
  }
  if (is_tailcall(ins->opcode)) {
    emit_tailcall(c, reinterpret_cast<VexaCallInst*>(ins));
    return true;
  }
  if (!is_call(ins->opcode))
    return false;
  auto* call = reinterpret_cast<VexaCallInst*>(ins);
  switch (form_of(ins->opcode)) {
    case Form::direct:
      handle_varargs_call(c, call, -1);
      emit_direct_call(c, call);
      break;
    case Form::reg: {
      int target = ins->sreg1;
      if (is_argument_reg(target)) {
        c.a.mov(W::q, Reg::r11, gp(target));
        target = (int)Reg::r11;
      }
      target = handle_varargs_call(c, call, target);
      c.a.call(gp(target));
      break;
    }
    case Form::membase: c.a.call(mem(gp(ins->sreg1), ins->inst_offset)); break;
  }
  // The return address: where the GC maps and the unwinder find this call.
  mark_gc_callsite(c, ins);
  move_return_value(c, call);
  return true;
}

}  // namespace vexa_emit
