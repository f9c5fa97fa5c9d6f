// Lock-free chunked array and LIFO array queue (see lock-free-array-queue.h).
#include "utils/lock-free-array-queue.h"

#include <string.h>

#include "eglib/glib.h"
#include "utils/assert-text.h"

// Header of a one-page chunk; entries fill the rest. With a 4096-byte page and 24-byte entries,
// (4096 - 16) / 24 = 170 fit.
struct VexaLockFreeArrayChunk {
  std::atomic<VexaLockFreeArrayChunk*> next;
  int32_t num_entries;
  int32_t pad;  // entries start 16 bytes into the page
  char entries[];
};

namespace {
enum : uint32_t { STATE_FREE = 0, STATE_USED = 1, STATE_BUSY = 2 };

// View of one array slot. Its state goes FREE, BUSY, USED, BUSY, FREE, and the queue touches data
// only after moving the slot to BUSY itself.
struct Entry {
  std::atomic<uint32_t> state;  // low 32 bits of the 8-byte state field
  uint32_t pad;
  char data[];
};

VexaLockFreeArrayChunk* alloc_chunk(VexaLockFreeArray* arr) {
  int size = vexa_pagesize();
  // An entry that does not fit in a chunk would make every index unreachable.
  vexa_assert(arr->entry_size >= VEXA_LOCK_FREE_ARRAY_ENTRY_HEADER_SIZE &&
              arr->entry_size <= size - (int)sizeof(VexaLockFreeArrayChunk));
  // Nothing here sets next or the entry states, so the code relies on new pages reading as zero: a
  // null next and STATE_FREE.
  auto* chunk = (VexaLockFreeArrayChunk*)vexa_valloc(nullptr, (size_t)size, VEXA_MMAP_READ | VEXA_MMAP_WRITE,
                                                     arr->account_type);
  vexa_assert_text(chunk != nullptr, "chunk");
  chunk->num_entries = (size - (int)sizeof(VexaLockFreeArrayChunk)) / arr->entry_size;
  return chunk;
}

void free_chunk(VexaLockFreeArray* arr, VexaLockFreeArrayChunk* chunk) {
  vexa_vfree(chunk, (size_t)vexa_pagesize(), arr->account_type);
}
}  // namespace

// Walks the list, subtracting each chunk's entry count: at 170 entries a chunk, index 400 becomes
// 230, then 60 in the third chunk. Missing chunks are added on the way.
extern "C" void* vexa_lock_free_array_nth(VexaLockFreeArray* arr, int index) {
  vexa_assert(index >= 0);
  VexaLockFreeArrayChunk* chunk = arr->chunk_list.load(std::memory_order_acquire);
  if (chunk == nullptr) {
    VexaLockFreeArrayChunk* fresh = alloc_chunk(arr);
    VexaLockFreeArrayChunk* expected = nullptr;
    if (arr->chunk_list.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel)) {
      chunk = fresh;
    } else {
      // Another thread linked its chunk first. Ours was never visible, so it can go at once; the
      // failed exchange left the winner in expected.
      free_chunk(arr, fresh);
      chunk = expected;
    }
  }
  while (index >= chunk->num_entries) {
    VexaLockFreeArrayChunk* next = chunk->next.load(std::memory_order_acquire);
    if (next == nullptr) {
      VexaLockFreeArrayChunk* fresh = alloc_chunk(arr);
      VexaLockFreeArrayChunk* expected = nullptr;
      if (chunk->next.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel)) {
        next = fresh;
      } else {
        free_chunk(arr, fresh);
        next = expected;
        vexa_assert_text(next != nullptr, "next");
      }
    }
    index -= chunk->num_entries;
    chunk = next;
  }
  return chunk->entries + (size_t)index * (size_t)arr->entry_size;
}

// The fetch_add only proposes an index; the state exchange claims the entry. If a pop still holds
// that entry, the push tries the next index.
extern "C" void vexa_lock_free_array_queue_push(VexaLockFreeArrayQueue* q, const void* entry_data_ptr) {
  int32_t index;
  Entry* entry;
  for (;;) {
    index = q->num_used_entries.fetch_add(1);
    entry = (Entry*)vexa_lock_free_array_nth(&q->array, index);
    uint32_t expected = STATE_FREE;
    if (entry->state.compare_exchange_strong(expected, STATE_BUSY)) break;
  }
  memcpy(entry->data, entry_data_ptr, (size_t)(q->array.entry_size - VEXA_LOCK_FREE_ARRAY_ENTRY_HEADER_SIZE));
  entry->state.store(STATE_USED);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  int32_t num_used = q->num_used_entries.load();
  // A pop that met this entry while BUSY has lowered the count past it. Without raising it again
  // the entry stays out of reach: index 5 with a count of 5 gives 6.
  while (num_used <= index) {
    if (q->num_used_entries.compare_exchange_weak(num_used, index + 1)) break;
  }
}

// Lowers the count first, then claims the entry just below it, skipping one that is not USED.
// False can therefore come back while a push is still filling its entry.
extern "C" bool vexa_lock_free_array_queue_pop(VexaLockFreeArrayQueue* q, void* entry_data_ptr) {
  Entry* entry;
  for (;;) {
    int32_t index = q->num_used_entries.load();
    if (index == 0) return false;
    if (!q->num_used_entries.compare_exchange_strong(index, index - 1)) continue;
    entry = (Entry*)vexa_lock_free_array_nth(&q->array, index - 1);
    uint32_t expected = STATE_USED;
    if (entry->state.compare_exchange_strong(expected, STATE_BUSY)) break;
  }
  std::atomic_thread_fence(std::memory_order_seq_cst);
  memcpy(entry_data_ptr, entry->data, (size_t)(q->array.entry_size - VEXA_LOCK_FREE_ARRAY_ENTRY_HEADER_SIZE));
  std::atomic_thread_fence(std::memory_order_seq_cst);
  // Must come after the copy: a push may overwrite data once the state is FREE.
  entry->state.store(STATE_FREE);
  return true;
}

extern "C" int32_t vexa_lock_free_array_queue_count(VexaLockFreeArrayQueue* q) {
  return q->num_used_entries.load(std::memory_order_relaxed);
}
