// Digest entry points over the CommonCrypto stand-in. Lengths arrive as
// signed 32-bit values and a negative one is refused before it could turn
// into a huge size.
#include "apple-crypto-native.h"

#include "platform/cleanse.h"

// Computes MD5 and SHA digests, either in one call or through a heap-allocated context. Create
// maps the caller's algorithm to the platform's and initialises the state, Update feeds it, and
// Final writes the hash and then resets the state, so the same context can take a new message. A
// context belongs to the caller until it goes to Free. Update and Final pass on the library's
// result, or return -1 for refused arguments.
struct DigestContext {
  int32_t algorithm;
  int32_t hashSize;
  CCDigestCtx state;
};

// 0 stands for an unsupported algorithm; Create, Reset and OneShot test for it before going on.
static CCDigestAlgorithm platform_digest(int32_t algorithm) {
  switch (algorithm) {
    case PAL_MD5: return kCCDigestMD5;
    case PAL_SHA1: return kCCDigestSHA1;
    case PAL_SHA256: return kCCDigestSHA256;
    case PAL_SHA384: return kCCDigestSHA384;
    case PAL_SHA512: return kCCDigestSHA512;
    default: return 0;
  }
}

PALEXPORT DigestContext* AppleCryptoNative_DigestCreate(int32_t algorithm, int32_t* hashSize) {
  if (hashSize == nullptr) return nullptr;
  CCDigestAlgorithm platform = platform_digest(algorithm);
  if (platform == 0) {
    *hashSize = -1;
    return nullptr;
  }
  auto* context = new DigestContext{algorithm, 0, {}};
  if (CCDigestInit(platform, &context->state) != 1) {
    delete context;
    return nullptr;
  }
  context->hashSize = *hashSize = static_cast<int32_t>(CCDigestGetOutputSize(platform));
  return context;
}

PALEXPORT int32_t AppleCryptoNative_DigestUpdate(DigestContext* context, const uint8_t* data, int32_t length) {
  // Zero length succeeds before the pointers are looked at, so an empty chunk may come with null
  // data.
  if (length == 0) return 1;
  if (context == nullptr || data == nullptr || length < 0) return -1;
  return CCDigestUpdate(&context->state, data, static_cast<size_t>(length));
}

PALEXPORT int32_t AppleCryptoNative_DigestFinal(DigestContext* context, uint8_t* output, int32_t outputLength) {
  if (context == nullptr || output == nullptr || outputLength < context->hashSize) return -1;
  int32_t result = CCDigestFinal(&context->state, output);
  if (result != 1) return result;
  return CCDigestReset(&context->state);
}

PALEXPORT int32_t AppleCryptoNative_DigestReset(DigestContext* context) {
  if (context == nullptr) return -1;
  if (platform_digest(context->algorithm) == 0) return -2;
  return CCDigestReset(&context->state);
}

PALEXPORT int32_t AppleCryptoNative_DigestOneShot(int32_t algorithm, const uint8_t* data, int32_t length,
                                                  uint8_t* output, int32_t outputLength, int32_t* hashSize) {
  if (output == nullptr || hashSize == nullptr || outputLength <= 0) return -1;
  CCDigestAlgorithm platform = platform_digest(algorithm);
  if (platform == 0) return -1;
  *hashSize = static_cast<int32_t>(CCDigestGetOutputSize(platform));
  // The size is already stored here, so a short buffer returns -1 but still tells the caller what
  // is needed: SHA-256 into 20 bytes leaves 32 in hashSize.
  if (outputLength < *hashSize || length < 0 || (data == nullptr && length > 0)) return -1;
  return CCDigest(platform, data, static_cast<size_t>(length), output) == 1 ? 1 : 0;
}

PALEXPORT void AppleCryptoNative_DigestFree(DigestContext* context) {
  if (context == nullptr) return;
  CCDigestRelease(&context->state);
  // The wipe follows the release, which still works on the state, and precedes the delete, after
  // which the memory is no longer ours.
  vexa_cleanse(context, sizeof *context);
  delete context;
}
