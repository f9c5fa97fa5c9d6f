// The compile driver's depth-first numbering of a unit's blocks, for tests
// that run the global passes without the driver: preorder along successor
// order from the entry block; blocks it does not reach keep dfn 0 and stay
// out of `bblocks`.
#pragma once

#include <stdint.h>

#include <utility>
#include <vector>

#include "metadata/image/mempool.h"
#include "mini/ir/compile.h"

namespace vexa_test {

inline void number_blocks(VexaCompile* cfg) {
  int32_t total = 0;
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    bb->dfn = 0;
    total++;
  }
  cfg->bblocks = (VexaBasicBlock**)vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(void*) * (size_t)total));
  auto visited = [&](VexaBasicBlock* bb) { return bb == cfg->bb_entry || bb->dfn != 0; };
  int32_t next = 0;
  std::vector<std::pair<VexaBasicBlock*, int32_t>> stack{{cfg->bb_entry, 0}};
  cfg->bblocks[next++] = cfg->bb_entry;
  while (!stack.empty()) {
    auto& [bb, i] = stack.back();
    if (i == bb->out_count) {
      stack.pop_back();
      continue;
    }
    VexaBasicBlock* s = bb->out_bb[i++];
    if (visited(s))
      continue;
    s->dfn = next;
    cfg->bblocks[next++] = s;
    stack.push_back({s, 0});
  }
  cfg->num_bblocks = next;
}

}  // namespace vexa_test
