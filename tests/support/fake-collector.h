// Recording stand-in for the collector's GC handles, for tests that check
// which handles the foundation creates and releases.
#pragma once

#include <cstddef>

#include "utils/error-externals.h"

namespace fake_collector {
// Number of handles created and not yet freed.
size_t live_handles();
// Number of frees of a handle that was not live (double or foreign frees).
size_t bad_frees();
// Forgets every handle and resets the counters.
void reset();
}  // namespace fake_collector
