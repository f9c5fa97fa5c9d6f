// A lock-free growable array with stable slot addresses: 32 buckets of
// 32 << k pointer-sized slots, installed by compare-and-swap and never moved.
// GC handles, the complex-descriptor table, the major block list and the
// large-object list use it.
#pragma once

#include <stdint.h>

#include <atomic>

inline constexpr int SGEN_ARRAY_LIST_BUCKETS = 32;
inline constexpr uint32_t SGEN_ARRAY_LIST_MIN_BUCKET_SIZE = 32;

typedef void (*SgenArrayListBucketAllocCallback)(void** bucket, uint32_t new_bucket_size, bool alloc);
typedef bool (*SgenArrayListIsSlotSetFunc)(void** slot);
typedef bool (*SgenArrayListSetSlotFunc)(void** slot, void* ptr, int data);

// A zero-filled list with its callbacks and memory type set is ready for use.
struct SgenArrayList {
  std::atomic<void**> buckets[SGEN_ARRAY_LIST_BUCKETS];
  std::atomic<uint32_t> capacity;
  std::atomic<uint32_t> slot_hint;
  // Only ever rises; bounds iteration.
  std::atomic<uint32_t> next_slot;
  SgenArrayListBucketAllocCallback bucket_alloc_callback;
  SgenArrayListIsSlotSetFunc is_slot_set_func;
  SgenArrayListSetSlotFunc set_slot_func;
  int mem_type;  // internal memory type of buckets, or -1 for the general heap
};

// Bucket and position of slot `index`: bucket b - 5 where b is the highest
// set bit of index + 32.
inline uint32_t sgen_array_list_bucket(uint32_t index) { return 31 - __builtin_clz(index + 32) - 5; }
inline uint32_t sgen_array_list_bucket_size(uint32_t bucket) { return SGEN_ARRAY_LIST_MIN_BUCKET_SIZE << bucket; }
inline uint32_t sgen_array_list_bucket_offset(uint32_t index) {
  return index + 32 - (1u << (31 - __builtin_clz(index + 32)));
}
// Address of slot `index`, which must lie below the capacity.
inline void** sgen_array_list_get_slot(SgenArrayList* list, uint32_t index) {
  return &list->buckets[sgen_array_list_bucket(index)].load(std::memory_order_acquire)[sgen_array_list_bucket_offset(index)];
}

extern "C" {
uint32_t sgen_array_list_add(SgenArrayList* list, void* ptr, int data, bool increase_size_before_set);
void sgen_array_list_grow(SgenArrayList* list, uint32_t old_capacity);
uint32_t sgen_array_list_alloc_block(SgenArrayList* list, uint32_t slots_to_add);
void sgen_array_list_remove_nulls(SgenArrayList* list);
bool sgen_array_list_default_is_slot_set(void** slot);
bool sgen_array_list_default_cas_setter(void** slot, void* ptr, int data);
}
