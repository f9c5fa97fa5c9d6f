// What an embedder asks the collector about itself: its generations and
// name, its nature (moving, never disabled, never the null collector, with
// user markers), its pause times, the size of each generation and the
// suspend signals (none: threads are suspended without signals).
#pragma once

#include <stdint.h>

extern "C" {
int vexa_gc_max_generation(void);
const char* vexa_gc_get_gc_name(void);
bool vexa_gc_is_disabled(void);
bool vexa_gc_is_null(void);
bool vexa_gc_user_markers_supported(void);
void vexa_gc_get_gctimeinfo(uint64_t* time_last, uint64_t* time_since_last, uint64_t* time_max);
// Bytes of generation 0 (the nursery), 1 (the major heap) or 3 (large
// objects); 0 for any other number.
int64_t vexa_gc_get_generation_size(int generation);
int vexa_gc_get_suspend_signal(void);
int vexa_gc_get_restart_signal(void);
}
