// The mark-sweep heap's blocks and slots: the size-class tables, the
// free-block lists (one per block kind and class, pushed by compare-and-swap
// because the sweep thread pushes too), the empty-block list refilled from
// the operating system in runs of up to 128 blocks (2 MB, aligned and backed
// by huge pages where the system offers them, so that promoting into fresh
// blocks costs one fault per run rather than one per 4 KB page), the blocks
// the sweep released (kept mapped for one major collection and taken again
// before new memory is mapped; what the next release finds unused goes back
// to the system), serial slot allocation
// with lazy sweeping of blocks met on a free list, and an index of the blocks
// in use (one byte per block-aligned address, in lazily created leaves) that
// answers whether an address lies in a block without walking the block list.
#include <string.h>
#include <unistd.h>

#include <algorithm>

#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-marksweep.h"
#include "sgen/sgen-memory-governor.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-public.h"
#include "sgen/sgen-workers.h"
#include "utils/counters.h"
#include "utils/os-mutex.h"
#include "utils/valloc.h"

namespace sgen::ms {

int num_block_obj_sizes;
int* block_obj_sizes;
int fast_block_obj_size_indexes[kFastIndexes];
int* evacuate_block_obj_sizes;
std::atomic<MarkSweepBlock*>* free_block_lists[kNumBlockKinds];
SgenArrayList allocated_blocks;
std::atomic<MarkSweepBlock*> empty_blocks;
std::atomic<size_t> num_empty_blocks;
std::atomic<size_t> num_major_sections;
uint64_t stat_major_blocks_alloced;
uint64_t stat_major_blocks_freed;
uint64_t stat_major_blocks_lazy_swept;
uint64_t stat_major_blocks_freed_ideal;
uint64_t stat_major_blocks_freed_less_ideal;
uint64_t stat_major_blocks_freed_individual;
uint64_t stat_major_blocks_alloced_less_ideal;

namespace {

constexpr size_t kMinObjSize = 16;
constexpr int kBlocksPerRun = 128;
constexpr size_t kHugePageSize = (size_t)2 << 20;

// Block index: 47-bit addresses, 16 KB blocks → 33 bits, split 16 / 17.
constexpr int kLeafBits = 17;
constexpr size_t kLeafSize = (size_t)1 << kLeafBits;
constexpr size_t kRootSize = (size_t)1 << 16;
std::atomic<std::atomic<uint8_t>*> block_index_root[kRootSize];

std::atomic<uint8_t>* index_leaf(uintptr_t key, bool create) {
  std::atomic<std::atomic<uint8_t>*>& root = block_index_root[(key >> kLeafBits) & (kRootSize - 1)];
  std::atomic<uint8_t>* leaf = root.load(std::memory_order_acquire);
  if (leaf || !create) return leaf;
  auto* fresh = (std::atomic<uint8_t>*)vexaeg_malloc0(kLeafSize);
  if (root.compare_exchange_strong(leaf, fresh)) return fresh;
  vexaeg_g_free(fresh);
  return leaf;
}

// Released blocks, still mapped and zero apart from their first word. A heap
// that grows back to its size after every major collection takes its blocks
// from here instead of faulting new pages in during its minor collections.
VexaOSMutex released_mutex = PTHREAD_MUTEX_INITIALIZER;
SgenPointerQueue released_blocks = {nullptr, 0, {0}, INTERNAL_MEM_MS_TABLES};

// Moves up to a run of released blocks to the empty list; false when none.
bool reuse_released_blocks() {
  MarkSweepBlock* taken[kBlocksPerRun];
  int n = 0;
  vexa_os_mutex_lock(&released_mutex);
  while (n < kBlocksPerRun && !sgen_pointer_queue_is_empty(&released_blocks))
    taken[n++] = (MarkSweepBlock*)sgen_pointer_queue_pop(&released_blocks);
  vexa_os_mutex_unlock(&released_mutex);
  for (int i = 0; i < n; ++i) push_empty_block(taken[i]);
  num_empty_blocks.fetch_add((size_t)n);
  std::atomic_ref<uint64_t>(stat_major_blocks_alloced).fetch_add((uint64_t)n, std::memory_order_relaxed);
  return n > 0;
}

int ms_calculate_block_obj_sizes(int* arr) {
  int count = 0, last = 0;
  for (size_t size = kMinObjSize; size <= 4 * kMinObjSize; size += 8) {
    if (arr) arr[count] = (int)size;
    ++count;
    last = (int)size;
  }
  for (double target = 4.0 * kMinObjSize; last != (int)SGEN_MAX_SMALL_OBJ_SIZE; target *= 1.2599210498948732) {
    size_t n = (size_t)(kBlockFree / target);
    size_t size = (kBlockFree / n) & ~(size_t)7;
    if (size > SGEN_MAX_SMALL_OBJ_SIZE) size = SGEN_MAX_SMALL_OBJ_SIZE;
    if ((int)size == last) continue;
    if (arr) arr[count] = (int)size;
    ++count;
    last = (int)size;
  }
  return count;
}

// Maps a run of n blocks and puts them on the empty list, touching every page
// so that the faults are taken now; false when the system refused. A whole
// huge page's run is aligned to it and advised to use it.
bool map_block_run(int n, bool fatal) {
  size_t bytes = n * kBlockSize;
  size_t alignment = bytes % kHugePageSize ? kBlockSize : kHugePageSize;
  auto* run = (char*)sgen_alloc_os_memory_aligned(bytes, alignment, SGEN_ALLOC_HEAP | SGEN_ALLOC_ACTIVATE,
                                                  fatal ? "major heap section" : nullptr,
                                                  VEXA_MEM_ACCOUNT_SGEN_MARKSWEEP);
  if (!run) return false;
  if (alignment == kHugePageSize) sgen_advise_huge_pages(run, bytes);
  const size_t page = (size_t)vexa_pagesize();
  for (size_t offset = 0; offset < bytes; offset += page) ((volatile char*)run)[offset] = 0;
  for (int i = 0; i < n; ++i) push_empty_block((MarkSweepBlock*)(run + i * kBlockSize));
  num_empty_blocks.fetch_add(n);
  std::atomic_ref<uint64_t>(stat_major_blocks_alloced).fetch_add((uint64_t)n, std::memory_order_relaxed);
  return true;
}

// Gets a run of blocks from the system: 128, else 64, 32, 16, 8, 4, 2 and 1;
// only the one-block attempt is fatal on refusal.
void get_block_run() {
  for (int n = kBlocksPerRun; n >= 1; n /= 2)
    if (map_block_run(n, n == 1)) return;
}

// Pops are serialised (pushes stay lock-free): a thread reading the link of
// the head block must not race the thread that popped that block first and
// is already filling its header (parallel workers allocate blocks at once).
VexaOSMutex empty_pop_mutex = PTHREAD_MUTEX_INITIALIZER;

MarkSweepBlock* pop_empty_block() {
  vexa::OSMutexGuard guard(&empty_pop_mutex);
  for (;;) {
    MarkSweepBlock* block = empty_blocks.load();
    if (!block) {
      if (!reuse_released_blocks()) get_block_run();
      continue;
    }
    auto* next = *(MarkSweepBlock**)block;
    if (empty_blocks.compare_exchange_weak(block, next)) {
      num_empty_blocks.fetch_sub(1);
      *(void**)block = nullptr;
      return block;
    }
  }
}

// Takes the first free slot of the first block on the list, sweeping the
// block first when it still needs it.
void* unlink_slot_from_free_list_uncontested(std::atomic<MarkSweepBlock*>* lists, int size_index) {
  for (;;) {
    MarkSweepBlock* block = lists[size_index].load();
    switch (block->state.load()) {
      case BLOCK_NEEDS_SWEEP:
        if (sweep_block(block))
          std::atomic_ref<uint64_t>(stat_major_blocks_lazy_swept).fetch_add(1, std::memory_order_relaxed);
        continue;
      case BLOCK_SWEEPING:
        sleep_100us();
        continue;
      case BLOCK_CHECKING:
        SGEN_FATAL("How did we get a block that's being checked from a free list?");
      case BLOCK_SWEPT:
      case BLOCK_MARKING:
        break;
      default:
        SGEN_FATAL("Illegal block state");
    }
    void** slot = block->free_list;
    if (void* link = *slot) {
      block->free_list = (void**)link;
    } else {
      MarkSweepBlock* expected = block;
      if (!lists[size_index].compare_exchange_strong(expected, block->next_free)) continue;
      block->free_list = nullptr;
      block->next_free = nullptr;
    }
    // A concurrent marking worker's card scan may test the slot's first
    // word meanwhile: it is written whole.
    std::atomic_ref<void*>(*slot).store(nullptr, std::memory_order_relaxed);
    return slot;
  }
}
}  // namespace

int find_block_obj_size_index(size_t size) {
  for (int i = 0; i < num_block_obj_sizes; ++i)
    if ((size_t)block_obj_sizes[i] >= size) return i;
  SGEN_FATAL("no object of size %zud\n", size);
}

void init_size_classes() {
  num_block_obj_sizes = ms_calculate_block_obj_sizes(nullptr);
  size_t bytes = sizeof(int) * (size_t)num_block_obj_sizes;
  block_obj_sizes = (int*)sgen_alloc_internal_dynamic(bytes, INTERNAL_MEM_MS_TABLES, true);
  ms_calculate_block_obj_sizes(block_obj_sizes);
  evacuate_block_obj_sizes = (int*)sgen_alloc_internal_dynamic(bytes, INTERNAL_MEM_MS_TABLES, true);
  memset(evacuate_block_obj_sizes, 0, bytes);
  for (auto& lists : free_block_lists) {
    size_t list_bytes = sizeof(std::atomic<MarkSweepBlock*>) * (size_t)num_block_obj_sizes;
    lists = (std::atomic<MarkSweepBlock*>*)sgen_alloc_internal_dynamic(list_bytes, INTERNAL_MEM_MS_TABLES, true);
    memset((void*)lists, 0, list_bytes);
  }
  for (int i = 0; i < kFastIndexes; ++i) fast_block_obj_size_indexes[i] = find_block_obj_size_index((size_t)i * 8);
  for (size_t i = 0; i <= 248; ++i)
    SGEN_ASSERT_TEXT(block_obj_size_index(i) == find_block_obj_size_index(i),
                     "MS_BLOCK_OBJ_SIZE_INDEX (i) == ms_find_block_obj_size_index (i)");
  allocated_blocks.is_slot_set_func = sgen_array_list_default_is_slot_set;
  allocated_blocks.set_slot_func = sgen_array_list_default_cas_setter;
  allocated_blocks.mem_type = INTERNAL_MEM_MS_TABLES;
}

void register_block_counters() {
  struct Counter {
    const char* name;
    uint64_t* value;
  };
  static const Counter counters[] = {
      {"# major blocks allocated", &stat_major_blocks_alloced},
      {"# major blocks freed", &stat_major_blocks_freed},
      {"# major blocks lazy swept", &stat_major_blocks_lazy_swept},
      {"# major blocks freed ideally", &stat_major_blocks_freed_ideal},
      {"# major blocks freed less ideally", &stat_major_blocks_freed_less_ideal},
      {"# major blocks freed individually", &stat_major_blocks_freed_individual},
      {"# major blocks allocated less ideally", &stat_major_blocks_alloced_less_ideal},
  };
  for (const Counter& c : counters) vexa_counters_register(c.name, VEXA_COUNTER_GC | VEXA_COUNTER_ULONG, c.value);
}

void block_index_set(MarkSweepBlock* block, bool in_use) {
  uintptr_t key = (uintptr_t)block / kBlockSize;
  index_leaf(key, true)[key & (kLeafSize - 1)].store(in_use ? 1 : 0, std::memory_order_release);
}

bool block_index_contains(const void* p) {
  uintptr_t key = (uintptr_t)p / kBlockSize;
  if (key >> (kLeafBits + 16)) return false;
  std::atomic<uint8_t>* leaf = index_leaf(key, false);
  return leaf && leaf[key & (kLeafSize - 1)].load(std::memory_order_acquire);
}

void push_free_block(std::atomic<MarkSweepBlock*>* head, MarkSweepBlock* block) {
  MarkSweepBlock* old = head->load();
  do {
    block->next_free = old;
  } while (!head->compare_exchange_weak(old, block));
}

void release_blocks(MarkSweepBlock* first, size_t count) {
  vexa_os_mutex_lock(&released_mutex);
  for (size_t i = 0; i < count; ++i) sgen_pointer_queue_add(&released_blocks, (char*)first + i * kBlockSize);
  vexa_os_mutex_unlock(&released_mutex);
}

void return_unused_released_blocks(size_t keep) {
  vexa_os_mutex_lock(&released_mutex);
  auto** blocks = (char**)released_blocks.data;
  size_t n = released_blocks.next_slot.load(std::memory_order_relaxed);
  sgen_sort_addresses((void**)blocks, n);
  size_t first = std::min(keep, n);
  for (size_t i = first, end; i < n; i = end) {
    for (end = i + 1; end < n && blocks[end] == blocks[end - 1] + kBlockSize;) ++end;
    sgen_free_os_memory(blocks[i], (end - i) * kBlockSize, SGEN_ALLOC_HEAP, VEXA_MEM_ACCOUNT_SGEN_MARKSWEEP);
  }
  released_blocks.next_slot.store(first, std::memory_order_relaxed);
  vexa_os_mutex_unlock(&released_mutex);
}

// Keeps enough empty blocks ready for a whole nursery to be promoted (at
// least a run's worth) while the world runs: released blocks first, else
// fresh runs whose pages are faulted in here rather than by the promotion of
// the next minor collection. A refusal of memory leaves it to the allocation
// path.
void prepare_empty_blocks() {
  size_t wanted = std::max((size_t)kBlocksPerRun, sgen_nursery_size / kBlockFree + 1);
  while (num_empty_blocks.load() < wanted)
    if (!reuse_released_blocks() && !map_block_run(kBlocksPerRun, false)) return;
}

void push_empty_block(MarkSweepBlock* block) {
  MarkSweepBlock* old = empty_blocks.load();
  do {
    *(MarkSweepBlock**)block = old;
  } while (!empty_blocks.compare_exchange_weak(old, block));
}

bool alloc_block(int size_index, bool pinned, bool has_references) {
  if (!sgen_memgov_try_alloc_space(kBlockSize, SPACE_MAJOR)) return false;
  MarkSweepBlock* block = pop_empty_block();
  SGEN_ASSERT_TEXT(!((uintptr_t)block & (kBlockSize - 1)), "!((mword)block & (ms_block_size - 1))");
  block->obj_size = (uint16_t)block_obj_sizes[size_index];
  block->obj_size_index = (uint16_t)size_index;
  block->pinned = block->has_pinned = pinned;
  block->has_references = has_references;
  bool marking = sgen_current_collection_generation == GENERATION_OLD || sgen_concurrent_collection_in_progress();
  block->is_to_space = marking;
  block->state.store(marking ? BLOCK_MARKING : BLOCK_SWEPT);
  block->cardtable_mod_union = nullptr;
  sgen_update_heap_boundaries((uintptr_t)block, (uintptr_t)block + kBlockSize);

  size_t count = block_slots(block);
  for (size_t i = 0; i < count; ++i)
    *(void**)block_obj(block, i) = i + 1 < count ? (void*)block_obj(block, i + 1) : nullptr;
  block->free_list = (void**)block_obj(block, 0);

  push_free_block(&free_block_lists[block_kind(pinned, has_references)][size_index], block);
  block_index_set(block, true);
  sgen_array_list_add(&allocated_blocks, (void*)((uintptr_t)block | (has_references ? MS_TAG_HAS_REFS : 0)), 0,
                      false);
  num_major_sections.fetch_add(1);
  return true;
}

void* alloc_obj(GCVTable vtable, size_t size, bool pinned, bool has_references) {
  int size_index = block_obj_size_index(size);
  std::atomic<MarkSweepBlock*>* lists = free_block_lists[block_kind(pinned, has_references)];
  if (!lists[size_index].load() && !alloc_block(size_index, pinned, has_references)) return nullptr;
  void* obj = unlink_slot_from_free_list_uncontested(lists, size_index);
  std::atomic_ref<void*>(*(void**)obj).store((void*)vtable, std::memory_order_relaxed);
  std::atomic_ref<size_t> total(sgen_total_allocated_major);
  total.store(total.load(std::memory_order_relaxed) + (size_t)block_obj_sizes[size_index], std::memory_order_relaxed);
  return obj;
}

void sleep_100us() { usleep(100); }

namespace {

// The calling worker thread's own free-block lists, one head per block kind
// and size class, created on first use. Only that worker takes slots from
// them, so their slot unlinking needs no compare-and-swap of its own.
thread_local std::atomic<MarkSweepBlock*>* worker_block_free_lists;

std::atomic<MarkSweepBlock*>* worker_lists_of_kind(void* lists, int kind) {
  return (std::atomic<MarkSweepBlock*>*)lists + (size_t)kind * (size_t)num_block_obj_sizes;
}

// Serialises the workers' pops from the global free-block lists, for the
// same reason as the empty-block pops.
VexaOSMutex global_pop_mutex = PTHREAD_MUTEX_INITIALIZER;

// Takes the head block off a global free-block list (which the sweep thread
// may push to meanwhile), or null when the list is empty.
MarkSweepBlock* pop_global_block(std::atomic<MarkSweepBlock*>* head) {
  vexa::OSMutexGuard guard(&global_pop_mutex);
  MarkSweepBlock* block = head->load();
  while (block &&
         !head->compare_exchange_weak(block, std::atomic_ref<MarkSweepBlock*>(block->next_free).load())) {
  }
  return block;
}
}  // namespace

// A slot for an object copied by a parallel worker: from the worker's own
// lists, which take whole blocks from the global lists when they run dry.
GCObject* major_alloc_object_par(GCVTable vtable, size_t size, bool has_references) {
  int size_index = block_obj_size_index(size);
  int kind = block_kind(false, has_references);
  SGEN_ASSERT_TEXT(worker_block_free_lists, "the worker's free-block lists exist");
  std::atomic<MarkSweepBlock*>* own = worker_lists_of_kind(worker_block_free_lists, kind);
  while (!own[size_index].load(std::memory_order_relaxed)) {
    if (MarkSweepBlock* block = pop_global_block(&free_block_lists[kind][size_index])) {
      std::atomic_ref<MarkSweepBlock*>(block->next_free).store(nullptr);
      own[size_index].store(block, std::memory_order_relaxed);
    } else if (!alloc_block(size_index, false, has_references)) {
      return nullptr;
    }
  }
  void* obj = unlink_slot_from_free_list_uncontested(own, size_index);
  // Another worker's card scan may read the slot's first word meanwhile to
  // tell whether it holds an object.
  std::atomic_ref<void*>(*(void**)obj).store((void*)vtable, std::memory_order_relaxed);
  sgen_add_allocated_major_par((size_t)block_obj_sizes[size_index]);
  return (GCObject*)obj;
}
}  // namespace sgen::ms

using namespace sgen::ms;

extern "C" void sgen_init_block_free_lists(void* list_p) {
  if (!worker_block_free_lists) {
    size_t bytes = sizeof(std::atomic<MarkSweepBlock*>) * kNumBlockKinds * (size_t)num_block_obj_sizes;
    worker_block_free_lists =
        (std::atomic<MarkSweepBlock*>*)sgen_alloc_internal_dynamic(bytes, INTERNAL_MEM_MS_TABLES, true);
  }
  *(void**)list_p = worker_block_free_lists;
}

extern "C" void sgen_worker_clear_free_block_lists(SgenWorkerData* worker) {
  if (!worker->block_free_lists) return;
  for (int kind = 0; kind < kNumBlockKinds; ++kind) {
    std::atomic<MarkSweepBlock*>* lists = worker_lists_of_kind(worker->block_free_lists, kind);
    for (int i = 0; i < num_block_obj_sizes; ++i) lists[i].store(nullptr);
  }
}

// Before an evacuating collection: the worker's own blocks of an evacuated
// class would take copies into blocks the collection empties. A worker holds
// one block per list (it unlinks each block it takes from the global list),
// so a head that still links on means the lists were corrupted.
extern "C" void sgen_worker_clear_free_block_lists_evac(SgenWorkerData* worker) {
  if (!worker->block_free_lists) return;
  for (int kind = 0; kind < kNumBlockKinds; ++kind) {
    std::atomic<MarkSweepBlock*>* lists = worker_lists_of_kind(worker->block_free_lists, kind);
    for (int i = 0; i < num_block_obj_sizes; ++i) {
      MarkSweepBlock* head = lists[i].load();
      if (head && std::atomic_ref<MarkSweepBlock*>(head->next_free).load())
        SGEN_FATAL("Why do we have linked free blocks on the workers");
      if (evacuate_block_obj_sizes[i]) lists[i].store(nullptr);
    }
  }
}

using namespace sgen::ms;

extern "C" bool ptr_is_in_major_block(char* ptr, char** start, bool* pinned) {
  if (!block_index_contains(ptr)) return false;
  MarkSweepBlock* block = block_for(ptr);
  if (start) {
    *start = nullptr;
    size_t offset = (size_t)(ptr - (char*)block);
    if (offset >= kBlockSkip) {
      size_t i = (offset - kBlockSkip) / block->obj_size;
      if (i < block_slots(block)) *start = block_obj(block, i);
    }
  }
  if (pinned) *pinned = block->pinned;
  return true;
}
