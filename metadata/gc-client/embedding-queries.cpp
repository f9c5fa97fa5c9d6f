// The collector's answers to the embedding queries (see embedding-queries.h),
// from its memory figures and collection timings.
#include "metadata/gc-client/embedding-queries.h"

#include "sgen/sgen-public.h"

// The collector's pause timings (its own header is private to it).
extern "C" void sgen_gc_get_gctimeinfo(uint64_t* time_last, uint64_t* time_since_last, uint64_t* time_max);

extern "C" {

int vexa_gc_max_generation(void) { return 1; }
const char* vexa_gc_get_gc_name(void) { return "sgen"; }
bool vexa_gc_is_disabled(void) { return false; }
bool vexa_gc_is_null(void) { return false; }
bool vexa_gc_user_markers_supported(void) { return true; }

void vexa_gc_get_gctimeinfo(uint64_t* time_last, uint64_t* time_since_last, uint64_t* time_max) {
  sgen_gc_get_gctimeinfo(time_last, time_since_last, time_max);
}

int64_t vexa_gc_get_generation_size(int generation) {
  switch (generation) {
    case 0: return static_cast<int64_t>(sgen_gc_info.total_nursery_size_bytes.load());
    case 1: return static_cast<int64_t>(sgen_gc_info.total_major_size_bytes.load());
    case 3: return static_cast<int64_t>(sgen_gc_info.total_los_size_bytes.load());
    default: return 0;
  }
}

int vexa_gc_get_suspend_signal(void) { return -1; }
int vexa_gc_get_restart_signal(void) { return -1; }

}  // extern "C"
