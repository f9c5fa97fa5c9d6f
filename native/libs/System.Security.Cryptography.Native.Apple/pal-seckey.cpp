// Key entry points over the SecKey stand-in: generation, import and export
// of the external representation, sizes and error texts. Key bytes from the
// caller are copied into a buffer that is wiped when released, so no key
// object or temporary ever points into the caller's memory.
#include "apple-crypto-native.h"

#include <memory>

namespace {

using CFHolder = std::unique_ptr<const void, CFReleaser>;

// Returns 1 on success, -2 when the private key cannot be generated, with the reason left to
// error, and -108 when the number or dictionary cannot be made. Callers run start_generation
// first, so both keys are null on failure.
int32_t generate_key_pair(CFStringRef type, int32_t bits, SecKeyRef* publicKey, SecKeyRef* privateKey,
                          CFErrorRef* error) {
  CFHolder size(CFNumberCreate(nullptr, kCFNumberSInt32Type, &bits));
  if (!size) return -108;
  const void* keys[] = {kSecAttrKeyType, kSecAttrKeySizeInBits, kSecUseDataProtectionKeychain};
  const void* values[] = {type, size.get(), kCFBooleanTrue};
  // The dictionary takes its own reference to the size, and both holders drop theirs on every
  // return path.
  CFHolder attributes(CFDictionaryCreate(nullptr, keys, values, 3, &kCFTypeDictionaryKeyCallBacks,
                                         &kCFTypeDictionaryValueCallBacks));
  if (!attributes) return -108;
  *privateKey = SecKeyCreateRandomKey(static_cast<CFDictionaryRef>(attributes.get()), error);
  if (*privateKey == nullptr) return -2;
  *publicKey = SecKeyCopyPublicKey(*privateKey);
  return 1;
}

// What both generators do first: clear the outs, check the pointers.
bool start_generation(SecKeyRef* publicKey, SecKeyRef* privateKey, CFErrorRef* error) {
  // Cleared before the private key pointer is tested, so a refused call still leaves null in
  // whichever key pointer was supplied.
  if (publicKey != nullptr) *publicKey = nullptr;
  if (privateKey == nullptr) return false;
  *privateKey = nullptr;
  return publicKey != nullptr && error != nullptr;
}

}  // namespace

PALEXPORT int32_t AppleCryptoNative_EccGenerateKey(int32_t keySizeInBits, SecKeyRef* publicKey,
                                                   SecKeyRef* privateKey, CFErrorRef* error) {
  if (!start_generation(publicKey, privateKey, error)) return -1;
  // The EC size goes on to the key generator unchecked by this function, while the RSA call below
  // tests a range first.
  return generate_key_pair(kSecAttrKeyTypeECSECPrimeRandom, keySizeInBits, publicKey, privateKey, error);
}

PALEXPORT int32_t AppleCryptoNative_RsaGenerateKey(int32_t keySizeInBits, SecKeyRef* publicKey,
                                                   SecKeyRef* privateKey, CFErrorRef* error) {
  if (!start_generation(publicKey, privateKey, error)) return -1;
  // Both ends are allowed: 384 and 16384 pass, 383 gives -2. That return happens before any SecKey
  // call, so no error object is made for it.
  if (keySizeInBits < 384 || keySizeInBits > 16384) return -2;
  return generate_key_pair(kSecAttrKeyTypeRSA, keySizeInBits, publicKey, privateKey, error);
}

// Returns 0 for anything but the three NIST prime curve sizes, which also filters out other key
// types: an RSA key of 2048 bits gives 0. The largest curve is 521 bits, not 512.
PALEXPORT int32_t AppleCryptoNative_EccGetKeySizeInBits(SecKeyRef key) {
  if (key == nullptr) return 0;
  CFHolder attributes(SecKeyCopyAttributes(key));
  if (!attributes) return 0;
  int64_t bits = vexa_cf_dictionary_get_int(static_cast<CFDictionaryRef>(attributes.get()), kSecAttrKeySizeInBits, 0);
  return bits == 256 || bits == 384 || bits == 521 ? static_cast<int32_t>(bits) : 0;
}

// Any keyType other than PAL_KeyTypeEC is treated as RSA, and any nonzero isPublic as public.
// error may be null here, unlike in the export call. On 1 the caller owns the key.
PALEXPORT int32_t AppleCryptoNative_SecKeyCreateWithData(const uint8_t* bytes, int32_t length, int32_t keyType,
                                                         int32_t isPublic, SecKeyRef* key, CFErrorRef* error) {
  if (key != nullptr) *key = nullptr;
  if (error != nullptr) *error = nullptr;
  // Empty input passes this check, even with a null pointer, and is left for the import to judge.
  if (key == nullptr || length < 0 || (bytes == nullptr && length > 0)) return -1;
  const void* keys[] = {kSecAttrKeyType, kSecAttrKeyClass};
  const void* values[] = {keyType == PAL_KeyTypeEC ? kSecAttrKeyTypeECSECPrimeRandom : kSecAttrKeyTypeRSA,
                          isPublic ? kSecAttrKeyClassPublic : kSecAttrKeyClassPrivate};
  CFHolder attributes(CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks,
                                         &kCFTypeDictionaryValueCallBacks));
  if (!attributes) return -4;
  CFHolder data(vexa_cf_data_create_sensitive(bytes, static_cast<size_t>(length)));
  *key = SecKeyCreateWithData(static_cast<CFDataRef>(data.get()), static_cast<CFDictionaryRef>(attributes.get()),
                              error);
  return *key != nullptr ? 1 : -2;
}

// Both pointers are required, and neither is written when one is missing. The caller releases the
// data or the error it gets back. For a private key the data holds the secret key itself, so it
// has to be handled accordingly.
PALEXPORT int32_t AppleCryptoNative_SecKeyCopyExternalRepresentation(SecKeyRef key, CFDataRef* data,
                                                                     CFErrorRef* error) {
  if (data == nullptr || error == nullptr) return -1;
  *data = nullptr;
  *error = nullptr;
  *data = SecKeyCopyExternalRepresentation(key, error);
  return *data != nullptr ? 1 : -2;
}

// The returned key carries a reference that the caller must release.
PALEXPORT SecKeyRef AppleCryptoNative_SecKeyCopyPublicKey(SecKeyRef key) { return SecKeyCopyPublicKey(key); }

// For RSA the block size is the modulus size, so a 2048-bit key gives 256. A null key gives 0.
PALEXPORT uint64_t AppleCryptoNative_SecKeyGetSimpleKeySizeInBytes(SecKeyRef key) {
  return key ? SecKeyGetBlockSize(key) : 0;
}

// The string is a new reference that the caller releases.
PALEXPORT CFStringRef AppleCryptoNative_SecCopyErrorMessageString(int32_t osStatus) {
  return SecCopyErrorMessageString(osStatus, nullptr);
}
