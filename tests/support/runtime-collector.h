// Tests that run on the real collector with the runtime's real client: the
// collector started once per process the way runtime start-up starts it
// (vexa_gc_base_init, whose client start-up installs the thread hooks,
// initialises the registry and attaches the calling thread), over the fakes
// of the runtime services' start-up hooks it calls (runtime-collector.cpp)
// and of the layers around it (fake-sgen-world.cpp).
#pragma once

#include "utils/thread-info.h"

namespace runtime_collector {
// Starts the collector and then the start-up stand-in (once), and attaches
// the calling thread (idempotent).
VexaThreadInfo* attach_thread();
}  // namespace runtime_collector
