// Bit sets the analyses keep in the unit's pool, and the whole-word set
// operations they need (sets of one analysis always have the same size).
#pragma once

#include "metadata/image/mempool.h"
#include "utils/bitset.h"

namespace vexa_opt {

inline VexaBitSet* pool_bitset(VexaMemPool* pool, uint32_t bits) {
  return vexa_bitset_mem_new(vexa_mempool_alloc0(pool, vexa_bitset_alloc_size(bits, 0)), bits, 0);
}
inline uint64_t words(const VexaBitSet* set) { return set->size / 64; }
inline void set_union(VexaBitSet* dest, const VexaBitSet* src) {
  for (uint64_t i = 0; i < words(dest); i++)
    dest->data[i] |= src->data[i];
}
inline void set_copy(VexaBitSet* dest, const VexaBitSet* src) {
  for (uint64_t i = 0; i < words(dest); i++)
    dest->data[i] = src->data[i];
}
// dest = (out - kill) | gen
inline void set_transfer(VexaBitSet* dest, const VexaBitSet* out, const VexaBitSet* kill, const VexaBitSet* gen) {
  for (uint64_t i = 0; i < words(dest); i++)
    dest->data[i] = (out->data[i] & ~kill->data[i]) | gen->data[i];
}
template <typename F>
void for_each_bit(const VexaBitSet* set, F f) {
  for (uint64_t i = 0; i < words(set); i++)
    for (uint64_t w = set->data[i]; w; w &= w - 1)
      f((uint32_t)(i * 64 + __builtin_ctzll(w)));
}

}  // namespace vexa_opt
