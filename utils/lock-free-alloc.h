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
//
// An allocator may be asked to keep some empty blocks mapped instead
// (vexa_lock_free_allocator_keep_empty_blocks): a user that empties and refills
// whole blocks again and again (collector tables rebuilt every collection)
// then takes them back without mapping, first-touch faults or the TLB flush of
// every unmapping. Kept blocks stay accounted; all allocators together keep at
// most LOCK_FREE_ALLOC_KEPT_BYTES_LIMIT bytes, the rest is unmapped as before.
//
// An allocator may also let each thread keep a few of its freed slots
// (vexa_lock_free_allocator_cache_per_thread): a free then goes to the calling
// thread's cache and an allocation takes from it first, both without an atomic
// operation, so threads that allocate and free at the same time do not contend
// for the allocator's shared words. Cached slots count as allocated: their
// block does not become empty until the cache returns them, which it does when
// it overflows and when its thread ends.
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

#define LOCK_FREE_ALLOC_MAX_KEPT_BLOCKS 256
#define LOCK_FREE_ALLOC_KEPT_BYTES_LIMIT (8u << 20)

struct VexaLockFreeAllocator {
  std::atomic<VexaLockFreeAllocDescriptor*> active;
  VexaLockFreeAllocSizeClass* sc;
  VexaMemAccountType account_type;
  // Empty blocks kept mapped for reuse: a slot holds a block's start or null;
  // num_kept_blocks counts slots taken or being filled, at most max_kept_blocks.
  uint32_t max_kept_blocks;
  std::atomic<uint32_t> num_kept_blocks;
  std::atomic<void*> kept_blocks[LOCK_FREE_ALLOC_MAX_KEPT_BLOCKS];
  // Slots each thread may keep cached (0: no cache), and the allocator's entry
  // in every thread's cache (allocators may share one; the entry then changes
  // hands, returning the slots it held).
  uint32_t thread_cache_slots;
  uint32_t thread_cache_index;
};

#define LOCK_FREE_ALLOC_MAX_THREAD_CACHE_SLOTS 16

#define LOCK_FREE_ALLOC_SB_HEADER_SIZE 8
#define LOCK_FREE_ALLOC_SB_USABLE_SIZE(block_size) ((block_size) - LOCK_FREE_ALLOC_SB_HEADER_SIZE)

extern "C" {
void vexa_lock_free_allocator_init_size_class(VexaLockFreeAllocSizeClass* sc, unsigned int slot_size,
                                              unsigned int block_size);
void vexa_lock_free_allocator_init_allocator(VexaLockFreeAllocator* heap, VexaLockFreeAllocSizeClass* sc,
                                             VexaMemAccountType account_type);
// Keeps up to max_blocks (at most LOCK_FREE_ALLOC_MAX_KEPT_BLOCKS) empty
// blocks of this allocator mapped for its next new blocks; 0 (the default)
// unmaps every empty block.
void vexa_lock_free_allocator_keep_empty_blocks(VexaLockFreeAllocator* heap, unsigned int max_blocks);
// Lets every thread keep up to slots (at most
// LOCK_FREE_ALLOC_MAX_THREAD_CACHE_SLOTS) of the allocator's freed slots for
// its next allocations; 0 (the default) returns every free at once. Set before
// the allocator is used. Threads return their cached slots when they end, so
// such an allocator lives as long as the process and is not initialised again.
void vexa_lock_free_allocator_cache_per_thread(VexaLockFreeAllocator* heap, unsigned int slots);
// Unmaps the empty blocks the allocator keeps.
void vexa_lock_free_allocator_release_kept_blocks(VexaLockFreeAllocator* heap);
void* vexa_lock_free_alloc(VexaLockFreeAllocator* heap);
void vexa_lock_free_free(void* ptr, size_t block_size);
}
