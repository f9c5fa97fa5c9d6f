// Region allocator for metadata records (see mempool.h for the layout).
//
// Allocation rounds every request up to 8 bytes and bumps `pos`. When the
// current chunk cannot hold a request strictly below `end`, a large request
// (8192 bytes or more) gets a dedicated block and a small one a new current
// chunk whose size grows by half from the newest chunk, capped at 8192 bytes
// unless the request itself needs more. The process-wide counter is a
// statistic and only needs relaxed updates.
#include "metadata/image/mempool.h"

#include <atomic>
#include <string.h>

#include "eglib/glib.h"

static_assert(sizeof(VexaMemPool) == VEXA_MEMPOOL_HEADER_SIZE, "chunk header is five words");

static std::atomic<uint64_t> total_bytes_allocated{0};

// Requests this large would wrap the 32-bit rounding; callers keep far below.
static constexpr uint32_t kMaxRequest = 0x7FFFFFF0u;

VexaMemPool* vexa_mempool_new(void) {
  return vexa_mempool_new_size(VEXA_MEMPOOL_CHUNK_SIZE);
}

VexaMemPool* vexa_mempool_new_size(int32_t initial_size) {
  if (initial_size < VEXA_MEMPOOL_MIN_CHUNK_SIZE)
    initial_size = VEXA_MEMPOOL_MIN_CHUNK_SIZE;
  auto* pool = static_cast<VexaMemPool*>(vexaeg_malloc((size_t)initial_size));
  pool->next = nullptr;
  pool->size = initial_size;
  pool->pos = reinterpret_cast<uint8_t*>(pool) + VEXA_MEMPOOL_HEADER_SIZE;
  pool->end = reinterpret_cast<uint8_t*>(pool) + initial_size;
  pool->allocated = (uint32_t)initial_size;
  total_bytes_allocated.fetch_add((uint64_t)initial_size, std::memory_order_relaxed);
  return pool;
}

void vexa_mempool_destroy(VexaMemPool* pool) {
  if (!pool)
    return;
  total_bytes_allocated.fetch_sub(pool->allocated, std::memory_order_relaxed);
  // The chain after the head runs newest to oldest. Chunks are freed oldest
  // first: freeing the newest first would hand the heap top back to the
  // allocator once per chunk (a trim, with its page-table flush, each time),
  // while oldest-first coalesces them and trims at most once.
  VexaMemPool* oldest_first = nullptr;
  for (VexaMemPool* chunk = pool->next; chunk;) {
    VexaMemPool* next = chunk->next;
    chunk->next = oldest_first;
    oldest_first = chunk;
    chunk = next;
  }
  vexaeg_g_free(pool);
  while (oldest_first) {
    VexaMemPool* next = oldest_first->next;
    vexaeg_g_free(oldest_first);
    oldest_first = next;
  }
}

void vexa_mempool_invalidate(VexaMemPool* pool) {
  VexaMemPool* chunk = pool;
  while (chunk) {
    VexaMemPool* next = chunk->next;
    memset(chunk, 0x2A, (size_t)chunk->size);
    chunk = next;
  }
}

// Kept out of line so the bump path stays a leaf that saves no registers.
[[gnu::noinline, gnu::cold]] static void* mempool_alloc_slow(VexaMemPool* pool, uint32_t r) {
  if (r >= VEXA_MEMPOOL_CHUNK_SIZE) {
    uint32_t block_size = r + VEXA_MEMPOOL_HEADER_SIZE;
    auto* block = static_cast<VexaMemPool*>(vexaeg_malloc(block_size));
    block->next = pool->next;
    block->size = (int32_t)block_size;
    pool->next = block;
    pool->allocated += block_size;
    total_bytes_allocated.fetch_add(block_size, std::memory_order_relaxed);
    return reinterpret_cast<uint8_t*>(block) + VEXA_MEMPOOL_HEADER_SIZE;
  }
  uint32_t need = r + VEXA_MEMPOOL_HEADER_SIZE;
  const VexaMemPool* newest = pool->next ? pool->next : pool;
  uint32_t t = (uint32_t)newest->size;
  t = t + t / 2;
  while (t < need)
    t = t + t / 2;
  if (t > VEXA_MEMPOOL_CHUNK_SIZE && need <= VEXA_MEMPOOL_CHUNK_SIZE)
    t = VEXA_MEMPOOL_CHUNK_SIZE;
  auto* chunk = static_cast<VexaMemPool*>(vexaeg_malloc(t));
  chunk->next = pool->next;
  chunk->size = (int32_t)t;
  pool->next = chunk;
  pool->end = reinterpret_cast<uint8_t*>(chunk) + t;
  pool->pos = reinterpret_cast<uint8_t*>(chunk) + VEXA_MEMPOOL_HEADER_SIZE + r;
  pool->allocated += t;
  total_bytes_allocated.fetch_add(t, std::memory_order_relaxed);
  return reinterpret_cast<uint8_t*>(chunk) + VEXA_MEMPOOL_HEADER_SIZE;
}

void* vexa_mempool_alloc(VexaMemPool* pool, uint32_t size) {
  if (size > kMaxRequest)
    vexaeg_g_error("Could not allocate %i bytes", (int)size);
  uint32_t r = (size + 7u) & ~7u;
  uint8_t* candidate = pool->pos;
  // Compare as lengths: pos + r may point past the chunk.
  if ((size_t)(pool->end - candidate) > r) {
    pool->pos = candidate + r;
    return candidate;
  }
  return mempool_alloc_slow(pool, r);
}

void* vexa_mempool_alloc0(VexaMemPool* pool, uint32_t size) {
  if (size > kMaxRequest)
    vexaeg_g_error("Could not allocate %i bytes", (int)size);
  uint32_t r = (size + 7u) & ~7u;
  void* p = vexa_mempool_alloc(pool, r);
  memset(p, 0, r);
  return p;
}

char* vexa_mempool_strdup(VexaMemPool* pool, const char* s) {
  if (!s)
    return nullptr;
  size_t len = strlen(s);
  auto* copy = static_cast<char*>(vexa_mempool_alloc(pool, (uint32_t)(len + 1)));
  memcpy(copy, s, len + 1);
  return copy;
}

uint32_t vexa_mempool_get_allocated(VexaMemPool* pool) {
  return pool->allocated;
}

uint64_t vexa_mempool_get_bytes_allocated(void) {
  return total_bytes_allocated.load(std::memory_order_relaxed);
}
