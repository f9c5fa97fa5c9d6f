// Region allocator for metadata records.
//
// A pool is a chain of chunks taken from the system allocator. The first chunk
// is the pool record itself; every chunk starts with a 40-byte header and the
// allocations are carved behind it by bumping `pos` towards `end`. Nothing is
// freed piecewise: the whole chain goes with vexa_mempool_destroy. Requests of
// 8192 bytes or more get a dedicated block linked behind the record that never
// becomes the current chunk. A pool has no lock; its owner serialises use.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "utils/image-services.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaMemPool VexaMemPool;

// Chunk header: every chunk uses `next` and `size`; the pool record also uses
// the last three words.
struct VexaMemPool {
  VexaMemPool* next;
  int32_t size;
  uint8_t* pos;
  uint8_t* end;
  uint32_t allocated;
};

enum {
  VEXA_MEMPOOL_HEADER_SIZE = 40,
  VEXA_MEMPOOL_CHUNK_SIZE = 8192,
  VEXA_MEMPOOL_MIN_CHUNK_SIZE = 512,
};

VexaMemPool* vexa_mempool_new(void);
VexaMemPool* vexa_mempool_new_size(int32_t initial_size);
void vexa_mempool_destroy(VexaMemPool* pool);
void vexa_mempool_invalidate(VexaMemPool* pool);
void* vexa_mempool_alloc(VexaMemPool* pool, uint32_t size);
void* vexa_mempool_alloc0(VexaMemPool* pool, uint32_t size);
char* vexa_mempool_strdup(VexaMemPool* pool, const char* s);

// The bump step of vexa_mempool_alloc, for callers that make many small
// records (IR instructions): in line when the current chunk has room, the
// out-of-line call otherwise.
static inline void* vexa_mempool_alloc_inline(VexaMemPool* pool, uint32_t size) {
  uint32_t r = (size + 7u) & ~7u;
  uint8_t* candidate = pool->pos;
  if (size < 0x7FFFFFF0u && (size_t)(pool->end - candidate) > r) {
    pool->pos = candidate + r;
    return candidate;
  }
  return vexa_mempool_alloc(pool, size);
}
uint32_t vexa_mempool_get_allocated(VexaMemPool* pool);

#ifdef __cplusplus
}
#endif
