// Pointer queue: an array from the internal allocator that grows to 1024
// entries first and then by half again, so adding costs amortised constant
// time. The pin queue is sorted in place by a heap sort (no extra memory,
// since it can be large and is sorted in every collection).
#include <string.h>

#include <utility>

#include "sgen/sgen-conf.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-public.h"

namespace {
constexpr auto kRelaxed = std::memory_order_relaxed;

void realloc_queue(SgenPointerQueue* q) {
  size_t new_size = q->size ? q->size + q->size / 2 : 1024;
  auto** data = (void**)sgen_alloc_internal_dynamic(sizeof(void*) * new_size, q->mem_type, true);
  if (q->data) memcpy(data, q->data, sizeof(void*) * q->next_slot.load(kRelaxed));
  sgen_free_internal_dynamic(q->data, sizeof(void*) * q->size, q->mem_type);
  q->data = data;
  q->size = new_size;
}
}  // namespace

extern "C" void sgen_pointer_queue_init(SgenPointerQueue* q, int mem_type) {
  q->data = nullptr;
  q->size = 0;
  q->next_slot.store(0, kRelaxed);
  q->mem_type = mem_type;
}

extern "C" void sgen_pointer_queue_clear(SgenPointerQueue* q) { q->next_slot.store(0, kRelaxed); }

extern "C" size_t sgen_pointer_queue_add(SgenPointerQueue* q, void* ptr) {
  size_t slot = q->next_slot.load(kRelaxed);
  if (slot >= q->size) realloc_queue(q);
  q->data[slot] = ptr;
  q->next_slot.store(slot + 1, kRelaxed);
  return slot;
}

extern "C" void* sgen_pointer_queue_pop(SgenPointerQueue* q) {
  size_t slot = q->next_slot.load(kRelaxed);
  SGEN_ASSERT_TEXT(slot, "queue->next_slot");
  q->next_slot.store(slot - 1, kRelaxed);
  return q->data[slot - 1];
}

extern "C" size_t sgen_pointer_queue_search(SgenPointerQueue* q, void* addr) {
  size_t lo = 0, hi = q->next_slot.load(kRelaxed);
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    if (q->data[mid] < addr)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

extern "C" void sgen_pointer_queue_remove_nulls(SgenPointerQueue* q) {
  size_t kept = 0, n = q->next_slot.load(kRelaxed);
  for (size_t i = 0; i < n; ++i)
    if (q->data[i]) q->data[kept++] = q->data[i];
  q->next_slot.store(kept, kRelaxed);
}

extern "C" void sgen_pointer_queue_sort_uniq(SgenPointerQueue* q) {
  size_t n = q->next_slot.load(kRelaxed);
  if (n > 1) sgen_sort_addresses(q->data, n);
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i)
    if (kept == 0 || q->data[kept - 1] != q->data[i]) q->data[kept++] = q->data[i];
  q->next_slot.store(kept, kRelaxed);
}

extern "C" bool sgen_pointer_queue_is_empty(SgenPointerQueue* q) { return q->next_slot.load(kRelaxed) == 0; }

extern "C" void sgen_pointer_queue_free(SgenPointerQueue* q) {
  sgen_free_internal_dynamic(q->data, sizeof(void*) * q->size, q->mem_type);
  q->data = nullptr;
  q->size = 0;
  q->next_slot.store(0, kRelaxed);
}

extern "C" void sgen_sort_addresses(void** array, size_t size) {
  // Build a max-heap by sifting each element up.
  for (size_t i = 1; i < size; ++i) {
    size_t child = i;
    while (child > 0) {
      size_t parent = (child - 1) / 2;
      if (array[parent] >= array[child]) break;
      std::swap(array[parent], array[child]);
      child = parent;
    }
  }
  // Move the root to the end, then sift the former last element down.
  for (size_t end = size; end-- > 1;) {
    std::swap(array[0], array[end]);
    size_t root = 0;
    for (;;) {
      size_t child = 2 * root + 1;
      if (child >= end) break;
      if (child + 1 < end && array[child + 1] > array[child]) ++child;
      if (array[root] >= array[child]) break;
      std::swap(array[root], array[child]);
      root = child;
    }
  }
}
