// Block-local dead-code elimination.
//
// Each block is walked backwards with two sets of vregs: those read later in
// the block (`used`) and those written later in it (`defined`). A definition
// of a temporary that nothing later reads, and that has no side effects, is
// removed; a variable's definition only when the variable is also
// overwritten later in the same block (its value may be read in another
// block otherwise). A copy A <- B right after the definition of a temporary
// B that nothing else reads becomes a definition of A. Only the set entries
// a block mentions are reset before it is walked, which keeps the pass
// linear.
#include "mini/opt/local-deadce.h"

#include <stdio.h>

#include "eglib/glib.h"
#include "mini/ir/ir-services.h"
#include "mini/opt/opcode-classes.h"
#include "mini/opt/pool-bitset.h"

namespace {

using vexa_opt::in_range;
using vexa_opt::is_call;
using vexa_opt::is_store;

// The instructions that turn the flags of the compare before them into a value.
bool reads_flags_into_value(int op) {
  return in_range(op, OP_CEQ, OP_CLT_UN) || in_range(op, OP_ICEQ, OP_ICLE_UN) || in_range(op, OP_LCEQ, OP_LCLT_UN);
}
bool has_dest(const VexaInst* ins) { return vexa_ir::kind(ins->opcode, 0) != ' ' && ins->dreg != -1; }
// Vregs the allocator may place freely: above the hard registers, and every value-type vreg.
bool is_soft(int reg, char kind) {
  return kind == 'v' || ((kind == 'i' || kind == 'f' || kind == 'x') && reg >= VEXA_FIRST_VREG);
}

struct DeadCode {
  VexaCompile* cfg;
  VexaBitSet* used;
  VexaBitSet* defined;
  int32_t bits;

  VexaInst* variable(int reg) const {
    return reg >= 0 && reg < cfg->vreg_to_var_len && cfg->vreg_to_var ? cfg->vreg_to_var[reg] : nullptr;
  }
  bool is_volatile(int reg) const {
    VexaInst* var = variable(reg);
    return var && (var->flags & (VEXA_INST_VOLATILE | VEXA_INST_ADDRESS_TAKEN));
  }
  bool valid(int reg) const { return reg >= 0 && reg < bits; }
  bool in(VexaBitSet* set, int reg) const { return valid(reg) && vexa_bitset_test(set, (uint32_t)reg); }
  void put(VexaBitSet* set, int reg) const {
    if (valid(reg))
      vexa_bitset_set(set, (uint32_t)reg);
  }
  void drop(VexaBitSet* set, int reg) const {
    if (valid(reg))
      vexa_bitset_clear(set, (uint32_t)reg);
  }

  void reset_block(VexaBasicBlock* bb) {
    for (VexaInst* ins = bb->code; ins; ins = ins->next) {
      if (has_dest(ins)) {
        drop(used, ins->dreg);
        drop(defined, ins->dreg);
      }
      drop(used, ins->sreg1);
      drop(used, ins->sreg2);
      drop(used, ins->sreg3);
    }
  }

  static VexaInst* previous_real(VexaInst* ins) {
    VexaInst* p = ins->prev;
    while (p && (p->opcode == OP_IL_SEQ_POINT || p->opcode == OP_NOP))
      p = p->prev;
    return p;
  }

  // The copy folds into the definition of its source right before it.
  bool reverse_copy(VexaBasicBlock* bb, VexaInst* ins, VexaInst* p) {
    int op = ins->opcode;
    if (op != OP_MOVE && op != OP_VMOVE && op != OP_XMOVE)
      return false;
    int s = ins->sreg1;
    if (!p || variable(s) || !has_dest(p) || p->dreg != s || in(used, s) || is_store(p->opcode) ||
        !is_soft(s, vexa_ir::kind(op, 0)) || in_range(p->opcode, OP_INSERT_I1, OP_INSERTX_I8_SLOW))
      return false;
    if (cfg->verbosity > 2) {
      printf("\tReverse copyprop in BB%d on ", bb->block_number);
      vexa_print_ins(ins);
    }
    p->dreg = ins->dreg;
    vexa_bblock_remove_inst(bb, ins);
    return true;
  }

  void run_block(VexaBasicBlock* bb) {
    reset_block(bb);
    for (VexaInst* ins = bb->last_ins; ins;) {
      VexaInst* prev = ins->prev;
      VexaInst* p = previous_real(ins);
      const int op = ins->opcode;
      if (op == OP_NOP) {
        vexa_bblock_remove_inst(bb, ins);
        ins = prev;
        continue;
      }
      if (op < OP_FIRST)
        vexaeg_g_error("ins->opcode > VEXA_CEE_LAST");
      if (reverse_copy(bb, ins, p)) {
        ins = prev;
        continue;
      }
      const char dkind = vexa_ir::kind(op, 0);
      if (has_dest(ins) && !is_store(op) && is_soft(ins->dreg, dkind)) {
        int d = ins->dreg;
        bool removable_var = !bb->inner_branches && !is_volatile(d) && in(defined, d);
        if (!in(used, d) && (!variable(d) || removable_var) && vexa_ins_no_side_effects(ins)) {
          // A value made from the flags takes its compare with it.
          if (p && p->opcode == OP_ICOMPARE_IMM && reads_flags_into_value(op))
            vexa_nullify_inst(p);
          vexa_bblock_remove_inst(bb, ins);
          ins = prev;
          continue;
        }
        drop(used, d);
      }
      if (has_dest(ins) && !is_store(op))
        put(defined, ins->dreg);
      put(used, ins->sreg1);
      put(used, ins->sreg2);
      put(used, ins->sreg3);
      if (is_store(op))
        put(used, ins->dreg);
      if (is_call(op)) {
        auto* call = (VexaCallInst*)ins;
        for (VexaCallOutArg* a = call->out_ireg_args; a; a = a->next)
          put(used, (int)(a->value & 0xffffff));
        for (VexaCallOutArg* a = call->out_freg_args; a; a = a->next)
          put(used, (int)(a->value & 0xffffff));
      }
      ins = prev;
    }
  }
};

}  // namespace

extern "C" void vexa_local_deadce(VexaCompile* cfg) {
  uint32_t bits = (uint32_t)cfg->vreg_counter + 1;
  DeadCode dc{cfg, vexa_opt::pool_bitset(cfg->mempool, bits), vexa_opt::pool_bitset(cfg->mempool, bits),
              (int32_t)bits};
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    dc.run_block(bb);
}
