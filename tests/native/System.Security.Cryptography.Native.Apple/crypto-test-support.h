// Shared pieces of the cryptography library's tests: a fixture that checks
// every Core Foundation object a test made is released, hex helpers, and a
// certificate factory that makes keys and certificates with libcrypto at test
// time (nothing secret is committed).
#pragma once

#include <gtest/gtest.h>

#include "System.Security.Cryptography.Native.Apple/apple-crypto-native.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <vector>

namespace crypto_test {

using Bytes = std::vector<uint8_t>;

Bytes from_hex(std::string_view hex);
std::string to_hex(const uint8_t* bytes, size_t length);
inline std::string to_hex(const Bytes& b) { return to_hex(b.data(), b.size()); }
Bytes from_text(std::string_view text);

// Checks that the test left no Core Foundation object alive.
class CfLeakCheck : public ::testing::Test {
 protected:
  void SetUp() override { live_at_start_ = vexa_cf_live_objects(); }
  void TearDown() override { EXPECT_EQ(vexa_cf_live_objects(), live_at_start_) << "Core Foundation objects leaked"; }

 private:
  long live_at_start_ = 0;
};

// Releases a Core Foundation reference at scope end.
template <class T>
struct Cf {
  T ref = nullptr;
  Cf() = default;
  explicit Cf(T r) : ref(r) {}
  Cf(const Cf&) = delete;
  Cf& operator=(const Cf&) = delete;
  ~Cf() {
    if (ref) CFRelease(ref);
  }
  T* out() { return &ref; }
  T get() const { return ref; }
  operator T() const { return ref; }
};

CFArrayRef make_array(std::initializer_list<CFTypeRef> values);
// Seconds since the reference date for a UTC calendar date.
CFAbsoluteTime absolute_time(int year, int month, int day);

// Certificates made at test time. Dates are Unix seconds.
struct CertSpec {
  CertSpec(std::string cn, std::vector<std::string> dns, long from, long to, bool ca = false)
      : common_name(std::move(cn)), dns_names(std::move(dns)), not_before(from), not_after(to), is_ca(ca) {}
  std::string common_name;
  std::vector<std::string> dns_names;
  long not_before = 0;
  long not_after = 0;
  bool is_ca = false;
  int path_length = -1;                   // -1: no limit
  std::string extended_key_usage;         // "serverAuth", "clientAuth", or empty for none
  std::string permitted_dns;              // a name constraint (CA only)
};

struct TestCert {
  std::shared_ptr<EVP_PKEY> key;
  std::shared_ptr<X509> x509;
  Bytes der() const;
  SecCertificateRef certificate() const;  // a new reference
  SecIdentityRef identity() const;        // a new reference
};

// Signs with the issuer's key, or self-signs when issuer is null.
TestCert make_cert(const CertSpec& spec, const TestCert* issuer);
long unix_time(int year, int month, int day);

}  // namespace crypto_test
