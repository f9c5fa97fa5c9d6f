// The x86-64 peephole passes, one before local register allocation and one
// after it, each followed per instruction by the generic rules
// (vexa_peephole_ins). They pick shorter encodings:
//
// pass 1: an add of a positive immediate from a hard register into a vreg
// becomes LEA (no two-address copy); a compare with zero becomes TEST; a
// 32-bit compare of a slot just stored compares the stored register; after a
// self-XOR, following stores of a zero immediate store the zeroed register;
// then reloads of double locals within the block become copies of the vreg
// that holds the value. Before these rules, shift-and-add element addresses
// become one scaled-index LEA (address-folding.cpp).
//
// pass 2: a zero constant becomes the shorter 32-bit self-XOR (which clears
// the whole register) unless the next instruction reads the carry flag; a
// 64-bit self-XOR narrows to 32 bits; add/sub of one in place become INC/DEC.
// The XOR clobbers the flags: it is sound because a compare is always
// immediately followed by the instruction that reads its flags, so a constant
// never stands between them (the IR verifier checks that rule).
#include "mini/codegen/codegen.h"
#include "mini/ir/ir-services.h"

namespace {

// After a self-XOR of reg: stores of a zero immediate store reg instead;
// reloading zero into reg goes. The scan stops at the first instruction it
// does not know (pass 2 also steps over 32-bit register stores and liveness
// marks).
void forward_zero(VexaInst* xor_ins, bool after_allocation) {
  int reg = xor_ins->dreg;
  for (VexaInst* n = xor_ins->next; n; n = n->next) {
    switch (n->opcode) {
      case OP_STORE_MEMBASE_IMM:
      case OP_STOREI4_MEMBASE_IMM:
      case OP_STOREI8_MEMBASE_IMM:
        if (n->inst_imm != 0)
          return;
        n->opcode = n->opcode == OP_STORE_MEMBASE_IMM    ? OP_STORE_MEMBASE_REG
                    : n->opcode == OP_STOREI4_MEMBASE_IMM ? OP_STOREI4_MEMBASE_REG
                                                          : OP_STOREI8_MEMBASE_REG;
        n->sreg1 = reg;
        break;
      case OP_ICONST:
      case OP_I8CONST:
        if (n->dreg != reg || n->inst_c0 != 0)
          return;
        vexa_nullify_inst(n);
        break;
      case OP_STOREI1_MEMBASE_IMM:
      case OP_STOREI2_MEMBASE_IMM:
      case OP_STOREI8_MEMBASE_REG:
      case OP_STORE_MEMBASE_REG:
      case OP_IL_SEQ_POINT:
        break;
      case OP_STOREI4_MEMBASE_REG:
      case OP_LIVERANGE_START:
      case OP_GC_LIVENESS_DEF:
      case OP_GC_LIVENESS_USE:
        if (!after_allocation)
          return;
        break;
      default:
        return;
    }
  }
}

bool self_xor(VexaInst* ins) { return ins->dreg == ins->sreg1 && ins->sreg1 == ins->sreg2; }

void test_against_zero(VexaInst* ins) {
  if (ins->inst_imm != 0)
    return;
  ins->opcode = ins->opcode == OP_ICOMPARE_IMM ? OP_X86_TEST_NULL : OP_AMD64_TEST_NULL;
}

void pass1_ins(VexaInst* ins) {
  switch (ins->opcode) {
    case OP_ADD_IMM:
    case OP_LADD_IMM:
    case OP_IADD_IMM:
      // LEA's destination need not be its source; its displacement is
      // sign-extended, hence the positive immediate.
      if (ins->sreg1 >= 0 && ins->sreg1 < VEXA_MAX_IREGS && ins->dreg >= VEXA_MAX_IREGS && ins->inst_imm > 0) {
        ins->opcode = ins->opcode == OP_IADD_IMM ? OP_X86_LEA_MEMBASE : OP_AMD64_LEA_MEMBASE;
        ins->inst_offset = ins->inst_imm;
      }
      break;
    case OP_LXOR:
    case OP_IXOR:
      if (self_xor(ins))
        forward_zero(ins, false);
      break;
    case OP_COMPARE_IMM:
    case OP_LCOMPARE_IMM:
    case OP_ICOMPARE_IMM:
      test_against_zero(ins);
      break;
    case OP_AMD64_ICOMPARE_MEMBASE_IMM: {
      VexaInst* last = vexa_inst_prev_real(ins);
      if (last && last->opcode == OP_STOREI4_MEMBASE_REG && last->inst_destbasereg == ins->inst_basereg &&
          last->inst_offset == ins->inst_offset) {
        ins->opcode = OP_ICOMPARE_IMM;
        ins->sreg1 = last->sreg1;
        ins->inst_offset = 0;
        test_against_zero(ins);
      }
      break;
    }
    default:
      break;
  }
}

bool reads_carry(int op) {
  switch (op) {
    case OP_IADC:
    case OP_IADC_IMM:
    case OP_ISBB:
    case OP_ISBB_IMM:
    case OP_ADC:
    case OP_ADC_IMM:
    case OP_SBB:
    case OP_SBB_IMM:
      return true;
    default:
      return false;
  }
}

void pass2_ins(VexaInst* ins) {
  switch (ins->opcode) {
    case OP_ICONST:
    case OP_I8CONST: {
      VexaInst* n = vexa_inst_next_real(ins);
      if (ins->inst_c0 != 0 || (n && reads_carry(n->opcode)))
        break;
      ins->opcode = OP_IXOR;
      ins->sreg1 = ins->sreg2 = ins->dreg;
      ins->inst_c0 = 0;
      forward_zero(ins, true);
      break;
    }
    case OP_LXOR:
    case OP_IXOR:
      if (!self_xor(ins))
        break;
      ins->opcode = OP_IXOR;
      forward_zero(ins, true);
      break;
    case OP_IADD_IMM:
    case OP_ISUB_IMM:
      if (ins->inst_imm == 1 && ins->dreg == ins->sreg1)
        ins->opcode = ins->opcode == OP_IADD_IMM ? OP_X86_INC_REG : OP_X86_DEC_REG;
      break;
    default:
      break;
  }
}

template <typename Rule>
void run(VexaBasicBlock* bb, Rule rule) {
  for (VexaInst *ins = bb->code, *next; ins; ins = next) {
    rule(ins);
    next = ins->next;
    vexa_peephole_ins(bb, ins);
  }
}

}  // namespace

extern "C" {

void vexa_arch_peephole_pass_1(VexaCompile* cfg, VexaBasicBlock* bb) {
  vexa_arch_fold_addresses(cfg, bb);
  run(bb, pass1_ins);
  vexa_arch_forward_float_slots(cfg, bb);
}

void vexa_arch_peephole_pass_2(VexaCompile* cfg, VexaBasicBlock* bb) {
  (void)cfg;
  run(bb, pass2_ins);
}

}  // extern "C"
