// Recording stand-in for the collector's services (see
// fake-collector-services.h): roots and fixed blocks. Its GC handles,
// allocation, generic barriers, value copies, GC lock and thread creation, and
// GC handles of handles are files of their own (fake-collector-services-
// handles.cpp, -alloc.cpp, -barriers.cpp, -copies.cpp, -threads.cpp,
// -from-handle.cpp), which programs that link the real ones leave out.
#include "fake-collector-services.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>

#include "metadata/objects/sgen-client.h"
#include "metadata/loader/type-system.h"

namespace {
std::mutex lock;

auto& roots = *new std::map<char*, fake_collector_services::Root>();

auto& last_fixed = *new fake_collector_services::FixedAlloc();
std::atomic<int> collections[2];
auto& finalizable = *new std::map<VexaObject*, VexaGCFinalizerCallback>();
}  // namespace

namespace fake_collector_services {

size_t live_roots() {
  std::lock_guard<std::mutex> g(lock);
  return roots.size();
}
bool is_root(const void* addr, size_t size) {
  std::lock_guard<std::mutex> g(lock);
  auto* p = static_cast<const char*>(addr);
  for (auto& [start, r] : roots)
    if (p >= start && p + size <= start + r.size)
      return true;
  return false;
}
const Root* find_root(const void* start) {
  std::lock_guard<std::mutex> g(lock);
  auto it = roots.find(const_cast<char*>(static_cast<const char*>(start)));
  return it == roots.end() ? nullptr : &it->second;
}

std::atomic<bool> pending_finalizers{false};

VexaGCFinalizerCallback finalizer_of(VexaObject* obj) {
  std::lock_guard<std::mutex> g(lock);
  auto it = finalizable.find(obj);
  return it == finalizable.end() ? nullptr : it->second;
}

FixedAlloc last_fixed_alloc() {
  std::lock_guard<std::mutex> g(lock);
  return last_fixed;
}

}  // namespace fake_collector_services

extern "C" {

void vexa_gc_register_root_wbarrier(char* start, size_t size, void*, int source, void*, const char* msg) {
  std::lock_guard<std::mutex> g(lock);
  roots[start] = fake_collector_services::Root{start, size, source, msg};
}

bool vexa_gc_register_root(char* start, size_t size, void*, int source, void*, const char* msg) {
  std::lock_guard<std::mutex> g(lock);
  roots[start] = fake_collector_services::Root{start, size, source, msg};
  return true;
}

void vexa_gc_deregister_root(char* addr) {
  std::lock_guard<std::mutex> g(lock);
  roots.erase(addr);
}

// The project's collector moves objects.
int vexa_gc_is_moving(void) { return 1; }

// Nothing is collected, so nothing is finalised.
void vexa_object_register_finalizer(VexaObject*) {}

void vexa_gc_collect(int generation) {
  if (generation >= 0 && generation <= 1) collections[generation].fetch_add(1);
}
int vexa_gc_collection_count(int generation) {
  return generation >= 0 && generation <= 1 ? collections[generation].load() : 0;
}
int64_t vexa_gc_get_used_size(void) { return 0; }
void vexa_gc_get_gcmemoryinfo(int64_t* threshold, int64_t* load, int64_t* available, int64_t* committed,
                              int64_t* heap, int64_t* fragmented) {
  *threshold = *load = *available = *committed = *heap = *fragmented = 0;
}
int vexa_gc_get_generation(VexaObject*) { return 0; }
void vexa_gc_register_for_finalization(VexaObject* obj, VexaGCFinalizerCallback callback) {
  std::lock_guard<std::mutex> g(lock);
  if (callback)
    finalizable[obj] = callback;
  else
    finalizable.erase(obj);
}
bool vexa_gc_pending_finalizers(void) { return fake_collector_services::pending_finalizers.load(); }
int vexa_gc_invoke_finalizers(void) { return 0; }
void vexa_gc_add_memory_pressure(uint64_t) {}
void vexa_gc_remove_memory_pressure(uint64_t) {}
int64_t vexa_gc_get_allocated_bytes_for_current_thread(void) { return 0; }
int64_t vexa_gc_get_total_allocated_bytes(bool) { return 0; }


// Plain zero-filled blocks stand in for fixed roots.
void* vexa_gc_alloc_fixed(size_t size, void* descr, int source, void* key, const char* msg) {
  void* block = calloc(1, size);
  std::lock_guard<std::mutex> g(lock);
  last_fixed = {block, size, descr, source, key, msg ? msg : ""};
  return block;
}
void vexa_gc_free_fixed(void* addr) { free(addr); }

}  // extern "C"
