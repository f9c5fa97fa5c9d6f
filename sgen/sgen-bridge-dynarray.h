// The bridge processors' growable array of pointers, in the collector's
// internal memory. A negative capacity marks storage borrowed from another
// array: it is never freed here.
#pragma once

#include <string.h>

#include "sgen/sgen-conf.h"
#include "sgen/sgen-internal.h"

namespace sgen_bridge {

// A growable array of pointers in the collector's internal memory.
struct DynPtrArray {
  int32_t size;
  int32_t capacity;
  void** data;
};

inline void dyn_array_grow(DynPtrArray* da, int32_t n) {
  SGEN_ASSERT_TEXT(n > 0, "capacity > 0");
  if (n <= da->capacity) return;
  int32_t capacity = da->capacity < 1 ? 2 : da->capacity;
  while (capacity < n) capacity *= 2;
  auto** data = (void**)sgen_alloc_internal_dynamic(sizeof(void*) * (size_t)capacity, INTERNAL_MEM_BRIDGE_DATA, true);
  if (da->size) memcpy(data, da->data, sizeof(void*) * (size_t)da->size);
  if (da->capacity > 0) sgen_free_internal_dynamic(da->data, sizeof(void*) * (size_t)da->capacity, INTERNAL_MEM_BRIDGE_DATA);
  da->data = data;
  da->capacity = capacity;
}

inline void dyn_array_push(DynPtrArray* da, void* p) {
  dyn_array_grow(da, da->size + 1);
  da->data[da->size++] = p;
}

inline void* dyn_array_pop(DynPtrArray* da) {
  SGEN_ASSERT_TEXT(da->capacity > 1, "da->array.capacity > 1");
  return da->data[--da->size];
}

inline void dyn_array_empty(DynPtrArray* da) {
  if (da->capacity < 0)
    *da = DynPtrArray{};
  else
    da->size = 0;
}

inline void dyn_array_uninit(DynPtrArray* da) {
  if (da->capacity < 0) {
    *da = DynPtrArray{};
    return;
  }
  if (da->capacity == 0) return;
  sgen_free_internal_dynamic(da->data, sizeof(void*) * (size_t)da->capacity, INTERNAL_MEM_BRIDGE_DATA);
  da->data = nullptr;
  da->capacity = 0;
  da->size = 0;
}

inline void dyn_array_copy(DynPtrArray* dst, const DynPtrArray* src) {
  dyn_array_empty(dst);
  if (!src->size) return;
  dyn_array_grow(dst, src->size);
  memcpy(dst->data, src->data, sizeof(void*) * (size_t)src->size);
  dst->size = src->size;
}

}  // namespace sgen_bridge
