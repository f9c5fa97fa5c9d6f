// The caches that make classes unique: per image (TypeDef classes by token,
// the name cache, vectors, arrays and pointers of the image's classes, the
// ids of its interfaces) and per memory manager (vectors, arrays and pointers
// of classes that belong to a generic instantiation, inflated methods).
//
// Per-image records are created on first use, installed under the image lock
// and dropped by an image-unload hook; their keys and values live in image
// pools, so dropping them frees only the tables. Per-memory-manager records
// live for the process (no memory manager is ever freed in this system).
// Each table is read and written under the lock named beside it.
#pragma once

#include <stdint.h>

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "metadata/types/class-record.h"
#include "utils/bitset.h"

// Name cache: namespace → name → TypeDef row (1-based) or ExportedType token.
struct VexaNameCache {
  std::unordered_map<std::string_view, std::unordered_map<std::string_view, uint32_t>> by_namespace;
  // Strings added to an emitted image's cache are owned here.
  std::vector<std::string*> owned;
};

struct VexaImageClassData {
  std::unordered_map<uint32_t, VexaClass*> classes;          // loader lock
  std::atomic<VexaNameCache*> name_cache{nullptr};           // image lock for reads and writes
  std::unordered_map<VexaClass*, VexaClass*> vectors;        // image's array-cache lock
  std::unordered_map<VexaClass*, std::vector<VexaClass*>> arrays;  // loader lock
  std::unordered_map<VexaClass*, VexaClass*> pointers;       // image lock
  VexaBitSet* interface_ids = nullptr;                       // classes mutex
  ~VexaImageClassData();
};

struct VexaMemoryManagerClassData {
  std::unordered_map<VexaClass*, VexaClass*> vectors;        // memory manager's lock
  std::unordered_map<VexaClass*, std::vector<VexaClass*>> arrays;
  std::unordered_map<VexaClass*, VexaClass*> pointers;
  void* inflated_methods = nullptr;                          // owned by method inflation
};

VexaImageClassData* vexa_image_class_data(VexaImage* image);
VexaMemoryManagerClassData* vexa_mem_manager_class_data(VexaMemoryManager* mm);
// The memory manager whose caches hold derived classes of `klass`, or null
// when the image's caches do (generic instances, arrays and pointers of them).
VexaMemoryManager* vexa_class_derived_cache_owner(VexaClass* klass);
