// The basic-block splitter.
//
// The method starts as one live block covering the whole code. Walking the
// instructions, every branch target and every instruction after a branch,
// return or throw starts a block (bb_split cuts the block that contains the
// offset in two). Blocks form a list in code order and a red-black tree by
// start offset, so a block is found from a nearby hint or in logarithmic
// time. Exception clauses add blocks at try, handler and filter starts and
// ends; handlers and filters are live by definition. Liveness then spreads
// from the live blocks along the successor lists; what it does not reach is
// dead code.
#include "metadata/image/basic-blocks.h"

#include "metadata/image/opcodes.h"
#include "utils/little-endian.h"

namespace {

// The list head never changes, because a cut keeps the lower half in the existing block; the tree
// root does move, through rotations. The method is used only for error messages.
struct Splitter {
  VexaSimpleBasicBlock* first;
  VexaSimpleBasicBlock* root;
  VexaMethod* method;
  VexaError* error;
};

// Half-open, so a boundary offset belongs to the later block: of 0-4 and 4-9, offset 4 is in the
// second. The offset equal to the code size is in no block.
bool contains(const VexaSimpleBasicBlock* bb, int offset) {
  return bb->start <= offset && offset < bb->end;
}

// A node's child on one side (0 left, 1 right): the mirrored cases of the
// tree share one piece of code, with the side as a parameter.
VexaSimpleBasicBlock*& child(VexaSimpleBasicBlock* bb, int side) {
  return side ? bb->right : bb->left;
}

// Rotates x down to side `side` (0: a left rotation, 1: a right one): its
// child on the other side takes its place.
void rotate(Splitter* s, VexaSimpleBasicBlock* x, int side) {
  VexaSimpleBasicBlock* y = child(x, !side);
  child(x, !side) = child(y, side);
  if (child(y, side))
    child(y, side)->parent = x;
  y->parent = x->parent;
  if (!x->parent)
    s->root = y;
  else if (x == child(x->parent, side))
    child(x->parent, side) = y;
  else
    child(x->parent, !side) = y;
  child(y, side) = x;
  x->parent = y;
}

bool is_red(const VexaSimpleBasicBlock* bb) {
  return bb && bb->colour == 0;
}

void tree_insert(Splitter* s, VexaSimpleBasicBlock* node) {
  VexaSimpleBasicBlock* parent = nullptr;
  VexaSimpleBasicBlock* cur = s->root;
  while (cur) {
    parent = cur;
    // Equal starts do not arise: bb_split returns the existing block when one already starts at
    // the offset.
    cur = node->start < cur->start ? cur->left : cur->right;
  }
  node->parent = parent;
  node->left = node->right = nullptr;
  node->colour = 0;
  if (!parent)
    s->root = node;
  else if (node->start < parent->start)
    parent->left = node;
  else
    parent->right = node;

  while (is_red(node->parent)) {
    VexaSimpleBasicBlock* p = node->parent;
    VexaSimpleBasicBlock* g = p->parent;  // exists: the root is black
    const int side = p == g->left ? 0 : 1;  // p's side under g
    VexaSimpleBasicBlock* uncle = child(g, !side);
    if (is_red(uncle)) {
      p->colour = 1;
      uncle->colour = 1;
      g->colour = 0;
      node = g;
      continue;
    }
    // Inner grandchild: one rotation turns it into the outer case, which the recolouring and the
    // rotation at g below then finish.
    if (node == child(p, !side)) {
      node = p;
      rotate(s, node, side);
      p = node->parent;
    }
    p->colour = 1;
    g->colour = 0;
    rotate(s, g, !side);
  }
  s->root->colour = 1;
}

VexaSimpleBasicBlock* find_block(Splitter* s, VexaSimpleBasicBlock* hint, int offset) {
  if (hint && contains(hint, offset))
    return hint;
  if (hint && hint->next && contains(hint->next, offset))
    return hint->next;
  VexaSimpleBasicBlock* cur = s->root;
  while (cur) {
    if (contains(cur, offset))
      return cur;
    cur = offset < cur->start ? cur->left : cur->right;
  }
  return nullptr;
}

// Returns the block starting at offset, cutting one if needed: 0-20 cut at 8 becomes 0-8 and 8-20.
// link_blocks takes effect only when a cut happens; an existing block's edges stay as they are, so
// callers add or remove edges themselves. The offset is 64-bit so that a target outside the int
// range is rejected rather than narrowed into a valid one.
VexaSimpleBasicBlock* bb_split(Splitter* s, VexaSimpleBasicBlock* hint, int64_t offset, bool link_blocks) {
  VexaSimpleBasicBlock* bb = nullptr;
  if (offset >= 0 && offset <= INT32_MAX)
    bb = find_block(s, hint, (int)offset);
  if (!bb) {
    vexa_error_set_not_verifiable(s->error, s->method, "Invalid instruction target %x", (unsigned)offset);
    return nullptr;
  }
  if (bb->start == offset)
    return bb;

  auto* split = vexaeg_new0(VexaSimpleBasicBlock, 1);
  split->start = (int)offset;
  split->end = bb->end;
  split->next = bb->next;
  // The old successors come from the end of the block, so they go with the upper half. That half
  // starts dead even when cut from a live block; mark_live settles its final state.
  split->out_bb = bb->out_bb;
  split->dead = 1;

  bb->end = (int)offset;
  bb->next = split;
  bb->out_bb = link_blocks ? vexaeg_g_slist_prepend(nullptr, split) : nullptr;
  tree_insert(s, split);
  return split;
}

void add_successor(VexaSimpleBasicBlock* bb, VexaSimpleBasicBlock* target) {
  if (!vexaeg_g_slist_find(bb->out_bb, target))
    bb->out_bb = vexaeg_g_slist_prepend(bb->out_bb, target);
}

bool is_block_end_without_fallthrough(int value) {
  return value == CEE_RET || value == CEE_THROW || value == CEE_ENDFINALLY || value == CEE_RETHROW ||
         value == CEE_VEXA_RETHROW;
}

bool walk_code(Splitter* s, const uint8_t* code, uint32_t code_size) {
  const uint8_t* start = code;
  const uint8_t* end = code + code_size;
  const uint8_t* ip = code;
  VexaSimpleBasicBlock* bb = s->first;

  while (ip < end) {
    int cli_addr = (int)(ip - start);
    int value = -1;
    int size = vexa_opcode_value_and_size(&ip, end, &value);
    if (size < 0) {
      vexa_error_set_not_verifiable(s->error, s->method, "Invalid instruction %x", *ip);
      return false;
    }
    // Targets seen earlier may have cut the code ahead, so step forward to the block that holds
    // this instruction. Blocks cover the code without gaps, so one is found.
    while (bb && !contains(bb, cli_addr))
      bb = bb->next;
    vexa_assert(bb);

    const uint8_t* next_ip = ip + size;
    bool code_follows = next_ip < end;
    int next_addr = cli_addr + size;
    const VexaOpcode* op = &vexa_opcodes[value];

    switch (op->argument) {
    case VexaInlineNone:
    case VexaInlineMethod:
      if ((op->argument == VexaInlineNone && is_block_end_without_fallthrough(value)) ||
          (op->argument == VexaInlineMethod && value == CEE_JMP)) {
        if (code_follows) {
          VexaSimpleBasicBlock* next = bb_split(s, bb, next_addr, false);
          if (!next)
            return false;
          // An earlier forward branch may have cut here with a fall-through edge. With a ret at 7
          // and a branch to 8 seen before it, the edge from this block to 8 must go, or dead code
          // after the return could count as live.
          bb->out_bb = vexaeg_g_slist_remove(bb->out_bb, next);
          bb = next;
        }
      }
      break;
    case VexaInlineBrTarget:
    case VexaShortInlineBrTarget: {
      int32_t disp = op->argument == VexaInlineBrTarget ? (int32_t)vexa_read32(next_ip - 4) : (int8_t)next_ip[-1];
      // Displacements count from the next instruction: a two-byte branch at 4 with displacement -6
      // gives 6 - 6 = 0.
      int64_t target = (int64_t)next_addr + disp;
      VexaSimpleBasicBlock* tgt = bb_split(s, bb, target, true);
      if (!tgt)
        return false;
      // A backward branch into its own block ends up in the upper half. For block 0-20, a branch
      // at 10 to 4 gives 0-4 and 4-20, and the edges added below belong to 4-20.
      if (target < cli_addr && tgt->start > bb->start)
        bb = tgt;
      VexaSimpleBasicBlock* next = nullptr;
      if (code_follows) {
        next = bb_split(s, bb, next_addr, op->flow_type != VEXA_FLOW_BRANCH);
        if (!next)
          return false;
      }
      add_successor(bb, tgt);
      // An unconditional branch does not fall through, so an edge left by an earlier cut is
      // removed. When it targets the very next instruction, that edge is the branch itself and
      // stays.
      if (op->flow_type == VEXA_FLOW_BRANCH && next && next != tgt) {
        bb->out_bb = vexaeg_g_slist_remove(bb->out_bb, next);
        bb = next;
      }
      break;
    }
    case VexaInlineSwitch: {
      // Opcodes with values from 0x100 take two bytes. The operands are a count, then that many
      // 32-bit displacements from the end of the whole instruction: a one-byte switch at 2 with
      // two entries is 13 bytes long, so base is 15 and an entry of 5 leads to 20.
      const uint8_t* operands = ip + (value >= 0x100 ? 2 : 1);
      uint32_t n = vexa_read32(operands);
      int64_t base = next_addr;
      if (base < (int64_t)code_size) {
        VexaSimpleBasicBlock* fall = bb_split(s, bb, base, true);
        if (!fall)
          return false;
        add_successor(bb, fall);
      }
      for (uint32_t i = 0; i < n; i++) {
        int64_t target = base + (int32_t)vexa_read32(operands + 4 + 4 * (size_t)i);
        if (target < 0 || target >= (int64_t)code_size) {
          vexa_error_set_not_verifiable(s->error, s->method, "Invalid switch instruction %x", cli_addr);
          return false;
        }
        VexaSimpleBasicBlock* tgt = bb_split(s, bb, target, true);
        if (!tgt)
          return false;
        add_successor(bb, tgt);
      }
      break;
    }
    default:
      break;
    }
    ip = next_ip;
  }
  if (ip != end) {
    vexa_error_set_not_verifiable(s->error, s->method, "Invalid last instruction");
    return false;
  }
  return true;
}

bool split_clauses(Splitter* s, const VexaMethodHeader* header) {
  for (uint32_t i = 0; i < header->num_clauses; i++) {
    const VexaExceptionClause* clause = &header->clauses[i];
    // A try block is entered by falling into it, so this cut is linked; handlers and filters are
    // entered by exception handling, so the cuts at their starts are not.
    if (!bb_split(s, s->first, clause->try_offset, true))
      return false;
    VexaSimpleBasicBlock* handler = bb_split(s, s->first, clause->handler_offset, false);
    if (!handler)
      return false;
    handler->dead = 0;
    if (clause->flags == VEXA_EXCEPTION_CLAUSE_FILTER) {
      VexaSimpleBasicBlock* filter = bb_split(s, s->first, clause->data.filter_offset, false);
      if (!filter)
        return false;
      filter->dead = 0;
    }
    // Added in 64 bits so that the sum cannot wrap. A region ending exactly at the code size has
    // nothing after it, so no cut is made.
    uint64_t try_end = (uint64_t)clause->try_offset + clause->try_len;
    if (try_end < header->code_size && !bb_split(s, s->first, (int64_t)try_end, false))
      return false;
    uint64_t handler_end = (uint64_t)clause->handler_offset + clause->handler_len;
    if (handler_end < header->code_size && !bb_split(s, s->first, (int64_t)handler_end, false))
      return false;
  }
  return true;
}

void mark_live(VexaSimpleBasicBlock* first) {
  GSList* work = nullptr;
  for (VexaSimpleBasicBlock* bb = first; bb; bb = bb->next)
    if (!bb->dead)
      work = vexaeg_g_slist_prepend(work, bb);
  while (work) {
    auto* bb = static_cast<VexaSimpleBasicBlock*>(work->data);
    work = vexaeg_g_slist_delete_link(work, work);
    bb->dead = 0;
    for (GSList* l = bb->out_bb; l; l = l->next) {
      auto* succ = static_cast<VexaSimpleBasicBlock*>(l->data);
      if (succ->dead) {
        // Cleared before queuing, so a block is not queued twice and loops in the control flow
        // come to an end.
        succ->dead = 0;
        work = vexaeg_g_slist_prepend(work, succ);
      }
    }
  }
}

}  // namespace

// On success the caller owns the returned chain and releases it with vexa_basic_block_free. On
// failure the error is set, the partly built chain is freed and the result is null.
VexaSimpleBasicBlock* vexa_basic_block_split(VexaMethod* method, VexaError* error, VexaMethodHeader* header) {
  auto* first = vexaeg_new0(VexaSimpleBasicBlock, 1);
  first->start = 0;
  first->end = (int)header->code_size;
  first->colour = 1;
  first->dead = 0;
  Splitter s = {first, first, method, error};

  if (!walk_code(&s, header->code, header->code_size) || !split_clauses(&s, header)) {
    vexa_basic_block_free(first);
    return nullptr;
  }
  mark_live(first);
  return first;
}

void vexa_basic_block_free(VexaSimpleBasicBlock* bb) {
  while (bb) {
    VexaSimpleBasicBlock* next = bb->next;
    // Frees the list cells, not the successor blocks, which are reached through next.
    vexaeg_g_slist_free(bb->out_bb);
    vexaeg_g_free(bb);
    bb = next;
  }
}
