/*
 * Folds an array of words and a seed into one 32-bit hash. Three running values take in three
 * words a round through mix, and final_mix scrambles them after the last one to three words.
 */
#include "utils/lookup3-hash.h"

namespace {

// k must be 1 to 31; 0 would shift by 32, which is undefined.
constexpr uint32_t rot(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

inline void mix(uint32_t& a, uint32_t& b, uint32_t& c) {
  a -= c; a ^= rot(c, 4);  c += b;
  b -= a; b ^= rot(a, 6);  a += c;
  c -= b; c ^= rot(b, 8);  b += a;
  a -= c; a ^= rot(c, 16); c += b;
  b -= a; b ^= rot(a, 19); a += c;
  c -= b; c ^= rot(b, 4);  b += a;
}

inline void final_mix(uint32_t& a, uint32_t& b, uint32_t& c) {
  c ^= b; c -= rot(b, 14);
  a ^= c; a -= rot(c, 11);
  b ^= a; b -= rot(a, 25);
  c ^= b; c -= rot(b, 16);
  a ^= c; a -= rot(c, 4);
  b ^= a; b -= rot(a, 14);
  c ^= b; c -= rot(b, 24);
}

}  // namespace

extern "C" uint32_t vexa_lookup3_hashword(const uint32_t* k, size_t length, uint32_t initval) {
  uint32_t a, b, c;
  a = b = c = 0xdeadbeefu + ((uint32_t)length << 2) + initval;
  // Stops at three so that final_mix gets the last words: length 6 runs one round and leaves 3.
  while (length > 3) {
    a += k[0];
    b += k[1];
    c += k[2];
    mix(a, b, c);
    length -= 3;
    k += 3;
  }
  switch (length) {
    case 3:
      c += k[2];
      [[fallthrough]];
    case 2:
      b += k[1];
      [[fallthrough]];
    case 1:
      a += k[0];
      final_mix(a, b, c);
      break;
    // Only an empty array gets here; its hash is the unmixed start value.
    default:
      break;
  }
  return c;
}
