// The recording stand-in's allocation (see fake-collector-services.h):
// zeroed heap blocks that stay until reset_allocations, and plain stores for
// the field and array barriers. Programs that link the runtime side's
// allocation (metadata_gc_client_alloc) leave this file out.
#include <cstdlib>
#include <mutex>
#include <vector>

#include "fake-collector-services.h"
#include "metadata/objects/sgen-client.h"

namespace {
std::mutex alloc_lock;
auto& allocated = *new std::vector<void*>();

// A zeroed block of `size` bytes with the vtable stored; `lay` writes the
// kind's length words.
template <typename Lay>
VexaObject* alloc(VexaVTable* vtable, size_t size, Lay lay) {
  void* block = calloc(1, (size + 7) & ~(size_t)7);
  if (!block) return nullptr;
  {
    std::lock_guard<std::mutex> g(alloc_lock);
    allocated.push_back(block);
  }
  auto* obj = static_cast<VexaObject*>(block);
  *reinterpret_cast<VexaVTable**>(obj) = vtable;
  lay(reinterpret_cast<char*>(obj));
  return obj;
}
}  // namespace

namespace fake_collector_services {
void reset_allocations() {
  std::lock_guard<std::mutex> g(alloc_lock);
  for (void* block : allocated) free(block);
  allocated.clear();
}
}  // namespace fake_collector_services

extern "C" {

VexaObject* vexa_gc_alloc_obj(VexaVTable* vtable, size_t size) { return alloc(vtable, size, [](char*) {}); }
VexaObject* vexa_gc_alloc_pinned_obj(VexaVTable* vtable, size_t size) { return alloc(vtable, size, [](char*) {}); }
VexaObject* vexa_gc_alloc_mature(VexaVTable* vtable, size_t size) { return alloc(vtable, size, [](char*) {}); }
VexaObject* vexa_gc_alloc_vector(VexaVTable* vtable, size_t size, uintptr_t max_length) {
  return alloc(vtable, size,
               [&](char* p) { *reinterpret_cast<uint32_t*>(p + SGEN_CLIENT_ARRAY_LENGTH_OFFSET) = (uint32_t)max_length; });
}
VexaObject* vexa_gc_alloc_pinned_vector(VexaVTable* vtable, size_t size, uintptr_t max_length) {
  return vexa_gc_alloc_vector(vtable, size, max_length);
}
VexaObject* vexa_gc_alloc_array(VexaVTable* vtable, size_t size, uintptr_t max_length, uintptr_t bounds_size) {
  return alloc(vtable, size, [&](char* p) {
    *reinterpret_cast<uint32_t*>(p + SGEN_CLIENT_ARRAY_LENGTH_OFFSET) = (uint32_t)max_length;
    *reinterpret_cast<char**>(p + SGEN_CLIENT_ARRAY_BOUNDS_OFFSET) = p + size - bounds_size;
  });
}
VexaObject* vexa_gc_alloc_string(VexaVTable* vtable, size_t size, int32_t len) {
  return alloc(vtable, size,
               [&](char* p) { *reinterpret_cast<int32_t*>(p + SGEN_CLIENT_STRING_LENGTH_OFFSET) = len; });
}

void vexa_gc_wbarrier_set_field_internal(VexaObject*, void* field_ptr, VexaObject* value) {
  *static_cast<VexaObject**>(field_ptr) = value;
}
void vexa_gc_wbarrier_set_arrayref_internal(VexaObject*, void* slot_ptr, VexaObject* value) {
  *static_cast<VexaObject**>(slot_ptr) = value;
}

}  // extern "C"
