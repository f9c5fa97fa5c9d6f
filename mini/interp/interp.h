// The interpreter's entry points for the execution engine: its start-up
// and the table of operations it installs.
#pragma once

#include "mini/base/ee-callbacks.h"

extern "C" {
// Starts the interpreter with its option string (or null); once per process.
void vexa_ee_interp_init(const char* options);
// The interpreter's table of operations (installed by start-up).
extern const VexaEECallbacks* const vexa_interp_callbacks;
}
