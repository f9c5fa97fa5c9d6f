// What the two bridge processors share: their growable array of pointers in
// the collector's internal memory (a negative capacity marks storage borrowed
// from another array, never freed here), the class-kind rule and the walk
// over an object's references.
#pragma once

#include <string.h>

#include <stdio.h>

#include "sgen/sgen-bridge.h"
#include "sgen/sgen-conf.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gchandles.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-object.h"
#include "sgen/sgen-scan-object.h"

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

inline GCVTable vtable_of(GCObject* obj) { return (GCVTable)(*(uintptr_t*)obj & ~SGEN_VTABLE_BITS_MASK); }

// The embedding's bridge kinds stand; other classes are opaque exactly when
// their objects hold no references.
inline VexaGCBridgeObjectKind class_kind(GCVTable vtable) {
  VexaGCBridgeObjectKind kind = vexa_bridge_callbacks.bridge_class_kind(vtable);
  if (kind == GC_BRIDGE_TRANSPARENT_BRIDGE_CLASS || kind == GC_BRIDGE_OPAQUE_BRIDGE_CLASS) return kind;
  if (!sgen_gc_descr_has_references(sgen_client_vtable_get_descriptor(vtable))) return GC_BRIDGE_OPAQUE_CLASS;
  return GC_BRIDGE_TRANSPARENT_CLASS;
}

// Prints the registration line when obj is one of the registered objects.
inline void describe_if_registered(const DynPtrArray& registered, GCObject* obj) {
  for (int i = 0; i < registered.size; ++i)
    if (registered.data[i] == obj) {
      printf("Pointer is a registered bridge object.\n");
      return;
    }
}

// fn(target) for each non-null reference of obj, in the order of the
// collector's object scan, then its class's loader-allocator handle target.
template <typename Fn>
void foreach_reference(GCObject* obj, Fn&& fn) {
  GCVTable vt = vtable_of(obj);
  sgen::walk_descriptor<false>((char*)obj, sgen_client_vtable_get_descriptor(vt), [&](GCObject** slot) {
    if (*slot) fn(*slot);
  });
  if (uintptr_t handle = sgen_client_vtable_get_loader_alloc(vt))
    if (GCObject* target = sgen_gchandle_get_target((SgenGCHandle)handle)) fn(target);
}

inline double ms(int64_t ticks) { return (double)ticks / 10000.0; }

}  // namespace sgen_bridge
