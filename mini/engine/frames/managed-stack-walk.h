// Installs the engine's walk of managed frames as the one the runtime's
// callers use (metadata/services/caller-frames.h).
#pragma once

extern "C" void vexa_install_engine_stack_walker(void);
