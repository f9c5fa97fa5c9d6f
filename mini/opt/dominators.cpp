// Dominators by the iterative method of Cooper, Harvey and Kennedy: each
// reachable block's immediate dominator is refined by intersecting the
// dominator chains of its processed predecessors until a sweep over the
// depth-first order changes nothing. The dominator sets, the tree and the
// dominance frontiers are derived from the final chains; natural loops are
// collected from back edges (an edge to a block that dominates its source).
#include <vector>

#include "eglib/glib.h"
#include "metadata/types/display-names.h"
#include "mini/opt/dominators.h"
#include "mini/opt/pool-bitset.h"

namespace {

using vexa_opt::pool_bitset;

// The numbering reached the block: it has a `dfn`, or it is the entry.
bool numbered(VexaCompile* cfg, VexaBasicBlock* bb) { return bb->dfn != 0 || bb == cfg->bb_entry; }

// Climbs the two chains in turn until they meet. `doms` is indexed by `dfn`, and an immediate
// dominator has a smaller `dfn` than its block, so the side with the larger number is the one to
// move; the entry (0) ends both chains at the latest. With doms[5] = 2 and doms[3] = 2, blocks 5
// and 3 both step to 2, which is returned. Both blocks need a filled `doms` slot.
VexaBasicBlock* intersect(const std::vector<VexaBasicBlock*>& doms, VexaBasicBlock* a, VexaBasicBlock* b) {
  while (a != b) {
    while (a->dfn > b->dfn)
      a = doms[a->dfn];
    while (b->dfn > a->dfn)
      b = doms[b->dfn];
  }
  return a;
}

void trace_predecessors(VexaCompile* cfg) {
  for (int32_t i = 0; i < cfg->num_bblocks; i++) {
    VexaBasicBlock* bb = cfg->bblocks[i];
    vexaeg_g_print("BB%d IN: ", bb->block_number);
    for (int32_t j = 0; j < bb->in_count; j++)
      vexaeg_g_print("%d ", bb->in_bb[j]->block_number);
    vexaeg_g_print("\n");
  }
}

void trace_tree(VexaCompile* cfg) {
  char* name = cfg->method ? vexa_method_full_name(cfg->method, true) : nullptr;
  vexaeg_g_print("DTREE %s %d\n", name ? name : "", cfg->header ? (int)cfg->header->num_clauses : 0);
  vexaeg_g_free(name);
  for (int32_t i = 0; i < cfg->num_bblocks; i++) {
    VexaBasicBlock* bb = cfg->bblocks[i];
    // The tree walk leaves the entry's `idom` unset, hence the -1.
    vexaeg_g_print("BB%d(dfn=%d) (IDOM=BB%d): ", bb->block_number, bb->dfn, bb->idom ? bb->idom->block_number : -1);
    vexa_opt::for_each_bit(bb->dominators, [&](uint32_t d) { vexaeg_g_print(" BB%d", cfg->bblocks[d]->block_number); });
    vexaeg_g_print("\n");
  }
}

// Relies on `bblocks[k]->dfn == k` with the entry at 0: slots are written by position `i` but read
// by `dfn`, here and in `intersect`.
void compute_dominators(VexaCompile* cfg) {
  VexaBasicBlock* entry = cfg->bblocks[0];
  std::vector<VexaBasicBlock*> doms((size_t)cfg->num_bblocks, nullptr);
  // The seed of the iteration: in the first sweep only predecessors with a filled slot count, and
  // this is the first one.
  doms[0] = entry;
  if (cfg->verbosity >= 2)
    trace_predecessors(cfg);

  bool changed = true;
  while (changed) {
    changed = false;
    for (int32_t i = 0; i < cfg->num_bblocks; i++) {
      VexaBasicBlock* bb = cfg->bblocks[i];
      VexaBasicBlock* idom = nullptr;
      int32_t j = 0;
      for (; j < bb->in_count; j++) {
        VexaBasicBlock* p = bb->in_bb[j];
        // A block may not start as its own dominator, or its chain would loop on itself. An
        // unnumbered predecessor has `dfn` 0 and would be read as the entry's slot.
        if (p != bb && numbered(cfg, p) && doms[p->dfn]) {
          idom = p;
          break;
        }
      }
      if (bb == entry)
        continue;  // the entry dominates itself only
      // Holds even in the first sweep, because the block from which the depth-first numbering
      // reached this one has a smaller `dfn` and was handled earlier.
      vexa_assertf(idom, "idom");
      for (j++; j < bb->in_count; j++) {
        VexaBasicBlock* p = bb->in_bb[j];
        if (numbered(cfg, p) && doms[p->dfn] && p != idom)
          idom = intersect(doms, idom, p);
      }
      if (doms[i] != idom) {
        doms[i] = idom;
        changed = true;
      }
    }
  }

  // A block's dominators are its immediate dominator's and itself; an
  // immediate dominator precedes the block in the numbering, so its set is
  // complete when the block's is made (a word copy, not a walk up the tree).
  uint32_t n = (uint32_t)cfg->num_bblocks;
  for (int32_t i = 0; i < cfg->num_bblocks; i++) {
    VexaBasicBlock* bb = cfg->bblocks[i];
    bb->dominators = pool_bitset(cfg->mempool, n);
    if (bb != entry)
      vexa_opt::set_copy(bb->dominators, doms[i]->dominators);
    vexa_bitset_set(bb->dominators, (uint32_t)bb->dfn);
    vexa_bitset_set(bb->dominators, 0);
    if (bb == entry)
      continue;
    bb->idom = doms[i];
    // Children are prepended, so `dominated` lists them in descending `dfn` order. The nodes
    // belong to the pool and are not freed one by one.
    auto* node = (GSList*)vexa_mempool_alloc0(cfg->mempool, sizeof(GSList));
    node->data = bb;
    node->next = (GSList*)bb->idom->dominated;
    bb->idom->dominated = node;
  }
  cfg->comp_done |= VEXA_COMP_DOM | VEXA_COMP_IDOM;
  if (cfg->verbosity >= 2)
    trace_tree(cfg);
}

// Reads `idom`, so the dominators must be computed first.
void compute_dfrontiers(VexaCompile* cfg) {
  uint32_t n = (uint32_t)cfg->num_bblocks;
  for (int32_t i = 0; i < cfg->num_bblocks; i++) {
    cfg->bblocks[i]->flags &= ~(uint32_t)BB_MARKED;
    cfg->bblocks[i]->dfrontier = pool_bitset(cfg->mempool, n);
  }
  for (int32_t i = 0; i < cfg->num_bblocks; i++) {
    VexaBasicBlock* bb = cfg->bblocks[i];
    // A non-entry block with one predecessor has it as immediate dominator, so the walk below
    // would stop at once.
    if (bb->in_count < 2)
      continue;
    for (int32_t j = 0; j < bb->in_count; j++) {
      VexaBasicBlock* r = bb->in_bb[j];
      if (!numbered(cfg, r))
        continue;
      // Each block passed dominates a predecessor of `bb` but does not strictly dominate `bb`.
      // Where two arms of a branch meet, both arms get the join in their frontier and the
      // branching block does not. A back edge's walk passes through the loop header, which so
      // enters its own frontier.
      for (; r && r != bb->idom; r = r->idom)
        vexa_bitset_set(r->dfrontier, (uint32_t)bb->dfn);
    }
  }
  cfg->comp_done |= VEXA_COMP_DFRONTIER;
}

GList* prepend(VexaCompile* cfg, GList* list, VexaBasicBlock* bb) {
  auto* node = (GList*)vexa_mempool_alloc0(cfg->mempool, sizeof(GList));
  node->data = bb;
  node->next = list;
  if (list)
    list->prev = node;
  return node;
}

bool in_list(GList* list, VexaBasicBlock* bb) {
  for (; list; list = list->next)
    if (list->data == bb)
      return true;
  return false;
}

// `nesting` counts the loops a block belongs to, so callers check membership first; adding a block
// twice would inflate it.
void add_to_loop(VexaCompile* cfg, VexaBasicBlock* header, VexaBasicBlock* bb) {
  header->loop_blocks = prepend(cfg, (GList*)header->loop_blocks, bb);
  bb->nesting++;
}

// Collects the natural loop of the back edge from -> header into the header's body.
void collect_loop(VexaCompile* cfg, VexaBasicBlock* from, VexaBasicBlock* header, VexaBitSet* marked) {
  // An earlier walk that took in `from` also took in its predecessors up to the header, so nothing
  // is left to add.
  if (in_list((GList*)header->loop_blocks, from))
    return;
  vexa_bitset_clear_all(marked);
  // Loops sharing a header share one body: members from earlier back edges are marked so that this
  // walk adds only new blocks.
  for (GList* l = (GList*)header->loop_blocks; l; l = l->next) {
    auto* member = (VexaBasicBlock*)l->data;
    if (member->dfn)
      vexa_bitset_set(marked, (uint32_t)member->dfn);
  }
  auto is_marked = [&](VexaBasicBlock* bb) {
    // `dfn` 0 is never put in the bitset, so such a block is looked up in the list instead.
    return bb->dfn ? vexa_bitset_test(marked, (uint32_t)bb->dfn) != 0 : in_list((GList*)header->loop_blocks, bb);
  };
  std::vector<VexaBasicBlock*> stack{from};
  while (!stack.empty()) {
    VexaBasicBlock* c = stack.back();
    stack.pop_back();
    // A block can be pushed by several successors before it is first popped.
    if (is_marked(c))
      continue;
    add_to_loop(cfg, header, c);
    if (c->dfn)
      vexa_bitset_set(marked, (uint32_t)c->dfn);
    for (int32_t i = 0; i < c->in_count; i++) {
      VexaBasicBlock* p = c->in_bb[i];
      // Stopping at the header keeps the walk inside the loop, since the header dominates `from`.
      // For 1->2, 1->3, 2->4, 3->4, 4->1 the walk from 4 adds 4, 3 and 2, and the header 1 follows
      // below.
      if (p != header && numbered(cfg, p) && !is_marked(p))
        stack.push_back(p);
    }
  }
  // The header is already present after a self edge or an earlier back edge.
  if (!in_list((GList*)header->loop_blocks, header))
    add_to_loop(cfg, header, header);
}

// Flags the member that comes first in the `next_bb` order, which need not be the header: with the
// header at position 5 and a member at 3, the member is flagged.
void mark_loop_tops(VexaCompile* cfg) {
  std::vector<int32_t> position((size_t)cfg->num_bblocks, 0);
  int32_t pos = 0;
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb, pos++)
    if (numbered(cfg, bb) && bb->dfn < cfg->num_bblocks && cfg->bblocks[bb->dfn] == bb)
      position[(size_t)bb->dfn] = pos;
  for (int32_t i = 0; i < cfg->num_bblocks; i++) {
    VexaBasicBlock* header = cfg->bblocks[i];
    if (!header->loop_blocks)
      continue;
    VexaBasicBlock* top = header;
    for (GList* l = (GList*)header->loop_blocks; l; l = l->next) {
      auto* member = (VexaBasicBlock*)l->data;
      if (member->dfn && position[(size_t)member->dfn] < position[(size_t)top->dfn])
        top = member;
    }
    top->loop_body_start_flag = 1;
  }
}

void trace_loops(VexaCompile* cfg) {
  for (int32_t i = 0; i < cfg->num_bblocks; i++) {
    auto* body = (GList*)cfg->bblocks[i]->loop_blocks;
    if (!body)
      continue;
    vexaeg_g_print("LOOP START %d\n", ((VexaBasicBlock*)body->data)->block_number);
    for (GList* l = body; l; l = l->next) {
      auto* member = (VexaBasicBlock*)l->data;
      vexaeg_g_print("\tBB%d %d %p\n", member->block_number, member->nesting, member->loop_blocks);
    }
  }
}

}  // namespace

extern "C" {

// Dominators come first because the frontiers are built from `idom`; a request for frontiers alone
// needs them done already. Finished work is not repeated.
void vexa_compile_dominator_info(VexaCompile* cfg, uint32_t flags) {
  if ((flags & VEXA_COMP_DOM) && !(cfg->comp_done & VEXA_COMP_DOM))
    compute_dominators(cfg);
  if ((flags & VEXA_COMP_DFRONTIER) && !(cfg->comp_done & VEXA_COMP_DFRONTIER))
    compute_dfrontiers(cfg);
}

// Grows the union of the frontiers until it is closed. The result only gains bits, so an unchanged
// count means an unchanged set. With DF(1) = {3}, DF(3) = {5} and DF(5) empty, the set {1} gives
// {3}, then {3, 5}. Bits are `dfn` values, and the frontiers must exist.
VexaBitSet* vexa_compile_iterated_dfrontier(VexaCompile* cfg, VexaBitSet* set) {
  VexaBitSet* result = pool_bitset(cfg->mempool, (uint32_t)cfg->num_bblocks);
  vexa_opt::for_each_bit(set, [&](uint32_t d) { vexa_opt::set_union(result, cfg->bblocks[d]->dfrontier); });
  uint32_t count = 0;
  uint32_t now = vexa_bitset_count(result);
  while (now != count) {
    count = now;
    vexa_opt::for_each_bit(result, [&](uint32_t d) { vexa_opt::set_union(result, cfg->bblocks[d]->dfrontier); });
    now = vexa_bitset_count(result);
  }
  return result;
}

void vexa_compute_natural_loops(VexaCompile* cfg) {
  // A second run would add to the old bodies and nesting counts; `vexa_free_loop_info` resets
  // them.
  vexa_assertf(!(cfg->comp_done & VEXA_COMP_LOOPS), "!(cfg->comp_done & VEXA_COMP_LOOPS)");
  VexaBitSet* marked = vexa_bitset_new((uint32_t)cfg->num_bblocks + 1, 0);
  for (int32_t i = 0; i < cfg->num_bblocks; i++) {
    VexaBasicBlock* n = cfg->bblocks[i];
    for (int32_t j = 0; j < n->out_count; j++) {
      VexaBasicBlock* h = n->out_bb[j];
      // A self edge is a loop of one block. `collect_loop` would start at the header itself and
      // climb to predecessors outside the loop.
      if (h == n)
        add_to_loop(cfg, n, n);
      else if (numbered(cfg, h) && vexa_bitset_test(n->dominators, (uint32_t)h->dfn))
        collect_loop(cfg, n, h, marked);
    }
  }
  vexa_bitset_free(marked);
  cfg->comp_done |= VEXA_COMP_LOOPS;
  mark_loop_tops(cfg);
  if (cfg->verbosity >= 2)
    trace_loops(cfg);
}

// Drops the child lists and loop data, whose nodes stay in the pool. `idom`, the dominator sets
// and the frontiers remain, as do their done bits other than VEXA_COMP_IDOM.
void vexa_free_loop_info(VexaCompile* cfg) {
  if (cfg->comp_done & VEXA_COMP_IDOM) {
    for (int32_t i = 0; i < cfg->num_bblocks; i++)
      cfg->bblocks[i]->dominated = nullptr;
    cfg->comp_done &= ~(uint32_t)VEXA_COMP_IDOM;
  }
  if (cfg->comp_done & VEXA_COMP_LOOPS) {
    for (int32_t i = 0; i < cfg->num_bblocks; i++) {
      cfg->bblocks[i]->nesting = 0;
      cfg->bblocks[i]->loop_blocks = nullptr;
    }
    cfg->comp_done &= ~(uint32_t)VEXA_COMP_LOOPS;
  }
}

}  // extern "C"
