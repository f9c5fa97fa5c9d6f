// SSA construction and removal for a unit's variables.
//
// Construction places a phi for a variable at the iterated dominance
// frontier of the blocks that define it (only where liveness says the
// variable is live on entry: pruned SSA), then walks the dominator tree in
// preorder with an explicit stack, giving every definition after a
// variable's first its own new variable (a version, whose `reg` names the
// original) and rewriting uses to the version current on the walk; each
// block undoes its changes from a history when its subtree is done.
// Temporaries are not variables: one defined a second time on the walk gets
// a fresh vreg from there on. Volatile and address-taken variables stay out.
//
// Removal turns each phi into copies at the ends of its predecessors (or into
// one copy when all its arguments are the same), folds a copy whose source is
// used by that copy alone into the source's definition, and, when constant
// propagation recorded reachability, drops the blocks it never reached.
#include "mini/opt/ssa.h"

#include <stdio.h>

#include <algorithm>
#include <vector>

#include "eglib/glib.h"
#include "mini/ir/ir-services.h"
#include "mini/opt/dominators.h"
#include "mini/opt/liveness.h"
#include "mini/opt/pool-bitset.h"
#include "mini/opt/ssa-support.h"

using namespace vexa_opt;

namespace {

int phi_opcode(const VexaCompile* cfg, const VexaInst* var) {
  switch (var->type) {
    case STACK_R8:
    case STACK_R4:
      // R4 values live in floating-point registers too: an integer phi would
      // become an integer copy of a float register.
      return OP_FPHI;
    case STACK_VTYPE:
      return OP_VPHI;
    default:
      (void)cfg;
      return OP_PHI;
  }
}

int copy_opcode(const VexaInst* phi) {
  switch (phi->opcode) {
    case OP_FPHI:
      return phi->type == STACK_R4 ? OP_RMOVE : OP_FMOVE;
    case OP_VPHI:
      if (!phi->klass)
        vexa_assertion_message(__FILE__, __LINE__, "ins->klass");
      return OP_VMOVE;
    case OP_XPHI:
      return OP_XMOVE;
    case OP_PHI:
      return OP_MOVE;
    default:
      vexa_assert_not_reached();
  }
}

void insert_phi(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst* var) {
  VexaInst* phi = vexa_inst_new(cfg, phi_opcode(cfg, var));
  phi->type = var->type;
  phi->dreg = var->dreg;
  phi->inst_c0 = var->inst_c0;
  phi->klass = var->klass;
  auto* args = (int32_t*)vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(int32_t) * (size_t)(bb->in_count + 1)));
  args[0] = bb->in_count;
  for (int j = 1; j <= bb->in_count; j++)
    args[j] = -1;
  phi->inst_phi_args = args;
  if (bb->code)
    vexa_bblock_insert_before_ins(bb, bb->code, phi);
  else
    vexa_bblock_add_inst(bb, phi);
}

void place_phis(VexaCompile* cfg) {
  const int nvars = cfg->var_count;
  std::vector<VexaBitSet*> defined_in((size_t)nvars, nullptr);
  auto mark = [&](int idx, int dfn) {
    if (!defined_in[(size_t)idx])
      defined_in[(size_t)idx] = pool_bitset(cfg->mempool, (uint32_t)cfg->num_bblocks);
    vexa_bitset_set(defined_in[(size_t)idx], (uint32_t)dfn);
  };
  for (int i = 0; i < nvars; i++)
    if (cfg->var_table[i]->opcode == OP_ARG)
      mark(i, 0);
  for (int i = 0; i < cfg->num_bblocks; i++)
    for (VexaInst* ins = cfg->bblocks[i]->code; ins; ins = ins->next)
      if (ins->opcode != OP_NOP && ssa_defines(ins))
        if (VexaInst* var = ssa_var_of(cfg, ins->dreg))
          mark((int)var->inst_c0, i);

  const bool live = cfg->comp_done & VEXA_COMP_LIVENESS;
  for (int i = 0; i < nvars; i++) {
    VexaInst* var = cfg->var_table[i];
    VexaBitSet* defs = defined_in[(size_t)i];
    if (!defs || ssa_excluded(var) || vexa_bitset_count(defs) < 2)
      continue;
    VexaBitSet* frontier = vexa_compile_iterated_dfrontier(cfg, defs);
    if (cfg->verbosity >= 4) {
      printf("\tR%d needs PHI functions in ", var->dreg);
      vexa_bitset_print(frontier);
    }
    for_each_bit(frontier, [&](uint32_t dfn) {
      if (dfn >= (uint32_t)cfg->num_bblocks)
        return;
      VexaBasicBlock* bb = cfg->bblocks[dfn];
      if (bb == cfg->bb_exit)
        return;
      if (live && (!bb->live_in_set || !vexa_bitset_test_safe(bb->live_in_set, (uint32_t)i)))
        return;
      insert_phi(cfg, bb, var);
    });
  }
}

// The renaming walk.
struct Renamer {
  VexaCompile* cfg;
  int nvars;
  std::vector<VexaInst*> current;  // per original variable: its current version, null = itself
  std::vector<uint8_t> own_taken;  // per original variable: its own vreg holds a definition
  std::vector<int32_t> remap;      // per temporary: its new vreg, 0 = none
  std::vector<uint8_t> defined;    // per temporary: defined on the walk
  struct Undo {
    VexaInst* previous;
    int idx;
  };
  std::vector<Undo> history;

  Renamer(VexaCompile* c, int max_vars)
      : cfg(c),
        nvars(max_vars),
        current((size_t)max_vars, nullptr),
        own_taken((size_t)max_vars, 0),
        remap((size_t)c->vreg_counter, 0),
        defined((size_t)c->vreg_counter, 0) {}

  VexaInst* version(int idx) { return current[(size_t)idx] ? current[(size_t)idx] : cfg->var_table[idx]; }

  void rename_source(VexaBasicBlock* bb, VexaInst* ins, int32_t* reg) {
    VexaInst* var = ssa_var_of(cfg, *reg);
    if (var) {
      if (ssa_excluded(var) || var->inst_c0 >= nvars)
        return;
      VexaInst* v = version((int)var->inst_c0);
      *reg = v->dreg;
      ssa_add_use(cfg, ssa_info(cfg, v), bb, ins);
    } else if (*reg >= VEXA_FIRST_VREG && *reg < (int)remap.size() && remap[(size_t)*reg]) {
      *reg = remap[(size_t)*reg];
    }
  }

  void rename_definition(VexaBasicBlock* bb, VexaInst* ins) {
    VexaInst* var = ssa_var_of(cfg, ins->dreg);
    if (var && !ssa_excluded(var)) {
      int idx = (int)var->inst_c0;
      if (idx >= nvars)
        vexa_assertion_message(__FILE__, __LINE__, "idx < max_vars");
      if (var->opcode == OP_ARG)
        own_taken[(size_t)idx] = 1;  // the incoming value is the first definition
      history.push_back({current[(size_t)idx], idx});
      VexaInst* v = var;
      if (own_taken[(size_t)idx]) {
        v = vexa_compile_create_var(cfg, var->inst_vtype, OP_LOCAL);
        var = cfg->var_table[idx];  // the tables may have moved
        v->flags = var->flags;
        cfg->vars[v->inst_c0].reg = idx;
        if (cfg->verbosity >= 4)
          printf("  R%d -> R%d\n", var->dreg, v->dreg);
        ins->dreg = v->dreg;
      } else {
        own_taken[(size_t)idx] = 1;
      }
      current[(size_t)idx] = v;
      VexaMethodVar* info = ssa_info(cfg, v);
      info->def = ins;
      info->def_bb = bb;
      return;
    }
    int r = ins->dreg;
    if (var || r < VEXA_FIRST_VREG || r >= (int)defined.size())
      return;
    if (!defined[(size_t)r]) {
      defined[(size_t)r] = 1;
      return;
    }
    bool ref = cfg->vreg_is_ref && r < cfg->vreg_is_ref_len && cfg->vreg_is_ref[r];
    int fresh = ref ? vexa_alloc_ireg_ref(cfg) : vexa_alloc_preg(cfg);
    remap[(size_t)r] = fresh;
    ins->dreg = fresh;
  }

  void rename_block(VexaBasicBlock* bb) {
    if (cfg->verbosity >= 4)
      printf("\nRENAME VARS BLOCK %d:\n", bb->block_number);
    for (VexaInst* ins = bb->code; ins; ins = ins->next) {
      if (ins->opcode == OP_NOP)
        continue;
      for_each_source(ins, [&](int32_t* reg) { rename_source(bb, ins, reg); });
      if (vexa_ir::is_store_membase(ins->opcode))
        rename_source(bb, ins, &ins->dreg);
      else if (ssa_defines(ins))
        rename_definition(bb, ins);
    }
    for (int s = 0; s < bb->out_count; s++) {
      VexaBasicBlock* n = bb->out_bb[s];
      int j = 0;
      while (j < n->in_count && n->in_bb[j] != bb)
        j++;
      if (j == n->in_count)
        continue;
      for (VexaInst* phi = n->code; phi && is_phi(phi->opcode); phi = phi->next) {
        VexaInst* v = version((int)phi->inst_c0);
        phi->inst_phi_args[j + 1] = v->dreg;
        ssa_add_use(cfg, ssa_info(cfg, v), n, phi);
        if (cfg->verbosity >= 4)
          printf("\tAdd PHI R%d <- R%d to BB%d\n", phi->dreg, v->dreg, n->block_number);
      }
    }
  }

  void undo_to(size_t mark) {
    while (history.size() > mark) {
      current[(size_t)history.back().idx] = history.back().previous;
      history.pop_back();
    }
  }

  // Preorder over the dominator tree; a frame holds the children still to
  // visit and where the block's history starts.
  void run(VexaBasicBlock* entry) {
    struct Frame {
      GSList* children;
      size_t mark;
    };
    std::vector<Frame> stack;
    rename_block(entry);
    stack.push_back({(GSList*)entry->dominated, 0});
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (!top.children) {
        undo_to(top.mark);
        stack.pop_back();
        continue;
      }
      auto* child = (VexaBasicBlock*)top.children->data;
      top.children = top.children->next;
      size_t mark = history.size();
      rename_block(child);
      stack.push_back({(GSList*)child->dominated, mark});
    }
  }
};

// The renaming walk over the dominator tree below `entry`, for the unit's
// first `max_vars` variables.
void vexa_ssa_rename_vars(VexaCompile* cfg, int max_vars, VexaBasicBlock* entry) { Renamer(cfg, max_vars).run(entry); }

// Drops the blocks constant propagation did not reach.
void unlink_unreachable(VexaCompile* cfg) {
  if (cfg->verbosity >= 2)
    printf("\nUNLINK UNUSED BBLOCKS:\n");
  for (VexaBasicBlock* bb = cfg->bb_entry; bb && bb->next_bb;) {
    if (!(bb->next_bb->flags & BB_REACHABLE))
      bb->next_bb = bb->next_bb->next_bb;
    else
      bb = bb->next_bb;
  }
  for (int i = 1; i < cfg->num_bblocks; i++) {
    VexaBasicBlock* bb = cfg->bblocks[i];
    if (bb->flags & BB_REACHABLE)
      continue;
    while (bb->in_count)
      vexa_unlink_bblock(cfg, bb->in_bb[0], bb);
    while (bb->out_count)
      vexa_unlink_bblock(cfg, bb, bb->out_bb[0]);
    if (cfg->verbosity >= 2)
      printf("\tUnlinked BB%d\n", bb->block_number);
  }
}

// Whether `ins` reads or writes `reg` (phi arguments included).
bool touches(VexaInst* ins, int reg) {
  bool found = ssa_defines(ins) && ins->dreg == reg;
  for_each_source(ins, [&](int32_t* r) { found |= *r == reg; });
  if (is_phi(ins->opcode) && ins->inst_phi_args)
    for (int j = 1; j <= ins->inst_phi_args[0]; j++)
      found |= ins->inst_phi_args[j] == reg;
  int op = ins->opcode;
  bool store = vexa_ir::is_ir_op(op) && (vexa_ir::is_store_membase(op) || vexa_ir::is_store_memindex(op));
  return found || (store && ins->dreg == reg);
}

// The copy `d <- s` for the phi of `join` arrives from `pred`. When pred is
// the header of a loop that leaves only into join, the copy at pred's end
// would run on every pass of that loop. It runs once instead at the end of
// the loop's only entering block, which goes nowhere but the header, when
// the loop neither reads nor writes d, does not define s, and no phi of
// join reads d: then d holds s on every way from there into join, and no
// other way from there needs d. Answers the block the copy goes to.
VexaBasicBlock* copy_block(VexaCompile* cfg, VexaBasicBlock* join, VexaBasicBlock* pred, int d, int s) {
  if (!(cfg->comp_done & VEXA_COMP_LOOPS) || !pred->loop_blocks || pred->out_count < 2)
    return pred;
  std::vector<VexaBasicBlock*> loop;
  for (auto* l = (GList*)pred->loop_blocks; l; l = l->next)
    loop.push_back((VexaBasicBlock*)l->data);
  auto inside = [&](VexaBasicBlock* b) { return std::find(loop.begin(), loop.end(), b) != loop.end(); };
  if (inside(join))
    return pred;
  VexaBasicBlock* entry = nullptr;
  for (int i = 0; i < pred->in_count; i++) {
    VexaBasicBlock* p = pred->in_bb[i];
    if (inside(p))
      continue;
    if (entry && entry != p)
      return pred;
    entry = p;
  }
  if (!entry || entry->out_count != 1 || entry->region != pred->region || entry == cfg->bb_entry)
    return pred;
  for (VexaBasicBlock* b : loop) {
    for (int i = 0; i < b->out_count; i++)
      if (!inside(b->out_bb[i]) && b->out_bb[i] != join)
        return pred;
    for (VexaInst* ins = b->code; ins; ins = ins->next)
      if (touches(ins, d) || (ssa_defines(ins) && ins->dreg == s))
        return pred;
  }
  // Join's phis, and those already turned into copies or dropped.
  for (VexaInst* ins = join->code; ins && (is_phi(ins->opcode) || is_copy(ins->opcode) || ins->opcode == OP_NOP);
       ins = ins->next)
    if (touches(ins, d) && !(is_phi(ins->opcode) && ins->dreg == d))
      return pred;
  return entry;
}

void remove_phi(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst* phi) {
  const int32_t* args = phi->inst_phi_args;
  if (args[0] != bb->in_count)
    vexa_assertion_message(__FILE__, __LINE__, "ins->inst_phi_args [0] == bb->in_count");
  int op = copy_opcode(phi);
  bool same = bb->in_count > 1;
  for (int j = 2; same && j <= bb->in_count; j++)
    same = args[j] == args[1];
  if (same) {
    phi->opcode = (uint16_t)op;
    phi->sreg1 = args[1];
    phi->inst_phi_args = nullptr;
    return;
  }
  for (int j = 0; j < bb->in_count; j++) {
    int arg = args[j + 1];
    if (arg == phi->dreg || arg < 0)
      continue;
    if (cfg->verbosity >= 4)
      printf("\tADD R%d <- R%d in BB%d\n", phi->dreg, arg, bb->in_bb[j]->block_number);
    VexaInst* copy = vexa_inst_new(cfg, op);
    copy->type = phi->type;
    copy->klass = phi->klass;
    copy->dreg = phi->dreg;
    copy->sreg1 = arg;
    vexa_add_ins_to_end(copy_block(cfg, bb, bb->in_bb[j], phi->dreg, arg), copy);
  }
  vexa_nullify_inst(phi);
}

// Whether `ins` reads `reg` (a source, or a store's base address).
bool reads(VexaInst* ins, int reg) {
  bool found = false;
  for_each_source(ins, [&](int32_t* r) { found |= *r == reg; });
  int op = ins->opcode;
  bool store = vexa_ir::is_ir_op(op) && (vexa_ir::is_store_membase(op) || vexa_ir::is_store_memindex(op));
  return found || (store && ins->dreg == reg);
}

// How many instructions read each vreg.
std::vector<int> count_reads(VexaCompile* cfg) {
  std::vector<int> count((size_t)cfg->vreg_counter + 1, 0);
  auto tally = [&](int reg) {
    if (reg >= 0 && (size_t)reg < count.size())
      count[(size_t)reg]++;
  };
  for (int i = 0; i < cfg->num_bblocks; i++)
    for (VexaInst* ins = cfg->bblocks[i]->code; ins; ins = ins->next) {
      for_each_source(ins, [&](int32_t* r) { tally(*r); });
      int op = ins->opcode;
      if (vexa_ir::is_ir_op(op) && (vexa_ir::is_store_membase(op) || vexa_ir::is_store_memindex(op)))
        tally(ins->dreg);
    }
  return count;
}

// How far back from a copy its source's definition is looked for.
constexpr int kCopyLookBack = 16;

// `d <- move s`, with s a version that only this copy reads, defined a few
// instructions before in the same block by an instruction that neither calls
// nor writes a hard register, and d neither read nor written in between: the
// definition writes d itself and the copy goes. Without this, every variable
// a loop updates costs a copy per iteration (its new version copied back for
// the phi) and the version a register or a stack slot of its own. Both are
// SSA variables, so no handler reads d while the copy is pending.
bool fold_copy(VexaCompile* cfg, VexaInst* move, const std::vector<int>& read_count) {
  int d = move->dreg, s = move->sreg1;
  if (d < VEXA_FIRST_VREG || s < VEXA_FIRST_VREG || d == s || (size_t)s >= read_count.size() ||
      read_count[(size_t)s] != 1 || !ssa_var(cfg, d) || !ssa_var(cfg, s))
    return false;
  int steps = 0;
  for (VexaInst* p = move->prev; p && steps < kCopyLookBack; p = p->prev, steps++) {
    if (ssa_defines(p) && p->dreg == s) {
      if (vexa_ir::is_call(p->opcode) || is_phi(p->opcode))
        return false;
      if (cfg->verbosity >= 4)
        printf("COALESCE: R%d -> R%d\n", s, d);
      p->dreg = d;
      vexa_nullify_inst(move);
      return true;
    }
    if (reads(p, d) || (ssa_defines(p) && p->dreg == d) || !vexa_ir::is_ir_op(p->opcode))
      return false;
  }
  return false;
}

void fold_copies(VexaCompile* cfg) {
  std::vector<int> read_count = count_reads(cfg);
  for (int i = 0; i < cfg->num_bblocks; i++)
    for (VexaInst* ins = cfg->bblocks[i]->code; ins; ins = ins->next)
      if (ins->opcode == OP_MOVE)
        fold_copy(cfg, ins, read_count);
}

}  // namespace

extern "C" {

void vexa_ssa_compute(VexaCompile* cfg) {
  if (cfg->comp_done & VEXA_COMP_SSA)
    vexa_assertion_message(__FILE__, __LINE__, "!(cfg->comp_done & VEXA_COMP_SSA)");
  if (cfg->disable_ssa)
    vexa_assertion_message(__FILE__, __LINE__, "!cfg->disable_ssa");
  if (cfg->verbosity >= 4)
    printf("\nCOMPUTE SSA %d (R%d-)\n\n", cfg->var_count, cfg->vreg_counter);
  if (!(cfg->comp_done & VEXA_COMP_LIVENESS))
    vexa_analyze_liveness(cfg);
  vexa_compile_dominator_info(cfg, VEXA_COMP_DOM | VEXA_COMP_IDOM | VEXA_COMP_DFRONTIER);
  for (int i = 0; i < cfg->var_count; i++) {
    cfg->vars[i].def = nullptr;
    cfg->vars[i].def_bb = nullptr;
    cfg->vars[i].uses = nullptr;
  }
  place_phis(cfg);
  vexa_ssa_rename_vars(cfg, cfg->var_count, cfg->bb_entry);
  if (cfg->verbosity >= 4)
    printf("\nEND COMPUTE SSA.\n");
  cfg->comp_done |= VEXA_COMP_SSA | VEXA_COMP_SSA_DEF_USE;
}

void vexa_ssa_remove(VexaCompile* cfg) {
  if (!(cfg->comp_done & VEXA_COMP_SSA))
    vexa_assertion_message(__FILE__, __LINE__, "cfg->comp_done & VEXA_COMP_SSA");
  for (int i = 0; i < cfg->num_bblocks; i++) {
    VexaBasicBlock* bb = cfg->bblocks[i];
    if (cfg->verbosity >= 4)
      printf("\nREMOVE SSA %d:\n", bb->block_number);
    for (VexaInst* ins = bb->code; ins; ins = ins->next)
      if (is_phi(ins->opcode))
        remove_phi(cfg, bb, ins);
    if (cfg->verbosity >= 4)
      vexa_print_bb(bb, "AFTER REMOVE SSA:");
  }
  // Versions are not merged back wholesale (a version's range may overlap
  // another's once copies were propagated); only copies that end a version's
  // short life right where it was made are folded.
  fold_copies(cfg);
  for (int i = 0; i < cfg->var_count; i++)
    cfg->vars[i].reg = -1;
  if (cfg->comp_done & VEXA_COMP_REACHABILITY)
    unlink_unreachable(cfg);
  cfg->comp_done &= ~(VEXA_COMP_SSA | VEXA_COMP_LIVENESS | VEXA_COMP_REACHABILITY);
}

}  // extern "C"
