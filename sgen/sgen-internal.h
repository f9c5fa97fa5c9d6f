// The collector's bookkeeping memory: 29 fixed slot sizes up to 8184 bytes
// over the foundation's lock-free size-class allocator, and operating-system
// memory above that. Every allocation names an internal memory type.
#pragma once

#include <stddef.h>
#include <stdio.h>

#include "sgen/sgen-public.h"

static_assert(INTERNAL_MEM_MAX == 38);
static_assert(INTERNAL_MEM_EPHEMERON_LINK == 36 && INTERNAL_MEM_MOVED_OBJECT == 37);

inline constexpr int SGEN_INTERNAL_NUM_ALLOCATORS = 29;
inline constexpr size_t SGEN_INTERNAL_MAX_SMALL_SIZE = 8184;

extern "C" {
void sgen_init_internal_allocator(void);
const char* sgen_internal_mem_type_description(int type);
void sgen_dump_internal_mem_usage(FILE* heap_dump_file);
// Class index of a request of size bytes (size at most 8184), its slot size,
// and the block size of a slot size.
int sgen_internal_index_for_size(size_t size);
size_t sgen_internal_slot_size(int index);
size_t sgen_internal_block_size(size_t slot_size);
}
