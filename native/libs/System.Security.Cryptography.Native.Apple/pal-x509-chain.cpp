// Chain entry points: trust objects built and evaluated by the Security
// stand-in, and the translation of their per-certificate trust details into
// the PAL's chain-status flags.
//
// The flags of one element are merged from every key of its details
// dictionary: a key outside the known lists is reported in the result (2, or
// 1 for a key that is not a string) but never stops the merge, so a known
// failure listed after it is still flagged.
#include "apple-crypto-native.h"

#include <cstring>

namespace {

// Ties one key of a certificate's trust details to the chain-status flag it raises.
struct StatusKey {
  const char* name;
  int32_t flag;  // 0: a key known to carry no flag
};

// Searched by exact name. Listing a key with flag 0 differs from leaving it out: WeakLeaf adds
// nothing and the result stays 0, whereas an unlisted key makes the result 2. Several keys may
// share a flag.
constexpr StatusKey status_keys[] = {
    {"NotValidBefore", PAL_ChainNotTimeValid},
    {"ValidLeaf", PAL_ChainNotTimeValid},
    {"ValidIntermediates", PAL_ChainNotTimeValid},
    {"ValidRoot", PAL_ChainNotTimeValid},
    {"TemporalValidity", PAL_ChainNotTimeValid},
    {"Revocation", PAL_ChainRevoked},
    {"KeyUsage", PAL_ChainNotValidForUsage},
    {"AnchorTrusted", PAL_ChainUntrustedRoot},
    {"RevocationResponseRequired", PAL_ChainRevocationStatusUnknown},
    {"PolicyConstraints", PAL_ChainInvalidPolicyConstraints},
    {"BasicConstraints", PAL_ChainInvalidBasicConstraints},
    {"BasicConstraintsCA", PAL_ChainInvalidBasicConstraints},
    {"BasicConstraintsPathLen", PAL_ChainInvalidBasicConstraints},
    {"NameConstraints", PAL_ChainInvalidNameConstraints},
    {"MissingIntermediate", PAL_ChainPartialChain},
    {"UsageConstraints", PAL_ChainExplicitDistrust},
    {"BlackListedLeaf", PAL_ChainExplicitDistrust},
    {"BlackListedKey", PAL_ChainExplicitDistrust},
    {"CriticalExtensions", PAL_ChainHasNotSupportedCriticalExtension},
    {"UnparseableExtension", 0},
    {"WeakLeaf", 0},
    {"WeakIntermediates", 0},
    {"WeakRoot", 0},
    {"WeakKeySize", 0},
    {"WeakSignature", 0},
    {"StatusCodes", 0},
    {"NonEmptySubject", 0},
    {"GrayListedKey", 0},
    {"CTRequired", 0},
    {"GrayListedLeaf", 0},
    {"IdLinkage", 0},
    {"DuplicateExtension", 0},
};

// Carries the totals from one callback to the next while a single dictionary is walked.
struct Merge {
  int32_t flags;
  int32_t problem;  // 0 none, 1 a non-string key, 2 an unknown key: the first met
};

// Called once for each dictionary entry. The value is ignored: the mere presence of a key raises
// its flag.
void MergeStatusCodes(const void* key, const void*, void* context) {
  auto* merge = static_cast<Merge*>(context);
  // The type is checked before the cast, because CF does not require dictionary keys to be
  // strings.
  if (CFGetTypeID(key) != CFStringGetTypeID()) {
    if (merge->problem == 0) merge->problem = 1;
    return;
  }
  std::string_view name = vexa_cf_string_view(static_cast<CFStringRef>(key));
  for (const StatusKey& k : status_keys) {
    if (name == k.name) {
      // Flags add up: ValidLeaf, Revocation and one unlisted key give NotTimeValid and Revoked
      // together, with problem 2.
      merge->flags |= k.flag;
      return;
    }
  }
  // Keeps an earlier problem. Dictionaries have no defined order, so with both kinds of odd key
  // either 1 or 2 may be reported.
  if (merge->problem == 0) merge->problem = 2;
}

void clear(SecTrustRef* trust) {
  if (trust != nullptr) *trust = nullptr;
}

}  // namespace

PALEXPORT SecPolicyRef AppleCryptoNative_X509ChainCreateDefaultPolicy(void) { return SecPolicyCreateBasicX509(); }

PALEXPORT SecPolicyRef AppleCryptoNative_X509ChainCreateRevocationPolicy(void) {
  // Either OCSP or CRL may answer, but a positive answer is required, so an unreachable responder
  // makes evaluation fail instead of being ignored.
  return SecPolicyCreateRevocation(kSecRevocationOCSPMethod | kSecRevocationCRLMethod |
                                   kSecRevocationRequirePositiveResponse);
}

// On 1 the caller owns the trust. -1 means a null argument; 0 means the library refused, with its
// reason in status.
PALEXPORT int32_t AppleCryptoNative_X509ChainCreate(CFArrayRef certificates, CFArrayRef policies, SecTrustRef* trust,
                                                    int32_t* status) {
  clear(trust);
  if (status == nullptr) return -1;
  *status = 0;
  if (certificates == nullptr || policies == nullptr || trust == nullptr) return -1;
  *status = SecTrustCreateWithCertificates(certificates, policies, trust);
  return *status == 0 ? 1 : 0;
}

// Returns the library's status directly, so 0 is success here, unlike in the calls around it.
// Setting anchors also stops the system's own anchors from being used by default.
PALEXPORT int32_t AppleCryptoNative_X509ChainSetTrustAnchorCertificates(SecTrustRef trust, CFArrayRef anchors) {
  if (trust == nullptr || anchors == nullptr) return -1;
  return SecTrustSetAnchorCertificates(trust, anchors);
}

// The date and the network setting are applied first because evaluation depends on them; -2 and -3
// tell which of the two failed.
PALEXPORT int32_t AppleCryptoNative_X509ChainEvaluate(SecTrustRef trust, CFDateRef verificationTime,
                                                      int32_t allowNetwork, int32_t* status) {
  if (status == nullptr) return -1;
  *status = 0;
  if (trust == nullptr) return -1;
  *status = SecTrustSetVerifyDate(trust, verificationTime);
  if (*status != 0) return -2;
  *status = SecTrustSetNetworkFetchAllowed(trust, allowNetwork != 0);
  if (*status != 0) return -3;
  SecTrustResultType result = kSecTrustResultInvalid;
  *status = SecTrustEvaluate(trust, &result);
  // 1 says that evaluation ran, not that the chain is trusted: a denied chain also gives 1. The
  // verdict has to be read from the trust results.
  return *status == 0 && result != kSecTrustResultInvalid ? 1 : 0;
}

PALEXPORT int64_t AppleCryptoNative_X509ChainGetChainSize(SecTrustRef trust) {
  return trust ? SecTrustGetCertificateCount(trust) : -1;
}

// The certificate is borrowed from the trust, so a caller that keeps it longer must retain it.
PALEXPORT SecCertificateRef AppleCryptoNative_X509ChainGetCertificateAtIndex(SecTrustRef trust, int64_t index) {
  if (trust == nullptr || index < 0) return nullptr;
  return SecTrustGetCertificateAtIndex(trust, index);
}

PALEXPORT CFArrayRef AppleCryptoNative_X509ChainGetTrustResults(SecTrustRef trust) {
  if (trust == nullptr) return nullptr;
  CFDictionaryRef result = SecTrustCopyResult(trust);
  if (result == nullptr) return nullptr;
  auto details = static_cast<CFArrayRef>(CFDictionaryGetValue(result, kSecTrustResultDetails));
  // The array belongs to result, so it is retained before result is released. The caller then owns
  // it, or gets null if there were no details.
  if (details != nullptr) CFRetain(details);
  CFRelease(result);
  return details;
}

// Returns the merge's problem code (0, 1 or 2), in which case flags is usable, or a negative value
// with flags at -1. Index 0 is the leaf.
PALEXPORT int32_t AppleCryptoNative_X509ChainGetStatusAtIndex(CFArrayRef details, int64_t index, int32_t* flags) {
  if (flags == nullptr) return -1;
  *flags = -1;
  if (details == nullptr || index < 0 || index >= CFArrayGetCount(details)) return -1;
  CFTypeRef element = CFArrayGetValueAtIndex(details, index);
  if (CFGetTypeID(element) != CFDictionaryGetTypeID()) return -2;
  Merge merge{0, 0};
  // The callback runs before this call returns, so passing the address of a local is fine.
  CFDictionaryApplyFunction(static_cast<CFDictionaryRef>(element), MergeStatusCodes, &merge);
  *flags = merge.flags;
  return merge.problem;
}

// Expects a single flag. A combination such as NotTimeValid with Revoked matches no case and falls
// to the default, as do flags not listed, for example the name constraint one.
PALEXPORT int32_t AppleCryptoNative_GetOSStatusForChainStatus(int32_t flag) {
  switch (flag) {
    case 0: return 0;
    case PAL_ChainNotTimeValid: return errSecCertificateExpired;
    case PAL_ChainRevoked: return errSecCertificateRevoked;
    case PAL_ChainNotValidForUsage: return errSecInvalidExtendedKeyUsage;
    case PAL_ChainUntrustedRoot: return errSecNotTrusted;
    case PAL_ChainRevocationStatusUnknown: return errSecIncompleteCertRevocationCheck;
    case PAL_ChainInvalidBasicConstraints: return errSecNoBasicConstraintsCA;
    case PAL_ChainPartialChain: return errSecCreateChainFailed;
    case PAL_ChainExplicitDistrust: return errSecInvalidName;
    default: return errSecCoreFoundationUnknown;
  }
}
