// The nursery's fragment lists and the lock-free claims on them.
//
// Each fragment is a free range whose `fragment_next` moves up as memory is
// handed out; mutators claim from it with one compare-and-swap and start over
// from the list head when a claim fails. A fragment whose free rest falls
// below 512 bytes is marked in its `next` word and unlinked (a Harris-style
// list: a link is only swung from an unmarked predecessor, so marking a node
// makes every swing through it fail and retry). Marked records stay readable:
// they are recycled only by a rebuild, with the world stopped.
#include <string.h>

#include <new>

#include "sgen/sgen-gc.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-nursery.h"

SgenFragmentAllocator sgen_mutator_allocator;

namespace {

constexpr uintptr_t kMark = 1;
constexpr uintptr_t kPtrMask = ~(uintptr_t)3;

SgenFragment* fragment_freelist;  // world stopped only

inline SgenFragment* unmask(uintptr_t link) { return (SgenFragment*)(link & kPtrMask); }
inline bool clears_at_tlab_creation() { return sgen_get_nursery_clear_policy() != CLEAR_AT_GC; }
inline char* active_end() { return sgen_nursery_start + sgen_nursery_size; }

// Marks frag deleted, then walks the list once unlinking marked nodes; when
// the walk ends frag is no longer reachable from the head.
void remove_from_alloc_list(SgenFragmentAllocator* allocator, SgenFragment* frag) {
  uintptr_t n = frag->next.load();
  while (!(n & kMark) && !frag->next.compare_exchange_weak(n, n | kMark)) {
  }
restart:
  std::atomic<uintptr_t>* prev = &allocator->alloc_head;
  uintptr_t cur = prev->load() & kPtrMask;
  while (cur) {
    SgenFragment* node = unmask(cur);
    uintptr_t next = node->next.load();
    if (next & kMark) {
      uintptr_t expected = cur;
      if (!prev->compare_exchange_strong(expected, next & kPtrMask)) goto restart;
      if (node == frag) return;
    } else {
      prev = &node->next;
    }
    cur = next & kPtrMask;
  }
}

// Claims size bytes of frag for many threads at once; null when the claim
// lost a race or does not fit.
char* par_alloc_from_fragment(SgenFragmentAllocator* allocator, SgenFragment* frag, size_t size) {
  char* p = frag->fragment_next.load(std::memory_order_relaxed);
  char* end = p + size;
  if (end > frag->fragment_end || end > active_end()) return nullptr;
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (!frag->fragment_next.compare_exchange_strong(p, end)) return nullptr;
  if ((size_t)(frag->fragment_end - end) >= SGEN_MAX_NURSERY_WASTE) return p;
  // Spent: claim the rest so that it can be made walkable, then unlink.
  if (clears_at_tlab_creation() && end != frag->fragment_end) {
    char* expected = end;
    if (frag->fragment_next.compare_exchange_strong(expected, frag->fragment_end))
      sgen_clear_range(end, frag->fragment_end);
  }
  remove_from_alloc_list(allocator, frag);
  return p;
}

inline bool usable(SgenFragment* frag) {
  return !(frag->next.load(std::memory_order_relaxed) & kMark) &&
         frag->fragment_next.load(std::memory_order_relaxed) < active_end();
}
inline size_t free_bytes(SgenFragment* frag) {
  return (size_t)(frag->fragment_end - frag->fragment_next.load(std::memory_order_relaxed));
}

// Unlinks frag from a list that only the calling thread uses.
void serial_unlink(SgenFragmentAllocator* allocator, SgenFragment* frag) {
  std::atomic<uintptr_t>* prev = &allocator->alloc_head;
  for (SgenFragment* cur = unmask(prev->load()); cur; cur = unmask(cur->next.load())) {
    if (cur == frag) {
      prev->store(cur->next.load() & kPtrMask);
      return;
    }
    prev = &cur->next;
  }
}

}  // namespace

extern "C" SgenFragment* sgen_fragment_allocator_alloc(void) {
  SgenFragment* frag = fragment_freelist;
  if (frag) {
    fragment_freelist = frag->next_in_order;
    frag->next.store(0);
    frag->fragment_start = nullptr;
    frag->fragment_next.store(nullptr);
    frag->fragment_end = nullptr;
    frag->next_in_order = nullptr;
    return frag;
  }
  return new (sgen_alloc_internal(INTERNAL_MEM_FRAGMENT)) SgenFragment{};
}

extern "C" void sgen_fragment_allocator_add(SgenFragmentAllocator* allocator, char* start, char* end) {
  SgenFragment* frag = sgen_fragment_allocator_alloc();
  frag->fragment_start = start;
  frag->fragment_next.store(start);
  frag->fragment_end = end;
  frag->next_in_order = allocator->region_head;
  frag->next.store(allocator->alloc_head.load() & kPtrMask);
  allocator->region_head = frag;
  allocator->alloc_head.store((uintptr_t)frag);
  SGEN_ASSERT_TEXT(frag->fragment_end > frag->fragment_start, "fragment->fragment_end > fragment->fragment_start");
}

extern "C" void sgen_fragment_allocator_release(SgenFragmentAllocator* allocator) {
  SgenFragment* last = allocator->region_head;
  if (!last) return;
  while (last->next_in_order) last = last->next_in_order;
  last->next_in_order = fragment_freelist;
  fragment_freelist = allocator->region_head;
  allocator->alloc_head.store(0);
  allocator->region_head = nullptr;
}

extern "C" void* sgen_nursery_alloc(size_t size) {
  if (size < SGEN_NURSERY_MIN_OBJECT_SIZE || size > SGEN_NURSERY_MAX_OBJECT_SIZE)
    SGEN_FATAL("Invalid nursery object size");
  size = SGEN_ALIGN_UP(size);
restart:
  for (SgenFragment* frag = unmask(sgen_mutator_allocator.alloc_head.load()); frag;
       frag = unmask(frag->next.load())) {
    if (!usable(frag) || free_bytes(frag) < size) continue;
    if (char* p = par_alloc_from_fragment(&sgen_mutator_allocator, frag, size)) return p;
    goto restart;
  }
  return nullptr;
}

extern "C" void* sgen_nursery_alloc_range(size_t desired_size, size_t minimum_size, size_t* out_alloc_size) {
restart:
  SgenFragment* min_frag = nullptr;
  size_t min_free = 0;
  for (SgenFragment* frag = unmask(sgen_mutator_allocator.alloc_head.load()); frag;
       frag = unmask(frag->next.load())) {
    if (!usable(frag)) continue;
    size_t frag_size = free_bytes(frag);
    if (desired_size <= frag_size) {
      *out_alloc_size = desired_size;
      if (char* p = par_alloc_from_fragment(&sgen_mutator_allocator, frag, desired_size)) return p;
      goto restart;
    }
    if (minimum_size <= frag_size && frag_size >= min_free) {
      min_frag = frag;
      min_free = frag_size;
    }
  }
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (!min_frag) return nullptr;
  size_t frag_size = free_bytes(min_frag);
  if (frag_size < minimum_size) goto restart;
  *out_alloc_size = frag_size;
  if (char* p = par_alloc_from_fragment(&sgen_mutator_allocator, min_frag, frag_size)) return p;
  goto restart;
}

extern "C" void* sgen_fragment_allocator_serial_range_alloc(SgenFragmentAllocator* allocator, size_t desired_size,
                                                            size_t minimum_size, size_t* out_alloc_size) {
  SgenFragment* chosen = nullptr;
  size_t chosen_size = 0;
  for (SgenFragment* frag = unmask(allocator->alloc_head.load()); frag; frag = unmask(frag->next.load())) {
    size_t frag_size = free_bytes(frag);
    if (desired_size <= frag_size) {
      chosen = frag;
      chosen_size = desired_size;
      break;
    }
    if (minimum_size <= frag_size && frag_size >= chosen_size) {
      chosen = frag;
      chosen_size = frag_size;
    }
  }
  if (!chosen) return nullptr;
  char* p = chosen->fragment_next.load();
  char* end = p + chosen_size;
  chosen->fragment_next.store(end);
  *out_alloc_size = chosen_size;
  if ((size_t)(chosen->fragment_end - end) < SGEN_MAX_NURSERY_WASTE) {
    serial_unlink(allocator, chosen);
    memset(end, 0, (size_t)(chosen->fragment_end - end));
  }
  return p;
}

extern "C" bool sgen_can_alloc_size(size_t size) {
  if (size > (~(size_t)0 & ~(size_t)7)) return false;
  size = SGEN_ALIGN_UP(size);
  for (SgenFragment* frag = unmask(sgen_mutator_allocator.alloc_head.load()); frag;
       frag = unmask(frag->next.load()))
    if (usable(frag) && free_bytes(frag) >= size) return true;
  return false;
}

extern "C" void sgen_nursery_retire_region(void* /*address*/, ptrdiff_t /*size*/) {}

extern "C" void sgen_clear_allocator_fragments(SgenFragmentAllocator* allocator) {
  for (SgenFragment* frag = unmask(allocator->alloc_head.load()); frag; frag = unmask(frag->next.load()))
    sgen_clear_range(frag->fragment_next.load(), frag->fragment_end);
}
