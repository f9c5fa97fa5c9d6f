// CommonCrypto SHA-1 over libcrypto (see commoncrypto.h). The context lives
// in the caller's CC_SHA1_CTX; libcrypto's low-level SHA-1 interface is used
// because it needs no heap allocation and cannot fail.
#define OPENSSL_SUPPRESS_DEPRECATED 1
#include "platform/commoncrypto.h"

#include <openssl/sha.h>

static_assert(sizeof(SHA_CTX) <= sizeof(CC_SHA1_CTX), "CC_SHA1_CTX must hold a SHA_CTX");
static_assert(CC_SHA1_DIGEST_LENGTH == SHA_DIGEST_LENGTH);

extern "C" int CC_SHA1_Init(CC_SHA1_CTX* c) { return SHA1_Init(reinterpret_cast<SHA_CTX*>(c)); }

extern "C" int CC_SHA1_Update(CC_SHA1_CTX* c, const void* data, CC_LONG len) {
  return SHA1_Update(reinterpret_cast<SHA_CTX*>(c), data, len);
}

extern "C" int CC_SHA1_Final(unsigned char* md, CC_SHA1_CTX* c) {
  return SHA1_Final(md, reinterpret_cast<SHA_CTX*>(c));
}

extern "C" unsigned char* CC_SHA1(const void* data, CC_LONG len, unsigned char* md) {
  CC_SHA1_CTX c;
  CC_SHA1_Init(&c);
  CC_SHA1_Update(&c, data, len);
  CC_SHA1_Final(md, &c);
  return md;
}
