// Certificate and identity entry points over the Security stand-in. Every
// out-value is cleared before any work, so a failure never leaves a stale
// reference behind.
#include "apple-crypto-native.h"

// Sorts handles into certificates and identities and reads keys, raw data and summaries out of
// them, mostly by passing the call on to the Security functions. The references given out come
// from CFRetain or from Copy calls, so under Core Foundation's ownership rule the caller releases
// them. Return conventions differ by entry point, and the two identity copies simply pass back the
// status of the call beneath.
PALEXPORT int32_t AppleCryptoNative_X509DemuxAndRetainHandle(CFTypeRef handle, SecCertificateRef* certificate,
                                                             SecIdentityRef* identity) {
  if (certificate != nullptr) *certificate = nullptr;
  if (identity == nullptr) return -1;
  *identity = nullptr;
  if (handle == nullptr || certificate == nullptr) return -1;
  CFTypeID type = CFGetTypeID(handle);
  // The type id decides which single output is filled; a handle of another type gives 0 with both
  // outputs null.
  if (type == SecIdentityGetTypeID()) {
    *identity = static_cast<SecIdentityRef>(CFRetain(handle));
    return 1;
  }
  if (type == SecCertificateGetTypeID()) {
    *certificate = static_cast<SecCertificateRef>(CFRetain(handle));
    return 1;
  }
  return 0;
}

PALEXPORT int32_t AppleCryptoNative_X509GetPublicKey(SecCertificateRef certificate, SecKeyRef* key) {
  if (key == nullptr) return -4;
  *key = nullptr;
  if (certificate == nullptr) return -4;
  *key = SecCertificateCopyKey(certificate);
  return 1;
}

PALEXPORT int32_t AppleCryptoNative_X509GetContentType(const uint8_t* bytes, int32_t length) {
  if (bytes == nullptr || length < 0) return 0;
  // The data object borrows the caller's bytes: with kCFAllocatorNull as the deallocator,
  // releasing it does not free them.
  CFDataRef data = CFDataCreateWithBytesNoCopy(nullptr, bytes, length, kCFAllocatorNull);
  if (data == nullptr) return 0;
  SecCertificateRef certificate = SecCertificateCreateWithData(nullptr, data);
  // Dropped before the result is checked, so success and failure both release it.
  CFRelease(data);
  if (certificate == nullptr) return 0;
  CFRelease(certificate);
  return 1;
}

PALEXPORT int32_t AppleCryptoNative_X509CopyCertFromIdentity(SecIdentityRef identity, SecCertificateRef* certificate) {
  if (certificate != nullptr) *certificate = nullptr;
  return SecIdentityCopyCertificate(identity, certificate);
}

PALEXPORT int32_t AppleCryptoNative_X509CopyPrivateKeyFromIdentity(SecIdentityRef identity, SecKeyRef* key) {
  if (key != nullptr) *key = nullptr;
  return SecIdentityCopyPrivateKey(identity, key);
}

PALEXPORT int32_t AppleCryptoNative_X509GetRawData(SecCertificateRef certificate, CFDataRef* data, int32_t* status) {
  if (certificate == nullptr || data == nullptr || status == nullptr) {
    if (data != nullptr) *data = nullptr;
    if (status != nullptr) *status = 0;
    return -1;
  }
  *data = SecCertificateCopyData(certificate);
  *status = *data == nullptr ? errSecParam : 0;
  // A failed copy gives 0 with errSecParam in status, while bad arguments give -1 with status 0,
  // so the return value has to be read first.
  return *data != nullptr ? 1 : 0;
}

PALEXPORT int32_t AppleCryptoNative_X509GetSubjectSummary(SecCertificateRef certificate, CFStringRef* summary) {
  if (summary == nullptr) return -1;
  *summary = nullptr;
  if (certificate == nullptr) return -1;
  *summary = SecCertificateCopySubjectSummary(certificate);
  return *summary != nullptr ? 1 : 0;
}
