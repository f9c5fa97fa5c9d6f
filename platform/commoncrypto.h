// Stand-in for CommonCrypto over OpenSSL's libcrypto: the SHA-1 calls, the
// digest, HMAC and cryptor objects and random bytes. Algorithm, mode and
// status numbers are CommonCrypto's own (callers pass them through); each is
// mapped onto an OpenSSL algorithm fetched once per process.
#pragma once

#include <stddef.h>
#include <stdint.h>

#define CC_SHA1_DIGEST_LENGTH 20
#define CC_SHA1_BLOCK_BYTES 64

typedef uint32_t CC_LONG;

// Opaque to callers; large enough for the libcrypto context it wraps.
typedef struct CC_SHA1state_st {
  alignas(8) unsigned char opaque[128];
} CC_SHA1_CTX;

typedef int32_t CCCryptorStatus;
typedef int32_t CCRNGStatus;
enum : CCCryptorStatus {
  kCCSuccess = 0,
  kCCParamError = -4300,
  kCCBufferTooSmall = -4301,
  kCCMemoryFailure = -4302,
  kCCAlignmentError = -4303,
  kCCDecodeError = -4304,
  kCCUnimplemented = -4305,
  kCCRNGFailure = -4307,
  kCCKeySizeError = -4310,
};

typedef uint32_t CCOperation;
enum : CCOperation { kCCEncrypt = 0, kCCDecrypt = 1 };

typedef uint32_t CCAlgorithm;
enum : CCAlgorithm {
  kCCAlgorithmAES = 0,
  kCCAlgorithmDES = 1,
  kCCAlgorithm3DES = 2,
  kCCAlgorithmCAST = 3,
  kCCAlgorithmRC4 = 4,
  kCCAlgorithmRC2 = 5,
  kCCAlgorithmBlowfish = 6,
};

typedef uint32_t CCMode;
enum : CCMode {
  kCCModeECB = 1,
  kCCModeCBC = 2,
  kCCModeCFB = 3,
  kCCModeCTR = 4,
  kCCModeOFB = 7,
  kCCModeRC4 = 9,
  kCCModeCFB8 = 10,
};

typedef uint32_t CCPadding;
enum : CCPadding { ccNoPadding = 0, ccPKCS7Padding = 1 };

typedef uint32_t CCModeOptions;
enum : CCModeOptions { kCCModeOptionCTR_BE = 2 };

typedef uint32_t CCHmacAlgorithm;
enum : CCHmacAlgorithm {
  kCCHmacAlgSHA1 = 0,
  kCCHmacAlgMD5 = 1,
  kCCHmacAlgSHA256 = 2,
  kCCHmacAlgSHA384 = 3,
  kCCHmacAlgSHA512 = 4,
  kCCHmacAlgSHA224 = 5,
};

typedef uint32_t CCDigestAlgorithm;
enum : CCDigestAlgorithm {
  kCCDigestMD5 = 3,
  kCCDigestSHA1 = 8,
  kCCDigestSHA256 = 10,
  kCCDigestSHA384 = 11,
  kCCDigestSHA512 = 12,
};

// A digest's running state, held by the caller: start from CCDigestInit and
// end with CCDigestRelease (the state owns libcrypto memory).
typedef struct {
  void* state;
  const void* algorithm;
  int stale;
} CCDigestCtx;
typedef CCDigestCtx* CCDigestRef;
typedef struct CCCryptorState* CCCryptorRef;

// The HMAC state. Unlike the platform's plain-memory context it owns
// libcrypto state: start from a zeroed context and end with CCHmacRelease.
typedef struct {
  void* state;
  CCHmacAlgorithm algorithm;
} CCHmacContext;

extern "C" {
int CC_SHA1_Init(CC_SHA1_CTX* c);
int CC_SHA1_Update(CC_SHA1_CTX* c, const void* data, CC_LONG len);
int CC_SHA1_Final(unsigned char* md, CC_SHA1_CTX* c);
unsigned char* CC_SHA1(const void* data, CC_LONG len, unsigned char* md);

// Digests; 1 on success, as the CC_SHA family; 0 for an unknown algorithm.
int CCDigestInit(CCDigestAlgorithm algorithm, CCDigestRef digest);
size_t CCDigestGetOutputSize(CCDigestAlgorithm algorithm);  // 0 when unknown
int CCDigestUpdate(CCDigestRef digest, const void* data, size_t length);
int CCDigestFinal(CCDigestRef digest, uint8_t* out);
int CCDigestReset(CCDigestRef digest);
void CCDigestRelease(CCDigestRef digest);  // wipes the running state
int CCDigest(CCDigestAlgorithm algorithm, const void* data, size_t length, uint8_t* out);

size_t CCHmacGetOutputSize(CCHmacAlgorithm algorithm);  // 0 when unknown
// Starts (or restarts) a MAC with a key; 1 on success, 0 on failure.
int CCHmacInit(CCHmacContext* context, CCHmacAlgorithm algorithm, const void* key, size_t keyLength);
int CCHmacUpdate(CCHmacContext* context, const void* data, size_t dataLength);
int CCHmacFinal(CCHmacContext* context, void* macOut);
void CCHmacRelease(CCHmacContext* context);  // wipes and frees the state
int CCHmac(CCHmacAlgorithm algorithm, const void* key, size_t keyLength, const void* data, size_t dataLength,
           void* macOut);

CCCryptorStatus CCCryptorCreateWithMode(CCOperation op, CCMode mode, CCAlgorithm alg, CCPadding padding,
                                        const void* iv, const void* key, size_t keyLength, const void* tweak,
                                        size_t tweakLength, int numRounds, CCModeOptions options,
                                        CCCryptorRef* cryptorRef);
CCCryptorStatus CCCryptorUpdate(CCCryptorRef cryptor, const void* dataIn, size_t dataInLength, void* dataOut,
                                size_t dataOutAvailable, size_t* dataOutMoved);
CCCryptorStatus CCCryptorReset(CCCryptorRef cryptor, const void* iv);
CCCryptorStatus CCCryptorRelease(CCCryptorRef cryptor);

CCRNGStatus CCRandomGenerateBytes(void* bytes, size_t count);
}

typedef struct ossl_lib_ctx_st OSSL_LIB_CTX;
// A libcrypto library context with the default and the legacy providers
// (DES, RC2, RC4, CAST, Blowfish), made once; the process's default context
// is left as configured.
OSSL_LIB_CTX* vexa_crypto_legacy_library();
