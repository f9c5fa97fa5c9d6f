// x86-64 trampolines and call-site repointing.
//
// A specific trampoline is `call generic` followed by a length byte (4 or 8)
// and the argument. The generic trampoline pops that return address, builds a
// frame of 0x1E0 bytes below the caller's RBP slot (register block at
// RBP-0x1B8, XMM0-XMM7 at RBP-0x130, the trampoline LMF at RBP-0x1E0), calls
// the kind's handler and, after reloading the argument registers from the
// block (the handler may have changed them), jumps to the handler's result as
// if the caller had called it directly.
//
// Repointing writes one aligned 4- or 8-byte field with a compare-and-swap,
// so a thread running through the site sees the old or the new target. A
// call rel32 is repointed directly only when the target is within a signed
// 32-bit displacement of the return address; otherwise it goes through a
// jump thunk taken from memory near the code.
#include "mini/amd64/trampolines.h"

#include <stdio.h>
#include <string.h>

#include <initializer_list>

#include "eglib/glib.h"
#include "metadata/diagnostics/profiler.h"
#include "mini/amd64/encoder.h"
#include "mini/base/jit-info.h"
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

VexaAmd64TrampolineServices services;

// Frame offsets from RBP.
constexpr int32_t kResult = -0x8, kCallerR11 = -0x18, kTramp = -0x20, kArg = -0x28, kHandlerResult = -0x30;
constexpr int32_t kXmm = -0x130, kRegs = -0x1B8, kLmfHeadSlot = -0x1C0, kLmfContext = -0x1C8, kLmfSp = -0x1D0,
                  kLmf = -0x1E0;
constexpr int32_t kFrameSize = 0x1E0;

constexpr int32_t reg_slot(int r) { return kRegs + 8 * r; }

void call_absolute(Asm& a, const void* target) {
  a.mov_imm64(Reg::r11, (uint64_t)(uintptr_t)target);
  a.call(Reg::r11);
}

[[noreturn]] void stack_unaligned(int kind) {
  printf("%d\n", kind);
  fflush(stdout);
  vexa_assert_not_reached();
}

// Patches the rel8 of a short jump at `at` to land at the current position.
void land_here(Asm& a, size_t at) {
  int64_t d = (int64_t)a.pos - (int64_t)(at + 2);
  vexa_assert(amd64::fits_i8(d));
  a.buf[at + 1] = (uint8_t)(int8_t)d;
}

// The block slot of register r, and where the unwinder finds it from then on
// (the CFA is RBP+16).
void store_slot(Asm& a, int r, Reg from, VexaAmd64UnwindOps* unwind) {
  a.mov(W::q, mem(Reg::rbp, reg_slot(r)), from);
  vexa_amd64_add_unwind_op(unwind, (int)a.pos, DW_CFA_offset, r, reg_slot(r) - 16);
}

void save_registers(Asm& a, int kind, VexaAmd64UnwindOps* unwind) {
  for (int r : {0, 1, 2, 3})
    store_slot(a, r, (Reg)r, unwind);
  a.lea(W::q, Reg::r11, mem(Reg::rsp, kFrameSize + 16));
  store_slot(a, 4, Reg::r11, unwind);
  a.mov(W::q, Reg::r11, mem(Reg::rbp, 0));
  store_slot(a, 5, Reg::r11, unwind);
  for (int r : {6, 7, 8, 9, 10})
    store_slot(a, r, (Reg)r, unwind);
  a.mov(W::q, Reg::r11, mem(Reg::rbp, kCallerR11));
  store_slot(a, 11, Reg::r11, unwind);
  for (int r : {12, 13, 14, 15})
    store_slot(a, r, (Reg)r, unwind);
  if (kind == VEXA_TRAMPOLINE_JUMP)
    a.load_imm(Reg::r11, 0);
  else
    a.mov(W::q, Reg::r11, mem(Reg::rbp, 8));
  store_slot(a, 16, Reg::r11, unwind);
  for (int x = 0; x < 8; ++x)
    a.sse(Sse::movups_st, mem(Reg::rbp, kXmm + 16 * x), (Xmm)x);
}

}  // namespace

extern "C" void vexa_amd64_set_trampoline_services(const VexaAmd64TrampolineServices* s) { services = *s; }

extern "C" size_t vexa_amd64_emit_generic_trampoline(uint8_t* buf, size_t size, int kind,
                                                    VexaAmd64UnwindOps* unwind) {
  Asm a(buf, size);
  // Entered from a specific trampoline: two return addresses on the stack.
  vexa_amd64_add_unwind_op(unwind, 0, DW_CFA_def_cfa, (int)Reg::rsp, 16);
  vexa_amd64_add_unwind_op(unwind, 0, DW_CFA_offset, 16, -8);
  a.mov(W::q, mem(Reg::rsp, kCallerR11), Reg::r11);
  a.pop(Reg::r11);
  vexa_amd64_add_unwind_op(unwind, (int)a.pos, DW_CFA_def_cfa_offset, 0, 8);
  a.push(Reg::rbp);
  vexa_amd64_add_unwind_op(unwind, (int)a.pos, DW_CFA_def_cfa_offset, 0, 16);
  vexa_amd64_add_unwind_op(unwind, (int)a.pos, DW_CFA_offset, (int)Reg::rbp, -16);
  a.mov(W::q, Reg::rbp, Reg::rsp);
  vexa_amd64_add_unwind_op(unwind, (int)a.pos, DW_CFA_def_cfa_register, (int)Reg::rbp, 0);
  a.alu(Alu::sub, W::q, Reg::rsp, kFrameSize);
  a.alu(Alu::sub, W::q, Reg::r11, 5);
  a.mov(W::q, mem(Reg::rbp, kTramp), Reg::r11);
  save_registers(a, kind, unwind);

  // A misaligned stack stops the process, naming the kind.
  a.mov(W::q, Reg::r11, Reg::rsp);
  a.alu(Alu::and_, W::q, Reg::r11, 15);
  size_t aligned = a.jcc8(Cond::e, 0);
  a.load_imm(Reg::rdi, (uint64_t)kind);
  call_absolute(a, (const void*)&stack_unaligned);
  land_here(a, aligned);

  // The argument: 4 bytes zero-extended or 8, after the length byte.
  a.mov(W::q, Reg::r11, mem(Reg::rbp, kTramp));
  a.alu(Alu::cmp, W::b, mem(Reg::r11, 5), 4);
  size_t wide = a.jcc8(Cond::ne, 0);
  a.mov(W::d, Reg::r11, mem(Reg::r11, 6));
  size_t done = a.jmp8(0);
  land_here(a, wide);
  a.mov(W::q, Reg::r11, mem(Reg::r11, 6));
  land_here(a, done);
  a.mov(W::q, mem(Reg::rbp, kArg), Reg::r11);

  // Link the trampoline LMF (tag 5: bit 2 marks this form).
  a.lea(W::q, Reg::r11, mem(Reg::rbp, 16));
  a.mov(W::q, mem(Reg::rbp, kLmfSp), Reg::r11);
  a.lea(W::q, Reg::r11, mem(Reg::rbp, kRegs));
  a.mov(W::q, mem(Reg::rbp, kLmfContext), Reg::r11);
  call_absolute(a, (const void*)services.get_lmf_addr);
  a.mov(W::q, mem(Reg::rbp, kLmfHeadSlot), Reg::rax);
  a.mov(W::q, Reg::r11, mem(Reg::rax, 0));
  a.alu(Alu::add, W::q, Reg::r11, 5);
  a.mov(W::q, mem(Reg::rbp, kLmf), Reg::r11);
  a.lea(W::q, Reg::r11, mem(Reg::rbp, kLmf));
  a.mov(W::q, mem(Reg::rax, 0), Reg::r11);

  // The handler.
  a.lea(W::q, Reg::rdi, mem(Reg::rbp, kRegs));
  if (kind == VEXA_TRAMPOLINE_JUMP)
    a.load_imm(Reg::rsi, 0);
  else
    a.mov(W::q, Reg::rsi, mem(Reg::rbp, 8));
  a.mov(W::q, Reg::rdx, mem(Reg::rbp, kArg));
  a.mov(W::q, Reg::rcx, mem(Reg::rbp, kTramp));
  call_absolute(a, (const void*)services.handlers[kind]);
  a.mov(W::q, mem(Reg::rbp, kHandlerResult), Reg::rax);

  // Unlink the LMF.
  a.mov(W::q, Reg::r11, mem(Reg::rbp, kLmfHeadSlot));
  a.mov(W::q, Reg::rax, mem(Reg::rbp, kLmf));
  a.alu(Alu::sub, W::q, Reg::rax, 5);
  a.mov(W::q, mem(Reg::r11, 0), Reg::rax);
  a.mov(W::q, Reg::rax, mem(Reg::rbp, kHandlerResult));
  a.mov(W::q, mem(Reg::rbp, kResult), Reg::rax);

  // A pending interruption is raised at the call site.
  call_absolute(a, (const void*)services.interruption_checkpoint);
  a.test(W::q, Reg::rax, Reg::rax);
  size_t no_interruption = a.jcc8(Cond::e, 0);
  a.leave();
  a.mov(W::q, Reg::rdi, Reg::rax);
  a.mov_imm64(Reg::r11, (uint64_t)(uintptr_t)services.rethrow_preserve_addr);
  a.mov(W::q, Reg::r11, mem(Reg::r11, 0));
  a.jmp(Reg::r11);
  land_here(a, no_interruption);

  for (int r : {0, 1, 2, 6, 7, 8, 9, 10, 11})
    a.mov(W::q, (Reg)r, mem(Reg::rbp, reg_slot(r)));
  for (int x = 0; x < 8; ++x)
    a.sse(Sse::movups, (Xmm)x, mem(Reg::rbp, kXmm + 16 * x));
  a.leave();
  vexa_amd64_add_unwind_op(unwind, (int)a.pos, DW_CFA_def_cfa, (int)Reg::rsp, 8);
  if (kind == VEXA_TRAMPOLINE_RGCTX_LAZY_FETCH) {
    a.mov(W::q, Reg::rax, mem(Reg::rsp, -0x10));
    a.ret();
  } else {
    a.jmp(mem(Reg::rsp, -0x10));
  }
  vexa_assert_text(a.pos <= size, "(code - buf) <= kMaxCodeSize");
  return a.pos;
}

extern "C" void vexa_amd64_report_code_buffer(const void* code, size_t size, int kind, const void* data) {
  if (vexa_profiler_state.jit_code_buffer_count.load(std::memory_order_acquire))
    vexa_profiler_raise_jit_code_buffer(code, size, (uint32_t)kind, data);
}

extern "C" uint8_t* vexa_amd64_create_global_stub(const char* name, size_t size, VexaAmd64StubEmitter emit,
                                                  int variant, void** info, int profiler_kind) {
  uint8_t* code = services.reserve_global(size);
  VexaAmd64UnwindOps unwind{};
  size_t len = emit(code, size, variant, &unwind);
  vexa_amd64_report_code_buffer(code, len, profiler_kind, nullptr);
  if (info)
    *info = services.describe ? services.describe(name, code, (uint32_t)len, &unwind) : nullptr;
  return code;
}

extern "C" uint8_t* vexa_arch_create_generic_trampoline(int kind, void** info, int) {
  vexa_assert(kind >= 0 && kind < VEXA_TRAMPOLINE_NUM);
  return vexa_amd64_create_global_stub(vexa_generic_trampoline_names[kind], VEXA_GENERIC_TRAMPOLINE_SIZE,
                                       vexa_amd64_emit_generic_trampoline, kind, info);
}

extern "C" uint8_t* vexa_arch_create_specific_trampoline(void* arg, uint8_t* generic, void* mem_manager,
                                                          uint32_t* code_len) {
  bool narrow = (uintptr_t)arg <= 0xFFFFFFFFu;
  size_t size = narrow ? 10 : 14;
  uint8_t* code = services.reserve(mem_manager, size);
  bool near = amd64::fits_i32((intptr_t)generic - (intptr_t)(code + 5));
  if (!near) {
    size = narrow ? 26 : 30;
    code = services.reserve(mem_manager, size);
  }
  Asm a(code, size);
  if (near) {
    a.call32((intptr_t)generic - (intptr_t)(code + 5));
  } else {
    a.load_imm(Reg::r11, (uint64_t)(uintptr_t)generic);
    a.call(Reg::r11);
  }
  a.byte(narrow ? 4 : 8);
  uint64_t value = (uint64_t)(uintptr_t)arg;
  a.bytes((const uint8_t*)&value, narrow ? 4 : 8);
  vexa_assert_text(a.pos <= size, "(code - buf) <= size");
  if (code_len)
    *code_len = (uint32_t)size;
  return code;
}

extern "C" uint8_t* vexa_amd64_create_unbox_trampoline(void* mem_manager, void* target, const void* method) {
  constexpr size_t kSize = 20;
  uint8_t* code = services.reserve(mem_manager, kSize);
  Asm a(code, kSize);
  a.alu(Alu::add, W::q, Reg::rdi, 16);
  a.load_imm(Reg::rax, (uint64_t)(uintptr_t)target);
  a.jmp(Reg::rax);
  vexa_assert_text(a.pos <= kSize, "(code - start) <= size");
  vexa_amd64_report_code_buffer(code, a.pos, VEXA_PROFILER_CODE_BUFFER_UNBOX_TRAMPOLINE, method);
  return code;
}

namespace {

// reg = arg; jmp to the target (short, near, or through an 8-byte slot).
uint8_t* load_and_jump(void* mem_manager, Reg reg, void* arg, void* target) {
  constexpr size_t kSize = 32;
  uint8_t* code = services.reserve(mem_manager, kSize);
  Asm a(code, kSize);
  a.load_imm(reg, (uint64_t)(uintptr_t)arg);
  intptr_t after_short = (intptr_t)(code + a.pos + 2);
  intptr_t after_near = (intptr_t)(code + a.pos + 5);
  if (amd64::fits_i8((intptr_t)target - after_short)) {
    a.jmp8((intptr_t)target - after_short);
  } else if (amd64::fits_i32((intptr_t)target - after_near)) {
    a.jmp32((intptr_t)target - after_near);
  } else {
    static const uint8_t kJmpRipSlot[] = {0x41, 0xFF, 0x25, 0, 0, 0, 0};
    a.bytes(kJmpRipSlot, sizeof kJmpRipSlot);
    uint64_t t = (uint64_t)(uintptr_t)target;
    a.bytes((const uint8_t*)&t, 8);
  }
  vexa_assert_text(a.pos <= kSize, "(code - start) <= buf_len");
  vexa_amd64_report_code_buffer(code, a.pos, VEXA_PROFILER_CODE_BUFFER_GENERICS_TRAMPOLINE, nullptr);
  return code;
}

}  // namespace

extern "C" uint8_t* vexa_arch_get_static_rgctx_trampoline(void* mem_manager, void* arg, void* target) {
  return load_and_jump(mem_manager, Reg::r10, arg, target);
}

extern "C" uint8_t* vexa_arch_get_gsharedvt_arg_trampoline(void* info, void* target) {
  return load_and_jump(nullptr, Reg::rax, info, target);
}

namespace {

template <class T>
void cas_store(uint8_t* at, T value) {
  T* field = reinterpret_cast<T*>(at);
  T old = __atomic_load_n(field, __ATOMIC_RELAXED);
  while (!__atomic_compare_exchange_n(field, &old, value, true, __ATOMIC_SEQ_CST, __ATOMIC_RELAXED)) {
  }
}

// jmp [rip+0] followed by the 8-byte target, near the code.
uint8_t* jump_thunk(void* target) {
  uint8_t* thunk = services.reserve(nullptr, 32);
  static const uint8_t kJmpRipSlot[] = {0x41, 0xFF, 0x25, 0, 0, 0, 0};
  memcpy(thunk, kJmpRipSlot, sizeof kJmpRipSlot);
  uint64_t t = (uint64_t)(uintptr_t)target;
  memcpy(thunk + 7, &t, 8);
  return thunk;
}

}  // namespace

namespace {

// Code bytes are read while other threads may patch the same call site (with
// atomic stores of its displacement or immediate): read them atomically too.
void copy_code(uint8_t* to, const uint8_t* from, size_t size) {
  for (size_t i = 0; i < size; i++) to[i] = __atomic_load_n(from + i, __ATOMIC_RELAXED);
}

}  // namespace

extern "C" bool vexa_breakpoint_clean_code(uint8_t* method_start, uint8_t* code, int offset, uint8_t* buf, int size) {
  uint8_t* from = code - offset;
  if (method_start && from < method_start) {
    memset(buf, 0, (size_t)size);
    ptrdiff_t skip = method_start - from;
    if (skip < size)
      copy_code(buf + skip, method_start, (size_t)(size - skip));
  } else {
    copy_code(buf, from, (size_t)size);
  }
  return true;
}

extern "C" void vexa_arch_patch_callsite(uint8_t* method_start, uint8_t* ret, void* target) {
  if (method_start == ret)
    method_start = nullptr;
  uint8_t b[16];
  vexa_breakpoint_clean_code(method_start, ret, 14, b, 16);
  // b[14 - n] is the byte at ret - n.
  if (b[1] == 0x49 && b[2] == 0xBB && b[9] != 0xE8) {
    uint8_t* imm = ret - 11;
    vexa_assert_text((uintptr_t)imm % 8 == 0, "(guint64)(orig_code - 11) % 8 == 0");
    cas_store<uint64_t>(imm, (uint64_t)(uintptr_t)target);
  } else if (b[9] == 0xE8) {
    // The displacement reaches exactly the targets within a signed 32-bit
    // distance of the return address; anything further needs a thunk.
    if (!amd64::fits_i32((intptr_t)target - (intptr_t)ret)) {
      target = jump_thunk(target);
      vexa_assert_text(amd64::fits_i32((intptr_t)target - (intptr_t)ret), "jump thunk within reach of the call");
    }
    cas_store<int32_t>(ret - 4, (int32_t)((intptr_t)target - (intptr_t)ret));
  } else if (b[7] == 0x41 && b[8] == 0xFF && b[9] == 0x15) {
    int32_t disp;
    memcpy(&disp, ret - 4, 4);
    cas_store<uint64_t>(ret + disp, (uint64_t)(uintptr_t)target);
  }
}

extern "C" void* vexa_arch_get_call_target(uint8_t* ret) {
  if (ret[-5] != 0xE8)
    return nullptr;
  int32_t disp;
  memcpy(&disp, ret - 4, 4);
  return ret + disp;
}

// A procedure-linkage entry of an AOT image: jmp [rip+disp32] through its
// slot, which patching repoints.
extern "C" void vexa_arch_patch_plt_entry(uint8_t* code, void* target) {
  vexa_assert_text(code[0] == 0xff, "code [0] == 0xff");
  vexa_assert_text(code[1] == 0x25, "code [1] == 0x25");
  int32_t disp;
  memcpy(&disp, code + 2, 4);
  cas_store<uint64_t>(code + 6 + disp, (uint64_t)(uintptr_t)target);
}

extern "C" uint32_t vexa_arch_get_plt_info_offset(uint8_t* plt_entry) {
  uint32_t offset;
  memcpy(&offset, plt_entry + 6, 4);
  return offset;
}

extern "C" void vexa_arch_invalidate_method(VexaJitInfo* ji, void* function, void* arg) {
  Asm a((uint8_t*)ji->code_start, (size_t)ji->code_size);
  a.load_imm(Reg::rdi, (uint64_t)(uintptr_t)arg);
  a.load_imm(Reg::r11, (uint64_t)(uintptr_t)function);
  // Only moves RSP by 8, so that the call sees an aligned stack.
  int64_t low = (int64_t)(intptr_t)arg;
  if (amd64::fits_i8(low))
    a.push_imm(low);
  else
    a.push_imm((int32_t)(uint32_t)(uintptr_t)arg);
  a.call(Reg::r11);
}

extern "C" void vexa_arch_flush_icache(uint8_t*, int) {}
