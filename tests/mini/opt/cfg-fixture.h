// Control-flow graphs for the analysis tests: a unit whose blocks are made
// and linked directly, the driver's depth-first numbering, and random graphs
// (with loops, irreducible regions and unreachable blocks).
#pragma once

#include <random>
#include <vector>

#include "tests/mini/ir/ir-unit.h"
#include "tests/support/block-numbering.h"

namespace opt_test {

struct Graph : ir_test::Unit {
  std::vector<VexaBasicBlock*> blocks;  // in creation (and emission) order

  explicit Graph(int n = 0) {
    for (int i = 0; i < n; i++)
      add_block();
  }
  VexaBasicBlock* add_block() {
    VexaBasicBlock* bb = vexa_bblock_new(&cfg);
    if (blocks.empty())
      cfg.bb_entry = bb;
    else
      blocks.back()->next_bb = bb;
    blocks.push_back(bb);
    return bb;
  }
  void edge(int from, int to) { vexa_link_bblock(&cfg, blocks[(size_t)from], blocks[(size_t)to]); }

  void number();
  bool reached(VexaBasicBlock* bb) const { return bb == cfg.bb_entry || bb->dfn != 0; }
};

// A random graph of n blocks: a chain with forward jumps, back edges, edges
// into the middle of cycles (irreducible) and some blocks nothing reaches.
// Like the driver's graphs, nothing branches back to the entry.
inline void random_edges(Graph& g, std::mt19937& rng, int n) {
  std::uniform_int_distribution<int> any(0, n - 1);
  std::uniform_int_distribution<int> coin(0, 99);
  for (int i = 0; i < n; i++) {
    if (i + 1 < n && coin(rng) < 75)
      g.edge(i, i + 1);
    int extra = coin(rng) % 3;
    for (int k = 0; k < extra; k++) {
      int to = any(rng);
      if (to != 0)
        g.edge(i, to);
    }
  }
}

using vexa_test::number_blocks;

inline void Graph::number() { number_blocks(&cfg); }

}  // namespace opt_test
