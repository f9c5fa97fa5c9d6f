// Scalar floating point of the x86-64 emitter: constants (from the method's
// constant pool through R4/R8 patches), moves, SSE arithmetic, negation and
// absolute value by sign masks, square root and the finiteness check through
// the x87 unit, and the conversions between integers and floating point.
//
// The x87 sequences keep their temporary in the red zone below RSP and never
// move RSP across a branch, so a check that throws leaves the frame's own RSP
// in the throw context.
#include "mini/amd64/emit.h"
#include "mini/ir/ir.h"

using namespace amd64;

namespace vexa_emit {
namespace {

// The sign-bit masks the negations and the absolute value read. A constant
// read as a 16-byte operand gets 16 readable bytes in the pool.
alignas(16) const uint64_t kDoubleSign = 0x8000000000000000ull;
alignas(16) const uint64_t kDoubleAbs = 0x7FFFFFFFFFFFFFFFull;
alignas(16) const uint32_t kFloatSign = 0x80000000u;

// A RIP-relative SSE operation on a pool constant: the patch names the
// instruction's start, its displacement is its last four bytes.
void pool_op(Ctx& c, int kind, const void* value, Sse op, Xmm dst) {
  add_patch(c.cfg, (int32_t)c.a.pos, kind, value);
  c.a.sse(op, dst, rip(0));
}

struct SseRow {
  uint16_t op;
  Sse sse;
};

constexpr SseRow kArith[] = {
    {OP_FADD, Sse::addsd}, {OP_FSUB, Sse::subsd}, {OP_FMUL, Sse::mulsd}, {OP_FDIV, Sse::divsd},
    {OP_RADD, Sse::addss}, {OP_RSUB, Sse::subss}, {OP_RMUL, Sse::mulss}, {OP_RDIV, Sse::divss},
};

// Truncating conversion to an integer register, then a narrowing extension.
struct ToIntRow {
  uint16_t op;
  Sse sse;
  W w;
  int8_t narrow;  // 0 none, else 1/2 bytes, negative for zero extension
};

constexpr ToIntRow kToInt[] = {
    {OP_FCONV_TO_I4, Sse::cvttsd2si, W::d, 0},  {OP_FCONV_TO_I8, Sse::cvttsd2si, W::q, 0},
    {OP_FCONV_TO_U4, Sse::cvttsd2si, W::q, 0},  {OP_FCONV_TO_I1, Sse::cvttsd2si, W::d, 1},
    {OP_FCONV_TO_I2, Sse::cvttsd2si, W::d, 2},  {OP_FCONV_TO_U1, Sse::cvttsd2si, W::d, -1},
    {OP_FCONV_TO_U2, Sse::cvttsd2si, W::d, -2}, {OP_RCONV_TO_I4, Sse::cvttss2si, W::d, 0},
    {OP_RCONV_TO_I8, Sse::cvttss2si, W::q, 0},  {OP_RCONV_TO_U4, Sse::cvttss2si, W::q, 0},
    {OP_RCONV_TO_I1, Sse::cvttss2si, W::d, 1},  {OP_RCONV_TO_I2, Sse::cvttss2si, W::d, 2},
    {OP_RCONV_TO_U1, Sse::cvttss2si, W::d, -1}, {OP_RCONV_TO_U2, Sse::cvttss2si, W::d, -2},
};

constexpr RowIndex kArithIndex = row_index(kArith), kToIntIndex = row_index(kToInt);

void narrow(Asm& a, Reg d, int how) {
  if (how > 0)
    a.movsx(W::q, d, how == 1 ? W::b : W::w, d);
  else if (how < 0)
    a.movzx(W::q, d, how == -1 ? W::b : W::w, d);
}

// Unsigned 64-bit to double, correctly rounded: a value with the top bit set
// is halved keeping the dropped bit as a sticky bit, converted, and doubled.
void ulong_to_double(Asm& a, Xmm d, Reg s) {
  a.test(W::q, s, s);
  size_t to_big = a.jcc8(Cond::s, 0);
  a.sse(Sse::cvtsi2sd, d, W::q, s);
  size_t to_end = a.jmp8(0);
  a.buf[to_big + 1] = (uint8_t)(a.pos - (to_big + 2));
  a.mov(W::q, mem(Reg::rsp, -8), Reg::rax);
  a.mov(W::q, mem(Reg::rsp, -16), Reg::rcx);
  a.mov(W::q, Reg::rcx, s);
  a.mov(W::q, Reg::rax, s);
  a.alu(Alu::and_, W::q, Reg::rcx, 1);
  a.shift(Shift::shr, W::q, Reg::rax, 1);
  a.alu(Alu::or_, W::q, Reg::rax, Reg::rcx);
  a.sse(Sse::cvtsi2sd, d, W::q, Reg::rax);
  a.sse(Sse::addsd, d, d);
  a.mov(W::q, Reg::rcx, mem(Reg::rsp, -16));
  a.mov(W::q, Reg::rax, mem(Reg::rsp, -8));
  a.buf[to_end + 1] = (uint8_t)(a.pos - (to_end + 2));
}

// Throws OverflowException for a NaN or an infinity: FXAM's C3 and C0 are
// 0 and 1 exactly for those. The value and RAX's save live in the red zone.
void ckfinite(Ctx& c, VexaInst* ins) {
  Asm& a = c.a;
  a.sse(Sse::movsd_st, mem(Reg::rsp, -16), xr(ins->sreg1));
  a.fld_m64(mem(Reg::rsp, -16));
  a.push(Reg::rax);
  a.fxam();
  a.fnstsw_ax();
  a.alu(Alu::and_, W::q, Reg::rax, 0x4100);
  a.alu(Alu::cmp, W::q, Reg::rax, 0x100);
  a.pop(Reg::rax);
  a.fstp_st0();
  cond_exception(c, Cond::e, "OverflowException");
  if (ins->dreg != ins->sreg1)
    a.sse(Sse::movsd, xr(ins->dreg), xr(ins->sreg1));
}

}  // namespace

bool emit_float(Ctx& c, VexaInst* ins) {
  Asm& a = c.a;
  const int op = ins->opcode;
  if (const SseRow* r = find_row(kArith, kArithIndex, op)) {
    a.sse(r->sse, xr(ins->dreg), xr(ins->sreg2));
    return true;
  }
  if (const ToIntRow* r = find_row(kToInt, kToIntIndex, op)) {
    a.sse(r->sse, r->w, gp(ins->dreg), xr(ins->sreg1));
    narrow(a, gp(ins->dreg), r->narrow);
    return true;
  }
  switch (op) {
    case OP_R8CONST:
      if (*(const uint64_t*)ins->inst_p0 == 0)
        a.sse(Sse::xorpd, xr(ins->dreg), xr(ins->dreg));
      else
        pool_op(c, VEXA_PATCH_INFO_R8, ins->inst_p0, Sse::movsd, xr(ins->dreg));
      return true;
    case OP_R4CONST:
      if (*(const uint32_t*)ins->inst_p0 == 0)
        a.sse(Sse::xorps, xr(ins->dreg), xr(ins->dreg));
      else
        pool_op(c, VEXA_PATCH_INFO_R4, ins->inst_p0, Sse::movss, xr(ins->dreg));
      return true;
    case OP_FMOVE:
    case OP_AMD64_SET_XMMREG_R8:
      if (ins->dreg != ins->sreg1)
        a.sse(Sse::movsd, xr(ins->dreg), xr(ins->sreg1));
      return true;
    case OP_RMOVE:
    case OP_RCONV_TO_R4:
    case OP_AMD64_SET_XMMREG_R4:
      if (ins->dreg != ins->sreg1)
        a.sse(Sse::movss, xr(ins->dreg), xr(ins->sreg1));
      return true;
    case OP_ICONV_TO_R4_RAW: a.sse(Sse::movd, xr(ins->dreg), W::d, gp(ins->sreg1)); return true;
    case OP_MOVE_F_TO_I4:
    case OP_MOVE_F_TO_I8: a.sse_out(Sse::movd_st, W::q, gp(ins->dreg), xr(ins->sreg1)); return true;
    case OP_MOVE_I4_TO_F:
    case OP_MOVE_I8_TO_F: a.sse(Sse::movd, xr(ins->dreg), W::q, gp(ins->sreg1)); return true;

    case OP_FNEG: pool_op(c, VEXA_PATCH_INFO_R8, &kDoubleSign, Sse::xorpd, xr(ins->dreg)); return true;
    case OP_RNEG:
      pool_op(c, VEXA_PATCH_INFO_R4, &kFloatSign, Sse::movss, Xmm::xmm15);
      a.sse(Sse::xorps, xr(ins->dreg), Xmm::xmm15);
      return true;
    case OP_ABS: pool_op(c, VEXA_PATCH_INFO_R8, &kDoubleAbs, Sse::andpd, xr(ins->dreg)); return true;
    case OP_SQRT:
      a.sse(Sse::movsd_st, mem(Reg::rsp, -8), xr(ins->sreg1));
      a.fld_m64(mem(Reg::rsp, -8));
      a.fsqrt();
      a.fstp_m64(mem(Reg::rsp, -8));
      a.sse(Sse::movsd, xr(ins->dreg), mem(Reg::rsp, -8));
      return true;
    case OP_CKFINITE: ckfinite(c, ins); return true;
    // Math.Round, Floor and Ceiling with SSE4.1: the double moved to a vector
    // register, rounded there in the mode the instruction carries, and its
    // low element taken back.
    case OP_FCONV_TO_R8_X:
    case OP_EXTRACT_R8:
      // The high lane of a vector comes down with movhlps; the low one is
      // already where a double lives.
      if (ins->opcode == OP_EXTRACT_R8 && (ins->inst_c0 & 1))
        a.sse(Sse::movhlps, xr(ins->dreg), xr(ins->sreg1));
      else if (ins->dreg != ins->sreg1)
        a.sse(Sse::movsd, xr(ins->dreg), xr(ins->sreg1));
      return true;
    case OP_ROUNDP:
      // Every lane rounded: singles when the lane type is R4, else doubles.
      a.sse(ins->inst_c1 == VEXA_TYPE_R4 ? Sse::roundps : Sse::roundpd, xr(ins->dreg), xr(ins->sreg1),
            (int)(ins->inst_c0 & 0xf));
      return true;

    case OP_ICONV_TO_R8: a.sse(Sse::cvtsi2sd, xr(ins->dreg), W::d, gp(ins->sreg1)); return true;
    case OP_ICONV_TO_R4: a.sse(Sse::cvtsi2ss, xr(ins->dreg), W::d, gp(ins->sreg1)); return true;
    case OP_LCONV_TO_R8: a.sse(Sse::cvtsi2sd, xr(ins->dreg), W::q, gp(ins->sreg1)); return true;
    case OP_LCONV_TO_R4: a.sse(Sse::cvtsi2ss, xr(ins->dreg), W::q, gp(ins->sreg1)); return true;
    case OP_LCONV_TO_R_UN: ulong_to_double(a, xr(ins->dreg), gp(ins->sreg1)); return true;
    case OP_FCONV_TO_R4: a.sse(Sse::cvtsd2ss, xr(ins->dreg), xr(ins->sreg1)); return true;
    case OP_RCONV_TO_R8: a.sse(Sse::cvtss2sd, xr(ins->dreg), xr(ins->sreg1)); return true;
    case OP_XCONV_R8_TO_I4:
      a.sse(Sse::cvttsd2si, W::d, gp(ins->dreg), xr(ins->sreg1));
      switch (ins->backend) {
        case OP_FCONV_TO_I1: narrow(a, gp(ins->dreg), 1); break;
        case OP_FCONV_TO_I2: narrow(a, gp(ins->dreg), 2); break;
        case OP_FCONV_TO_U1: narrow(a, gp(ins->dreg), -1); break;
        case OP_FCONV_TO_U2: narrow(a, gp(ins->dreg), -2); break;
        default: break;
      }
      return true;
    default: return false;
  }
}

}  // namespace vexa_emit
