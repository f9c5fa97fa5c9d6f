// Block-local copy and constant propagation.
//
// Each block is scanned in order with a table of the last definition of each
// vreg seen so far in the block and that definition's position. A source
// whose definition is a copy is replaced by the copy's source while that is
// still the same value (not redefined since, not volatile, not carried
// across a call in a temporary); a source whose definition is a constant is
// folded into the instruction or turns it into its immediate form. Nothing
// is known across block boundaries: the table entries a block touches are
// forgotten before it is scanned, which keeps the pass linear.
//
// Strength reduction then rewrites immediate multiplications, divisions and
// remainders as shifts, masks and multiplications by a reciprocal. The
// replacement is built in a scratch block (made the unit's current block for
// the run) and spliced in place of the instruction; the spliced instructions
// are scanned in turn.
#include "mini/opt/local-propagation.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "eglib/glib.h"
#include "mini/ir/ir-services.h"
#include "mini/opt/constant-folding.h"
#include "mini/opt/opcode-classes.h"

namespace {

using vexa_opt::in_range;
using vexa_opt::is_call;
using vexa_opt::is_load;
using vexa_opt::is_store;

bool is_move(int op) {
  return op == OP_MOVE || op == OP_FMOVE || op == OP_VMOVE || op == OP_RMOVE || op == OP_XMOVE;
}
bool is_int_constant(const VexaInst* ins) { return ins->opcode == OP_ICONST || ins->opcode == OP_I8CONST; }
bool is_propagated_constant(const VexaInst* ins) { return is_int_constant(ins) || ins->opcode == OP_R8CONST; }
// The immediate operands the back end encodes: sign-extended 32-bit values.
bool fits_imm(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Operand k here is described by vexa_ir::kind(op, k + 1), because index 0 is the destination.
int32_t* sreg_slot(VexaInst* ins, int k) { return k == 0 ? &ins->sreg1 : k == 1 ? &ins->sreg2 : &ins->sreg3; }

// The table is indexed by vreg and shared by the whole run, but an entry holds only for the block
// being scanned. A null in `defs` means no usable definition is known, and `positions` has meaning
// only where `defs` is set.
struct Propagation {
  VexaCompile* cfg;
  VexaBasicBlock* scratch;
  int32_t initial_count;
  int32_t capacity;
  VexaInst** defs;
  int32_t* positions;
  // Position of the latest call scanned in this block, -1 before the first one.
  int32_t last_call = -1;

  // Out-of-range numbers give null, which covers both the -1 of an absent operand and a vreg newer
  // than the table.
  VexaInst* def(int reg) const { return reg >= 0 && reg < capacity ? defs[reg] : nullptr; }
  // No range check here: ask only for a vreg whose definition is known to be recorded.
  int32_t position(int reg) const { return positions[reg]; }
  void forget(int reg) {
    if (reg >= 0 && reg < capacity)
      defs[reg] = nullptr;
  }
  VexaInst* variable(int reg) const {
    return reg >= 0 && reg < cfg->vreg_to_var_len && cfg->vreg_to_var ? cfg->vreg_to_var[reg] : nullptr;
  }
  bool is_volatile(int reg) const {
    VexaInst* var = variable(reg);
    return var && (var->flags & (VEXA_INST_VOLATILE | VEXA_INST_ADDRESS_TAKEN));
  }
  // `s` still holds at this point the value it had when `d` (which reads it) ran.
  bool unchanged_since(int s, const VexaInst* d) const {
    // No recorded definition means the value came into the block from outside, or that `s` is
    // volatile, which callers test separately. The comparison is strict so that an instruction
    // overwriting its own source, as in R5 = R5 + 1, counts as a change: both positions are then
    // equal.
    VexaInst* ds = def(s);
    return !ds || position(s) < position(d->dreg);
  }

  // Also serves as the first allocation, when there is nothing to copy. The added entries are
  // zeroed and so read as "no definition". The old arrays stay in the pool.
  void allocate(int32_t size) {
    auto* new_defs = (VexaInst**)vexa_mempool_alloc0(cfg->mempool, (uint32_t)size * sizeof(VexaInst*));
    auto* new_positions = (int32_t*)vexa_mempool_alloc0(cfg->mempool, (uint32_t)size * sizeof(int32_t));
    if (defs) {
      memcpy(new_defs, defs, (size_t)capacity * sizeof(VexaInst*));
      memcpy(new_positions, positions, (size_t)capacity * sizeof(int32_t));
    }
    defs = new_defs;
    positions = new_positions;
    capacity = size;
  }

  // Sources are cleared as well as destinations: a vreg read here before it is written could still
  // carry the entry of an earlier block.
  void forget_block(VexaBasicBlock* bb) {
    for (VexaInst* ins = bb->code; ins; ins = ins->next) {
      forget(ins->dreg);
      forget(ins->sreg1);
      forget(ins->sreg2);
      forget(ins->sreg3);
    }
  }

  void run_block(VexaBasicBlock* bb);
  bool visit_operand(VexaInst* ins, int k);
  void strength_reduce(VexaInst* ins);
};

// Returns true when the operand or the opcode changed so that all operands must be looked at again
// from the first. False means move on to the next operand, even if the instruction was rewritten.
bool Propagation::visit_operand(VexaInst* ins, int k) {
  const int op = ins->opcode;
  int32_t* slot = sreg_slot(ins, k);
  const int reg = *slot;
  VexaInst* d = def(reg);
  if (vexa_ir::kind(op, k + 1) == ' ' || reg == -1 || !d)
    return false;
  // Copies.
  if (is_move(d->opcode) && d->opcode != OP_FMOVE) {
    int s = d->sreg1;
    VexaInst* ds = def(s);
    // Reading `s` here would stretch a temporary's life over a call. With `s` defined at 2, copied
    // at 3, a call at 5 and this read at 6, 2 < 5 keeps the copy in use.
    bool across_call = !variable(s) && ds && position(s) < last_call && d->opcode != OP_VMOVE;
    // The last test spares a copy that directly follows the definition of its source. Local
    // dead-code elimination can fold that pair into one definition, but not if `s` is read again
    // later.
    if (unchanged_since(s, d) && !is_volatile(s) && !across_call && !(ds && vexa_inst_next_real(ds) == d)) {
      if (cfg->verbosity > 2)
        printf("CCOPY/2: R%d -> R%d\n", reg, s);
      *slot = s;
      // Chains of copies resolve one link per visit. This ends because the definition of `s`, if
      // there is one, lies strictly before the copy.
      return true;
    }
  }
  // Constants.
  if (is_propagated_constant(d)) {
    if (k == 1) {
      VexaInst* d1 = def(ins->sreg1);
      if (d1 && is_int_constant(d1))
        vexa_constant_fold_ins(cfg, ins, d1, d, true);
    } else if (k == 0 && ins->sreg2 != -1) {
      // The second definition is passed on even when it is not a constant; the opcode check below
      // tells whether folding achieved anything.
      VexaInst* d2 = def(ins->sreg2);
      if (d2) {
        vexa_constant_fold_ins(cfg, ins, d, d2, true);
        if (ins->opcode != op)
          return true;
      }
    } else if (k == 0) {
      vexa_constant_fold_ins(cfg, ins, d, nullptr, true);
    }
    if (ins->opcode == OP_NOP || ins->opcode == OP_ICONST || ins->opcode == OP_I8CONST)
      return false;
    // A floating-point constant's word is a pointer to its value, never an immediate.
    int imm_op = vexa_op_to_op_imm(ins->opcode);
    // The immediate takes the place of the last operand, so a constant first operand qualifies
    // only when there is no second. The slot is compared again because folding may have rewritten
    // the operands.
    if (imm_op != -1 && is_int_constant(d) && fits_imm(d->inst_c0) && (k == 1 || ins->sreg2 == -1) &&
        *slot == reg) {
      ins->opcode = (uint16_t)imm_op;
      ins->inst_imm = d->inst_c0;
      *slot = -1;
      // A call through a register holding a constant becomes a call to a known target, which is
      // kept in `fptr`.
      if (imm_op == OP_VOIDCALL || imm_op == OP_CALL || imm_op == OP_FCALL || imm_op == OP_LCALL)
        ((VexaCallInst*)ins)->fptr = (void*)(intptr_t)d->inst_c0;
      return true;
    }
    // A constant index is scaled into the displacement: index 5 with shift 3 adds 40. The shift is
    // done unsigned so that a negative index is well defined.
    if (ins->opcode == OP_X86_LEA && k == 1 && is_int_constant(d)) {
      ins->opcode = OP_LADD_IMM;
      ins->inst_imm += (int64_t)((uint64_t)d->inst_c0 << ins->backend);
      ins->sreg2 = -1;
    } else if (k == 0 && is_int_constant(d)) {
      int mem_op = vexa_load_membase_to_load_mem(ins->opcode);
      if (mem_op != -1 && fits_imm(d->inst_c0)) {
        ins->opcode = (uint16_t)mem_op;
        ins->inst_imm = ins->inst_offset + d->inst_c0;
        ins->sreg1 = -1;
      }
    }
    return false;
  }
  // Address arithmetic folded into a load's offset.
  if ((d->opcode == OP_ADD_IMM || d->opcode == OP_LADD_IMM) && (is_load(op) || op == OP_X86_PUSH_MEMBASE) && k == 0) {
    // An address based on the frame register folds at any distance. Otherwise the addition must
    // directly precede the load and must not overwrite its own source, so that the base is
    // unchanged. R9 = R8 + 16 and a load at R9 + 8 become a load at R8 + 24.
    if (d->sreg1 == cfg->frame_base_reg || (vexa_inst_next_real(d) == ins && d->sreg1 != d->dreg)) {
      ins->sreg1 = d->sreg1;
      ins->inst_offset += d->inst_imm;
    }
    return false;
  }
  if ((op == OP_IADD_IMM && d->opcode == OP_ISUB_IMM) || (op == OP_ISUB_IMM && d->opcode == OP_IADD_IMM)) {
    // The opcode stays and the immediates are subtracted: x = a - 3, y = x + 10 becomes y = a + 7,
    // and x = a + 3, y = x - 10 becomes y = a - 7.
    if (vexa_inst_next_real(d) == ins && d->sreg1 != d->dreg) {
      ins->sreg1 = d->sreg1;
      // 32-bit arithmetic wraps: the folded immediate stays a 32-bit value,
      // which the encoder (and a later lea) require.
      ins->inst_imm = (int32_t)(uint32_t)((uint64_t)ins->inst_imm - (uint64_t)d->inst_imm);
    }
    return false;
  }
  if (op == OP_COMPARE_IMM && ins->inst_imm == 0 && d->opcode == OP_LDADDR) {
    // An address is never null.
    VexaInst one{};
    // The constant 1 stands for the address, since it compares unequal to zero just as a non-null
    // address does.
    one.opcode = OP_ICONST;
    one.inst_c0 = 1;
    vexa_constant_fold_ins(cfg, ins, &one, nullptr, true);
    return false;
  }
  // These conversions keep the low 8 bits (`narrow1`) or 16 bits (`narrow2`) that the store
  // writes: 0x1234 converted to U1 is 0x34, and a byte store of either writes 0x34.
  bool narrow1 = op == OP_STOREI1_MEMBASE_REG && (d->opcode == OP_LCONV_TO_U1 || d->opcode == OP_ICONV_TO_I1 ||
                                                  d->opcode == OP_ICONV_TO_U1 || d->opcode == OP_SEXT_I4);
  bool narrow2 = op == OP_STOREI2_MEMBASE_REG && (d->opcode == OP_LCONV_TO_I2 || d->opcode == OP_ICONV_TO_I2 ||
                                                  d->opcode == OP_ICONV_TO_U2 || d->opcode == OP_SEXT_I4);
  if (narrow1 || narrow2) {
    // The store truncates anyway.
    if (unchanged_since(d->sreg1, d))
      ins->sreg1 = d->sreg1;
    return false;
  }
  if (op == OP_MOVE && d->opcode == OP_LDADDR) {
    // A gsharedvt compile may hold variables of variable size: left alone.
    if (!cfg->gsharedvt) {
      // The copy takes the address itself and no longer reads the first vreg.
      ins->opcode = OP_LDADDR;
      ins->sreg1 = -1;
      ins->inst_p0 = d->inst_p0;
      ins->klass = d->klass;
    }
  }
  return false;
}

// Each instruction has its operands rewritten until nothing changes, is then strength-reduced, and
// is entered in the table last, so that one reading its own destination sees the earlier
// definition. `prev` trails as the last instruction kept, which splicing needs.
void Propagation::run_block(VexaBasicBlock* bb) {
  forget_block(bb);
  last_call = -1;
  int32_t pos = 0;
  VexaInst* prev = nullptr;
  VexaInst* ins = bb->code;
  while (ins) {
    if (ins->opcode == OP_NOP) {
      VexaInst* next = ins->next;
      vexa_bblock_remove_inst(bb, ins);
      ins = next;
      continue;
    }
    if (ins->opcode < OP_FIRST)
      vexaeg_g_error("ins->opcode > VEXA_CEE_LAST");
    // From here on the variable can be written through its address, so its recorded definition no
    // longer proves its value.
    if (ins->opcode == OP_LDADDR) {
      auto* var = (VexaInst*)ins->inst_p0;
      if (var)
        forget(var->dreg);
    }
    // The `dreg` of a store is an address it reads, not a result. The operand loop below visits
    // only the sources, so copies of the address are followed here.
    if (is_store(ins->opcode)) {
      VexaInst* d = def(ins->dreg);
      if (d && d->opcode == OP_MOVE && unchanged_since(d->sreg1, d) && !is_volatile(d->sreg1)) {
        if (cfg->verbosity > 2)
          printf("CCOPY: R%d -> R%d\n", ins->dreg, d->sreg1);
        ins->dreg = d->sreg1;
      }
    }
    // The operand count is read afresh on each round because a visit may change the opcode;
    // setting k to -1 restarts at operand 0.
    for (int k = 0; ins->opcode != OP_NOP && vexa_ir::is_ir_op(ins->opcode) && k < vexa_ir::sreg_count(ins->opcode);
         k++) {
      if (visit_operand(ins, k))
        k = -1;
    }
    // Replacements are appended to the current block, so it must be the scratch block, and code
    // left there would be spliced in with the next replacement.
    if (cfg->cbb != scratch || scratch->code)
      vexaeg_g_error(cfg->cbb != scratch ? "cfg->cbb == bb_opt" : "!bb_opt->code");
    strength_reduce(ins);
    // Replacements create vregs, which need table entries before they are scanned. Room grows to
    // twice the number added: from 100 initially, reaching 102 gives 104 entries.
    if (cfg->vreg_counter > capacity)
      allocate(initial_count + 2 * (cfg->vreg_counter - initial_count));
    if (scratch->code) {
      VexaInst* first = scratch->code;
      // Scanning resumes at the first spliced instruction without advancing `pos`, as the replaced
      // one was never recorded. The scratch block is emptied for the next replacement.
      vexa_replace_ins(cfg, bb, ins, &prev, scratch, scratch);
      scratch->code = scratch->last_ins = nullptr;
      scratch->in_count = scratch->out_count = 0;
      cfg->cbb = scratch;
      ins = first;
      continue;
    }
    const int op = ins->opcode;
    if (op != OP_NOP && vexa_ir::kind(op, 0) != ' ' && ins->dreg >= 0 && ins->dreg < capacity) {
      VexaInst* d = defs[ins->dreg];
      // A store through an address computed from the frame register goes straight to that
      // register, with the addend moved into its offset.
      if (d && d->opcode == OP_ADD_IMM && d->sreg1 == cfg->frame_base_reg && is_store(op)) {
        ins->dreg = cfg->frame_base_reg;
        ins->inst_offset += d->inst_imm;
      }
      // Volatile variables are not recorded, so their values are not propagated from the table.
      if (!is_store(op) && !is_volatile(ins->dreg)) {
        defs[ins->dreg] = ins;
        positions[ins->dreg] = pos;
      }
    }
    if (is_call(op))
      last_call = pos;
    pos++;
    prev = ins;
    ins = ins->next;
  }
}

// --- Strength reduction -------------------------------------------------------

VexaInst* emit(VexaCompile* cfg, int opcode, int dreg, int sreg1, int sreg2 = -1, int64_t imm = 0) {
  VexaInst* ins = vexa_inst_new(cfg, opcode);
  ins->dreg = dreg;
  ins->sreg1 = sreg1;
  ins->sreg2 = sreg2;
  ins->inst_imm = imm;
  vexa_bblock_add_inst(cfg->cbb, ins);
  return ins;
}

void make_constant(VexaInst* ins, int opcode, int64_t value) {
  ins->opcode = (uint16_t)opcode;
  ins->inst_c0 = value;
  ins->sreg1 = ins->sreg2 = ins->sreg3 = -1;
}

// The quotient comes from the upper half of multiplier * x, shifted right by `shift` and corrected
// for sign.
struct SignedMagic {
  int32_t multiplier;
  int shift;
};

// The signed reciprocal of a divisor d with |d| >= 2 (the classic method of
// doubling quotients until the error bound holds).
SignedMagic signed_magic(int32_t d) {
  const uint32_t two31 = 0x80000000u;
  // Negating as unsigned keeps INT32_MIN correct: its magnitude 2^31 does not fit an int32_t.
  uint32_t ad = d < 0 ? 0u - (uint32_t)d : (uint32_t)d;
  uint32_t t = two31 + ((uint32_t)d >> 31);
  // The largest dividend magnitude to serve that leaves remainder ad - 1, the hardest case for the
  // approximation. For d = 3 it is 2147483645.
  uint32_t anc = t - 1 - t % ad;
  int p = 31;
  uint32_t q1 = two31 / anc, r1 = two31 - q1 * anc;
  uint32_t q2 = two31 / ad, r2 = two31 - q2 * ad;
  uint32_t delta;
  // q1, r1 and q2, r2 are quotient and remainder of 2^p by `anc` and by `ad`, doubled each round
  // without 64-bit arithmetic. For d = 3 one round suffices, giving multiplier 0x55555556 and
  // shift 0.
  do {
    p++;
    q1 *= 2;
    r1 *= 2;
    if (r1 >= anc) {
      q1++;
      r1 -= anc;
    }
    q2 *= 2;
    r2 *= 2;
    if (r2 >= ad) {
      q2++;
      r2 -= ad;
    }
    delta = ad - r2;
  } while (q1 < delta || (q1 == delta && r1 == 0));
  uint32_t m = q2 + 1;
  if (d < 0)
    m = 0u - m;
  return {(int32_t)m, p - 32};
}

// `add` means the real multiplier is 2^32 + `multiplier`, one bit too wide for the field. Divisor
// 7 gives 0x24924925 with `add` and shift 3; divisor 3 gives 0xAAAAAAAB, no `add`, shift 1.
struct UnsignedMagic {
  uint32_t multiplier;
  bool add;
  int shift;
};

// The unsigned reciprocal of a divisor d >= 2 that is not a power of two.
UnsignedMagic unsigned_magic(uint32_t d) {
  bool add = false;
  uint32_t nc = 0xFFFFFFFFu - (0u - d) % d;
  int p = 31;
  uint32_t q1 = 0x80000000u / nc, r1 = 0x80000000u - q1 * nc;
  uint32_t q2 = 0x7FFFFFFFu / d, r2 = 0x7FFFFFFFu - q2 * d;
  uint32_t delta;
  do {
    p++;
    // Comparing with nc - r1 rather than doubling first avoids overflowing 32 bits; the test on r2
    // below does the same.
    if (r1 >= nc - r1) {
      q1 = 2 * q1 + 1;
      r1 = 2 * r1 - nc;
    } else {
      q1 = 2 * q1;
      r1 = 2 * r1;
    }
    if (r2 + 1 >= d - r2) {
      // Doubling q2 here would make the final q2 + 1 need a 33rd bit, which `add` records while
      // the stored value wraps.
      if (q2 >= 0x7FFFFFFFu)
        add = true;
      q2 = 2 * q2 + 1;
      r2 = 2 * r2 + 1 - d;
    } else {
      if (q2 >= 0x80000000u)
        add = true;
      q2 = 2 * q2;
      r2 = 2 * r2 + 1;
    }
    delta = d - 1 - r2;
  } while (p < 64 && (q1 < delta || (q1 == delta && r1 == 0)));
  return {q2 + 1, add, p - 32};
}

void emit_signed_reciprocal(VexaCompile* cfg, VexaInst* ins, int32_t divisor) {
  SignedMagic m = signed_magic(divisor);
  int t = vexa_alloc_lreg(cfg), x = vexa_alloc_lreg(cfg);
  VexaInst* c = emit(cfg, OP_I8CONST, t, -1);
  c->inst_c0 = m.multiplier;
  // The dividend is copied before the result is written, so `dreg` and `sreg1` may be the same
  // vreg.
  emit(cfg, OP_SEXT_I4, x, ins->sreg1);
  emit(cfg, OP_LMUL, t, x, t);
  // The multiplier's sign differs from the divisor's when it wrapped past 32 bits; adding or
  // subtracting x in the upper half makes up for the lost 2^32. For 21 / 7 the upper half is -9,
  // plus 21 is 12, shifted by 2 is 3.
  if ((divisor > 0 && m.multiplier < 0) || (divisor < 0 && m.multiplier > 0)) {
    emit(cfg, OP_LSHR_IMM, t, t, -1, 32);
    emit(cfg, divisor > 0 ? OP_LADD : OP_LSUB, t, t, x);
    emit(cfg, OP_LSHR_IMM, t, t, -1, m.shift);
  } else {
    emit(cfg, OP_LSHR_IMM, t, t, -1, 32 + m.shift);
  }
  // The shifts round down but division truncates toward zero, so a negative result gets 1 added:
  // -7 / 3 reaches -3 here and ends as -2.
  emit(cfg, OP_LSHR_UN_IMM, ins->dreg, t, -1, 63);
  emit(cfg, OP_LADD, ins->dreg, ins->dreg, t);
}

void emit_unsigned_reciprocal(VexaCompile* cfg, VexaInst* ins, uint32_t divisor) {
  UnsignedMagic m = unsigned_magic(divisor);
  int t = vexa_alloc_lreg(cfg), x = vexa_alloc_lreg(cfg);
  VexaInst* c = emit(cfg, OP_I8CONST, t, -1);
  c->inst_c0 = (int64_t)(uint64_t)m.multiplier;
  emit(cfg, OP_ZEXT_I4, x, ins->sreg1);
  emit(cfg, OP_LMUL, t, x, t);
  // Adding x supplies the multiplier's 33rd bit, and the 64-bit register holds the carry. For 21 /
  // 7 the upper half is 3, plus 21 is 24, shifted by 3 is 3.
  if (m.add) {
    emit(cfg, OP_LSHR_UN_IMM, t, t, -1, 32);
    emit(cfg, OP_LADD, t, t, x);
    emit(cfg, OP_LSHR_UN_IMM, ins->dreg, t, -1, m.shift);
  } else {
    emit(cfg, OP_LSHR_UN_IMM, ins->dreg, t, -1, 32 + m.shift);
  }
}

// Remainder by 2^k with the sign of the dividend.
void emit_power_of_two_remainder(VexaCompile* cfg, VexaInst* ins, int k, bool wide) {
  int a = ins->sreg1, d = ins->dreg, c = vexa_alloc_ireg(cfg);
  int t = a;
  // `c` becomes 2^k - 1 for a negative dividend and 0 otherwise. With k = 1 the sign bit alone is
  // that value, so the sign fill is skipped. For -5 % 4, c = 3, (-5 + 3) & 3 = 2, and 2 - 3 = -1.
  if (k > 1) {
    emit(cfg, wide ? OP_LSHR_IMM : OP_ISHR_IMM, c, a, -1, wide ? 63 : 31);
    t = c;
  }
  emit(cfg, wide ? OP_LSHR_UN_IMM : OP_ISHR_UN_IMM, c, t, -1, (wide ? 64 : 32) - k);
  emit(cfg, wide ? OP_LADD : OP_IADD, d, a, c);
  emit(cfg, wide ? OP_LAND_IMM : OP_AND_IMM, d, d, -1, (int32_t)((1u << k) - 1));
  emit(cfg, wide ? OP_LSUB : OP_ISUB, d, d, c);
}

// A one-instruction replacement is made in place; a longer one is emitted into the scratch block
// and its last instruction writes the original `dreg`. Leaving both alone keeps the instruction.
void Propagation::strength_reduce(VexaInst* ins) {
  const int op = ins->opcode;
  const int64_t imm = ins->inst_imm;
  // Used below as a shift count, with -1 for "not a power of two". It sees just the low 32 bits,
  // so cases that accept 64-bit immediates check the range too: 0x100000008 would otherwise pass
  // for 8.
  const int k32 = vexa_is_power_of_two((uint32_t)imm);
  switch (op) {
    case OP_MOVE: case OP_XMOVE:
      if (ins->dreg == ins->sreg1)
        vexa_nullify_inst(ins);
      return;
    case OP_ADD_IMM: case OP_SUB_IMM: case OP_IADD_IMM: case OP_ISUB_IMM: case OP_LADD_IMM: case OP_LSUB_IMM:
      // As a move it is recorded as a copy, so later readers can use its source directly.
      if (imm == 0)
        ins->opcode = OP_MOVE;
      return;
    case OP_MUL_IMM: case OP_IMUL_IMM: case OP_LMUL_IMM: {
      if (imm == 0) {
        make_constant(ins, op == OP_LMUL_IMM ? OP_I8CONST : OP_ICONST, 0);
      } else if (imm == 1) {
        ins->opcode = OP_MOVE;
      } else if (imm == -1 && op != OP_MUL_IMM) {
        ins->opcode = op == OP_IMUL_IMM ? OP_INEG : OP_LNEG;
      } else if (imm >= 2 && imm <= 0xFFFFFFFFLL && k32 != -1) {
        ins->opcode = op == OP_MUL_IMM ? OP_SHL_IMM : op == OP_LMUL_IMM ? OP_LSHL_IMM : OP_ISHL_IMM;
        ins->inst_imm = k32;
      }
      return;
    }
    case OP_IREM_UN_IMM:
      if (k32 != -1) {
        // x % 8 becomes x & 7.
        ins->opcode = OP_IAND_IMM;
        ins->sreg2 = -1;
        ins->inst_imm = (int64_t)((1u << k32) - 1);
      }
      return;
    case OP_IREM_IMM: case OP_LREM_IMM:
      if (imm == 1)
        make_constant(ins, OP_ICONST, 0);
      else if (imm >= 1 && imm <= 0xFFFFFFFFLL && k32 != -1)
        emit_power_of_two_remainder(cfg, ins, k32, op == OP_LREM_IMM);
      return;
    case OP_IDIV_UN_IMM:
      // Division by zero stays an instruction; computing a reciprocal would divide by zero in the
      // compiler itself.
      if ((uint32_t)imm == 0)
        return;
      if (k32 != -1) {
        ins->opcode = OP_ISHR_UN_IMM;
        ins->sreg2 = -1;
        ins->inst_imm = k32;
      } else {
        emit_unsigned_reciprocal(cfg, ins, (uint32_t)imm);
      }
      return;
    case OP_IDIV_IMM: {
      const int32_t divisor = (int32_t)imm;
      // Both stay real divisions: zero has no quotient, INT32_MIN / -1 overflows, and the
      // reciprocal needs a magnitude of at least 2.
      if (divisor == 0 || divisor == -1)
        return;
      if (divisor == 1) {
        ins->opcode = OP_MOVE;
        ins->inst_imm = 0;
      } else if (divisor == 2) {
        // The sign bit is the rounding correction: -7 / 2 adds 1 to get -6, and shifting gives -3,
        // where shifting -7 alone would give -4.
        int r = vexa_alloc_ireg(cfg);
        emit(cfg, OP_ISHR_UN_IMM, r, ins->sreg1, -1, 31);
        emit(cfg, OP_IADD, r, r, ins->sreg1);
        emit(cfg, OP_ISHR_IMM, ins->dreg, r, -1, 1);
      } else if (divisor > 0 && k32 >= 2 && k32 <= 30) {
        // A negative dividend is biased by 2^k - 1 so the shift truncates toward zero: for -7 / 4
        // the bias is 3, and -4 >> 2 is -1.
        int r = vexa_alloc_ireg(cfg);
        emit(cfg, OP_ISHR_IMM, r, ins->sreg1, -1, 31);
        emit(cfg, OP_ISHR_UN_IMM, r, r, -1, 32 - k32);
        emit(cfg, OP_IADD, r, r, ins->sreg1);
        emit(cfg, OP_ISHR_IMM, ins->dreg, r, -1, k32);
      } else {
        // Negative divisors, including negative powers of two and INT32_MIN, come here along with
        // the remaining positive ones.
        emit_signed_reciprocal(cfg, ins, divisor);
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace

extern "C" void vexa_local_cprop(VexaCompile* cfg) {
  Propagation p{};
  p.cfg = cfg;
  p.initial_count = cfg->vreg_counter;
  p.allocate(cfg->vreg_counter);
  p.scratch = (VexaBasicBlock*)vexa_mempool_alloc0(cfg->mempool, sizeof(VexaBasicBlock));
  VexaBasicBlock* saved = cfg->cbb;
  // The emitters write to the unit's current block, so the scratch block takes that place during
  // the run and the caller's block is put back afterwards.
  cfg->cbb = p.scratch;
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    p.run_block(bb);
  cfg->cbb = saved;
}
