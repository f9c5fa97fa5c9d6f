// The JIT-info table: every record of generated code, found by address from
// any thread without a lock (also in signal handlers and stack walks).
//
// A snapshot is an immutable array of chunks sorted by address; a chunk holds
// up to 64 record pointers sorted by end address, and beside them the end
// addresses themselves; the snapshot packs each chunk's last end address in
// one array. Readers take the snapshot through hazard slot 0, pick the chunk
// from the packed array and the slot from the chunk's end addresses (both
// branch-free binary searches that touch no record), and then look at records
// from there on (normally one). Writers serialise on one recursive mutex. A
// record goes into a chunk with room in place, in an order that lets a
// concurrent reader see every earlier record (perhaps twice) and never an
// invalid slot; a full chunk makes a new snapshot (rebuilt, split or purged of
// tombstones), published by one pointer store.
//
// Removal leaves a tombstone in the slot. Only a reader that took the snapshot
// of that moment or an older one can still hold the removed record, so the
// record is freed once the snapshot current at its removal and every older
// one are retired and freed; the one hazard pointer on the snapshot protects
// everything a lookup reads: no publication per record. Every 32nd removal
// publishes a copy of the snapshot sharing all chunks, so that removed records
// do not wait for the next full chunk without bound; a copy per removal would
// send readers to fresh cache lines each time. Old snapshots are freed through
// hazard pointers, tombstones with their chunk.
#include "mini/base/jit-info-table.h"

#include <string.h>

#include <algorithm>
#include <vector>

#include "eglib/glib.h"
#include "utils/assert-text.h"
#include "utils/hazard-pointer.h"
#include "utils/os-mutex.h"

namespace {

constexpr int kChunkSize = VEXA_JIT_INFO_TABLE_CHUNK_SIZE;

VexaOSMutex jit_info_mutex;
VexaJitInfoTableRef jit_info_table;
VexaJitInfoTableRef aot_modules;
VexaFindJitInfoInAotFunc find_in_aot;

// Writers only (under the mutex). Each retired snapshot has a serial number,
// in ascending order in retired_snapshots. A removed record waits with the
// snapshot that was current at its removal, and from that snapshot's
// retirement on with its serial, until no retired snapshot of that serial or
// below is left (of any table: simpler, and as safe).
struct RetiredSnapshot {
  VexaJitInfoTable* table;
  uint64_t serial;
};
struct PendingRecord {
  VexaJitInfoTable* table;  // current at the removal
  uint64_t serial;  // 0 while that table is current
  VexaJitInfo* ji;
};
uint64_t retire_serial;
constexpr int kRemovalsPerSnapshot = 32;
std::vector<RetiredSnapshot>* retired_snapshots;
std::vector<PendingRecord>* removal_queue;

// Statistics; lookups are counted with plain loads and stores, so that
// concurrent readers do not contend on a locked increment (a count may be
// lost, never a lookup).
std::atomic<int64_t> stat_inserts, stat_removes;
alignas(64) std::atomic<int64_t> stat_lookups;

struct MutexScope {
  MutexScope() { vexa_os_mutex_lock(&jit_info_mutex); }
  ~MutexScope() { vexa_os_mutex_unlock(&jit_info_mutex); }
};

bool is_tombstone(const VexaJitInfo* ji) { return ji->d.method == nullptr; }
uint8_t* code_end(const VexaJitInfo* ji) { return static_cast<uint8_t*>(ji->code_start) + ji->code_size; }

VexaJitInfoTableChunk* chunk_new() {
  auto* chunk = static_cast<VexaJitInfoTableChunk*>(vexaeg_malloc0(sizeof(VexaJitInfoTableChunk)));
  chunk->refcount = 1;
  return chunk;
}

VexaJitInfoTable* table_new(int num_chunks) {
  vexa_assert(num_chunks > 0);
  auto* table = static_cast<VexaJitInfoTable*>(vexaeg_malloc0(
      sizeof(VexaJitInfoTable) + num_chunks * (sizeof(VexaJitInfoTableChunk*) + sizeof(std::atomic<uint8_t*>))));
  table->num_chunks = num_chunks;
  table->last_ends = reinterpret_cast<std::atomic<uint8_t*>*>(table->chunks + num_chunks);
  return table;
}

void chunk_free(VexaJitInfoTableChunk* chunk) {
  for (VexaJitInfo* t = chunk->next_tombstone; t;) {
    VexaJitInfo* next = t->n.next_tombstone;
    vexaeg_g_free(t);
    t = next;
  }
  vexaeg_g_free(chunk);
}

// Stores a value that readers read at every lookup only when it changes: a
// store of the same value would still take the cache line from every reader.
void store_if_changed(std::atomic<uint8_t*>* location, uint8_t* value) {
  if (location->load(std::memory_order_relaxed) != value)
    location->store(value, std::memory_order_release);
}

void chunk_set_last_code_end(VexaJitInfoTableChunk* chunk) {
  int n = chunk->num_elements.load(std::memory_order_relaxed);
  if (n > 0)
    store_if_changed(&chunk->last_code_end, code_end(chunk->data[n - 1].load(std::memory_order_relaxed)));
}

// The number of entries of a sorted array of end addresses at or below addr,
// which is the index of the first end above it. The search has no branch on
// the data: each halving step is a conditional move, so a reader pays no
// mispredictions, and only log2(n) + 1 loads.
int first_end_above(const std::atomic<uint8_t*>* ends, int n, const uint8_t* addr) {
  if (n == 0)
    return 0;
  const std::atomic<uint8_t*>* first = ends;
  while (n > 1) {
    int half = n >> 1;
    first += first[half].load(std::memory_order_acquire) <= addr ? half : 0;
    n -= half;
  }
  return (int)(first - ends) + (first->load(std::memory_order_acquire) <= addr);
}

// The chunk that holds addr: the first whose last record ends above it, else the last.
int chunk_index(VexaJitInfoTable* table, const void* addr) {
  int pos = first_end_above(table->last_ends, table->num_chunks, static_cast<const uint8_t*>(addr));
  return std::min(pos, table->num_chunks - 1);
}

// A slot's record and its end address. A writer moving records stores each
// slot's record before its end (and a new last slot's end before counting
// it), so a reader's end is never below the end of the record it then finds
// in the slot: its search lands at or before the first record ending above
// an address, never past it.
void slot_store(VexaJitInfoTableChunk* chunk, int pos, VexaJitInfo* ji) {
  chunk->data[pos].store(ji, std::memory_order_release);
  chunk->ends[pos].store(code_end(ji), std::memory_order_release);
}

void slot_copy(VexaJitInfoTableChunk* chunk, int to, int from) {
  chunk->data[to].store(chunk->data[from].load(std::memory_order_relaxed), std::memory_order_release);
  chunk->ends[to].store(chunk->ends[from].load(std::memory_order_relaxed), std::memory_order_release);
}

// The first slot of the chunk whose end address lies above addr.
int chunk_search(VexaJitInfoTableChunk* chunk, const void* addr) {
  return first_end_above(chunk->ends, chunk->num_elements.load(std::memory_order_acquire),
                         static_cast<const uint8_t*>(addr));
}

// Asks for every cache line of a chunk's end addresses and record pointers at
// once: the binary search and the slot it lands on then wait for memory once
// instead of once per halving step and again for the slot.
void prefetch_chunk(VexaJitInfoTableChunk* chunk) {
  constexpr int kPerLine = 64 / sizeof(chunk->ends[0]);
  for (int i = 0; i < kChunkSize; i += kPerLine) {
    __builtin_prefetch(&chunk->ends[i]);
    __builtin_prefetch(&chunk->data[i]);
  }
}

VexaJitInfo* lookup(VexaJitInfoTable* table, const void* addr) {
  const uint8_t* a = static_cast<const uint8_t*>(addr);
  int chunk_pos = chunk_index(table, addr);
  prefetch_chunk(table->chunks[chunk_pos]);
  int pos = chunk_search(table->chunks[chunk_pos], addr);
  do {
    VexaJitInfoTableChunk* chunk = table->chunks[chunk_pos];
    while (pos < chunk->num_elements.load(std::memory_order_acquire)) {
      VexaJitInfo* ji = chunk->data[pos].load(std::memory_order_acquire);
      ++pos;
      if (is_tombstone(ji))
        continue;
      if (a < static_cast<const uint8_t*>(ji->code_start))
        return nullptr;
      if (a < code_end(ji))
        return ji;
    }
    ++chunk_pos;
    pos = 0;
  } while (chunk_pos < table->num_chunks);
  return nullptr;
}

template <typename Pred>
void free_pending_records(Pred can_free) {
  std::erase_if(*removal_queue, [&can_free](const PendingRecord& r) {
    if (!can_free(r))
      return false;
    vexaeg_g_free(r.ji);
    return true;
  });
}

// Frees the removed records that no snapshot can show any more: those whose
// snapshot has been retired, and freed with every older one.
void free_unreachable_records() {
  if (!removal_queue)
    return;
  uint64_t limit = retired_snapshots->empty() ? UINT64_MAX : retired_snapshots->front().serial;
  free_pending_records([limit](const PendingRecord& r) { return r.serial != 0 && r.serial < limit; });
}

// Frees a retired snapshot once no reader holds it, and the records that were
// waiting for it.
void free_duplicate(void* p) {
  MutexScope lock;
  auto* table = static_cast<VexaJitInfoTable*>(p);
  auto it = std::find_if(retired_snapshots->begin(), retired_snapshots->end(),
                         [table](const RetiredSnapshot& r) { return r.table == table; });
  vexa_assert(it != retired_snapshots->end());
  retired_snapshots->erase(it);
  free_unreachable_records();
  vexa_jit_info_table_free_now(table);
}

void publish(VexaJitInfoTableRef* ref, VexaJitInfoTable* old_table, VexaJitInfoTable* new_table) {
  // Relaxed: no reader sees the new snapshot before the store below, which
  // orders these before it.
  for (int i = 0; i < new_table->num_chunks; i++)
    new_table->last_ends[i].store(new_table->chunks[i]->last_code_end.load(std::memory_order_relaxed),
                                  std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  ref->store(new_table, std::memory_order_seq_cst);
  if (!retired_snapshots)
    retired_snapshots = new std::vector<RetiredSnapshot>();
  retired_snapshots->push_back({old_table, ++retire_serial});
  if (removal_queue)
    for (PendingRecord& r : *removal_queue)
      if (r.table == old_table)
        r.serial = retire_serial;
  vexa_thread_hazardous_try_free(old_table, free_duplicate);
}

// Deals the live records into chunks of 48 (the last takes the rest).
VexaJitInfoTable* rebuild(VexaJitInfoTable* old) {
  int required = old->num_elements * 4 / 3;
  int num_chunks = required == 0 ? 1 : (required + kChunkSize - 1) / kChunkSize;
  VexaJitInfoTable* table = table_new(num_chunks);
  table->num_elements = old->num_elements;
  int c = 0;
  VexaJitInfoTableChunk* chunk = table->chunks[0] = chunk_new();
  for (int i = 0; i < old->num_chunks; i++) {
    VexaJitInfoTableChunk* src = old->chunks[i];
    int n = src->num_elements.load(std::memory_order_relaxed);
    for (int j = 0; j < n; j++) {
      VexaJitInfo* ji = src->data[j].load(std::memory_order_relaxed);
      if (is_tombstone(ji))
        continue;
      int used = chunk->num_elements.load(std::memory_order_relaxed);
      if (used == kChunkSize * 3 / 4 && c < num_chunks - 1) {
        chunk_set_last_code_end(chunk);
        chunk = table->chunks[++c] = chunk_new();
        used = 0;
      }
      slot_store(chunk, used, ji);
      chunk->num_elements.store(used + 1, std::memory_order_relaxed);
    }
  }
  vexa_assert(c == num_chunks - 1);
  vexa_assert(old->num_elements == 0 || chunk->num_elements.load(std::memory_order_relaxed) > 0);
  chunk_set_last_code_end(chunk);
  return table;
}

// A copy of the table that shares all its chunks.
VexaJitInfoTable* copy_all(VexaJitInfoTable* old) {
  VexaJitInfoTable* table = table_new(old->num_chunks);
  table->num_elements = old->num_elements;
  for (int i = 0; i < old->num_chunks; i++) {
    table->chunks[i] = old->chunks[i];
    table->chunks[i]->refcount++;
  }
  return table;
}

// A copy of the table that shares every chunk but the one at chunk_pos, which
// is left out (skip_slot) for the caller to fill with `extra` new chunks.
VexaJitInfoTable* copy_except(VexaJitInfoTable* old, int chunk_pos, int extra) {
  VexaJitInfoTable* table = table_new(old->num_chunks - 1 + extra);
  table->num_elements = old->num_elements;
  for (int i = 0, j = 0; i < old->num_chunks; i++) {
    if (i == chunk_pos) {
      j += extra;
      continue;
    }
    table->chunks[j] = old->chunks[i];
    table->chunks[j]->refcount++;
    j++;
  }
  return table;
}

VexaJitInfoTableChunk* chunk_of(VexaJitInfoTableChunk* src, int from, int to, bool live_only) {
  VexaJitInfoTableChunk* chunk = chunk_new();
  int n = 0;
  for (int i = from; i < to; i++) {
    VexaJitInfo* ji = src->data[i].load(std::memory_order_relaxed);
    if (live_only && is_tombstone(ji))
      continue;
    slot_store(chunk, n++, ji);
  }
  chunk->num_elements.store(n, std::memory_order_relaxed);
  if (n > 0)
    chunk_set_last_code_end(chunk);
  else
    chunk->last_code_end.store(src->last_code_end.load(std::memory_order_relaxed), std::memory_order_relaxed);
  return chunk;
}

// A full chunk: the next snapshot.
VexaJitInfoTable* grow(VexaJitInfoTable* table, int chunk_pos) {
  int count = table->num_elements;
  if (count < table->num_chunks * kChunkSize / 2 || count > table->num_chunks * kChunkSize * 5 / 6)
    return rebuild(table);
  VexaJitInfoTableChunk* chunk = table->chunks[chunk_pos];
  bool all_live = true;
  for (int i = 0; i < kChunkSize; i++)
    all_live = all_live && !is_tombstone(chunk->data[i].load(std::memory_order_relaxed));
  if (all_live) {
    VexaJitInfoTable* split = copy_except(table, chunk_pos, 2);
    split->chunks[chunk_pos] = chunk_of(chunk, 0, kChunkSize / 2, false);
    split->chunks[chunk_pos + 1] = chunk_of(chunk, kChunkSize / 2, kChunkSize, false);
    return split;
  }
  VexaJitInfoTable* purged = copy_except(table, chunk_pos, 1);
  purged->chunks[chunk_pos] = chunk_of(chunk, 0, kChunkSize, true);
  return purged;
}

// Inserts into a chunk with room, so that a concurrent reader always finds
// every record that was present before.
void chunk_insert(VexaJitInfoTable* table, int chunk_pos, VexaJitInfo* ji) {
  VexaJitInfoTableChunk* chunk = table->chunks[chunk_pos];
  int n = chunk->num_elements.load(std::memory_order_relaxed);
  if (n == 0) {
    slot_store(chunk, 0, ji);
    chunk->num_elements.store(1, std::memory_order_release);
  } else {
    int pos = chunk_search(chunk, code_end(ji));  // the first record ending above ji
    slot_copy(chunk, n, n - 1);
    chunk->num_elements.store(n + 1, std::memory_order_release);
    for (int i = n - 1; i > pos; i--)
      slot_copy(chunk, i, i - 1);
    slot_store(chunk, pos, ji);
  }
  chunk_set_last_code_end(chunk);
  store_if_changed(&table->last_ends[chunk_pos], chunk->last_code_end.load(std::memory_order_relaxed));
  table->num_elements++;
}

}  // namespace

VexaJitInfoTable* vexa_jit_info_table_new(void) {
  VexaJitInfoTable* table = table_new(1);
  table->chunks[0] = chunk_new();
  return table;
}

void vexa_jit_info_table_free_now(VexaJitInfoTable* table) {
  MutexScope lock;
  // A table freed while current (no reader left) lets its removed records go.
  if (removal_queue)
    free_pending_records([table](const PendingRecord& r) { return r.table == table && r.serial == 0; });
  for (int i = 0; i < table->num_chunks; i++)
    if (--table->chunks[i]->refcount == 0)
      chunk_free(table->chunks[i]);
  vexaeg_g_free(table);
}

void vexa_jit_info_table_insert_into(VexaJitInfoTableRef* ref, VexaJitInfo* ji) {
  MutexScope lock;
  for (;;) {
    VexaJitInfoTable* table = ref->load(std::memory_order_relaxed);
    int chunk_pos = chunk_index(table, code_end(ji));
    if (table->chunks[chunk_pos]->num_elements.load(std::memory_order_relaxed) < kChunkSize) {
      chunk_insert(table, chunk_pos, ji);
      return;
    }
    publish(ref, table, grow(table, chunk_pos));
  }
}

void vexa_jit_info_table_remove_from(VexaJitInfoTableRef* ref, VexaJitInfo* ji) {
  MutexScope lock;
  VexaJitInfoTable* table = ref->load(std::memory_order_relaxed);
  int chunk_pos = chunk_index(table, ji->code_start);
  int pos = chunk_search(table->chunks[chunk_pos], ji->code_start);
  VexaJitInfoTableChunk* chunk;
  for (;;) {
    chunk = table->chunks[chunk_pos];
    if (pos < chunk->num_elements.load(std::memory_order_relaxed)) {
      VexaJitInfo* at = chunk->data[pos].load(std::memory_order_relaxed);
      if (at == ji)
        break;
      vexa_assert_text(is_tombstone(at), "IS_JIT_INFO_TOMBSTONE (chunk->data [pos])");
      vexa_assert_text(code_end(at) <= code_end(ji),
                       "(guint8*)chunk->data [pos]->code_start + chunk->data [pos]->code_size <= "
                       "(guint8*)ji->code_start + ji->code_size");
      ++pos;
    } else {
      ++chunk_pos;
      pos = 0;
      vexa_assert_text(chunk_pos < table->num_chunks, "chunk->data [pos] == ji");
    }
  }
  auto* tombstone = static_cast<VexaJitInfo*>(vexaeg_malloc0(sizeof(VexaJitInfo)));
  tombstone->code_start = ji->code_start;
  tombstone->code_size = ji->code_size;
  tombstone->n.next_tombstone = chunk->next_tombstone;
  chunk->next_tombstone = tombstone;
  chunk->data[pos].store(tombstone, std::memory_order_release);
  table->num_elements--;
  // The record waits for the retirement of the current snapshot and of every
  // one before it.
  if (!removal_queue)
    removal_queue = new std::vector<PendingRecord>();
  removal_queue->push_back({table, 0, ji});
  if (++table->num_removed == kRemovalsPerSnapshot)
    publish(ref, table, copy_all(table));
}

VexaJitInfo* vexa_jit_info_table_lookup(VexaJitInfoTableRef* ref, const void* addr) {
  VexaHazardPointers* hp = vexa_hazard_pointer_get();
  // The snapshot under hazard slot 0, published and re-checked here rather
  // than through the general out-of-line reader: the same protocol, without a
  // call on every lookup.
  VexaJitInfoTable* table = ref->load(std::memory_order_seq_cst);
  for (;;) {
    vexa_hazard_pointer_set(hp, 0, table);
    VexaJitInfoTable* again = ref->load(std::memory_order_seq_cst);
    if (again == table)
      break;
    table = again;
  }
  VexaJitInfo* ji = lookup(table, addr);
  vexa_hazard_pointer_clear(hp, 0);
  return ji;
}

int vexa_jit_info_table_pending_frees(void) {
  MutexScope lock;
  return removal_queue ? (int)removal_queue->size() : 0;
}

extern "C" {

void vexa_jit_info_tables_init(void) {
  vexa_os_mutex_init_recursive(&jit_info_mutex);
  jit_info_table.store(vexa_jit_info_table_new(), std::memory_order_release);
}

void vexa_jit_info_table_add(VexaJitInfo* ji) {
  vexa_assert(ji->d.method != NULL);
  stat_inserts.fetch_add(1, std::memory_order_relaxed);
  vexa_jit_info_table_insert_into(&jit_info_table, ji);
}

void vexa_jit_info_table_remove(VexaJitInfo* ji) {
  stat_removes.fetch_add(1, std::memory_order_relaxed);
  vexa_jit_info_table_remove_from(&jit_info_table, ji);
}

void vexa_jit_info_add_aot_module(VexaImage* image, void* start, void* end) {
  MutexScope lock;
  if (!aot_modules.load(std::memory_order_relaxed))
    aot_modules.store(vexa_jit_info_table_new(), std::memory_order_release);
  auto* ji = static_cast<VexaJitInfo*>(vexaeg_malloc0(sizeof(VexaJitInfo)));
  ji->d.image = image;
  ji->code_start = start;
  ji->code_size = (int32_t)(static_cast<uint8_t*>(end) - static_cast<uint8_t*>(start));
  vexa_jit_info_table_insert_into(&aot_modules, ji);
}

void vexa_jit_info_set_find_in_aot(VexaFindJitInfoInAotFunc func) { find_in_aot = func; }

VexaJitInfo* vexa_jit_info_table_find_internal(void* addr, int try_aot, int allow_trampolines) {
  stat_lookups.store(stat_lookups.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  VexaJitInfo* ji = vexa_jit_info_table_lookup(&jit_info_table, addr);
  if (!ji && try_aot && find_in_aot && aot_modules.load(std::memory_order_acquire)) {
    VexaJitInfo* module = vexa_jit_info_table_lookup(&aot_modules, addr);
    if (module)
      ji = find_in_aot(module->d.image, addr);
  }
  if (ji && ji->is_trampoline && !allow_trampolines)
    return nullptr;
  return ji;
}

void vexa_jit_info_table_get_stats(VexaJitInfoTableStats* stats) {
  stats->inserts = stat_inserts.load(std::memory_order_relaxed);
  stats->removes = stat_removes.load(std::memory_order_relaxed);
  stats->lookups = stat_lookups.load(std::memory_order_relaxed);
}
}
