// Internal allocator: the collector's bookkeeping memory.
//
// 29 size classes (8 … 8184 bytes) each own one lock-free allocator of the
// foundation library, accounted as "SGen internal". A class's block size is
// the smallest power of two from the page size up to 16 KB that holds two
// slots after the block header, so the largest classes (2040, 4088, 8184 with
// 4 KB pages) exactly fill 4, 8 and 16 KB blocks; start-up checks that tie.
// Fixed-size memory types pick their class once, at registration; dynamic
// requests above 8184 bytes go to the operating system through the memory
// governor. Everything handed out is zeroed and 8-byte aligned.
//
// Every class keeps its emptied blocks mapped for reuse (within the lock-free
// allocator's overall limit of kept bytes): gray-queue sections, finaliser
// entries and hash-table arrays are freed by the thousand after a collection
// and allocated again in the next one, and unmapping and mapping those blocks
// each time (a TLB flush on every unmapping, a page fault on every first
// touch) cost more than the collection's own work.
//
// Classes up to 1 KB let every thread cache up to
// kThreadCacheBytes of freed slots: mutators and collector workers allocate
// and free these concurrently, and without the cache every pair went through
// the allocator's shared words, several hundred nanoseconds each under
// contention. The bound keeps what idle threads hold small.
#include <string.h>

#include <algorithm>
#include <atomic>

#include "sgen/sgen-conf.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-memory-governor.h"
#include "utils/lock-free-alloc.h"
#include "utils/valloc.h"

namespace {

constexpr size_t kAllocatorSizes[SGEN_INTERNAL_NUM_ALLOCATORS] = {
    8,   16,  24,  32,  40,  48,  64,  80,   96,   128,  160,  192,  224,  248, 288,
    336, 368, 448, 504, 584, 680, 816, 1016, 1360, 2040, 2728, 4088, 5456, 8184};
static_assert(kAllocatorSizes[SGEN_INTERNAL_NUM_ALLOCATORS - 1] == SGEN_INTERNAL_MAX_SMALL_SIZE);
constexpr size_t kMaxBlockSize = 16384;
constexpr size_t kThreadCacheBytes = 2048;

// Slots a thread may cache of a class: none for classes too large to cache two.
unsigned thread_cache_slots(size_t slot_size) {
  size_t slots = std::min<size_t>(kThreadCacheBytes / slot_size, LOCK_FREE_ALLOC_MAX_THREAD_CACHE_SLOTS);
  return slots < 2 ? 0 : (unsigned)slots;
}

const char* const kDescriptions[INTERNAL_MEM_MAX] = {
#define SGEN_MEM_TYPE(name, description) description,
#include "sgen/sgen-internal-mem-types.def"
#undef SGEN_MEM_TYPE
};

VexaLockFreeAllocSizeClass size_classes[SGEN_INTERNAL_NUM_ALLOCATORS];
VexaLockFreeAllocator allocators[SGEN_INTERNAL_NUM_ALLOCATORS];
// Each class's block size, for frees: a copy that never changes after start-up,
// so that reading it does not touch the size class, whose partial-block queue
// the allocating threads keep changing.
size_t block_sizes[SGEN_INTERNAL_NUM_ALLOCATORS];
// Class index per fixed type, -1 until registered. Written at start-up and by
// a hash table's owner at its first growth; read by any thread.
std::atomic<int32_t> fixed_type_allocator_indexes[INTERNAL_MEM_MAX];

void* check_aligned(void* p) {
  if (((uintptr_t)p & 7) != 0) SGEN_FATAL("Why do we allocate unaligned addresses ?");
  return p;
}

}  // namespace

extern "C" int sgen_internal_index_for_size(size_t size) {
  for (int i = 0; i < SGEN_INTERNAL_NUM_ALLOCATORS; ++i)
    if (kAllocatorSizes[i] >= size) return i;
  SGEN_UNREACHABLE();
}

extern "C" size_t sgen_internal_slot_size(int index) { return kAllocatorSizes[index]; }

extern "C" size_t sgen_internal_block_size(size_t slot_size) {
  size_t s8 = SGEN_ALIGN_UP(slot_size);
  for (size_t b = (size_t)vexa_pagesize(); b < kMaxBlockSize; b <<= 1)
    if (LOCK_FREE_ALLOC_SB_USABLE_SIZE(b) >= 2 * s8) return b;
  return kMaxBlockSize;
}

extern "C" void sgen_init_internal_allocator(void) {
  for (auto& index : fixed_type_allocator_indexes) index.store(-1, std::memory_order_relaxed);
  for (int i = 0; i < SGEN_INTERNAL_NUM_ALLOCATORS; ++i) {
    vexa_lock_free_allocator_init_size_class(&size_classes[i], (unsigned)kAllocatorSizes[i],
                                             (unsigned)sgen_internal_block_size(kAllocatorSizes[i]));
    vexa_lock_free_allocator_init_allocator(&allocators[i], &size_classes[i], VEXA_MEM_ACCOUNT_SGEN_INTERNAL);
    vexa_lock_free_allocator_keep_empty_blocks(&allocators[i], LOCK_FREE_ALLOC_MAX_KEPT_BLOCKS);
    if (unsigned slots = thread_cache_slots(kAllocatorSizes[i]))
      vexa_lock_free_allocator_cache_per_thread(&allocators[i], slots);
    block_sizes[i] = size_classes[i].block_size;
  }
  for (size_t size = (size_t)vexa_pagesize(); size <= kMaxBlockSize; size <<= 1) {
    size_t max_size = (size / 2 - 4) & ~(size_t)7;
    SGEN_ASSERT(kAllocatorSizes[sgen_internal_index_for_size(max_size)] == max_size);
    SGEN_ASSERT(sgen_internal_block_size(max_size) == size);
    if (size < kMaxBlockSize) SGEN_ASSERT(sgen_internal_block_size(max_size + 1) == size << 1);
  }
}

extern "C" void sgen_register_fixed_internal_mem_type(int type, size_t size) {
  SGEN_ASSERT(type >= 0 && type < INTERNAL_MEM_MAX);
  SGEN_ASSERT_TEXT(size <= SGEN_INTERNAL_MAX_SMALL_SIZE,
                   "size <= GINT_TO_UINT(allocator_sizes [NUM_ALLOCATORS - 1])");
  int slot = sgen_internal_index_for_size(size);
  int old = fixed_type_allocator_indexes[type].load(std::memory_order_relaxed);
  if (old == -1)
    fixed_type_allocator_indexes[type].store(slot, std::memory_order_relaxed);
  else if (old != slot)
    SGEN_FATAL("Invalid double registration of type %d old slot %d new slot %d", type, old, slot);
}

extern "C" const char* sgen_internal_mem_type_description(int type) {
  const char* text = type >= 0 && type < INTERNAL_MEM_MAX ? kDescriptions[type] : nullptr;
  if (!text) text = sgen_client_description_for_internal_mem_type(type);
  if (!text) SGEN_FATAL("Unknown internal mem type");
  return text;
}

extern "C" void* sgen_alloc_internal(int type) {
  int index = type >= 0 && type < INTERNAL_MEM_MAX ? fixed_type_allocator_indexes[type].load(std::memory_order_relaxed)
                                                   : -1;
  SGEN_ASSERT_TEXT(index >= 0 && index < SGEN_INTERNAL_NUM_ALLOCATORS, "index >= 0 && index < NUM_ALLOCATORS");
  void* p = check_aligned(vexa_lock_free_alloc(&allocators[index]));
  memset(p, 0, kAllocatorSizes[index]);
  return p;
}

extern "C" void sgen_free_internal(void* addr, int type) {
  if (!addr) return;
  int index = fixed_type_allocator_indexes[type].load(std::memory_order_relaxed);
  SGEN_ASSERT_TEXT(index >= 0 && index < SGEN_INTERNAL_NUM_ALLOCATORS, "index >= 0 && index < NUM_ALLOCATORS");
  vexa_lock_free_free(addr, block_sizes[index]);
}

extern "C" void* sgen_alloc_internal_dynamic(size_t size, int type, bool /*assert_on_failure*/) {
  void* p;
  if (size > SGEN_INTERNAL_MAX_SMALL_SIZE) {
    // Fresh anonymous memory is already zero.
    p = sgen_alloc_os_memory(size, SGEN_ALLOC_ACTIVATE, sgen_internal_mem_type_description(type),
                             VEXA_MEM_ACCOUNT_SGEN_INTERNAL);
  } else {
    p = vexa_lock_free_alloc(&allocators[sgen_internal_index_for_size(size)]);
    memset(p, 0, size);
  }
  return check_aligned(p);
}

extern "C" void sgen_free_internal_dynamic(void* addr, size_t size, int /*type*/) {
  if (!addr) return;
  if (size > SGEN_INTERNAL_MAX_SMALL_SIZE)
    sgen_free_os_memory(addr, size, 0, VEXA_MEM_ACCOUNT_SGEN_INTERNAL);
  else
    vexa_lock_free_free(addr, block_sizes[sgen_internal_index_for_size(size)]);
}

extern "C" void sgen_dump_internal_mem_usage(FILE* /*heap_dump_file*/) {}
