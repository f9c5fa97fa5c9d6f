// Memory pool: chunk sizes, growth, dedicated blocks and the process counter.
#include <gtest/gtest.h>

#include <string.h>

#include "metadata/image/mempool.h"

namespace {

// The pool record lies at the start of its first chunk, so the pool pointer doubles as the chunk's
// base address for the offset checks below.
uint8_t* chunk_start(VexaMemPool* pool) { return reinterpret_cast<uint8_t*>(pool); }

// The counter covers the whole process, so it is compared with a value read beforehand and not
// with zero. Destroying the pool has to bring it back to that value.
TEST(MemPool, FreshPoolServesFromItsRecordAndCounts) {
  uint64_t before = vexa_mempool_get_bytes_allocated();
  VexaMemPool* pool = vexa_mempool_new();
  EXPECT_EQ(vexa_mempool_get_allocated(pool), 8192u);
  EXPECT_EQ(vexa_mempool_get_bytes_allocated(), before + 8192);
  EXPECT_EQ(vexa_mempool_alloc(pool, 16), chunk_start(pool) + 40);
  vexa_mempool_destroy(pool);
  EXPECT_EQ(vexa_mempool_get_bytes_allocated(), before);
}

TEST(MemPool, FirstChunkSizeHasAFloorOf512) {
  // Sizes above the floor are kept as asked, so 513 is not rounded. The size is signed: -5 falls
  // to the floor instead of turning into a huge unsigned number.
  struct Case { int32_t asked; uint32_t got; } cases[] = {{100, 512}, {512, 512}, {513, 513}, {-5, 512}};
  for (auto c : cases) {
    VexaMemPool* pool = vexa_mempool_new_size(c.asked);
    EXPECT_EQ(vexa_mempool_get_allocated(pool), c.got) << c.asked;
    vexa_mempool_destroy(pool);
  }
}

TEST(MemPool, RoundingAndTheStrictEndOfTheCurrentChunk) {
  VexaMemPool* pool = vexa_mempool_new();
  uint8_t* a = static_cast<uint8_t*>(vexa_mempool_alloc(pool, 0));
  uint8_t* b = static_cast<uint8_t*>(vexa_mempool_alloc(pool, 1));
  uint8_t* c = static_cast<uint8_t*>(vexa_mempool_alloc(pool, 8));
  EXPECT_EQ(a, b);  // 0 bytes consume nothing
  EXPECT_EQ(c, b + 8);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % 8, 0u);
  vexa_mempool_destroy(pool);

  pool = vexa_mempool_new();
  // The record takes 40 bytes, so this request ends at 40 + 8144 = 8184, below the chunk's end at
  // 8192.
  EXPECT_EQ(vexa_mempool_alloc(pool, 8144), chunk_start(pool) + 40);  // fits before end
  EXPECT_EQ(vexa_mempool_get_allocated(pool), 8192u);
  vexa_mempool_destroy(pool);

  pool = vexa_mempool_new();
  // Here 40 + 8152 = 8192 equals the end. The comparison is strict, so the request moves to a
  // second chunk although the bytes would fit.
  uint8_t* p = static_cast<uint8_t*>(vexa_mempool_alloc(pool, 8152));  // would end exactly at end
  EXPECT_NE(p, chunk_start(pool) + 40);
  EXPECT_EQ(vexa_mempool_get_allocated(pool), 8192u * 2);
  vexa_mempool_destroy(pool);
}

TEST(MemPool, GrowthSequenceFromASmallPool) {
  VexaMemPool* pool = vexa_mempool_new_size(512);
  // Each chunk is 1.5 times the one before: 512 gives 768, then 1152, and so on. 5832 would give
  // 8748, which the cap cuts to 8192, and the size stays there.
  uint32_t expected[] = {768, 1152, 1728, 2592, 3888, 5832, 8192, 8192};
  uint32_t total = 512;
  for (uint32_t size : expected) {
    // A request of 400 is smaller than each new chunk, so the growth rule sets the chunk size and
    // not the request. If this first call already adds a chunk, the loop below does not run.
    vexa_mempool_alloc(pool, 400);  // fills the current chunk soon enough
    while (vexa_mempool_get_allocated(pool) == total)
      vexa_mempool_alloc(pool, 400);
    total += size;
    EXPECT_EQ(vexa_mempool_get_allocated(pool), total);
  }
  vexa_mempool_destroy(pool);
}

TEST(MemPool, LargeRequestsGetDedicatedBlocks) {
  VexaMemPool* pool = vexa_mempool_new();
  uint8_t* small1 = static_cast<uint8_t*>(vexa_mempool_alloc(pool, 8));
  // The block holds the request plus a 40-byte record, 8232 bytes in all.
  void* big = vexa_mempool_alloc(pool, 8192);
  EXPECT_EQ(vexa_mempool_get_allocated(pool), 8192u + 8232u);
  uint8_t* small2 = static_cast<uint8_t*>(vexa_mempool_alloc(pool, 8));
  EXPECT_EQ(small2, small1 + 8);  // the current chunk keeps serving
  memset(big, 1, 8192);
  vexa_mempool_destroy(pool);

  pool = vexa_mempool_new();
  // This leaves 8192 - 8040 = 152 bytes in the first chunk, so the next request has to add one.
  vexa_mempool_alloc(pool, 8000);
  vexa_mempool_alloc(pool, 8152);  // 8152 + 40 fits the 8192 cap
  EXPECT_EQ(vexa_mempool_get_allocated(pool), 8192u * 2);
  // With the record this needs 8200 bytes. It gets a grown chunk of 12288, unlike the request for
  // 8192 above, whose block was sized exactly.
  vexa_mempool_alloc(pool, 8160);  // needs more than 8192: 8192 * 1.5
  EXPECT_EQ(vexa_mempool_get_allocated(pool), 8192u * 2 + 12288u);
  vexa_mempool_destroy(pool);
}

TEST(MemPool, Alloc0AndStrdup) {
  VexaMemPool* pool = vexa_mempool_new();
  // The first pool leaves 0xFF bytes behind when it is freed. The second pool may receive the same
  // memory, so the zeros below do not depend on fresh pages.
  uint8_t* p = static_cast<uint8_t*>(vexa_mempool_alloc(pool, 8));
  memset(p, 0xFF, 8);
  vexa_mempool_destroy(pool);

  pool = vexa_mempool_new();
  uint8_t* z = static_cast<uint8_t*>(vexa_mempool_alloc0(pool, 5));
  // Five bytes were asked for, but the rounded eight are checked, because the padding is cleared
  // too.
  for (int i = 0; i < 8; i++)
    EXPECT_EQ(z[i], 0);
  // A null string stays null, while an empty one gets an allocation for its terminator.
  EXPECT_EQ(vexa_mempool_strdup(pool, nullptr), nullptr);
  char* e = vexa_mempool_strdup(pool, "");
  EXPECT_STREQ(e, "");
  EXPECT_STREQ(vexa_mempool_strdup(pool, "metadata"), "metadata");
  vexa_mempool_destroy(pool);
}

TEST(MemPool, InvalidateFillsEveryChunk) {
  VexaMemPool* pool = vexa_mempool_new_size(512);
  // 40 + 600 exceeds the first chunk's 512 bytes, which forces the second chunk.
  uint8_t* p = static_cast<uint8_t*>(vexa_mempool_alloc(pool, 600));  // second chunk
  uint32_t allocated = vexa_mempool_get_allocated(pool);
  // The link must be read before the call, which overwrites the chunk records together with the
  // data.
  VexaMemPool* second = pool->next;
  vexa_mempool_invalidate(pool);
  EXPECT_EQ(p[0], 0x2A);
  EXPECT_EQ(chunk_start(pool)[0], 0x2A);
  // The chain is overwritten; free it by hand with the sizes read before.
  (void)allocated;
  free(second);
  free(pool);
}

// Rounding 0xFFFFFFFF up to 8 in 32 bits would wrap to 0 and look like a tiny request. The death
// test runs the call in a child process, so the parent's pool is untouched and is still destroyed.
TEST(MemPoolDeathTest, HugeRequestsAreFatalRatherThanWrapping) {
  VexaMemPool* pool = vexa_mempool_new();
  EXPECT_DEATH(vexa_mempool_alloc(pool, 0xFFFFFFFFu), "Could not allocate");
  vexa_mempool_destroy(pool);
}

}  // namespace
