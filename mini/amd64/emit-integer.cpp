// Integer instructions of the x86-64 emitter: markers, constants, moves and
// extensions, two-address arithmetic in 64 and 32 bits, multiplication by a
// constant (strength-reduced to LEA/ADD/SHL for the common factors),
// division, overflow-checked multiplication, min/max by CMOV, bit counting,
// LEA and XCHG.
//
// Operands are hard registers by now and the description's constraints were
// checked by the block loop: a two-address form has dreg = sreg1, a shift
// count is in RCX, a division has its dividend in RAX.
#include <initializer_list>

#include "eglib/glib.h"
#include "mini/amd64/emit.h"
#include "mini/base/debug-options.h"
#include "mini/ir/compile.h"
#include "mini/ir/ir.h"

using namespace amd64;

namespace vexa_emit {
namespace {

struct AluRow {
  uint16_t op;
  Alu alu;
  W w;
};

// Register-register forms: dreg op= sreg2.
constexpr AluRow kAluReg[] = {
    {OP_LADD, Alu::add, W::q},  {OP_ADDCC, Alu::add, W::q},  {OP_LADDCC, Alu::add, W::q}, {OP_IADD, Alu::add, W::d},
    {OP_IADDCC, Alu::add, W::d}, {OP_LSUB, Alu::sub, W::q},  {OP_SUBCC, Alu::sub, W::q},  {OP_LSUBCC, Alu::sub, W::q},
    {OP_ISUB, Alu::sub, W::d},  {OP_ISUBCC, Alu::sub, W::d}, {OP_ADC, Alu::adc, W::q},    {OP_IADC, Alu::adc, W::d},
    {OP_SBB, Alu::sbb, W::q},   {OP_ISBB, Alu::sbb, W::d},   {OP_LAND, Alu::and_, W::q},  {OP_IAND, Alu::and_, W::d},
    {OP_LOR, Alu::or_, W::q},   {OP_IOR, Alu::or_, W::d},    {OP_LXOR, Alu::xor_, W::q},  {OP_IXOR, Alu::xor_, W::d},
};

// Immediate forms: dreg op= inst_imm.
constexpr AluRow kAluImm[] = {
    {OP_ADD_IMM, Alu::add, W::q},  {OP_LADD_IMM, Alu::add, W::q}, {OP_IADD_IMM, Alu::add, W::d},
    {OP_SUB_IMM, Alu::sub, W::q},  {OP_LSUB_IMM, Alu::sub, W::q}, {OP_ISUB_IMM, Alu::sub, W::d},
    {OP_ADC_IMM, Alu::adc, W::q},  {OP_IADC_IMM, Alu::adc, W::d}, {OP_SBB_IMM, Alu::sbb, W::q},
    {OP_ISBB_IMM, Alu::sbb, W::d}, {OP_AND_IMM, Alu::and_, W::q}, {OP_LAND_IMM, Alu::and_, W::q},
    {OP_IAND_IMM, Alu::and_, W::d}, {OP_OR_IMM, Alu::or_, W::q},  {OP_LOR_IMM, Alu::or_, W::q},
    {OP_IOR_IMM, Alu::or_, W::d},  {OP_XOR_IMM, Alu::xor_, W::q}, {OP_LXOR_IMM, Alu::xor_, W::q},
    {OP_IXOR_IMM, Alu::xor_, W::d},
};

struct ShiftRow {
  uint16_t op;
  Shift shift;
  W w;
};

constexpr ShiftRow kShiftCl[] = {
    {OP_LSHL, Shift::shl, W::q}, {OP_LSHR, Shift::sar, W::q}, {OP_LSHR_UN, Shift::shr, W::q},
    {OP_ISHL, Shift::shl, W::d}, {OP_ISHR, Shift::sar, W::d}, {OP_ISHR_UN, Shift::shr, W::d},
};

constexpr ShiftRow kShiftImm[] = {
    {OP_SHL_IMM, Shift::shl, W::q},     {OP_LSHL_IMM, Shift::shl, W::q},  {OP_ISHL_IMM, Shift::shl, W::d},
    {OP_SHR_IMM, Shift::sar, W::q},     {OP_LSHR_IMM, Shift::sar, W::q},  {OP_ISHR_IMM, Shift::sar, W::d},
    {OP_LSHR_UN_IMM, Shift::shr, W::q}, {OP_SHR_UN_IMM, Shift::shr, W::d}, {OP_ISHR_UN_IMM, Shift::shr, W::d},
};

constexpr RowIndex kAluRegIndex = row_index(kAluReg), kAluImmIndex = row_index(kAluImm),
                   kShiftClIndex = row_index(kShiftCl), kShiftImmIndex = row_index(kShiftImm);

// A 32-bit operation reads only the low half of its immediate.
int64_t imm_for(W w, int64_t imm) {
  if (w == W::d)
    return (int32_t)imm;
  check_imm32(imm, "ins->inst_imm");
  return imm;
}

void constant(Asm& a, Reg d, int64_t v) {
  if (((uint64_t)v >> 32) == 0 && !mini_debug_options.single_imm_size)
    a.mov_imm32(d, (uint64_t)v);
  else
    a.mov_imm64(d, (uint64_t)v);
}

// d = s * k with LEA, ADD and SHL for the factors that have a short sequence.
void mul_imm(Asm& a, W w, Reg d, Reg s, int64_t k) {
  auto lea = [&](Reg base, int scale) { a.lea(W::q, d, mem(base, base, scale)); };
  switch (k) {
    case 2:
      if (d != s)
        a.mov(w, d, s);
      a.alu(Alu::add, W::q, d, d);
      return;
    case 3: lea(s, 2); return;
    case 5: lea(s, 4); return;
    case 6: lea(s, 2); a.alu(Alu::add, W::q, d, d); return;
    case 9: lea(s, 8); return;
    case 10: lea(s, 4); a.alu(Alu::add, W::q, d, d); return;
    case 12: lea(s, 2); a.shift(Shift::shl, W::q, d, 2); return;
    case 25: lea(s, 4); lea(d, 4); return;
    case 100: lea(s, 4); a.shift(Shift::shl, W::q, d, 2); lea(d, 4); return;
    default: a.imul(w, d, s, imm_for(w, k)); return;
  }
}

// Division and remainder: dividend and quotient in RAX, remainder in RDX. A
// divisor the allocator left in RDX is read from the red zone, since the
// sign or zero extension into RDX overwrites it.
void divide(Asm& a, VexaInst* ins, W w, bool is_signed) {
  RM divisor = gp(ins->sreg2);
  if (ins->sreg2 == (int)Reg::rdx) {
    a.mov(W::q, mem(Reg::rsp, -8), Reg::rdx);
    divisor = mem(Reg::rsp, -8);
  }
  if (is_signed)
    w == W::q ? a.cqo() : a.cdq();
  else
    a.alu(Alu::xor_, W::q, Reg::rdx, Reg::rdx);
  a.unary(is_signed ? Unary::idiv : Unary::div, w, divisor);
}

// Unsigned multiplication through RAX and RDX. MUL replaces both, so each is
// saved unless it is the destination, including when it holds a source: the
// description keeps the sources alive. The overflow flag survives the moves
// and pops.
void mul_ovf_un(Ctx& c, VexaInst* ins, W w) {
  Asm& a = c.a;
  Reg d = gp(ins->dreg), s1 = gp(ins->sreg1), s2 = gp(ins->sreg2);
  Reg saved[2];
  int nsaved = 0;
  for (Reg r : {Reg::rax, Reg::rdx})
    if (d != r) {
      a.push(r);
      saved[nsaved++] = r;
    }
  Reg other = s2;
  if (s2 == Reg::rax)
    other = s1;
  else if (s1 != Reg::rax)
    a.mov(w, Reg::rax, s1);
  a.unary(Unary::mul, w, other);
  if (d != Reg::rax)
    a.mov(w, d, Reg::rax);
  while (nsaved > 0)
    a.pop(saved[--nsaved]);
  cond_exception(c, Cond::o, "OverflowException");
}

bool min_max(Ctx& c, VexaInst* ins) {
  Cond cond;
  W w = W::d;
  switch (ins->opcode) {
    case OP_IMIN: cond = Cond::g; break;
    case OP_IMAX: cond = Cond::l; break;
    case OP_IMIN_UN: cond = Cond::a; break;
    case OP_IMAX_UN: cond = Cond::b; break;
    case OP_LMIN: cond = Cond::g, w = W::q; break;
    case OP_LMAX: cond = Cond::l, w = W::q; break;
    case OP_LMIN_UN: cond = Cond::a, w = W::q; break;
    case OP_LMAX_UN: cond = Cond::b, w = W::q; break;
    default: return false;
  }
  if (!(c.cfg->opt & kOptCmov))
    vexa_assertion_message("mini/mini-amd64", __LINE__, "cfg->opt & VEXA_OPT_CMOV");
  c.a.alu(Alu::cmp, w, gp(ins->sreg1), gp(ins->sreg2));
  c.a.cmov(cond, w, gp(ins->dreg), gp(ins->sreg2));
  return true;
}

}  // namespace

bool emit_integer(Ctx& c, VexaInst* ins) {
  Asm& a = c.a;
  const int op = ins->opcode;
  if (const AluRow* r = find_row(kAluReg, kAluRegIndex, op)) {
    a.alu(r->alu, r->w, gp(ins->dreg), gp(ins->sreg2));
    return true;
  }
  if (const AluRow* r = find_row(kAluImm, kAluImmIndex, op)) {
    a.alu(r->alu, r->w, gp(ins->dreg), imm_for(r->w, ins->inst_imm));
    return true;
  }
  if (const ShiftRow* r = find_row(kShiftCl, kShiftClIndex, op)) {
    a.shift_cl(r->shift, r->w, gp(ins->dreg));
    return true;
  }
  if (const ShiftRow* r = find_row(kShiftImm, kShiftImmIndex, op)) {
    a.shift(r->shift, r->w, gp(ins->dreg), (int)(ins->inst_imm & (r->w == W::q ? 63 : 31)));
    return true;
  }
  if (min_max(c, ins))
    return true;
  Reg d = gp(ins->dreg >= 0 && ins->dreg < 16 ? ins->dreg : 0);
  Reg s1 = gp(ins->sreg1 >= 0 && ins->sreg1 < 16 ? ins->sreg1 : 0);
  Reg s2 = gp(ins->sreg2 >= 0 && ins->sreg2 < 16 ? ins->sreg2 : 0);
  switch (op) {
    case OP_NOP:
    case OP_DUMMY_ICONST:
    case OP_DUMMY_I8CONST:
    case OP_DUMMY_R8CONST:
    case OP_DUMMY_R4CONST:
    case OP_DUMMY_USE:
    case OP_NOT_REACHED:
    case OP_NOT_NULL:
    case OP_X86_FPOP:
      return true;
    case OP_HARD_NOP: a.nop(); return true;
    case OP_RELAXED_NOP: a.pause(); return true;
    case OP_BREAK: a.int3(); return true;
    // An IL sequence point emits nothing; it records the native offset it stands at.
    case OP_IL_SEQ_POINT:
      if (c.cfg->gen_seq_points)
        vexa_add_seq_point(c.cfg, c.bb, ins, (int)a.pos);
      return true;
    case OP_LABEL: ins->inst_c0 = (int64_t)a.pos; return true;

    case OP_ICONST:
    case OP_I8CONST: constant(a, d, ins->inst_c0); return true;
    case OP_MOVE:
      if (d != s1)
        a.mov(W::q, d, s1);
      return true;
    case OP_ZEXT_I4: a.mov(W::d, d, s1); return true;
    case OP_SEXT_I4: a.movsxd(d, s1); return true;
    case OP_LCONV_TO_I1:
    case OP_ICONV_TO_I1:
    case OP_SEXT_I1: a.movsx(W::q, d, W::b, s1); return true;
    case OP_LCONV_TO_I2:
    case OP_ICONV_TO_I2:
    case OP_SEXT_I2: a.movsx(W::q, d, W::w, s1); return true;
    case OP_LCONV_TO_U1:
    case OP_ICONV_TO_U1: a.movzx(W::q, d, W::b, s1); return true;
    case OP_LCONV_TO_U2:
    case OP_ICONV_TO_U2: a.movzx(W::q, d, W::w, s1); return true;

    case OP_LMUL: a.imul(W::q, d, s2); return true;
    case OP_IMUL: a.imul(W::d, d, s2); return true;
    case OP_LNEG: a.unary(Unary::neg, W::q, d); return true;
    case OP_INEG: a.unary(Unary::neg, W::d, d); return true;
    case OP_LNOT: a.unary(Unary::not_, W::q, d); return true;
    case OP_INOT: a.unary(Unary::not_, W::d, d); return true;
    case OP_MUL_IMM:
    case OP_LMUL_IMM: mul_imm(a, W::q, d, s1, ins->inst_imm); return true;
    case OP_IMUL_IMM: mul_imm(a, W::d, d, s1, (int32_t)ins->inst_imm); return true;

    case OP_LDIV:
    case OP_LREM: divide(a, ins, W::q, true); return true;
    case OP_IDIV:
    case OP_IREM: divide(a, ins, W::d, true); return true;
    case OP_LDIV_UN:
    case OP_LREM_UN: divide(a, ins, W::q, false); return true;
    case OP_IDIV_UN:
    case OP_IREM_UN: divide(a, ins, W::d, false); return true;

    case OP_LMUL_OVF:
    case OP_IMUL_OVF:
      a.imul(op == OP_LMUL_OVF ? W::q : W::d, d, s2);
      cond_exception(c, Cond::o, "OverflowException");
      return true;
    case OP_LMUL_OVF_UN: mul_ovf_un(c, ins, W::q); return true;
    case OP_IMUL_OVF_UN: mul_ovf_un(c, ins, W::d); return true;
    case OP_LCONV_TO_OVF_I4_UN:
      a.alu(Alu::cmp, W::q, s1, 0x7FFFFFFF);
      cond_exception(c, Cond::a, "OverflowException");
      a.mov(W::q, d, s1);
      return true;
    case OP_LCONV_TO_OVF_U4:
      a.alu(Alu::cmp, W::q, s1, 0);
      cond_exception(c, Cond::l, "OverflowException");
      a.mov(W::q, d, s1);
      return true;

    case OP_LZCNT32: a.lzcnt(W::d, d, s1); return true;
    case OP_LZCNT64: a.lzcnt(W::q, d, s1); return true;
    case OP_POPCNT32: a.popcnt(W::d, d, s1); return true;
    case OP_POPCNT64: a.popcnt(W::q, d, s1); return true;

    case OP_X86_INC_REG: a.inc(W::d, d); return true;
    case OP_X86_DEC_REG: a.dec(W::d, d); return true;
    case OP_X86_LEA: a.lea(W::q, d, mem(s1, s2, 1 << ins->backend, ins->inst_imm)); return true;
    // The IR keeps a membase displacement in inst_offset (the peephole pass
    // that creates these forms copies its immediate there).
    case OP_X86_LEA_MEMBASE: a.lea(W::d, d, mem(s1, ins->inst_offset)); return true;
    case OP_AMD64_LEA_MEMBASE: a.lea(W::q, d, mem(s1, ins->inst_offset)); return true;
    case OP_X86_XCHG: a.xchg(W::d, gp(ins->sreg1), gp(ins->sreg2)); return true;
    case OP_X86_PUSH:
    case OP_X86_PUSH_IMM:
    case OP_X86_PUSH_MEMBASE:
    case OP_X86_PUSH_OBJ: unreachable();
    default: return false;
  }
}

}  // namespace vexa_emit
