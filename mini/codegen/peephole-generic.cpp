// The machine-independent peephole rules the x86-64 peephole passes apply to
// every instruction after their own: removal of `nop`, forwarding of a stored
// or loaded value to a following load of the same slot, removal of redundant
// and back-and-forth moves, and multiplication by one.
//
// "The previous instruction" skips `il_seq_point`. Store-to-load forwarding
// of `storei4_membase_reg` to `loadi4_membase` yields a 64-bit `move`: the
// upper half of an I4 value is undefined, so the copy hands the consumer the
// same low 32 bits (docs/jit-back-end.md). Load-to-load forwarding only joins
// two loads of the same opcode: a 64-bit load after a 32-bit load of the same
// slot must read the full word from memory. A double stored or loaded and
// read back at once (a float local written and then used) is copied from its
// XMM register in place of the round trip through memory, which costs the
// store-forwarding latency on the chain of dependent float operations.
#include "mini/codegen/codegen.h"
#include "mini/ir/ir-services.h"

namespace {

void remove(VexaBasicBlock* bb, VexaInst* ins) {
  vexa_bblock_remove_inst(bb, ins);
  vexa_nullify_inst(ins);
}

// Rewrites ins into a one-source instruction that reads `from`; its memory
// operand goes.
void become(VexaInst* ins, int opcode, int from) {
  ins->opcode = (uint16_t)opcode;
  ins->sreg1 = from;
  ins->inst_offset = 0;
}

bool same_slot(VexaInst* load, VexaInst* store) {
  return load->inst_basereg == store->inst_destbasereg && load->inst_offset == store->inst_offset;
}

int matching_store(int load_op) {
  switch (load_op) {
    case OP_LOAD_MEMBASE: return OP_STORE_MEMBASE_REG;
    case OP_LOADI4_MEMBASE: return OP_STOREI4_MEMBASE_REG;
    case OP_LOADI1_MEMBASE:
    case OP_LOADU1_MEMBASE: return OP_STOREI1_MEMBASE_REG;
    case OP_LOADI2_MEMBASE:
    case OP_LOADU2_MEMBASE: return OP_STOREI2_MEMBASE_REG;
    case OP_LOADX_MEMBASE: return OP_STOREX_MEMBASE;
    case OP_LOADR8_MEMBASE: return OP_STORER8_MEMBASE_REG;
    default: return -1;
  }
}

// A load of a whole word or double from the slot the previous instruction
// stored or loaded becomes a copy of that register (`move_op`). An XMM
// destination can never be the integer base register, whatever their numbers.
void full_load(VexaBasicBlock* bb, VexaInst* ins, int move_op) {
  VexaInst* last = vexa_inst_prev_real(ins);
  if (last && last->opcode == OP_GC_LIVENESS_DEF)
    last = vexa_inst_prev_real(last);
  if (!last)
    return;
  if (last->opcode == matching_store(ins->opcode) && same_slot(ins, last)) {
    if (ins->dreg == last->sreg1)
      remove(bb, ins);
    else
      become(ins, move_op, last->sreg1);
    return;
  }
  if (last->opcode == ins->opcode && last->inst_basereg == ins->inst_basereg &&
      last->inst_offset == ins->inst_offset && (move_op == OP_FMOVE || ins->inst_basereg != last->dreg)) {
    if (ins->dreg == last->dreg)
      remove(bb, ins);
    else
      become(ins, move_op, last->dreg);
  }
}

void narrow_load(VexaInst* ins, int conversion) {
  VexaInst* last = vexa_inst_prev_real(ins);
  if (last && last->opcode == matching_store(ins->opcode) && same_slot(ins, last))
    become(ins, conversion, last->sreg1);
}

}  // namespace

extern "C" void vexa_peephole_ins(VexaBasicBlock* bb, VexaInst* ins) {
  switch (ins->opcode) {
    case OP_NOP:
      remove(bb, ins);
      break;
    case OP_LOAD_MEMBASE:
    case OP_LOADI4_MEMBASE:
      full_load(bb, ins, OP_MOVE);
      break;
    case OP_LOADR8_MEMBASE:
      full_load(bb, ins, OP_FMOVE);
      break;
    case OP_LOADI1_MEMBASE:
      narrow_load(ins, OP_LCONV_TO_I1);
      break;
    case OP_LOADU1_MEMBASE:
      narrow_load(ins, OP_LCONV_TO_U1);
      break;
    case OP_LOADI2_MEMBASE:
      narrow_load(ins, OP_LCONV_TO_I2);
      break;
    case OP_LOADU2_MEMBASE:
      narrow_load(ins, OP_LCONV_TO_U2);
      break;
    case OP_LOADX_MEMBASE: {
      VexaInst* last = vexa_inst_prev_real(ins);
      if (last && last->opcode == OP_STOREX_MEMBASE && same_slot(ins, last)) {
        if (ins->dreg == last->sreg1)
          remove(bb, ins);
        else
          become(ins, OP_XMOVE, last->sreg1);
      }
      break;
    }
    case OP_MOVE:
    case OP_FMOVE: {
      VexaInst* last = vexa_inst_prev_real(ins);
      if (ins->dreg == ins->sreg1 ||
          (last && last->opcode == ins->opcode && last->dreg == ins->sreg1 && last->sreg1 == ins->dreg))
        remove(bb, ins);
      break;
    }
    case OP_MUL_IMM:
      if (ins->inst_imm != 1)
        break;
      if (ins->dreg == ins->sreg1)
        remove(bb, ins);
      else
        become(ins, OP_MOVE, ins->sreg1);
      break;
    default:
      break;
  }
}
