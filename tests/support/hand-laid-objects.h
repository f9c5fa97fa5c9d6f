// Objects laid out by hand for running compiled code before anything
// allocates: a header holding the class's runtime vtable, then the payload
// (a boxed value, or an array's bounds, length and elements). The memory
// lives as long as the heap.
#pragma once

#include <stdint.h>
#include <string.h>

#include <memory>
#include <vector>

#include "metadata/objects/object-layout.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-internals.h"
#include "utils/error.h"

namespace vexa_test {

struct HandLaidHeap {
  std::vector<std::unique_ptr<uint64_t[]>> blocks;

  // Zeroed bytes with the class's vtable in the first word; null when the class has none.
  uint8_t* raw(VexaClass* klass, size_t bytes) {
    VexaError error;
    error_init(&error);
    VexaVTable* vtable = vexa_class_vtable_checked(klass, &error);
    vexa_error_cleanup(&error);
    if (!vtable)
      return nullptr;
    blocks.emplace_back(new uint64_t[(bytes + 7) / 8]());
    auto* p = reinterpret_cast<uint8_t*>(blocks.back().get());
    memcpy(p, &vtable, sizeof vtable);
    return p;
  }
  void* object(VexaClass* klass) { return raw(klass, VEXA_OBJECT_HEADER_SIZE + 8); }
  template <typename T>
  void* box(VexaClass* klass, T value) {
    uint8_t* p = raw(klass, VEXA_OBJECT_HEADER_SIZE + 8);
    if (p)
      memcpy(p + VEXA_OBJECT_HEADER_SIZE, &value, sizeof value);
    return p;
  }
  // A vector of `element` holding `values`.
  template <typename T>
  T* array(VexaClass* element, const std::vector<T>& values) {
    uint8_t* p = raw(vexa_class_create_array(element, 1), VEXA_ARRAY_DATA_OFFSET + sizeof(T) * values.size() + 8);
    if (!p)
      return nullptr;
    uint32_t length = (uint32_t)values.size();
    memcpy(p + VEXA_ARRAY_LENGTH_OFFSET, &length, 4);
    if (!values.empty())
      memcpy(p + VEXA_ARRAY_DATA_OFFSET, values.data(), sizeof(T) * values.size());
    return reinterpret_cast<T*>(p);
  }
  // A one-dimensional array with bounds (not a vector): one bounds record after the header.
  void* bounded_array(VexaClass* element) {
    uint8_t* p = raw(vexa_class_create_bounded_array(element, 1, 1), VEXA_ARRAY_DATA_OFFSET + 16);
    if (!p)
      return nullptr;
    uint8_t* bounds = p + VEXA_ARRAY_DATA_OFFSET;
    memcpy(p + VEXA_ARRAY_BOUNDS_OFFSET, &bounds, sizeof bounds);
    return p;
  }
};

}  // namespace vexa_test
