// Lock-free fixed-size slot allocator.
//
// One allocator per size class hands out slots from superblocks: blocks of
// block_size bytes aligned to block_size whose first 8 bytes name their
// descriptor, followed by the slots. A descriptor's anchor (one 32-bit word:
// first free slot, free count, state FULL/PARTIAL/EMPTY) changes only by
// compare-and-swap; free slots are threaded through their first 4 bytes. The
// allocator allocates from its `active` descriptor, else from the size class's
// queue of partially used descriptors, else from a new block. A block whose
// slots are all free is unmapped and its descriptor recycled through hazardous
// free. Descriptors are mapped 64 at a time and never returned to the system.
#pragma once

#include <stdint.h>

#include <atomic>

#include "utils/lock-free-queue.h"
#include "utils/valloc.h"

struct VexaLockFreeAllocDescriptor;

struct VexaLockFreeAllocSizeClass {
  VexaLockFreeQueue partial;
  uint32_t slot_size;
  uint32_t block_size;
};

struct VexaLockFreeAllocator {
  std::atomic<VexaLockFreeAllocDescriptor*> active;
  VexaLockFreeAllocSizeClass* sc;
  VexaMemAccountType account_type;
};

#define LOCK_FREE_ALLOC_SB_HEADER_SIZE 8
#define LOCK_FREE_ALLOC_SB_USABLE_SIZE(block_size) ((block_size) - LOCK_FREE_ALLOC_SB_HEADER_SIZE)

extern "C" {
void vexa_lock_free_allocator_init_size_class(VexaLockFreeAllocSizeClass* sc, unsigned int slot_size,
                                              unsigned int block_size);
void vexa_lock_free_allocator_init_allocator(VexaLockFreeAllocator* heap, VexaLockFreeAllocSizeClass* sc,
                                             VexaMemAccountType account_type);
void* vexa_lock_free_alloc(VexaLockFreeAllocator* heap);
void vexa_lock_free_free(void* ptr, size_t block_size);
}
