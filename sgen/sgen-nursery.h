// The nursery: its bounds and section record, set once at start-up, the
// fragment lists that mutators allocate from, the rebuild of those fragments
// around pinned objects after a collection, and the filler objects that keep
// free nursery space walkable. An address is in the nursery exactly when
// shifting it right and back left by `sgen_nursery_bits` gives
// `sgen_nursery_start` (the nursery is a power of two in size and aligned to
// it).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <atomic>

#include "sgen/sgen-conf.h"
#include "sgen/sgen-public.h"

inline constexpr size_t SGEN_SCAN_START_SIZE = 8192;
// Fragments shorter than this are never made; a fragment whose free rest
// falls below it leaves the allocation list.
inline constexpr size_t SGEN_MAX_NURSERY_WASTE = 512;
// Sizes of objects allocated singly from the nursery.
inline constexpr size_t SGEN_NURSERY_MIN_OBJECT_SIZE = 24;
inline constexpr size_t SGEN_NURSERY_MAX_OBJECT_SIZE = 8008;

struct SgenNurserySection {
  char* data_start;
  char* data_end;
  // One slot per 8 KB: null or an address from which the nursery can be
  // walked. Several threads write them; each fills an empty slot or lowers it.
  std::atomic<char*>* scan_starts;
  size_t pin_first;
  size_t pin_last;
  size_t num_scan_starts;
};

// A free nursery range. `next` carries the deletion mark in bit 0.
struct SgenFragment {
  std::atomic<uintptr_t> next;
  char* fragment_start;
  std::atomic<char*> fragment_next;
  char* fragment_end;
  SgenFragment* next_in_order;
};
static_assert(sizeof(SgenFragment) == 5 * sizeof(void*));

struct SgenFragmentAllocator {
  std::atomic<uintptr_t> alloc_head;
  SgenFragment* region_head;
};

extern "C" {
extern char* sgen_nursery_end;
extern size_t sgen_nursery_size;
extern size_t sgen_nursery_min_size;
extern size_t sgen_nursery_max_size;
extern char* sgen_space_bitmap;
extern size_t sgen_space_bitmap_size;
extern SgenNurserySection* sgen_nursery_section;
extern SgenFragmentAllocator sgen_mutator_allocator;

void sgen_init_nursery_allocator(void);
void sgen_nursery_allocator_set_nursery_bounds(char* start, size_t min_size, size_t max_size);

SgenFragment* sgen_fragment_allocator_alloc(void);
void sgen_fragment_allocator_add(SgenFragmentAllocator* allocator, char* start, char* end);
void sgen_fragment_allocator_release(SgenFragmentAllocator* allocator);
void* sgen_nursery_alloc(size_t size);
void* sgen_nursery_alloc_range(size_t desired_size, size_t minimum_size, size_t* out_alloc_size);
void* sgen_fragment_allocator_serial_range_alloc(SgenFragmentAllocator* allocator, size_t desired_size,
                                                 size_t minimum_size, size_t* out_alloc_size);
bool sgen_can_alloc_size(size_t size);
void sgen_nursery_retire_region(void* address, ptrdiff_t size);

void sgen_clear_range(char* start, char* end);
void sgen_clear_allocator_fragments(SgenFragmentAllocator* allocator);
void sgen_clear_nursery_fragments(void);
void sgen_nursery_allocator_prepare_for_pinning(void);
size_t sgen_build_nursery_fragments(SgenNurserySection* section);
void sgen_nursery_alloc_prepare_for_minor(void);
void sgen_nursery_alloc_prepare_for_major(void);
void sgen_resize_nursery(bool need_shrink);
}

// Whether obj lies in a region of the nursery that receives copies in the
// current collection (only the split nursery's aging space has such regions).
inline bool sgen_nursery_in_to_space(const void* obj) {
  if (!sgen_space_bitmap) return false;
  size_t region = (size_t)((const char*)obj - sgen_nursery_start) >> 9;
  size_t byte = region >> 3;
  if (byte >= sgen_space_bitmap_size)
    vexaeg_g_error("byte index %zud out of range (%zud)", byte, sgen_space_bitmap_size);
  return sgen_space_bitmap[byte] & (1 << (region & 7));
}

// Records addr as a scan start: its slot is set when empty or higher. A lost
// race leaves the higher value, which is still an object start.
inline void sgen_set_nursery_scan_start(char* addr) {
  std::atomic<char*>& slot = sgen_nursery_section->scan_starts[(size_t)(addr - sgen_nursery_start) / SGEN_SCAN_START_SIZE];
  char* old = slot.load(std::memory_order_relaxed);
  if (!old || old > addr) slot.store(addr, std::memory_order_relaxed);
}
