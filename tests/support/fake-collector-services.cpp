// Recording stand-in for the collector's services (see fake-collector-services.h).
#include "fake-collector-services.h"

#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "metadata/objects/sgen-client.h"
#include "metadata/loader/type-system.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

// Value copies ask the type system for sizes; the foundation's tests, which
// link no type system, never copy values.
#pragma weak vexa_class_value_size

namespace {
std::mutex lock;
auto& handles = *new std::map<uintptr_t, VexaObject*>();
uintptr_t next_handle = 2;
size_t bad_free_count = 0;

auto& roots = *new std::map<char*, fake_collector_services::Root>();
std::atomic<size_t> stores{0};
std::atomic<size_t> gc_lock_calls{0};

auto& last_fixed = *new fake_collector_services::FixedAlloc();

std::mutex alloc_lock;
auto& allocated = *new std::vector<void*>();

VexaGCHandle new_handle(VexaObject* obj) {
  std::lock_guard<std::mutex> g(lock);
  uintptr_t handle = next_handle;
  next_handle += 2;
  handles[handle] = obj;
  return reinterpret_cast<VexaGCHandle>(handle);
}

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

void reset_allocations() {
  std::lock_guard<std::mutex> g(alloc_lock);
  for (void* block : allocated) free(block);
  allocated.clear();
}
}  // namespace fake_collector_services

extern "C" {

// Weak: programs that link the collector's runtime side get its handles.
__attribute__((weak)) VexaGCHandle vexa_gchandle_new_internal(VexaObject* obj, bool) { return new_handle(obj); }

__attribute__((weak)) VexaGCHandle vexa_gchandle_new_weakref_internal(VexaObject* obj, bool) { return new_handle(obj); }

__attribute__((weak)) VexaObject* vexa_gchandle_get_target_internal(VexaGCHandle gchandle) {
  std::lock_guard<std::mutex> g(lock);
  auto it = handles.find(reinterpret_cast<uintptr_t>(gchandle));
  return it != handles.end() ? it->second : nullptr;
}

__attribute__((weak)) void vexa_gchandle_set_target(VexaGCHandle gchandle, VexaObject* obj) {
  std::lock_guard<std::mutex> g(lock);
  auto it = handles.find(reinterpret_cast<uintptr_t>(gchandle));
  if (it != handles.end()) it->second = obj;
}

__attribute__((weak)) void vexa_gchandle_free_internal(VexaGCHandle gchandle) {
  std::lock_guard<std::mutex> g(lock);
  if (handles.erase(reinterpret_cast<uintptr_t>(gchandle)) == 0)
    bad_free_count++;
}

// Weak: programs that link the handle stack (metadata/) get the real one.
__attribute__((weak)) VexaGCHandle vexa_gchandle_from_handle(VexaObject** handle, bool pinned) {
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

__attribute__((weak)) void vexa_gc_wbarrier_generic_nostore_internal(void*) { stores++; }

__attribute__((weak)) void* vexa_gc_invoke_with_gc_lock(VexaGCLockedCallbackFunc func, void* data) {
  gc_lock_calls++;
  return func(data);
}

// The project's collector moves objects.
int vexa_gc_is_moving(void) { return 1; }

// Weak, like the collector's other entry points a test program may link for real.
__attribute__((weak)) VexaObject* vexa_gc_alloc_obj(VexaVTable* vtable, size_t size) {
  return alloc(vtable, size, [](char*) {});
}
__attribute__((weak)) VexaObject* vexa_gc_alloc_pinned_obj(VexaVTable* vtable, size_t size) {
  return alloc(vtable, size, [](char*) {});
}
__attribute__((weak)) VexaObject* vexa_gc_alloc_mature(VexaVTable* vtable, size_t size) {
  return alloc(vtable, size, [](char*) {});
}
__attribute__((weak)) VexaObject* vexa_gc_alloc_vector(VexaVTable* vtable, size_t size, uintptr_t max_length) {
  return alloc(vtable, size,
               [&](char* p) { *reinterpret_cast<uint32_t*>(p + SGEN_CLIENT_ARRAY_LENGTH_OFFSET) = (uint32_t)max_length; });
}
__attribute__((weak)) VexaObject* vexa_gc_alloc_pinned_vector(VexaVTable* vtable, size_t size, uintptr_t max_length) {
  return vexa_gc_alloc_vector(vtable, size, max_length);
}
__attribute__((weak)) VexaObject* vexa_gc_alloc_array(VexaVTable* vtable, size_t size, uintptr_t max_length,
                                                      uintptr_t bounds_size) {
  return alloc(vtable, size, [&](char* p) {
    *reinterpret_cast<uint32_t*>(p + SGEN_CLIENT_ARRAY_LENGTH_OFFSET) = (uint32_t)max_length;
    *reinterpret_cast<char**>(p + SGEN_CLIENT_ARRAY_BOUNDS_OFFSET) = p + size - bounds_size;
  });
}
__attribute__((weak)) VexaObject* vexa_gc_alloc_string(VexaVTable* vtable, size_t size, int32_t len) {
  return alloc(vtable, size,
               [&](char* p) { *reinterpret_cast<int32_t*>(p + SGEN_CLIENT_STRING_LENGTH_OFFSET) = len; });
}
// Nothing is collected, so nothing is finalised.
__attribute__((weak)) void vexa_object_register_finalizer(VexaObject*) {}

__attribute__((weak)) void vexa_gc_wbarrier_set_field_internal(VexaObject*, void* field_ptr, VexaObject* value) {
  *static_cast<VexaObject**>(field_ptr) = value;
}
__attribute__((weak)) void vexa_gc_wbarrier_set_arrayref_internal(VexaObject*, void* slot_ptr, VexaObject* value) {
  *static_cast<VexaObject**>(slot_ptr) = value;
}
__attribute__((weak)) void vexa_gc_wbarrier_arrayref_copy_internal(void* dest_ptr, const void* src_ptr, int count) {
  if (count > 0) memmove(dest_ptr, src_ptr, (size_t)count * sizeof(void*));
}
__attribute__((weak)) void vexa_gc_wbarrier_value_copy_internal(void* dest, const void* src, int count,
                                                                VexaClass* klass) {
  if (count > 0) memmove(dest, src, (size_t)count * (size_t)vexa_class_value_size(klass, nullptr));
}
// Copies what follows the header, up to the end of the source's block.
__attribute__((weak)) void vexa_gc_wbarrier_object_copy_internal(VexaObject* obj, VexaObject* src) {
  VexaClass* klass = *reinterpret_cast<VexaClass**>(*reinterpret_cast<void**>(src));
  size_t size = (size_t)vexa_class_value_size(klass, nullptr);
  memmove(reinterpret_cast<char*>(obj) + SGEN_CLIENT_OBJECT_HEADER_SIZE,
          reinterpret_cast<char*>(src) + SGEN_CLIENT_OBJECT_HEADER_SIZE, size);
}
__attribute__((weak)) int vexa_gc_get_vtable_bits(VexaClass*) { return 0; }

// Plain zero-filled blocks stand in for fixed roots.
void* vexa_gc_alloc_fixed(size_t size, void* descr, int source, void* key, const char* msg) {
  void* block = calloc(1, size);
  std::lock_guard<std::mutex> g(lock);
  last_fixed = {block, size, descr, source, key, msg ? msg : ""};
  return block;
}
void vexa_gc_free_fixed(void* addr) { free(addr); }

__attribute__((weak)) int vexa_gc_pthread_create(pthread_t* new_thread, const pthread_attr_t* attr, VexaThreadStartFunc start_routine,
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
