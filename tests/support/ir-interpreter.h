// An interpreter of machine-level IR, the oracle of the back end's execution
// tests: it runs a unit's blocks before lowering and register allocation,
// with the execution fixture's conventions (jit-fixture.h), so that compiled
// code and interpreter can be compared on the same text.
//
// Values live per register in two banks (integer and floating point, by the
// operand kinds of the opcode table); memory operands are host addresses, the
// frame register H5 points at the top of a frame the interpreter owns, whose
// argument homes ([H5-72] ... for integers, [H5-128] ... for floating point)
// it fills as the fixture's prolog does. A compare records its operands for
// the next instruction; a conditional exception that fires, or a checked
// operation that overflows, ends the run with the exception's name. A 32-bit
// operation leaves a zero upper half (one of the values the "undefined upper
// half" rule allows): tests must observe I4 values through their low half.
#pragma once

#include <stdint.h>

#include <string>

#include "mini/ir/compile.h"

namespace vexa_test {

struct InterpArgs {
  int64_t ints[6] = {};
  double floats[8] = {};
  long step_limit = 10'000'000;
};

struct InterpResult {
  bool finished = false;  // false: an unsupported opcode or the step limit (see error)
  std::string error;
  bool thrown = false;
  std::string exception;  // the class name of a throw
  int64_t value = 0;      // H0 of the integer bank at the exit
  uint64_t fvalue = 0;    // H0 of the floating-point bank (bits)
};

// Runs the unit's blocks from the first; the last block of the chain is the
// exit (running off its end returns).
InterpResult interpret(VexaCompile* cfg, const InterpArgs& args);

}  // namespace vexa_test
