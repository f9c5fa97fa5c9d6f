// The shared gsharedvt trampoline: entered with a call plan in RAX (and the
// caller's R10) from an argument stub, it saves the caller's argument
// registers as slots, lets vexa_amd64_start_gsharedvt_call move them into
// the callee's slots, calls the target and carries the result back.
#include <string.h>

#include "mini/amd64/encoder.h"
#include "mini/amd64/gsharedvt.h"
#include "mini/amd64/exceptions.h"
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

constexpr int kSlotBytes = 8;
constexpr int kCalleeStackSlot = 14;  // first stack argument in the callee's area
constexpr int kFirstXmmSlot = 6;

}  // namespace

namespace {

// Frame of the trampoline, from RBP: the plan, the caller's R10, then the
// caller's argument registers as slots 0-13.
constexpr int32_t kPlanAt = -0x80, kR10At = -0x78, kCallerArea = -0x70;
constexpr int32_t kRegAreaBytes = 0x70;  // slots 0-13

template <typename Field>
int32_t field_offset(Field GSharedVtCallPlan::*field) {
  return (int32_t)(uintptr_t)&(((GSharedVtCallPlan*)nullptr)->*field);
}

// Points the rel32 of the jcc32 or jmp32 at `at` to the current position.
void land32(Asm& a, size_t at) {
  size_t len = a.buf[at] == 0x0F ? 6 : 5;
  int32_t d = (int32_t)((int64_t)a.pos - (int64_t)(at + len));
  memcpy(a.buf + at + len - 4, &d, 4);
}

const Reg kArgRegs[] = {Reg::rdi, Reg::rsi, Reg::rdx, Reg::rcx, Reg::r8, Reg::r9};

// One arm of a dispatch on the 32-bit field at [r10+offset]: compares it with
// value and branches over body when different.
template <typename Body>
void when_equals(Asm& a, int32_t offset, int32_t value, size_t* done_jumps, int* done_count, Body body) {
  a.alu(Alu::cmp, W::d, mem(Reg::r10, offset), value);
  size_t skip = a.jcc32(Cond::ne, 0);
  body();
  done_jumps[(*done_count)++] = a.jmp32(0);
  land32(a, skip);
}

size_t emit_gsharedvt_trampoline(uint8_t* buf, size_t size, int, VexaAmd64UnwindOps* unwind) {
  Asm a(buf, size);
  vexa_amd64_cie_program(unwind);
  a.push(Reg::rbp);
  vexa_amd64_add_unwind_op(unwind, (int)a.pos, DW_CFA_def_cfa_offset, 0, 16);
  vexa_amd64_add_unwind_op(unwind, (int)a.pos, DW_CFA_offset, (int)Reg::rbp, -16);
  a.mov(W::q, Reg::rbp, Reg::rsp);
  vexa_amd64_add_unwind_op(unwind, (int)a.pos, DW_CFA_def_cfa_register, (int)Reg::rbp, 0);
  a.alu(Alu::sub, W::q, Reg::rsp, 0x80);
  a.mov(W::q, mem(Reg::rbp, kPlanAt), Reg::rax);
  a.mov(W::q, mem(Reg::rbp, kR10At), Reg::r10);
  for (int i = 0; i < 6; ++i)
    a.mov(W::q, mem(Reg::rbp, kCallerArea + 8 * i), kArgRegs[i]);
  for (int i = 0; i < 8; ++i)
    a.sse(Sse::movsd_st, mem(Reg::rbp, kCallerArea + 8 * (kFirstXmmSlot + i)), (Xmm)i);

  // The callee's slots 0-13, then its outgoing stack area.
  a.alu(Alu::sub, W::q, Reg::rsp, kRegAreaBytes);
  a.movsxd(Reg::r11, mem(Reg::rax, field_offset(&GSharedVtCallPlan::callee_stack_size)));
  a.alu(Alu::sub, W::q, Reg::rsp, Reg::r11);

  a.mov(W::q, Reg::rdi, Reg::rax);
  a.lea(W::q, Reg::rsi, mem(Reg::rbp, kCallerArea));
  a.mov(W::q, Reg::rdx, Reg::rsp);
  a.mov(W::q, Reg::rcx, Reg::r10);
  a.load_imm(Reg::r11, (uint64_t)(uintptr_t)&vexa_amd64_start_gsharedvt_call);
  a.call(Reg::r11);

  a.mov(W::q, Reg::r11, Reg::rax);
  for (int i = 0; i < 6; ++i)
    a.mov(W::q, kArgRegs[i], mem(Reg::rsp, 8 * i));
  for (int i = 0; i < 8; ++i)
    a.sse(Sse::movsd, (Xmm)i, mem(Reg::rsp, 8 * (kFirstXmmSlot + i)));
  a.mov(W::q, Reg::r10, mem(Reg::rbp, kR10At));
  a.alu(Alu::add, W::q, Reg::rsp, kRegAreaBytes);
  a.call(Reg::r11);

  // The result.
  size_t done[16];
  int done_count = 0;
  a.mov(W::q, Reg::r10, mem(Reg::rbp, kPlanAt));
  const int32_t conv_at = field_offset(&GSharedVtCallPlan::ret_conversion);
  a.alu(Alu::cmp, W::d, mem(Reg::r10, field_offset(&GSharedVtCallPlan::is_in)), 1);
  size_t to_out = a.jcc32(Cond::ne, 0);
  {
    // In: load the result from the callee-area slot the callee wrote.
    a.movsxd(Reg::r11, mem(Reg::r10, field_offset(&GSharedVtCallPlan::vret_slot)));
    a.lea(W::q, Reg::r11, mem(Reg::rsp, Reg::r11, 8, -kCalleeStackSlot * kSlotBytes));
    const amd64::Mem from = mem(Reg::r11);
    when_equals(a, conv_at, GSHAREDVT_RET_NONE, done, &done_count, [] {});
    when_equals(a, conv_at, GSHAREDVT_RET_I1, done, &done_count, [&] { a.movsx(W::q, Reg::rax, W::b, from); });
    when_equals(a, conv_at, GSHAREDVT_RET_U1, done, &done_count, [&] { a.movzx(W::d, Reg::rax, W::b, from); });
    when_equals(a, conv_at, GSHAREDVT_RET_I2, done, &done_count, [&] { a.movsx(W::q, Reg::rax, W::w, from); });
    when_equals(a, conv_at, GSHAREDVT_RET_U2, done, &done_count, [&] { a.movzx(W::d, Reg::rax, W::w, from); });
    when_equals(a, conv_at, GSHAREDVT_RET_I4, done, &done_count, [&] { a.movsxd(Reg::rax, from); });
    when_equals(a, conv_at, GSHAREDVT_RET_U4, done, &done_count, [&] { a.movsxd(Reg::rax, from); });
    when_equals(a, conv_at, GSHAREDVT_RET_IREG, done, &done_count, [&] { a.mov(W::q, Reg::rax, from); });
    when_equals(a, conv_at, GSHAREDVT_RET_IREGS_1, done, &done_count, [&] { a.mov(W::q, Reg::rax, from); });
    when_equals(a, conv_at, GSHAREDVT_RET_R8, done, &done_count, [&] { a.sse(Sse::movsd, Xmm::xmm0, from); });
    a.int3();
  }
  land32(a, to_out);
  {
    // Out: store the callee's result into the gsharedvt caller's buffer.
    a.movsxd(Reg::r11, mem(Reg::r10, field_offset(&GSharedVtCallPlan::vret_reg_slot)));
    a.test(W::q, Reg::r11, Reg::r11);
    done[done_count++] = a.jcc32(Cond::s, 0);
    a.mov(W::q, Reg::r11, mem(Reg::rbp, Reg::r11, 8, kCallerArea));
    const amd64::Mem to = mem(Reg::r11);
    when_equals(a, conv_at, GSHAREDVT_RET_NONE, done, &done_count, [] {});
    when_equals(a, conv_at, GSHAREDVT_RET_IREGS_1, done, &done_count, [&] { a.mov(W::q, to, Reg::rax); });
    when_equals(a, conv_at, GSHAREDVT_RET_R8, done, &done_count, [&] { a.sse(Sse::movsd_st, to, Xmm::xmm0); });
    a.int3();
  }
  for (int i = 0; i < done_count; ++i)
    land32(a, done[i]);
  a.leave();
  a.ret();
  vexa_assert_text(a.pos <= size, "(code - buf) <= buf_len");
  return a.pos;
}

}  // namespace

extern "C" uint8_t* vexa_arch_get_gsharedvt_trampoline(void** info, int) {
  return vexa_amd64_create_global_stub("gsharedvt_trampoline", 2048, emit_gsharedvt_trampoline, 0, info);
}
