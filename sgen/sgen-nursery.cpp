// The nursery's bounds (set once at start-up, with the to-space bitmap of one
// bit per 512-byte granule), the filler objects that make free ranges
// walkable, and the rebuild of the mutators' fragments around the pinned
// objects after a collection: the free space between pinned objects (and the
// minor collector's excluded ranges) becomes fragments of at least 512 bytes,
// shorter gaps become fillers, and the scan starts are recorded afresh.
#include "sgen/sgen-nursery.h"

#include <string.h>

#include "sgen/sgen-alloc.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-los.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-minor-collector.h"
#include "sgen/sgen-object.h"
#include "sgen/sgen-pinning.h"

char* sgen_nursery_start;
char* sgen_nursery_end;
int sgen_nursery_bits;
size_t sgen_nursery_size;
size_t sgen_nursery_min_size;
size_t sgen_nursery_max_size;
char* sgen_space_bitmap;
size_t sgen_space_bitmap_size;
SgenNurserySection* sgen_nursery_section;

namespace {

size_t fragment_total;

// One piece of a free range during a rebuild, cleared as the policy says.
void add_free_piece(char* start, char* end) {
  size_t size = (size_t)(end - start);
  if (size < SGEN_MAX_NURSERY_WASTE) {
    sgen_clear_range(start, end);
    return;
  }
  switch (sgen_get_nursery_clear_policy()) {
    case CLEAR_AT_GC:
      memset(start, 0, size);
      break;
    case CLEAR_AT_TLAB_CREATION_DEBUG:
      memset(start, 0xff, size);
      break;
    default:
      break;  // TLABs are zeroed when handed out
  }
  sgen_fragment_allocator_add(&sgen_mutator_allocator, start, end);
  fragment_total += size;
}

// A range that straddles the active end is split there, so that nothing
// above it is handed out until the nursery grows.
void add_free_range(char* start, char* end) {
  char* active_end = sgen_nursery_start + sgen_nursery_size;
  if (start < active_end && active_end < end) {
    add_free_piece(start, active_end);
    add_free_piece(active_end, end);
  } else {
    add_free_piece(start, end);
  }
}

// Reverses the freshly pushed (descending) fragments into address order.
void reverse_fragments(SgenFragmentAllocator* allocator) {
  SgenFragment* ordered = nullptr;
  for (SgenFragment* frag = allocator->region_head; frag;) {
    SgenFragment* next = frag->next_in_order;
    frag->next_in_order = ordered;
    frag->next.store((uintptr_t)ordered);
    ordered = frag;
    frag = next;
  }
  allocator->region_head = ordered;
  allocator->alloc_head.store((uintptr_t)ordered);
}

}  // namespace

extern "C" void sgen_init_nursery_allocator(void) {
  sgen_register_fixed_internal_mem_type(INTERNAL_MEM_FRAGMENT, sizeof(SgenFragment));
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
    sgen_minor_collector.init_nursery(&sgen_mutator_allocator, start, start + min_size);
}

extern "C" void sgen_clear_range(char* start, char* end) {
  if ((start && !end) || start > end) SGEN_FATAL("Invalid range [%p %p]", start, end);
  if (!sgen_client_array_fill_range(start, (size_t)(end - start))) return;
  sgen_set_nursery_scan_start(start);
  auto* filler = (GCObject*)start;
  if (start + SGEN_ALIGN_UP(sgen_client_par_object_get_size(sgen_object_vtable(filler), filler)) != end)
    SGEN_FATAL("Array fill produced wrong size");
}

extern "C" void sgen_nursery_allocator_prepare_for_pinning(void) {
  sgen_clear_allocator_fragments(&sgen_mutator_allocator);
  if (sgen_minor_collector.clear_fragments) sgen_minor_collector.clear_fragments();
}

extern "C" void sgen_clear_nursery_fragments(void) {
  if (sgen_get_nursery_clear_policy() == CLEAR_AT_GC) return;
  sgen_nursery_allocator_prepare_for_pinning();
}

extern "C" size_t sgen_build_nursery_fragments(SgenNurserySection* section) {
  sgen_fragment_allocator_release(&sgen_mutator_allocator);
  fragment_total = 0;
  char* start = sgen_nursery_start;
  SgenFragment* exclude = sgen_minor_collector.build_fragments_get_exclude_head
                              ? sgen_minor_collector.build_fragments_get_exclude_head()
                              : nullptr;
  for (size_t i = 0; i < section->num_scan_starts; ++i)
    section->scan_starts[i].store(nullptr, std::memory_order_relaxed);

  size_t pin_entry = section->pin_first;
  size_t pin_end = section->pin_last;
  while (pin_entry < pin_end || exclude) {
    char* addr;
    size_t size;
    char* pinned = pin_entry < pin_end ? (char*)*sgen_pinning_get_entry(pin_entry) : nullptr;
    if (pinned && (!exclude || pinned < exclude->fragment_start)) {
      auto* obj = (GCObject*)pinned;
      sgen_object_set_header(obj, sgen_object_header(obj) & ~SGEN_VTABLE_BITS_MASK);
      sgen_set_nursery_scan_start(pinned);
      addr = pinned;
      size = SGEN_ALIGN_UP(sgen_client_par_object_get_size(sgen_object_vtable(obj), obj));
      if (sgen_nursery_canaries_enabled()) size += SGEN_CANARY_SIZE;
      ++pin_entry;
    } else {
      addr = exclude->fragment_start;
      size = (size_t)(exclude->fragment_next.load() - exclude->fragment_start);
      exclude = exclude->next_in_order;
      // Kept survivors (the split nursery's aged objects) start with an object.
      if (size) sgen_set_nursery_scan_start(addr);
    }
    if (!size) continue;
    if (start != addr) add_free_range(start, addr);
    start = addr + size;
  }
  if (start != sgen_nursery_end) add_free_range(start, sgen_nursery_end);
  if (sgen_minor_collector.build_fragments_release_exclude_head)
    sgen_minor_collector.build_fragments_release_exclude_head();
  reverse_fragments(&sgen_mutator_allocator);
  if (sgen_minor_collector.build_fragments_finish) sgen_minor_collector.build_fragments_finish(&sgen_mutator_allocator);
  if (!sgen_mutator_allocator.alloc_head.load()) SGEN_LOG(1, "%s Nursery fully pinned\n");
  return fragment_total;
}

extern "C" void sgen_nursery_alloc_prepare_for_minor(void) {
  if (sgen_minor_collector.prepare_to_space)
    sgen_minor_collector.prepare_to_space(sgen_space_bitmap, sgen_space_bitmap_size);
}

extern "C" void sgen_nursery_alloc_prepare_for_major(void) { sgen_nursery_alloc_prepare_for_minor(); }

extern "C" void sgen_resize_nursery(bool need_shrink) {
  if (sgen_nursery_min_size == sgen_nursery_max_size) return;
  size_t major_size = sgen_major_collector.get_num_major_sections
                          ? sgen_major_collector.get_num_major_sections() * sgen_major_collector.section_size
                          : 0;
  size_t target = (size_t)((double)(major_size + sgen_los_memory_usage) * 0.25);
  size_t old_size = sgen_nursery_size;
  if (target > 2 * old_size && 2 * old_size <= sgen_nursery_max_size && !need_shrink) {
    sgen_nursery_size = 2 * old_size;
    if (sgen_nursery_section->data_end == sgen_nursery_start + old_size) sgen_nursery_section->data_end += old_size;
  } else if ((old_size > target || need_shrink) && old_size / 2 >= sgen_nursery_min_size) {
    sgen_nursery_size = old_size / 2;
  }
}
