// Byte sequences of the delegate invoke stubs. The delegate arrives in RDI as
// Invoke's `this`; a stub never touches the stack, so the target sees the
// call as if the caller had made it directly.
#include "mini/amd64/delegate-stubs.h"

#include "mini/amd64/encoder.h"
#include "utils/assert-text.h"

namespace {

using amd64::Asm;
using amd64::mem;
using amd64::Reg;
using amd64::W;

constexpr int kCodeOffset = 16, kTargetOffset = 32, kMethodOffset = 40;
constexpr Reg kArgRegs[] = {Reg::rdi, Reg::rsi, Reg::rdx, Reg::rcx, Reg::r8, Reg::r9};

}  // namespace

extern "C" {

size_t vexa_amd64_emit_delegate_invoke(uint8_t* code, size_t size, bool has_target, int param_count) {
  Asm a(code, size);
  if (has_target) {
    a.mov(W::q, Reg::rax, Reg::rdi);
    a.mov(W::q, Reg::rdi, mem(Reg::rax, kTargetOffset));
    a.jmp(mem(Reg::rax, kCodeOffset));
    return a.pos;
  }
  vexa_assert(param_count >= 0 && param_count <= VEXA_DELEGATE_MAX_STATIC_PARAMS);
  if (param_count == 0) {
    a.jmp(mem(Reg::rdi, kCodeOffset));
    return a.pos;
  }
  a.mov(W::q, Reg::rax, Reg::rdi);
  for (int i = 0; i < param_count; i++) a.mov(W::q, kArgRegs[i], kArgRegs[i + 1]);
  a.jmp(mem(Reg::rax, kCodeOffset));
  return a.pos;
}

size_t vexa_amd64_emit_delegate_virtual_invoke(uint8_t* code, size_t size, bool load_imt, int offset) {
  Asm a(code, size);
  a.mov(W::q, Reg::rax, Reg::rdi);
  a.mov(W::q, Reg::rdi, mem(Reg::rax, kTargetOffset));
  if (load_imt) a.mov(W::q, Reg::r10, mem(Reg::rax, kMethodOffset));
  a.mov(W::q, Reg::rax, mem(Reg::rdi));
  a.jmp(mem(Reg::rax, offset));
  return a.pos;
}
}
