// The mark-sweep sweep.
//
// After marking every block is BLOCK_MARKING. The sweep job (on the sweep
// thread with concurrent sweep, else inline) checks each block: counts its
// marks, empties a block with none (back to the empty list, its list entry
// null), and queues a block with free slots on its free-block list as
// BLOCK_NEEDS_SWEEP. A block's free list is rebuilt by whoever first moves it
// to BLOCK_SWEEPING: the sweep-blocks job, an allocating thread, or the check
// itself with lazy sweep off. The TAG_CHECKING bit of a list entry is the
// lock on one block's check. The job then chooses the classes to evacuate in
// the next major collection and hands the live size to the memory governor.
#include <string.h>

#include "sgen/sgen-gc.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-marksweep.h"
#include "sgen/sgen-memory-governor.h"
#include "sgen/sgen-protocol.h"
#include "sgen/sgen-public.h"
#include "sgen/sgen-thread-pool.h"
#include "sgen/sgen-workers.h"

namespace sgen::ms {

// A sweep takes this from PENDING to RUNNING, FINISHING and SWEPT; major_finish_sweep_checking may
// switch RUNNING to RUNNING_CHECKING and back in between.
std::atomic<int32_t> sweep_state{SWEEP_SWEPT};

namespace {

// Per-size-class totals, indexed like block_obj_sizes and covering non-pinned blocks only. The
// sweep job and major_finish_sweep_checking may both be checking blocks, so additions are atomic.
uint64_t* sweep_slots_available;
uint64_t* sweep_slots_used;
uint64_t* sweep_num_blocks;
size_t num_major_sections_before_sweep;
std::atomic<size_t> num_major_sections_freed_in_sweep;
// Set when a sweep starts, since emptied blocks leave null entries in allocated_blocks; cleared
// once those entries are removed.
bool compact_blocks;
// Non-null from just before the job is enqueued until the job nulls it as its last state change;
// an inline sweep leaves it null.
std::atomic<SgenThreadPoolJob*> sweep_job;
std::atomic<SgenThreadPoolJob*> sweep_blocks_job;

void set_sweep_state(int32_t from, int32_t to) {
  if (!sweep_state.compare_exchange_strong(from, to)) SGEN_FATAL("Could not set sweep state.");
}

void alloc_sweep_statistics() {
  // The arrays are allocated on the first sweep and kept; major_sweep zeroes them for each later
  // one.
  if (sweep_slots_available) return;
  size_t bytes = sizeof(uint64_t) * (size_t)num_block_obj_sizes;
  for (uint64_t** stat : {&sweep_slots_available, &sweep_slots_used, &sweep_num_blocks}) {
    *stat = (uint64_t*)sgen_alloc_internal_dynamic(bytes, INTERNAL_MEM_MS_TABLES, true);
    memset(*stat, 0, bytes);
  }
}

int count_marks(MarkSweepBlock* block) {
  int n = 0;
  for (size_t i = 0; i < kMarkWords; ++i) n += __builtin_popcount(mark_word(block, i).load(std::memory_order_relaxed));
  return n;
}

// The check proper of a BLOCK_MARKING block; false when it was emptied.
bool check_marked_block(MarkSweepBlock* block, void** slot) {
  block->state.store(BLOCK_CHECKING);
  block->has_pinned = block->pinned;
  block->is_to_space = 0;
  if (block->cardtable_mod_union) memset(block->cardtable_mod_union, 0, kCardsPerBlock);
  // The marks must be counted here, because sweep_block clears them.
  block->nused = (int16_t)count_marks(block);
  int index = block->obj_size_index;
  if (block->nused > 0) {
    // This store comes before sweep_block, which aborts on a block still in BLOCK_CHECKING, and
    // before the push, after which an allocating thread may find the block and sweep it.
    block->state.store(BLOCK_NEEDS_SWEEP);
    if (!lazy_sweep) sweep_block(block);
    // Pinned blocks stay out of the totals, so they affect neither the evacuation choice nor the
    // live size passed to the governor.
    if (!block->pinned) {
      std::atomic_ref<uint64_t>(sweep_num_blocks[index]).fetch_add(1, std::memory_order_relaxed);
      std::atomic_ref<uint64_t>(sweep_slots_used[index]).fetch_add((uint64_t)block->nused, std::memory_order_relaxed);
      std::atomic_ref<uint64_t>(sweep_slots_available[index]).fetch_add(block_slots(block), std::memory_order_relaxed);
    }
    if ((size_t)block->nused < block_slots(block))
      push_free_block(&free_block_lists[block_kind(block->pinned, block->has_references)][index], block);
    sgen_update_heap_boundaries((uintptr_t)block, (uintptr_t)block + kBlockSize);
    return true;
  }
  // From here the block is empty. Its mod-union table must be freed before the memset wipes the
  // header that points to it.
  sgen_memgov_release_space(kBlockSize, SPACE_MAJOR);
  if (block->cardtable_mod_union)
    sgen_free_internal_dynamic(block->cardtable_mod_union, kCardsPerBlock, INTERNAL_MEM_CARDTABLE_MOD_UNION);
  block_index_set(block, false);
  // Storing null also drops the TAG_CHECKING lock. It has to precede push_empty_block, after which
  // the block can be taken for reuse.
  std::atomic_ref<void*>(*slot).store(nullptr, std::memory_order_release);
  memset((void*)block, 0, kBlockSize);
  push_empty_block(block);
  num_empty_blocks.fetch_add(1);
  num_major_sections.fetch_sub(1);
  num_major_sections_freed_in_sweep.fetch_add(1);
  return false;
}

void sweep_blocks_job_func(void*, SgenThreadPoolJob*) {
  foreach_block([](MarkSweepBlock* block, void**) { sweep_block(block); });
  sweep_blocks_job.store(nullptr);
}

// Checks all blocks, then closes the sweep. Runs on the sweep thread, or directly from
// major_sweep; RUNNING_CHECKING is a valid start state because a nursery collection may have begun
// helping first.
void sweep_job_func(void*, SgenThreadPoolJob*) {
  int32_t state = sweep_state.load();
  if (state != SWEEP_RUNNING && state != SWEEP_RUNNING_CHECKING && state != SWEEP_FINISHING)
    SGEN_FATAL("Sweep thread called with wrong state");
  uint32_t n = allocated_blocks.next_slot.load();
  if (n < num_major_sections_before_sweep) SGEN_FATAL("How did we lose blocks?");
  // Goes from the end down while major_finish_sweep_checking goes from the start up, so the two
  // seldom want the same entry. Waiting on locked entries means every block has been checked when
  // the loop ends.
  for (uint32_t i = n; i-- > 0;) ensure_block_is_checked_for_sweeping(i, true);

  // Holds until a helper has put RUNNING_CHECKING back to RUNNING; moving on earlier would make
  // the helper's own transition abort.
  for (;;) {
    int32_t expected = SWEEP_RUNNING;
    if (sweep_state.compare_exchange_strong(expected, SWEEP_FINISHING)) break;
    sleep_100us();
  }
  if (concurrent_sweep && lazy_sweep) {
    SgenThreadPoolJob* job = sgen_thread_pool_job_alloc("sweep_blocks", sweep_blocks_job_func, sizeof(SgenThreadPoolJob));
    // Stored before enqueueing, so that the null the job writes at its end cannot be overwritten
    // by this pointer.
    sweep_blocks_job.store(job);
    sgen_thread_pool_job_enqueue(sweep_pool_context, job);
  }
  size_t used = 0;
  for (int i = 0; i < num_block_obj_sizes; ++i) {
    // A class without blocks gives 0/0, a NaN, but its zero block count already rules out
    // evacuation. With 8 blocks of 100 slots and 400 used, usage is 0.5, so the class is evacuated
    // if the threshold is 0.6.
    float usage = (float)sweep_slots_used[i] / (float)sweep_slots_available[i];
    evacuate_block_obj_sizes[i] = sweep_num_blocks[i] >= 6 && evacuation_threshold > usage;
    used += (size_t)block_obj_sizes[i] * sweep_slots_used[i];
  }
  sgen_memgov_major_post_sweep(used);
  // SWEPT is set before sweep_job is nulled: major_finish_sweep_checking skips its wait on a null
  // job and then insists on SWEPT.
  set_sweep_state(SWEEP_FINISHING, SWEEP_SWEPT);
  sweep_job.store(nullptr);
  if (concurrent_sweep) sgen_binary_protocol_concurrent_sweep_end(sgen_timestamp());
}

// Compares rather than subtracts, as an address difference may not fit in an int.
int compare_pointers(const void* a, const void* b) {
  uintptr_t x = *(const uintptr_t*)a, y = *(const uintptr_t*)b;
  return x < y ? -1 : x > y;
}

// Only adjusts the counters and releases the memory; the caller must take the blocks off
// empty_blocks itself.
void release_empty_blocks(MarkSweepBlock* first, size_t count) {
  release_blocks(first, count);
  num_empty_blocks.fetch_sub(count);
  stat_major_blocks_freed += count;
}

// Releases runs of `length` adjacent blocks from the sorted array, compacting
// it; returns the new number of entries.
size_t free_runs(void** blocks, size_t count, size_t length) {
  // Kept entries occupy blocks[0..out), and run_start is where the current adjacent run begins.
  // For blocks at positions 1, 2, 3, 5 and length 2, the pair 1, 2 is released and out returns to
  // 0; 3 and 5 are then kept, and the result is 2.
  size_t out = 0, run_start = 0;
  for (size_t i = 0; i < count; ++i) {
    blocks[out] = blocks[i];
    if (out > run_start && (char*)blocks[out] != (char*)blocks[out - 1] + kBlockSize) run_start = out;
    ++out;
    if (out - run_start == length) {
      release_empty_blocks((MarkSweepBlock*)blocks[run_start], length);
      (length == 32 ? stat_major_blocks_freed_ideal : stat_major_blocks_freed_less_ideal) += length;
      out = run_start;
    }
  }
  return out;
}
}  // namespace

// On return the block is BLOCK_SWEPT either way; true means this call did the work, false that it
// was already done, perhaps after waiting for another thread. The block must have been checked
// first.
bool sweep_block(MarkSweepBlock* block) {
  for (;;) {
    int32_t state = block->state.load();
    if (state == BLOCK_SWEPT) return false;
    if (state == BLOCK_SWEEPING) {
      sleep_100us();
      continue;
    }
    if (state == BLOCK_MARKING || state == BLOCK_CHECKING)
      SGEN_FATAL("How did we get to sweep a block that's being marked or being checked?");
    if (state != BLOCK_NEEDS_SWEEP) SGEN_FATAL("Illegal block state");
    // Winning this exchange gives sole right to rebuild the free list; a loser loops and sees the
    // new state.
    if (block->state.compare_exchange_strong(state, BLOCK_SWEEPING)) break;
  }
  void** list = nullptr;
  size_t count = block_slots(block);
  for (size_t i = 0; i < count; ++i) {
    char* slot = block_obj(block, i);
    if (mark_bit_is_set(slot)) continue;
    // Clearing must come before the link is written, since the link lives in the slot's first
    // word.
    if (slot_is_allocated(block, slot)) memset(slot, 0, block->obj_size);
    *(void***)slot = list;
    list = (void**)slot;
  }
  for (size_t i = 0; i < kMarkWords; ++i) mark_word(block, i).store(0, std::memory_order_relaxed);
  // The first pass pushed at the head, so the list runs backwards: free slots 1, 3, 4 are linked
  // 4, 3, 1. Reversing it makes allocation go through the block in slot order.
  void** ordered = nullptr;
  while (list) {
    void** next = (void**)*list;
    *list = ordered;
    ordered = list;
    list = next;
  }
  // The list is published before the state, so a thread that sees BLOCK_SWEPT also sees the
  // finished list.
  std::atomic_ref<void**>(block->free_list).store(ordered, std::memory_order_release);
  block->state.store(BLOCK_SWEPT, std::memory_order_release);
  return true;
}

// Returns true if the block is checked and still in use. False means a null entry or a block just
// emptied, but with wait false it can also mean that another thread holds the entry's lock.
bool ensure_block_is_checked_for_sweeping(uint32_t index, bool wait) {
  if (index >= allocated_blocks.capacity.load()) SGEN_FATAL("Why are we accessing an entry that is not allocated");
  void** slot = sgen_array_list_get_slot(&allocated_blocks, index);
  std::atomic_ref<void*> entry(*slot);
  void* tagged = entry.load();
  for (;;) {
    if (!tagged) return false;
    if ((uintptr_t)tagged & MS_TAG_CHECKING) {
      if (!wait) return false;
      sleep_100us();
      tagged = entry.load();
      continue;
    }
    // On failure the exchange reloads tagged, so the loop tests the fresh value for null and for
    // the lock again.
    if (entry.compare_exchange_weak(tagged, (void*)((uintptr_t)tagged | MS_TAG_CHECKING))) break;
  }
  auto* block = (MarkSweepBlock*)((uintptr_t)tagged & ~(uintptr_t)MS_TAG_MASK);
  bool in_use = true;
  switch (block->state.load()) {
    case BLOCK_SWEPT:
    case BLOCK_NEEDS_SWEEP:
    case BLOCK_SWEEPING:
      break;
    case BLOCK_MARKING:
      in_use = check_marked_block(block, slot);
      break;
    case BLOCK_CHECKING:
      SGEN_FATAL("We set the CHECKING bit - how can the stage be CHECKING?");
    default:
      SGEN_FATAL("Illegal block state");
  }
  // tagged was read without the CHECKING bit, so this one store unlocks the entry and keeps its
  // other tag bits. An emptied block is skipped, as its entry must stay null.
  if (in_use) entry.store(tagged, std::memory_order_release);
  return in_use;
}

// Makes sure no block is left to sweep lazily: waits for the sweep-blocks job if there is one, or
// sweeps on the calling thread when sweeping is lazy but not concurrent. Without lazy sweep the
// check has already swept each block.
void finish_sweeping() {
  if (SgenThreadPoolJob* job = sweep_blocks_job.load()) sgen_thread_pool_job_wait(sweep_pool_context, job);
  if (!lazy_sweep || concurrent_sweep) return;
  sgen_binary_protocol_sweep_begin(GENERATION_OLD, 1);
  foreach_block([](MarkSweepBlock* block, void**) { sweep_block(block); });
  sgen_binary_protocol_sweep_end(GENERATION_OLD, 1);
}
}  // namespace sgen::ms

using namespace sgen::ms;

extern "C" void major_sweep(void) {
  set_sweep_state(SWEEP_PENDING, SWEEP_RUNNING);
  alloc_sweep_statistics();
  size_t bytes = sizeof(uint64_t) * (size_t)num_block_obj_sizes;
  memset(sweep_slots_available, 0, bytes);
  memset(sweep_slots_used, 0, bytes);
  memset(sweep_num_blocks, 0, bytes);
  // The check pushes blocks with free slots afresh, so old lists, including the workers' own, must
  // be dropped first; they could still link blocks that this sweep empties.
  for (auto* lists : free_block_lists)
    for (int i = 0; i < num_block_obj_sizes; ++i) lists[i].store(nullptr);
  for (int generation : {GENERATION_NURSERY, GENERATION_OLD})
    sgen_workers_foreach(generation, sgen_worker_clear_free_block_lists);
  compact_blocks = true;
  num_major_sections_before_sweep = num_major_sections.load();
  num_major_sections_freed_in_sweep.store(0);
  if (sweep_job.load()) SGEN_FATAL("We haven't finished the last sweep?");
  if (concurrent_sweep) {
    SgenThreadPoolJob* job = sgen_thread_pool_job_alloc("sweep", sweep_job_func, sizeof(SgenThreadPoolJob));
    sweep_job.store(job);
    sgen_thread_pool_job_enqueue(sweep_pool_context, job);
  } else {
    sweep_job_func(nullptr, nullptr);
  }
}

extern "C" bool major_have_swept(void) { return sweep_state.load() == SWEEP_SWEPT; }

// Helps a running concurrent sweep check blocks, then waits until it is SWEPT. An inline sweep has
// ended before major_sweep returns, so there is nothing to do.
extern "C" void major_finish_sweep_checking(void) {
  if (!concurrent_sweep) return;
  for (;;) {
    int32_t state = sweep_state.load();
    if (state == SWEEP_SWEPT || state == SWEEP_PENDING) return;
    if (state == SWEEP_RUNNING_CHECKING) SGEN_FATAL("Is there another minor collection running?");
    if (state > SWEEP_FINISHING) SGEN_FATAL("Invalid sweep state.");
    if (state == SWEEP_RUNNING) {
      // Failure means the job has meanwhile moved on, so the state is read again.
      if (!sweep_state.compare_exchange_strong(state, SWEEP_RUNNING_CHECKING)) continue;
      uint32_t n = allocated_blocks.next_slot.load();
      // Entries locked by the job are skipped; waiting for the job below covers them.
      for (uint32_t i = 0; i < n; ++i) ensure_block_is_checked_for_sweeping(i, false);
      set_sweep_state(SWEEP_RUNNING_CHECKING, SWEEP_RUNNING);
    }
    break;
  }
  if (SgenThreadPoolJob* job = sweep_job.load()) sgen_thread_pool_job_wait(sweep_pool_context, job);
  if (sweep_job.load()) SGEN_FATAL("Why did the sweep job not null itself?");
  if (sweep_state.load() != SWEEP_SWEPT) SGEN_FATAL("How is the sweep job done but we're not swept?");
}

// Gives empty blocks back, preferably in long adjacent runs, aiming to keep section_reserve of
// them. It edits empty_blocks with plain loads and stores, so nothing else may push or pop
// meanwhile.
extern "C" void major_free_swept_blocks(size_t section_reserve) {
  if (sweep_state.load() != SWEEP_SWEPT) SGEN_FATAL("Sweeping must have finished before freeing blocks");
  return_unused_released_blocks(section_reserve);
  if (num_empty_blocks.load() <= section_reserve) return;
  size_t count = num_empty_blocks.load();
  auto** blocks = (void**)sgen_alloc_internal_dynamic(sizeof(void*) * count, INTERNAL_MEM_MS_BLOCK_INFO_SORT, false);
  if (blocks) {
    size_t n = 0;
    // Empty blocks are linked through their first word.
    for (MarkSweepBlock* b = empty_blocks.load(); b; b = *(MarkSweepBlock**)b) {
      if (n == count) SGEN_FATAL("empty block count wrong");
      blocks[n++] = b;
    }
    if (n != count) SGEN_FATAL("empty block count wrong");
    sgen_qsort(blocks, n, sizeof(void*), compare_pointers);
    // Tries runs of 32, 16, 8, 4 and 2 blocks. The reserve is tested between passes, not within
    // one.
    for (size_t length = 32; length >= 2 && num_empty_blocks.load() > section_reserve; length /= 2)
      n = free_runs(blocks, n, length);
    MarkSweepBlock* head = nullptr;
    // Relinks the remaining blocks from the back, leaving the list in address order.
    while (n > 0) {
      auto* b = (MarkSweepBlock*)blocks[--n];
      *(MarkSweepBlock**)b = head;
      head = b;
    }
    empty_blocks.store(head);
    sgen_free_internal_dynamic(blocks, sizeof(void*) * count, INTERNAL_MEM_MS_BLOCK_INFO_SORT);
  }
  // Single blocks are released only while empties outnumber the blocks in use at this point: with
  // 40 empty and 50 in use, all 40 are kept even if the reserve is 10.
  if (num_empty_blocks.load() <= num_major_sections.load()) return;
  while (num_empty_blocks.load() > section_reserve) {
    MarkSweepBlock* b = empty_blocks.load();
    empty_blocks.store(*(MarkSweepBlock**)b);
    release_empty_blocks(b, 1);
    ++stat_major_blocks_freed_individual;
  }
}

extern "C" void major_start_nursery_collection(void) {
  // Removing nulls moves entries to other indices, so it is put off while a sweep, the
  // sweep-blocks job or a concurrent collection may be walking the array. compact_blocks stays set
  // for a later try.
  int32_t state = sweep_state.load();
  if (!compact_blocks || (state >= SWEEP_RUNNING && state <= SWEEP_FINISHING) || sweep_blocks_job.load() ||
      sgen_concurrent_collection_in_progress())
    return;
  sgen_array_list_remove_nulls(&allocated_blocks);
  compact_blocks = false;
}

extern "C" size_t get_bytes_survived_last_sweep(void) {
  if (sweep_state.load() != SWEEP_SWEPT) SGEN_FATAL("Can only query unswept sections after sweep");
  // With 100 blocks before the sweep and 30 emptied, this is 70 times kBlockSize; blocks allocated
  // since are not counted.
  return (num_major_sections_before_sweep - num_major_sections_freed_in_sweep.load()) * kBlockSize;
}

// Cuts a free list down to the fullest blocks that together can hold all its live objects, and
// marks those as to-space. The rest fall off the list, so it no longer offers them for allocation.
extern "C" void sgen_evacuation_freelist_blocks(std::atomic<MarkSweepBlock*>* block_list, int size_index) {
  size_t count = 0, total_used = 0;
  for (MarkSweepBlock* b = block_list->load(); b; b = b->next_free) {
    ++count;
    total_used += (size_t)b->nused;
  }
  if (!count) return;
  auto** blocks = (MarkSweepBlock**)sgen_alloc_internal_dynamic(sizeof(void*) * count, INTERNAL_MEM_TEMPORARY, true);
  size_t n = 0;
  for (MarkSweepBlock* b = block_list->load(); b; b = b->next_free) {
    if (n == count) SGEN_FATAL("Why did the freelist change ?");
    blocks[n++] = b;
  }
  if (n != count) SGEN_FATAL("Why did the freelist change ?");
  // Sorts by nused, fullest first, so the fewest objects have to move.
  sgen_qsort(blocks, n, sizeof(void*), [](const void* a, const void* b) {
    int x = (*(MarkSweepBlock* const*)a)->nused, y = (*(MarkSweepBlock* const*)b)->nused;
    return y < x ? -1 : y > x;
  });
  size_t slots = kBlockFree / (size_t)block_obj_sizes[size_index];
  // Rounds up. With 100 slots per block and 90, 60, 30 and 10 used, the total of 190 needs 2
  // blocks; the first two have 50 free slots for the other 40 objects. As no block holds more than
  // slots objects, keep cannot exceed n.
  size_t keep = (total_used + slots - 1) / slots;
  if (keep > n) SGEN_FATAL("Why do we need more blocks for compaction than we already had ?");
  MarkSweepBlock* head = nullptr;
  // Linking from the last kept block back puts the fullest at the head.
  for (size_t i = keep; i-- > 0;) {
    blocks[i]->is_to_space = 1;
    blocks[i]->next_free = head;
    head = blocks[i];
  }
  block_list->store(head);
  sgen_free_internal_dynamic(blocks, sizeof(void*) * count, INTERNAL_MEM_TEMPORARY);
}
