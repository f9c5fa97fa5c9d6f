// Branch optimisation: repeated passes over the block chain that remove
// blocks which only jump elsewhere, drop unreachable fall-through blocks,
// turn conditional branches with one successor (or an outcome the folder
// decided) into plain branches, remove branches to the next block, thread
// branches whose target is itself a branch, merge a block into its only
// predecessor and move the out-of-line target of a conditional branch (a
// throw block) to the end of the method. Code inside exception clauses is
// never touched. A pass that changed something is followed by another, up to
// a limit that bounds graphs whose rewrites could cycle.
//
// The exception-target shortcut lets the code generator jump straight to a
// catch handler of the same method instead of throwing, when the handler
// ignores the exception object.
#include "mini/opt/branch-opts.h"

#include <stdio.h>

#include <utility>

#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"
#include "mini/ir/ir-services.h"
#include "utils/suspend-policy.h"

namespace {

constexpr int kPassLimit = 1000;
constexpr int kPollEvery = 1000;

bool is_int_cond_branch(int op) {
  return (op >= OP_LBEQ && op <= OP_LBLT_UN) || (op >= OP_IBEQ && op <= OP_IBLT_UN);
}
bool in_clause(VexaBasicBlock* bb) { return bb->region != -1; }
bool in_try(VexaBasicBlock* bb) { return in_clause(bb) && (bb->region & VEXA_REGION_KIND_MASK) == VEXA_REGION_TRY; }

// A conditional branch that became a plain branch leaves its compare without
// a reader: the compare goes too (only the flag-setting forms that read no
// memory).
void drop_compare_before(VexaInst* branch) {
  VexaInst* c = vexa_inst_prev_real(branch);
  if (c && vexa_ir::is_compare(c->opcode) &&
      c->dreg == -1)
    vexa_nullify_inst(c);
}

void make_br(VexaInst* branch, VexaBasicBlock* target) {
  drop_compare_before(branch);
  branch->opcode = OP_BR;
  branch->flags &= (uint8_t)~(VEXA_INST_FOLDED_TAKEN | VEXA_INST_FOLDED_NOT_TAKEN);
  branch->inst_target_bb = target;
}

// Removes `bb` (the block after `prev`) when it holds nothing but a jump;
// true when it did. `bb` is nullified then, which ends the caller's walk.
bool remove_block_if_useless(VexaCompile* cfg, VexaBasicBlock* bb, VexaBasicBlock* prev) {
  if (bb->known_useful)
    return false;
  VexaBasicBlock* target = nullptr;
  for (VexaInst* ins = bb->code; ins; ins = ins->next) {
    switch (ins->opcode) {
      case OP_NOP:
      case OP_IL_SEQ_POINT:
        break;
      case OP_BR:
        target = ins->inst_target_bb;
        break;
      default:
        bb->known_useful = 1;
        return false;
    }
  }
  if (!target) {
    if (bb->out_count == 1 && bb->out_bb[0] == bb->next_bb)
      target = bb->next_bb;
    else
      return false;
  }
  if (prev->last_ins && prev->last_ins->opcode == OP_SWITCH)
    return false;  // bb is the switch's default case
  if (prev == cfg->bb_entry && target != bb->next_bb)
    return false;
  if (in_try(prev) || target == bb)
    return false;

  if (cfg->verbosity > 1)
    printf("remove_block_if_useless, removed BB%d\n", bb->block_number);
  while (bb->in_count) {
    VexaBasicBlock* pred = bb->in_bb[0];
    vexa_unlink_bblock(cfg, pred, bb);
    vexa_link_bblock(cfg, pred, target);
    replace_out_block_in_code(pred, bb, target);
  }
  vexa_unlink_bblock(cfg, bb, target);
  if (prev != cfg->bb_entry && prev->region == bb->region &&
      !(prev->last_ins && vexa_ir::is_block_terminator(prev->last_ins->opcode))) {
    if (vexa_bblocks_linked(prev, target)) {
      VexaInst* br = vexa_inst_new(cfg, OP_BR);
      br->inst_target_bb = target;
      br->cil_code = prev->cil_code;
      vexa_bblock_add_inst(prev, br);
    }
  }
  prev->next_bb = bb->next_bb;
  vexa_nullify_bblock(bb);
  return true;
}

// Drops bb's next block from the chain when nothing reaches it.
void remove_unreachable_next(VexaCompile* cfg, VexaBasicBlock* bb) {
  VexaBasicBlock* next = bb->next_bb;
  if (!next || next->in_count != 0 || next == cfg->bb_exit || next->region != -1)
    return;
  if (cfg->verbosity > 2)
    printf("nullify block triggered %d\n", next->block_number);
  bb->next_bb = next->next_bb;
  while (next->out_count)
    vexa_unlink_bblock(cfg, next, next->out_bb[0]);
  vexa_nullify_bblock(next);
}

// The target of `target`'s leading `br` when it lies in `region`, else null.
VexaBasicBlock* branch_through(VexaBasicBlock* target, int region) {
  if (target->region != region)
    return nullptr;
  VexaInst* first = vexa_inst_first_real(target->code);
  if (!first || first->opcode != OP_BR || !first->inst_target_bb || first->inst_target_bb->region != region)
    return nullptr;
  // A block that only jumps to itself is an empty loop: nothing to thread.
  return first->inst_target_bb == target ? nullptr : first->inst_target_bb;
}

// Moves `block` from its place in the chain to the end; a fall-through it
// had becomes an explicit branch.
void move_to_end(VexaCompile* cfg, VexaBasicBlock* block) {
  VexaBasicBlock* before = cfg->bb_entry;
  while (before && before->next_bb != block)
    before = before->next_bb;
  if (!before)
    return;
  VexaBasicBlock* former_next = block->next_bb;
  before->next_bb = former_next;
  VexaBasicBlock* last = before;
  while (last->next_bb)
    last = last->next_bb;
  last->next_bb = block;
  block->next_bb = nullptr;
  if (!former_next)
    return;
  VexaInst* end = block->last_ins;
  int op = end ? (int)end->opcode : (int)OP_NOP;
  if (op == OP_BR || vexa_ir::is_cond_branch(op) || op == OP_BR_REG || op == OP_NOT_REACHED)
    return;
  VexaInst* br = vexa_inst_new(cfg, OP_BR);
  br->inst_target_bb = former_next;
  vexa_bblock_add_inst(block, br);
  vexa_link_bblock(cfg, block, former_next);
}

// The steps of one block; true when the graph changed.
bool optimize_block(VexaCompile* cfg, VexaBasicBlock* bb, VexaBasicBlock* prev, bool* walk_ended) {
  if (remove_block_if_useless(cfg, bb, prev)) {
    *walk_ended = true;
    return true;
  }
  remove_unreachable_next(cfg, bb);

  bool changed = false;
  VexaInst* last = bb->last_ins;
  if (bb->out_count == 1) {
    VexaBasicBlock* bbn = bb->out_bb[0];
    if (last && vexa_ir::is_cond_branch(last->opcode)) {
      if (cfg->verbosity > 2)
        printf("cond branch removal triggered in %d %d\n", bb->block_number, bb->out_count);
      make_br(last, last->inst_true_bb);
      changed = true;
    }
    if (bbn == bb->next_bb && bbn->region == bb->region) {
      if (last && last->opcode == OP_BR && !bbn->out_of_line) {
        if (cfg->verbosity > 2)
          printf("br removal triggered %d -> %d\n", bb->block_number, bbn->block_number);
        vexa_nullify_inst(last);
        changed = true;
      }
      if (bbn->in_count == 1 && !bb->inner_branches && bbn != cfg->bb_exit) {
        if (cfg->verbosity > 2)
          printf("block merge triggered %d -> %d\n", bb->block_number, bbn->block_number);
        vexa_merge_basic_blocks(cfg, bb, bbn);
        return true;
      }
      remove_unreachable_next(cfg, bb);
      return changed;
    }
    last = bb->last_ins;
    if (last && last->opcode == OP_BR) {
      VexaBasicBlock* v = last->inst_target_bb;
      if (VexaBasicBlock* g = v ? branch_through(v, bb->region) : nullptr) {
        if (cfg->verbosity > 2)
          printf("branch to branch triggered %d -> %d -> %d\n", bb->block_number, v->block_number, g->block_number);
        vexa_unlink_bblock(cfg, bb, v);
        vexa_link_bblock(cfg, bb, g);
        last->inst_target_bb = g;
        return true;
      }
    }
    return changed;
  }

  if (bb->out_count != 2 || !last || !is_int_cond_branch(last->opcode))
    return changed;

  // An outcome the constant folder decided.
  VexaBasicBlock *taken = nullptr, *untaken = nullptr;
  if (last->flags & VEXA_INST_FOLDED_TAKEN) {
    taken = last->inst_true_bb;
    untaken = last->inst_false_bb;
  } else if (last->flags & VEXA_INST_FOLDED_NOT_TAKEN) {
    taken = last->inst_false_bb;
    untaken = last->inst_true_bb;
  }
  if (taken) {
    make_br(last, taken);
    if (!bb->inner_branches && untaken && untaken != taken)
      vexa_unlink_bblock(cfg, bb, untaken);
    return true;
  }

  // A target that only jumps on: branch to where it jumps.
  for (int side = 0; side < 2; side++) {
    VexaBasicBlock*& target = side == 0 ? last->inst_true_bb : last->inst_false_bb;
    VexaBasicBlock* g = target ? branch_through(target, bb->region) : nullptr;
    if (!g)
      continue;
    if (cfg->verbosity > 2)
      printf("cbranch%d to branch triggered %d -> (%d) %d (0x%02x)\n", side + 1, bb->block_number,
             target->block_number, g->block_number, vexa_inst_first_real(target->code)->opcode);
    vexa_unlink_bblock(cfg, bb, last->inst_true_bb);
    vexa_unlink_bblock(cfg, bb, last->inst_false_bb);
    target = g;
    vexa_link_bblock(cfg, bb, last->inst_true_bb);
    vexa_link_bblock(cfg, bb, last->inst_false_bb);
    return true;
  }

  VexaBasicBlock* bbn = last->inst_false_bb;
  if (!bbn || bbn->region != bb->region)
    return changed;
  if (bbn->in_count == 1 && cfg->allow_inner_branches && bbn != cfg->bb_exit && !bb->inner_branches &&
      !bbn->out_of_line && !vexa_bblocks_linked(bbn, bb)) {
    if (bbn->in_bb[0] != bb)
      vexa_assertion_message(__FILE__, __LINE__, "bbn->in_bb [0] == bb");
    if (cfg->verbosity > 2)
      printf("merge false branch target triggered BB%d -> BB%d\n", bb->block_number, bbn->block_number);
    // The edge to the true target leaves for the merge and comes back after.
    VexaBasicBlock* true_bb = last->inst_true_bb;
    vexa_unlink_bblock(cfg, bb, true_bb);
    vexa_merge_basic_blocks(cfg, bb, bbn);
    vexa_link_bblock(cfg, bb, true_bb);
    return true;
  }
  if (bbn->out_of_line && !cfg->no_out_of_line_moves) {
    last->opcode = (uint16_t)vexa_reverse_branch_op(last->opcode);
    std::swap(last->inst_true_bb, last->inst_false_bb);
    move_to_end(cfg, last->inst_true_bb);
    if (cfg->verbosity > 2)
      printf("cbranch to throw block triggered %d.\n", bb->block_number);
  }
  return changed;
}

// One walk over the chain; true when it changed the graph.
bool optimize_pass(VexaCompile* cfg) {
  bool changed = false;
  int visited = 0;
  VexaBasicBlock* prev = cfg->bb_entry;
  for (VexaBasicBlock* bb = prev->next_bb; bb; prev = bb, bb = bb->next_bb) {
    if (++visited % kPollEvery == 0 && vexa_threads_polling_required())
      vexa_threads_state_poll();
    if (in_clause(bb))
      continue;
    bool walk_ended = false;
    changed |= optimize_block(cfg, bb, prev, &walk_ended);
    if (walk_ended)
      break;
  }
  return changed;
}

}  // namespace

extern "C" {

int vexa_branch_opt_pass_limit(int num_bblocks) {
  return num_bblocks > kPassLimit ? 2 * num_bblocks : kPassLimit;
}

void vexa_optimize_branches(VexaCompile* cfg) {
  if (!cfg->bb_entry)
    return;
  int limit = vexa_branch_opt_pass_limit(cfg->num_bblocks);
  for (int pass = 0; pass < limit; pass++)
    if (!optimize_pass(cfg))
      break;
}

}  // extern "C"

namespace {

// Whether the handler, or a later block of its region, reads the exception
// object.
bool handler_uses_exception(VexaBasicBlock* handler) {
  if (handler->flags & BB_EXCEPTION_OBJECT_USED)
    return true;
  for (VexaBasicBlock* b = handler->next_bb; b; b = b->next_bb)
    if (b->region == handler->region && (b->flags & BB_EXCEPTION_OBJECT_USED))
      return true;
  return false;
}

}  // namespace

extern "C" VexaInst* vexa_branch_optimize_exception_target(VexaCompile* cfg, VexaBasicBlock* bb,
                                                            const char* exception_name) {
  if (!(cfg->opt & VEXA_OPT_EXCEPTION) || !in_try(bb) || !cfg->header)
    return nullptr;
  // The clause is the one the block's region names: an inlined block carries
  // the callee's IL offsets, which say nothing about this method's clauses.
  int index = VEXA_REGION_CLAUSE_INDEX(bb->region);
  if (index < 0 || index >= (int)cfg->header->num_clauses || !cfg->header->clauses)
    return nullptr;
  const VexaExceptionClause& clause = cfg->header->clauses[index];
  if (clause.flags != VEXA_EXCEPTION_CLAUSE_NONE || !clause.data.catch_class)
    return nullptr;
  if (clause.handler_offset >= (uint32_t)cfg->block_at_il_offset_len || !cfg->block_at_il_offset)
    return nullptr;
  VexaBasicBlock* handler = cfg->block_at_il_offset[clause.handler_offset];
  if (!handler || !(handler->flags & BB_EXCEPTION_OBJECT_UNUSED) || handler_uses_exception(handler))
    return nullptr;
  VexaImage* corlib = vexa_get_corlib();
  VexaClass* exception = corlib ? vexa_class_load_from_name(corlib, "System", exception_name) : nullptr;
  if (!exception || !vexa_class_is_assignable_from_internal(clause.data.catch_class, exception))
    return nullptr;
  if (cfg->verbosity > 2)
    printf("found exception to optimize - returning branch to BB%d (%s) (instead of throw) for method %s\n",
           handler->block_number, exception_name, cfg->method ? vexa_method_get_name(cfg->method) : "?");
  VexaInst* br = vexa_inst_new(cfg, OP_BR);
  br->data1.many_bb = (VexaBasicBlock**)vexa_mempool_alloc0(cfg->mempool, 2 * sizeof(VexaBasicBlock*));
  br->inst_true_bb = handler;
  return br;
}
