// Hazard pointers and small thread ids (see hazard-pointer.h).
//
// The hazard table is reserved once (room for HAZARD_TABLE_MAX_SIZE records,
// no access) and committed a page at a time as ids grow, so it never moves and
// readers need no lock. Ids are handed out from a growing bitmap under
// small_id_mutex; the search starts after the last id handed out, so a freed
// id is not reused at once. A pointer is hazardous while any record of ids
// 0..highest_small_id holds it, the overflow records of signal handlers
// included.
#include "utils/hazard-pointer.h"

#include <pthread.h>
#include <string.h>

#include "eglib/glib.h"
#include "utils/assert-text.h"
#include "utils/counters.h"
#include "utils/critical-region.h"
#include "utils/lazy-init.h"
#include "utils/lock-free-array-queue.h"
#include "utils/os-mutex.h"
#include "utils/valloc.h"

namespace {
struct DelayedFreeItem {
  void* p;
  VexaHazardousFreeFunc free_func;
};

VexaOSMutex small_id_mutex = PTHREAD_MUTEX_INITIALIZER;
// Bitmap of ids in use: one bit to start, doubled when full, at most 32768 bits.
uint64_t* small_id_bits;
int32_t small_id_size;  // in bits
int32_t small_id_next;
std::atomic<int32_t> highest_small_id{-1};

VexaHazardPointers* hazard_table;
std::atomic<int32_t> hazard_table_size;
std::atomic<int32_t> overflow_busy[HAZARD_TABLE_OVERFLOW];

VexaLockFreeArrayQueue delayed_free_queue =
    VEXA_LOCK_FREE_ARRAY_QUEUE_INIT(sizeof(DelayedFreeItem), VEXA_MEM_ACCOUNT_HAZARD_POINTERS);
std::atomic<int64_t> hazardous_pointer_count;
std::atomic<VexaHazardFreeQueueSizeCallback> queue_size_cb;

constexpr int32_t kMaxSmallIdBits = 32768;

bool bit_test(int32_t id) { return (small_id_bits[id / 64] >> (id % 64)) & 1; }

// First clear bit at or after start, or -1.
int32_t find_free(int32_t start) {
  for (int32_t i = start; i < small_id_size; ++i)
    if (!bit_test(i)) return i;
  return -1;
}

void grow_small_id_bits() {
  int32_t new_size = small_id_size == 0 ? 1 : small_id_size * 2;
  if (small_id_size >= kMaxSmallIdBits) vexa_assert_not_reached();
  size_t words = ((size_t)new_size + 63) / 64;
  auto* bits = (uint64_t*)vexaeg_malloc0(words * sizeof(uint64_t));
  if (small_id_bits) {
    memcpy(bits, small_id_bits, (((size_t)small_id_size + 63) / 64) * sizeof(uint64_t));
    vexaeg_g_free(small_id_bits);
  }
  small_id_bits = bits;
  small_id_size = new_size;
}

// The fence orders the scan after the caller's unlinking of p: a reader whose
// slot store comes later in the total order re-reads the location afterwards
// and finds p gone. Slots are read in ascending order with acquire loads, so a
// traversal that hands a pointer on to a higher slot (release store) before
// overwriting the lower one is never seen holding it in neither.
bool is_pointer_hazardous(void* p) {
  std::atomic_thread_fence(std::memory_order_seq_cst);
  int32_t highest = highest_small_id.load(std::memory_order_acquire);
  vexa_assert_text(highest < hazard_table_size.load(std::memory_order_acquire), "highest < hazard_table_size");
  VexaHazardPointers* table = hazard_table;
  for (int32_t i = 0; i <= highest; ++i) {
    std::atomic<void*>* slots = table[i].hazard_pointers;
    if (slots[0].load(std::memory_order_acquire) == p || slots[1].load(std::memory_order_acquire) == p ||
        slots[2].load(std::memory_order_acquire) == p)
      return true;
  }
  return false;
}

// Frees queued items that no record protects, at most limit of them (0: no limit).
void try_free_queued(int limit) {
  DelayedFreeItem* kept = nullptr;
  int kept_count = 0, kept_capacity = 0;
  int freed = 0;
  DelayedFreeItem item;
  while (vexa_lock_free_array_queue_pop(&delayed_free_queue, &item)) {
    if (is_pointer_hazardous(item.p)) {
      // Other threads may push while we pop, so the set-aside array grows as needed.
      if (kept_count == kept_capacity) {
        int32_t hint = vexa_lock_free_array_queue_count(&delayed_free_queue) + 1;
        kept_capacity = kept_capacity * 2 > hint ? kept_capacity * 2 : hint;
        kept = (DelayedFreeItem*)vexaeg_realloc(kept, (size_t)kept_capacity * sizeof(DelayedFreeItem));
      }
      kept[kept_count++] = item;
      continue;
    }
    item.free_func(item.p);
    if (limit != 0 && ++freed >= limit) break;
  }
  for (int i = 0; i < kept_count; ++i) vexa_lock_free_array_queue_push(&delayed_free_queue, &kept[i]);
  vexaeg_g_free(kept);
}

void smr_init_once() {
  vexa_os_mutex_init(&small_id_mutex);
  vexa_counters_register("Hazardous pointers", VEXA_COUNTER_JIT | VEXA_COUNTER_INT, &hazardous_pointer_count);
  for (int i = 0; i < HAZARD_TABLE_OVERFLOW; ++i) {
    int32_t small_id = vexa_thread_small_id_alloc();
    vexa_assert(small_id == i);
  }
}
vexa_lazy_init_t smr_inited;
}  // namespace

// Later calls do nothing: the overflow ids are reserved once per process.
extern "C" void vexa_thread_smr_init(void) { vexa_lazy_initialize(&smr_inited, smr_init_once); }

extern "C" int32_t vexa_thread_small_id_alloc(void) {
  vexa_os_mutex_lock(&small_id_mutex);
  if (small_id_bits == nullptr) grow_small_id_bits();
  int32_t id = find_free(small_id_next);
  if (id < 0) id = find_free(0);
  if (id < 0) {
    int32_t old_size = small_id_size;
    grow_small_id_bits();
    id = old_size;
  }
  vexa_assert_text(!bit_test(id), "!vexa_bitset_test_fast (small_id_table, id)");
  small_id_bits[id / 64] |= (uint64_t)1 << (id % 64);
  small_id_next = id + 1 >= small_id_size ? 0 : id + 1;

  vexa_assert(id < HAZARD_TABLE_MAX_SIZE);
  if (id >= hazard_table_size.load(std::memory_order_relaxed)) {
    int pagesize = vexa_pagesize();
    size_t record = sizeof(VexaHazardPointers);
    if (hazard_table == nullptr) {
      size_t reserve = (size_t)HAZARD_TABLE_MAX_SIZE * record;
      hazard_table = (VexaHazardPointers*)vexa_valloc(nullptr, reserve, VEXA_MMAP_NONE,
                                                             VEXA_MEM_ACCOUNT_HAZARD_POINTERS);
    }
    vexa_assert(hazard_table != NULL);
    size_t committed = (size_t)hazard_table_size.load(std::memory_order_relaxed) * record;
    size_t pages = (committed + (size_t)pagesize - 1) / (size_t)pagesize;
    char* page_addr = (char*)hazard_table + pages * (size_t)pagesize;
    vexa_mprotect(page_addr, (size_t)pagesize, VEXA_MMAP_READ | VEXA_MMAP_WRITE);
    hazard_table_size.store((int32_t)(((pages + 1) * (size_t)pagesize) / record), std::memory_order_release);
    vexa_assert_text(id < hazard_table_size.load(std::memory_order_relaxed), "id < hazard_table_size");
    for (int i = 0; i < HAZARD_POINTER_COUNT; ++i) hazard_table[id].hazard_pointers[i].store(nullptr);
  }
  if (id > highest_small_id.load(std::memory_order_relaxed)) highest_small_id.store(id, std::memory_order_release);
  vexa_os_mutex_unlock(&small_id_mutex);
  return id;
}

extern "C" void vexa_thread_small_id_free(int32_t id) {
  vexa_os_mutex_lock(&small_id_mutex);
  vexa_assert_text(id >= 0 && (uint32_t)id < (uint32_t)small_id_size,
                   "id >= 0 && GINT_TO_UINT(id) < small_id_table->size");
  vexa_assert_text(bit_test(id), "vexa_bitset_test_fast (small_id_table, id)");
  small_id_bits[id / 64] &= ~((uint64_t)1 << (id % 64));
  vexa_os_mutex_unlock(&small_id_mutex);
}

// A thread the registry does not know (a foreign thread calling into the
// runtime, or one past its unregistration) takes a small id of its own on
// first use and returns it when it ends: sharing one record among such
// threads would let one clear what another protects.
extern "C" VexaHazardPointers* vexa_hazard_pointer_get(void) {
  int32_t small_id = vexa_thread_info_get_small_id();
  if (small_id < 0) {
    vexa_thread_smr_init();
    small_id = vexa_thread_info_register_small_id();
  }
  return &hazard_table[small_id];
}

extern "C" void* vexa_get_hazardous_pointer(void** location, VexaHazardPointers* hp, int hazard_index) {
  std::atomic_ref<void*> loc(*location);
  void* p;
  for (;;) {
    p = loc.load(std::memory_order_seq_cst);
    if (hp == nullptr) return p;
    vexa_assert((hazard_index) >= 0 && (hazard_index) < HAZARD_POINTER_COUNT);
    hp->hazard_pointers[hazard_index].store(p, std::memory_order_seq_cst);
    if (loc.load(std::memory_order_seq_cst) == p) break;
    hp->hazard_pointers[hazard_index].store(nullptr, std::memory_order_release);
  }
  return p;
}

extern "C" void vexa_thread_hazardous_queue_free(void* p, VexaHazardousFreeFunc free_func) {
  hazardous_pointer_count.fetch_add(1, std::memory_order_relaxed);
  DelayedFreeItem item = {p, free_func};
  vexa_lock_free_array_queue_push(&delayed_free_queue, &item);
  int32_t count = vexa_lock_free_array_queue_count(&delayed_free_queue);
  VexaHazardFreeQueueSizeCallback cb = queue_size_cb.load(std::memory_order_acquire);
  if (count != 0 && cb) cb((size_t)count);
}

extern "C" bool vexa_thread_hazardous_try_free(void* p, VexaHazardousFreeFunc free_func) {
  if (is_pointer_hazardous(p)) {
    vexa_thread_hazardous_queue_free(p, free_func);
    return false;
  }
  free_func(p);
  return true;
}

extern "C" void vexa_hazard_pointer_install_free_queue_size_callback(VexaHazardFreeQueueSizeCallback cb) {
  queue_size_cb.store(cb, std::memory_order_release);
}

extern "C" void vexa_thread_hazardous_try_free_all(void) { try_free_queued(0); }

extern "C" void vexa_thread_hazardous_try_free_some(void) { try_free_queued(10); }

extern "C" int vexa_hazard_pointer_save_for_signal_handler(void) {
  VexaHazardPointers* hp = vexa_hazard_pointer_get();
  if (!hp->hazard_pointers[0].load() && !hp->hazard_pointers[1].load() && !hp->hazard_pointers[2].load())
    return -1;
  int small_id;
retry:
  for (small_id = 0; small_id < HAZARD_TABLE_OVERFLOW; ++small_id)
    if (!overflow_busy[small_id].load()) break;
  vexa_assert(small_id < HAZARD_TABLE_OVERFLOW);
  {
    int32_t expected = 0;
    if (!overflow_busy[small_id].compare_exchange_strong(expected, 1)) goto retry;
  }
  VexaHazardPointers* hp_overflow = &hazard_table[small_id];
  for (int i = 0; i < HAZARD_POINTER_COUNT; ++i)
    vexa_assert_text(!hp_overflow->hazard_pointers[i].load(), "!hp_overflow->hazard_pointers [i]");
  // Publish the copy before clearing the original, so the pointers stay protected throughout.
  for (int i = 0; i < HAZARD_POINTER_COUNT; ++i) hp_overflow->hazard_pointers[i].store(hp->hazard_pointers[i].load());
  for (int i = 0; i < HAZARD_POINTER_COUNT; ++i) hp->hazard_pointers[i].store(nullptr);
  return small_id;
}

extern "C" void vexa_hazard_pointer_restore_for_signal_handler(int small_id) {
  if (small_id < 0) return;
  vexa_assert(small_id < HAZARD_TABLE_OVERFLOW);
  vexa_assert_text(overflow_busy[small_id].load(), "overflow_busy [small_id]");
  VexaHazardPointers* hp = vexa_hazard_pointer_get();
  VexaHazardPointers* hp_overflow = &hazard_table[small_id];
  for (int i = 0; i < HAZARD_POINTER_COUNT; ++i)
    vexa_assert_text(!hp->hazard_pointers[i].load(), "!hp->hazard_pointers [i]");
  for (int i = 0; i < HAZARD_POINTER_COUNT; ++i) hp->hazard_pointers[i].store(hp_overflow->hazard_pointers[i].load());
  for (int i = 0; i < HAZARD_POINTER_COUNT; ++i) hp_overflow->hazard_pointers[i].store(nullptr);
  overflow_busy[small_id].store(0);
}

extern "C" int64_t vexa_hazard_pointer_queued_count(void) { return hazardous_pointer_count.load(); }
