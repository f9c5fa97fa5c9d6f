// Random methods built from the control-flow shapes the clean-up passes look
// for, which the general random-method generator does not make: empty and
// jump-only blocks, branches to branches, two-armed and one-armed
// assignments joined in a third block (a value crossing blocks in a vreg),
// conditional branches whose outcome the folder marked, two-test range checks
// of negative and positive values, and counted back edges. The method's data
// is the same cell array as the general generator's (cell 15 is the back-edge
// budget, cell 0 the result).
#pragma once

#include <stdint.h>

#include <string>

namespace opt_test {

std::string shape_cfg(uint64_t seed, int segments);

}  // namespace opt_test
