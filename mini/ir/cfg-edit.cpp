// Editing the control-flow graph: instruction lists, edges, merging a block
// into its only predecessor, splicing an emitted sequence in place of one
// instruction, and rewriting branch targets.
//
// Edges are kept in both directions, each block at most once per array. The
// edge arrays grow by doubling (capacity beside the count), so linking n
// edges costs O(n) pool memory; a block with many targets (a switch) links
// them all at once through vexa_link_bblock_many, which drops duplicates with
// one hash set instead of a scan per edge.
#include <string.h>

#include <unordered_set>
#include <vector>

#include "eglib/glib.h"
#include "utils/assert-text.h"
#include "mini/ir/ir-services.h"

namespace {

using vexa_ir::is_block_terminator;
using vexa_ir::is_cond_branch;

// Linear scan, used where arrays are expected to be short; with a count of 0 the array is not
// read, so a null one is fine.
bool contains(VexaBasicBlock** arr, int32_t count, VexaBasicBlock* bb) {
  for (int32_t i = 0; i < count; i++)
    if (arr[i] == bb)
      return true;
  return false;
}

// Appends one edge, first making room for `reserve` entries so that a caller can write the
// remaining ones directly. It does not look for duplicates; the callers must have ruled them out.
void append_edge(VexaCompile* cfg, VexaBasicBlock**& arr, int32_t& count, int32_t& capacity, VexaBasicBlock* bb,
                 int32_t reserve = 1) {
  if (count + reserve > capacity) {
    // Starts at 4 and doubles until the request fits: an empty array asked for 10 entries goes 4,
    // 8, 16. The 64-bit arithmetic keeps the doubling from overflowing before the assert checks
    // the byte size against INT32_MAX.
    int64_t n = capacity ? capacity : 4;
    while (n < (int64_t)count + reserve)
      n *= 2;
    vexa_assert(n <= INT32_MAX / (int64_t)sizeof(void*));
    auto* grown = (VexaBasicBlock**)vexa_mempool_alloc(cfg->mempool, (uint32_t)(n * (int64_t)sizeof(void*)));
    if (count)
      memcpy(grown, arr, (size_t)count * sizeof(void*));
    // The old array is not freed here; it stays in the pool. A pointer to it taken before the call
    // no longer sees new edges.
    arr = grown;
    capacity = (int32_t)n;
  }
  arr[count++] = bb;
}

// Removes every `bb` from the array, keeping the order of the others; the
// edge must occur exactly once.
void remove_edge(VexaBasicBlock** arr, int32_t& count, VexaBasicBlock* bb, const char* condition) {
  // An absent edge is a silent no-op, so unlinking two blocks that are not linked does nothing.
  if (!contains(arr, count, bb))
    return;
  int32_t pos = 0;
  for (int32_t i = 0; i < count; i++)
    if (arr[i] != bb)
      arr[pos++] = arr[i];
  // With 3 entries and one match, two survive and pos is 2, as required. Two matches would leave
  // pos at 1 and trip the assertion, which means the once-per-array rule was already broken.
  if (pos != count - 1)
    vexa_assertion_message(__FILE__, __LINE__, condition);
  count--;
}

void set_jump_table_targets(VexaJumpTable* table, VexaBasicBlock* orig, VexaBasicBlock* repl) {
  if (!table)
    return;
  for (int32_t i = 0; i < table->table_size; i++)
    if (table->table[i] == orig)
      table->table[i] = repl;
}

// The jump table an instruction carries, or null.
VexaJumpTable* jump_table_of(VexaInst* ins) {
  // The meaning of inst_p0 depends on the opcode, so it is read as a table only for these opcodes
  // and, for OP_AOTCONST, only when inst_c1 marks a switch patch.
  if (ins->opcode == OP_SWITCH || ins->opcode == OP_JUMP_TABLE)
    return (VexaJumpTable*)ins->inst_p0;
  if (ins->opcode == OP_AOTCONST && ins->inst_c1 == VEXA_PATCH_INFO_SWITCH)
    return (VexaJumpTable*)ins->inst_p0;
  return nullptr;
}

}  // namespace

extern "C" {

// Clears only the block's own fields. Neighbours' edge arrays and the next_bb chain must be
// detached beforehand, or they keep pointing here. The capacities are zeroed with the arrays
// because append_edge would otherwise see room and write through null.
void vexa_nullify_bblock(VexaBasicBlock* bb) {
  bb->in_count = bb->out_count = 0;
  bb->in_bb = bb->out_bb = nullptr;
  bb->in_capacity = bb->out_capacity = 0;
  bb->next_bb = nullptr;
  bb->code = bb->last_ins = nullptr;
  bb->cil_code = nullptr;
}

// A null `at` means the front of the block. last_ins changes only when the block was empty, since
// otherwise something still follows the new instruction.
void vexa_bblock_insert_before_ins(VexaBasicBlock* bb, VexaInst* at, VexaInst* ins) {
  if (!at) {
    ins->prev = nullptr;
    ins->next = bb->code;
    if (bb->code)
      bb->code->prev = ins;
    bb->code = ins;
    if (!bb->last_ins)
      bb->last_ins = ins;
    return;
  }
  ins->prev = at->prev;
  ins->next = at;
  if (at->prev)
    at->prev->next = ins;
  else
    bb->code = ins;
  at->prev = ins;
}

// A null `at` again means the front, not the end, so a caller can pass the predecessor of a
// block's first instruction unchanged.
void vexa_bblock_insert_after_ins(VexaBasicBlock* bb, VexaInst* at, VexaInst* ins) {
  if (!at) {
    vexa_bblock_insert_before_ins(bb, nullptr, ins);
    return;
  }
  ins->prev = at;
  ins->next = at->next;
  if (at->next)
    at->next->prev = ins;
  else
    bb->last_ins = ins;
  at->next = ins;
}

// Adds at the end of the block's straight-line part: if the block ends in a branch or switch, the
// instruction goes in front of it, so that it still runs before control leaves.
void vexa_add_ins_to_end(VexaBasicBlock* bb, VexaInst* ins) {
  VexaInst* last = bb->last_ins;
  if (!last) {
    vexa_bblock_add_inst(bb, ins);
    return;
  }
  int op = last->opcode;
  if (op == OP_BR || op == OP_BR_REG || op == OP_SWITCH || vexa_ir::is_cil_cond_branch(op)) {
    vexa_bblock_insert_before_ins(bb, last, ins);
  } else if (is_cond_branch(op)) {
    // Keep the compare next to the branch that reads its flags.
    VexaInst* prev = last->prev;
    vexa_bblock_insert_before_ins(bb, prev && vexa_ir::is_compare(prev->opcode) ? prev : last, ins);
  } else {
    vexa_bblock_add_inst(bb, ins);
  }
}

// Safe to call repeatedly: an existing edge is not added twice. When the successor entry exists,
// the predecessor side is still checked and filled in if absent.
void vexa_link_bblock(VexaCompile* cfg, VexaBasicBlock* from, VexaBasicBlock* to) {
  if (!contains(from->out_bb, from->out_count, to)) {
    append_edge(cfg, from->out_bb, from->out_count, from->out_capacity, to);
    // Edges are symmetric: a missing successor entry means a missing
    // predecessor entry, so the predecessor side needs no scan.
    append_edge(cfg, to->in_bb, to->in_count, to->in_capacity, from);
    return;
  }
  if (!contains(to->in_bb, to->in_count, from))
    append_edge(cfg, to->in_bb, to->in_count, to->in_capacity, from);
}

// Links `from` to each of `targets` (a switch's table), each distinct target once.
void vexa_link_bblock_many(VexaCompile* cfg, VexaBasicBlock* from, VexaBasicBlock** targets, int32_t count) {
  // Seeding the set with the current successors makes one insert test cover both edges that
  // already exist and repeats within `targets`. Existing A with targets A, B, B, C leaves only B
  // and C fresh.
  std::unordered_set<VexaBasicBlock*> seen(from->out_bb, from->out_bb + from->out_count);
  std::vector<VexaBasicBlock*> fresh;
  for (int32_t i = 0; i < count; i++)
    if (seen.insert(targets[i]).second)
      fresh.push_back(targets[i]);
  if (fresh.empty())
    return;
  // One allocation for all the new successors.
  append_edge(cfg, from->out_bb, from->out_count, from->out_capacity, fresh[0], (int32_t)fresh.size());
  // append_edge above reserved space for the whole batch, so these writes need no capacity check.
  for (size_t i = 1; i < fresh.size(); i++)
    from->out_bb[from->out_count++] = fresh[i];
  for (VexaBasicBlock* to : fresh)
    append_edge(cfg, to->in_bb, to->in_count, to->in_capacity, from);
}

void vexa_unlink_bblock(VexaCompile* cfg, VexaBasicBlock* from, VexaBasicBlock* to) {
  (void)cfg;
  remove_edge(from->out_bb, from->out_count, to, "pos == from->out_count - 1");
  remove_edge(to->in_bb, to->in_count, from, "pos == to->in_count - 1");
}

void vexa_unlink_bblock_out_edges(VexaCompile* cfg, VexaBasicBlock* from) {
  (void)cfg;
  // Only the successors' in_bb arrays shrink in this loop, so indexing out_bb stays valid, even
  // for a block that branches to itself. The successor count is reset afterwards in one step.
  for (int32_t i = 0; i < from->out_count; i++)
    remove_edge(from->out_bb[i]->in_bb, from->out_bb[i]->in_count, from, "pos == to->in_count - 1");
  from->out_count = 0;
}

int vexa_bblocks_linked(VexaBasicBlock* bb1, VexaBasicBlock* bb2) { return contains(bb1->out_bb, bb1->out_count, bb2); }

// Rewrites branch operands and jump table entries only. The edge arrays are untouched, so the
// caller has to relink the blocks to match.
void replace_out_block_in_code(VexaBasicBlock* bb, VexaBasicBlock* orig, VexaBasicBlock* repl) {
  for (VexaInst* ins = bb->code; ins; ins = ins->next) {
    if (ins->opcode == OP_BR || ins->opcode == OP_CALL_HANDLER) {
      if (ins->inst_target_bb == orig)
        ins->inst_target_bb = repl;
    } else if (is_cond_branch(ins->opcode)) {
      if (ins->inst_true_bb == orig)
        ins->inst_true_bb = repl;
      if (ins->inst_false_bb == orig)
        ins->inst_false_bb = repl;
    } else {
      set_jump_table_targets(jump_table_of(ins), orig, repl);
    }
  }
}

// Appends bbn's code to bb and empties bbn. The order matters: edges move first, then bb's own
// branches to bbn are neutralised, then the instruction lists are joined, and bbn is cleared last
// because its fields are read until then.
void vexa_merge_basic_blocks(VexaCompile* cfg, VexaBasicBlock* bb, VexaBasicBlock* bbn) {
  if (!(bb->out_count == 1 && bbn->in_count == 1 && bb->out_bb[0] == bbn && bbn->in_bb[0] == bb))
    vexa_assertion_message(__FILE__, __LINE__,
                           "bb->out_count == 1 && bbn->in_count == 1 && bb->out_bb [0] == bbn && bbn->in_bb [0] == bb");

  bb->has_array_access |= bbn->has_array_access;
  bb->inner_branches |= bbn->inner_branches;

  vexa_unlink_bblock(cfg, bb, bbn);
  // bb has no successors left after the unlink, so it takes over exactly bbn's. If bbn loops back
  // to bb, this creates an edge from bb to itself.
  for (int32_t i = 0; i < bbn->out_count; i++)
    vexa_link_bblock(cfg, bb, bbn->out_bb[i]);
  // Each unlink shifts the array down, so entry 0 is always the next edge to remove.
  while (bbn->out_count)
    vexa_unlink_bblock(cfg, bbn, bbn->out_bb[0]);

  // Runs before the lists are joined and before bbn's holds_* flags are merged in, so it sees only
  // bb's own instructions. Handler calls and jump tables coming from bbn keep their targets.
  for (VexaInst* ins = bb->code; ins; ins = ins->next) {
    if (bb->holds_call_handler && ins->opcode == OP_CALL_HANDLER) {
      if (ins->inst_target_bb != bbn)
        vexa_assertion_message(__FILE__, __LINE__, "inst->inst_target_bb == bbn");
      vexa_nullify_inst(ins);
    }
    if (bb->holds_jump_table) {
      if (VexaJumpTable* table = jump_table_of(ins)) {
        // Null entries are accepted, because an earlier merge may have cleared them. The rest must
        // name bbn, the sole successor, and are cleared so that no table refers to the emptied
        // block.
        for (int32_t i = 0; i < table->table_size; i++) {
          if (table->table[i] && table->table[i] != bbn)
            vexa_assertion_message(__FILE__, __LINE__, "table->table [i] == bbn");
          table->table[i] = nullptr;
        }
      }
    }
  }

  if (VexaInst* last = bb->last_ins) {
    if (last->opcode == OP_SWITCH || last->opcode == OP_BR || last->opcode == OP_BR_REG) {
      vexa_nullify_inst(last);
    } else if (is_cond_branch(last->opcode)) {
      if (last->inst_false_bb != bbn)
        vexa_assertion_message(__FILE__, __LINE__, "bb->last_ins->inst_false_bb == bbn");
      last->inst_false_bb = nullptr;
      bb->inner_branches = 1;
    }
  }

  bb->holds_call_handler |= bbn->holds_call_handler;
  bb->holds_jump_table |= bbn->holds_jump_table;
  if (bbn->code) {
    if (bb->last_ins) {
      bb->last_ins->next = bbn->code;
      bbn->code->prev = bb->last_ins;
    } else {
      bb->code = bbn->code;
    }
    bb->last_ins = bbn->last_ins;
  }

  // Drop bbn from the chain.
  VexaBasicBlock* prev = nullptr;
  // bbn need not directly follow bb in the chain, so its chain predecessor has to be searched for.
  // Its next_bb must be read before the block is nullified.
  for (VexaBasicBlock* b = cfg->bb_entry; b; b = b->next_bb) {
    if (b->next_bb == bbn) {
      prev = b;
      break;
    }
  }
  if (bb->next_bb == bbn)
    prev = bb;
  if (prev)
    prev->next_bb = bbn->next_bb;
  vexa_nullify_bblock(bbn);

  VexaInst* last = bb->last_ins;
  // bbn may have fallen through to a block that does not follow bb. With the chain bb, X, bbn, Y
  // and bbn falling into Y, bb is now followed by X, so an explicit branch to Y is needed.
  if (last && bb->out_count == 1 && bb->out_bb[0] != bb->next_bb && !is_block_terminator(last->opcode)) {
    VexaInst* br = vexa_inst_new(cfg, OP_BR);
    br->inst_target_bb = bb->out_bb[0];
    vexa_bblock_add_inst(bb, br);
  }
}

// Replaces `ins` with the blocks from first_bb to last_bb. `prev` receives the last instruction
// before the remaining code if a single block was spliced in, which may be null, and always null
// if bb was split.
void vexa_replace_ins(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst* ins, VexaInst** prev, VexaBasicBlock* first_bb,
                      VexaBasicBlock* last_bb) {
  VexaInst* next = ins->next;
  if (next && next->opcode == OP_NOP) {
    vexa_bblock_remove_inst(bb, next);
    // Removing the NOP changes ins->next, so it is read again; both paths below join the new code
    // to `next`.
    next = ins->next;
  }

  // A single block needs no new control flow: its instructions are joined between the neighbours
  // of `ins`, and bb keeps its own edges. Empty code simply closes the gap.
  if (first_bb == last_bb) {
    while (first_bb->out_count)
      vexa_unlink_bblock(cfg, first_bb, first_bb->out_bb[0]);
    VexaInst* before = ins->prev;
    if (first_bb->code) {
      first_bb->code->prev = before;
      if (before)
        before->next = first_bb->code;
      else
        bb->code = first_bb->code;
      first_bb->last_ins->next = next;
      if (next)
        next->prev = first_bb->last_ins;
      else
        bb->last_ins = first_bb->last_ins;
      *prev = first_bb->last_ins;
    } else {
      if (before)
        before->next = next;
      else
        bb->code = next;
      if (next)
        next->prev = before;
      else
        bb->last_ins = before;
      *prev = before;
    }
    bb->has_array_access |= first_bb->has_array_access;
    return;
  }

  // The emitted blocks take the place of code in bb, so they must belong to the same exception
  // region and IL position.
  for (VexaBasicBlock* b = first_bb; b; b = b->next_bb) {
    b->region = bb->region;
    b->il_start = bb->il_start;
    if (b == last_bb)
      break;
  }

  // The instructions after ins move to the end of last_bb.
  if (next) {
    next->prev = last_bb->last_ins;
    if (last_bb->last_ins)
      last_bb->last_ins->next = next;
    else
      last_bb->code = next;
    // bb->last_ins still names the end of the tail here; it is overwritten further down, so this
    // move has to come first.
    last_bb->last_ins = bb->last_ins;
  }
  last_bb->has_array_access |= bb->has_array_access;
  // The tail carries bb's terminator, so last_bb needs bb's successors. They are copied before
  // bb's out edges are dropped below.
  for (int32_t i = 0; i < bb->out_count; i++)
    vexa_link_bblock(cfg, last_bb, bb->out_bb[i]);

  // bb ends with first_bb's instructions in place of ins.
  VexaInst* before = ins->prev;
  if (first_bb->code) {
    first_bb->code->prev = before;
    if (before)
      before->next = first_bb->code;
    else
      bb->code = first_bb->code;
    bb->last_ins = first_bb->last_ins;
  } else {
    if (before)
      before->next = nullptr;
    else
      bb->code = nullptr;
    bb->last_ins = before;
  }
  bb->has_array_access |= first_bb->has_array_access;

  // bb now ends where first_bb ended, so it exchanges its old successors for first_bb's. first_bb
  // is then unlinked, so its successors no longer list it as a predecessor.
  while (bb->out_count)
    vexa_unlink_bblock(cfg, bb, bb->out_bb[0]);
  for (int32_t i = 0; i < first_bb->out_count; i++)
    vexa_link_bblock(cfg, bb, first_bb->out_bb[i]);
  while (first_bb->out_count)
    vexa_unlink_bblock(cfg, first_bb, first_bb->out_bb[0]);

  // last_bb must take bb's old follower before bb->next_bb is overwritten. For bb, N and emitted
  // blocks F, M, L the chain becomes bb, M, L, N; F drops out because its code now sits in bb.
  last_bb->next_bb = bb->next_bb;
  bb->next_bb = first_bb->next_bb;
  *prev = nullptr;
}

}  // extern "C"
