// Keychain enumeration and certificate import over the Security stand-in.
// The passphrase of a PKCS#12 file goes to the import as it is; the stand-in
// wipes its own copy once the file is read.
#include "apple-crypto-native.h"

namespace {

// Runs one keychain query for a given item class. On 0 the caller owns the array in out, which is
// null when nothing matched, so the pointer must be tested as well as the result.
int32_t EnumerateKeychain(CFStringRef itemClass, CFArrayRef* out) {
  if (out == nullptr) return errSecParam;
  *out = nullptr;
  const void* keys[] = {kSecReturnRef, kSecMatchLimit, kSecClass};
  // Pairs up with keys by position. kSecMatchLimitAll matters twice: the default limit is one
  // item, and a single item would come back as a bare reference, not as the array the cast below
  // expects.
  const void* values[] = {kCFBooleanTrue, kSecMatchLimitAll, itemClass};
  CFDictionaryRef query = CFDictionaryCreate(nullptr, keys, values, 3, &kCFTypeDictionaryKeyCallBacks,
                                             &kCFTypeDictionaryValueCallBacks);
  if (query == nullptr) return errSecAllocate;
  CFTypeRef result = nullptr;
  OSStatus status = SecItemCopyMatching(query, &result);
  CFRelease(query);
  if (status == errSecSuccess) {
    *out = static_cast<CFArrayRef>(result);
    return 0;
  }
  if (result != nullptr) CFRelease(result);
  // Finding nothing is an empty result, not an error.
  return status == errSecItemNotFound ? 0 : status;
}

}  // namespace

PALEXPORT int32_t AppleCryptoNative_SecKeychainEnumerateCerts(CFArrayRef* certificates) {
  return EnumerateKeychain(kSecClassCertificate, certificates);
}

PALEXPORT int32_t AppleCryptoNative_SecKeychainEnumerateIdentities(CFArrayRef* identities) {
  return EnumerateKeychain(kSecClassIdentity, identities);
}

// Type 1 is read as a single certificate and type 3 as PKCS#12, which fills identity and leaves
// certificate null. Whatever is returned through either pointer is owned by the caller.
PALEXPORT int32_t AppleCryptoNative_X509ImportCertificate(const uint8_t* bytes, int32_t length, int32_t contentType,
                                                          CFStringRef passphrase, SecCertificateRef* certificate,
                                                          SecIdentityRef* identity) {
  if (certificate != nullptr) *certificate = nullptr;
  if (identity != nullptr) *identity = nullptr;
  if (contentType != 1 && contentType != 3) return errSecUnknownFormat;
  if (certificate == nullptr || identity == nullptr || bytes == nullptr || length < 0) return errSecParam;
  // Borrows the caller's bytes without copying; kCFAllocatorNull keeps the release below from
  // trying to free them.
  CFDataRef data = CFDataCreateWithBytesNoCopy(nullptr, bytes, length, kCFAllocatorNull);
  if (data == nullptr) return errSecAllocate;
  OSStatus status = errSecSuccess;
  if (contentType == 1) {
    *certificate = SecCertificateCreateWithData(nullptr, data);
    if (*certificate == nullptr) status = errSecUnknownFormat;
  } else {
    const void* keys[] = {kSecImportExportPassphrase};
    const void* values[] = {passphrase};
    // Without a passphrase the dictionary is empty, because the kCFType callbacks retain their
    // values and must not be given a null.
    CFDictionaryRef options =
        passphrase ? CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks,
                                        &kCFTypeDictionaryValueCallBacks)
                   : CFDictionaryCreate(nullptr, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                        &kCFTypeDictionaryValueCallBacks);
    CFArrayRef items = nullptr;
    status = options ? SecPKCS12Import(data, options, &items) : errSecAllocate;
    // Only the first item is used. A file with no items, or none with an identity there, still
    // returns success with identity null.
    if (status == errSecSuccess && CFArrayGetCount(items) > 0) {
      auto first = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(items, 0));
      CFTypeRef found = CFDictionaryGetValue(first, kSecImportItemIdentity);
      // The identity is borrowed from items, so it needs its own reference before items is
      // released.
      if (found != nullptr) *identity = static_cast<SecIdentityRef>(CFRetain(found));
    }
    if (items != nullptr) CFRelease(items);
    if (options != nullptr) CFRelease(options);
  }
  CFRelease(data);
  return status;
}
