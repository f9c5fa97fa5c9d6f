// Lock-free slot allocator (see lock-free-alloc.h).
//
// Ownership of a descriptor moves between the free-descriptor stack
// (desc_avail), an allocator's `active` word, its size class's partial queue,
// "nobody" (FULL: every slot is out; the free that makes it PARTIAL again
// re-registers it) and retirement. Only the thread that took a descriptor out
// of `active` or off the partial queue reserves slots from it; other threads
// only free into it, and a free raises the count. So the anchor never comes
// back to a value the reserving thread read before its compare-and-swap, and
// the 32-bit anchor needs no version tag against ABA. Reserving from one
// descriptor on several threads at once would need one.
//
// Descriptors that other threads may still be reading are only recycled
// through hazardous free: back onto the partial queue (their queue node may be
// held by a concurrent dequeue) or onto desc_avail (their link may be held by
// a concurrent pop, which therefore never sees it pushed back: no ABA there). A retired block is
// unmapped unless its allocator keeps empty blocks: then it goes into a free
// slot of the allocator's kept-block array (taken by exchange, so no block is
// read after another thread took it) and the next new block comes from there.
//
// A thread's slot cache is a thread-local array of entries, each a stack of
// one allocator's slots; only its own thread reads or writes an entry, so the
// cached paths use plain loads and stores. Slots leave a cache through the
// shared free path: half of a full stack at a time, an entry's whole stack
// when another allocator takes the entry over, and everything at thread exit.
#include "utils/lock-free-alloc.h"

#include <pthread.h>
#include <string.h>

#include "eglib/glib.h"
#include "utils/assert-text.h"
#include "utils/hazard-pointer.h"

enum : uint32_t { STATE_FULL = 0, STATE_PARTIAL = 1, STATE_EMPTY = 2 };

struct VexaLockFreeAllocDescriptor {
  VexaLockFreeQueueNode node;  // first: the partial queue links descriptors through it
  VexaLockFreeAllocator* heap;
  std::atomic<uint32_t> anchor;
  uint32_t slot_size;
  uint32_t block_size;
  uint32_t max_count;
  void* sb;
  std::atomic<VexaLockFreeAllocDescriptor*> next;  // link in desc_avail
  std::atomic<bool> in_use;
};

namespace {
using Descriptor = VexaLockFreeAllocDescriptor;

constexpr int NUM_DESC_BATCH = 64;
constexpr uint32_t kFieldMask = 0x7fff;

struct Anchor {
  uint32_t avail, count, state;
  static Anchor of(uint32_t word) { return {word & kFieldMask, (word >> 15) & kFieldMask, word >> 30}; }
  uint32_t word() const { return (avail & kFieldMask) | ((count & kFieldMask) << 15) | (state << 30); }
};

std::atomic<Descriptor*> desc_avail;
std::atomic<int> pagesize{-1};

// A free slot's first 4 bytes hold the index of the next free slot. The read
// races by design with the slot's new owner writing to it after another thread
// took it; such a value is discarded because the anchor's compare-and-swap then
// fails, so the read is left out of the race detector.
__attribute__((no_sanitize("thread"), noinline)) uint32_t read_next_index(const void* slot) {
  return __atomic_load_n(static_cast<const uint32_t*>(slot), __ATOMIC_RELAXED);
}
void write_next_index(void* slot, uint32_t index) { *static_cast<uint32_t*>(slot) = index; }

void* sb_header_for_addr(void* addr, size_t block_size) {
  return (void*)((uintptr_t)addr & ~(uintptr_t)(block_size - 1));
}

// Bytes of empty blocks kept mapped by all allocators together.
std::atomic<size_t> kept_bytes;

// Keeps the empty block at sb_header mapped in a free slot of the allocator's
// kept blocks; false when the allocator, or all allocators together, keep
// their limit already. Reserving a place in num_kept_blocks first leaves
// fewer taken slots than reservations, so the scan always finds a free one.
bool keep_block(VexaLockFreeAllocator* heap, void* sb_header) {
  size_t size = heap->sc->block_size;
  if (heap->num_kept_blocks.fetch_add(1) >= heap->max_kept_blocks) {
    heap->num_kept_blocks.fetch_sub(1);
    return false;
  }
  if (kept_bytes.fetch_add(size) + size > LOCK_FREE_ALLOC_KEPT_BYTES_LIMIT) {
    kept_bytes.fetch_sub(size);
    heap->num_kept_blocks.fetch_sub(1);
    return false;
  }
  for (;;) {
    for (auto& slot : heap->kept_blocks) {
      void* expected = nullptr;
      if (slot.load(std::memory_order_relaxed) == nullptr &&
          slot.compare_exchange_strong(expected, sb_header, std::memory_order_release, std::memory_order_relaxed))
        return true;
    }
  }
}

// A kept empty block of the allocator, or null.
void* take_kept_block(VexaLockFreeAllocator* heap) {
  if (heap->num_kept_blocks.load(std::memory_order_relaxed) == 0) return nullptr;
  for (auto& slot : heap->kept_blocks) {
    if (slot.load(std::memory_order_relaxed) == nullptr) continue;
    if (void* block = slot.exchange(nullptr, std::memory_order_acquire)) {
      heap->num_kept_blocks.fetch_sub(1);
      kept_bytes.fetch_sub(heap->sc->block_size);
      return block;
    }
  }
  return nullptr;
}

void* alloc_sb(Descriptor* desc) {
  void* sb_header = take_kept_block(desc->heap);
  if (!sb_header) {
    int ps = pagesize.load(std::memory_order_relaxed);
    if (ps == -1) {
      ps = vexa_pagesize();
      pagesize.store(ps, std::memory_order_relaxed);
    }
    if ((int)desc->block_size == ps)
      sb_header = vexa_valloc(nullptr, desc->block_size, VEXA_MMAP_READ | VEXA_MMAP_WRITE, desc->heap->account_type);
    else
      sb_header = vexa_valloc_aligned(desc->block_size, desc->block_size, VEXA_MMAP_READ | VEXA_MMAP_WRITE,
                                      desc->heap->account_type);
    vexa_assertf(sb_header, "Failed to allocate memory for the lock free allocator");
  }
  vexa_assert_text(sb_header == sb_header_for_addr(sb_header, desc->block_size),
                   "sb_header == sb_header_for_addr (sb_header, desc->block_size)");
  *(Descriptor**)sb_header = desc;
  return (char*)sb_header + LOCK_FREE_ALLOC_SB_HEADER_SIZE;
}

// Keeps the retired block mapped if its allocator asks for that, else unmaps it.
void free_sb(VexaLockFreeAllocator* heap, void* sb, size_t block_size) {
  void* sb_header = sb_header_for_addr(sb, block_size);
  vexa_assert_text((char*)sb_header + LOCK_FREE_ALLOC_SB_HEADER_SIZE == sb,
                   "(char*)sb_header + LOCK_FREE_ALLOC_SB_HEADER_SIZE == sb");
  if (!keep_block(heap, sb_header)) vexa_vfree(sb_header, block_size, heap->account_type);
}

Descriptor* desc_alloc(VexaMemAccountType account_type) {
  VexaHazardPointers* hp = vexa_hazard_pointer_get();
  Descriptor* desc;
  for (;;) {
    bool success;
    desc = vexa_get_hazardous_pointer(&desc_avail, hp, 1);
    if (desc) {
      Descriptor* next = desc->next.load();
      success = desc_avail.compare_exchange_strong(desc, next);
      if (!success) desc = nullptr;
    } else {
      size_t desc_size = sizeof(Descriptor);
      auto* batch = (Descriptor*)vexa_valloc(nullptr, desc_size * NUM_DESC_BATCH, VEXA_MMAP_READ | VEXA_MMAP_WRITE,
                                             account_type);
      vexa_assertf(batch, "Failed to allocate memory for the lock free allocator");
      for (int i = 0; i < NUM_DESC_BATCH; ++i) {
        Descriptor* d = new (&batch[i]) Descriptor();
        d->next.store(i < NUM_DESC_BATCH - 1 ? &batch[i + 1] : nullptr, std::memory_order_relaxed);
        vexa_lock_free_queue_node_init(&d->node, true);
      }
      desc = &batch[0];
      Descriptor* expected = nullptr;
      success = desc_avail.compare_exchange_strong(expected, &batch[1]);
      if (!success) vexa_vfree(batch, desc_size * NUM_DESC_BATCH, account_type);
    }
    vexa_hazard_pointer_clear(hp, 1);
    if (success) break;
  }
  vexa_assert_text(!desc->in_use.load(), "!desc->in_use");
  desc->in_use.store(true);
  return desc;
}

void desc_enqueue_avail(void* p) {
  auto* desc = static_cast<Descriptor*>(p);
  vexa_assert_text(Anchor::of(desc->anchor.load()).state == STATE_EMPTY, "desc->anchor.data.state == STATE_EMPTY");
  vexa_assert_text(!desc->in_use.load(), "!desc->in_use");
  Descriptor* old_head = desc_avail.load();
  do {
    desc->next.store(old_head);
  } while (!desc_avail.compare_exchange_weak(old_head, desc));
}

void desc_retire(Descriptor* desc) {
  vexa_assert_text(Anchor::of(desc->anchor.load()).state == STATE_EMPTY, "desc->anchor.data.state == STATE_EMPTY");
  vexa_assert_text(desc->in_use.load(), "desc->in_use");
  desc->in_use.store(false);
  free_sb(desc->heap, desc->sb, desc->block_size);
  vexa_thread_hazardous_try_free(desc, desc_enqueue_avail);
}

Descriptor* list_get_partial(VexaLockFreeAllocSizeClass* sc) {
  for (;;) {
    auto* desc = (Descriptor*)vexa_lock_free_queue_dequeue(&sc->partial);
    if (desc == nullptr) return nullptr;
    if (Anchor::of(desc->anchor.load()).state != STATE_EMPTY) return desc;
    desc_retire(desc);
  }
}

void desc_put_partial(void* p) {
  auto* desc = static_cast<Descriptor*>(p);
  vexa_assert_text(Anchor::of(desc->anchor.load()).state != STATE_FULL, "desc->anchor.data.state != STATE_FULL");
  vexa_lock_free_queue_node_unpoison(&desc->node);
  vexa_lock_free_queue_enqueue(&desc->heap->sc->partial, &desc->node);
}

void list_put_partial(Descriptor* desc) {
  vexa_assert_text(Anchor::of(desc->anchor.load()).state != STATE_FULL, "desc->anchor.data.state != STATE_FULL");
  vexa_thread_hazardous_try_free(desc, desc_put_partial);
}

void list_remove_empty_desc(VexaLockFreeAllocSizeClass* sc) {
  int num_non_empty = 0;
  for (;;) {
    auto* desc = (Descriptor*)vexa_lock_free_queue_dequeue(&sc->partial);
    if (desc == nullptr) return;
    if (Anchor::of(desc->anchor.load()).state == STATE_EMPTY) {
      desc_retire(desc);
    } else {
      vexa_assert(desc->heap->sc == sc);
      vexa_thread_hazardous_try_free(desc, desc_put_partial);
      if (++num_non_empty >= 2) return;
    }
  }
}

bool set_active(VexaLockFreeAllocator* heap, Descriptor* desc) {
  Descriptor* expected = nullptr;
  return heap->active.compare_exchange_strong(expected, desc);
}

void heap_put_partial(Descriptor* desc) {
  if (!set_active(desc->heap, desc)) list_put_partial(desc);
}

// The slot index of addr, checked against the block's slot count.
uint32_t slot_index(Descriptor* desc, void* addr) {
  return (uint32_t)(((char*)addr - (char*)desc->sb) / desc->slot_size);
}

void* alloc_from_active_or_partial(VexaLockFreeAllocator* heap) {
  for (;;) {
    Descriptor* desc = heap->active.load();
    if (desc) {
      if (!heap->active.compare_exchange_strong(desc, nullptr)) continue;
    } else {
      desc = list_get_partial(heap->sc);
      if (desc == nullptr) return nullptr;
    }

    // Reserve a slot.
    uint32_t old_word = desc->anchor.load();
    Anchor old_anchor, new_anchor;
    void* addr;
    bool retired = false;
    for (;;) {
      old_anchor = Anchor::of(old_word);
      if (old_anchor.state == STATE_EMPTY) {
        desc_retire(desc);
        retired = true;
        break;
      }
      vexa_assert_text(old_anchor.state == STATE_PARTIAL, "old_anchor.data.state == STATE_PARTIAL");
      vexa_assert_text(old_anchor.count > 0, "old_anchor.data.count > 0");
      addr = (char*)desc->sb + (size_t)old_anchor.avail * desc->slot_size;
      uint32_t next = read_next_index(addr);
      new_anchor = old_anchor;
      new_anchor.avail = next;
      --new_anchor.count;
      if (new_anchor.count == 0) new_anchor.state = STATE_FULL;
      if (desc->anchor.compare_exchange_weak(old_word, new_anchor.word())) {
        // The value read may have been stale only if the exchange failed.
        vexa_assert_text(next < LOCK_FREE_ALLOC_SB_USABLE_SIZE(desc->block_size) / desc->slot_size,
                         "next < LOCK_FREE_ALLOC_SB_USABLE_SIZE (desc->block_size) / desc->slot_size");
        break;
      }
    }
    if (retired) continue;
    if (new_anchor.state == STATE_PARTIAL) heap_put_partial(desc);
    return addr;
  }
}

void* alloc_from_new_sb(VexaLockFreeAllocator* heap) {
  Descriptor* desc = desc_alloc(heap->account_type);
  uint32_t slot_size = desc->slot_size = heap->sc->slot_size;
  uint32_t block_size = desc->block_size = heap->sc->block_size;
  desc->heap = heap;
  desc->max_count = LOCK_FREE_ALLOC_SB_USABLE_SIZE(block_size) / slot_size;
  desc->anchor.store(Anchor{1, desc->max_count - 1, STATE_PARTIAL}.word());
  desc->sb = alloc_sb(desc);
  // Thread the free list: slot i names slot i + 1, the last names 0 (never followed: count reaches 0 first).
  for (uint32_t i = 1; i < desc->max_count - 1; ++i)
    write_next_index((char*)desc->sb + (size_t)i * slot_size, i + 1);
  write_next_index((char*)desc->sb + (size_t)(desc->max_count - 1) * slot_size, 0);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (set_active(heap, desc)) return desc->sb;
  desc->anchor.store(Anchor{0, desc->max_count, STATE_EMPTY}.word());
  desc_retire(desc);
  return nullptr;
}
void free_shared(void* ptr, size_t block_size);

constexpr uint32_t kCacheEntries = 32;

struct CacheEntry {
  VexaLockFreeAllocator* heap;
  uint32_t count;
  void* slots[LOCK_FREE_ALLOC_MAX_THREAD_CACHE_SLOTS];
};

// Zero-initialised and trivially destructible, so reaching it costs no
// initialisation check.
struct ThreadCache {
  CacheEntry entries[kCacheEntries];
  enum : uint8_t { UNUSED, ARMED, ENDED } state;
};
thread_local ThreadCache thread_cache;

std::atomic<uint32_t> next_cache_index;

// Returns the oldest n slots of the entry through the shared path.
void release_cached(CacheEntry& entry, uint32_t n) {
  size_t block_size = entry.heap->sc->block_size;
  for (uint32_t i = 0; i < n; ++i) free_shared(entry.slots[i], block_size);
  entry.count -= n;
  memmove(entry.slots, entry.slots + n, entry.count * sizeof(void*));
}

// Returns every cached slot when the thread ends. A key's destructor, not a
// thread_local object's: threads often free their last blocks from other
// keys' destructors (thread detach), which run after the thread_local
// destructors, and a thread_local first reached there would never be
// destroyed. A key set while the keys' destructors run is run in a later round.
void release_thread_cache(void*) {
  thread_cache.state = ThreadCache::ENDED;
  for (CacheEntry& entry : thread_cache.entries) {
    if (entry.heap) release_cached(entry, entry.count);
    entry.heap = nullptr;
  }
}

pthread_key_t cache_release_key() {
  static const pthread_key_t key = [] {
    pthread_key_t k;
    int created = pthread_key_create(&k, release_thread_cache);
    vexa_assert(created == 0);
    return k;
  }();
  return key;
}

// The calling thread's cache entry for heap, taken over from the allocator
// that held it if need be; null once the thread's caches were released.
__attribute__((noinline)) CacheEntry* claim_cache_entry(VexaLockFreeAllocator* heap) {
  if (thread_cache.state == ThreadCache::ENDED) return nullptr;
  if (thread_cache.state == ThreadCache::UNUSED) {
    pthread_setspecific(cache_release_key(), &thread_cache);  // non-null: the destructor runs at thread exit
    thread_cache.state = ThreadCache::ARMED;
  }
  CacheEntry& entry = thread_cache.entries[heap->thread_cache_index];
  if (entry.heap) release_cached(entry, entry.count);
  entry.heap = heap;
  return &entry;
}

// Caches the freed slot in the calling thread; false if the allocator does not cache.
bool cache_free(VexaLockFreeAllocator* heap, void* ptr) {
  uint32_t capacity = heap->thread_cache_slots;
  if (capacity == 0) return false;
  CacheEntry* entry = &thread_cache.entries[heap->thread_cache_index];
  if (entry->heap != heap && !(entry = claim_cache_entry(heap))) return false;
  if (entry->count == capacity) release_cached(*entry, (capacity + 1) / 2);
  entry->slots[entry->count++] = ptr;
  return true;
}

void* cache_alloc(VexaLockFreeAllocator* heap) {
  if (heap->thread_cache_slots == 0) return nullptr;
  CacheEntry& entry = thread_cache.entries[heap->thread_cache_index];
  if (entry.heap != heap || entry.count == 0) return nullptr;
  return entry.slots[--entry.count];
}
}  // namespace

extern "C" void vexa_lock_free_allocator_init_size_class(VexaLockFreeAllocSizeClass* sc, unsigned int slot_size,
                                                         unsigned int block_size) {
  vexa_assert(block_size > 0);
  vexa_assert((block_size & (block_size - 1)) == 0);
  vexa_assert_text(slot_size * 2 <= LOCK_FREE_ALLOC_SB_USABLE_SIZE(block_size),
                   "slot_size * 2 <= LOCK_FREE_ALLOC_SB_USABLE_SIZE (block_size)");
  // Slot indexes and counts live in 15-bit anchor fields.
  vexa_assert_text(LOCK_FREE_ALLOC_SB_USABLE_SIZE(block_size) / slot_size <= 0x7fff,
                   "LOCK_FREE_ALLOC_SB_USABLE_SIZE (block_size) / slot_size <= 0x7fff");
  vexa_lock_free_queue_init(&sc->partial);
  sc->slot_size = slot_size;
  sc->block_size = block_size;
}

extern "C" void vexa_lock_free_allocator_init_allocator(VexaLockFreeAllocator* heap, VexaLockFreeAllocSizeClass* sc,
                                                        VexaMemAccountType account_type) {
  heap->active.store(nullptr);
  heap->sc = sc;
  heap->account_type = account_type;
  heap->max_kept_blocks = 0;
  heap->num_kept_blocks.store(0);
  for (auto& slot : heap->kept_blocks) slot.store(nullptr, std::memory_order_relaxed);
  heap->thread_cache_slots = 0;
  heap->thread_cache_index = 0;
}

extern "C" void vexa_lock_free_allocator_cache_per_thread(VexaLockFreeAllocator* heap, unsigned int slots) {
  vexa_assert(slots <= LOCK_FREE_ALLOC_MAX_THREAD_CACHE_SLOTS);
  heap->thread_cache_index = next_cache_index.fetch_add(1, std::memory_order_relaxed) % kCacheEntries;
  heap->thread_cache_slots = slots;
}

extern "C" void vexa_lock_free_allocator_keep_empty_blocks(VexaLockFreeAllocator* heap, unsigned int max_blocks) {
  vexa_assert(max_blocks <= LOCK_FREE_ALLOC_MAX_KEPT_BLOCKS);
  heap->max_kept_blocks = max_blocks;
}

extern "C" void vexa_lock_free_allocator_release_kept_blocks(VexaLockFreeAllocator* heap) {
  while (void* block = take_kept_block(heap)) vexa_vfree(block, heap->sc->block_size, heap->account_type);
}

extern "C" void* vexa_lock_free_alloc(VexaLockFreeAllocator* heap) {
  if (void* addr = cache_alloc(heap)) return addr;
  for (;;) {
    if (void* addr = alloc_from_active_or_partial(heap)) return addr;
    if (void* addr = alloc_from_new_sb(heap)) return addr;
  }
}

extern "C" void vexa_lock_free_free(void* ptr, size_t block_size) {
  auto* desc = *(Descriptor**)sb_header_for_addr(ptr, block_size);
  vexa_assert(block_size == desc->block_size);
  if (!cache_free(desc->heap, ptr)) free_shared(ptr, block_size);
}

namespace {
void free_shared(void* ptr, size_t block_size) {
  auto* desc = *(Descriptor**)sb_header_for_addr(ptr, block_size);
  // Read before the exchange below: once it makes the block EMPTY another
  // thread may retire the descriptor and recycle it for another allocator.
  VexaLockFreeAllocator* heap = desc->heap;
  VexaLockFreeAllocSizeClass* sc = heap->sc;
  uint32_t old_word = desc->anchor.load();
  Anchor old_anchor, new_anchor;
  do {
    old_anchor = Anchor::of(old_word);
    write_next_index(ptr, old_anchor.avail);
    new_anchor = old_anchor;
    new_anchor.avail = slot_index(desc, ptr);
    vexa_assert_text(new_anchor.avail < LOCK_FREE_ALLOC_SB_USABLE_SIZE(block_size) / desc->slot_size,
                     "new_anchor.data.avail < LOCK_FREE_ALLOC_SB_USABLE_SIZE (block_size) / desc->slot_size");
    if (old_anchor.state == STATE_FULL) new_anchor.state = STATE_PARTIAL;
    if (++new_anchor.count == desc->max_count) new_anchor.state = STATE_EMPTY;
    if (old_anchor.state == STATE_EMPTY)
      vexa_assert_text(new_anchor.state == STATE_EMPTY, "new_anchor.data.state == STATE_EMPTY");
  } while (!desc->anchor.compare_exchange_weak(old_word, new_anchor.word()));

  if (new_anchor.state == STATE_EMPTY) {
    vexa_assert_text(old_anchor.state != STATE_EMPTY, "old_anchor.data.state != STATE_EMPTY");
    Descriptor* expected = desc;
    if (heap->active.compare_exchange_strong(expected, nullptr)) {
      // We own it now. Another thread may have allocated from it meanwhile.
      uint32_t state = Anchor::of(desc->anchor.load()).state;
      if (state == STATE_EMPTY)
        desc_retire(desc);
      else if (state == STATE_PARTIAL)
        heap_put_partial(desc);
      // FULL: nobody owns it; the free that makes it PARTIAL re-registers it.
    } else {
      list_remove_empty_desc(sc);
    }
  } else if (old_anchor.state == STATE_FULL) {
    vexa_assert_text(new_anchor.state == STATE_PARTIAL, "new_anchor.data.state == STATE_PARTIAL");
    heap_put_partial(desc);
  }
}
}  // namespace
