// UTF-8 <-> UTF-16 conversion, UTF-8 validation and character counting.
//
// The converter pair (minipal_*) follows the "one replacement per maximal
// invalid piece" rules: a byte that cannot start a sequence is replaced alone;
// a sequence interrupted by a non-continuation byte is replaced as one piece
// and the interrupting byte is decoded afresh; a lead byte whose second byte
// makes the sequence overlong, a surrogate or out of range is replaced
// together with that second byte; a sequence cut off by the end of the input
// is one replacement. So E0 80 80 gives two U+FFFD and E2 82 41 gives U+FFFD A.
//
// The validator (vexaeg_g_utf8_validate) walks lead byte by lead byte using
// the jump table and checks each sequence with vexaeg_g_utf8_validate_part; it
// rejects noncharacters as well, which the converter lets through.

#include "eglib/encoding.h"

#include <emmintrin.h>

#include <cerrno>
#include <cstring>

// ---------------------------------------------------------------------------
// The converter pair.
//
// Both directions are written once as a template over "Write": the length pass
// instantiates it with Write = false (nothing is stored, nothing is bounded by
// a destination) and the conversion pass with Write = true. Because the two
// passes share every decision, the length pass predicts the conversion exactly.
//
// Runs of ASCII are handled 16 bytes (or 8 units) at a time with SSE2, which
// every x86-64 processor has; everything else goes through a scalar decoder,
// which also handles the last few elements of the input. A block counts only
// its ASCII prefix (the rest of it is decoded by the scalar path), so the
// result never depends on which path was taken.
// ---------------------------------------------------------------------------

namespace {

constexpr uint16_t kReplacement = 0xFFFD;

inline bool is_continuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// Bounds of the second byte of a three- or four-byte sequence, by lead byte.
// They exclude overlong forms, encoded surrogates and code points above
// U+10FFFF. Indexed by lead - 0xE0 (0xE0-0xF4).
constexpr uint8_t kSecondLow[21] = {0xA0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                                    0x80, 0x80, 0x80, 0x80, 0x80, 0x90, 0x80, 0x80, 0x80, 0x80};
constexpr uint8_t kSecondHigh[21] = {0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF,
                                     0xBF, 0xBF, 0x9F, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0x8F};

// Result of a conversion template: units (or bytes) produced, or an error code.
struct ConvertResult {
  size_t count;
  int error;  // 0, MINIPAL_ERROR_INSUFFICIENT_BUFFER or MINIPAL_ERROR_NO_UNICODE_TRANSLATION
};

template <bool Write, bool Strict>
ConvertResult utf8_to_utf16(const uint8_t* src, size_t srclen, uint16_t* dst, size_t dstlen) {
  const uint8_t* p = src;
  const uint8_t* const end = src + srclen;
  size_t n = 0;  // units produced

  // Emits one unit; fails when the destination is full.
#define VEXA_EMIT1(u)                                                        \
  do {                                                                       \
    if constexpr (Write) {                                                   \
      if (n >= dstlen) return {0, MINIPAL_ERROR_INSUFFICIENT_BUFFER};        \
      dst[n] = (uint16_t)(u);                                                \
    }                                                                        \
    n++;                                                                     \
  } while (0)
  // Emits the surrogate pair of a code point above U+FFFF; fails when the
  // destination has no room for both units.
#define VEXA_EMIT_PAIR(cp)                                                   \
  do {                                                                       \
    const uint32_t above = (cp) - 0x10000;                                   \
    if constexpr (Write) {                                                   \
      if (dstlen - n < 2) return {0, MINIPAL_ERROR_INSUFFICIENT_BUFFER};     \
      dst[n] = (uint16_t)(0xD800 + (above >> 10));                           \
      dst[n + 1] = (uint16_t)(0xDC00 + (above & 0x3FF));                     \
    }                                                                        \
    n += 2;                                                                  \
  } while (0)
  // Emits one replacement character, or fails in strict mode.
#define VEXA_INVALID()                                                       \
  do {                                                                       \
    if constexpr (Strict) return {0, MINIPAL_ERROR_NO_UNICODE_TRANSLATION};  \
    VEXA_EMIT1(kReplacement);                                                \
  } while (0)

  while (p < end) {
    uint8_t b = *p;
    if (b < 0x80) {
      // ASCII: whole blocks of 16 while they are pure ASCII.
      // A block that ends the run still stores all 16 units when there is
      // room, but only its ASCII prefix counts; what follows overwrites the rest.
      while (end - p >= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        unsigned mask = (unsigned)_mm_movemask_epi8(v);
        unsigned k = mask != 0 ? (unsigned)__builtin_ctz(mask) : 16;
        if constexpr (Write) {
          if (dstlen - n < 16) break;  // finish unit by unit, failing precisely
          __m128i zero = _mm_setzero_si128();
          _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n), _mm_unpacklo_epi8(v, zero));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n + 8), _mm_unpackhi_epi8(v, zero));
        }
        n += k;
        p += k;
        if (k < 16) goto non_ascii;
      }
      if (p >= end) break;
      b = *p;
      if (b < 0x80) {
        VEXA_EMIT1(b);
        p++;
        continue;
      }
    }
  non_ascii:
    if (p >= end) break;
    b = *p;
    if (b < 0x80) continue;

    // Fast decoding of well-formed sequences when four bytes are available.
    if (end - p >= 4) {
      if (b >= 0xC2 && b <= 0xDF) {
        uint8_t c1 = p[1];
        if (is_continuation(c1)) {
          VEXA_EMIT1(((b & 0x1Fu) << 6) | (c1 & 0x3Fu));
          p += 2;
          continue;
        }
      } else if (b >= 0xE0 && b <= 0xEF) {
        uint8_t c1 = p[1], c2 = p[2];
        if (c1 >= kSecondLow[b - 0xE0] && c1 <= kSecondHigh[b - 0xE0] && is_continuation(c2)) {
          VEXA_EMIT1(((b & 0x0Fu) << 12) | ((c1 & 0x3Fu) << 6) | (c2 & 0x3Fu));
          p += 3;
          continue;
        }
      } else if (b >= 0xF0 && b <= 0xF4) {
        uint8_t c1 = p[1], c2 = p[2], c3 = p[3];
        if (c1 >= kSecondLow[b - 0xE0] && c1 <= kSecondHigh[b - 0xE0] && is_continuation(c2) &&
            is_continuation(c3)) {
          VEXA_EMIT_PAIR(((b & 0x07u) << 18) | ((c1 & 0x3Fu) << 12) | ((c2 & 0x3Fu) << 6) | (c3 & 0x3Fu));
          p += 4;
          continue;
        }
      }
    }

    // General decoding with every error case.
    {
      size_t need;
      uint8_t low = 0x80, high = 0xBF;
      if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
      } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        low = kSecondLow[b - 0xE0];
        high = kSecondHigh[b - 0xE0];
      } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        low = kSecondLow[b - 0xE0];
        high = kSecondHigh[b - 0xE0];
      } else {
        // A byte that cannot start a sequence: consumed alone.
        VEXA_INVALID();
        p++;
        continue;
      }
      uint32_t cp = b & (need == 1 ? 0x1Fu : need == 2 ? 0x0Fu : 0x07u);
      const uint8_t* q = p + 1;
      bool complete = true;
      for (size_t i = 0; i < need; i++, q++) {
        if (q >= end) {
          // Cut off by the end of the input: one replacement for all of it.
          complete = false;
          break;
        }
        uint8_t c = *q;
        if (!is_continuation(c)) {
          // Interrupted: what was read so far gives one replacement and the
          // interrupting byte is decoded afresh.
          complete = false;
          break;
        }
        if (i == 0 && (c < low || c > high)) {
          // Overlong or out of range: the lead and this byte together.
          q++;
          complete = false;
          break;
        }
        cp = (cp << 6) | (c & 0x3Fu);
      }
      if (!complete) {
        VEXA_INVALID();
        p = q;
        continue;
      }
      if (cp >= 0x10000) {
        VEXA_EMIT_PAIR(cp);
      } else {
        VEXA_EMIT1(cp);
      }
      p = q;
    }
  }
#undef VEXA_EMIT1
#undef VEXA_EMIT_PAIR
#undef VEXA_INVALID
  return {n, 0};
}

// Encodes the run of three-byte units (outside the surrogate range) and of
// valid surrogate pairs that starts at p, as far as the destination surely has
// room; returns where it stopped and advances n. A three-byte character is
// stored with one four-byte write whose last byte the next character
// overwrites, so the loop asks for one spare byte.
template <bool Write>
inline const uint16_t* encode_wide_run(const uint16_t* p, const uint16_t* end, uint8_t* dst, size_t dstlen,
                                       size_t& n) {
  for (;;) {
    // Three-byte characters.
    size_t limit = (size_t)(end - p);
    if constexpr (Write) {
      size_t room = dstlen - n > 0 ? (dstlen - n - 1) / 3 : 0;
      if (room < limit) limit = room;
    }
    const uint16_t* const stop3 = p + limit;
    const uint16_t* q = p;
    while (q < stop3) {
      uint32_t u = *q;
      if (u < 0x800 || (u & 0xF800) == 0xD800) break;
      if constexpr (Write) {
        uint32_t w = 0x008080E0u | (u >> 12) | (((u >> 6) & 0x3Fu) << 8) | ((u & 0x3Fu) << 16);
        std::memcpy(dst + n, &w, 4);
      }
      n += 3;
      q++;
    }
    // Surrogate pairs.
    limit = (size_t)(end - q) / 2;
    if constexpr (Write) {
      size_t room = (dstlen - n) / 4;
      if (room < limit) limit = room;
    }
    const uint16_t* const stop4 = q + 2 * limit;
    const uint16_t* r = q;
    while (r < stop4) {
      uint32_t hi = r[0], lo = r[1];
      if ((hi & 0xFC00) != 0xD800 || (lo & 0xFC00) != 0xDC00) break;
      if constexpr (Write) {
        uint32_t cp = 0x10000 + ((hi - 0xD800) << 10) + (lo - 0xDC00);
        uint32_t w = 0x808080F0u | (cp >> 18) | (((cp >> 12) & 0x3Fu) << 8) | (((cp >> 6) & 0x3Fu) << 16) |
                     ((cp & 0x3Fu) << 24);
        std::memcpy(dst + n, &w, 4);
      }
      n += 4;
      r += 2;
    }
    if (r == q) return r;  // neither kind went on: hand back
    p = r;
  }
}

// Encodes the run of one- and two-byte units that starts at p, as far as the
// destination surely has room, stopping after eight ASCII units in a row (the
// block path is faster for those); returns where it stopped and advances n
// and the count of ASCII units in a row.
template <bool Write>
inline const uint16_t* encode_narrow_run(const uint16_t* p, const uint16_t* end, uint8_t* dst, size_t dstlen,
                                         size_t& n, unsigned& ascii_streak) {
  size_t limit = (size_t)(end - p);
  if constexpr (Write) {
    size_t room = (dstlen - n) / 2;
    if (room < limit) limit = room;
  }
  const uint16_t* const stop = p + limit;
  unsigned streak = ascii_streak;
  // Branch-free on the one-or-two-byte choice, which in accented prose is
  // as good as random: both forms are computed and two bytes are stored, the
  // second of which the next character overwrites when the first form wins.
  auto encode_one = [&](uint32_t u) {
    bool ascii = u < 0x80;
    if constexpr (Write) {
      uint32_t two = 0x80C0u | (u >> 6) | ((u & 0x3Fu) << 8);
      uint16_t w = (uint16_t)(ascii ? u : two);
      std::memcpy(dst + n, &w, 2);
    }
    n += ascii ? 1 : 2;
    streak = ascii ? streak + 1 : 0;
  };
  // Blocks of 8 units checked at once: all below U+0800 lets the block go
  // without a range test per unit, and an all-ASCII block is packed whole.
  const __m128i narrow_bits = _mm_set1_epi16((short)0xF800);
  const __m128i high_bits = _mm_set1_epi16((short)0xFF80);
  while (stop - p >= 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, narrow_bits), _mm_setzero_si128())) != 0xFFFF) break;
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high_bits), _mm_setzero_si128())) == 0xFFFF) {
      if constexpr (Write) _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + n), _mm_packus_epi16(v, v));
      n += 8;
      p += 8;
      streak += 8;
      if (streak >= 32) break;
      continue;
    }
    for (int i = 0; i < 8; i++) encode_one(p[i]);
    p += 8;
    if (streak >= 32) break;
  }
  while (p < stop && streak < 32) {
    uint32_t u = *p;
    if (u >= 0x800) break;
    encode_one(u);
    p++;
  }
  ascii_streak = streak;
  return p;
}

template <bool Write>
ConvertResult utf16_to_utf8(const uint16_t* src, size_t srclen, uint8_t* dst, size_t dstlen) {
  const uint16_t* p = src;
  const uint16_t* const end = src + srclen;
  size_t n = 0;  // bytes produced

  while (p < end) {
    uint32_t u = *p;
    if (u < 0x80) {
      // ASCII: blocks of 8 units packed into 8 bytes. A block that ends the
      // run still stores all 8 bytes when there is room, but only its ASCII
      // prefix counts; the rest is overwritten by what follows.
      const __m128i high_bits = _mm_set1_epi16((short)0xFF80);
      while (end - p >= 8) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        unsigned ascii = (unsigned)_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high_bits), _mm_setzero_si128()));
        unsigned k = ascii == 0xFFFF ? 8 : (unsigned)__builtin_ctz(~ascii) / 2;
        if constexpr (Write) {
          if (dstlen - n < 8) break;  // finish unit by unit, failing precisely
          _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + n), _mm_packus_epi16(v, v));
        }
        n += k;
        p += k;
        if (k < 8) break;
      }
      if (p >= end) break;
      u = *p;
      if (u < 0x80) {
        if constexpr (Write) {
          if (n >= dstlen) return {0, MINIPAL_ERROR_INSUFFICIENT_BUFFER};
          dst[n] = (uint8_t)u;
        }
        n++;
        p++;
        continue;
      }
    }
    // A run of non-ASCII units. Short ASCII stretches inside it (as in
    // accented prose) stay here; a longer one goes back to the block path.
    unsigned ascii_streak = 0;
    for (;;) {
      if (u < 0x800) {
        p = encode_narrow_run<Write>(p, end, dst, dstlen, n, ascii_streak);
        if (ascii_streak >= 32 || p >= end) break;
        u = *p;
      }
      if (u < 0x80) {
        if constexpr (Write) {
          if (n >= dstlen) return {0, MINIPAL_ERROR_INSUFFICIENT_BUFFER};
          dst[n] = (uint8_t)u;
        }
        n++;
        p++;
        if (++ascii_streak >= 8) break;
        if (p >= end) break;
        u = *p;
        continue;
      }
      ascii_streak = 0;
      if (u >= 0x800) {
        // Runs of three- and four-byte characters (CJK, emoji) go through
        // tight loops with the destination check hoisted out of them; each
        // stops at the first unit of another kind and the general code below
        // takes it from there, so results and failures stay exact.
        p = encode_wide_run<Write>(p, end, dst, dstlen, n);
        if (p >= end) break;
        u = *p;
        if (u < 0x80) continue;
      }
      if (u < 0x800) {
        if constexpr (Write) {
          if (dstlen - n < 2) return {0, MINIPAL_ERROR_INSUFFICIENT_BUFFER};
          dst[n] = (uint8_t)(0xC0 | (u >> 6));
          dst[n + 1] = (uint8_t)(0x80 | (u & 0x3F));
        }
        n += 2;
        p++;
      } else if ((u & 0xF800) != 0xD800) {
        if constexpr (Write) {
          if (dstlen - n < 3) return {0, MINIPAL_ERROR_INSUFFICIENT_BUFFER};
          dst[n] = (uint8_t)(0xE0 | (u >> 12));
          dst[n + 1] = (uint8_t)(0x80 | ((u >> 6) & 0x3F));
          dst[n + 2] = (uint8_t)(0x80 | (u & 0x3F));
        }
        n += 3;
        p++;
      } else if (u <= 0xDBFF && end - p >= 2 && (p[1] & 0xFC00) == 0xDC00) {
        uint32_t cp = 0x10000 + ((u - 0xD800) << 10) + (uint32_t)(p[1] - 0xDC00);
        if constexpr (Write) {
          if (dstlen - n < 4) return {0, MINIPAL_ERROR_INSUFFICIENT_BUFFER};
          dst[n] = (uint8_t)(0xF0 | (cp >> 18));
          dst[n + 1] = (uint8_t)(0x80 | ((cp >> 12) & 0x3F));
          dst[n + 2] = (uint8_t)(0x80 | ((cp >> 6) & 0x3F));
          dst[n + 3] = (uint8_t)(0x80 | (cp & 0x3F));
        }
        n += 4;
        p += 2;
      } else {
        // A lone surrogate: U+FFFD.
        if constexpr (Write) {
          if (dstlen - n < 3) return {0, MINIPAL_ERROR_INSUFFICIENT_BUFFER};
          dst[n] = 0xEF;
          dst[n + 1] = 0xBF;
          dst[n + 2] = 0xBD;
        }
        n += 3;
        p++;
      }
      if (p >= end) break;
      u = *p;
    }
  }
  return {n, 0};
}

inline size_t finish(ConvertResult r) {
  if (r.error != 0) {
    errno = r.error;
    return 0;
  }
  return r.count;
}

}  // namespace

extern "C" {

size_t minipal_get_length_utf8_to_utf16(const char* source, size_t source_length, unsigned int flags) {
  errno = 0;
  const auto* src = reinterpret_cast<const uint8_t*>(source);
  if (flags & MINIPAL_MB_ERR_INVALID_CHARS)
    return finish(utf8_to_utf16<false, true>(src, source_length, nullptr, 0));
  return finish(utf8_to_utf16<false, false>(src, source_length, nullptr, 0));
}

size_t minipal_convert_utf8_to_utf16(const char* source, size_t source_length, uint16_t* destination,
                                     size_t destination_length, unsigned int flags) {
  errno = 0;
  const auto* src = reinterpret_cast<const uint8_t*>(source);
  if (flags & MINIPAL_MB_ERR_INVALID_CHARS)
    return finish(utf8_to_utf16<true, true>(src, source_length, destination, destination_length));
  return finish(utf8_to_utf16<true, false>(src, source_length, destination, destination_length));
}

size_t minipal_get_length_utf16_to_utf8(const uint16_t* source, size_t source_length, unsigned int flags) {
  (void)flags;
  errno = 0;
  return finish(utf16_to_utf8<false>(source, source_length, nullptr, 0));
}

size_t minipal_convert_utf16_to_utf8(const uint16_t* source, size_t source_length, char* destination,
                                     size_t destination_length, unsigned int flags) {
  (void)flags;
  errno = 0;
  return finish(
      utf16_to_utf8<true>(source, source_length, reinterpret_cast<uint8_t*>(destination), destination_length));
}

}  // extern "C"

// ---------------------------------------------------------------------------
// Allocating wrappers.
// ---------------------------------------------------------------------------

namespace {

constexpr const char kConvertErrorDomain[] = "ConvertError";

void set_convert_error(GError** gerror, int err) {
  if (err == MINIPAL_ERROR_INSUFFICIENT_BUFFER)
    vexaeg_g_set_error(gerror, kConvertErrorDomain, G_CONVERT_ERROR_NO_MEMORY, "Allocation failed.");
  else if (err == MINIPAL_ERROR_NO_UNICODE_TRANSLATION)
    vexaeg_g_set_error(gerror, kConvertErrorDomain, G_CONVERT_ERROR_ILLEGAL_SEQUENCE,
                       "Illegal byte sequence encountered in the input.");
}

uint16_t* utf8_to_utf16_alloc(const char* str, long len, long* items_written, GError** gerror, unsigned flags) {
  vexaeg_g_return_val_if_fail(str != NULL, NULL);
  errno = 0;
  // A negative length converts the terminating zero byte too.
  size_t length = len < 0 ? strlen(str) + 1 : (size_t)len;
  size_t count = minipal_get_length_utf8_to_utf16(str, length, flags);
  int err = errno;
  set_convert_error(gerror, err);
  if (items_written != nullptr) *items_written = err != 0 ? 0 : (long)count;
  if (count == 0) return nullptr;

  uint16_t* result = vexaeg_new(uint16_t, count + 1);
  size_t written = minipal_convert_utf8_to_utf16(str, length, result, count, flags);
  err = errno;
  result[written] = 0;
  if (items_written != nullptr) *items_written = err != 0 ? 0 : (long)written;
  if (err != 0) set_convert_error(gerror, err);
  return result;
}

}  // namespace

extern "C" {

uint16_t* vexaeg_g_utf8_to_utf16(const char* str, long len, long* items_read, long* items_written, GError** gerror) {
  (void)items_read;
  return utf8_to_utf16_alloc(str, len, items_written, gerror, MINIPAL_MB_ERR_INVALID_CHARS);
}

uint16_t* eg_wtf8_to_utf16(const char* str, long len, long* items_read, long* items_written, GError** gerror) {
  (void)items_read;
  return utf8_to_utf16_alloc(str, len, items_written, gerror, 0);
}

char* vexaeg_g_utf16_to_utf8(const uint16_t* str, long len, long* items_read, long* items_written, GError** gerror) {
  (void)items_read;
  vexaeg_g_return_val_if_fail(str != NULL, NULL);
  errno = 0;
  // A negative length stops before the first zero unit, which is not converted.
  size_t length = len < 0 ? vexaeg_utf16_len(str) : (size_t)len;
  size_t count = minipal_get_length_utf16_to_utf8(str, length, 0);
  int err = errno;
  set_convert_error(gerror, err);
  if (items_written != nullptr) *items_written = err != 0 ? 0 : (long)count;
  if (count == 0) return nullptr;

  char* result = static_cast<char*>(vexaeg_malloc(count + 1));
  size_t written = minipal_convert_utf16_to_utf8(str, length, result, count, 0);
  err = errno;
  result[written] = 0;
  if (items_written != nullptr) *items_written = err != 0 ? 0 : (long)written;
  if (err != 0) set_convert_error(gerror, err);
  return result;
}

// ---------------------------------------------------------------------------
// Validation and counting.
// ---------------------------------------------------------------------------

const unsigned char vexaeg_g_utf8_jump_table[256] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 00
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 20
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 40
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 60
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 80
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // A0
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,  // C0
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 1, 1,  // E0
};

bool vexaeg_g_utf8_validate_part(const unsigned char* inptr, size_t len) {
  if (len < 1 || len > 4) return false;
  // Continuation bytes are checked in order, so a zero byte inside the
  // sequence stops the check before anything after it is read.
  for (size_t i = 1; i < len; i++)
    if (inptr[i] < 0x80 || inptr[i] > 0xBF) return false;
  unsigned char lead = inptr[0];
  if (len == 4 && inptr[2] == 0xBF && (inptr[3] == 0xBE || inptr[3] == 0xBF) &&
      (inptr[1] == 0x8F || inptr[1] == 0x9F || inptr[1] == 0xAF || inptr[1] == 0xBF))
    return false;  // U+nFFFE and U+nFFFF of the supplementary planes
  if (len >= 2) {
    switch (lead) {
      case 0xE0:
        if (inptr[1] < 0xA0) return false;
        break;
      case 0xED:
        if (inptr[1] > 0x9F) return false;
        break;
      case 0xEF:
        if (len >= 3) {
          if (inptr[1] == 0xB7 && inptr[2] >= 0x90 && inptr[2] <= 0xAF) return false;  // U+FDD0-U+FDEF
          if (inptr[1] == 0xBF && (inptr[2] == 0xBE || inptr[2] == 0xBF)) return false;  // U+FFFE, U+FFFF
        }
        break;
      case 0xF0:
        if (inptr[1] < 0x90) return false;
        break;
      case 0xF4:
        if (inptr[1] > 0x8F) return false;
        break;
      default:
        break;
    }
  }
  if (lead >= 0x80 && lead < 0xC2) return false;
  if (lead > 0xF4) return false;
  return true;
}

bool vexaeg_g_utf8_validate(const char* str, ssize_t max_len, const char** end) {
  const auto* inptr = reinterpret_cast<const unsigned char*>(str);
  bool valid = true;
  if (max_len == 0) {
    valid = false;
  } else if (max_len < 0) {
    while (*inptr != 0) {
      size_t n = vexaeg_g_utf8_jump_table[*inptr];
      if (!vexaeg_g_utf8_validate_part(inptr, n)) {
        valid = false;
        break;
      }
      inptr += n;
    }
  } else {
    size_t left = (size_t)max_len;
    while (left > 0) {
      if (*inptr == 0) {
        valid = false;
        break;
      }
      size_t n = vexaeg_g_utf8_jump_table[*inptr];
      if (n > left) {
        // Checked on what is left, then refused whatever the check says.
        (void)vexaeg_g_utf8_validate_part(inptr, left);
        valid = false;
        break;
      }
      if (!vexaeg_g_utf8_validate_part(inptr, n)) {
        valid = false;
        break;
      }
      inptr += n;
      left -= n;
    }
  }
  if (end != nullptr) *end = reinterpret_cast<const char*>(inptr);
  return valid;
}

long vexaeg_g_utf8_strlen(const char* str, ssize_t max) {
  const auto* inptr = reinterpret_cast<const unsigned char*>(str);
  long count = 0;
  if (max == 0) return 0;
  if (max < 0) {
    // Steps by the jump table without validating, but a zero byte met inside
    // a sequence ends the text: the truncated sequence counts as one character.
    while (*inptr != 0) {
      size_t n = vexaeg_g_utf8_jump_table[*inptr];
      count++;
      size_t i = 1;
      while (i < n && inptr[i] != 0) i++;
      if (i < n) break;
      inptr += n;
    }
    return count;
  }
  size_t consumed = 0;
  while (count < max && consumed < (size_t)max && inptr[consumed] != 0) {
    consumed += vexaeg_g_utf8_jump_table[inptr[consumed]];
    if (consumed > (size_t)max) break;
    count++;
  }
  return count;
}

char* vexa_utf8_from_external(const char* text) {
  if (text == nullptr) return nullptr;
  if (!vexaeg_g_utf8_validate(text, -1, nullptr)) return nullptr;
  return static_cast<char*>(vexaeg_g_memdup(text, strlen(text) + 1));
}

}  // extern "C"
