// Recording stand-in for the collector's services (see
// fake-collector-services.h): roots, the generic barriers and fixed blocks.
// Its GC handles, allocation, value copies, GC lock and thread creation, and
// GC handles of handles are files of their own (fake-collector-services-
// handles.cpp, -alloc.cpp, -copies.cpp, -threads.cpp, -from-handle.cpp), which
// programs that link the real ones leave out.
#include "fake-collector-services.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "metadata/objects/sgen-client.h"
#include "metadata/loader/type-system.h"

namespace {
std::mutex lock;

auto& roots = *new std::map<char*, fake_collector_services::Root>();
std::atomic<size_t> stores{0};

auto& last_fixed = *new fake_collector_services::FixedAlloc();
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
size_t barrier_stores() { return stores.load(); }
void reset_counters() { stores = 0; }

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

void vexa_gc_deregister_root(char* addr) {
  std::lock_guard<std::mutex> g(lock);
  roots.erase(addr);
}

// Weak: a program that links the collector gets the collector's own barrier.
__attribute__((weak)) void vexa_gc_wbarrier_generic_store_internal(void* ptr, VexaObject* value) {
  stores++;
  reinterpret_cast<std::atomic<VexaObject*>*>(ptr)->store(value, std::memory_order_release);
}

// The project's collector moves objects.
int vexa_gc_is_moving(void) { return 1; }

// Nothing is collected, so nothing is finalised.
void vexa_object_register_finalizer(VexaObject*) {}

__attribute__((weak)) void vexa_gc_wbarrier_arrayref_copy_internal(void* dest_ptr, const void* src_ptr, int count) {
  if (count > 0) memmove(dest_ptr, src_ptr, (size_t)count * sizeof(void*));
}

// The blocks stay allocated, like the fixed roots they stand in for.
void* vexa_gc_alloc_fixed(size_t size, void* descr, int source, void* key, const char* msg) {
  void* block = calloc(1, size);
  std::lock_guard<std::mutex> g(lock);
  last_fixed = {block, size, descr, source, key, msg ? msg : ""};
  return block;
}

}  // extern "C"
