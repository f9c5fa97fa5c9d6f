// The encoder sweep: every entry point of the x86-64 encoder over the operand
// sets that matter for encoding (registers that need REX, RSP/R12 bases that
// need SIB, RBP/R13 bases that need a displacement, RIP and absolute
// addresses, every scale, displacement and immediate edges), as a list of
// cases. Each case can be encoded and written as assembler text in the form the
// GNU disassembler prints (`objdump_text`) and in the form the GNU assembler
// must turn into the same bytes (`gas_text`: the same text with the pseudo
// prefixes `{load}`, `{rex}`, `{disp32}` where the encoding is fixed, and
// branch targets relative to the instruction).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "mini/amd64/encoder.h"

namespace sweep {

enum class Form : uint8_t {
  AluRRM, AluMR, AluRMI, TestRMR, TestRMI, MovRRM, MovMR, MovMI, MovImm32, MovImm64, MovSimm32,
  Movzx, Movsx, Movsxd, Lea, ImulRRM, ImulRRMI, Unary, Shift, ShiftCl, Inc, Dec, Xchg, Cmov, Setcc,
  Lzcnt, Popcnt, Push, Pop, PushM, PushImm, LockXadd, LockCmpxchg, Fixed, Jcc8, Jcc32, Jmp8, Jmp32,
  Call32, JmpRM, CallRM, FarCall, Fld, Fstp, SseXX, SseXXI, SseMX, SseXG, SseXGI, SseGX, SseGXI,
  SseRX, SseRXI, SseXS, Prefetch, RexTestMI, Addr32Comiss, Disp32Mov,
};

// Instructions without operands, in `Fixed` cases.
enum class Fixed : uint8_t { leave, ret, int3, nop, pause, mfence, cld, rep_stosq, cqo, cdq,
                             fsqrt, fxam, fnstsw_ax, fstp_st0, count };

struct Case {
  Form form;
  uint8_t op = 0;          // Alu, Shift, Unary, Cond, Sse, Fixed or prefetch hint
  amd64::W w = amd64::W::q;
  amd64::W w2 = amd64::W::q;  // source width of movzx/movsx
  uint8_t r = 0;           // the register operand (general or XMM by form)
  bool rm_is_reg = true;   // the r/m operand
  uint8_t rm = 0;
  amd64::Mem m;
  int64_t imm = 0;
};

std::vector<Case> all_cases();
void encode(amd64::Asm& a, const Case& c);
// addr: the offset of the instruction in the assembled text (branch targets).
std::string objdump_text(const Case& c, size_t addr, size_t length);
std::string gas_text(const Case& c, size_t addr, size_t length);

}  // namespace sweep
