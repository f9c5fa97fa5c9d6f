// The collector's growable array of addresses (pin queue, finalisation ready
// queues, the governor's log) and its two sorts: an in-place heap sort of
// addresses and a median-of-three quicksort over fixed-size elements.
// Not thread-safe: callers own the queue or hold the GC lock.
#pragma once

#include <stddef.h>

#include <atomic>

struct SgenPointerQueue {
  void** data;
  size_t size;
  // Relaxed atomic: the sweep thread may read the count of a queue that the
  // collecting thread appends to.
  std::atomic<size_t> next_slot;
  int mem_type;
};

extern "C" {
void sgen_pointer_queue_init(SgenPointerQueue* queue, int mem_type);
void sgen_pointer_queue_clear(SgenPointerQueue* queue);
size_t sgen_pointer_queue_add(SgenPointerQueue* queue, void* ptr);
void* sgen_pointer_queue_pop(SgenPointerQueue* queue);
size_t sgen_pointer_queue_search(SgenPointerQueue* queue, void* addr);
void sgen_pointer_queue_remove_nulls(SgenPointerQueue* queue);
void sgen_pointer_queue_sort_uniq(SgenPointerQueue* queue);
bool sgen_pointer_queue_is_empty(SgenPointerQueue* queue);
void sgen_pointer_queue_free(SgenPointerQueue* queue);
void sgen_sort_addresses(void** array, size_t size);
void sgen_qsort(void* base, size_t nel, size_t width, int (*compar)(const void*, const void*));
}
