// Scaled-index address arithmetic folded into one LEA, before local register
// allocation (part of peephole pass 1).
//
// An element address computed as a shift (or a multiply by 2, 4 or 8) of an
// index followed by a 64-bit add of a base,
//
//   T <- long_shl_imm X, k        (k = 1..3)
//   D <- long_add B, T
//
// becomes the single `x86_lea` D <- [B + X * 2^k], and an add of a constant
// right after an `x86_lea` moves into its displacement:
//
//   D <- x86_lea B, X             (displacement c)
//   E <- long_add_imm D, d        =>   E <- x86_lea B, X  (displacement c + d)
//
// Each fold drops an instruction whose result has no other reader, so it
// applies only when that result is a block-local vreg (vregs that live past a
// block have become variables in hard registers or slots by now) that no later
// instruction of the block reads before writing it again. The two
// instructions must be adjacent (sequence points aside), so nothing can change
// the index or base in between. Only 64-bit shifts and adds qualify: a 32-bit
// shift's result would need a sign extension that a scaled index does not do.
// LEA leaves the flags alone where the add set them, so no fold is made when
// the next instruction reads the flags.
//
// A LEA's index copied from a variable's register (by a move nothing else
// reads, the register unchanged since) is read from that register, and the
// copy goes: a sign extension found to change nothing becomes such a copy.
#include <cstdint>

#include "mini/amd64/machine-description.h"
#include "mini/codegen/codegen.h"
#include "mini/codegen/regstate.h"
#include "mini/ir/ir-opcodes.h"
#include "mini/ir/ir-services.h"

namespace {

constexpr int kRsp = 4;  // never an index register

bool is_vreg(int reg) { return reg >= VEXA_MAX_IREGS; }
bool fits_disp(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// The LEA shift (1..3, scales 2, 4, 8) that ins applies to its source, or -1.
int index_shift(const VexaInst* ins) {
  switch (ins->opcode) {
    case OP_SHL_IMM:
    case OP_LSHL_IMM:
      return ins->inst_imm >= 1 && ins->inst_imm <= 3 ? (int)ins->inst_imm : -1;
    case OP_MUL_IMM:
    case OP_LMUL_IMM:
      return ins->inst_imm == 2 ? 1 : ins->inst_imm == 4 ? 2 : ins->inst_imm == 8 ? 3 : -1;
    default:
      return -1;
  }
}

constexpr bool in(int op, int first, int last) { return op >= first && op <= last; }

// Branches, conditional exceptions, set-on-condition, conditional moves and
// the carry readers.
bool reads_flags(int op) {
  return vexa_ir::is_cond_branch(op) || vexa_ir::is_cond_exc(op) || in(op, OP_CEQ, OP_CLT_UN) ||
         in(op, OP_LCEQ, OP_LCLT_UN) || in(op, OP_ICEQ, OP_ICLE_UN) || in(op, OP_CMOV_IEQ, OP_CMOV_LLT_UN) ||
         op == OP_X86_SETEQ_MEMBASE || op == OP_X86_SETNE_MEMBASE || op == OP_ADC || op == OP_ADC_IMM ||
         op == OP_SBB || op == OP_SBB_IMM || op == OP_IADC || op == OP_IADC_IMM || op == OP_ISBB || op == OP_ISBB_IMM;
}

bool flags_read_after(VexaInst* ins) {
  VexaInst* n = vexa_inst_next_real(ins);
  return n && reads_flags(n->opcode);
}

bool reads(VexaInst* ins, int reg) {
  int op = ins->opcode;
  if (ins->sreg1 == reg || ins->sreg2 == reg || ins->sreg3 == reg)
    return true;
  // A store's (or a memory operation's) destination is its base register.
  if (ins->dreg == reg && (vexa_ir::is_store_membase(op) || vexa_md::dest(op).base))
    return true;
  if (vexa_ir::is_call(op) || vexa_ir::has(op, IRP_TAILCALL)) {
    auto* call = (VexaCallInst*)ins;
    for (VexaCallOutArg* a = call->out_ireg_args; a; a = a->next)
      if ((int)(a->value & 0xffffff) == reg)
        return true;
  }
  return false;
}

// Whether no instruction after `from` reads reg before it is written again.
bool dead_after(VexaInst* from, int reg) {
  for (VexaInst* n = from->next; n; n = n->next) {
    if (reads(n, reg))
      return false;
    if (n->dreg == reg && vexa_ir::kind(n->opcode, 0) != ' ')
      return true;
  }
  return true;
}

// Whether ins surely leaves reg as it was: it writes no register of that
// number, and is no call and nothing whose clobber code says more.
bool leaves(VexaInst* ins, int reg) {
  int op = ins->opcode;
  if (vexa_ir::is_call(op) || (vexa_md::described(op) && vexa_md::spec(op)[VEXA_INST_CLOB] != 0 &&
                               vexa_md::spec(op)[VEXA_INST_CLOB] != '1'))
    return false;
  return ins->dreg != reg || vexa_ir::kind(op, 0) == ' ' || vexa_ir::is_store_membase(op) || vexa_md::dest(op).base;
}

// The copy X <- S that the index X of `user` (a shift or a LEA) was made by,
// when the user can read S instead: X is read by nothing else, and S is a variable's
// callee-saved register (only explicit writes change it) that nothing writes
// between the copy and the shift. A sign extension found to change nothing
// became such a copy, often before the bounds check of the same index.
VexaInst* index_copy(VexaInst* user, int x) {
  if (!is_vreg(x) || !dead_after(user, x))
    return nullptr;
  VexaInst* copy = user->prev;
  while (copy && !(copy->opcode == OP_MOVE && copy->dreg == x)) {
    if (reads(copy, x) || copy->dreg == x)
      return nullptr;
    copy = copy->prev;
  }
  if (!copy || !vexa_regalloc::is_global_ireg(copy->sreg1))
    return nullptr;
  int s = copy->sreg1;
  for (VexaInst* p = copy->next; p != user; p = p->next)
    if (!leaves(p, s))
      return nullptr;
  return copy;
}

// shift T <- X, k followed by long_add D <- B, T (either order): D <- x86_lea B, X.
void fold_scaled_index(VexaInst* shift) {
  int k = index_shift(shift);
  int t = shift->dreg, x = shift->sreg1;
  if (k < 0 || !is_vreg(t) || x < 0 || x == kRsp)
    return;
  VexaInst* add = vexa_inst_next_real(shift);
  if (!add || add->opcode != OP_LADD || (add->sreg1 == t) == (add->sreg2 == t))
    return;
  int base = add->sreg1 == t ? add->sreg2 : add->sreg1;
  if (base < 0 || flags_read_after(add) || !dead_after(add, t))
    return;
  add->opcode = OP_X86_LEA;
  add->sreg1 = base;
  add->sreg2 = x;
  add->inst_imm = 0;
  add->backend = k;
  vexa_nullify_inst(shift);
}

// A LEA (an array element's address comes as one) indexes with the variable
// register its index was copied from.
void forward_index_copy(VexaInst* lea) {
  if (VexaInst* copy = index_copy(lea, lea->sreg2)) {
    lea->sreg2 = copy->sreg1;
    vexa_nullify_inst(copy);
  }
}

// x86_lea D <- B, X followed by an add of a constant to D: the constant joins
// the displacement.
void fold_displacement(VexaInst* lea) {
  int d = lea->dreg;
  VexaInst* add = vexa_inst_next_real(lea);
  if (!add || (add->opcode != OP_ADD_IMM && add->opcode != OP_LADD_IMM) || add->sreg1 != d)
    return;
  int64_t disp = lea->inst_imm + add->inst_imm;
  if (!fits_disp(add->inst_imm) || !fits_disp(disp) || flags_read_after(add))
    return;
  // Into another register, the LEA's own result must have had no other reader.
  if (add->dreg != d && (!is_vreg(d) || !dead_after(add, d)))
    return;
  lea->dreg = add->dreg;
  lea->inst_imm = disp;
  vexa_nullify_inst(add);
}

}  // namespace

extern "C" void vexa_arch_fold_addresses(VexaCompile* cfg, VexaBasicBlock* bb) {
  (void)cfg;
  for (VexaInst* ins = bb->code; ins; ins = ins->next) {
    fold_scaled_index(ins);
    // The add a fold turned into a LEA comes next and may take a displacement.
    if (ins->opcode == OP_X86_LEA) {
      forward_index_copy(ins);
      fold_displacement(ins);
    }
  }
}
