// If-conversion. A block ending in an integer compare-and-branch whose arms
// each only assign one register (two-armed: both arms, joined in one block;
// one-armed: one arm that falls into the other target) becomes straight-line
// code: the arms' instructions move above the compare, writing fresh
// registers, and a conditional move after the compare picks the value. The
// arms leave the graph and the join block merges into the branching block
// when nothing else reaches it.
//
// A second walk turns the range check `x < 0 || x > limit` (two blocks, two
// signed tests with one exit) into one unsigned test: a negative x compares
// as a huge unsigned value and takes the same exit as an x above the limit.
//
// When a conditional move was made, branch optimisation, the global-vreg
// pass, local propagation and dead-code elimination run again.
#include "mini/opt/if-conversion.h"

#include <stdio.h>

#include "mini/ir/ir-services.h"
#include "mini/opt/branch-opts.h"
#include "mini/opt/local-deadce.h"
#include "mini/opt/local-propagation.h"

namespace {

bool is_int_branch(int op) { return op >= OP_IBEQ && op <= OP_IBLT_UN; }
bool is_long_branch(int op) { return op >= OP_LBEQ && op <= OP_LBLT_UN; }

bool ignorable(VexaInst* ins) { return ins->opcode == OP_NOP || ins->opcode == OP_IL_SEQ_POINT; }

VexaInst* skip_forward(VexaInst* ins) {
  while (ins && ignorable(ins))
    ins = ins->next;
  return ins;
}
VexaInst* skip_backward(VexaInst* ins) {
  while (ins && ignorable(ins))
    ins = ins->prev;
  return ins;
}
VexaInst* first_ins(VexaBasicBlock* bb) { return skip_forward(bb->code); }
VexaInst* last_ins(VexaBasicBlock* bb) { return skip_backward(bb->last_ins); }

// Nothing after `ins` in its block but no-ops and a jump.
bool only_jumps_after(VexaInst* ins) {
  for (VexaInst* i = ins->next; i; i = i->next)
    if (!ignorable(i) && i->opcode != OP_BR)
      return false;
  return true;
}

// The conditional move of the branch's condition; the branch families and
// the conditional moves list their relations in the same order.
int cmov_for(int branch) {
  if (is_int_branch(branch))
    return OP_CMOV_IEQ + (branch - OP_IBEQ);
  if (is_long_branch(branch))
    return OP_CMOV_LEQ + (branch - OP_LBEQ);
  vexa_assertion_message(__FILE__, __LINE__, "should not be reached");
  return -1;
}

// An integer or long compare-and-branch (a floating-point one is not converted).
bool convertible_compare(VexaInst* branch, VexaInst* compare) {
  if (!is_int_branch(branch->opcode) && !is_long_branch(branch->opcode))
    return false;
  int c = compare->opcode;
  return vexa_ir::is_compare(c) && c != OP_FCOMPARE && c != OP_RCOMPARE;
}

bool writes_int_register(VexaInst* ins) { return vexa_ir::is_ir_op(ins->opcode) && vexa_ir::kind(ins->opcode, 0) == 'i'; }

// A register holding the same kind of value as `vreg` (a reference stays a
// reference for the collector's maps).
int fresh_like(VexaCompile* cfg, int vreg) { return vexa_alloc_ireg_copy(cfg, vreg); }

void unlink_from_chain(VexaCompile* cfg, VexaBasicBlock* bb) {
  VexaBasicBlock* before = cfg->bb_entry;
  while (before && before->next_bb != bb)
    before = before->next_bb;
  if (!before)
    vexa_assertion_message(__FILE__, __LINE__, "tmp_bb");
  before->next_bb = bb->next_bb;
}

void trace(VexaCompile* cfg, const char* header, VexaBasicBlock* bb, VexaInst* const* shown, int count) {
  if (cfg->verbosity <= 2)
    return;
  printf(header, bb->block_number);
  for (int i = 0; i < count; i++) {
    printf("\t\t");
    vexa_print_ins(shown[i]);
  }
}

bool can_merge_into(VexaCompile* cfg, VexaBasicBlock* bb, VexaBasicBlock* next) {
  return next->in_count == 1 && next != cfg->bb_exit && next->region == bb->region;
}

enum class Outcome { kNext, kRestart, kTryOneArmed };

Outcome two_armed(VexaCompile* cfg, VexaBasicBlock* bb, bool* changed) {
  VexaBasicBlock *bb1 = bb->out_bb[0], *bb2 = bb->out_bb[1];
  if (bb1->try_entry || bb2->try_entry || bb1->in_count != 1 || bb2->in_count != 1 || bb1->out_count != 1 ||
      bb2->out_count != 1 || bb1->out_bb[0] != bb2->out_bb[0])
    return Outcome::kTryOneArmed;
  VexaInst* branch = last_ins(bb);
  if (!branch || branch->opcode == OP_BR || branch->opcode == OP_BR_REG)
    return Outcome::kNext;
  VexaInst* compare = skip_backward(branch->prev);
  if (!compare || !vexa_ir::is_cond_branch(branch->opcode))
    return Outcome::kNext;
  VexaBasicBlock *true_bb = branch->inst_true_bb, *false_bb = branch->inst_false_bb;
  if (!true_bb || !false_bb)
    return Outcome::kNext;
  VexaInst *ins1 = first_ins(true_bb), *ins2 = first_ins(false_bb);
  if (!ins1 || !ins2 || ins1->dreg == -1 || ins1->dreg != ins2->dreg)
    return Outcome::kNext;
  if (!only_jumps_after(ins1) || !only_jumps_after(ins2))
    return Outcome::kNext;
  int d = ins1->dreg;
  if (!vexa_ins_no_side_effects(ins1) || !vexa_ins_no_side_effects(ins2) || compare->sreg1 == d ||
      compare->sreg2 == d || !convertible_compare(branch, compare) || !writes_int_register(ins1))
    return Outcome::kNext;
  VexaInst* shown[] = {compare, compare->next, ins1, ins2};
  trace(cfg, "\tBranch -> CMove optimization in BB%d on\n", bb, shown, 4);

  bool into_ret = cfg->ret && cfg->ret->dreg == d;
  int t = fresh_like(cfg, d);
  ins1->dreg = t;
  int target = d;
  if (into_ret) {
    target = fresh_like(cfg, d);
    ins2->dreg = target;
  }
  vexa_bblock_remove_inst(true_bb, ins1);
  vexa_bblock_remove_inst(false_bb, ins2);
  vexa_bblock_insert_before_ins(bb, compare, ins2);
  vexa_bblock_insert_before_ins(bb, ins2, ins1);
  bb->has_array_access |= true_bb->has_array_access | false_bb->has_array_access;

  VexaInst* cmov = vexa_inst_new(cfg, cmov_for(branch->opcode));
  cmov->dreg = cmov->sreg1 = target;
  cmov->sreg2 = t;
  cmov->type = ins1->type;
  vexa_bblock_insert_after_ins(bb, compare, cmov);
  if (into_ret) {
    VexaInst* move = vexa_inst_new(cfg, OP_MOVE);
    move->dreg = cfg->ret->dreg;
    move->sreg1 = target;
    move->type = ins1->type;
    vexa_bblock_insert_after_ins(bb, cmov, move);
  }

  VexaBasicBlock* join = bb1->out_bb[0];
  branch->opcode = OP_BR;
  branch->inst_target_bb = join;
  vexa_link_bblock(cfg, bb, join);
  vexa_unlink_bblock(cfg, bb, bb1);
  vexa_unlink_bblock(cfg, bb, bb2);
  vexa_unlink_bblock(cfg, bb1, join);
  vexa_unlink_bblock(cfg, bb2, join);
  unlink_from_chain(cfg, bb1);
  unlink_from_chain(cfg, bb2);
  *changed = true;

  if (can_merge_into(cfg, bb, join)) {
    vexa_merge_basic_blocks(cfg, bb, join);
    return Outcome::kRestart;
  }
  return Outcome::kNext;
}

Outcome one_armed(VexaCompile* cfg, VexaBasicBlock* bb, bool* changed) {
  VexaBasicBlock *bb1 = bb->out_bb[0], *bb2 = bb->out_bb[1];
  VexaBasicBlock *code, *join;
  if (bb2->in_count == 1 && bb2->out_count == 1 && bb2->out_bb[0] == bb1) {
    code = bb2;
    join = bb1;
  } else if (bb1->in_count == 1 && bb1->out_count == 1 && bb1->out_bb[0] == bb2) {
    code = bb1;
    join = bb2;
  } else {
    return Outcome::kNext;
  }
  VexaInst* ins1 = first_ins(code);
  if (!ins1 || !only_jumps_after(ins1) || !vexa_ins_no_side_effects(ins1))
    return Outcome::kNext;
  VexaInst* branch = last_ins(bb);
  if (!branch || branch->opcode == OP_BR_REG)
    return Outcome::kNext;
  VexaInst* compare = skip_backward(branch->prev);
  if (!compare || !vexa_ir::is_cond_branch(branch->opcode) || !convertible_compare(branch, compare) ||
      !writes_int_register(ins1) || ins1->dreg == -1 || (cfg->ret && cfg->ret->dreg == ins1->dreg) ||
      !(cfg->opt & VEXA_OPT_DEADCE))
    return Outcome::kNext;
  VexaInst* shown[] = {compare, branch, ins1};
  trace(cfg, "\tBranch -> CMove optimization (2) in BB%d on\n", bb, shown, 3);

  int d = ins1->dreg;
  int t = fresh_like(cfg, d);
  ins1->dreg = t;
  vexa_bblock_remove_inst(code, ins1);
  vexa_bblock_insert_before_ins(bb, compare, ins1);
  int condition = branch->opcode;
  if (code == branch->inst_false_bb)
    condition = vexa_reverse_branch_op(condition);
  VexaInst* cmov = vexa_inst_new(cfg, cmov_for(condition));
  cmov->dreg = cmov->sreg1 = d;
  cmov->sreg2 = t;
  cmov->type = ins1->type;
  vexa_bblock_insert_after_ins(bb, compare, cmov);

  branch->opcode = OP_BR;
  branch->inst_target_bb = join;
  vexa_link_bblock(cfg, bb, join);
  if (VexaInst* left = code->code) {
    vexa_bblock_remove_inst(code, left);
    vexa_nullify_inst(left);
  }
  vexa_unlink_bblock(cfg, bb, code);
  vexa_unlink_bblock(cfg, code, join);
  *changed = true;

  if (!can_merge_into(cfg, bb, bb->out_bb[0]))
    return Outcome::kNext;
  vexa_merge_basic_blocks(cfg, bb, bb->out_bb[0]);
  if (bb->last_ins && vexa_ir::is_block_terminator(bb->last_ins->opcode))
    return Outcome::kRestart;
  if (bb->out_count) {
    VexaInst* br = vexa_inst_new(cfg, OP_BR);
    br->inst_target_bb = bb->out_bb[0];
    vexa_bblock_add_inst(bb, br);
  }
  return Outcome::kRestart;
}

int unsigned_form(int op) {
  switch (op) {
    case OP_IBGT: return OP_IBGT_UN;
    case OP_IBLE: return OP_IBLE_UN;
    case OP_LBGT: return OP_LBGT_UN;
    case OP_LBLE: return OP_LBLE_UN;
    default:
      vexa_assertion_message(__FILE__, __LINE__, "should not be reached");
      return op;
  }
}

// `x < 0` in bb, then `x > limit` (or its `<=` twin) in bbn, both leaving
// for the same block: one unsigned test in the merged block.
void range_check(VexaCompile* cfg, VexaBasicBlock* bb) {
  if (bb->out_count != 2 || bb->inner_branches)
    return;
  VexaBasicBlock *target = bb->out_bb[0], *bbn = bb->out_bb[1];
  if (target->in_count != 2 || target->in_bb[0] != bb || target->in_bb[1] != bbn || bbn->in_count != 1 ||
      bbn->out_count != 2)
    return;
  VexaInst* branch = last_ins(bb);
  if (!branch || (branch->opcode != OP_IBLT && branch->opcode != OP_LBLT) || branch->inst_false_bb != bbn)
    return;
  bool wide = branch->opcode == OP_LBLT;
  VexaInst* c1 = skip_backward(branch->prev);
  if (!c1 || c1->opcode != (wide ? OP_LCOMPARE_IMM : OP_ICOMPARE_IMM) || c1->inst_imm != 0)
    return;
  int x = c1->sreg1;
  VexaInst* t = last_ins(bbn);
  if (!t)
    return;
  // Both tests of one width: a negative value of that width is a huge
  // unsigned one of the same width.
  bool exits_on_true = t->opcode == (wide ? OP_LBGT : OP_IBGT) && t->inst_true_bb == target;
  bool exits_on_false = t->opcode == (wide ? OP_LBLE : OP_IBLE) && t->inst_false_bb == target;
  if (!exits_on_true && !exits_on_false)
    return;
  VexaInst* first = first_ins(bbn);
  if (!first)
    return;
  bool shape = false;
  if (first->opcode == c1->opcode && first->sreg1 == x && first->inst_imm >= 0) {
    shape = skip_forward(first->next) == t;
  } else if ((first->opcode == OP_LDLEN || first->opcode == OP_STRLEN) && first->dreg != x) {
    VexaInst* c2 = skip_forward(first->next);
    shape = c2 && c2->opcode == OP_ICOMPARE && c2->sreg1 == x && c2->sreg2 == first->dreg &&
            skip_forward(c2->next) == t;
  }
  if (!shape)
    return;
  VexaInst* shown[] = {c1, branch, first};
  trace(cfg, "\tSigned->unsigned compare optimization in BB%d on\n", bb, shown, 3);
  vexa_bblock_remove_inst(bb, c1);
  vexa_nullify_inst(c1);
  branch->opcode = OP_BR;
  branch->inst_target_bb = bbn;
  vexa_unlink_bblock(cfg, bb, target);
  vexa_unlink_bblock(cfg, bb, bbn);
  vexa_link_bblock(cfg, bb, bbn);
  t->opcode = (uint16_t)unsigned_form(t->opcode);
  vexa_merge_basic_blocks(cfg, bb, bbn);
}

}  // namespace

extern "C" void vexa_if_conversion(VexaCompile* cfg) {
  if (!(cfg->opt & VEXA_OPT_CMOV) || !cfg->bb_entry)
    return;
  bool changed = false;
  for (VexaBasicBlock* bb = cfg->bb_entry; bb;) {
    Outcome outcome = Outcome::kNext;
    if (bb->out_count == 2 && !bb->inner_branches) {
      outcome = two_armed(cfg, bb, &changed);
      if (outcome == Outcome::kTryOneArmed)
        outcome = one_armed(cfg, bb, &changed);
    }
    if (outcome != Outcome::kRestart)
      bb = bb->next_bb;
  }
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    range_check(cfg, bb);
  if (!changed)
    return;
  if (cfg->opt & VEXA_OPT_BRANCH)
    vexa_optimize_branches(cfg);
  vexa_handle_global_vregs(cfg);
  if (cfg->opt & (VEXA_OPT_CONSPROP | VEXA_OPT_COPYPROP))
    vexa_local_cprop(cfg);
  if (cfg->opt & VEXA_OPT_DEADCE)
    vexa_local_deadce(cfg);
}
