// The process-wide event counters that compiled code increments in place
// (an allocation, an exception clause entered) when a profiler asks for
// them; compiled code reaches them through their addresses.
#include <stdint.h>

#include "metadata/diagnostics/profiler.h"

namespace {
int64_t allocation_count;
int64_t clause_count;
}  // namespace

extern "C" {
void* vexa_profiler_allocation_count_address(void) { return &allocation_count; }
void* vexa_profiler_clause_count_address(void) { return &clause_count; }
}
