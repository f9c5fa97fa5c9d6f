// Lock-free chunked array and array queue.
//
// VexaLockFreeArray is an unbounded array of fixed-size entries stored in a
// list of one-page chunks that are added on demand and never freed. Every
// entry starts with an 8-byte state word (0 free, 1 used, 2 busy). The array
// queue on top hands entries back newest first: push claims a free entry by
// compare-and-swap of its state, pop claims the newest used one, so a push and
// a pop never touch one entry at once. Both can be initialised statically with
// VEXA_LOCK_FREE_ARRAY_QUEUE_INIT.
#pragma once

#include <stdint.h>

#include <atomic>

#include "utils/valloc.h"

struct VexaLockFreeArrayChunk;

struct VexaLockFreeArray {
  int32_t entry_size;  // bytes per entry, the 8-byte state word included
  std::atomic<VexaLockFreeArrayChunk*> chunk_list;
  VexaMemAccountType account_type;
};

struct VexaLockFreeArrayQueue {
  VexaLockFreeArray array;
  std::atomic<int32_t> num_used_entries;
};

#define VEXA_LOCK_FREE_ARRAY_ENTRY_HEADER_SIZE 8
#define VEXA_LOCK_FREE_ARRAY_INIT(entry_size, account_type) \
  { (entry_size), {nullptr}, (account_type) }
#define VEXA_LOCK_FREE_ARRAY_QUEUE_INIT(data_size, account_type) \
  { VEXA_LOCK_FREE_ARRAY_INIT((data_size) + VEXA_LOCK_FREE_ARRAY_ENTRY_HEADER_SIZE, (account_type)), {0} }

extern "C" {
void* vexa_lock_free_array_nth(VexaLockFreeArray* arr, int index);
void vexa_lock_free_array_queue_push(VexaLockFreeArrayQueue* q, const void* entry_data_ptr);
bool vexa_lock_free_array_queue_pop(VexaLockFreeArrayQueue* q, void* entry_data_ptr);
// Current number of used entries (may be stale by the time the caller looks).
int32_t vexa_lock_free_array_queue_count(VexaLockFreeArrayQueue* q);
}
