// Test helpers of the cryptography library (see crypto-test-support.h).
#include "crypto-test-support.h"

#include <openssl/x509v3.h>

#include <ctime>

namespace crypto_test {

// Builds test input: text and hex become byte vectors, calendar dates become Unix or Core
// Foundation times, and make_cert turns a CertSpec into a signed certificate with a fresh P-256
// key. Chains are made from the root down, because make_cert needs the issuer's TestCert for its
// name, its key and the extension context. The TestCert then wraps the same libcrypto objects as
// Core Foundation references, which the caller must release.
Bytes from_hex(std::string_view hex) {
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

std::string to_hex(const uint8_t* bytes, size_t length) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < length; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

Bytes from_text(std::string_view text) { return Bytes(text.begin(), text.end()); }

CFArrayRef make_array(std::initializer_list<CFTypeRef> values) {
  std::vector<const void*> v(values.begin(), values.end());
  return CFArrayCreate(nullptr, v.data(), static_cast<CFIndex>(v.size()), &kCFTypeArrayCallBacks);
}

long unix_time(int year, int month, int day) {
  struct tm t = {};
  // struct tm counts years from 1900 and months from 0, so January 2024 is stored as 124 and 0.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  // timegm reads the fields as UTC, so the result doesn't shift with the machine's time zone.
  return static_cast<long>(timegm(&t));
}

CFAbsoluteTime absolute_time(int year, int month, int day) {
  return static_cast<CFAbsoluteTime>(unix_time(year, month, day)) - kCFAbsoluteTimeIntervalSince1970;
}

static void add_extension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  // ASSERT_NE returns from this helper alone; make_cert goes on without the extension, and the
  // test is marked as failed.
  ASSERT_NE(ext, nullptr) << value;
  // X509_add_ext stores a copy, so the original is freed here.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

TestCert make_cert(const CertSpec& spec, const TestCert* issuer) {
  TestCert out;
  out.key.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), EVP_PKEY_free);
  X509* x = X509_new();
  out.x509.reset(x, X509_free);
  static long serial = 1;
  X509_set_version(x, X509_VERSION_3);
  ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
  ASN1_TIME_set(X509_getm_notBefore(x), spec.not_before);
  ASN1_TIME_set(X509_getm_notAfter(x), spec.not_after);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(spec.common_name.c_str()),
                             -1, -1, 0);
  X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer->x509.get()) : name);
  // The key must be in place before the extensions are added: the "hash" subject key identifier is
  // computed from it.
  X509_set_pubkey(x, out.key.get());
  X509* issuer_cert = issuer ? issuer->x509.get() : x;
  if (spec.is_ca) {
    std::string bc = "critical,CA:TRUE";
    if (spec.path_length >= 0) bc += ",pathlen:" + std::to_string(spec.path_length);
    add_extension(x, issuer_cert, NID_basic_constraints, bc);
    add_extension(x, issuer_cert, NID_key_usage, "critical,keyCertSign,cRLSign,digitalSignature");
  } else {
    add_extension(x, issuer_cert, NID_basic_constraints, "critical,CA:FALSE");
  }
  add_extension(x, issuer_cert, NID_subject_key_identifier, "hash");
  if (!spec.dns_names.empty()) {
    std::string san;
    // Names a and b give "DNS:a,DNS:b".
    for (const std::string& n : spec.dns_names) san += (san.empty() ? "DNS:" : ",DNS:") + n;
    add_extension(x, issuer_cert, NID_subject_alt_name, san);
  }
  if (!spec.extended_key_usage.empty()) add_extension(x, issuer_cert, NID_ext_key_usage, spec.extended_key_usage);
  if (!spec.permitted_dns.empty())
    add_extension(x, issuer_cert, NID_name_constraints, "critical,permitted;DNS:" + spec.permitted_dns);
  EVP_PKEY* signer = issuer ? issuer->key.get() : out.key.get();
  // Signing comes last because the signature covers the fields and extensions set above; X509_sign
  // returns the signature's size, or 0 on failure.
  EXPECT_GT(X509_sign(x, signer, EVP_sha256()), 0);
  return out;
}

Bytes TestCert::der() const {
  unsigned char* der = nullptr;
  int length = i2d_X509(x509.get(), &der);
  Bytes out(der, der + length);
  OPENSSL_free(der);
  return out;
}

SecCertificateRef TestCert::certificate() const {
  // The added reference goes to the wrapper, so the shared_ptr still has its own to free.
  X509_up_ref(x509.get());
  return vexa_sec_certificate_wrap(x509.get());
}

SecIdentityRef TestCert::identity() const {
  EVP_PKEY_up_ref(key.get());
  SecKeyRef k = vexa_sec_key_wrap(key.get(), true);
  SecCertificateRef c = certificate();
  SecIdentityRef id = vexa_sec_identity_create(c, k);
  CFRelease(c);
  CFRelease(k);
  return id;
}

}  // namespace crypto_test
