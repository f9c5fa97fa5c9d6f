// The runtime's start-up as every host runs it (the launcher, the test host,
// the tests that start the runtime): the JIT start-up's table of the layers
// around the engine, filled with the parts of the runtime that exist (an
// entry left null is a step whose owner is not built yet; start-up skips it).
#pragma once

#include "metadata/objects/object.h"

namespace launcher {

// Hands the table to the engine; call once, before vexa_jit_init_version.
// A host that links the interpreter passes its start-up entry, which start-up
// calls when the host set vexa_use_interpreter.
void install_startup_services(void (*interp_init)(const char* options) = nullptr);

}  // namespace launcher
