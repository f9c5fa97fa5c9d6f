// The runtime's start-up as every host runs it (the launcher, the test host,
// the tests that start the runtime): the JIT start-up's table of the layers
// around the engine, filled with the parts of the runtime that exist (an
// entry left null is a step whose owner is not built yet; start-up skips it).
#pragma once

#include "metadata/objects/object.h"

namespace launcher {

// Hands the table to the engine; call once, before vexa_jit_init_version.
void install_startup_services();

// The exception's string form: its ToString, or, when ToString gives no
// text, what the class library's Exception.ToString gives: "Type: message",
// then the trace (with a frame for each inlined call). A heap string the
// caller frees with vexaeg_g_free.
char* exception_string_form(VexaObject* exc);

}  // namespace launcher
