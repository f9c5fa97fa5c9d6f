// Bit set in 64-bit words, with population counts and trailing-zero counts
// for counting and searching.

#include "utils/bitset.h"

#include <cstring>

// Reads a non-negative position as unsigned; the name is the one the
// assertion texts quote.
#define GINT_TO_UINT(v) ((uint32_t)(v))

namespace {

// Every set's size is a multiple of this, so storage is whole words and the padding bits above the
// requested size are valid positions too.
constexpr uint32_t kBitsPerWord = 64;

// Widened to 64 bits before the addition, so a size near the 32-bit limit cannot wrap: 0 stays 0,
// 64 stays 64, 65 becomes 128.
inline uint64_t round_up_bits(uint32_t bits) {
  return ((uint64_t)bits + kBitsPerWord - 1) / kBitsPerWord * kBitsPerWord;
}
inline size_t word_count(const VexaBitSet* set) { return (size_t)(set->size / kBitsPerWord); }

// Lowest bit at or after start whose value in (word ^ invert) is set.
int search(const VexaBitSet* set, uint64_t start, uint64_t invert) {
  size_t words = word_count(set);
  size_t j = (size_t)(start / kBitsPerWord);
  if (j >= words) return -1;
  // Only the first word needs the mask: start 70 lands in word 1 and drops its low 6 bits.
  uint64_t word = (set->data[j] ^ invert) & (~0ULL << (start % kBitsPerWord));
  for (;;) {
    // The zero check must come first, as __builtin_ctzll is undefined for 0.
    if (word != 0) return (int)(j * kBitsPerWord + (uint64_t)__builtin_ctzll(word));
    if (++j >= words) return -1;
    word = set->data[j] ^ invert;
  }
}

}  // namespace

extern "C" {

uint32_t vexa_bitset_alloc_size(uint32_t max_size, uint32_t flags) {
  (void)flags;
  return (uint32_t)(sizeof(VexaBitSet) + round_up_bits(max_size) / 8);
}

VexaBitSet* vexa_bitset_new(uint32_t max_size, uint32_t flags) {
  auto* set = static_cast<VexaBitSet*>(vexaeg_malloc0(vexa_bitset_alloc_size(max_size, flags)));
  set->size = round_up_bits(max_size);
  set->flags = flags;
  return set;
}

// The caller's block must hold vexa_bitset_alloc_size bytes and have its words zeroed already,
// since nothing is cleared here. The added flag makes vexa_bitset_free leave the block to its
// owner.
VexaBitSet* vexa_bitset_mem_new(void* mem, uint32_t max_size, uint32_t flags) {
  auto* set = static_cast<VexaBitSet*>(mem);
  set->size = round_up_bits(max_size);
  set->flags = flags | VEXA_BITSET_DONT_FREE;
  return set;
}

void vexa_bitset_free(VexaBitSet* set) {
  if (set != nullptr && !(set->flags & VEXA_BITSET_DONT_FREE)) vexaeg_g_free(set);
}

void vexa_bitset_set(VexaBitSet* set, uint32_t pos) {
  vexa_assert(pos < set->size);
  set->data[pos / kBitsPerWord] |= 1ULL << (pos % kBitsPerWord);
}

void vexa_bitset_clear(VexaBitSet* set, uint32_t pos) {
  vexa_assert(pos < set->size);
  set->data[pos / kBitsPerWord] &= ~(1ULL << (pos % kBitsPerWord));
}

int vexa_bitset_test(const VexaBitSet* set, uint32_t pos) {
  vexaeg_g_return_val_if_fail(pos < set->size, 0);
  return (int)((set->data[pos / kBitsPerWord] >> (pos % kBitsPerWord)) & 1);
}

// Unlike vexa_bitset_test, takes a null set or an out-of-range position as an ordinary "not set".
int vexa_bitset_test_safe(const VexaBitSet* set, uint32_t pos) {
  if (set == nullptr || pos >= set->size) return 0;
  return (int)((set->data[pos / kBitsPerWord] >> (pos % kBitsPerWord)) & 1);
}

void vexa_bitset_clear_all(VexaBitSet* set) { memset(set->data, 0, word_count(set) * sizeof(uint64_t)); }

uint32_t vexa_bitset_size(const VexaBitSet* set) { return (uint32_t)set->size; }

uint32_t vexa_bitset_count(const VexaBitSet* set) {
  uint32_t count = 0;
  for (size_t i = 0; i < word_count(set); i++) count += (uint32_t)__builtin_popcountll(set->data[i]);
  return count;
}

int vexa_bitset_find_start(const VexaBitSet* set) { return search(set, 0, 0); }

// Searches strictly after pos, so feeding each result back in walks the set bits in ascending
// order until -1; a negative pos starts at bit 0.
int vexa_bitset_find_first(const VexaBitSet* set, int pos) {
  if (pos < 0) return search(set, 0, 0);
  vexa_assert(GINT_TO_UINT(pos) < set->size);
  return search(set, (uint64_t)pos + 1, 0);
}

// Padding counts as unset: with bits 0 to 99 of a 100-bit set filled, the answer is 100, not -1.
int vexa_bitset_find_first_unset(const VexaBitSet* set, int pos) {
  if (pos < 0) return search(set, 0, ~0ULL);
  vexaeg_g_return_val_if_fail(GINT_TO_UINT(pos) < set->size, -1);
  return search(set, (uint64_t)pos + 1, ~0ULL);
}

VexaBitSet* vexa_bitset_clone(const VexaBitSet* set, uint32_t new_size) {
  if (new_size == 0) new_size = (uint32_t)set->size;
  // Cloning into a smaller set would copy past its end.
  vexa_assert(round_up_bits(new_size) >= set->size);
  // The copy is a heap block of its own, so it must not inherit the flag that stops
  // vexa_bitset_free. Words beyond the source stay zero.
  VexaBitSet* result = vexa_bitset_new(new_size, (uint32_t)(set->flags & ~(uint64_t)VEXA_BITSET_DONT_FREE));
  memcpy(result->data, set->data, word_count(set) * sizeof(uint64_t));
  return result;
}

// A shorter src is allowed; the words of dest beyond it keep their bits.
void vexa_bitset_sub(VexaBitSet* dest, const VexaBitSet* src) {
  vexa_assert(src->size <= dest->size);
  for (size_t i = 0; i < word_count(src); i++) dest->data[i] &= ~src->data[i];
}

// Rounded sizes are compared, so sets made for 65 and 128 bits can be equal, while the same
// members in 64 and 128 bits are not. Flags are ignored.
bool vexa_bitset_equal(const VexaBitSet* src, const VexaBitSet* src1) {
  if (src->size != src1->size) return false;
  return memcmp(src->data, src1->data, word_count(src) * sizeof(uint64_t)) == 0;
}

}  // extern "C"
