// Queries of the collector modules that later work builds (the concurrent
// collector and profiler events). Until a module exists, its entry here
// behaves as the module does with its feature off: no concurrent collection,
// no listeners.
#include "sgen/sgen-gc.h"

size_t sgen_total_promoted_size;
size_t sgen_total_allocated_major;

extern "C" bool sgen_concurrent_collection_in_progress(void) { return false; }
extern "C" bool sgen_moved_object_events_enabled(void) { return false; }
