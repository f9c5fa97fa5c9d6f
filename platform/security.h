// Stand-in for the Security framework over OpenSSL 3: keys (SecKey over
// EVP_PKEY), certificates and identities (over X509), policies, trust
// evaluation (over X509_STORE_CTX), an in-memory keychain and PKCS#12 import.
// Every object is a Core Foundation stand-in object (CFRetain, CFRelease,
// CFGetTypeID apply). Statuses are the platform's OSStatus numbers.
#pragma once

#include "platform/core-foundation.h"

typedef int32_t OSStatus;
typedef const struct SecKeyObject* SecKeyRef;
typedef const struct SecCertificateObject* SecCertificateRef;
typedef const struct SecIdentityObject* SecIdentityRef;
typedef const struct SecPolicyObject* SecPolicyRef;
typedef struct SecTrustObject* SecTrustRef;

enum : OSStatus {
  errSecSuccess = 0,
  errSecUnimplemented = -4,
  errSecParam = -50,
  errSecAllocate = -108,
  errSecNotAvailable = -25291,
  errSecAuthFailed = -25293,
  errSecItemNotFound = -25300,
  errSecUnknownFormat = -25257,
  errSecDecode = -26275,
  errSecInvalidKeyRef = -67712,
  errSecHostNameMismatch = -67602,
  errSecCertificateExpired = -67818,
  errSecCertificateNotValidYet = -67819,
  errSecCertificateRevoked = -67820,
  errSecInvalidExtendedKeyUsage = -67731,
  errSecNotTrusted = -67843,
  errSecIncompleteCertRevocationCheck = -67635,
  errSecNoBasicConstraintsCA = -67604,
  errSecCreateChainFailed = -25318,
  errSecInvalidName = -67654,
  errSecCoreFoundationUnknown = -4960,
};

typedef uint32_t SecTrustResultType;
enum : SecTrustResultType {
  kSecTrustResultInvalid = 0,
  kSecTrustResultProceed = 1,
  kSecTrustResultConfirm = 2,
  kSecTrustResultDeny = 3,
  kSecTrustResultUnspecified = 4,
  kSecTrustResultRecoverableTrustFailure = 5,
  kSecTrustResultFatalTrustFailure = 6,
  kSecTrustResultOtherError = 7,
};

// Revocation policy flags.
enum : CFIndex {
  kSecRevocationOCSPMethod = 1,
  kSecRevocationCRLMethod = 2,
  kSecRevocationRequirePositiveResponse = 8,
};

#ifdef __cplusplus
extern "C" {
#endif

// Attribute, class and result keys (constant strings).
extern const CFStringRef kSecAttrKeyType;
extern const CFStringRef kSecAttrKeyTypeRSA;
extern const CFStringRef kSecAttrKeyTypeECSECPrimeRandom;
extern const CFStringRef kSecAttrKeyClass;
extern const CFStringRef kSecAttrKeyClassPublic;
extern const CFStringRef kSecAttrKeyClassPrivate;
extern const CFStringRef kSecAttrKeySizeInBits;
extern const CFStringRef kSecUseDataProtectionKeychain;
extern const CFStringRef kSecClass;
extern const CFStringRef kSecClassCertificate;
extern const CFStringRef kSecClassIdentity;
extern const CFStringRef kSecReturnRef;
extern const CFStringRef kSecMatchLimit;
extern const CFStringRef kSecMatchLimitAll;
extern const CFStringRef kSecImportExportPassphrase;
extern const CFStringRef kSecImportItemIdentity;
extern const CFStringRef kSecImportItemCertChain;
extern const CFStringRef kSecTrustResultDetails;
extern const CFStringRef kSecErrorDomain;  // the domain of the CFErrors made here

CFTypeID SecKeyGetTypeID(void);
SecKeyRef SecKeyCreateRandomKey(CFDictionaryRef parameters, CFErrorRef* error);
SecKeyRef SecKeyCopyPublicKey(SecKeyRef key);
CFDictionaryRef SecKeyCopyAttributes(SecKeyRef key);
// RSA keys as PKCS#1 DER; EC keys as 04||X||Y (public) or 04||X||Y||D (private).
SecKeyRef SecKeyCreateWithData(CFDataRef keyData, CFDictionaryRef attributes, CFErrorRef* error);
CFDataRef SecKeyCopyExternalRepresentation(SecKeyRef key, CFErrorRef* error);
size_t SecKeyGetBlockSize(SecKeyRef key);
CFStringRef SecCopyErrorMessageString(OSStatus status, void* reserved);

CFTypeID SecCertificateGetTypeID(void);
SecCertificateRef SecCertificateCreateWithData(CFAllocatorRef allocator, CFDataRef data);
CFDataRef SecCertificateCopyData(SecCertificateRef certificate);
CFStringRef SecCertificateCopySubjectSummary(SecCertificateRef certificate);
SecKeyRef SecCertificateCopyKey(SecCertificateRef certificate);

CFTypeID SecIdentityGetTypeID(void);
OSStatus SecIdentityCopyCertificate(SecIdentityRef identity, SecCertificateRef* certificate);
OSStatus SecIdentityCopyPrivateKey(SecIdentityRef identity, SecKeyRef* key);

CFTypeID SecPolicyGetTypeID(void);
SecPolicyRef SecPolicyCreateBasicX509(void);
SecPolicyRef SecPolicyCreateSSL(Boolean server, CFStringRef hostname);
SecPolicyRef SecPolicyCreateRevocation(CFIndex revocationFlags);

CFTypeID SecTrustGetTypeID(void);
// certificates and policies: one object or an array of them.
OSStatus SecTrustCreateWithCertificates(CFTypeRef certificates, CFTypeRef policies, SecTrustRef* trust);
// Setting anchors (even none) replaces the system's anchors for this trust.
OSStatus SecTrustSetAnchorCertificates(SecTrustRef trust, CFArrayRef anchors);
OSStatus SecTrustSetVerifyDate(SecTrustRef trust, CFDateRef date);
OSStatus SecTrustSetNetworkFetchAllowed(SecTrustRef trust, Boolean allowFetch);
OSStatus SecTrustEvaluate(SecTrustRef trust, SecTrustResultType* result);
CFIndex SecTrustGetCertificateCount(SecTrustRef trust);
SecCertificateRef SecTrustGetCertificateAtIndex(SecTrustRef trust, CFIndex index);  // borrowed
CFDictionaryRef SecTrustCopyResult(SecTrustRef trust);

OSStatus SecItemCopyMatching(CFDictionaryRef query, CFTypeRef* result);
OSStatus SecPKCS12Import(CFDataRef data, CFDictionaryRef options, CFArrayRef* items);

#ifdef __cplusplus
}

#include <string_view>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

// What the TLS stand-in and the tests use beyond the platform's calls.
SecKeyRef vexa_sec_key_wrap(EVP_PKEY* pkey, bool is_private);  // takes the reference
EVP_PKEY* vexa_sec_key_pkey(SecKeyRef key);                      // borrowed
bool vexa_sec_key_is_private(SecKeyRef key);
SecCertificateRef vexa_sec_certificate_wrap(X509* x509);  // takes the reference
X509* vexa_sec_certificate_x509(SecCertificateRef certificate);  // borrowed
SecIdentityRef vexa_sec_identity_create(SecCertificateRef certificate, SecKeyRef key);
typedef struct x509_store_st X509_STORE;
// The system's anchors (from ca-certificates), loaded once and shared.
X509_STORE* vexa_sec_system_anchors();
// The in-memory keychain: empty at start; tests fill and empty it.
void vexa_keychain_add(CFTypeRef item);
void vexa_keychain_clear();
#endif
