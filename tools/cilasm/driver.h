// The cilasm command: options, reading the inputs, parsing, lowering and writing the image atomically.
#pragma once

#include <string>
#include <vector>

#include "tools/imagewriter/image-writer.h"

namespace cilasm {

// Runs the command with its arguments (argv[0] excluded). Diagnostics go to `err`; returns the exit status.
// When `image` is given, the written image with its layout map is stored there as well (for tests).
int run_cilasm(const std::vector<std::string>& args, std::string& err, imagewriter::Image* image = nullptr);

}  // namespace cilasm
