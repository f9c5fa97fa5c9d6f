// HMAC entry points over the CommonCrypto stand-in. The key is handed to the
// MAC state at Init and not kept anywhere else; the state is wiped on free.
// Negative lengths are refused (0, the HMAC calls' failure value).
#include "apple-crypto-native.h"

#include "platform/cleanse.h"

// Computes HMACs in one call or through a context that the caller creates, keys, feeds, finishes
// and frees. Create only picks the algorithm and leaves the state zeroed. Init must follow,
// because Update (for nonempty data) and Final take a null state pointer to mean that no key was
// set and return 0. The library's results are narrowed to 1 or 0; the one-shot call also uses -1
// for refused arguments.
struct HmacContext {
  CCHmacAlgorithm algorithm;
  CCHmacContext state;
};

// Success is reported apart from the value because CommonCrypto's kCCHmacAlgSHA1 is 0, so 0 could
// not mean unsupported as it does for digests. On false, out is left unwritten.
static bool platform_hmac(int32_t algorithm, CCHmacAlgorithm* out) {
  switch (algorithm) {
    case PAL_MD5: *out = kCCHmacAlgMD5; return true;
    case PAL_SHA1: *out = kCCHmacAlgSHA1; return true;
    case PAL_SHA256: *out = kCCHmacAlgSHA256; return true;
    case PAL_SHA384: *out = kCCHmacAlgSHA384; return true;
    case PAL_SHA512: *out = kCCHmacAlgSHA512; return true;
    default: return false;
  }
}

PALEXPORT HmacContext* AppleCryptoNative_HmacCreate(int32_t algorithm, int32_t* macSize) {
  if (macSize == nullptr) return nullptr;
  CCHmacAlgorithm platform;
  if (!platform_hmac(algorithm, &platform)) {
    *macSize = -1;
    return nullptr;
  }
  *macSize = static_cast<int32_t>(CCHmacGetOutputSize(platform));
  return new HmacContext{platform, {}};
}

PALEXPORT int32_t AppleCryptoNative_HmacInit(HmacContext* context, const uint8_t* key, int32_t keyLength) {
  // An empty key is accepted, and only then may the key pointer be null.
  if (context == nullptr || keyLength < 0 || (key == nullptr && keyLength > 0)) return 0;
  return CCHmacInit(&context->state, context->algorithm, key, static_cast<size_t>(keyLength)) == 1 ? 1 : 0;
}

PALEXPORT int32_t AppleCryptoNative_HmacUpdate(HmacContext* context, const uint8_t* data, int32_t length) {
  if (length == 0) return 1;
  if (context == nullptr || data == nullptr || length < 0 || context->state.state == nullptr) return 0;
  return CCHmacUpdate(&context->state, data, static_cast<size_t>(length)) == 1 ? 1 : 0;
}

// No output length is passed, so the buffer must hold the macSize bytes that Create reported.
PALEXPORT int32_t AppleCryptoNative_HmacFinal(HmacContext* context, uint8_t* output) {
  if (context == nullptr || output == nullptr || context->state.state == nullptr) return 0;
  return CCHmacFinal(&context->state, output) == 1 ? 1 : 0;
}

PALEXPORT int32_t AppleCryptoNative_HmacOneShot(int32_t algorithm, const uint8_t* key, int32_t keyLength,
                                                const uint8_t* data, int32_t dataLength, uint8_t* output,
                                                int32_t outputLength, int32_t* macSize) {
  if (output == nullptr || macSize == nullptr || outputLength <= 0) return -1;
  CCHmacAlgorithm platform;
  if (!platform_hmac(algorithm, &platform)) {
    *macSize = -1;
    return -1;
  }
  *macSize = static_cast<int32_t>(CCHmacGetOutputSize(platform));
  if (outputLength < *macSize) return -1;
  if (keyLength < 0 || dataLength < 0 || (key == nullptr && keyLength > 0) || (data == nullptr && dataLength > 0))
    return -1;
  return CCHmac(platform, key, static_cast<size_t>(keyLength), data, static_cast<size_t>(dataLength), output) == 1
             ? 1
             : 0;
}

PALEXPORT void AppleCryptoNative_HmacFree(HmacContext* context) {
  if (context == nullptr) return;
  // The release has to come first, since the wipe clears the state pointer along with the rest.
  CCHmacRelease(&context->state);
  vexa_cleanse(context, sizeof *context);
  delete context;
}
