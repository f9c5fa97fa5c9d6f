// Code manager (see code-manager.h).
#include "utils/code-manager.h"

#include <pthread.h>
#include <string.h>

#include <atomic>

#include "eglib/glib.h"
#include "eglib/hash-table.h"
#include "utils/counters.h"
#include "utils/lazy-init.h"
#include "utils/os-mutex.h"
#include "utils/profiler-events.h"
#include "utils/code-region.h"
#include "utils/valloc.h"

namespace {
constexpr int MIN_ALIGN = VEXA_CODE_MANAGER_MIN_ALIGN;
constexpr int MIN_BSIZE = 4 * MIN_ALIGN;  // a chunk with less left retires on a miss
constexpr int MAX_WASTAGE = 16;           // released chunks kept per size
constexpr int CODE_FLAGS = VEXA_MMAP_READ | VEXA_MMAP_WRITE | VEXA_MMAP_EXEC | VEXA_MMAP_32BIT | VEXA_MMAP_JIT;
constexpr int NO_EXEC_FLAGS = VEXA_MMAP_READ | VEXA_MMAP_WRITE | VEXA_MMAP_32BIT;

// Released chunks of one (size, exec-ness): a stack, newest on top.
struct FreeList {
  // Number of valid entries in addrs, from 0 to MAX_WASTAGE; the top of the stack is addrs[count -
  // 1].
  int count;
  void* addrs[MAX_WASTAGE];
};

vexa_lazy_init_t valloc_lazy_init;
// Guards the table and the contents of the lists in it. It is initialised lazily, so both chunk
// functions run the lazy initialiser before they lock it.
VexaOSMutex valloc_mutex;
// Key: chunk size | no-exec bit (chunk sizes are multiples of the page size), so
// a chunk mapped without execute never serves a manager that runs code.
GHashTable* valloc_freelists;

// Sum of the sizes of chunks that managers own. A chunk waiting on a free list is not counted.
std::atomic<uint64_t> code_memory_used;
std::atomic<uint64_t> dynamic_code_alloc_count;
std::atomic<uint64_t> dynamic_code_bytes_count;
std::atomic<uint64_t> dynamic_code_frees_count;

pthread_key_t write_level_tls_id;

void init_valloc_freelists() {
  vexa_os_mutex_init_recursive(&valloc_mutex);
  valloc_freelists = vexaeg_g_hash_table_new(nullptr, nullptr);
}

// Bit 0 of a page-multiple size is free to carry the flag: 65536 gives key 65536 with execute and
// 65537 without.
void* freelist_key(int size, bool no_exec) { return (void*)((uintptr_t)size | (no_exec ? 1u : 0u)); }

// Tries three sources in order: a released chunk of the same key, the reserved code region
// (executable chunks only), then a new mapping. The preferred address matters only for the last,
// and a failure there is retried at any address.
void* codechunk_valloc(void* preferred, int size, bool no_exec) {
  vexa_lazy_initialize(&valloc_lazy_init, init_valloc_freelists);
  vexa_os_mutex_lock(&valloc_mutex);
  void* ptr = nullptr;
  auto* list = (FreeList*)vexaeg_g_hash_table_lookup(valloc_freelists, freelist_key(size, no_exec));
  if (list != nullptr && list->count > 0) {
    ptr = list->addrs[--list->count];
    // A reused chunk still holds the bytes of its former manager.
    memset(ptr, 0, (size_t)size);
  } else if (!no_exec && (ptr = vexa_code_region_take((size_t)size)) != nullptr) {
    // Code comes from the reserved region once start-up has made one.
  } else {
    int flags = no_exec ? NO_EXEC_FLAGS : CODE_FLAGS;
    ptr = vexa_valloc(preferred, (size_t)size, flags, VEXA_MEM_ACCOUNT_CODE);
    if (ptr == nullptr && preferred != nullptr)
      ptr = vexa_valloc(nullptr, (size_t)size, flags, VEXA_MEM_ACCOUNT_CODE);
  }
  vexa_os_mutex_unlock(&valloc_mutex);
  return ptr;
}

// The size and no_exec must be the ones the chunk was allocated with, because they choose the list
// from which a later manager will take it.
void codechunk_vfree(void* ptr, int size, bool no_exec) {
  vexa_lazy_initialize(&valloc_lazy_init, init_valloc_freelists);
  vexa_os_mutex_lock(&valloc_mutex);
  void* key = freelist_key(size, no_exec);
  auto* list = (FreeList*)vexaeg_g_hash_table_lookup(valloc_freelists, key);
  if (list == nullptr) {
    list = (FreeList*)vexaeg_malloc0(sizeof(FreeList));
    vexaeg_g_hash_table_insert(valloc_freelists, key, list);
  }
  // A chunk of the code region is never unmapped (another mapping could
  // take the hole); its pages are dropped and it stays reserved.
  if (list->count >= MAX_WASTAGE && vexa_code_region_contains(ptr))
    vexa_mprotect(ptr, (size_t)size, VEXA_MMAP_DISCARD);
  else if (list->count >= MAX_WASTAGE)
    vexa_vfree(ptr, (size_t)size, VEXA_MEM_ACCOUNT_CODE);
  else
    list->addrs[list->count++] = ptr;
  vexa_os_mutex_unlock(&valloc_mutex);
}

// The larger of 16 pages and one allocation granule. With a 64 KiB granule, 4 KiB pages give 64
// KiB and 16 KiB pages give 256 KiB.
int min_chunk_size() {
  int granule = vexa_valloc_granule();
  int pages = 16 * vexa_pagesize();
  return pages > granule ? pages : granule;
}

CodeChunk* new_codechunk(VexaCodeManager* cman, int size) {
  char* data;
  int chunk_size;
  if (cman->flags & VEXA_CODE_MANAGER_DYNAMIC) {
    // The heap returns a payload aligned to at least 32 bytes, so place_in_chunk needs no padding
    // and a chunk of exactly size bytes holds the reservation.
    data = (char*)vexa_dlmemalign(MIN_ALIGN, (size_t)size + MIN_ALIGN - 1);
    if (data == nullptr) return nullptr;
    chunk_size = size;
  } else {
    int minsize = min_chunk_size();
    chunk_size = minsize;
    if (size >= minsize) {
      int granule = vexa_valloc_granule();
      // Rounding is done in 64 bits because a size near INT32_MAX would overflow an int; a result
      // above that limit is refused. With a 64 KiB granule, 70,000 bytes become a chunk of
      // 131,072.
      int64_t rounded = ((int64_t)size + MIN_ALIGN - 1) & ~(int64_t)(MIN_ALIGN - 1);
      rounded = (rounded + granule - 1) & ~(int64_t)(granule - 1);
      if (rounded > INT32_MAX) return nullptr;
      chunk_size = (int)rounded;
    }
    bool no_exec = (cman->flags & VEXA_CODE_MANAGER_NO_EXEC) != 0;
    data = nullptr;
    // Asks for the address just past the newest chunk, to keep a manager's code close together. It
    // is only a hint: a chunk from a free list or the region may lie elsewhere.
    if (cman->last != nullptr) data = (char*)codechunk_valloc(cman->last->data + cman->last->size, chunk_size, no_exec);
    if (data == nullptr) data = (char*)codechunk_valloc(nullptr, chunk_size, no_exec);
    if (data == nullptr) return nullptr;
  }
  auto* chunk = (CodeChunk*)vexaeg_malloc0(sizeof(CodeChunk));
  chunk->data = data;
  chunk->size = chunk_size;
  vexa_profiler_raise_jit_chunk_created(data, (uintptr_t)chunk_size);
  // fetch_add returns the old total, so the size is added once more to pass the limit check the
  // total including this chunk.
  uint64_t used = code_memory_used.fetch_add((uint64_t)chunk_size, std::memory_order_relaxed) + (uint64_t)chunk_size;
  vexa_runtime_resource_check_limit(0 /* JIT code */, (uintptr_t)used);
  return chunk;
}

// Frees a whole list, handing each chunk back to where its kind came from. The event is raised
// while the memory is still held, since after the release another manager could be given the same
// address.
void free_chunklist(VexaCodeManager* cman, CodeChunk* chunk) {
  while (chunk != nullptr) {
    CodeChunk* next = chunk->next;
    vexa_profiler_raise_jit_chunk_destroyed(chunk->data);
    if (cman->flags & VEXA_CODE_MANAGER_DYNAMIC) {
      vexa_dlfree(chunk->data);
      dynamic_code_frees_count.fetch_add(1, std::memory_order_relaxed);
    } else {
      codechunk_vfree(chunk->data, chunk->size, (cman->flags & VEXA_CODE_MANAGER_NO_EXEC) != 0);
    }
    code_memory_used.fetch_sub((uint64_t)chunk->size, std::memory_order_relaxed);
    vexaeg_g_free(chunk);
    chunk = next;
  }
}

VexaCodeManager* new_manager(uint32_t flags) {
  auto* cman = (VexaCodeManager*)vexaeg_malloc0(sizeof(VexaCodeManager));
  cman->flags = flags;
  return cman;
}

// Places size bytes at the given alignment in the chunk, or returns null when they do not fit.
void* place_in_chunk(CodeChunk* chunk, int size, int alignment) {
  // Aligns the chunk's start and the offset separately; their sum is then aligned too. The
  // alignment must be a power of two. With an aligned start, pos 20, alignment 16 and size 40, the
  // offset becomes 32 and pos ends at 72.
  uintptr_t base = ((uintptr_t)chunk->data + (uintptr_t)alignment - 1) & ~(uintptr_t)(alignment - 1);
  uintptr_t pos = ((uintptr_t)chunk->pos + (uintptr_t)alignment - 1) & ~(uintptr_t)(alignment - 1);
  // The sum is taken in 64 bits so a huge size can't wrap and seem to fit. Filling the chunk to
  // its last byte is allowed.
  if ((int64_t)(base - (uintptr_t)chunk->data) + (int64_t)pos + size > chunk->size) return nullptr;
  char* ptr = (char*)(base + pos);
  chunk->pos = (int32_t)((ptr - chunk->data) + size);
  return ptr;
}
}  // namespace

extern "C" void vexa_code_manager_init(void) {
  vexa_counters_register("Dynamic code allocs", VEXA_COUNTER_JIT | VEXA_COUNTER_ULONG, &dynamic_code_alloc_count);
  vexa_counters_register("Dynamic code bytes", VEXA_COUNTER_JIT | VEXA_COUNTER_ULONG, &dynamic_code_bytes_count);
  vexa_counters_register("Dynamic code frees", VEXA_COUNTER_JIT | VEXA_COUNTER_ULONG, &dynamic_code_frees_count);
  pthread_key_create(&write_level_tls_id, nullptr);
}

extern "C" void vexa_code_manager_cleanup(void) {}

extern "C" VexaCodeManager* vexa_code_manager_new(void) { return new_manager(0); }

extern "C" VexaCodeManager* vexa_code_manager_new_dynamic(void) { return new_manager(VEXA_CODE_MANAGER_DYNAMIC); }

// Chunks of this manager are mapped without execute, are never cut from the code region, and
// return to free lists of their own.
extern "C" VexaCodeManager* vexa_code_manager_new_aot(void) { return new_manager(VEXA_CODE_MANAGER_NO_EXEC); }

// A chunk is on either full or current, so walking both frees each one once; last merely points at
// one of them. Every reservation made from the manager becomes invalid.
extern "C" void vexa_code_manager_destroy(VexaCodeManager* cman) {
  free_chunklist(cman, cman->full);
  free_chunklist(cman, cman->current);
  vexaeg_g_free(cman);
}

// Nothing here clears the flag again. Later reservations fail the assertion, while foreach and
// destroy still work.
extern "C" void vexa_code_manager_set_read_only(VexaCodeManager* cman) { cman->flags |= VEXA_CODE_MANAGER_READ_ONLY; }

// Visits the current chunks before the full ones and stops as soon as the callback returns true.
// The callback receives the size of the whole chunk, not the part in use.
extern "C" void vexa_code_manager_foreach(VexaCodeManager* cman, VexaCodeManagerFunc func, void* user_data) {
  for (CodeChunk* chunk = cman->current; chunk; chunk = chunk->next)
    if (func(chunk->data, chunk->size, (int)(chunk->reserved_bsize >> 8), user_data)) return;
  for (CodeChunk* chunk = cman->full; chunk; chunk = chunk->next)
    if (func(chunk->data, chunk->size, (int)(chunk->reserved_bsize >> 8), user_data)) return;
}

// Takes the first current chunk with room, otherwise adds a new one. Gives null for a negative
// size or when no chunk can be allocated; an alignment above 16 fails the assertion.
extern "C" void* vexa_code_manager_reserve_align(VexaCodeManager* cman, int size, int alignment) {
  if (cman->flags & VEXA_CODE_MANAGER_READ_ONLY) vexa_assertion_message(__FILE__, __LINE__, "!cman->read_only");
  vexa_assert(alignment <= MIN_ALIGN);
  if (size < 0) return nullptr;
  if (alignment < 1) alignment = 1;

  // Counted before any memory is obtained, so a request that then fails is included.
  if (cman->flags & VEXA_CODE_MANAGER_DYNAMIC) {
    dynamic_code_alloc_count.fetch_add(1, std::memory_order_relaxed);
    dynamic_code_bytes_count.fetch_add((uint64_t)size, std::memory_order_relaxed);
  }

  if (cman->current == nullptr) {
    CodeChunk* chunk = new_codechunk(cman, size);
    if (chunk == nullptr) return nullptr;
    cman->current = cman->last = chunk;
  }

  for (CodeChunk* chunk = cman->current; chunk; chunk = chunk->next)
    if (void* ptr = place_in_chunk(chunk, size, alignment)) return ptr;

  // No chunk fits: retire at most one nearly full chunk, then start a new one.
  for (CodeChunk *chunk = cman->current, *prev = nullptr; chunk; prev = chunk, chunk = chunk->next) {
    // A chunk with 64 bytes or more left stays. In a chunk of 65,536 bytes, pos 65,472 stays and
    // pos 65,480 retires. Retired chunks are no longer searched, but foreach and destroy still
    // reach them.
    if (chunk->pos + MIN_BSIZE <= chunk->size) continue;
    if (prev)
      prev->next = chunk->next;
    else
      cman->current = chunk->next;
    chunk->next = cman->full;
    cman->full = chunk;
    break;
  }
  CodeChunk* chunk = new_codechunk(cman, size);
  if (chunk == nullptr) return nullptr;
  // The new chunk goes to the front, so the next reservation tries it first and commit, which
  // looks only at the front chunk, can trim it.
  chunk->next = cman->current;
  cman->current = chunk;
  cman->last = chunk;
  return place_in_chunk(chunk, size, alignment);
}

extern "C" void* vexa_code_manager_reserve(VexaCodeManager* cman, int size) {
  return vexa_code_manager_reserve_align(cman, size, MIN_ALIGN);
}

// Gives back the unused tail of a reservation, but only if it is the latest one in the front
// chunk; otherwise the tail stays occupied. The size must equal the reserved size for the test to
// match. Reserving 100 bytes at offset 0 and committing 60 moves pos from 100 to 60, and the next
// 16-byte-aligned reservation starts at 64.
extern "C" void vexa_code_manager_commit(VexaCodeManager* cman, void* data, int size, int newsize) {
  vexa_assert(newsize <= size);
  if (cman->current && size != newsize && (char*)data == cman->current->data + cman->current->pos - size)
    cman->current->pos -= size - newsize;
}

extern "C" void vexa_codeman_enable_write(void) {}
extern "C" void vexa_codeman_disable_write(void) {}

extern "C" uint64_t vexa_code_manager_get_code_memory_used(void) { return code_memory_used.load(); }
extern "C" uint64_t vexa_code_manager_get_dynamic_code_alloc_count(void) { return dynamic_code_alloc_count.load(); }
extern "C" uint64_t vexa_code_manager_get_dynamic_code_bytes_count(void) { return dynamic_code_bytes_count.load(); }
