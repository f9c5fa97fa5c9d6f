// Array list: buckets are allocated zeroed and installed by compare-and-swap
// of their entry; the loser of a race frees its bucket. `capacity` then rises
// by compare-and-swap. Adding searches circularly from `slot_hint` when the
// list can tell free slots (is_slot_set_func), else appends at `next_slot`;
// a claiming setter (set_slot_func) makes the claim and the `next_slot` rise
// atomic, so concurrent adders never share a slot.
#include "sgen/sgen-array-list.h"

#include "sgen/sgen-conf.h"
#include "sgen/sgen-internal.h"

namespace {

// Makes next_slot at least index + 1 and does not lower it: index 40 turns 38 into 41 and leaves
// 50 alone. With a claiming setter adders may race, so this is a compare-and-swap loop in which a
// failed swap reloads old. Without one, a plain load and store suffice, which requires that adders
// be serialized by the caller.
void raise_next_slot(SgenArrayList* list, uint32_t index) {
  if (list->set_slot_func) {
    uint32_t old = list->next_slot.load();
    while (old <= index && !list->next_slot.compare_exchange_weak(old, index + 1)) {
    }
  } else if (list->next_slot.load(std::memory_order_relaxed) <= index) {
    list->next_slot.store(index + 1, std::memory_order_relaxed);
  }
}

bool slot_set(SgenArrayList* list, uint32_t index) {
  return list->is_slot_set_func(sgen_array_list_get_slot(list, index));
}

// A free slot below capacity, or -1.
int64_t find_free_slot(SgenArrayList* list, uint32_t capacity) {
  if (!list->is_slot_set_func) {
    // Without a way to test slots, holes are not reused; the list just appends.
    uint32_t next = list->next_slot.load();
    return next < capacity ? (int64_t)next : -1;
  }
  uint32_t hint = list->slot_hint.load(std::memory_order_relaxed);
  // A hint equal to the capacity is allowed: the first loop is then empty and the second covers
  // the whole list.
  if (hint > capacity) hint = 0;
  for (uint32_t i = hint; i < capacity; ++i)
    if (!slot_set(list, i)) return i;
  for (uint32_t i = 0; i < hint; ++i)
    if (!slot_set(list, i)) return i;
  return -1;
}

void fatal_not_allocated() { SGEN_FATAL("Why are we accessing an entry that is not allocated"); }

}  // namespace

extern "C" bool sgen_array_list_default_is_slot_set(void** slot) {
  // Null means free, so a list using this test cannot hold null as a value.
  return std::atomic_ref<void*>(*slot).load() != nullptr;
}

extern "C" bool sgen_array_list_default_cas_setter(void** slot, void* ptr, int /*data*/) {
  void* expected = nullptr;
  // Claims the slot only if it is still null. False means another adder got there first, and
  // sgen_array_list_add searches again.
  return std::atomic_ref<void*>(*slot).compare_exchange_strong(expected, ptr);
}

extern "C" void sgen_array_list_grow(SgenArrayList* list, uint32_t old_capacity) {
  // Works back from the capacity to the next bucket: 0 gives k = 0 and capacity 32, 32 gives k = 1
  // and 96, 96 gives k = 2 and 224. old_capacity must be one of these sums of whole buckets.
  uint32_t k = 31 - __builtin_clz(old_capacity / SGEN_ARRAY_LIST_MIN_BUCKET_SIZE + 1);
  uint32_t bucket_size = sgen_array_list_bucket_size(k);
  uint32_t new_capacity = old_capacity + bucket_size;
  // Another thread has already grown the list past this step.
  if (list->capacity.load() >= new_capacity) return;
  size_t bytes = sizeof(void*) * bucket_size;
  auto** bucket = list->mem_type == -1 ? (void**)vexaeg_malloc0(bytes)
                                       : (void**)sgen_alloc_internal_dynamic(bytes, list->mem_type, true);
  // Told before the bucket is installed, so the callback has finished before other threads can
  // reach its slots. The loser of the race below undoes it with false before freeing.
  if (list->bucket_alloc_callback) list->bucket_alloc_callback(bucket, bucket_size, true);
  void** expected = nullptr;
  if (!list->buckets[k].compare_exchange_strong(expected, bucket)) {
    if (list->bucket_alloc_callback) list->bucket_alloc_callback(bucket, bucket_size, false);
    if (list->mem_type == -1)
      vexaeg_g_free(bucket);
    else
      sgen_free_internal_dynamic(bucket, bytes, list->mem_type);
    // The winner may not have raised the capacity yet; callers loop and read it again.
    return;
  }
  uint32_t expected_capacity = old_capacity;
  // The bucket is installed before the capacity rises, so a slot below capacity has its bucket.
  // Just the thread that installed bucket k gets here, so the swap cannot lose.
  if (!list->capacity.compare_exchange_strong(expected_capacity, new_capacity)) SGEN_UNREACHABLE();
  list->slot_hint.store(old_capacity, std::memory_order_relaxed);
}

extern "C" uint32_t sgen_array_list_add(SgenArrayList* list, void* ptr, int data, bool increase_size_before_set) {
  if (list->capacity.load() == 0) sgen_array_list_grow(list, 0);
  for (;;) {
    uint32_t capacity = list->capacity.load();
    int64_t found = find_free_slot(list, capacity);
    if (found < 0) {
      // Whether this call grew the list or lost the race, the search restarts with a fresh
      // capacity.
      sgen_array_list_grow(list, capacity);
      continue;
    }
    auto index = (uint32_t)found;
    list->slot_hint.store(index, std::memory_order_relaxed);
    // Raising first means a reader bounded by next_slot may meet a slot still empty; raising
    // afterwards means a filled slot may briefly lie beyond the bound. The caller picks which it
    // can stand.
    if (increase_size_before_set) raise_next_slot(list, index);
    if (index >= list->capacity.load()) fatal_not_allocated();
    void** slot = sgen_array_list_get_slot(list, index);
    if (list->set_slot_func) {
      if (!list->set_slot_func(slot, ptr, data)) continue;
    } else {
      std::atomic_ref<void*>(*slot).store(ptr, std::memory_order_relaxed);
    }
    if (!increase_size_before_set) raise_next_slot(list, index);
    return index;
  }
}

extern "C" uint32_t sgen_array_list_alloc_block(SgenArrayList* list, uint32_t slots_to_add) {
  uint32_t start = list->next_slot.load();
  // When the tail is too short the block starts at the next bucket: with next_slot 90, capacity 96
  // and 10 slots wanted, it takes 96 to 105 and slots 90 to 95 are skipped.
  while (list->capacity.load() - start < slots_to_add) {
    start = list->capacity.load();
    sgen_array_list_grow(list, start);
  }
  // Buckets are separate allocations, so a block across two would not be contiguous: 20 slots from
  // 20 end at 39, in bucket 1, and are fatal. slots_to_add must be at least 1.
  if (sgen_array_list_bucket(start) != sgen_array_list_bucket(start + slots_to_add - 1))
    SGEN_FATAL("We failed to allocate a continuous block of slots");
  // A plain store, so no other adder may run at the same time.
  list->next_slot.store(start + slots_to_add);
  return start;
}

extern "C" void sgen_array_list_remove_nulls(SgenArrayList* list) {
  // Compacts in place and keeps the order: a, null, b becomes a, b, null with next_slot 2. Slots
  // are read and written plainly, so nobody else may use the list meanwhile, and indices held
  // elsewhere become stale.
  uint32_t w = 0, n = list->next_slot.load();
  bool passed_null = false;
  for (uint32_t i = 0; i < n; ++i) {
    void** slot = sgen_array_list_get_slot(list, i);
    if (!*slot) {
      passed_null = true;
      continue;
    }
    if (w >= list->capacity.load()) fatal_not_allocated();
    void** dest = sgen_array_list_get_slot(list, w++);
    *dest = *slot;
    // Before the first null, source and destination are the same slot, and clearing it would lose
    // the entry.
    if (passed_null) *slot = nullptr;
  }
  list->next_slot.store(w);
  list->slot_hint.store(w, std::memory_order_relaxed);
}
