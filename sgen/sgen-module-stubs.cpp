// Queries of the collector modules that later work builds (profiler
// events). Until a module exists, its entry here behaves as the module does
// with its feature off: no listeners.
#include "sgen/sgen-gc.h"

size_t sgen_total_promoted_size;
size_t sgen_total_allocated_major;

extern "C" bool sgen_moved_object_events_enabled(void) { return false; }
