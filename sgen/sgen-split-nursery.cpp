// The split nursery: a fixed promotion barrier divides the nursery into the
// mutators' part below it and an aging space above it. Every 512-byte region
// carries an age; a survivor is copied into an aging region one age older
// than its own, and only an object whose age has reached the promotion age
// goes to the major heap. Copies are bumped out of one buffer per age, taken
// in 4 KB pieces from the aging space's fragments; the free whole regions of
// those fragments form the to-space of a collection.
//
// Choices of our own where the design leaves them open:
// - A ratio that leaves either side of the barrier empty starts without
//   aging space: the whole nursery is the mutators' and every survivor is
//   promoted.
// - When the first fragment rebuilt after a collection already lies above the
//   barrier, the mutators get no fragment at all rather than a share of the
//   aging space.
// - The split nursery has no parallel promotion path; the core refuses it
//   together with a major collector that copies in parallel.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "sgen/sgen-gc.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-minor-collector.h"
#include "sgen/sgen-nursery.h"

namespace {

constexpr int kMaxPromoteAge = 14;
constexpr int kNumAges = kMaxPromoteAge + 1;
constexpr size_t kRegionSize = 512;
constexpr size_t kBufferSize = 4096;

struct AgeAllocBuffer {
  char* next;
  char* end;
};

int promote_age = 2;
float alloc_ratio = 0.6f;
char* promotion_barrier;
int8_t* region_age;
AgeAllocBuffer age_alloc_buffers[kNumAges];
SgenFragmentAllocator collector_allocator;

char* align_up_region(char* p) { return (char*)(((uintptr_t)p + kRegionSize - 1) & ~(uintptr_t)(kRegionSize - 1)); }
char* align_down_region(char* p) { return (char*)((uintptr_t)p & ~(uintptr_t)(kRegionSize - 1)); }
size_t region_of(const void* p) { return (size_t)((const char*)p - sgen_nursery_start) / kRegionSize; }

void set_age(char* start, char* end, int age) {
  if (end <= start) return;
  memset(region_age + region_of(start), age, (size_t)(end - start) / kRegionSize);
}

void clear_if_not_empty(char* start, char* end) {
  if (start < end) sgen_clear_range(start, end);
}

GCObject* promote(GCVTable vtable, size_t size, bool has_references) {
  // One writer (the collecting thread); the sweep thread may read it.
  std::atomic_ref<size_t> promoted(sgen_total_promoted_size);
  promoted.store(promoted.load(std::memory_order_relaxed) + size, std::memory_order_relaxed);
  return sgen_major_collector.alloc_object(vtable, size, has_references);
}

// A slot one age older than obj's region, or a major-heap slot once obj is
// old enough or the aging space has no room.
GCObject* alloc_for_promotion(GCVTable vtable, GCObject* obj, size_t size, bool has_references) {
  int age = region_age[region_of(obj)];
  if (age >= promote_age) return promote(vtable, size, has_references);
  int new_age = age + 1;
  AgeAllocBuffer& buffer = age_alloc_buffers[new_age];
  char* p;
  if (buffer.next && buffer.next + size <= buffer.end) {
    p = buffer.next;
    buffer.next += size;
  } else {
    size_t rounded = (size + kRegionSize - 1) & ~(kRegionSize - 1);
    size_t obtained = 0;
    auto* range = (char*)sgen_fragment_allocator_serial_range_alloc(
        &collector_allocator, std::max(kBufferSize, rounded), std::max(kRegionSize, rounded), &obtained);
    if (!range) return promote(vtable, size, has_references);
    set_age(range, range + obtained, new_age);
    clear_if_not_empty(buffer.next, buffer.end);
    buffer.next = range + size;
    buffer.end = range + obtained;
    p = range;
  }
  *(GCVTable*)p = vtable;
  return (GCObject*)p;
}

// Evacuated major-heap objects go straight back to the major heap.
GCObject* minor_alloc_for_promotion(GCVTable vtable, GCObject* obj, size_t size, bool has_references) {
  if (sgen_ptr_in_nursery(obj)) return alloc_for_promotion(vtable, obj, size, has_references);
  return sgen_major_collector.alloc_object(vtable, size, has_references);
}

// The free whole regions of the aging space become this collection's
// to-space, each covered by a filler; fragments without one leave the
// allocation list.
void prepare_to_space(char* bitmap, size_t bitmap_size) {
  memset(bitmap, 0, bitmap_size);
  memset(age_alloc_buffers, 0, sizeof age_alloc_buffers);
  SgenFragment* prev = nullptr;
  for (auto* frag = (SgenFragment*)collector_allocator.alloc_head.load(); frag;) {
    auto* next = (SgenFragment*)(frag->next.load() & ~(uintptr_t)1);
    char* from = frag->fragment_next.load();
    char* a = align_up_region(from);
    char* b = align_down_region(frag->fragment_end);
    if (b < a + kRegionSize) {
      clear_if_not_empty(from, frag->fragment_end);
      frag->fragment_next.store(frag->fragment_start);
      frag->fragment_end = frag->fragment_start;
      if (prev)
        prev->next.store((uintptr_t)next);
      else
        collector_allocator.alloc_head.store((uintptr_t)next);
      frag = next;
      continue;
    }
    sgen_clear_range(a, b);
    clear_if_not_empty(from, a);
    clear_if_not_empty(b, frag->fragment_end);
    frag->fragment_start = a;
    frag->fragment_next.store(a);
    frag->fragment_end = b;
    for (size_t region = region_of(a); region < region_of(b); ++region) {
      SGEN_ASSERT_TEXT(region / 8 < bitmap_size, "byte < sgen_space_bitmap_size");
      bitmap[region / 8] |= (char)(1 << (region % 8));
    }
    prev = frag;
    frag = next;
  }
}

void clear_fragments(void) { sgen_clear_allocator_fragments(&collector_allocator); }

// The used parts of the aging space's fragments hold this collection's
// aged survivors: the rebuild leaves them out of the free space.
SgenFragment* build_fragments_get_exclude_head(void) {
  for (AgeAllocBuffer& buffer : age_alloc_buffers)
    if (buffer.end) clear_if_not_empty(buffer.next, buffer.end);
  return collector_allocator.region_head;
}

void build_fragments_release_exclude_head(void) { sgen_fragment_allocator_release(&collector_allocator); }

void give_to_collector(SgenFragment* frag) {
  collector_allocator.alloc_head.store((uintptr_t)frag);
  collector_allocator.region_head = frag;
}

// Splits the rebuilt fragment list (in address order) at the barrier: the
// part below it stays the mutators', the part above it becomes the aging
// space's. Free regions below the barrier are age 0 again.
void build_fragments_finish(SgenFragmentAllocator* allocator) {
  SgenFragment* prev = nullptr;
  for (SgenFragment* frag = allocator->region_head; frag; prev = frag, frag = frag->next_in_order) {
    if (frag->fragment_end <= promotion_barrier) {
      set_age(frag->fragment_start, frag->fragment_end, 0);
      continue;
    }
    if (frag->fragment_start >= promotion_barrier) {
      if (prev) {
        prev->next.store(0);
        prev->next_in_order = nullptr;
      } else {
        allocator->alloc_head.store(0);
        allocator->region_head = nullptr;
      }
      give_to_collector(frag);
      return;
    }
    SgenFragment* upper = sgen_fragment_allocator_alloc();
    upper->fragment_start = promotion_barrier;
    upper->fragment_next.store(promotion_barrier);
    upper->fragment_end = frag->fragment_end;
    upper->next.store(frag->next.load());
    upper->next_in_order = frag->next_in_order;
    SGEN_ASSERT_TEXT(upper->fragment_end > upper->fragment_start, "res->fragment_end > res->fragment_start");
    frag->fragment_end = promotion_barrier;
    frag->next.store(0);
    frag->next_in_order = nullptr;
    set_age(frag->fragment_start, promotion_barrier, 0);
    give_to_collector(upper);
    return;
  }
  give_to_collector(nullptr);
}

void init_nursery(SgenFragmentAllocator* allocator, char* start, char* end) {
  auto share = (size_t)((float)(end - start) * alloc_ratio);
  promotion_barrier = start + (share & ~(size_t)7);
  if (promotion_barrier <= start || promotion_barrier >= end) promotion_barrier = end;
  sgen_fragment_allocator_add(allocator, start, promotion_barrier);
  if (promotion_barrier < end) sgen_fragment_allocator_add(&collector_allocator, promotion_barrier, end);
  region_age = (int8_t*)vexaeg_malloc0((size_t)(end - start) / kRegionSize);
}

// The decimal integer after the first '=' (white space and a sign allowed,
// anything after the digits ignored, no digits giving 0).
long option_value(const char* opt) { return strtol(strchr(opt, '=') + 1, nullptr, 10); }

bool handle_gc_param(const char* opt) {
  if (!strncmp(opt, "alloc-ratio=", strlen("alloc-ratio="))) {
    long percent = option_value(opt);
    if (percent < 1 || percent > 100) {
      fprintf(stderr, "alloc-ratio must be an integer in the range 1-100.\n");
      exit(1);
    }
    alloc_ratio = (float)percent / 100.0f;
    return true;
  }
  if (!strncmp(opt, "promotion-age=", strlen("promotion-age="))) {
    long age = option_value(opt);
    if (age < 1 || age > kMaxPromoteAge) {
      fprintf(stderr, "promotion-age must be an integer in the range 1-%d.\n", kMaxPromoteAge);
      exit(1);
    }
    promote_age = (int)age;
    return true;
  }
  return false;
}

void print_gc_param_usage(void) {
  fprintf(stderr,
          "  alloc-ratio=P (where P is a percentage, an integer in 1-100)\n"
          "  promotion-age=P (where P is a number, an integer in 1-%d)\n",
          kMaxPromoteAge);
}

}  // namespace

extern "C" void sgen_split_nursery_init(SgenMinorCollector* collector) {
  *collector = SgenMinorCollector{};
  collector->is_split = true;
  collector->is_parallel = false;
  collector->alloc_for_promotion = minor_alloc_for_promotion;
  collector->serial_ops = sgen_split_nursery_serial_ops();
  collector->serial_ops_with_concurrent_major = collector->serial_ops;
  collector->prepare_to_space = prepare_to_space;
  collector->clear_fragments = clear_fragments;
  collector->build_fragments_get_exclude_head = build_fragments_get_exclude_head;
  collector->build_fragments_release_exclude_head = build_fragments_release_exclude_head;
  collector->build_fragments_finish = build_fragments_finish;
  collector->init_nursery = init_nursery;
  collector->handle_gc_param = handle_gc_param;
  collector->print_gc_param_usage = print_gc_param_usage;
}

extern "C" char* sgen_split_nursery_promotion_barrier(void) { return promotion_barrier; }
