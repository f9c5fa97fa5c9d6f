// Symmetric cipher entry points: CommonCrypto's numbers pass through to the
// cryptor stand-in unchanged.
#include "apple-crypto-native.h"

// Creates, feeds, resets and frees block or stream cryptors, and fills buffers with random bytes.
// The caller creates a cryptor with a key and, outside ECB mode, an IV, passes data through
// Update, and finally releases it with Free. The calls that return a result give 1 for success, 0
// when the library fails, with its status in ccStatus, and -1 when arguments are refused before
// the library is reached.
PALEXPORT int32_t AppleCryptoNative_CryptorCreate(int32_t operation, int32_t algorithm, int32_t chainingMode,
                                                  int32_t padding, const uint8_t* key, int32_t keyLength,
                                                  const uint8_t* iv, int32_t options, CCCryptorRef* cryptor,
                                                  int32_t* ccStatus) {
  if (ccStatus == nullptr) return -1;
  *ccStatus = 0;
  if (key == nullptr || keyLength <= 0 || cryptor == nullptr || (iv == nullptr && chainingMode != kCCModeECB))
    return -1;
  *ccStatus = CCCryptorCreateWithMode(static_cast<CCOperation>(operation), static_cast<CCMode>(chainingMode),
                                      static_cast<CCAlgorithm>(algorithm), static_cast<CCPadding>(padding), iv, key,
                                      static_cast<size_t>(keyLength), nullptr, 0, 0,
                                      static_cast<CCModeOptions>(options), cryptor);
  return *ccStatus == kCCSuccess ? 1 : 0;
}

PALEXPORT int32_t AppleCryptoNative_CryptorUpdate(CCCryptorRef cryptor, const uint8_t* input, int32_t inputLength,
                                                  uint8_t* output, int32_t outputLength, int32_t* bytesWritten,
                                                  int32_t* ccStatus) {
  if (ccStatus == nullptr) return -1;
  *ccStatus = 0;
  // The output must be at least as long as the input: 32 bytes in need room for 32 or more.
  if (input == nullptr || output == nullptr || inputLength < 0 || outputLength < inputLength ||
      bytesWritten == nullptr)
    return -1;
  // Can differ from the input length, since a block mode holds back an incomplete block until the
  // rest of it arrives.
  size_t moved = 0;
  *ccStatus = CCCryptorUpdate(cryptor, input, static_cast<size_t>(inputLength), output,
                              static_cast<size_t>(outputLength), &moved);
  *bytesWritten = static_cast<int32_t>(moved);
  return *ccStatus == kCCSuccess ? 1 : 0;
}

PALEXPORT int32_t AppleCryptoNative_CryptorReset(CCCryptorRef cryptor, const uint8_t* iv, int32_t* ccStatus) {
  if (ccStatus == nullptr) return -1;
  *ccStatus = 0;
  if (cryptor == nullptr) return -1;
  // A null IV is a successful no-op: the cryptor is not touched and keeps its current chaining
  // state.
  if (iv == nullptr) return 1;
  *ccStatus = CCCryptorReset(cryptor, iv);
  return *ccStatus == kCCSuccess ? 1 : 0;
}

PALEXPORT void AppleCryptoNative_CryptorFree(CCCryptorRef cryptor) {
  if (cryptor != nullptr) CCCryptorRelease(cryptor);
}

PALEXPORT int32_t AppleCryptoNative_GetRandomBytes(uint8_t* buffer, int32_t count, int32_t* ccStatus) {
  // A count of 0 is accepted. On refusal ccStatus is left as it was.
  if (buffer == nullptr || ccStatus == nullptr || count < 0) return -1;
  *ccStatus = CCRandomGenerateBytes(buffer, static_cast<size_t>(count));
  return *ccStatus == kCCSuccess ? 1 : 0;
}
