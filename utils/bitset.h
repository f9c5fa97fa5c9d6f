/*
 * VexaBitSet: a fixed-size set of bits in 64-bit words. Bit n is bit n % 64
 * of word n / 64; the size is always a multiple of 64. A set can live in
 * memory the caller provides (a memory pool, the stack), in which case
 * VEXA_BITSET_DONT_FREE is set and vexa_bitset_free leaves it alone. Counting
 * and searching work a word at a time. No locking.
 */
#ifndef VEXA_UTILS_BITSET_H
#define VEXA_UTILS_BITSET_H

#include "eglib/glib.h"

VEXAEG_BEGIN_DECLS

/* Flag bit 0: the memory belongs to the caller and is not freed. */
#define VEXA_BITSET_DONT_FREE 1

typedef struct {
  uint64_t size;  /* number of bits, a multiple of 64 */
  uint64_t flags;
  uint64_t data[]; /* size / 64 words */
} VexaBitSet;

/* Bytes needed for a set of that many bits: 16 + 8 x ceil(bits / 64). */
uint32_t vexa_bitset_alloc_size(uint32_t max_size, uint32_t flags);
VexaBitSet* vexa_bitset_new(uint32_t max_size, uint32_t flags);
/* Builds the header in caller memory, which must already be zeroed. */
VexaBitSet* vexa_bitset_mem_new(void* mem, uint32_t max_size, uint32_t flags);
void vexa_bitset_free(VexaBitSet* set);
void vexa_bitset_set(VexaBitSet* set, uint32_t pos);
void vexa_bitset_clear(VexaBitSet* set, uint32_t pos);
int vexa_bitset_test(const VexaBitSet* set, uint32_t pos);
/* 0 for a null set or a position out of range, without a message. */
int vexa_bitset_test_safe(const VexaBitSet* set, uint32_t pos);
void vexa_bitset_clear_all(VexaBitSet* set);
uint32_t vexa_bitset_size(const VexaBitSet* set);
uint32_t vexa_bitset_count(const VexaBitSet* set);
/* Index of the lowest set bit, or -1. */
int vexa_bitset_find_start(const VexaBitSet* set);
/* Lowest set bit above pos (from bit 0 for a negative pos), or -1. */
int vexa_bitset_find_first(const VexaBitSet* set, int pos);
/* Lowest clear bit above pos (from bit 0 for a negative pos), or -1. */
int vexa_bitset_find_first_unset(const VexaBitSet* set, int pos);
/* A heap copy with new_size bits (0: the source's size); new_size must not be
 * smaller than the source. */
VexaBitSet* vexa_bitset_clone(const VexaBitSet* set, uint32_t new_size);
/* dest &= ~src over the source's words. */
void vexa_bitset_sub(VexaBitSet* dest, const VexaBitSet* src);
/* Equal sizes and equal words; flags are not compared. */
bool vexa_bitset_equal(const VexaBitSet* src, const VexaBitSet* src1);

VEXAEG_END_DECLS

#endif /* VEXA_UTILS_BITSET_H */
