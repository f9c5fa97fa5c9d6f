// The x86-64 lowering pass: rewrites the IR forms the machine description
// cannot encode into forms it can, one block at a time, before the peephole
// passes and register allocation.
//
// An immediate or displacement that does not fit a sign-extended 32-bit field
// (or any, under the debug option "single-imm-size") is loaded into a new vreg
// by `i8const` and the instruction takes its register form. Immediate
// divisions and remainders always take the register form. `expand_i1`
// (broadcast a byte) becomes a 16-bit pattern and `expand_i2`. New
// instructions go before the rewritten one and take its IL address and class;
// an instruction a rewrite produces is not visited again.
#include "mini/amd64/arch-services.h"
#include "mini/base/optimization-flags.h"
#include "mini/codegen/codegen.h"
#include "mini/ir/ir-services.h"

namespace {

bool fits(VexaInst* ins, int64_t value) { return vexa_arch_is_inst_imm(ins->opcode, ins, value); }

// A new instruction before ins, with its IL address and class.
VexaInst* insert_before(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst* ins, int opcode) {
  VexaInst* n = vexa_inst_new(cfg, opcode);
  n->cil_code = ins->cil_code;
  n->klass = ins->klass;
  vexa_bblock_insert_before_ins(bb, ins, n);
  return n;
}

// An `i8const` of value into a new vreg before ins; the vreg.
int load_constant(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst* ins, int64_t value) {
  VexaInst* c = insert_before(cfg, bb, ins, OP_I8CONST);
  c->inst_c0 = value;
  c->dreg = vexa_alloc_ireg(cfg);
  c->type = STACK_I8;
  return c->dreg;
}

void lower(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst* ins) {
  switch (ins->opcode) {
    case OP_COMPARE_IMM:
    case OP_LCOMPARE_IMM:
      if (!fits(ins, ins->inst_imm)) {
        ins->sreg2 = load_constant(cfg, bb, ins, ins->inst_imm);
        ins->opcode = OP_COMPARE;
      }
      break;
    case OP_STORE_MEMBASE_IMM:
    case OP_STOREI8_MEMBASE_IMM:
      if (!fits(ins, ins->inst_imm)) {
        ins->sreg1 = load_constant(cfg, bb, ins, ins->inst_imm);
        ins->opcode = OP_STOREI8_MEMBASE_REG;
      }
      break;
    case OP_LOAD_MEMBASE:
    case OP_LOADI8_MEMBASE:
      // The address becomes base + index: the displacement moves into the index.
      if (!fits(ins, ins->inst_offset)) {
        ins->sreg2 = load_constant(cfg, bb, ins, ins->inst_offset);
        ins->inst_offset = 0;
        ins->opcode = OP_AMD64_LOADI8_MEMINDEX;
      }
      break;
    case OP_DIV_IMM:
    case OP_REM_IMM:
    case OP_LREM_IMM:
    case OP_IDIV_IMM:
    case OP_IDIV_UN_IMM:
    case OP_IREM_IMM:
    case OP_IREM_UN_IMM:
      vexa_decompose_op_imm(cfg, bb, ins);
      break;
    case OP_EXPAND_I1: {
      VexaInst* t1 = insert_before(cfg, bb, ins, OP_ICONV_TO_U1);
      t1->dreg = vexa_alloc_ireg(cfg);
      t1->sreg1 = ins->sreg1;
      VexaInst* shl = insert_before(cfg, bb, ins, OP_SHL_IMM);
      shl->dreg = vexa_alloc_ireg(cfg);
      shl->sreg1 = t1->dreg;
      shl->inst_imm = 8;
      VexaInst* merge = insert_before(cfg, bb, ins, OP_LOR);
      merge->dreg = shl->dreg;
      merge->sreg1 = shl->dreg;
      merge->sreg2 = t1->dreg;
      ins->opcode = OP_EXPAND_I2;
      ins->sreg1 = shl->dreg;
      break;
    }
    default:
      break;
  }
}

}  // namespace

extern "C" void vexa_arch_lowering_pass(VexaCompile* cfg, VexaBasicBlock* bb) {
  // The method-wide proof reads the blocks as they come to the back end.
  if (bb == cfg->bb_entry && (cfg->opt & VEXA_OPT_PEEPHOLE))
    vexa_arch_drop_index_extensions(cfg);
  for (VexaInst *ins = bb->code, *next; ins; ins = next) {
    next = ins->next;
    lower(cfg, bb, ins);
  }
  bb->max_vreg = cfg->vreg_counter;
}
