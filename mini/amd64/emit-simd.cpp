// 128-bit vectors of the x86-64 emitter: moves, constants and broadcasts of
// 16-byte values held in XMM registers, the packed arithmetic, logic,
// compares, shuffles, shifts and conversions, and lane extraction.
//
// The binary rows are two-address (dreg = sreg1, the register allocator sees
// to it): one instruction with sreg2 as its source. XMM15 is the emitter's
// scratch register (the allocator never hands it out), so an extraction may
// shuffle a lane into it without touching its source.
#include "mini/amd64/emit.h"
#include "mini/ir/ir.h"

using namespace amd64;

namespace vexa_emit {
namespace {

struct SseRow {
  uint16_t op;
  Sse sse;
};

// dreg = dreg OP sreg2.
constexpr SseRow kBinary[] = {
    {OP_ADDPS, Sse::addps},          {OP_DIVPS, Sse::divps},          {OP_MULPS, Sse::mulps},
    {OP_SUBPS, Sse::subps},          {OP_MAXPS, Sse::maxps},          {OP_MINPS, Sse::minps},
    {OP_ANDPS, Sse::andps},          {OP_ANDNPS, Sse::andnps},        {OP_ORPS, Sse::orps},
    {OP_XORPS, Sse::xorps},          {OP_HADDPS, Sse::haddps},        {OP_HSUBPS, Sse::hsubps},
    {OP_ADDSUBPS, Sse::addsubps},    {OP_ADDPD, Sse::addpd},          {OP_DIVPD, Sse::divpd},
    {OP_MULPD, Sse::mulpd},          {OP_SUBPD, Sse::subpd},          {OP_MAXPD, Sse::maxpd},
    {OP_MINPD, Sse::minpd},          {OP_ANDPD, Sse::andpd},          {OP_ANDNPD, Sse::andnpd},
    {OP_ORPD, Sse::orpd},            {OP_XORPD, Sse::xorpd},          {OP_HADDPD, Sse::haddpd},
    {OP_HSUBPD, Sse::hsubpd},        {OP_ADDSUBPD, Sse::addsubpd},    {OP_PAND, Sse::pand},
    {OP_PANDN, Sse::pandn},          {OP_POR, Sse::por},              {OP_PXOR, Sse::pxor},
    {OP_PADDB, Sse::paddb},          {OP_PADDW, Sse::paddw},          {OP_PADDD, Sse::paddd},
    {OP_PADDQ, Sse::paddq},          {OP_PSUBB, Sse::psubb},          {OP_PSUBW, Sse::psubw},
    {OP_PSUBD, Sse::psubd},          {OP_PSUBQ, Sse::psubq},          {OP_PMAXB_UN, Sse::pmaxub},
    {OP_PMAXW_UN, Sse::pmaxuw},      {OP_PMAXD_UN, Sse::pmaxud},      {OP_PMAXB, Sse::pmaxsb},
    {OP_PMAXW, Sse::pmaxsw},         {OP_PMAXD, Sse::pmaxsd},         {OP_PAVGB_UN, Sse::pavgb},
    {OP_PAVGW_UN, Sse::pavgw},       {OP_PMINB_UN, Sse::pminub},      {OP_PMINW_UN, Sse::pminuw},
    {OP_PMIND_UN, Sse::pminud},      {OP_PMINB, Sse::pminsb},         {OP_PMINW, Sse::pminsw},
    {OP_PMIND, Sse::pminsd},         {OP_PCMPEQB, Sse::pcmpeqb},      {OP_PCMPEQW, Sse::pcmpeqw},
    {OP_PCMPEQD, Sse::pcmpeqd},      {OP_PCMPEQQ, Sse::pcmpeqq},      {OP_PCMPGTB, Sse::pcmpgtb},
    {OP_PCMPGTW, Sse::pcmpgtw},      {OP_PCMPGTD, Sse::pcmpgtd},      {OP_PCMPGTQ, Sse::pcmpgtq},
    {OP_PSUM_ABS_DIFF, Sse::psadbw}, {OP_UNPACK_LOWB, Sse::punpcklbw}, {OP_UNPACK_LOWW, Sse::punpcklwd},
    {OP_UNPACK_LOWD, Sse::punpckldq}, {OP_UNPACK_LOWQ, Sse::punpcklqdq}, {OP_UNPACK_LOWPS, Sse::unpcklps},
    {OP_UNPACK_LOWPD, Sse::unpcklpd}, {OP_UNPACK_HIGHB, Sse::punpckhbw}, {OP_UNPACK_HIGHW, Sse::punpckhwd},
    {OP_UNPACK_HIGHD, Sse::punpckhdq}, {OP_UNPACK_HIGHQ, Sse::punpckhqdq}, {OP_UNPACK_HIGHPS, Sse::unpckhps},
    {OP_UNPACK_HIGHPD, Sse::unpckhpd}, {OP_PACKW, Sse::packsswb},     {OP_PACKD, Sse::packssdw},
    {OP_PACKW_UN, Sse::packuswb},    {OP_PACKD_UN, Sse::packusdw},    {OP_PADDB_SAT, Sse::paddsb},
    {OP_PADDB_SAT_UN, Sse::paddusb}, {OP_PADDW_SAT, Sse::paddsw},     {OP_PADDW_SAT_UN, Sse::paddusw},
    {OP_PSUBB_SAT, Sse::psubsb},     {OP_PSUBB_SAT_UN, Sse::psubusb}, {OP_PSUBW_SAT, Sse::psubsw},
    {OP_PSUBW_SAT_UN, Sse::psubusw}, {OP_PMULW, Sse::pmullw},         {OP_PMULD, Sse::pmulld},
    {OP_PMULQ, Sse::pmuludq},        {OP_PMULW_HIGH_UN, Sse::pmulhuw}, {OP_PMULW_HIGH, Sse::pmulhw},
    {OP_PSHRW_REG, Sse::psrlw},      {OP_PSARW_REG, Sse::psraw},      {OP_PSHLW_REG, Sse::psllw},
    {OP_PSHRD_REG, Sse::psrld},      {OP_PSARD_REG, Sse::psrad},      {OP_PSHLD_REG, Sse::pslld},
    {OP_PSHRQ_REG, Sse::psrlq},      {OP_PSHLQ_REG, Sse::psllq},      {OP_SSSE3_SHUFFLE, Sse::pshufb},
};
constexpr RowIndex kBinaryIndex = row_index(kBinary);

// dreg = OP sreg1.
constexpr SseRow kUnary[] = {
    {OP_DUPPS_LOW, Sse::movsldup}, {OP_DUPPS_HIGH, Sse::movshdup}, {OP_RSQRTPS, Sse::rsqrtps},
    {OP_SQRTPS, Sse::sqrtps},      {OP_RCPPS, Sse::rcpps},         {OP_DUPPD, Sse::movddup},
    {OP_SQRTPD, Sse::sqrtpd},      {OP_CVTDQ2PD, Sse::cvtdq2pd},   {OP_CVTDQ2PS, Sse::cvtdq2ps},
    {OP_CVTPD2DQ, Sse::cvtpd2dq},  {OP_CVTPD2PS, Sse::cvtpd2ps},   {OP_CVTPS2DQ, Sse::cvtps2dq},
    {OP_CVTPS2PD, Sse::cvtps2pd},  {OP_CVTTPD2DQ, Sse::cvttpd2dq}, {OP_CVTTPS2DQ, Sse::cvttps2dq},
};
constexpr RowIndex kUnaryIndex = row_index(kUnary);

// dreg = OP sreg1 by the immediate inst_imm (the count of a shift, the
// selector of a shuffle).
constexpr SseRow kShiftImm[] = {
    {OP_PSHRW, Sse::psrlw_i}, {OP_PSARW, Sse::psraw_i}, {OP_PSHLW, Sse::psllw_i}, {OP_PSHRD, Sse::psrld_i},
    {OP_PSARD, Sse::psrad_i}, {OP_PSHLD, Sse::pslld_i}, {OP_PSHRQ, Sse::psrlq_i}, {OP_PSHLQ, Sse::psllq_i},
};
constexpr RowIndex kShiftImmIndex = row_index(kShiftImm);

constexpr SseRow kShuffle[] = {
    {OP_PSHUFLEW_HIGH, Sse::pshufhw}, {OP_PSHUFLEW_LOW, Sse::pshuflw}, {OP_PSHUFLED, Sse::pshufd}};
constexpr RowIndex kShuffleIndex = row_index(kShuffle);

constexpr SseRow kBinaryImm[] = {{OP_SHUFPS, Sse::shufps},        {OP_SHUFPD, Sse::shufpd},
                                 {OP_COMPPS, Sse::cmpps},         {OP_COMPPD, Sse::cmppd},
                                 {OP_SSE41_DPPS_IMM, Sse::dpps}, {OP_SSE41_DPPD_IMM, Sse::dppd}};
constexpr RowIndex kBinaryImmIndex = row_index(kBinaryImm);

void move(Asm& a, int dst, int src) {
  if (dst != src)
    a.sse(Sse::movaps, xr(dst), xr(src));
}

int imm8(VexaInst* ins) { return (int)(ins->inst_imm & 0xFF); }

// A 32-bit lane of sreg1 into an integer register: lane 0 directly, the
// others shuffled down into the scratch register first.
void extract_dword(Asm& a, VexaInst* ins, int lane) {
  Xmm src = xr(ins->sreg1);
  if (lane & 3) {
    a.sse(Sse::pshufd, Xmm::xmm15, src, lane & 3);
    src = Xmm::xmm15;
  }
  a.sse_out(Sse::movd_st, W::d, gp(ins->dreg), src);
}

// A float from the low lane of sreg2 into lane `lane` of dreg with SSE2
// only (insertps is SSE4.1): the lane goes through XMM15 and a shufps that
// keeps the other three lanes where they are.
void insert_float_sse2(Asm& a, Xmm dst, Xmm src, int lane) {
  switch (lane & 3) {
    case 0: a.sse(Sse::movss, dst, src); return;
    case 1:
      // [d0, s, d1, s1], then its first two lanes with dst's last two.
      a.sse(Sse::movaps, Xmm::xmm15, dst);
      a.sse(Sse::unpcklps, Xmm::xmm15, src);
      a.sse(Sse::shufps, Xmm::xmm15, dst, 0xE4);
      a.sse(Sse::movaps, dst, Xmm::xmm15);
      return;
    default:
      // [s, d1, d2, d3]; dst keeps lanes 0 and 1 and takes s into lane 2
      // (with d3 after it) or lane 3 (after d2).
      a.sse(Sse::movaps, Xmm::xmm15, dst);
      a.sse(Sse::movss, Xmm::xmm15, src);
      a.sse(Sse::shufps, dst, Xmm::xmm15, (lane & 3) == 2 ? 0xC4 : 0x24);
      return;
  }
}

// Lane inserts: dreg (= sreg1) with lane inst_c0 replaced by sreg2. The
// INSERT_I1/I4/I8 and R4 rows are the SSE4.1 instructions; the _SLOW rows
// do the same with SSE2 (R11 and XMM15 as scratch).
bool emit_insert(Asm& a, VexaInst* ins) {
  const int lane = (int)ins->inst_c0;
  Xmm dst = xr(ins->dreg);
  switch (ins->opcode) {
    case OP_INSERT_I1: a.sse(Sse::pinsrb, dst, W::d, gp(ins->sreg2), lane & 15); return true;
    case OP_INSERT_I2: a.sse(Sse::pinsrw, dst, W::d, gp(ins->sreg2), lane & 7); return true;
    case OP_INSERT_I4: a.sse(Sse::pinsrd, dst, W::d, gp(ins->sreg2), lane & 3); return true;
    case OP_INSERT_I8: a.sse(Sse::pinsrd, dst, W::q, gp(ins->sreg2), lane & 1); return true;
    case OP_INSERT_R4: a.sse(Sse::insertps, dst, xr(ins->sreg2), (lane & 3) << 4); return true;
    case OP_INSERT_R8:
      // The low double of sreg2 to the low lane (movsd keeps the high one)
      // or the high lane (unpcklpd keeps the low one).
      a.sse(lane & 1 ? Sse::unpcklpd : Sse::movsd, dst, xr(ins->sreg2));
      return true;
    case OP_INSERTX_I4_SLOW:
      // Two word inserts: the low half, then the high half through R11.
      a.sse(Sse::pinsrw, dst, W::d, gp(ins->sreg2), (lane & 3) * 2);
      a.mov(W::d, Reg::r11, gp(ins->sreg2));
      a.shift(Shift::shr, W::d, Reg::r11, 16);
      a.sse(Sse::pinsrw, dst, W::d, Reg::r11, (lane & 3) * 2 + 1);
      return true;
    case OP_INSERTX_I8_SLOW:
      a.sse(Sse::movd, Xmm::xmm15, W::q, gp(ins->sreg2));
      a.sse(lane & 1 ? Sse::punpcklqdq : Sse::movsd, dst, Xmm::xmm15);
      return true;
    case OP_INSERTX_R4_SLOW: insert_float_sse2(a, dst, xr(ins->sreg2), lane); return true;
    default: return false;
  }
}

bool emit_lanes(Ctx& c, VexaInst* ins) {
  Asm& a = c.a;
  const int lane = (int)ins->inst_c0;
  switch (ins->opcode) {
    case OP_ICONV_TO_X: a.sse(Sse::movd, xr(ins->dreg), W::d, gp(ins->sreg1)); return true;
    case OP_EXPAND_I2:
      a.sse(Sse::movd, xr(ins->dreg), W::d, gp(ins->sreg1));
      a.sse(Sse::pshuflw, xr(ins->dreg), xr(ins->dreg), 0);
      a.sse(Sse::pshufd, xr(ins->dreg), xr(ins->dreg), 0);
      return true;
    case OP_EXPAND_I4:
      a.sse(Sse::movd, xr(ins->dreg), W::d, gp(ins->sreg1));
      a.sse(Sse::pshufd, xr(ins->dreg), xr(ins->dreg), 0);
      return true;
    case OP_EXPAND_I8:
      a.sse(Sse::movd, xr(ins->dreg), W::q, gp(ins->sreg1));
      a.sse(Sse::punpcklqdq, xr(ins->dreg), xr(ins->dreg));
      return true;
    case OP_EXPAND_R4:
      move(a, ins->dreg, ins->sreg1);
      a.sse(Sse::shufps, xr(ins->dreg), xr(ins->dreg), 0);
      return true;
    case OP_EXPAND_R8:
      move(a, ins->dreg, ins->sreg1);
      a.sse(Sse::unpcklpd, xr(ins->dreg), xr(ins->dreg));
      return true;
    case OP_EXTRACT_I4: extract_dword(a, ins, lane); return true;
    case OP_EXTRACT_I8:
      if (lane & 1)
        a.sse(Sse::pshufd, Xmm::xmm15, xr(ins->sreg1), 0xEE);
      a.sse_out(Sse::movd_st, W::q, gp(ins->dreg), lane & 1 ? Xmm::xmm15 : xr(ins->sreg1));
      return true;
    case OP_EXTRACT_I2:
    case OP_EXTRACTX_U2:
      a.sse(Sse::pextrw, W::d, gp(ins->dreg), xr(ins->sreg1), lane & 7);
      if (ins->opcode == OP_EXTRACT_I2)
        a.movsx(W::d, gp(ins->dreg), W::w, gp(ins->dreg));
      return true;
    case OP_EXTRACT_I1:
      a.sse_out(Sse::pextrb, W::d, gp(ins->dreg), xr(ins->sreg1), lane & 15);
      if (ins->inst_c1 == VEXA_TYPE_I1)
        a.movsx(W::d, gp(ins->dreg), W::b, gp(ins->dreg));
      return true;
    case OP_EXTRACT_R4:
      a.sse(Sse::pshufd, xr(ins->dreg), xr(ins->sreg1), lane & 3);
      return true;
    case OP_EXTRACT_MASK: a.sse(Sse::pmovmskb, W::d, gp(ins->dreg), xr(ins->sreg1)); return true;
    case OP_SSE_MOVMSK:
      a.sse(ins->inst_c0 == 8 ? Sse::movmskpd : Sse::movmskps, W::d, gp(ins->dreg), xr(ins->sreg1));
      return true;
    default: return false;
  }
}

}  // namespace

bool emit_simd(Ctx& c, VexaInst* ins) {
  Asm& a = c.a;
  const int op = ins->opcode;
  if (const SseRow* r = find_row(kBinary, kBinaryIndex, op)) {
    a.sse(r->sse, xr(ins->dreg), xr(ins->sreg2));
    return true;
  }
  if (const SseRow* r = find_row(kUnary, kUnaryIndex, op)) {
    a.sse(r->sse, xr(ins->dreg), xr(ins->sreg1));
    return true;
  }
  if (const SseRow* r = find_row(kShiftImm, kShiftImmIndex, op)) {
    a.sse_shift(r->sse, xr(ins->dreg), imm8(ins));
    return true;
  }
  if (const SseRow* r = find_row(kShuffle, kShuffleIndex, op)) {
    a.sse(r->sse, xr(ins->dreg), xr(ins->sreg1), imm8(ins));
    return true;
  }
  if (const SseRow* r = find_row(kBinaryImm, kBinaryImmIndex, op)) {
    a.sse(r->sse, xr(ins->dreg), xr(ins->sreg2), imm8(ins));
    return true;
  }
  switch (op) {
    case OP_XMOVE: move(a, ins->dreg, ins->sreg1); return true;
    case OP_XZERO: a.sse(Sse::xorps, xr(ins->dreg), xr(ins->dreg)); return true;
    case OP_XONES: a.sse(Sse::pcmpeqd, xr(ins->dreg), xr(ins->dreg)); return true;
    case OP_XCONST:
      add_patch(c.cfg, (int32_t)a.pos, VEXA_PATCH_INFO_X128, ins->inst_p0);
      a.sse(Sse::movups, xr(ins->dreg), rip(0));
      return true;
    default: return emit_insert(a, ins) || emit_lanes(c, ins);
  }
}

}  // namespace vexa_emit
