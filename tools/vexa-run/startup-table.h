// The JIT start-up's table of the layers around the engine, filled with the
// parts of the runtime that exist (an entry left null is a step whose owner
// is not built yet; start-up skips it).
#pragma once

namespace vexa_run {

// Hands the table to the engine; call once, before vexa_jit_init_version.
void install_startup_services();

}  // namespace vexa_run
