// The object allocator: zeroed memory for a new object with its vtable
// stored. Small objects come from the calling thread's TLAB (a pointer bump),
// refilled from the nursery's fragments; objects above 8000 bytes go to the
// large-object space; pinned and mature objects to the major heap.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <atomic>

#include "sgen/sgen-conf.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-public.h"

inline constexpr size_t SGEN_CANARY_SIZE = 8;
inline constexpr char SGEN_CANARY_STRING[] = "koupepia";
// A TLAB with at most this many free bytes left may be given up.
inline constexpr size_t SGEN_TLAB_WASTE_LIMIT = 512;

extern "C" {
// Non-zero while the last collection left no room in the nursery: counts the
// bytes allocated in the major heap since (starting at 1).
extern std::atomic<uintptr_t> sgen_degraded_mode;

GCObject* sgen_try_alloc_obj_nolock(GCVTable vtable, size_t size);
void sgen_clear_tlabs(void);
void sgen_init_allocator(void);
}

