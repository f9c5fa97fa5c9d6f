// The table behind the JIT-info lookups, for the code that manages its own
// table (the AOT module table, tests, benchmarks): snapshots of sorted chunks
// of record pointers. See jit-info-table.cpp for the mechanism.
#pragma once

#include <stddef.h>

#include <atomic>

#include "mini/base/jit-info.h"

#define VEXA_JIT_INFO_TABLE_CHUNK_SIZE 64

struct VexaJitInfoTableChunk {
  int refcount;  // snapshots sharing the chunk (writers only)
  std::atomic<int> num_elements;  // slots used, tombstones included
  std::atomic<uint8_t*> last_code_end;
  VexaJitInfo* next_tombstone;
  std::atomic<VexaJitInfo*> data[VEXA_JIT_INFO_TABLE_CHUNK_SIZE];  // sorted by end address
  // The end address of each slot's record (of its earlier record while a
  // writer moves it), searched without touching the records.
  std::atomic<uint8_t*> ends[VEXA_JIT_INFO_TABLE_CHUNK_SIZE];
};

struct VexaJitInfoTable {
  int num_chunks;
  // Each chunk's last_code_end, packed in the same allocation after chunks[],
  // so that readers pick a chunk without touching one. Filled when the
  // snapshot is published; afterwards only the last chunk's value can grow (a
  // record ending above a chunk's last end goes into the next chunk), and
  // writers update the current snapshot's copy with it.
  std::atomic<uint8_t*>* last_ends;
  // Counts only writers use, 64 bytes away from what readers read at every
  // lookup, so that they never share a cache line with it.
  char readers_end[64 - sizeof(int) - sizeof(void*) - 4];
  int num_elements;  // live records
  int num_removed;  // removals since this snapshot was published
  char writers_end[64 - 2 * sizeof(int)];
  VexaJitInfoTableChunk* chunks[];
};
static_assert(offsetof(VexaJitInfoTable, num_elements) == 64);
static_assert(offsetof(VexaJitInfoTable, chunks) == 128);

// A table location: the current snapshot, replaced by one pointer store.
typedef std::atomic<VexaJitInfoTable*> VexaJitInfoTableRef;

// A table of one empty chunk.
VexaJitInfoTable* vexa_jit_info_table_new(void);
// Frees a table no reader can see any more, with its chunks and tombstones
// (not its records).
void vexa_jit_info_table_free_now(VexaJitInfoTable* table);
// Writers: take the JIT-info mutex themselves.
void vexa_jit_info_table_insert_into(VexaJitInfoTableRef* table, VexaJitInfo* ji);
void vexa_jit_info_table_remove_from(VexaJitInfoTableRef* table, VexaJitInfo* ji);
// The record containing addr, or null; no lock.
VexaJitInfo* vexa_jit_info_table_lookup(VexaJitInfoTableRef* table, const void* addr);
// Removed records whose freeing waits for snapshots readers may hold.
int vexa_jit_info_table_pending_frees(void);
