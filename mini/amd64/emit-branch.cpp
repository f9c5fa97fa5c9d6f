// Compares, branches and conditional operations of the x86-64 emitter.
//
// A compare sets the flags for the instruction right after it (the IR keeps
// them adjacent). Integer consumers map their relation to one condition code;
// floating-point consumers read COMISD/COMISS flags, where an unordered
// result sets ZF, PF and CF together, so the ordered relations first step
// over the parity case ("JP over") and the unordered ones also take it.
#include "mini/amd64/emit.h"
#include "mini/codegen/codegen.h"
#include "mini/ir/ir.h"

using namespace amd64;

namespace vexa_emit {
namespace {

// Both tests are ranges over the opcode numbering, so an opcode inserted between the two ends of a
// range is emitted as an integer branch.
bool is_int_branch(int op) {
  return (op >= OP_IBEQ && op <= OP_IBLT_UN) || (op >= OP_LBEQ && op <= OP_LBLT_UN);
}

bool is_set_on_condition(int op) {
  switch (op) {
    case OP_CEQ: case OP_CGT: case OP_CGT_UN: case OP_CLT: case OP_CLT_UN:
    case OP_LCEQ: case OP_LCGT: case OP_LCGT_UN: case OP_LCLT: case OP_LCLT_UN:
    case OP_ICEQ: case OP_ICGT: case OP_ICGT_UN: case OP_ICLT: case OP_ICLT_UN:
    case OP_ICNEQ: case OP_ICGE: case OP_ICLE: case OP_ICGE_UN: case OP_ICLE_UN:
      return true;
    default:
      return false;
  }
}

// Also a range test: it spans the integer and long forms, which are all emitted as 64-bit moves.
bool is_cmov(int op) { return op >= OP_CMOV_IEQ && op <= OP_CMOV_LLT_UN; }

// The condition of a conditional exception, or false when op is none.
bool cond_exc_condition(int op, Cond* cond) {
  // Overflow and carry opcodes name a CPU flag directly, with carry tested as "below" and no carry
  // as "above or equal". The others state a relation and go through the mapping the branches use.
  // When the result is false, *cond is left unset.
  switch (op) {
    case OP_COND_EXC_OV: case OP_COND_EXC_IOV: *cond = Cond::o; return true;
    case OP_COND_EXC_NO: case OP_COND_EXC_INO: *cond = Cond::no; return true;
    case OP_COND_EXC_C: case OP_COND_EXC_IC: *cond = Cond::b; return true;
    case OP_COND_EXC_NC: case OP_COND_EXC_INC: *cond = Cond::ae; return true;
    case OP_COND_EXC_EQ: case OP_COND_EXC_GT: case OP_COND_EXC_LT: case OP_COND_EXC_NE_UN:
    case OP_COND_EXC_GE_UN: case OP_COND_EXC_GT_UN: case OP_COND_EXC_LE_UN: case OP_COND_EXC_LT_UN:
    case OP_COND_EXC_IEQ: case OP_COND_EXC_IGT: case OP_COND_EXC_ILT: case OP_COND_EXC_INE_UN:
    case OP_COND_EXC_IGE_UN: case OP_COND_EXC_IGT_UN: case OP_COND_EXC_ILE_UN: case OP_COND_EXC_ILT_UN:
      *cond = relation_cond(vexa_opcode_to_cond(op));
      return true;
    default:
      return false;
  }
}

// A short JP over whatever follows; `land` fixes its displacement.
struct JpOver {
  Asm& a;
  size_t at;
  explicit JpOver(Asm& as) : a(as), at(as.jcc8(Cond::p, 0)) {}
  // The displacement counts from the end of the two-byte JP. With the JP at 100 and a 6-byte
  // branch behind it, the position is 108 and the byte becomes 108 - 102 = 6. The skipped code
  // must stay within 127 bytes, and until this runs the JP goes nowhere but to the next
  // instruction.
  void land() { a.buf[at + 1] = (uint8_t)(int8_t)(a.pos - (at + 2)); }
};

// OP_FCOMPARE compares sreg2 against sreg1, so the conditions look reversed: for 1 < 2 the flags
// say 2 is above 1, and "less than" branches on a. NaN sets CF and ZF, which makes e, b and be
// true but a and ae false. Ordered relations on the first group therefore need the parity skip,
// while their unordered forms can use b or be alone.
void float_branch(Ctx& c, VexaInst* ins) {
  VexaBasicBlock* t = ins->inst_true_bb;
  auto jump = [&](Cond cc) { branch_to_block(c, (int)cc, t); };
  auto over_then = [&](Cond cc) {
    JpOver over(c.a);
    jump(cc);
    over.land();
  };
  switch (ins->opcode) {
    case OP_FBEQ: over_then(Cond::e); break;
    // Two jumps to the same target, and each may record its own patch when the block has not been
    // emitted yet. The unordered result sets ZF, so ne alone would miss NaN.
    case OP_FBNE_UN: jump(Cond::ne); jump(Cond::p); break;
    case OP_FBLT: jump(Cond::a); break;
    case OP_FBLT_UN: jump(Cond::p); jump(Cond::a); break;
    case OP_FBGT: over_then(Cond::b); break;
    case OP_FBGT_UN: jump(Cond::b); break;
    case OP_FBGE: over_then(Cond::be); break;
    case OP_FBGE_UN: jump(Cond::be); break;
    case OP_FBLE: over_then(Cond::ae); break;
    case OP_FBLE_UN: jump(Cond::p); jump(Cond::ae); break;
    default: unreachable();
  }
}

enum class Unordered { zero, one, cf };  // how a set-on-compare treats NaN

// dreg = condition after a compare made by `compare`, with dreg cleared first.
template <class Compare>
void float_set(Ctx& c, VexaInst* ins, Compare compare, Cond cc, Unordered nan) {
  Asm& a = c.a;
  Reg d = gp(ins->dreg);
  // The clearing must precede the compare because XOR overwrites the flags, and it is needed
  // because SETcc writes only the low byte. It also means dreg must not be a register the compare
  // reads, such as the base register of the memory forms.
  a.alu(Alu::xor_, W::q, d, d);
  compare();
  if (nan == Unordered::cf) {  // the condition itself is true or false for NaN as wanted
    a.setcc(cc, d);
    return;
  }
  JpOver nan_case(a);
  a.setcc(cc, d);
  // For NaN the JP skips the SETcc, so the zero from the clearing is the result.
  if (nan == Unordered::zero) {
    nan_case.land();
    return;
  }
  // The ordered path jumps over the increment. NaN lands on it with dreg still 0 and leaves with
  // 1.
  size_t skip = a.jmp8(0);
  nan_case.land();
  a.inc(W::q, d);
  a.buf[skip + 1] = (uint8_t)(int8_t)(a.pos - (skip + 2));
}

bool float_compare_set(Ctx& c, VexaInst* ins) {
  Asm& a = c.a;
  const int op = ins->opcode;
  Xmm s1 = xr(ins->sreg1), s2 = xr(ins->sreg2);
  auto comisd21 = [&] { a.sse(Sse::comisd, s2, s1); };
  auto comisd12 = [&] { a.sse(Sse::comisd, s1, s2); };
  auto comiss21 = [&] {
    a.addr32();
    a.sse(Sse::comiss, s2, s1);
  };
  auto comisd_mem = [&] { a.sse(Sse::comisd, s1, mem(gp(ins->sreg2), ins->inst_offset)); };
  // The Unordered value follows from what the condition yields when CF, ZF and PF are all set.
  // OP_FCGT uses b, which NaN would satisfy, so it forces zero; OP_FCGT_UN wants exactly that
  // outcome and takes cf. OP_FCLT uses a, false for NaN, so it needs no parity step, while
  // OP_FCLT_UN has to force one.
  switch (op) {
    case OP_FCEQ: float_set(c, ins, comisd12, Cond::e, Unordered::zero); return true;
    case OP_FCNEQ: float_set(c, ins, comisd12, Cond::ne, Unordered::one); return true;
    case OP_FCGT: float_set(c, ins, comisd21, Cond::b, Unordered::zero); return true;
    case OP_FCGT_UN: float_set(c, ins, comisd21, Cond::b, Unordered::cf); return true;
    case OP_FCLT: float_set(c, ins, comisd21, Cond::a, Unordered::cf); return true;
    case OP_FCLT_UN: float_set(c, ins, comisd21, Cond::a, Unordered::one); return true;
    case OP_FCGE: float_set(c, ins, comisd21, Cond::be, Unordered::zero); return true;
    case OP_FCLE: float_set(c, ins, comisd21, Cond::ae, Unordered::zero); return true;
    case OP_RCEQ: float_set(c, ins, comiss21, Cond::e, Unordered::zero); return true;
    case OP_RCGT: float_set(c, ins, comiss21, Cond::b, Unordered::zero); return true;
    case OP_RCGT_UN: float_set(c, ins, comiss21, Cond::b, Unordered::one); return true;
    case OP_RCLT: float_set(c, ins, comiss21, Cond::a, Unordered::cf); return true;
    case OP_RCLT_UN: float_set(c, ins, comiss21, Cond::a, Unordered::one); return true;
    case OP_FCEQ_MEMBASE: float_set(c, ins, comisd_mem, Cond::e, Unordered::zero); return true;
    // Here sreg1 is the first operand and memory the second, so the conditions read naturally:
    // greater is a and less is b, the opposite of the comisd21 rows.
    case OP_FCGT_MEMBASE: float_set(c, ins, comisd_mem, Cond::a, Unordered::zero); return true;
    case OP_FCGT_UN_MEMBASE: float_set(c, ins, comisd_mem, Cond::a, Unordered::one); return true;
    case OP_FCLT_MEMBASE: float_set(c, ins, comisd_mem, Cond::b, Unordered::zero); return true;
    case OP_FCLT_UN_MEMBASE: float_set(c, ins, comisd_mem, Cond::b, Unordered::one); return true;
    default: return false;
  }
}

}  // namespace

// Opcode groups are tried before the single opcodes, and the first match emits and returns true.
// False tells the caller to try the next family, so nothing may be written to the buffer on that
// path.
bool emit_compare_branch(Ctx& c, VexaInst* ins) {
  Asm& a = c.a;
  const int op = ins->opcode;
  Cond cond;
  if (is_int_branch(op)) {
    branch_to_block(c, (int)relation_cond(vexa_opcode_to_cond(op)), ins->inst_true_bb);
    return true;
  }
  if (op >= OP_FBEQ && op <= OP_FBLT_UN) {
    float_branch(c, ins);
    return true;
  }
  if (is_set_on_condition(op)) {
    Reg d = gp(ins->dreg);
    a.setcc(relation_cond(vexa_opcode_to_cond(op)), d);
    // SETcc leaves the upper 56 bits alone, so they are cleared afterwards. Clearing with XOR
    // beforehand, as float_set does, would destroy the flags of the compare that has already been
    // emitted.
    a.movzx(W::q, d, W::b, d);
    return true;
  }
  if (is_cmov(op)) {
    // Only sreg2 is moved, and only when the condition holds; otherwise dreg keeps its value, so
    // it must already contain the other choice.
    a.cmov(relation_cond(vexa_opcode_to_cond(op)), W::q, gp(ins->dreg), gp(ins->sreg2));
    return true;
  }
  if (cond_exc_condition(op, &cond)) {
    cond_exception(c, cond, (const char*)ins->inst_p1);
    return true;
  }
  if (float_compare_set(c, ins))
    return true;
  switch (op) {
    case OP_COMPARE:
    case OP_LCOMPARE: a.alu(Alu::cmp, W::q, gp(ins->sreg1), gp(ins->sreg2)); return true;
    case OP_ICOMPARE: a.alu(Alu::cmp, W::d, gp(ins->sreg1), gp(ins->sreg2)); return true;
    case OP_COMPARE_IMM:
    case OP_LCOMPARE_IMM:
      // A 64-bit CMP takes a 32-bit immediate that is sign-extended, so a larger constant cannot
      // be encoded and has to fail here rather than be cut short.
      check_imm32(ins->inst_imm, "ins->inst_imm");
      a.alu(Alu::cmp, W::q, gp(ins->sreg1), ins->inst_imm);
      return true;
    // No range check is needed as only the low 32 bits take part: 4294967295 becomes -1, the same
    // bit pattern.
    case OP_ICOMPARE_IMM: a.alu(Alu::cmp, W::d, gp(ins->sreg1), (int32_t)ins->inst_imm); return true;
    case OP_X86_COMPARE_REG_MEMBASE:
    case OP_AMD64_COMPARE_REG_MEMBASE:
      a.alu(Alu::cmp, W::q, gp(ins->sreg1), mem(gp(ins->sreg2), ins->inst_offset));
      return true;
    case OP_AMD64_ICOMPARE_REG_MEMBASE:
      a.alu(Alu::cmp, W::d, gp(ins->sreg1), mem(gp(ins->sreg2), ins->inst_offset));
      return true;
    case OP_AMD64_COMPARE_MEMBASE_REG:
      a.alu(Alu::cmp, W::q, mem(gp(ins->sreg1), ins->inst_offset), gp(ins->sreg2));
      return true;
    case OP_AMD64_ICOMPARE_MEMBASE_REG:
      a.alu(Alu::cmp, W::d, mem(gp(ins->sreg1), ins->inst_offset), gp(ins->sreg2));
      return true;
    case OP_AMD64_COMPARE_MEMBASE_IMM:
      check_imm32(ins->inst_imm, "ins->inst_imm");
      a.alu(Alu::cmp, W::q, mem(gp(ins->sreg1), ins->inst_offset), ins->inst_imm);
      return true;
    case OP_AMD64_ICOMPARE_MEMBASE_IMM:
      a.alu(Alu::cmp, W::d, mem(gp(ins->sreg1), ins->inst_offset), (int32_t)ins->inst_imm);
      return true;
    case OP_X86_COMPARE_MEMBASE8_IMM:
      a.alu(Alu::cmp, W::b, mem(gp(ins->sreg1), ins->inst_offset), (int8_t)ins->inst_imm);
      return true;
    // Tests only the low 32 bits, unlike the 64-bit form below.
    case OP_X86_TEST_NULL: a.test(W::d, gp(ins->sreg1), gp(ins->sreg1)); return true;
    case OP_AMD64_TEST_NULL: a.test(W::q, gp(ins->sreg1), gp(ins->sreg1)); return true;
    case OP_X86_SETEQ_MEMBASE: a.setcc(Cond::e, mem(gp(ins->sreg1), ins->inst_offset)); return true;
    // sreg2 comes first, and float_branch picks its conditions for this order; swapping the
    // operands would turn its less-than and greater-than branches around.
    case OP_FCOMPARE: a.sse(Sse::comisd, xr(ins->sreg2), xr(ins->sreg1)); return true;
    case OP_RCOMPARE:
      a.addr32();
      a.sse(Sse::comiss, xr(ins->sreg2), xr(ins->sreg1));
      return true;
    case OP_BR: branch_to_block(c, -1, ins->inst_target_bb); return true;
    case OP_BR_REG: a.jmp(gp(ins->sreg1)); return true;
    case OP_JUMP_TABLE:
      // The patch must be recorded before the move is emitted, since it refers to the
      // instruction's first byte and a.pos advances with the emission. The opcode itself carries
      // the patch kind in inst_c1 and the target in inst_p0.
      add_patch(c.cfg, (int32_t)a.pos, (int)ins->inst_c1, ins->inst_p0);
      a.mov_imm64(gp(ins->dreg), 0);
      return true;
    default: return false;
  }
}

}  // namespace vexa_emit
