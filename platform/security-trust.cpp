// Policies and trust evaluation over X509_STORE_CTX (see security.h).
//
// A trust holds the certificates to check (leaf first), its policies, its
// anchors (the system's from ca-certificates unless set), a verification date
// and the network flag. Evaluation runs libcrypto's verification with a
// callback that records every failure by chain position and carries on, so
// that the whole chain is built and every problem is seen. The failures become
// one details dictionary per chain element, keyed by the platform's
// trust-detail names in one fixed order, with their OSStatus codes under
// "StatusCodes". Revocation data is never fetched (this system has no
// revocation source), so a revocation policy always leaves "revocation
// response required" on the certificates it covers: missing data never counts
// as "not revoked".
#include "platform/cf-object.h"
#include "platform/security.h"

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

struct SecPolicyObject : CFObject {
  enum Kind { kBasic, kSsl, kRevocation } kind;
  bool server;
  std::string host;
  CFIndex revocation_flags;
};

struct SecTrustObject : CFObject {
  std::vector<SecCertificateRef> certificates;
  std::vector<SecPolicyRef> policies;
  bool anchors_set;
  std::vector<SecCertificateRef> anchors;
  bool has_date;
  double date;  // seconds since the Unix epoch
  bool network;
  bool evaluated;
  SecTrustResultType result;
  std::vector<SecCertificateRef> chain;
  CFArrayRef details;
  ~SecTrustObject() {
    for (auto* list : {&certificates, &anchors, &chain})
      for (SecCertificateRef c : *list) CFRelease(c);
    for (SecPolicyRef p : policies) CFRelease(p);
    if (details) CFRelease(details);
  }
};

namespace {

constexpr CFClass policy_class{kVexaSecTypePolicy, cf_destroy<SecPolicyObject>};
constexpr CFClass trust_class{kVexaSecTypeTrust, cf_destroy<SecTrustObject>};

// The trust-detail keys this layer produces, in the order every details
// dictionary lists them.
enum DetailKey {
  kNotValidBefore, kValidLeaf, kValidIntermediates, kValidRoot, kRevocation, kKeyUsage, kAnchorTrusted,
  kRevocationResponseRequired, kPolicyConstraints, kBasicConstraintsCA, kBasicConstraintsPathLen,
  kNameConstraints, kMissingIntermediate, kCriticalExtensions, kDetailKeyCount,
  kNoKey = kDetailKeyCount,  // a failure with a status but no key of its own (host name)
};
constexpr const char* detail_names[kDetailKeyCount] = {
    "NotValidBefore", "ValidLeaf", "ValidIntermediates", "ValidRoot", "Revocation", "KeyUsage", "AnchorTrusted",
    "RevocationResponseRequired", "PolicyConstraints", "BasicConstraintsCA", "BasicConstraintsPathLen",
    "NameConstraints", "MissingIntermediate", "CriticalExtensions",
};

struct Failure {
  int key;
  OSStatus status;
};

// A libcrypto verification error as a detail key and status. Errors with no
// closer match count as an untrusted anchor, so that no failure goes unflagged.
Failure failure_for(int error, int depth, int chain_length) {
  switch (error) {
    case X509_V_ERR_CERT_NOT_YET_VALID:
    case X509_V_ERR_CERT_HAS_EXPIRED: {
      int key = depth == 0 ? kValidLeaf : depth == chain_length - 1 ? kValidRoot : kValidIntermediates;
      return {key, error == X509_V_ERR_CERT_HAS_EXPIRED ? errSecCertificateExpired : errSecCertificateNotValidYet};
    }
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
      return {kMissingIntermediate, errSecCreateChainFailed};
    case X509_V_ERR_CERT_REVOKED:
      return {kRevocation, errSecCertificateRevoked};
    case X509_V_ERR_INVALID_PURPOSE:
    case X509_V_ERR_KEYUSAGE_NO_CERTSIGN:
    case X509_V_ERR_KEYUSAGE_NO_DIGITAL_SIGNATURE:
      return {kKeyUsage, errSecInvalidExtendedKeyUsage};
    case X509_V_ERR_INVALID_CA:
      return {kBasicConstraintsCA, errSecNoBasicConstraintsCA};
    case X509_V_ERR_PATH_LENGTH_EXCEEDED:
      return {kBasicConstraintsPathLen, errSecNoBasicConstraintsCA};
    case X509_V_ERR_PERMITTED_VIOLATION:
    case X509_V_ERR_EXCLUDED_VIOLATION:
    case X509_V_ERR_SUBTREE_MINMAX:
    case X509_V_ERR_UNSUPPORTED_CONSTRAINT_TYPE:
    case X509_V_ERR_UNSUPPORTED_CONSTRAINT_SYNTAX:
    case X509_V_ERR_UNSUPPORTED_NAME_SYNTAX:
      return {kNameConstraints, errSecCoreFoundationUnknown};
    case X509_V_ERR_UNHANDLED_CRITICAL_EXTENSION:
      return {kCriticalExtensions, errSecCoreFoundationUnknown};
    case X509_V_ERR_INVALID_POLICY_EXTENSION:
    case X509_V_ERR_NO_EXPLICIT_POLICY:
      return {kPolicyConstraints, errSecCoreFoundationUnknown};
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
      return {kNoKey, errSecHostNameMismatch};
    default:
      return {kAnchorTrusted, errSecNotTrusted};
  }
}

struct RecordedError {
  int depth;
  int error;
};

int record_error(int ok, X509_STORE_CTX* ctx) {
  if (!ok) {
    auto* errors = static_cast<std::vector<RecordedError>*>(X509_STORE_CTX_get_app_data(ctx));
    errors->push_back({X509_STORE_CTX_get_error_depth(ctx), X509_STORE_CTX_get_error(ctx)});
  }
  return 1;  // keep going: every failure is reported, none decides alone
}

template <class T>
void retain_each(CFTypeRef one_or_array, CFTypeID id, std::vector<T>& out) {
  if (CFGetTypeID(one_or_array) == kVexaCFTypeArray) {
    auto array = static_cast<CFArrayRef>(one_or_array);
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
      CFTypeRef v = CFArrayGetValueAtIndex(array, i);
      if (CFGetTypeID(v) == id) out.push_back(static_cast<T>(CFRetain(v)));
    }
  } else if (CFGetTypeID(one_or_array) == id) {
    out.push_back(static_cast<T>(CFRetain(one_or_array)));
  }
}

// One element's details: each recorded key once, in the fixed order, then
// the status codes in the order the failures were met.
CFDictionaryRef details_for(const std::vector<Failure>& failures) {
  CFMutableDictionaryRef d =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  for (int key = 0; key < kDetailKeyCount; ++key) {
    if (std::any_of(failures.begin(), failures.end(), [&](const Failure& f) { return f.key == key; }))
      CFDictionarySetValue(d, vexa_cf_constant_string(detail_names[key]), kCFBooleanFalse);
  }
  if (!failures.empty()) {
    CFMutableArrayRef codes = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (const Failure& f : failures) {
      CFNumberRef n = CFNumberCreate(nullptr, kCFNumberSInt32Type, &f.status);
      CFArrayAppendValue(codes, n);
      CFRelease(n);
    }
    CFDictionarySetValue(d, vexa_cf_constant_string("StatusCodes"), codes);
    CFRelease(codes);
  }
  return d;
}

void clear_evaluation(SecTrustRef trust) {
  for (SecCertificateRef c : trust->chain) CFRelease(c);
  trust->chain.clear();
  if (trust->details) CFRelease(trust->details);
  trust->details = nullptr;
  trust->evaluated = false;
  trust->result = kSecTrustResultInvalid;
}

}  // namespace

extern "C" {

const CFStringRef kSecTrustResultDetails = vexa_cf_constant_string("TrustResultDetails");

CFTypeID SecPolicyGetTypeID(void) { return kVexaSecTypePolicy; }
CFTypeID SecTrustGetTypeID(void) { return kVexaSecTypeTrust; }

SecPolicyRef SecPolicyCreateBasicX509(void) {
  auto* p = cf_new<SecPolicyObject>(&policy_class);
  p->kind = SecPolicyObject::kBasic;
  return p;
}

SecPolicyRef SecPolicyCreateSSL(Boolean server, CFStringRef hostname) {
  auto* p = cf_new<SecPolicyObject>(&policy_class);
  p->kind = SecPolicyObject::kSsl;
  p->server = server;
  p->host.assign(vexa_cf_string_view(hostname));
  return p;
}

SecPolicyRef SecPolicyCreateRevocation(CFIndex revocationFlags) {
  auto* p = cf_new<SecPolicyObject>(&policy_class);
  p->kind = SecPolicyObject::kRevocation;
  p->revocation_flags = revocationFlags;
  return p;
}

OSStatus SecTrustCreateWithCertificates(CFTypeRef certificates, CFTypeRef policies, SecTrustRef* trust) {
  if (trust == nullptr) return errSecParam;
  *trust = nullptr;
  auto* t = cf_new<SecTrustObject>(&trust_class);
  retain_each(certificates, kVexaSecTypeCertificate, t->certificates);
  retain_each(policies, kVexaSecTypePolicy, t->policies);
  if (t->certificates.empty()) {
    CFRelease(t);
    return errSecParam;
  }
  *trust = t;
  return errSecSuccess;
}

OSStatus SecTrustSetAnchorCertificates(SecTrustRef trust, CFArrayRef anchors) {
  if (trust == nullptr) return errSecParam;
  std::vector<SecCertificateRef> fresh;
  if (anchors != nullptr) retain_each(anchors, kVexaSecTypeCertificate, fresh);
  for (SecCertificateRef c : trust->anchors) CFRelease(c);
  trust->anchors = std::move(fresh);
  trust->anchors_set = true;
  clear_evaluation(trust);
  return errSecSuccess;
}

OSStatus SecTrustSetVerifyDate(SecTrustRef trust, CFDateRef date) {
  if (trust == nullptr || date == nullptr) return errSecParam;
  trust->has_date = true;
  trust->date = CFDateGetAbsoluteTime(date) + kCFAbsoluteTimeIntervalSince1970;
  clear_evaluation(trust);
  return errSecSuccess;
}

OSStatus SecTrustSetNetworkFetchAllowed(SecTrustRef trust, Boolean allowFetch) {
  if (trust == nullptr) return errSecParam;
  trust->network = allowFetch;  // recorded; nothing here fetches
  return errSecSuccess;
}

OSStatus SecTrustEvaluate(SecTrustRef trust, SecTrustResultType* result) {
  if (trust == nullptr || result == nullptr) return errSecParam;
  clear_evaluation(trust);
  X509_STORE* store = X509_STORE_new();
  X509_STORE_CTX* ctx = X509_STORE_CTX_new();
  STACK_OF(X509)* untrusted = sk_X509_new_null();
  if (store == nullptr || ctx == nullptr || untrusted == nullptr) {
    X509_STORE_free(store);
    X509_STORE_CTX_free(ctx);
    sk_X509_free(untrusted);
    return errSecAllocate;
  }
  if (trust->anchors_set) {
    // The given anchors are trusted as they are, root or not.
    for (SecCertificateRef c : trust->anchors) X509_STORE_add_cert(store, vexa_sec_certificate_x509(c));
    X509_STORE_set_flags(store, X509_V_FLAG_PARTIAL_CHAIN);
  } else {
    X509_STORE_free(store);
    store = vexa_sec_system_anchors();
    X509_STORE_up_ref(store);
  }
  for (size_t i = 1; i < trust->certificates.size(); ++i)
    sk_X509_push(untrusted, vexa_sec_certificate_x509(trust->certificates[i]));
  std::vector<RecordedError> errors;
  bool revocation = false;
  OSStatus status = errSecSuccess;
  if (X509_STORE_CTX_init(ctx, store, vexa_sec_certificate_x509(trust->certificates[0]), untrusted) != 1) {
    status = errSecAllocate;
  } else {
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx);
    if (trust->has_date) X509_VERIFY_PARAM_set_time(param, static_cast<time_t>(std::floor(trust->date)));
    for (SecPolicyRef p : trust->policies) {
      if (p->kind == SecPolicyObject::kSsl) {
        X509_STORE_CTX_set_purpose(ctx, p->server ? X509_PURPOSE_SSL_SERVER : X509_PURPOSE_SSL_CLIENT);
        if (!p->host.empty()) X509_VERIFY_PARAM_set1_host(param, p->host.c_str(), p->host.size());
      } else if (p->kind == SecPolicyObject::kRevocation) {
        revocation = true;
      }
    }
    X509_STORE_CTX_set_app_data(ctx, &errors);
    X509_STORE_CTX_set_verify_cb(ctx, record_error);
    if (X509_verify_cert(ctx) < 0) status = errSecAllocate;
  }
  if (status == errSecSuccess) {
    STACK_OF(X509)* built = X509_STORE_CTX_get1_chain(ctx);
    if (built == nullptr || sk_X509_num(built) == 0) {
      // Nothing was built: the leaf stands alone.
      trust->chain.push_back(static_cast<SecCertificateRef>(CFRetain(trust->certificates[0])));
      if (errors.empty()) errors.push_back({0, X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY});
    }
    for (int i = 0; i < sk_X509_num(built); ++i)
      trust->chain.push_back(vexa_sec_certificate_wrap(sk_X509_value(built, i)));
    sk_X509_free(built);  // the references moved into the wrappers

    int length = static_cast<int>(trust->chain.size());
    std::vector<std::vector<Failure>> failures(trust->chain.size());
    bool failed = false;
    for (const RecordedError& e : errors) {
      int at = std::clamp(e.depth, 0, length - 1);
      failures[static_cast<size_t>(at)].push_back(failure_for(e.error, at, length));
      failed = true;
    }
    if (revocation) {
      // No revocation answer can be had: every certificate a CA vouches for
      // (all but a self-issued top) stays unknown.
      for (int i = 0; i < length; ++i) {
        X509* x = vexa_sec_certificate_x509(trust->chain[static_cast<size_t>(i)]);
        if (i == length - 1 && length > 1 && (X509_get_extension_flags(x) & EXFLAG_SI)) continue;
        failures[static_cast<size_t>(i)].push_back({kRevocationResponseRequired, errSecIncompleteCertRevocationCheck});
        failed = true;
      }
    }
    CFMutableArrayRef details = CFArrayCreateMutable(nullptr, length, &kCFTypeArrayCallBacks);
    for (const auto& f : failures) {
      CFDictionaryRef d = details_for(f);
      CFArrayAppendValue(details, d);
      CFRelease(d);
    }
    trust->details = details;
    trust->evaluated = true;
    trust->result = failed ? kSecTrustResultRecoverableTrustFailure : kSecTrustResultUnspecified;
    *result = trust->result;
  }
  X509_STORE_CTX_free(ctx);
  X509_STORE_free(store);
  sk_X509_free(untrusted);
  return status;
}

CFIndex SecTrustGetCertificateCount(SecTrustRef trust) {
  if (trust == nullptr) return 0;
  return static_cast<CFIndex>(trust->evaluated ? trust->chain.size() : trust->certificates.size());
}

SecCertificateRef SecTrustGetCertificateAtIndex(SecTrustRef trust, CFIndex index) {
  if (trust == nullptr || index < 0) return nullptr;
  const auto& list = trust->evaluated ? trust->chain : trust->certificates;
  return static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : nullptr;
}

CFDictionaryRef SecTrustCopyResult(SecTrustRef trust) {
  if (trust == nullptr || !trust->evaluated) return nullptr;
  int32_t value = static_cast<int32_t>(trust->result);
  CFNumberRef number = CFNumberCreate(nullptr, kCFNumberSInt32Type, &value);
  const void* keys[] = {vexa_cf_constant_string("TrustResultValue"), kSecTrustResultDetails};
  const void* values[] = {number, trust->details};
  CFDictionaryRef result = CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks,
                                              &kCFTypeDictionaryValueCallBacks);
  CFRelease(number);
  return result;
}

}  // extern "C"

X509_STORE* vexa_sec_system_anchors() {
  static X509_STORE* store = [] {
    X509_STORE* s = X509_STORE_new();
    if (s != nullptr) X509_STORE_set_default_paths(s);
    return s;
  }();
  return store;
}
