// A small generated function with a frame pointer that saves and clobbers
// RBX and R12, with the unwind ops of its prolog and epilog, for the unwind
// tests and benchmarks.
#pragma once

#include <sys/mman.h>

#include "mini/amd64/encoder.h"
#include "mini/unwind/unwind.h"

namespace unwind_test {

using namespace amd64;

// f(chain): rbx = chain[1], r12 = chain[2], then calls chain[0](chain + 3).
// Called with [f, b1, c1, f, b2, c2, callback, b3, c3] it nests three frames.
struct Generated {
  static constexpr uint16_t RBX = 3, RSP = 4, RBP = 5, R12 = 12, RA = VEXA_UNWIND_IP_REG;

  uint8_t* code = nullptr;
  size_t size = 0;
  uint32_t epilog = 0;
  GSList* ops = nullptr;  // of VexaUnwindOp

  void op(uint8_t code_op, uint16_t reg, int32_t val, size_t when) {
    vexa_unwind_ops_append(&ops, vexa_unwind_op_new(code_op, reg, val, (uint32_t)when));
  }

  Generated() {
    code = (uint8_t*)mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    Asm a(code, 4096);
    op(DW_CFA_def_cfa, RSP, 8, 0);
    op(DW_CFA_offset, RA, -8, 0);
    a.push(Reg::rbp);
    op(DW_CFA_def_cfa_offset, 0, 16, a.pos);
    op(DW_CFA_offset, RBP, -16, a.pos);
    a.mov(W::q, Reg::rbp, Reg::rsp);
    op(DW_CFA_def_cfa_register, RBP, 0, a.pos);
    a.push(Reg::rbx);
    op(DW_CFA_offset, RBX, -24, a.pos);
    a.push(Reg::r12);
    op(DW_CFA_offset, R12, -32, a.pos);
    a.mov(W::q, Reg::rbx, mem(Reg::rdi, 8));
    a.mov(W::q, Reg::r12, mem(Reg::rdi, 16));
    a.mov(W::q, Reg::rax, mem(Reg::rdi, 0));
    a.lea(W::q, Reg::rdi, mem(Reg::rdi, 24));
    a.call(Reg::rax);
    epilog = (uint32_t)a.pos;
    op(DW_CFA_vexa_mark_location, 0, 0, a.pos);
    op(DW_CFA_remember_state, 0, 0, a.pos);
    a.pop(Reg::r12);
    op(DW_CFA_same_value, R12, 0, a.pos);
    a.pop(Reg::rbx);
    op(DW_CFA_same_value, RBX, 0, a.pos);
    a.pop(Reg::rbp);
    op(DW_CFA_def_cfa, RSP, 8, a.pos);
    op(DW_CFA_same_value, RBP, 0, a.pos);
    a.ret();
    op(DW_CFA_restore_state, 0, 0, a.pos);
    size = a.pos;
    mprotect(code, 4096, PROT_READ | PROT_EXEC);
  }
  ~Generated() {
    vexa_unwind_ops_free(ops);
    munmap(code, 4096);
  }
  bool contains(uintptr_t ip) const { return ip > (uintptr_t)code && ip <= (uintptr_t)code + size; }
};

}  // namespace unwind_test
