// The method caches the message sends probe, and the lookup the sends call on
// a miss. A cache is filled in place while it has room (the implementation
// is stored before the selector that makes the slot visible) and replaced by
// a table twice as large when three quarters full. Replaced tables are kept,
// never freed, so a send still probing one reads valid memory.
//
// A miss looks the method up without a lock, then fills the cache only when
// the runtime lock is free at once and no method changed since the lookup
// began: a thread that holds the lock (one stopped by the collector, say)
// never blocks a send, and a fill never brings back an implementation that
// a newer method replaced.
#include "platform/objc/objc-internal.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace objc {
namespace {

constexpr uint32_t kFirstSlots = 4;

struct EmptyCache {
  Cache header{0, 0, 0};
  CacheEntry slot{};
};

constinit EmptyCache empty_table;

// Tables replaced by larger ones, kept reachable (runtime lock held); never
// destroyed, since sends may run during the process's exit.
std::vector<Cache*>& retired() {
  static auto* tables = new std::vector<Cache*>;
  return *tables;
}

Cache* new_cache(uint32_t slots) {
  void* memory = std::calloc(1, sizeof(Cache) + slots * sizeof(CacheEntry));
  if (!memory)
    std::abort();
  auto* cache = static_cast<Cache*>(memory);
  cache->byte_mask = (slots - 1) * sizeof(CacheEntry);
  for (uint32_t i = 0; i < slots; i++)
    new (&cache->entries()[i]) CacheEntry{};
  return cache;
}

CacheEntry& home_slot(Cache* cache, SEL sel, uint32_t& index) {
  index = static_cast<uint32_t>((reinterpret_cast<uintptr_t>(sel) & cache->byte_mask) / sizeof(CacheEntry));
  return cache->entries()[index];
}

// Stores (sel, imp) in the first free slot of its probe chain; the table has room.
void insert(Cache* cache, SEL sel, IMP imp) {
  uint32_t index;
  home_slot(cache, sel, index);
  uint32_t mask = cache->slots() - 1;
  for (;; index = (index + 1) & mask) {
    CacheEntry& entry = cache->entries()[index];
    SEL present = entry.sel.load(std::memory_order_relaxed);
    if (present == sel)
      return;
    if (!present) {
      entry.imp.store(imp, std::memory_order_relaxed);
      entry.sel.store(sel, std::memory_order_release);
      cache->occupied++;
      return;
    }
  }
}

}  // namespace

Cache* empty_cache() { return &empty_table.header; }

void clear_cache(Class cls) {
  Cache* old = cls->cache.exchange(empty_cache(), std::memory_order_acq_rel);
  if (old != empty_cache())
    retired().push_back(old);
}

void fill_cache(Class cls, SEL sel, IMP imp, uint64_t generation) {
  std::unique_lock<std::mutex> hold(runtime_lock(), std::try_to_lock);
  if (!hold.owns_lock() || method_generation() != generation)
    return;
  Cache* cache = cls->cache.load(std::memory_order_relaxed);
  if (cache == empty_cache()) {
    cache = new_cache(kFirstSlots);
    insert(cache, sel, imp);
    cls->cache.store(cache, std::memory_order_release);
    return;
  }
  if ((cache->occupied + 1) * 4 > cache->slots() * 3) {
    Cache* larger = new_cache(cache->slots() * 2);
    for (uint32_t i = 0; i < cache->slots(); i++)
      if (SEL present = cache->entries()[i].sel.load(std::memory_order_relaxed))
        insert(larger, present, cache->entries()[i].imp.load(std::memory_order_relaxed));
    insert(larger, sel, imp);
    retired().push_back(cache);
    cls->cache.store(larger, std::memory_order_release);
    return;
  }
  insert(cache, sel, imp);
}

}  // namespace objc

using namespace objc;

// Called by the message sends on a cache miss with the class whose method is
// wanted; answers the implementation to jump to, or raises the
// unrecognised-selector exception.
extern "C" IMP vexa_objc_lookup_slow(id receiver, Class cls, SEL sel) {
  uint64_t seen = method_generation();
  IMP imp = find_implementation(cls, sel);
  if (!imp)
    raise_unrecognized(receiver, sel);
  fill_cache(cls, sel, imp, seen);
  return imp;
}

// The number of selectors cached for a class (tests look at cache growth).
extern "C" uint32_t vexa_objc_cache_occupancy(Class cls) {
  Cache* cache = cls ? cls->cache.load(std::memory_order_acquire) : nullptr;
  return cache ? cache->occupied : 0;
}
