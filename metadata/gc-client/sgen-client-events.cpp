// What the collector tells profilers: the collection phases as GC events, the
// objects it moved (buffered 32 pairs at a time), and the heap size, reported
// at the next restart when it changed. Every report first asks whether a
// profiler listens, so that an unobserved collection pays one load per hook.
//
// Moves recorded on the collecting thread go straight into the buffer; moves
// recorded by collector worker threads go through a queue under a lock, so
// that the two words of one pair are never separated by another thread's.
#include <mutex>

#include "metadata/gc-client/sgen-client-threads.h"
#include "metadata/gc-client/sgen-runtime.h"
#include "sgen/sgen-public.h"
#include "utils/counters.h"
#include "utils/profiler-events.h"

namespace {
void* moved_objects[64];
int moved_objects_idx;
std::mutex moved_objects_lock;
SgenPointerQueue moved_objects_queue = {nullptr, 0, {0}, INTERNAL_MEM_MOVED_OBJECT};
std::atomic<uintptr_t> worker_heap_size{0};
uintptr_t last_heap_size = ~(uintptr_t)0;

void raise_event(int event, int generation) {
  if (!vexa_profiler_gc_listens(VEXA_PROFILER_GC_EVENTS)) return;
  bool concurrent = generation == 1 && sgen_get_concurrent_collection_in_progress();
  vexa_profiler_raise_gc_event((uint32_t)event, (uint32_t)generation, concurrent ? 1 : 0);
}

void flush_moves(int count) {
  if (vexa_profiler_gc_listens(VEXA_PROFILER_GC_MOVES)) vexa_profiler_raise_gc_moves(moved_objects, (uint64_t)count);
}

void record_move(void* old_address, void* new_address) {
  if (moved_objects_idx == 64) {
    flush_moves(64);
    moved_objects_idx = 0;
  }
  moved_objects[moved_objects_idx++] = old_address;
  moved_objects[moved_objects_idx++] = new_address;
}
}  // namespace

extern "C" {

void sgen_client_binary_protocol_collection_begin(int, int generation) {
  raise_event(VEXA_GC_EVENT_COLLECTION_BEGIN, generation);
  sgen_client_register_pseudo_roots();
}

void sgen_client_binary_protocol_collection_end(int, int generation) {
  raise_event(VEXA_GC_EVENT_COLLECTION_END, generation);
}

void vexa_sgen_register_moved_object(void* old_address, void* new_address) {
  if (sgen_workers_is_worker_thread()) {
    std::lock_guard<std::mutex> g(moved_objects_lock);
    sgen_pointer_queue_add(&moved_objects_queue, old_address);
    sgen_pointer_queue_add(&moved_objects_queue, new_address);
    return;
  }
  record_move(old_address, new_address);
}

void vexa_sgen_gc_event_moves(void) {
  {
    std::lock_guard<std::mutex> g(moved_objects_lock);
    while (!sgen_pointer_queue_is_empty(&moved_objects_queue)) {
      void* new_address = sgen_pointer_queue_pop(&moved_objects_queue);
      void* old_address = sgen_pointer_queue_pop(&moved_objects_queue);
      record_move(old_address, new_address);
    }
  }
  if (moved_objects_idx) {
    flush_moves(moved_objects_idx);
    moved_objects_idx = 0;
  }
}

void sgen_client_total_allocated_heap_changed(size_t allocated_heap_size) {
  vexa_runtime_resource_check_limit(2, allocated_heap_size);
  worker_heap_size.store(allocated_heap_size, std::memory_order_relaxed);
}

void vexa_sgen_gc_event_resize(void) {
  uintptr_t size = worker_heap_size.load(std::memory_order_relaxed);
  if (size == last_heap_size) return;
  last_heap_size = size;
  if (vexa_profiler_gc_listens(VEXA_PROFILER_GC_RESIZE)) vexa_profiler_raise_gc_resize(size);
}
}
