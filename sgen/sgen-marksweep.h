// The mark-sweep heap's shared records: 16 KB blocks aligned to their size,
// each cut into slots of one of 26 size classes, with the header and its mark
// bitmap at the start of the block. Used by the block allocator
// (sgen-marksweep-alloc.cpp), the sweep (sgen-marksweep-sweep.cpp) and the
// operation table (sgen-marksweep.cpp).
#pragma once

#include <stddef.h>
#include <stdio.h>
#include <stdint.h>

#include <atomic>

#include "sgen/sgen-array-list.h"
#include "sgen/sgen-conf.h"

struct SgenThreadPoolJob;
struct SgenMajorCollector;

struct MarkSweepBlock {
  uint16_t obj_size;
  uint16_t obj_size_index;
  std::atomic<int32_t> state;
  int16_t nused;
  uint8_t pinned;
  uint8_t has_references;
  uint8_t has_pinned;
  uint8_t is_to_space;
  void** free_list;
  MarkSweepBlock* next_free;
  uint8_t* cardtable_mod_union;
  uint32_t mark_words[64];
};
static_assert(offsetof(MarkSweepBlock, free_list) == 16);
static_assert(std::is_trivially_destructible_v<MarkSweepBlock>);

enum { BLOCK_SWEPT = 0, BLOCK_MARKING = 1, BLOCK_CHECKING = 2, BLOCK_NEEDS_SWEEP = 3, BLOCK_SWEEPING = 4 };
enum { SWEEP_SWEPT = 0, SWEEP_PENDING = 1, SWEEP_RUNNING = 2, SWEEP_RUNNING_CHECKING = 3, SWEEP_FINISHING = 4 };
enum { MS_TAG_HAS_REFS = 1, MS_TAG_CHECKING = 2, MS_TAG_MASK = 3 };

namespace sgen::ms {

inline constexpr size_t kBlockSize = 16384;
inline constexpr size_t kMarkWords = (kBlockSize / 8 + 31) / 32;
inline constexpr size_t kBlockSkip = (sizeof(MarkSweepBlock) + 15) & ~(size_t)15;
inline constexpr size_t kBlockFree = kBlockSize - kBlockSkip;
inline constexpr int kNumBlockKinds = 4;
inline constexpr int kFastIndexes = 32;
inline constexpr size_t kCardsPerBlock = kBlockSize / 512;
static_assert(kMarkWords == 64 && kBlockSkip == 304 && kBlockFree == 16080);

inline MarkSweepBlock* block_for(const void* p) { return (MarkSweepBlock*)((uintptr_t)p & ~(kBlockSize - 1)); }
inline char* block_obj(MarkSweepBlock* b, size_t i) { return (char*)b + kBlockSkip + i * b->obj_size; }
inline size_t block_slots(const MarkSweepBlock* b) { return kBlockFree / b->obj_size; }
inline int block_kind(bool pinned, bool has_references) { return (pinned ? 1 : 0) + (has_references ? 2 : 0); }

// Mark bit of address p in its block: word offset >> 8, bit (offset & 0xff) >> 3.
inline void mark_bit_pos(const void* p, size_t* word, uint32_t* bit) {
  size_t off = (size_t)((uintptr_t)p & (kBlockSize - 1));
  *word = off >> 8;
  *bit = 1u << ((off & 0xff) >> 3);
}
inline std::atomic_ref<uint32_t> mark_word(MarkSweepBlock* b, size_t word) {
  return std::atomic_ref<uint32_t>(b->mark_words[word]);
}
// Acquire: a parallel worker sets the bit of an object it has just copied
// with release, and a card scan on another worker reads the copy once it
// sees the bit.
inline bool mark_bit_is_set(const void* p) {
  size_t word;
  uint32_t bit;
  mark_bit_pos(p, &word, &bit);
  return mark_word(block_for(p), word).load(std::memory_order_acquire) & bit;
}
// Marks run on the one collecting thread while the world is stopped, so the
// bit is set by a plain read and write rather than a locked update.
inline void mark_bit_set(const void* p) {
  size_t word;
  uint32_t bit;
  mark_bit_pos(p, &word, &bit);
  std::atomic_ref<uint32_t> w = mark_word(block_for(p), word);
  w.store(w.load(std::memory_order_relaxed) | bit, std::memory_order_relaxed);
}

// A slot holds an object when its first word is non-zero and does not point
// into the block (free slots link to the next free slot of the block).
inline bool slot_is_allocated(MarkSweepBlock* b, char* slot) {
  void* word = std::atomic_ref<void*>(*(void**)slot).load(std::memory_order_relaxed);
  return word && block_for(word) != b;
}

// Size classes.
extern int num_block_obj_sizes;
extern int* block_obj_sizes;
extern int fast_block_obj_size_indexes[kFastIndexes];
extern int* evacuate_block_obj_sizes;
extern std::atomic<MarkSweepBlock*>* free_block_lists[kNumBlockKinds];
int find_block_obj_size_index(size_t size);
inline int block_obj_size_index(size_t size) {
  return size + 7 <= 255 ? fast_block_obj_size_indexes[(size + 7) >> 3] : find_block_obj_size_index(size);
}

// Blocks.
extern SgenArrayList allocated_blocks;
extern std::atomic<MarkSweepBlock*> empty_blocks;
extern std::atomic<size_t> num_empty_blocks;
extern std::atomic<size_t> num_major_sections;
extern uint64_t stat_major_blocks_alloced;
extern uint64_t stat_major_blocks_freed;
extern uint64_t stat_major_blocks_lazy_swept;
extern uint64_t stat_major_blocks_freed_ideal;
extern uint64_t stat_major_blocks_freed_less_ideal;
extern uint64_t stat_major_blocks_freed_individual;
extern uint64_t stat_major_blocks_alloced_less_ideal;
inline MarkSweepBlock* block_entry(void** slot) {
  return (MarkSweepBlock*)((uintptr_t)std::atomic_ref<void*>(*slot).load(std::memory_order_acquire) & ~(uintptr_t)MS_TAG_MASK);
}
// Calls visit(block, slot) for every block in use, in list order. Each
// block header lies on a page of its own: the header a few entries ahead is
// prefetched so that those misses overlap.
template <typename Visit>
inline void foreach_block(Visit&& visit) {
  constexpr uint32_t kAhead = 8;
  uint32_t n = allocated_blocks.next_slot.load(std::memory_order_acquire);
  for (uint32_t i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(block_entry(sgen_array_list_get_slot(&allocated_blocks, i + kAhead)));
    void** slot = sgen_array_list_get_slot(&allocated_blocks, i);
    if (MarkSweepBlock* b = block_entry(slot)) visit(b, slot);
  }
}
void block_index_set(MarkSweepBlock* block, bool in_use);
bool block_index_contains(const void* p);
void push_free_block(std::atomic<MarkSweepBlock*>* head, MarkSweepBlock* block);
void push_empty_block(MarkSweepBlock* block);
// Releases `count` adjacent empty blocks: they stay mapped until the next
// release, for reuse when the empty list runs dry before it.
void release_blocks(MarkSweepBlock* first, size_t count);
// Returns the released blocks nothing reused to the system, all but `keep`
// of them (those at the lowest addresses stay released).
void return_unused_released_blocks(size_t keep = 0);
void prepare_empty_blocks();
bool alloc_block(int size_index, bool pinned, bool has_references);
void* alloc_obj(GCVTable vtable, size_t size, bool pinned, bool has_references);
void init_size_classes();
void register_block_counters();
GCObject* major_alloc_object_par(GCVTable vtable, size_t size, bool has_references);

// Options and the sweep.
extern float evacuation_threshold;
extern bool lazy_sweep;
extern bool concurrent_sweep;
extern int sweep_pool_context;
extern bool concurrent_mark;
extern std::atomic<int32_t> sweep_state;
bool sweep_block(MarkSweepBlock* block);
bool ensure_block_is_checked_for_sweeping(uint32_t index, bool wait);
// What a major collection's start needs of the last sweep: the sweep-blocks
// job finished, or with lazy sweep and no sweep thread, every block swept.
void finish_sweeping();
void sleep_100us();

}  // namespace sgen::ms

struct SgenWorkerData;

extern "C" {
// Gives the calling worker thread its own free-block lists (created on the
// first call) and stores them in *list_p.
void sgen_init_block_free_lists(void* list_p);
// Empties a worker's own free-block lists; the sweep rebuilds the global ones.
void sgen_worker_clear_free_block_lists(SgenWorkerData* worker);
// Empties only the lists of the size classes the next collection evacuates.
void sgen_worker_clear_free_block_lists_evac(SgenWorkerData* worker);
// The block that holds ptr, if any: start receives the slot holding ptr (null
// in the header or the unused tail), pinned the block's pinned flag.
bool ptr_is_in_major_block(char* ptr, char** start, bool* pinned);
// Fills the table's marking, pinning and card-scanning slots.
void sgen_marksweep_fill_marking(SgenMajorCollector* collector);
// Fills the mod-union slots (the concurrent collector's).
void sgen_marksweep_fill_mod_union(SgenMajorCollector* collector);
void sgen_evacuation_freelist_blocks(std::atomic<MarkSweepBlock*>* block_list, int size_index);
void major_sweep(void);
bool major_have_swept(void);
void major_finish_sweep_checking(void);
void major_free_swept_blocks(size_t section_reserve);
void major_start_nursery_collection(void);
size_t get_bytes_survived_last_sweep(void);
// The major heap's part of the heap dump.
void major_dump_heap(FILE* file);
}
