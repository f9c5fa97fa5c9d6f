// Stand-in for CommonCrypto's SHA-1 digest, over OpenSSL's libcrypto.
#pragma once

#include <stdint.h>

#define CC_SHA1_DIGEST_LENGTH 20
#define CC_SHA1_BLOCK_BYTES 64

typedef uint32_t CC_LONG;

// Opaque to callers; large enough for the libcrypto context it wraps.
typedef struct CC_SHA1state_st {
  alignas(8) unsigned char opaque[128];
} CC_SHA1_CTX;

extern "C" {
int CC_SHA1_Init(CC_SHA1_CTX* c);
int CC_SHA1_Update(CC_SHA1_CTX* c, const void* data, CC_LONG len);
int CC_SHA1_Final(unsigned char* md, CC_SHA1_CTX* c);
unsigned char* CC_SHA1(const void* data, CC_LONG len, unsigned char* md);
}
