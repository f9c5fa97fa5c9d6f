// A structural check of generated IL, for the tests of every wrapper built:
// instructions tile the code exactly, branches land on instruction starts,
// the evaluation stack has one depth at each instruction on every path and
// never exceeds max stack nor goes below zero, `endfinally` and `endfilter`
// sit inside their handlers, locals, arguments and data tokens are in range,
// and every 0xF0 opcode is one of the runtime's own.
#pragma once

#include <string>
#include <vector>

#include "metadata/types/method.h"

namespace il_check {

// Empty when the wrapper's IL is well formed, else the first problem found
// ("IL_0012: branch target IL_0015 is not an instruction start").
std::string check_method(VexaMethod* wrapper);

// Installs the method builder's table with a method creation that checks
// every method it makes (before anything else creates a builder); methods
// named "unchecked" are the tests' own bad or synthetic examples and are
// not kept.
void install_checking_builder();
// "name: problem" for each method made since that failed the check.
std::vector<std::string> problems();

}  // namespace il_check
