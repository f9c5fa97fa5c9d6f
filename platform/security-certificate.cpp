// Certificates and identities over X509, the in-memory keychain and PKCS#12
// import (see security.h). A certificate is parsed once from DER and must be
// exactly one certificate; a PKCS#12 file is checked against its passphrase
// before anything is taken from it.
#include "platform/cf-object.h"
#include "platform/cleanse.h"
#include "platform/commoncrypto.h"
#include "platform/security.h"

#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <mutex>
#include <string>
#include <vector>

// Wraps OpenSSL's X509 in reference-counted certificate and identity objects, and keeps a list of
// such items that serves as the keychain. DER bytes or a PKCS#12 file are decoded and passed to
// vexa_sec_certificate_wrap, which takes over the caller's X509 reference, while
// vexa_sec_identity_create retains both its arguments. Results of the Copy and Create functions
// belong to the caller, but vexa_sec_certificate_x509 only lends its pointer. The keychain list is
// shared between threads, so it is touched only under keychain_lock.
struct SecCertificateObject : CFObject {
  X509* x509;
  ~SecCertificateObject() { X509_free(x509); }
};

// Owns one reference to each half, taken in vexa_sec_identity_create, so either can outlive the
// identity if someone else holds it.
struct SecIdentityObject : CFObject {
  SecCertificateRef certificate;
  SecKeyRef key;
  ~SecIdentityObject() {
    CFRelease(certificate);
    CFRelease(key);
  }
};

namespace {

constexpr CFClass certificate_class{kVexaSecTypeCertificate, cf_destroy<SecCertificateObject>};
constexpr CFClass identity_class{kVexaSecTypeIdentity, cf_destroy<SecIdentityObject>};

// The text of the first entry of a name with the given NID, or empty.
std::string name_entry(X509_NAME* name, int nid) {
  int index = X509_NAME_get_index_by_NID(name, nid, -1);
  if (index < 0) return {};
  ASN1_STRING* value = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
  unsigned char* utf8 = nullptr;
  // The conversion allocates utf8, and a negative length means there is nothing to free. Building
  // the text from pointer and length keeps an embedded zero byte from cutting it short.
  int length = ASN1_STRING_to_UTF8(&utf8, value);
  if (length < 0) return {};
  std::string text(reinterpret_cast<char*>(utf8), static_cast<size_t>(length));
  OPENSSL_free(utf8);
  return text;
}

std::mutex keychain_lock;
// Callers hold keychain_lock for as long as they use the reference. The vector is made on first
// use and never deleted, so code still running at exit cannot find it destroyed.
std::vector<CFTypeRef>& keychain_items() {
  static auto* items = new std::vector<CFTypeRef>();
  return *items;
}

}  // namespace

extern "C" {

const CFStringRef kSecClass = vexa_cf_constant_string("class");
const CFStringRef kSecClassCertificate = vexa_cf_constant_string("cert");
const CFStringRef kSecClassIdentity = vexa_cf_constant_string("idnt");
const CFStringRef kSecReturnRef = vexa_cf_constant_string("r_Ref");
const CFStringRef kSecMatchLimit = vexa_cf_constant_string("m_Limit");
const CFStringRef kSecMatchLimitAll = vexa_cf_constant_string("m_LimitAll");
const CFStringRef kSecImportExportPassphrase = vexa_cf_constant_string("passphrase");
const CFStringRef kSecImportItemIdentity = vexa_cf_constant_string("identity");
const CFStringRef kSecImportItemCertChain = vexa_cf_constant_string("chain");

CFTypeID SecCertificateGetTypeID(void) { return kVexaSecTypeCertificate; }
CFTypeID SecIdentityGetTypeID(void) { return kVexaSecTypeIdentity; }

// d2i_X509 moves p past what it decoded, which is how extra input shows: a 900-byte certificate
// followed by one more byte leaves p at bytes + 900 while the end is bytes + 901, and the result
// is null.
SecCertificateRef SecCertificateCreateWithData(CFAllocatorRef, CFDataRef data) {
  const uint8_t* bytes = CFDataGetBytePtr(data);
  CFIndex length = CFDataGetLength(data);
  if (bytes == nullptr || length <= 0) return nullptr;
  const unsigned char* p = bytes;
  X509* x509 = d2i_X509(nullptr, &p, length);
  if (x509 == nullptr) return nullptr;
  if (p != bytes + length) {  // trailing bytes: not exactly one certificate
    X509_free(x509);
    return nullptr;
  }
  return vexa_sec_certificate_wrap(x509);
}

CFDataRef SecCertificateCopyData(SecCertificateRef certificate) {
  if (certificate == nullptr) return nullptr;
  unsigned char* der = nullptr;
  int length = i2d_X509(certificate->x509, &der);
  if (length <= 0) return nullptr;
  CFDataRef data = CFDataCreate(nullptr, der, length);
  OPENSSL_free(der);
  return data;
}

// The subject's common name, else its e-mail address, organisation or unit,
// else the whole name on one line.
CFStringRef SecCertificateCopySubjectSummary(SecCertificateRef certificate) {
  if (certificate == nullptr) return nullptr;
  X509_NAME* subject = X509_get_subject_name(certificate->x509);
  for (int nid : {NID_commonName, NID_pkcs9_emailAddress, NID_organizationName, NID_organizationalUnitName}) {
    std::string text = name_entry(subject, nid);
    if (!text.empty()) return vexa_cf_string_create(text);
  }
  char* line = X509_NAME_oneline(subject, nullptr, 0);
  if (line == nullptr) return nullptr;
  CFStringRef summary = line[0] != '\0' ? vexa_cf_string_create(line) : nullptr;
  OPENSSL_free(line);
  return summary;
}

SecKeyRef SecCertificateCopyKey(SecCertificateRef certificate) {
  if (certificate == nullptr) return nullptr;
  EVP_PKEY* pkey = X509_get_pubkey(certificate->x509);
  return pkey ? vexa_sec_key_wrap(pkey, false) : nullptr;
}

OSStatus SecIdentityCopyCertificate(SecIdentityRef identity, SecCertificateRef* certificate) {
  if (identity == nullptr || certificate == nullptr) return errSecParam;
  *certificate = static_cast<SecCertificateRef>(CFRetain(identity->certificate));
  return errSecSuccess;
}

OSStatus SecIdentityCopyPrivateKey(SecIdentityRef identity, SecKeyRef* key) {
  if (identity == nullptr || key == nullptr) return errSecParam;
  *key = static_cast<SecKeyRef>(CFRetain(identity->key));
  return errSecSuccess;
}

// Only reference queries over one item class are answered: the keychain holds
// nothing but certificates and identities.
OSStatus SecItemCopyMatching(CFDictionaryRef query, CFTypeRef* result) {
  if (result == nullptr) return errSecParam;
  *result = nullptr;
  CFTypeRef item_class = CFDictionaryGetValue(query, kSecClass);
  CFTypeID wanted;
  if (CFEqual(item_class, kSecClassCertificate)) wanted = kVexaSecTypeCertificate;
  else if (CFEqual(item_class, kSecClassIdentity)) wanted = kVexaSecTypeIdentity;
  else return errSecParam;
  if (CFDictionaryGetValue(query, kSecReturnRef) != kCFBooleanTrue ||
      !CFEqual(CFDictionaryGetValue(query, kSecMatchLimit), kSecMatchLimitAll))
    return errSecUnimplemented;
  CFMutableArrayRef matches = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  {
    // Appending retains the item while the lock is still held, so a concurrent vexa_keychain_clear
    // cannot release it between the match and the retain.
    std::lock_guard guard(keychain_lock);
    for (CFTypeRef item : keychain_items())
      if (CFGetTypeID(item) == wanted) CFArrayAppendValue(matches, item);
  }
  if (CFArrayGetCount(matches) == 0) {
    CFRelease(matches);
    return errSecItemNotFound;
  }
  *result = matches;
  return errSecSuccess;
}

// On success *items is an array of one dictionary: the chain is always in it, the identity only
// when the file gave both a certificate and a private key. A failure leaves *items null.
OSStatus SecPKCS12Import(CFDataRef data, CFDictionaryRef options, CFArrayRef* items) {
  if (items == nullptr) return errSecParam;
  *items = nullptr;
  const uint8_t* bytes = CFDataGetBytePtr(data);
  CFIndex length = CFDataGetLength(data);
  if (bytes == nullptr || length <= 0) return errSecParam;
  const unsigned char* p = bytes;
  PKCS12* p12 = d2i_PKCS12(nullptr, &p, length);
  if (p12 == nullptr) return errSecDecode;

  // A private copy of the passphrase, wiped as soon as the import is done.
  auto passphrase_ref = static_cast<CFStringRef>(CFDictionaryGetValue(options, kSecImportExportPassphrase));
  std::string_view passphrase_view = vexa_cf_string_view(passphrase_ref);
  std::vector<char> passphrase(passphrase_view.begin(), passphrase_view.end());
  // PKCS12_parse takes a terminated string, the MAC check a length: a passphrase of 3 characters
  // is stored as 4 and checked as 3.
  passphrase.push_back('\0');

  OSStatus status = errSecSuccess;
  EVP_PKEY* pkey = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* ca = nullptr;
  // Files from older tools protect their contents with RC2 or 3DES: the
  // import runs with the legacy-capable library context as this thread's
  // default, and puts the previous default back afterwards.
  OSSL_LIB_CTX* previous = OSSL_LIB_CTX_set0_default(vexa_crypto_legacy_library());
  // Checking the MAC first tells the failures apart: a passphrase that does not match gives
  // errSecAuthFailed, contents that then do not parse give errSecDecode. Without a MAC, a wrong
  // passphrase can only show up as errSecDecode.
  if (PKCS12_mac_present(p12) &&
      PKCS12_verify_mac(p12, passphrase.data(), static_cast<int>(passphrase.size() - 1)) != 1)
    status = errSecAuthFailed;
  else if (PKCS12_parse(p12, passphrase.data(), &pkey, &cert, &ca) != 1)
    status = errSecDecode;
  // Restoring, wiping and freeing come before the status test so that failures get them too. A
  // return above this point would leave the thread on the legacy context and the passphrase in
  // memory.
  OSSL_LIB_CTX_set0_default(previous);
  vexa_cleanse(passphrase.data(), passphrase.size());
  PKCS12_free(p12);
  if (status != errSecSuccess) return status;

  CFMutableDictionaryRef item =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFMutableArrayRef chain = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  SecCertificateRef leaf = cert ? vexa_sec_certificate_wrap(cert) : nullptr;
  if (leaf != nullptr) CFArrayAppendValue(chain, leaf);
  // The leaf, if there is one, already sits at index 0. For a null stack sk_X509_num gives -1, so
  // the loop is skipped.
  for (int i = 0; i < sk_X509_num(ca); ++i) {
    X509* x = sk_X509_value(ca, i);
    // The wrapper takes over one reference while the stack drops its own in sk_X509_pop_free
    // below; without the extra one the certificate would be freed twice.
    X509_up_ref(x);
    SecCertificateRef c = vexa_sec_certificate_wrap(x);
    CFArrayAppendValue(chain, c);
    CFRelease(c);
  }
  sk_X509_pop_free(ca, X509_free);
  CFDictionarySetValue(item, kSecImportItemCertChain, chain);
  CFRelease(chain);
  if (leaf != nullptr && pkey != nullptr) {
    SecKeyRef key = vexa_sec_key_wrap(pkey, true);
    // The key object owns pkey now. Clearing the pointer makes the EVP_PKEY_free below a no-op
    // here, while a key without a certificate is still freed by it.
    pkey = nullptr;
    SecIdentityRef identity = vexa_sec_identity_create(leaf, key);
    CFDictionarySetValue(item, kSecImportItemIdentity, identity);
    CFRelease(identity);
    CFRelease(key);
  }
  EVP_PKEY_free(pkey);
  if (leaf != nullptr) CFRelease(leaf);
  const void* values[] = {item};
  *items = CFArrayCreate(nullptr, values, 1, &kCFTypeArrayCallBacks);
  CFRelease(item);
  return errSecSuccess;
}

}  // extern "C"

// Takes over the caller's reference without adding one. A caller that must keep its own calls
// X509_up_ref first, as the import loop does.
SecCertificateRef vexa_sec_certificate_wrap(X509* x509) {
  auto* c = cf_new<SecCertificateObject>(&certificate_class);
  c->x509 = x509;
  return c;
}

X509* vexa_sec_certificate_x509(SecCertificateRef certificate) { return certificate ? certificate->x509 : nullptr; }

SecIdentityRef vexa_sec_identity_create(SecCertificateRef certificate, SecKeyRef key) {
  auto* identity = cf_new<SecIdentityObject>(&identity_class);
  identity->certificate = static_cast<SecCertificateRef>(CFRetain(certificate));
  identity->key = static_cast<SecKeyRef>(CFRetain(key));
  return identity;
}

// The list holds its own reference until vexa_keychain_clear. Duplicates are kept, so an item
// added twice is also found twice.
void vexa_keychain_add(CFTypeRef item) {
  std::lock_guard guard(keychain_lock);
  keychain_items().push_back(CFRetain(item));
}

void vexa_keychain_clear() {
  // The items are swapped out under the lock but released after it, so no destructor runs while
  // keychain_lock is held.
  std::vector<CFTypeRef> items;
  {
    std::lock_guard guard(keychain_lock);
    items.swap(keychain_items());
  }
  for (CFTypeRef item : items) CFRelease(item);
}
