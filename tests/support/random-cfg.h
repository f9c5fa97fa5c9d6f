// A seeded generator of random methods as IR text for the execution fixture
// and the IR interpreter: blocks joined by fall-through, jumps, conditional
// branches (integer and floating point), switches through jump tables and
// counted back edges, each block
// computing over 64-bit cells of a data array whose address is the first
// argument. Values cross blocks only through the array (block-local vregs,
// as the local allocator wants), and the upper half of every I4 value is
// only ever read through 32-bit operations, so compiled code and
// interpreter must agree exactly.
//
// With `vars`, the method also has that many I8 local variables (V0 at R16
// on), set from cells in the first block and read and written in every
// block, so that values also cross blocks in variables; the result then
// folds them in. With `call_target`, blocks also call that function (no
// arguments, no result) through a register.
//
// Cell 15 is the back-edge budget (set by the caller, decremented by every
// back edge taken), so every generated method terminates. The method returns
// cell 0.
#pragma once

#include <stdint.h>

#include <string>

#include "mini/ir/compile.h"

namespace vexa_test {

struct RandomCfgOptions {
  int blocks = 6;        // blocks with random code (a return block and the exit follow)
  int length = 10;       // random instructions per block
  bool floats = true;    // floating-point arithmetic, compares and branches
  bool checks = true;    // checked multiplication and conversions (may throw)
  int vars = 0;          // I8 local variables live across blocks
  const void* call_target = nullptr;  // a void function without arguments blocks call
};

constexpr int kRandomCfgCells = 16;
constexpr int kRandomCfgBudgetCell = 15;

std::string random_cfg(uint64_t seed, const RandomCfgOptions& options = {});

// Returns with every caller-saved register (integer and SSE) overwritten, as
// generated code must assume of any call; preserves the callee-saved ones.
extern "C" void vexa_test_clobber_caller_saved(void);

// The text carries no patch kind: gives the parsed jump tables theirs.
void mark_jump_tables(VexaCompile* cfg);

}  // namespace vexa_test
