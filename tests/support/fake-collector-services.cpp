// Recording stand-in for the collector's services (see fake-collector-services.h).
#include "fake-collector-services.h"

#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>

#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace {
std::mutex lock;
auto& handles = *new std::map<uintptr_t, VexaObject*>();
uintptr_t next_handle = 2;
size_t bad_free_count = 0;

auto& roots = *new std::map<char*, fake_collector_services::Root>();
std::atomic<size_t> stores{0};
std::atomic<size_t> gc_lock_calls{0};

auto& last_fixed = *new fake_collector_services::FixedAlloc();
}  // namespace

namespace fake_collector_services {
size_t live_handles() {
  std::lock_guard<std::mutex> g(lock);
  return handles.size();
}
size_t bad_frees() {
  std::lock_guard<std::mutex> g(lock);
  return bad_free_count;
}
void reset_handles() {
  std::lock_guard<std::mutex> g(lock);
  handles.clear();
  bad_free_count = 0;
}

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
size_t gc_lock_invocations() { return gc_lock_calls.load(); }
void reset_counters() {
  stores = 0;
  gc_lock_calls = 0;
}

FixedAlloc last_fixed_alloc() {
  std::lock_guard<std::mutex> g(lock);
  return last_fixed;
}
}  // namespace fake_collector_services

extern "C" {

VexaGCHandle vexa_gchandle_new_internal(VexaObject* obj, bool) {
  std::lock_guard<std::mutex> g(lock);
  uintptr_t handle = next_handle;
  next_handle += 2;
  handles[handle] = obj;
  return reinterpret_cast<VexaGCHandle>(handle);
}

VexaObject* vexa_gchandle_get_target_internal(VexaGCHandle gchandle) {
  std::lock_guard<std::mutex> g(lock);
  auto it = handles.find(reinterpret_cast<uintptr_t>(gchandle));
  return it != handles.end() ? it->second : nullptr;
}

void vexa_gchandle_free_internal(VexaGCHandle gchandle) {
  std::lock_guard<std::mutex> g(lock);
  if (handles.erase(reinterpret_cast<uintptr_t>(gchandle)) == 0)
    bad_free_count++;
}

VexaGCHandle vexa_gchandle_from_handle(VexaObject** handle, bool pinned) {
  return vexa_gchandle_new_internal(handle != nullptr ? *handle : nullptr, pinned);
}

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

void* vexa_gc_invoke_with_gc_lock(VexaGCLockedCallbackFunc func, void* data) {
  gc_lock_calls++;
  return func(data);
}

// The project's collector moves objects.
int vexa_gc_is_moving(void) { return 1; }

// The blocks stay allocated, like the fixed roots they stand in for.
void* vexa_gc_alloc_fixed(size_t size, void* descr, int source, void* key, const char* msg) {
  void* block = calloc(1, size);
  std::lock_guard<std::mutex> g(lock);
  last_fixed = {block, size, descr, source, key, msg ? msg : ""};
  return block;
}

int vexa_gc_pthread_create(pthread_t* new_thread, const pthread_attr_t* attr, VexaThreadStartFunc start_routine,
                           void* arg) {
  vexa_threads_join_lock();
  int res;
  VEXA_ENTER_GC_SAFE;
  res = pthread_create(new_thread, attr, start_routine, arg);
  VEXA_EXIT_GC_SAFE;
  vexa_threads_join_unlock();
  return res;
}

}  // extern "C"
