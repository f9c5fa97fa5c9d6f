// Passes over the SSA form: definition and use lists, sparse conditional
// constant propagation and SSA dead-code elimination.
//
// Constant propagation keeps one lattice state per variable (undecided,
// constant, varying; it only rises) and a table from vreg to the `iconst` it
// equals. A block worklist and a variable worklist drive the evaluation: a
// variable whose state rose has its uses evaluated again, a branch whose
// compare folded queues only the target it takes. Then definitions with a
// known constant become that constant, second operands with one become
// immediates, and decided branches become jumps, their other edge cut and the
// matching phi arguments dropped. The folding itself is the constant folder's
// (without overwriting the instruction).
//
// A vreg defined more than once (a temporary or variable in code the SSA
// walk did not rename, such as a handler) is never taken as a constant.
//
// Dead-code elimination first replaces uses of a variable that is a copy of
// another (not a phi's) variable by that variable, then removes phis, copies
// and constants whose variable nothing reads, following the chains they free.
#include <stdio.h>

#include <vector>

#include "eglib/glib.h"
#include "mini/ir/ir-services.h"
#include "mini/opt/constant-folding.h"
#include "mini/opt/ssa-support.h"

using namespace vexa_opt;

namespace {

enum { UNDECIDED = 0, CONSTANT = 1, VARYING = 2 };

void clear_def_use(VexaCompile* cfg) {
  for (int i = 0; i < cfg->var_count; i++) {
    cfg->vars[i].def = nullptr;
    cfg->vars[i].def_bb = nullptr;
    cfg->vars[i].uses = nullptr;
  }
}

void remove_use(VexaMethodVar* info, const VexaInst* ins) {
  for (auto** link = (VexaVarUsage**)&info->uses; *link; link = &(*link)->next)
    if ((*link)->inst == ins) {
      *link = (*link)->next;
      return;
    }
}

// Drops bb from target's predecessors: the matching argument of each phi at
// the head of target goes (the later ones move down), then the edge.
void cut_edge(VexaCompile* cfg, VexaBasicBlock* bb, VexaBasicBlock* target) {
  int i = 0;
  while (i < target->in_count && target->in_bb[i] != bb)
    i++;
  if (i == target->in_count)
    vexa_assertion_message(__FILE__, __LINE__, "i < target->in_count");
  for (VexaInst* phi = target->code; phi && is_phi(phi->opcode); phi = phi->next) {
    int32_t* args = phi->inst_phi_args;
    for (int j = i + 1; j < args[0]; j++)
      args[j] = args[j + 1];
    args[0]--;
  }
  vexa_unlink_bblock(cfg, bb, target);
}

struct Propagation {
  VexaCompile* cfg;
  std::vector<VexaInst*> constants;  // per vreg: the iconst it equals, or null
  std::vector<uint8_t> many_defs;    // per vreg: defined more than once
  std::vector<VexaBasicBlock*> blocks;
  std::vector<int> variables;
  std::vector<uint8_t> queued;  // per variable index

  explicit Propagation(VexaCompile* c)
      : cfg(c),
        constants((size_t)c->vreg_counter, nullptr),
        many_defs((size_t)c->vreg_counter, 0),
        queued((size_t)c->var_count, 0) {}

  VexaInst* constant_of(int vreg) const {
    return vreg >= 0 && vreg < (int)constants.size() ? constants[(size_t)vreg] : nullptr;
  }
  bool single_def(int vreg) const { return vreg >= 0 && vreg < (int)many_defs.size() && !many_defs[(size_t)vreg]; }

  void count_definitions() {
    std::vector<uint8_t> seen(many_defs.size(), 0);
    for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
      for (VexaInst* ins = bb->code; ins; ins = ins->next)
        if (ins->opcode != OP_NOP && ssa_defines(ins) && ins->dreg < (int)seen.size()) {
          if (seen[(size_t)ins->dreg])
            many_defs[(size_t)ins->dreg] = 1;
          seen[(size_t)ins->dreg] = 1;
        }
  }

  void queue_block(VexaBasicBlock* bb) {
    if (cfg->verbosity >= 2)
      printf("\tAdd BB%d to worklist\n", bb->block_number);
    if (bb->flags & BB_REACHABLE)
      return;
    bb->flags |= BB_REACHABLE;
    blocks.push_back(bb);
  }

  void set_state(VexaInst* var, int state, VexaInst* c) {
    VexaMethodVar* info = ssa_info(cfg, var);
    if (info->cpstate >= state)
      return;
    info->cpstate = state;
    if (cfg->verbosity >= 2)
      printf("\tState of R%d set to %d\n", var->dreg, state);
    if (var->dreg < (int)constants.size())
      constants[(size_t)var->dreg] = state == CONSTANT ? c : nullptr;
    if (!queued[(size_t)var->inst_c0]) {
      queued[(size_t)var->inst_c0] = 1;
      variables.push_back((int)var->inst_c0);
    }
  }

  int source_state(int reg) const {
    if (constant_of(reg))
      return CONSTANT;
    VexaInst* var = ssa_var(cfg, reg);
    return var ? ssa_info(cfg, var)->cpstate : VARYING;
  }

  void visit_phi(VexaInst* ins) {
    VexaInst* var = ssa_var(cfg, ins->dreg);
    if (!var)
      return;
    VexaInst* c = nullptr;
    for (int j = 1; j <= ins->inst_phi_args[0]; j++) {
      int arg = ins->inst_phi_args[j];
      if (arg < 0)
        continue;  // from a predecessor the walk never reached
      VexaInst* m = ssa_var(cfg, arg);
      if (!m) {
        set_state(var, VARYING, nullptr);
        return;
      }
      VexaMethodVar* mi = ssa_info(cfg, m);
      if (mi->def_bb && !(mi->def_bb->flags & BB_REACHABLE))
        continue;
      if (!mi->def || mi->cpstate == VARYING || !single_def(arg)) {
        set_state(var, VARYING, nullptr);
        return;
      }
      if (mi->cpstate == UNDECIDED)
        continue;
      VexaInst* cm = constant_of(arg);
      if (!cm)
        vexa_assertion_message(__FILE__, __LINE__, "carray [var->dreg]");
      if (!c)
        c = cm;
      if (c->opcode != OP_ICONST || cm->opcode != OP_ICONST || cm->inst_c0 != c->inst_c0) {
        set_state(var, VARYING, nullptr);
        return;
      }
    }
    if (c && ssa_info(cfg, var)->cpstate == UNDECIDED)
      set_state(var, CONSTANT, c);
  }

  void visit_jump(VexaInst* ins) {
    if (ins->opcode == OP_BR) {
      queue_block(ins->inst_target_bb);
    } else if (vexa_ir::is_cond_branch(ins->opcode)) {
      if (ins->flags & VEXA_INST_FOLDED_TAKEN) {
        queue_block(ins->inst_true_bb);
      } else if (ins->flags & VEXA_INST_FOLDED_NOT_TAKEN) {
        queue_block(ins->inst_false_bb);
      } else {
        queue_block(ins->inst_true_bb);
        queue_block(ins->inst_false_bb);
      }
    }
  }

  // The state and constant of an instruction's result.
  int evaluate(VexaInst* ins, VexaInst** c) {
    *c = nullptr;
    if (ins->opcode == OP_ICONST) {
      *c = ins;
      return CONSTANT;
    }
    int n = vexa_ir::sreg_count(ins->opcode);
    if (n == 0 || n == 3)
      return VARYING;
    int s1 = source_state(ins->sreg1);
    int s2 = n == 2 ? source_state(ins->sreg2) : CONSTANT;
    if (s1 == VARYING || s2 == VARYING)
      return VARYING;
    if (s1 != CONSTANT || s2 != CONSTANT)
      return UNDECIDED;
    if (VexaInst* held = constant_of(ins->dreg)) {
      *c = held;
      return CONSTANT;
    }
    VexaInst* folded =
        vexa_constant_fold_ins(cfg, ins, constant_of(ins->sreg1), n == 2 ? constant_of(ins->sreg2) : nullptr, false);
    // Only 32-bit integer constants are propagated.
    if (!folded || folded->opcode != OP_ICONST)
      return VARYING;
    if (cfg->verbosity >= 2) {
      printf("\t cfold -> ");
      vexa_print_ins(folded);
    }
    *c = folded;
    return CONSTANT;
  }

  void visit(VexaBasicBlock* bb, VexaInst* ins) {
    if (cfg->verbosity >= 2)
      vexa_print_ins(ins);
    if (ins->opcode == OP_NOP || !vexa_ir::is_ir_op(ins->opcode))
      return;
    if (is_phi(ins->opcode))
      return visit_phi(ins);
    if (vexa_ir::is_store_membase(ins->opcode))
      return;
    if (ins->dreg == -1 && ins->sreg1 == -1 && ins->sreg2 == -1)
      return visit_jump(ins);

    VexaInst* c = nullptr;
    int s = evaluate(ins, &c);
    if (ins->dreg >= VEXA_FIRST_VREG && vexa_ir::kind(ins->opcode, 0) != ' ' &&
        !vexa_ir::is_store_membase(ins->opcode)) {
      if (!single_def(ins->dreg)) {
        s = VARYING;
        c = nullptr;
      }
      VexaInst* var = ssa_var_of(cfg, ins->dreg);
      if (!var) {
        if (s == CONSTANT && ins->dreg < (int)constants.size()) {
          constants[(size_t)ins->dreg] = c;
        } else if (s == VARYING && constant_of(ins->dreg)) {
          constants[(size_t)ins->dreg] = nullptr;
          blocks.push_back(bb);
        }
      } else if (!ssa_excluded(var)) {
        if (s == VARYING)
          set_state(var, VARYING, nullptr);
        else if (s == CONSTANT && ssa_info(cfg, var)->cpstate == UNDECIDED)
          set_state(var, CONSTANT, c);
      }
    }

    // Jump tables: every target may be taken (they are not folded).
    if (ins->opcode == OP_SWITCH || ins->opcode == OP_JUMP_TABLE) {
      auto* table = (VexaJumpTable*)ins->inst_p0;
      if (table)
        for (int i = 0; i < table->table_size; i++)
          if (table->table[i])
            queue_block(table->table[i]);
    }

    VexaInst* next = ins->next;
    if (next && vexa_ir::is_cond_branch(next->opcode)) {
      next->flags &= (uint8_t)~(VEXA_INST_FOLDED_TAKEN | VEXA_INST_FOLDED_NOT_TAKEN);
      if (s == CONSTANT && c)
        next->flags |= c->inst_c0 ? VEXA_INST_FOLDED_TAKEN : VEXA_INST_FOLDED_NOT_TAKEN;
      visit(bb, next);
    }
  }

  void visit_block(VexaBasicBlock* bb) {
    if (!(bb->flags & BB_REACHABLE))
      vexa_assertion_message(__FILE__, __LINE__, "bb->flags & BB_REACHABLE");
    VexaInst* last = bb->last_ins;
    // A block ending in an indirect jump queues its successors too: its
    // jump table may sit elsewhere.
    bool jumps = last && (last->opcode == OP_BR || last->opcode == OP_SWITCH || vexa_ir::is_cond_branch(last->opcode));
    if (!jumps)
      for (int i = 0; i < bb->out_count; i++)
        queue_block(bb->out_bb[i]);
    if (cfg->verbosity >= 2)
      printf("\nSSA CONSPROP BB%d:\n", bb->block_number);
    for (VexaInst* ins = bb->code; ins; ins = ins->next)
      visit(bb, ins);
  }

  void drain_variables() {
    while (!variables.empty()) {
      int idx = variables.back();
      variables.pop_back();
      queued[(size_t)idx] = 0;
      for (auto* use = (VexaVarUsage*)cfg->vars[idx].uses; use; use = use->next)
        if (use->bb->flags & BB_REACHABLE)
          visit(use->bb, use->inst);
    }
  }

  void fold_branch(VexaBasicBlock* bb, VexaInst* ins) {
    bool taken = ins->flags & VEXA_INST_FOLDED_TAKEN;
    if (!taken && !(ins->flags & VEXA_INST_FOLDED_NOT_TAKEN))
      return;
    VexaBasicBlock* keep = taken ? ins->inst_true_bb : ins->inst_false_bb;
    VexaBasicBlock* drop = taken ? ins->inst_false_bb : ins->inst_true_bb;
    if (drop != keep)
      cut_edge(cfg, bb, drop);
    // The compare feeding the branch has nothing left to feed.
    if (ins->prev && vexa_ir::is_compare(ins->prev->opcode))
      vexa_nullify_inst(ins->prev);
    ins->opcode = OP_BR;
    ins->flags = 0;
    ins->inst_target_bb = keep;
    ins->data1.c = 0;
  }

  void rewrite() {
    for (VexaBasicBlock* bb = cfg->bb_entry->next_bb; bb; bb = bb->next_bb) {
      for (VexaInst* ins = bb->code; ins; ins = ins->next) {
        if (ins->opcode == OP_NOP || !vexa_ir::is_ir_op(ins->opcode))
          continue;
        if (ins->dreg == -1 && vexa_ir::is_cond_branch(ins->opcode)) {
          fold_branch(bb, ins);
          continue;
        }
        if (ins->dreg == -1 || vexa_ir::is_store_membase(ins->opcode))
          continue;
        VexaInst* c = constant_of(ins->dreg);
        if (c && vexa_ir::kind(ins->opcode, 0) == 'i' && ins->dreg >= VEXA_FIRST_VREG) {
          if (c->opcode != OP_ICONST)
            vexa_assertion_message(__FILE__, __LINE__, "carray [ins->dreg]->opcode == OP_ICONST");
          if (c == ins)
            continue;
          ins->opcode = OP_ICONST;
          ins->inst_c0 = c->inst_c0;
          ins->data1.c = 0;
          ins->sreg1 = ins->sreg2 = ins->sreg3 = -1;
          continue;
        }
        VexaInst* c2 = vexa_ir::sreg_count(ins->opcode) == 2 ? constant_of(ins->sreg2) : nullptr;
        if (c2 && !vexa_ir::is_call(ins->opcode)) {
          int imm = vexa_op_to_op_imm(ins->opcode);
          if (imm != -1) {
            ins->opcode = (uint16_t)imm;
            ins->inst_imm = c2->inst_c0;
            ins->sreg2 = -1;
          }
        }
      }
    }
  }

  void run() {
    count_definitions();
    for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
      bb->flags &= ~(uint32_t)BB_REACHABLE;
    for (int i = 0; i < cfg->var_count; i++)
      cfg->vars[i].cpstate = cfg->vars[i].def ? UNDECIDED : VARYING;
    queue_block(cfg->bb_entry);
    for (VexaBasicBlock* bb = cfg->bb_entry->next_bb; bb; bb = bb->next_bb)
      if (bb->region != 0)
        queue_block(bb);
    while (!blocks.empty()) {
      VexaBasicBlock* bb = blocks.back();
      blocks.pop_back();
      visit_block(bb);
      drain_variables();
    }
    rewrite();
  }
};

// Every use of variable v becomes a use of s.
void redirect_uses(VexaCompile* cfg, VexaMethodVar* v, int vdreg, VexaMethodVar* s, int sdreg) {
  for (auto* use = (VexaVarUsage*)v->uses; use; use = use->next) {
    VexaInst* ins = use->inst;
    bool done = false;
    for_each_source(ins, [&](int32_t* reg) {
      if (!done && *reg == vdreg) {
        *reg = sdreg;
        done = true;
      }
    });
    if (!done && vexa_ir::is_store_membase(ins->opcode) && ins->dreg == vdreg) {
      ins->dreg = sdreg;
      done = true;
    }
    if (!done) {
      if (!is_phi(ins->opcode))
        vexa_assert_not_reached();
      int i = ins->inst_phi_args[0];
      while (i > 0 && ins->inst_phi_args[i] != vdreg)
        i--;
      if (i <= 0)
        vexa_assertion_message(__FILE__, __LINE__, "i > 0");
      ins->inst_phi_args[i] = sdreg;
    }
    ssa_add_use(cfg, s, use->bb, ins);
  }
  v->uses = nullptr;
}

void propagate_copies(VexaCompile* cfg) {
  for (int i = 0; i < cfg->var_count; i++) {
    VexaInst* def = cfg->vars[i].def;
    if (!def || !is_copy(def->opcode))
      continue;
    VexaInst* src = ssa_var(cfg, def->sreg1);
    if (!src || src->inst_c0 == i)
      continue;
    VexaMethodVar* s = ssa_info(cfg, src);
    if (!s->def || is_phi(s->def->opcode))
      continue;
    redirect_uses(cfg, &cfg->vars[i], cfg->var_table[i]->dreg, s, src->dreg);
  }
  if (cfg->verbosity >= 4)
    for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
      vexa_print_bb(bb, "AFTER SSA COPYPROP");
}

bool unused(const VexaMethodVar* info) {
  auto* use = (const VexaVarUsage*)info->uses;
  return !use || (!use->next && use->inst == info->def);
}

void eliminate_dead(VexaCompile* cfg) {
  std::vector<int> work;
  for (int i = 0; i < cfg->var_count; i++)
    work.push_back(i);
  auto release = [&](VexaInst* def, int vreg) {
    if (VexaInst* m = ssa_var(cfg, vreg)) {
      remove_use(ssa_info(cfg, m), def);
      work.push_back((int)m->inst_c0);
    }
  };
  while (!work.empty()) {
    VexaMethodVar* info = &cfg->vars[work.back()];
    work.pop_back();
    VexaInst* def = info->def;
    if (!def || def->opcode == OP_NOP || !unused(info))
      continue;
    if (is_phi(def->opcode)) {
      for (int j = def->inst_phi_args[0]; j > 0; j--)
        release(def, def->inst_phi_args[j]);
    } else if (is_copy(def->opcode)) {
      release(def, def->sreg1);
    } else if (def->opcode != OP_ICONST && def->opcode != OP_I8CONST && def->opcode != OP_VZERO &&
               def->opcode != OP_XZERO) {
      continue;
    }
    vexa_nullify_inst(def);
    info->reg = -1;
  }
}

}  // namespace

extern "C" {

void vexa_ssa_create_def_use(VexaCompile* cfg) {
  if (cfg->comp_done & VEXA_COMP_SSA_DEF_USE)
    vexa_assertion_message(__FILE__, __LINE__, "!(cfg->comp_done & VEXA_COMP_SSA_DEF_USE)");
  clear_def_use(cfg);
  std::vector<uint8_t> defined((size_t)cfg->var_count, 0);
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    for (VexaInst* ins = bb->code; ins; ins = ins->next) {
      if (ins->opcode == OP_NOP)
        continue;
      for_each_source(ins, [&](int32_t* reg) {
        if (VexaInst* var = ssa_var(cfg, *reg))
          ssa_add_use(cfg, ssa_info(cfg, var), bb, ins);
      });
      if (vexa_ir::is_store_membase(ins->opcode)) {
        if (VexaInst* var = ssa_var(cfg, ins->dreg))
          ssa_add_use(cfg, ssa_info(cfg, var), bb, ins);
        continue;
      }
      if (is_phi(ins->opcode))
        for (int j = ins->inst_phi_args[0]; j > 0; j--)
          if (VexaInst* var = ssa_var(cfg, ins->inst_phi_args[j]))
            ssa_add_use(cfg, ssa_info(cfg, var), bb, ins);
      if (ssa_defines(ins))
        if (VexaInst* var = ssa_var(cfg, ins->dreg)) {
          // A second definition (in code the SSA walk did not rename) leaves
          // the variable without one: no pass may trust either.
          VexaMethodVar* info = ssa_info(cfg, var);
          uint8_t& seen = defined[(size_t)var->inst_c0];
          info->def = seen ? nullptr : ins;
          info->def_bb = seen ? nullptr : bb;
          seen = 1;
        }
    }
  }
  cfg->comp_done |= VEXA_COMP_SSA_DEF_USE;
}

void vexa_ssa_cprop(VexaCompile* cfg) {
  if (!(cfg->comp_done & VEXA_COMP_SSA_DEF_USE))
    vexa_ssa_create_def_use(cfg);
  Propagation(cfg).run();
  cfg->comp_done &= ~VEXA_COMP_SSA_DEF_USE;
  cfg->comp_done |= VEXA_COMP_REACHABILITY;
  clear_def_use(cfg);
}

void vexa_ssa_deadce(VexaCompile* cfg) {
  if (!(cfg->comp_done & VEXA_COMP_SSA))
    vexa_assertion_message(__FILE__, __LINE__, "cfg->comp_done & VEXA_COMP_SSA");
  if (!(cfg->comp_done & VEXA_COMP_SSA_DEF_USE))
    vexa_ssa_create_def_use(cfg);
  propagate_copies(cfg);
  eliminate_dead(cfg);
}

}  // extern "C"
