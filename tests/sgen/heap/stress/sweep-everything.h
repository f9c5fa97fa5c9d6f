// Frees every object of the major heap and the large-object space, as a major
// collection that found nothing alive would: the stress tests allocate
// megabytes of major objects that nothing keeps, and without collections
// (these tests run none) they would add up over repeated runs until the
// memory governor asked for a collection that the tests cannot take.
#pragma once

#include "sgen/sgen-los.h"
#include "sgen/sgen-marksweep.h"

namespace heap_test {

// Every block is swept with no object marked, then the large-object space.
inline void sweep_everything() {
  using namespace sgen::ms;
  major_finish_sweep_checking();
  finish_sweeping();
  foreach_block([](MarkSweepBlock* block, void**) {
    sweep_block(block);
    block->state.store(BLOCK_MARKING);
  });
  sweep_state.store(SWEEP_PENDING);
  major_sweep();
  major_finish_sweep_checking();
  finish_sweeping();
  sgen_los_sweep();
}

}  // namespace heap_test
