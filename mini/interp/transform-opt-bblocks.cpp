// Block optimisation: a predecessor that jumps to a block holding only a
// conditional branch on a variable it has just set gets its own copy of the
// branch (which propagation may then fold); a branch to a block that only
// branches on is sent to the final target; blocks no path reaches are removed (their IL offsets
// map to the block after them); a block whose only predecessor is the block
// before it, which has no other successor, is merged into it.
#include <vector>

#include "eglib/glib.h"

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

bool takes_target(int opcode) {
  return opcode == VINT_BR || opcode == VINT_LEAVE_CHECK || opcode == VINT_CALL_HANDLER ||
         vint::is_conditional_branch(opcode);
}

// Whether `pred` still reaches `bb` once its branches to `bb` are gone: it
// falls through into it, or a switch of its names it.
bool still_reaches(InterpIrBlock* pred, InterpIrBlock* bb) {
  InterpIrInst* last = last_real(pred);
  bool unconditional = last && (last->opcode == VINT_BR || last->opcode == VINT_LEAVE_CHECK);
  if (pred->next_bb == bb && !unconditional) return true;
  for (InterpIrInst* ins = pred->first_ins; ins; ins = ins->next) {
    if (ins->opcode != VINT_SWITCH) continue;
    for (int i = 0; i < static_cast<int>(vint_read32(ins->data)); i++)
      if (ins->info.target_bb_table[i] == bb) return true;
  }
  return false;
}

// Branches (`br`, conditional branches, `leave` and the `call_handler` of a
// finally run on the way out) to a block that starts with `br` go to that
// `br`'s target instead. The block itself may be where a leave ends or where
// a handler starts: it stays (it is a root), so that an exception resuming
// there or a frame entering at its IL offset still finds it.
bool propagate_branch_targets(TransformContext* td) {
  bool changed = false;
  for (InterpIrBlock* bb = td->entry_bb; bb; bb = bb->next_bb) {
    InterpIrInst* first = first_real(bb);
    if (!first || first->opcode != VINT_BR) continue;
    InterpIrBlock* target = first->info.target_bb;
    if (target == bb) continue;
    for (int i = 0; i < bb->in_count;) {
      InterpIrBlock* pred = bb->in_bb[i];
      bool moved = false;
      for (InterpIrInst* ins = pred->first_ins; ins; ins = ins->next)
        if (takes_target(ins->opcode) && ins->info.target_bb == bb) {
          ins->info.target_bb = target;
          moved = true;
        }
      if (!moved) {
        i++;
        continue;
      }
      if (td->verbose_level) vexaeg_g_print("Propagated target bb BB%d into BB%d\n", target->index, pred->index);
      bool keeps_edge = still_reaches(pred, bb);
      if (!keeps_edge) interp_unlink_bblocks(pred, bb);
      interp_link_bblocks(td, pred, target);
      changed = true;
      if (keeps_edge) i++;
    }
  }
  return changed;
}

bool is_compare(int opcode) { return opcode >= VINT_CEQ_I4 && opcode <= VINT_CLT_UN_R8; }
bool is_compare_branch(int opcode) { return opcode >= VINT_BEQ_I4 && opcode <= VINT_BLT_UN_R8; }
bool is_zero_test(int opcode) { return opcode >= VINT_BRFALSE_I4 && opcode <= VINT_BRTRUE_I8; }
bool is_i4_constant(int opcode) { return opcode >= VINT_LDC_I4_M1 && opcode <= VINT_LDC_I4; }

// The variables a block's leading conditional branch decides on, when the
// block is only that branch (possibly after a 32-bit constant and a
// comparison with it); none otherwise.
std::vector<int> condition_vars(InterpIrBlock* bb) {
  InterpIrInst* first = first_real(bb);
  if (!first) return {};
  if (vint::is_conditional_branch(first->opcode)) {
    if (first->opcode >= VINT_BEQ_I4) return {first->sregs[0], first->sregs[1]};
    return {first->sregs[0]};
  }
  if (!is_i4_constant(first->opcode)) return {};
  int constant = first->dreg;
  auto other = [constant](const InterpIrInst* ins) {
    if (ins->sregs[0] == constant && ins->sregs[1] != constant) return ins->sregs[1];
    if (ins->sregs[1] == constant && ins->sregs[0] != constant) return ins->sregs[0];
    return -1;
  };
  // A safepoint may stand before the branch.
  auto next = [](InterpIrInst* ins) {
    ins = vint::next_real(ins);
    while (ins && ins->opcode == VINT_SAFEPOINT) ins = vint::next_real(ins);
    return ins;
  };
  InterpIrInst* second = next(first);
  if (!second) return {};
  if (is_compare_branch(second->opcode) && other(second) >= 0) return {other(second)};
  if (!is_compare(second->opcode) || other(second) < 0) return {};
  InterpIrInst* third = next(second);
  if (!third || !is_zero_test(third->opcode) || third->sregs[0] != second->dreg) return {};
  return {other(second)};
}

// Whether one of the predecessor's last five instructions defines one of
// the variables: then its copy of the branch is likely to fold.
bool defines_late(InterpIrBlock* pred, const std::vector<int>& vars) {
  int seen = 0;
  for (InterpIrInst* ins = last_real(pred); ins && seen < 5; ins = vint::prev_real(ins), seen++) {
    if (!vexa_interp_op_dregs[ins->opcode]) continue;
    for (int v : vars)
      if (ins->dreg == v) return true;
  }
  return false;
}

InterpIrInst* copy_ins(TransformContext* td, InterpIrBlock* into, const InterpIrInst* from) {
  int len = vexa_interp_oplen[from->opcode];
  InterpIrInst* ins = interp_new_ins(td, from->opcode, len);
  ins->il_offset = from->il_offset;
  ins->flags = from->flags;
  ins->dreg = from->dreg;
  for (int i = 0; i < 3; i++) ins->sregs[i] = from->sregs[i];
  ins->info = from->info;
  for (int i = 0; i + 1 < len; i++) ins->data[i] = from->data[i];
  ins->prev = into->last_ins;
  if (into->last_ins)
    into->last_ins->next = ins;
  else
    into->first_ins = ins;
  into->last_ins = ins;
  return ins;
}

// A predecessor that jumps to `bb` gets its own copy of `bb`'s branch (and
// the constant and comparison before it), falling through into a new block
// that jumps on to where `bb` falls through.
void thread_into(TransformContext* td, InterpIrBlock* pred, InterpIrBlock* bb) {
  interp_clear_ins(td, last_real(pred));
  InterpIrInst* branch = nullptr;
  for (InterpIrInst* ins = first_real(bb); ins; ins = vint::next_real(ins)) branch = copy_ins(td, pred, ins);
  InterpIrBlock* after = interp_alloc_bb(td);
  after->il_offset = bb->il_offset;
  after->stack_height = 0;
  after->next_bb = pred->next_bb;
  pred->next_bb = after;
  InterpIrInst* jump = interp_new_ins(td, VINT_BR, vexa_interp_oplen[VINT_BR]);
  jump->il_offset = branch->il_offset;
  jump->info.target_bb = bb->next_bb;
  after->first_ins = after->last_ins = jump;
  interp_unlink_bblocks(pred, bb);
  interp_link_bblocks(td, pred, branch->info.target_bb);
  interp_link_bblocks(td, pred, after);
  interp_link_bblocks(td, after, bb->next_bb);
}

bool thread_branches(TransformContext* td) {
  bool changed = false;
  for (InterpIrBlock* bb = td->entry_bb; bb; bb = bb->next_bb) {
    if (is_root(bb) || !bb->next_bb) continue;
    std::vector<int> vars = condition_vars(bb);
    if (vars.empty()) continue;
    for (bool moved = true; moved;) {
      moved = false;
      for (int i = 0; i < bb->in_count; i++) {
        InterpIrBlock* pred = bb->in_bb[i];
        InterpIrInst* last = last_real(pred);
        if (pred == bb || !last || last->opcode != VINT_BR || last->info.target_bb != bb || !defines_late(pred, vars))
          continue;
        thread_into(td, pred, bb);
        if (td->verbose_level)
          vexaeg_g_print("Moved cond branch BB%d into BB%d, new BB%d\n", bb->index, pred->index, pred->next_bb->index);
        changed = moved = true;
        break;
      }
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
  bool changed = thread_branches(td);
  changed |= propagate_branch_targets(td);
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
