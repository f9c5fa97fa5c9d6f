// Tear-free zeroing and copying (see gc-memfuncs.h).
//
// Words move through relaxed 8-byte atomic stores: the compiler may neither
// split them nor turn the loops into memset/memcpy, whose string instructions
// give no per-word guarantee.
#include "utils/gc-memfuncs.h"

#include <stdint.h>
#include <string.h>

#include "eglib/glib.h"
#include "utils/assert-text.h"

namespace {
// Keeps the low three address bits, so 0 means 8-byte aligned; address 0x1003 gives 3.
inline size_t unaligned_bytes(const void* p) { return (uintptr_t)p & 7; }

inline void store_word(uint64_t* p, uint64_t v) { __atomic_store_n(p, v, __ATOMIC_RELAXED); }
inline uint64_t load_word(const uint64_t* p) { return __atomic_load_n(p, __ATOMIC_RELAXED); }

// Byte loops that must stay byte loops (no library call for a handful of bytes).
inline void bytes_zero(volatile unsigned char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) p[i] = 0;
}
}  // namespace

extern "C" void vexa_gc_bzero_aligned(void* dest, size_t size) {
  vexa_assert_text(unaligned_bytes(dest) == 0, "unaligned_bytes (dest) == 0");
  auto* p = static_cast<uint64_t*>(dest);
  // A size of 45 gives 5 words: four go in one round of the unrolled loop, one in the single-word
  // loop, and the remaining 5 bytes go through bytes_zero.
  size_t words = size / 8;
  size_t i = 0;
  for (; i + 4 <= words; i += 4) {
    store_word(p + i, 0);
    store_word(p + i + 1, 0);
    store_word(p + i + 2, 0);
    store_word(p + i + 3, 0);
  }
  for (; i < words; ++i) store_word(p + i, 0);
  bytes_zero(reinterpret_cast<unsigned char*>(p + words), size % 8);
}

extern "C" void vexa_gc_bzero_atomic(void* dest, size_t size) {
  // An unaligned start gives up the per-word guarantee, since memset may write in any unit.
  if (unaligned_bytes(dest))
    memset(dest, 0, size);
  else
    vexa_gc_bzero_aligned(dest, size);
}

extern "C" void vexa_gc_memmove_aligned(void* dest, const void* src, size_t size) {
  vexa_assert_text(unaligned_bytes(dest) == 0, "unaligned_bytes (dest) == 0");
  vexa_assert_text(unaligned_bytes(src) == 0, "unaligned_bytes (src) == 0");
  // With no whole word to move, memmove does the job and copes with overlap itself.
  if (size < 8) {
    memmove(dest, src, size);
    return;
  }
  auto* d = static_cast<uint64_t*>(dest);
  auto* s = static_cast<const uint64_t*>(src);
  size_t words = size / 8, tail = size % 8;
  // With src 0x1000, dest 0x1008 and size 24, src ends at 0x1018, past dest, so a forward copy
  // would overwrite source words before reading them. When dest lies at or below src, going
  // forward is the safe direction.
  if ((const char*)src < (const char*)dest && (const char*)src + size > (const char*)dest) {
    // Overlap with the destination above: copy backwards, trailing bytes first.
    auto* db = reinterpret_cast<volatile unsigned char*>(d + words);
    auto* sb = reinterpret_cast<const volatile unsigned char*>(s + words);
    // These source bytes have the highest addresses, and the word stores below could overwrite
    // them. The test decrements after comparing, so the unsigned index stops cleanly: a tail of 3
    // visits 2, 1, 0.
    for (size_t i = tail; i-- > 0;) db[i] = sb[i];
    size_t i = words;
    for (; i >= 4; i -= 4) {
      // All four words are loaded before any is stored, so a store cannot destroy a source word of
      // the same group, even when the ranges are one word apart.
      uint64_t a = load_word(s + i - 1), b = load_word(s + i - 2), c = load_word(s + i - 3), e = load_word(s + i - 4);
      store_word(d + i - 1, a);
      store_word(d + i - 2, b);
      store_word(d + i - 3, c);
      store_word(d + i - 4, e);
    }
    while (i-- > 0) store_word(d + i, load_word(s + i));
  } else {
    size_t i = 0;
    for (; i + 4 <= words; i += 4) {
      uint64_t a = load_word(s + i), b = load_word(s + i + 1), c = load_word(s + i + 2), e = load_word(s + i + 3);
      store_word(d + i, a);
      store_word(d + i + 1, b);
      store_word(d + i + 2, c);
      store_word(d + i + 3, e);
    }
    for (; i < words; ++i) store_word(d + i, load_word(s + i));
    auto* db = reinterpret_cast<volatile unsigned char*>(d + words);
    auto* sb = reinterpret_cast<const volatile unsigned char*>(s + words);
    // The tail goes last here: with dest 8 bytes below src, these bytes land on the last source
    // word, which must have been copied by then.
    for (size_t j = 0; j < tail; ++j) db[j] = sb[j];
  }
}

extern "C" void vexa_gc_memmove_atomic(void* dest, const void* src, size_t size) {
  if (unaligned_bytes(dest) || unaligned_bytes(src))
    memmove(dest, src, size);
  else
    vexa_gc_memmove_aligned(dest, src, size);
}
