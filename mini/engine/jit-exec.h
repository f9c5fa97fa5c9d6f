// Running the entry assembly's entry point on the calling thread: the host's
// last start-up call, whose result is the process exit code.
#pragma once

#include "metadata/loader/domain.h"

extern "C" {

typedef struct VexaAssembly VexaAssembly;

// Runs the assembly's module initialiser, then its entry point with argv[1..]
// as Main's arguments (argv[0] is the program path). Returns Main's int32
// result, 0 for any other return type, and 1 when the module initialiser
// fails or the entry point is missing or cannot be loaded (with a message
// through the runtime's print function). An exception escaping Main goes to
// the unhandled-exception hook and never returns. `domain` is not used.
int vexa_jit_exec(VexaDomain* domain, VexaAssembly* assembly, int argc, char* argv[]);
}
