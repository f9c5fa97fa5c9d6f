// CommonCrypto's SHA-1 (see commoncrypto.h), computed here rather than by
// libcrypto: the runtime hashes public keys into tokens with it, and a
// program that never needs the rest of CommonCrypto then does not load and
// relocate libcrypto at start-up. No heap, cannot fail.
#include "platform/commoncrypto.h"

#include <string.h>

namespace {

struct Sha1State {
  uint32_t h[5];
  uint64_t total;  // bytes hashed so far
  unsigned char block[CC_SHA1_BLOCK_BYTES];
  uint32_t used;  // bytes waiting in block
};
static_assert(sizeof(Sha1State) <= sizeof(CC_SHA1_CTX), "CC_SHA1_CTX must hold the SHA-1 state");
static_assert(alignof(Sha1State) <= alignof(CC_SHA1_CTX));

Sha1State* state_of(CC_SHA1_CTX* c) { return reinterpret_cast<Sha1State*>(c->opaque); }

uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

uint32_t load_be32(const unsigned char* p) {
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | (uint32_t)p[3];
}

void store_be32(unsigned char* p, uint32_t v) {
  p[0] = (unsigned char)(v >> 24);
  p[1] = (unsigned char)(v >> 16);
  p[2] = (unsigned char)(v >> 8);
  p[3] = (unsigned char)v;
}

void compress(uint32_t h[5], const unsigned char* block) {
  uint32_t w[80];
  for (int i = 0; i < 16; i++) w[i] = load_be32(block + 4 * i);
  for (int i = 16; i < 80; i++) w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
  uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
  for (int i = 0; i < 80; i++) {
    uint32_t f, k;
    if (i < 20) {
      f = (b & c) | (~b & d);
      k = 0x5a827999;
    } else if (i < 40) {
      f = b ^ c ^ d;
      k = 0x6ed9eba1;
    } else if (i < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8f1bbcdc;
    } else {
      f = b ^ c ^ d;
      k = 0xca62c1d6;
    }
    uint32_t t = rotl(a, 5) + f + e + k + w[i];
    e = d;
    d = c;
    c = rotl(b, 30);
    b = a;
    a = t;
  }
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
  h[4] += e;
}

}  // namespace

extern "C" int CC_SHA1_Init(CC_SHA1_CTX* c) {
  Sha1State* s = state_of(c);
  static constexpr uint32_t kInitial[5] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
  memcpy(s->h, kInitial, sizeof kInitial);
  s->total = 0;
  s->used = 0;
  return 1;
}

extern "C" int CC_SHA1_Update(CC_SHA1_CTX* c, const void* data, CC_LONG len) {
  Sha1State* s = state_of(c);
  const auto* p = static_cast<const unsigned char*>(data);
  s->total += len;
  while (len > 0) {
    uint32_t n = CC_SHA1_BLOCK_BYTES - s->used;
    if (n > len) n = len;
    memcpy(s->block + s->used, p, n);
    s->used += n;
    p += n;
    len -= n;
    if (s->used == CC_SHA1_BLOCK_BYTES) {
      compress(s->h, s->block);
      s->used = 0;
    }
  }
  return 1;
}

extern "C" int CC_SHA1_Final(unsigned char* md, CC_SHA1_CTX* c) {
  Sha1State* s = state_of(c);
  uint64_t bits = s->total * 8;
  // A one bit, zeros up to 56 bytes into a block, then the length in bits.
  static const unsigned char kPad[CC_SHA1_BLOCK_BYTES] = {0x80};
  uint32_t pad = s->used < 56 ? 56 - s->used : 120 - s->used;
  CC_SHA1_Update(c, kPad, pad);
  unsigned char length[8];
  store_be32(length, (uint32_t)(bits >> 32));
  store_be32(length + 4, (uint32_t)bits);
  CC_SHA1_Update(c, length, sizeof length);
  for (int i = 0; i < 5; i++) store_be32(md + 4 * i, s->h[i]);
  memset(s, 0, sizeof *s);
  return 1;
}

extern "C" unsigned char* CC_SHA1(const void* data, CC_LONG len, unsigned char* md) {
  CC_SHA1_CTX c;
  CC_SHA1_Init(&c);
  CC_SHA1_Update(&c, data, len);
  CC_SHA1_Final(md, &c);
  return md;
}
