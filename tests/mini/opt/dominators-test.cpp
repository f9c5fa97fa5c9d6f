// Dominators, frontiers and natural loops against a naive solver (a block
// dominates another when removing it cuts the other off from the entry), on
// random graphs with irreducible regions and unreachable blocks, plus the
// shapes whose answer is known by hand.
#include <gtest/gtest.h>

#include <set>

#include "mini/opt/dominators.h"
#include "tests/mini/opt/cfg-fixture.h"

namespace {

using opt_test::Graph;

// Blocks reachable from the entry without passing `removed` (null: none).
std::vector<bool> reachable(Graph& g, VexaBasicBlock* removed) {
  std::vector<bool> seen(g.blocks.size(), false);
  std::vector<VexaBasicBlock*> stack;
  if (g.cfg.bb_entry != removed)
    stack.push_back(g.cfg.bb_entry);
  while (!stack.empty()) {
    VexaBasicBlock* bb = stack.back();
    stack.pop_back();
    if (seen[(size_t)bb->block_number])
      continue;
    seen[(size_t)bb->block_number] = true;
    for (int i = 0; i < bb->out_count; i++)
      if (bb->out_bb[i] != removed)
        stack.push_back(bb->out_bb[i]);
  }
  return seen;
}

struct Naive {
  std::vector<std::set<int>> dom;  // by block number: numbers of the dominators
  std::vector<bool> live;
  explicit Naive(Graph& g) : dom(g.blocks.size()) {
    live = reachable(g, nullptr);
    for (VexaBasicBlock* d : g.blocks) {
      if (!live[(size_t)d->block_number])
        continue;
      std::vector<bool> cut = reachable(g, d);
      for (VexaBasicBlock* b : g.blocks)
        if (live[(size_t)b->block_number] && (!cut[(size_t)b->block_number] || b == d))
          dom[(size_t)b->block_number].insert(d->block_number);
    }
  }
  bool dominates(int a, int b) const { return dom[(size_t)b].count(a) != 0; }
  // The strict dominator that all other strict dominators dominate.
  int idom(int b) const {
    int best = -1;
    for (int d : dom[(size_t)b])
      if (d != b && (best < 0 || dom[(size_t)d].size() > dom[(size_t)best].size()))
        best = d;
    return best;
  }
};

std::set<int> members(Graph& g, const VexaBitSet* set) {
  std::set<int> out;
  for (uint32_t i = 0; i < set->size; i++)
    if (vexa_bitset_test(set, i))
      out.insert(g.cfg.bblocks[i]->block_number);
  return out;
}

// Natural loop of each back edge n -> h: h and the blocks that reach n
// without passing h; the body of a header is the union over its back edges.
std::vector<std::set<int>> naive_loops(Graph& g, const Naive& naive) {
  std::vector<std::set<int>> body(g.blocks.size());
  for (VexaBasicBlock* n : g.blocks) {
    if (!naive.live[(size_t)n->block_number])
      continue;
    for (int i = 0; i < n->out_count; i++) {
      VexaBasicBlock* h = n->out_bb[i];
      if (!naive.dominates(h->block_number, n->block_number))
        continue;
      std::set<int>& b = body[(size_t)h->block_number];
      b.insert(h->block_number);
      if (n == h)
        continue;
      std::vector<VexaBasicBlock*> stack{n};
      while (!stack.empty()) {
        VexaBasicBlock* c = stack.back();
        stack.pop_back();
        if (!b.insert(c->block_number).second && c != n)
          continue;
        for (int j = 0; j < c->in_count; j++)
          if (c->in_bb[j] != h && naive.live[(size_t)c->in_bb[j]->block_number] && !b.count(c->in_bb[j]->block_number))
            stack.push_back(c->in_bb[j]);
      }
    }
  }
  return body;
}

std::set<int> loop_members(VexaBasicBlock* header) {
  std::set<int> out;
  for (GList* l = (GList*)header->loop_blocks; l; l = l->next) {
    auto* bb = (VexaBasicBlock*)l->data;
    EXPECT_TRUE(out.insert(bb->block_number).second) << "BB" << bb->block_number << " twice in a loop body";
  }
  return out;
}

void check_against_naive(Graph& g) {
  g.number();
  vexa_compile_dominator_info(&g.cfg, VEXA_COMP_DOM | VEXA_COMP_IDOM | VEXA_COMP_DFRONTIER);
  vexa_compute_natural_loops(&g.cfg);
  Naive naive(g);
  std::vector<std::set<int>> loops = naive_loops(g, naive);
  for (int32_t i = 0; i < g.cfg.num_bblocks; i++) {
    VexaBasicBlock* b = g.cfg.bblocks[i];
    int n = b->block_number;
    ASSERT_EQ(members(g, b->dominators), naive.dom[(size_t)n]) << "dominators of BB" << n;
    EXPECT_EQ(b->idom ? b->idom->block_number : -1, naive.idom(n)) << "idom of BB" << n;
    // Frontier: blocks y with a reached predecessor that b dominates, where b does not strictly dominate y.
    std::set<int> frontier;
    for (VexaBasicBlock* y : g.blocks)
      for (int j = 0; j < y->in_count && naive.live[(size_t)y->block_number]; j++)
        if (naive.live[(size_t)y->in_bb[j]->block_number] && naive.dominates(n, y->in_bb[j]->block_number) &&
            !(naive.dominates(n, y->block_number) && n != y->block_number))
          frontier.insert(y->block_number);
    EXPECT_EQ(members(g, b->dfrontier), frontier) << "frontier of BB" << n;
    EXPECT_EQ(loop_members(b), loops[(size_t)n]) << "loop of BB" << n;
    int depth = 0;
    for (const std::set<int>& body : loops)
      depth += body.count(n) ? 1 : 0;
    EXPECT_EQ(b->nesting, depth) << "nesting of BB" << n;
  }
}

TEST(Dominators, RandomGraphsMatchNaiveSolver) {
  std::mt19937 rng(37);
  for (int round = 0; round < 300; round++) {
    int n = 1 + (int)(rng() % 40);
    Graph g(n);
    opt_test::random_edges(g, rng, n);
    SCOPED_TRACE("round " + std::to_string(round));
    check_against_naive(g);
    if (HasFatalFailure())
      return;
  }
}

TEST(Dominators, SingleBlock) {
  Graph g(1);
  g.number();
  vexa_compile_dominator_info(&g.cfg, VEXA_COMP_DOM | VEXA_COMP_DFRONTIER);
  VexaBasicBlock* e = g.blocks[0];
  EXPECT_EQ(members(g, e->dominators), std::set<int>{0});
  EXPECT_EQ(e->idom, nullptr);
  EXPECT_EQ(vexa_bitset_count(e->dfrontier), 0u);
  EXPECT_EQ(g.cfg.comp_done, (uint32_t)(VEXA_COMP_DOM | VEXA_COMP_IDOM | VEXA_COMP_DFRONTIER));
}

TEST(Dominators, IrreducibleCycleIsNoLoop) {
  // 0 -> 1, 0 -> 2, 1 <-> 2: two entries into the cycle.
  Graph g(3);
  g.edge(0, 1);
  g.edge(0, 2);
  g.edge(1, 2);
  g.edge(2, 1);
  check_against_naive(g);
  for (VexaBasicBlock* bb : g.blocks) {
    EXPECT_EQ(bb->loop_blocks, nullptr);
    EXPECT_EQ(bb->nesting, 0);
  }
}

TEST(Dominators, LoopsSelfEdgesAndNesting) {
  // 0 -> 1 -> 2 -> 3 -> 4; 2 -> 2 (self); 3 -> 1 and 2 -> 1 (two back edges);
  // an unreachable 5 -> 2 leaves everything alone.
  Graph g(6);
  g.edge(0, 1);
  g.edge(1, 2);
  g.edge(2, 3);
  g.edge(3, 4);
  g.edge(2, 2);
  g.edge(3, 1);
  g.edge(2, 1);
  g.edge(5, 2);
  check_against_naive(g);
  EXPECT_EQ(loop_members(g.blocks[1]), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(loop_members(g.blocks[2]), std::set<int>{2});
  EXPECT_EQ(g.blocks[1]->nesting, 1);
  EXPECT_EQ(g.blocks[2]->nesting, 2);
  EXPECT_EQ(g.blocks[3]->nesting, 1);
  EXPECT_EQ(g.blocks[4]->nesting, 0);
  EXPECT_TRUE(g.blocks[1]->loop_body_start_flag);
  EXPECT_TRUE(g.blocks[2]->loop_body_start_flag);  // the top of its own one-block loop
  EXPECT_FALSE(g.blocks[3]->loop_body_start_flag);
}

TEST(Dominators, LoopTopIsFirstInEmissionOrder) {
  // Emission order 0, 2, 1: the header 1 is emitted after its body block 2.
  Graph g(3);
  g.edge(0, 1);
  g.edge(1, 2);
  g.edge(2, 1);
  g.blocks[0]->next_bb = g.blocks[2];
  g.blocks[2]->next_bb = g.blocks[1];
  g.blocks[1]->next_bb = nullptr;
  check_against_naive(g);
  EXPECT_TRUE(g.blocks[2]->loop_body_start_flag);
  EXPECT_FALSE(g.blocks[1]->loop_body_start_flag);
}

TEST(Dominators, IteratedFrontierOfLoopAssignmentsHoldsTheHeader) {
  // 0 -> 1 (header) -> 2 -> {3, 4} -> 5 -> 1; 1 -> 6.
  Graph g(7);
  for (auto [a, b] : {std::pair{0, 1}, {1, 2}, {2, 3}, {2, 4}, {3, 5}, {4, 5}, {5, 1}, {1, 6}})
    g.edge(a, b);
  check_against_naive(g);
  VexaBitSet* defs = vexa_bitset_new((uint32_t)g.cfg.num_bblocks, 0);
  vexa_bitset_set(defs, (uint32_t)g.blocks[3]->dfn);
  VexaBitSet* idf = vexa_compile_iterated_dfrontier(&g.cfg, defs);
  EXPECT_EQ(members(g, idf), (std::set<int>{1, 5}));
  vexa_bitset_free(defs);
}

TEST(Dominators, FreeLoopInfoClearsOnlyWhatWasComputed) {
  Graph g(3);
  g.edge(0, 1);
  g.edge(1, 1);
  g.edge(1, 2);
  g.number();
  vexa_free_loop_info(&g.cfg);  // nothing computed: nothing to do
  vexa_compile_dominator_info(&g.cfg, VEXA_COMP_DOM | VEXA_COMP_IDOM);
  vexa_compute_natural_loops(&g.cfg);
  EXPECT_NE(g.blocks[0]->dominated, nullptr);
  vexa_free_loop_info(&g.cfg);
  EXPECT_EQ(g.blocks[0]->dominated, nullptr);
  EXPECT_EQ(g.blocks[1]->loop_blocks, nullptr);
  EXPECT_EQ(g.blocks[1]->nesting, 0);
  EXPECT_EQ(g.cfg.comp_done, (uint32_t)VEXA_COMP_DOM);
}

TEST(DominatorsDeathTest, LoopsTwiceStop) {
  Graph g(2);
  g.edge(0, 1);
  g.number();
  vexa_compile_dominator_info(&g.cfg, VEXA_COMP_DOM);
  vexa_compute_natural_loops(&g.cfg);
  EXPECT_DEATH(vexa_compute_natural_loops(&g.cfg), "VEXA_COMP_LOOPS");
}

}  // namespace
