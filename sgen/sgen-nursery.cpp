// The nursery's bounds: set once at start-up from the reserved range, with
// the to-space bitmap (one bit per 512-byte granule). The fragments are
// handed to the minor collector's allocators by its init_nursery.
#include "sgen/sgen-nursery.h"

#include "sgen/sgen-internal.h"
#include "sgen/sgen-minor-collector.h"

char* sgen_nursery_start;
char* sgen_nursery_end;
int sgen_nursery_bits;
size_t sgen_nursery_size;
size_t sgen_nursery_min_size;
size_t sgen_nursery_max_size;
char* sgen_space_bitmap;
size_t sgen_space_bitmap_size;
SgenNurserySection* sgen_nursery_section;

extern "C" void sgen_init_nursery_allocator(void) {
  sgen_register_fixed_internal_mem_type(INTERNAL_MEM_FRAGMENT, 5 * sizeof(void*));
}

extern "C" void sgen_nursery_allocator_set_nursery_bounds(char* start, size_t min_size, size_t max_size) {
  SGEN_ASSERT((max_size & (max_size - 1)) == 0);
  sgen_nursery_start = start;
  sgen_nursery_end = start + max_size;
  sgen_nursery_size = min_size;
  sgen_nursery_min_size = min_size;
  sgen_nursery_max_size = max_size;
  sgen_nursery_bits = __builtin_ctzll(max_size);
  sgen_space_bitmap_size = (max_size + 4095) / 4096;
  sgen_space_bitmap = (char*)vexaeg_malloc0(sgen_space_bitmap_size);
  if (sgen_minor_collector.init_nursery)
    sgen_minor_collector.init_nursery(nullptr, start, start + min_size);
}
