// Recording stand-in for the collector's root registration, generic store
// barrier and interruption lock (see fake-collector-roots.h).
#include "tests/support/fake-collector-roots.h"

#include <atomic>
#include <map>
#include <mutex>

#include "metadata/gc-hash-table.h"

namespace {
std::mutex roots_lock;
// Keyed by start address, so registering the same start again replaces the earlier entry.
auto& roots = *new std::map<char*, fake_collector_roots::Root>();
std::atomic<size_t> stores{0};
std::atomic<size_t> gc_lock_calls{0};
}  // namespace

namespace fake_collector_roots {
size_t live_roots() {
  std::lock_guard<std::mutex> g(roots_lock);
  return roots.size();
}
// The whole range must lie inside one root. For a 64-byte root, 8 bytes at offset 56 pass and at
// offset 60 fail, even if another root follows directly.
bool is_root(const void* addr, size_t size) {
  std::lock_guard<std::mutex> g(roots_lock);
  auto* p = static_cast<const char*>(addr);
  for (auto& [start, r] : roots)
    if (p >= start && p + size <= start + r.size)
      return true;
  return false;
}
// Matches an exact start, not an address inside a root. The pointer outlives the lock and stays
// valid until that root is deregistered.
const Root* find_root(const void* start) {
  std::lock_guard<std::mutex> g(roots_lock);
  auto it = roots.find(const_cast<char*>(static_cast<const char*>(start)));
  return it == roots.end() ? nullptr : &it->second;
}
size_t barrier_stores() { return stores.load(); }
size_t gc_lock_invocations() { return gc_lock_calls.load(); }
// Registered roots are kept; only the two counts restart.
void reset_counters() {
  stores = 0;
  gc_lock_calls = 0;
}
}  // namespace fake_collector_roots

extern "C" {
void vexa_gc_register_root_wbarrier(char* start, size_t size, void*, int source, void*, const char* msg) {
  std::lock_guard<std::mutex> g(roots_lock);
  roots[start] = fake_collector_roots::Root{start, size, source, msg};
}
void vexa_gc_deregister_root(char* addr) {
  std::lock_guard<std::mutex> g(roots_lock);
  roots.erase(addr);
}
void* vexa_gc_make_vector_descr(void) { return reinterpret_cast<void*>(static_cast<uintptr_t>(4)); }
void vexa_gc_wbarrier_generic_store_internal(void* ptr, VexaObject* value) {
  stores++;
  // The release store lets a thread that loads the slot with acquire see the object's earlier
  // writes.
  reinterpret_cast<std::atomic<VexaObject*>*>(ptr)->store(value, std::memory_order_release);
}
// Counts the call and runs func directly, without taking a lock.
void* vexa_gc_invoke_with_gc_lock(VexaGCLockedCallbackFunc func, void* data) {
  gc_lock_calls++;
  return func(data);
}
}
