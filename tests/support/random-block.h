// A seeded generator of random basic blocks for the back end's tests and
// benchmarks: block-local IR in the form the local register allocator
// receives, rich in the operand constraints of the machine description
// (shifts by RCX, division on RAX/RDX, compare-and-swap with its RAX
// comparand, calls with pinned argument registers, two-address forms whose
// destination is their second source, byte-register operands, the RDI operand
// of `generic_class_init`, the `y` result) and under more pressure than the
// eight allocatable integer registers take.
#pragma once

#include <stdint.h>

#include "mini/ir/compile.h"

namespace vexa_test {

struct RandomBlockOptions {
  int length = 40;    // random instructions before the closing uses
  int max_live = 14;  // values kept alive at once
  bool calls = true;
  bool floats = true;
  // A 16-byte vector class: with one, the block also converts vectors into the
  // `y` integer result.
  VexaClass* vector_class = nullptr;
};

// Appends a new block of random instructions (seeded, so the same seed gives
// the same block) to the unit's chain; its max_vreg is set. The unit's frame
// register serves as the base of the block's memory operands.
VexaBasicBlock* random_block(VexaCompile* cfg, uint64_t seed, const RandomBlockOptions& options = {});

// The number of instructions of a block.
int block_length(VexaBasicBlock* bb);

}  // namespace vexa_test
