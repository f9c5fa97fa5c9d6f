// The nursery's bounds and section record, set once at start-up. An address
// is in the nursery exactly when shifting it right and back left by
// `sgen_nursery_bits` gives `sgen_nursery_start` (the nursery is a power of
// two in size and aligned to it).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "sgen/sgen-conf.h"

inline constexpr size_t SGEN_SCAN_START_SIZE = 8192;

struct SgenNurserySection {
  char* data_start;
  char* data_end;
  char** scan_starts;
  size_t pin_first;
  size_t pin_last;
  size_t num_scan_starts;
};

extern "C" {
extern char* sgen_nursery_start;
extern char* sgen_nursery_end;
extern int sgen_nursery_bits;
extern size_t sgen_nursery_size;
extern size_t sgen_nursery_min_size;
extern size_t sgen_nursery_max_size;
extern char* sgen_space_bitmap;
extern size_t sgen_space_bitmap_size;
extern SgenNurserySection* sgen_nursery_section;

void sgen_init_nursery_allocator(void);
void sgen_nursery_allocator_set_nursery_bounds(char* start, size_t min_size, size_t max_size);
}

inline bool sgen_ptr_in_nursery(const void* p) {
  return sgen_nursery_start &&
         (char*)(((uintptr_t)p >> sgen_nursery_bits) << sgen_nursery_bits) == sgen_nursery_start;
}
