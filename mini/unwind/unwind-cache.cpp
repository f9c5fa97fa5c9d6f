// The process-wide cache of unique unwind programs. Entries live in one
// array indexed by the number handed out; readers index the current array
// without the lock, so a grown array is published (after a full barrier)
// before its capacity, and superseded arrays are kept for readers that still
// hold them. Equal programs are found through a hash set of entry indices
// whose hash and equality read the entries' bytes.
#include <string.h>

#include <atomic>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "eglib/glib.h"
#include "mini/unwind/unwind.h"
#include "utils/counters.h"

namespace {

struct Entry {
  uint32_t len;
  const uint8_t* bytes;
};

struct Cache {
  std::recursive_mutex lock;
  std::atomic<Entry*> entries{nullptr};
  std::atomic<uint32_t> capacity{0};
  uint32_t next = 0;
  std::vector<Entry*> superseded;
  int64_t size_counter = 0;

  struct Hash {
    Cache* cache;
    size_t operator()(uint32_t i) const {
      const Entry& e = cache->entries.load(std::memory_order_relaxed)[i];
      uint32_t h = 0;
      for (uint32_t k = 0; k < e.len; k++)
        h ^= (uint32_t)e.bytes[k] << (k % 16);
      return h;
    }
  };
  struct Equal {
    Cache* cache;
    bool operator()(uint32_t a, uint32_t b) const {
      const Entry* es = cache->entries.load(std::memory_order_relaxed);
      return es[a].len == es[b].len && memcmp(es[a].bytes, es[b].bytes, es[a].len) == 0;
    }
  };
  std::unordered_set<uint32_t, Hash, Equal>* index = nullptr;

  void grow() {
    uint32_t old_capacity = capacity.load(std::memory_order_relaxed);
    uint32_t new_capacity = old_capacity ? old_capacity * 2 : 16;
    vexa_assertf(new_capacity > old_capacity, "new_cached_info_size > cached_info_size");
    auto* grown = vexaeg_new0(Entry, new_capacity);
    Entry* old = entries.load(std::memory_order_relaxed);
    if (old) {
      memcpy(grown, old, sizeof(Entry) * old_capacity);
      superseded.push_back(old);  // kept: a reader may still index it
    }
    size_counter += (int64_t)sizeof(Entry) * new_capacity;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    entries.store(grown, std::memory_order_release);
    capacity.store(new_capacity, std::memory_order_release);
  }
};

Cache& cache() {
  static Cache* c = new Cache();  // lives for the process: readers never lock
  return *c;
}

}  // namespace

extern "C" {

void vexa_unwind_init(void) {
  vexa_counters_register("Unwind info size", VEXA_COUNTER_JIT | VEXA_COUNTER_INT, &cache().size_counter);
}

uint32_t vexa_cache_unwind_info(const uint8_t* unwind_info, uint32_t unwind_info_len) {
  Cache& c = cache();
  std::lock_guard<std::recursive_mutex> guard(c.lock);
  if (!c.index)
    c.index = new std::unordered_set<uint32_t, Cache::Hash, Cache::Equal>(16, Cache::Hash{&c}, Cache::Equal{&c});
  if (c.next >= c.capacity.load(std::memory_order_relaxed))
    c.grow();
  Entry* entries = c.entries.load(std::memory_order_relaxed);
  entries[c.next] = {unwind_info_len, unwind_info};  // the candidate, in the free slot
  auto found = c.index->find(c.next);
  if (found != c.index->end())
    return *found;
  auto* copy = (uint8_t*)vexaeg_malloc(unwind_info_len ? unwind_info_len : 1);
  memcpy(copy, unwind_info, unwind_info_len);
  entries[c.next].bytes = copy;
  c.size_counter += unwind_info_len + 24;
  c.index->insert(c.next);
  return c.next++;
}

const uint8_t* vexa_get_cached_unwind_info(uint32_t index, uint32_t* out_len) {
  const Entry& e = cache().entries.load(std::memory_order_acquire)[index];
  *out_len = e.len;
  return e.bytes;
}

}  // extern "C"
