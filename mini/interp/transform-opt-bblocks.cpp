// Block optimisation: a branch to a block that only branches on is sent to
// the final target; blocks no path reaches are removed (their IL offsets
// map to the block after them); a block whose only predecessor is the block
// before it, which has no other successor, is merged into it.
#include <vector>

#include "mini/interp/interp-opcodes.h"
#include "mini/interp/transform-opt.h"

namespace {

bool is_root(const InterpIrBlock* bb) { return bb->flags & (INTERP_BB_EH_BLOCK | INTERP_BB_PATCHPOINT_DATA); }

InterpIrInst* first_real(InterpIrBlock* bb) {
  InterpIrInst* ins = bb->first_ins;
  if (ins && (ins->opcode == VINT_NOP || ins->opcode == VINT_IL_SEQ_POINT)) ins = vint::next_real(ins);
  return ins;
}

InterpIrInst* last_real(InterpIrBlock* bb) {
  InterpIrInst* ins = bb->last_ins;
  if (ins && (ins->opcode == VINT_NOP || ins->opcode == VINT_IL_SEQ_POINT)) ins = vint::prev_real(ins);
  return ins;
}

// Predecessors whose last instruction branches to a block that starts with
// `br` branch to that `br`'s target instead.
bool propagate_branch_targets(TransformContext* td) {
  bool changed = false;
  for (InterpIrBlock* bb = td->entry_bb; bb; bb = bb->next_bb) {
    if (is_root(bb)) continue;
    InterpIrInst* first = first_real(bb);
    if (!first || first->opcode != VINT_BR) continue;
    InterpIrBlock* target = first->info.target_bb;
    if (target == bb) continue;
    for (int i = 0; i < bb->in_count;) {
      InterpIrBlock* pred = bb->in_bb[i];
      InterpIrInst* last = last_real(pred);
      if (!last || last->info.target_bb != bb || !(last->opcode == VINT_BR || vint::is_conditional_branch(last->opcode))) {
        i++;
        continue;
      }
      // A conditional branch also falls through: when that is into this
      // block too, the edge stays.
      bool keeps_edge = last->opcode != VINT_BR && pred->next_bb == bb;
      last->info.target_bb = target;
      if (!keeps_edge) interp_unlink_bblocks(pred, bb);
      interp_link_bblocks(td, pred, target);
      changed = true;
      if (keeps_edge) i++;
    }
  }
  return changed;
}

void mark_reachable(InterpIrBlock* root, std::vector<InterpIrBlock*>& work) {
  if (root->flags & INTERP_BB_REACHABLE) return;
  root->flags |= INTERP_BB_REACHABLE;
  work.push_back(root);
  while (!work.empty()) {
    InterpIrBlock* bb = work.back();
    work.pop_back();
    for (int i = 0; i < bb->out_count; i++) {
      InterpIrBlock* next = bb->out_bb[i];
      if (next->flags & INTERP_BB_REACHABLE) continue;
      next->flags |= INTERP_BB_REACHABLE;
      work.push_back(next);
    }
  }
}

void remap_il_offsets(TransformContext* td, InterpIrBlock* from, InterpIrBlock* to) {
  for (int i = 0; i < td->code_size; i++)
    if (td->offset_to_bb[i] == from) td->offset_to_bb[i] = to;
}

void remove_block(TransformContext* td, InterpIrBlock* prev, InterpIrBlock* bb) {
  for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next)
    if (ins->opcode == VINT_LDLOCA_S && td->vars[ins->sregs[0]].indirects > 0) td->vars[ins->sregs[0]].indirects--;
  while (bb->out_count) interp_unlink_bblocks(bb, bb->out_bb[0]);
  while (bb->in_count) interp_unlink_bblocks(bb->in_bb[0], bb);
  remap_il_offsets(td, bb, bb->next_bb ? bb->next_bb : prev);
  prev->next_bb = bb->next_bb;
  bb->flags |= INTERP_BB_DEAD;
}

bool can_merge(InterpIrBlock* prev, InterpIrBlock* bb) {
  if (is_root(bb) || bb->in_count != 1 || bb->in_bb[0] != prev || prev->out_count != 1 || prev->out_bb[0] != bb)
    return false;
  InterpIrInst* last = last_real(prev);
  // Only a trailing `br` to it (or a fall into it) may end the predecessor.
  return !last || !vint::is_branch_like(last->opcode) || (last->opcode == VINT_BR && last->info.target_bb == bb) ||
         last->opcode == VINT_SWITCH;
}

void merge_into(TransformContext* td, InterpIrBlock* prev, InterpIrBlock* bb) {
  InterpIrInst* last = last_real(prev);
  if (last && (last->opcode == VINT_BR || last->opcode == VINT_SWITCH)) interp_clear_ins(td, last);
  interp_unlink_bblocks(prev, bb);
  if (bb->first_ins) {
    if (prev->last_ins) {
      prev->last_ins->next = bb->first_ins;
      bb->first_ins->prev = prev->last_ins;
    } else {
      prev->first_ins = bb->first_ins;
    }
    prev->last_ins = bb->last_ins;
  }
  while (bb->out_count) {
    InterpIrBlock* succ = bb->out_bb[0];
    interp_unlink_bblocks(bb, succ);
    interp_link_bblocks(td, prev, succ);
  }
  remap_il_offsets(td, bb, prev);
  prev->next_bb = bb->next_bb;
  bb->first_ins = bb->last_ins = nullptr;
  bb->flags |= INTERP_BB_DEAD;
}

}  // namespace

extern "C" bool interp_optimize_bblocks(TransformContext* td) {
  bool changed = propagate_branch_targets(td);
  for (InterpIrBlock* bb = td->entry_bb; bb; bb = bb->next_bb) bb->flags &= ~INTERP_BB_REACHABLE;
  std::vector<InterpIrBlock*> work;
  mark_reachable(td->entry_bb, work);
  for (InterpIrBlock* bb = td->entry_bb; bb; bb = bb->next_bb)
    if (is_root(bb)) mark_reachable(bb, work);
  InterpIrBlock* prev = td->entry_bb;
  while (InterpIrBlock* bb = prev->next_bb) {
    if (!(bb->flags & INTERP_BB_REACHABLE)) {
      remove_block(td, prev, bb);
      changed = true;
    } else if (can_merge(prev, bb)) {
      merge_into(td, prev, bb);
      changed = true;
    } else {
      prev = bb;
    }
  }
  return changed;
}
