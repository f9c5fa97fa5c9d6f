// Certificates, chains, the keychain and import through the entry points.
// Chains are made at test time and evaluated at a fixed date, so the
// outcome does not depend on when the tests run.
#include "crypto-test-support.h"

#include "platform/cleanse.h"

#include <openssl/pkcs12.h>

using namespace crypto_test;

namespace {

// Builds small certificate hierarchies, some with a deliberate defect, and checks what the entry
// points report about them. Most chain tests go through evaluate(), which turns certificates into
// a trust object, sets anchors, evaluates at a fixed date and then collects one set of flags per
// chain element. The other tests take certificates and identities apart, import them from bytes,
// or list them from the keychain. Returned references are owned by the caller in the copy, create
// and import calls, so they are wrapped or released.
const long y2020 = unix_time(2020, 1, 1), y2021 = unix_time(2021, 1, 1), y2040 = unix_time(2040, 1, 1);

// The four certificates are made once and shared, so tests must not change them. The second root
// signs nothing here and serves as an anchor that does not match.
class X509 : public CfLeakCheck {
 protected:
  static void SetUpTestSuite() {
    root_ = new TestCert(make_cert({"Test Root", {}, y2020, y2040, true}, nullptr));
    other_root_ = new TestCert(make_cert({"Other Root", {}, y2020, y2040, true}, nullptr));
    // The root must exist before the intermediate, and the intermediate before the leaf, since
    // each is signed by the one before.
    intermediate_ = new TestCert(make_cert({"Test Intermediate", {}, y2020, y2040, true}, root_));
    leaf_ = new TestCert(make_cert({"www.example.test", {"www.example.test"}, y2020, y2040}, intermediate_));
  }
  static void TearDownTestSuite() {
    for (TestCert* c : {root_, other_root_, intermediate_, leaf_}) delete c;
  }

  static TestCert *root_, *other_root_, *intermediate_, *leaf_;
};
TestCert *X509::root_, *X509::other_root_, *X509::intermediate_, *X509::leaf_;

struct Evaluation {
  // Tells whether the evaluation ran, not whether the chain is good; a chain with errors also
  // gives 1.
  int32_t result = 0;
  int64_t chain_size = 0;
  std::vector<int32_t> flags;  // per chain element
  // Return codes of the flag lookup, at the same positions as the flags. A value of 0 means that
  // the keys for that element were understood.
  std::vector<int32_t> merge_results;
};

// Anchors null: the system's anchors.
Evaluation evaluate(std::initializer_list<const TestCert*> chain, std::initializer_list<const TestCert*>* anchors,
                    bool revocation = false) {
  std::vector<SecCertificateRef> certs, anchor_certs;
  // These references are owned here. The arrays built below retain their elements, so the local
  // references can be released once both arrays exist.
  for (const TestCert* c : chain) certs.push_back(c->certificate());
  if (anchors != nullptr)
    for (const TestCert* c : *anchors) anchor_certs.push_back(c->certificate());
  // CFArrayCreate takes untyped pointers, so the typed references are copied into vectors of that
  // type.
  std::vector<const void*> cert_values(certs.begin(), certs.end()), anchor_values(anchor_certs.begin(), anchor_certs.end());
  Cf<CFArrayRef> cert_array(CFArrayCreate(nullptr, cert_values.data(), static_cast<CFIndex>(cert_values.size()),
                                          &kCFTypeArrayCallBacks));
  Cf<CFArrayRef> anchor_array(CFArrayCreate(nullptr, anchor_values.data(),
                                            static_cast<CFIndex>(anchor_values.size()), &kCFTypeArrayCallBacks));
  for (SecCertificateRef c : certs) CFRelease(c);
  for (SecCertificateRef c : anchor_certs) CFRelease(c);
  Cf<SecPolicyRef> basic(AppleCryptoNative_X509ChainCreateDefaultPolicy());
  Cf<SecPolicyRef> revoke(AppleCryptoNative_X509ChainCreateRevocationPolicy());
  Cf<CFArrayRef> policies(revocation ? make_array({basic.get(), revoke.get()}) : make_array({basic.get()}));

  Evaluation e;
  Cf<SecTrustRef> trust;
  int32_t status = -1;
  EXPECT_EQ(AppleCryptoNative_X509ChainCreate(cert_array, policies, trust.out(), &status), 1);
  // A null list leaves the system's anchors in force. An empty list would still be set and is
  // therefore a different case.
  if (anchors != nullptr) {
    EXPECT_EQ(AppleCryptoNative_X509ChainSetTrustAnchorCertificates(trust, anchor_array), 0);
  }
  // The date lies inside the usual 2020 to 2040 range but after 2021, which is what makes the
  // short-lived certificate expired.
  Cf<CFDateRef> when(CFDateCreate(nullptr, absolute_time(2030, 6, 1)));
  e.result = AppleCryptoNative_X509ChainEvaluate(trust, when, 0, &status);
  EXPECT_EQ(status, 0);
  e.chain_size = AppleCryptoNative_X509ChainGetChainSize(trust);
  // Taken after the evaluation because there are no results before it. The array must hold one
  // entry per chain element, or the index loop below would not line up.
  Cf<CFArrayRef> details(AppleCryptoNative_X509ChainGetTrustResults(trust));
  EXPECT_EQ(CFArrayGetCount(details), e.chain_size);
  for (int64_t i = 0; i < e.chain_size; ++i) {
    int32_t flags = 0;
    e.merge_results.push_back(AppleCryptoNative_X509ChainGetStatusAtIndex(details, i, &flags));
    e.flags.push_back(flags);
  }
  return e;
}

// Joins the flags of the whole chain. A clean leaf under an untrusted root gives 0 for the leaf
// but the untrusted root flag here. An empty chain gives 0.
int32_t all_flags(const Evaluation& e) {
  int32_t f = 0;
  for (int32_t x : e.flags) f |= x;
  return f;
}

TEST_F(X509, ChainFixturesGiveTheirStatusFlags) {
  // Valid from 2020 to 2021, so it has expired by the evaluation date in 2030.
  TestCert expired = make_cert({"old.example.test", {"old.example.test"}, y2020, y2021}, intermediate_);
  // The CA field is left at its default, and this certificate is then used as an issuer. The fault
  // thus sits on the second element, not on the leaf below it.
  TestCert not_a_ca = make_cert({"Not A CA", {}, y2020, y2040}, intermediate_);
  TestCert below_leaf = make_cert({"below.example.test", {"below.example.test"}, y2020, y2040}, &not_a_ca);
  CertSpec constrained_spec{"Constrained", {}, y2020, y2040, true};
  constrained_spec.permitted_dns = "allowed.test";
  TestCert constrained = make_cert(constrained_spec, root_);
  TestCert outside = make_cert({"www.other.test", {"www.other.test"}, y2020, y2040}, &constrained);

  struct Case {
    const char* name;
    Evaluation e;
    // Expected flags for element 0 alone, whereas the next field is for the union over the chain.
    // Together they show whether an error sits on the leaf or higher up.
    int32_t leaf_flags;
    int32_t any_flags;
  };
  // Named lists keep their backing arrays alive for the whole test; evaluate() receives just a
  // pointer to them.
  std::initializer_list<const TestCert*> root = {root_}, other = {other_root_};
  // The evaluations run while this array is filled, before the loop starts, so a failure inside
  // evaluate() is reported without a case name.
  const Case cases[] = {
      {"valid", evaluate({leaf_, intermediate_}, &root), 0, 0},
      {"expired leaf", evaluate({&expired, intermediate_}, &root), PAL_ChainNotTimeValid, PAL_ChainNotTimeValid},
      {"missing intermediate", evaluate({leaf_}, &root), PAL_ChainPartialChain, PAL_ChainPartialChain},
      {"untrusted root", evaluate({leaf_, intermediate_, root_}, &other), 0, PAL_ChainUntrustedRoot},
      {"issuer is not a CA", evaluate({&below_leaf, &not_a_ca, intermediate_}, &root), 0,
       PAL_ChainInvalidBasicConstraints},
      {"name outside the constraint", evaluate({&outside, &constrained}, &root), PAL_ChainInvalidNameConstraints,
       PAL_ChainInvalidNameConstraints},
      {"revocation unknown", evaluate({leaf_, intermediate_}, &root, true), PAL_ChainRevocationStatusUnknown,
       PAL_ChainRevocationStatusUnknown},
      {"unknown to the system's anchors", evaluate({leaf_, intermediate_, root_}, nullptr), 0,
       PAL_ChainUntrustedRoot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.e.result, 1) << "the evaluation itself succeeds";
    // Stops here on an empty chain, because the next line reads element 0.
    ASSERT_FALSE(c.e.flags.empty());
    EXPECT_EQ(c.e.flags[0], c.leaf_flags);
    EXPECT_EQ(all_flags(c.e), c.any_flags);
    for (int32_t r : c.e.merge_results) EXPECT_EQ(r, 0) << "only known keys are produced";
  }
  // Two certificates were passed in and the anchor completes the chain, which makes three. The
  // checks after the loop pick cases by position, so a new case belongs at the end of the table.
  EXPECT_EQ(cases[0].e.chain_size, 3);
  // Revocation is never "good": with no data every CA-issued certificate stays unknown.
  EXPECT_EQ(cases[6].e.flags[1], PAL_ChainRevocationStatusUnknown);
}

TEST_F(X509, ChainAccessorsCheckTheirArguments) {
  int32_t status = 5;
  // A non-null dummy pointer shows that the failed call really writes null. It is compared and not
  // followed.
  SecTrustRef trust = reinterpret_cast<SecTrustRef>(1);
  EXPECT_EQ(AppleCryptoNative_X509ChainCreate(nullptr, nullptr, &trust, &status), -1);
  EXPECT_EQ(trust, nullptr);
  // Bad arguments are reported by the return value, and the status is reset from 5 to 0.
  EXPECT_EQ(status, 0);
  EXPECT_EQ(AppleCryptoNative_X509ChainEvaluate(nullptr, nullptr, 0, &status), -1);
  EXPECT_EQ(AppleCryptoNative_X509ChainGetChainSize(nullptr), -1);
  EXPECT_EQ(AppleCryptoNative_X509ChainGetTrustResults(nullptr), nullptr);

  Cf<SecCertificateRef> leaf(leaf_->certificate());
  Cf<SecPolicyRef> basic(AppleCryptoNative_X509ChainCreateDefaultPolicy());
  Cf<CFArrayRef> certs(make_array({leaf.get()})), policies(make_array({basic.get()}));
  Cf<SecTrustRef> t;
  ASSERT_EQ(AppleCryptoNative_X509ChainCreate(certs, policies, t.out(), &status), 1);
  EXPECT_EQ(AppleCryptoNative_X509ChainGetTrustResults(t), nullptr) << "no result before evaluation";
  // Returns the same object without giving the caller a reference, so nothing is released. Before
  // evaluation the chain holds the one certificate passed in, so indexes -1 and 1 are both out of
  // range.
  EXPECT_EQ(AppleCryptoNative_X509ChainGetCertificateAtIndex(t, 0), leaf.get());
  EXPECT_EQ(AppleCryptoNative_X509ChainGetCertificateAtIndex(t, -1), nullptr);
  EXPECT_EQ(AppleCryptoNative_X509ChainGetCertificateAtIndex(t, 1), nullptr);
}

// Builds a result entry shaped like those of a failed evaluation: the failed checks as keys, with
// false as the value. The caller owns the dictionary, which retains its keys.
CFDictionaryRef details_with(std::initializer_list<CFTypeRef> keys) {
  CFMutableDictionaryRef d =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  for (CFTypeRef k : keys) CFDictionarySetValue(d, k, kCFBooleanFalse);
  return d;
}

TEST_F(X509, StatusMergeKeepsKnownFlagsAfterUnknownKeysAndChecksTheIndex) {
  // The number serves twice: as a key that is not a string, and as an array element that is not a
  // dictionary.
  int32_t number_value = 7;
  Cf<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberSInt32Type, &number_value));
  Cf<CFStringRef> anchor(vexa_cf_string_create("AnchorTrusted")), weak(vexa_cf_string_create("WeakSignature")),
      bogus(vexa_cf_string_create("SomethingNew")), revoked(vexa_cf_string_create("Revocation"));
  Cf<CFDictionaryRef> known(details_with({anchor.get(), weak.get()}));
  // A CFDictionary promises no order, so the known flags must survive wherever the unknown key
  // comes up in the walk.
  Cf<CFDictionaryRef> unknown_first(details_with({bogus.get(), anchor.get(), revoked.get()}));
  Cf<CFDictionaryRef> non_string(details_with({number.get(), anchor.get()}));
  Cf<CFArrayRef> details(make_array({known.get(), unknown_first.get(), non_string.get(), number.get()}));
  struct Case {
    int64_t index;
    int32_t result, flags;
  };
  // Index 0 holds known keys and gives 0, where the weak signature key adds no flag. An unknown
  // string gives 2 and a non-string key 1, both with the known flags kept. A non-dictionary gives
  // -2, and indexes 4 and -1 are out of range and give -1. Those last three set the flags to -1.
  for (Case c : {Case{0, 0, PAL_ChainUntrustedRoot}, Case{1, 2, PAL_ChainUntrustedRoot | PAL_ChainRevoked},
                 Case{2, 1, PAL_ChainUntrustedRoot}, Case{3, -2, -1}, Case{4, -1, -1}, Case{-1, -1, -1}}) {
    SCOPED_TRACE(c.index);
    int32_t flags = 0;
    EXPECT_EQ(AppleCryptoNative_X509ChainGetStatusAtIndex(details, c.index, &flags), c.result);
    EXPECT_EQ(flags, c.flags);
  }
  EXPECT_EQ(AppleCryptoNative_X509ChainGetStatusAtIndex(details, 0, nullptr), -1);
}

TEST_F(X509, OsStatusForEachChainFlag) {
  struct Case {
    int32_t flag, status;
  };
  // The lookup matches whole values, not bits: 0x1 and 0x20 each have a status, but their
  // combination 0x21 falls back to -4960, as does the unmapped 0x800.
  for (Case c : {Case{0, 0}, Case{0x1, -67818}, Case{0x4, -67820}, Case{0x10, -67731}, Case{0x20, -67843},
                 Case{0x40, -67635}, Case{0x400, -67604}, Case{0x10000, -25318}, Case{0x4000000, -67654},
                 Case{0x800, -4960}, Case{0x21, -4960}})
    EXPECT_EQ(AppleCryptoNative_GetOSStatusForChainStatus(c.flag), c.status) << c.flag;
}

TEST_F(X509, CertificatesAndIdentitiesAreTakenApart) {
  Cf<SecCertificateRef> cert(leaf_->certificate());
  Cf<SecIdentityRef> identity(leaf_->identity());
  Cf<SecKeyRef> key;
  // The key is neither a certificate nor an identity, which makes it the input for the case that
  // matches nothing.
  ASSERT_EQ(AppleCryptoNative_X509CopyPrivateKeyFromIdentity(identity, key.out()), 0);

  SecCertificateRef c = nullptr;
  SecIdentityRef i = nullptr;
  EXPECT_EQ(AppleCryptoNative_X509DemuxAndRetainHandle(key, &c, &i), 0);
  EXPECT_EQ(c, nullptr);
  EXPECT_EQ(i, nullptr);
  EXPECT_EQ(AppleCryptoNative_X509DemuxAndRetainHandle(cert, &c, nullptr), -1);
  // The result is retained for the caller, hence the release below even though it is the same
  // object.
  ASSERT_EQ(AppleCryptoNative_X509DemuxAndRetainHandle(cert, &c, &i), 1);
  EXPECT_EQ(c, cert.get());
  CFRelease(c);
  ASSERT_EQ(AppleCryptoNative_X509DemuxAndRetainHandle(identity, &c, &i), 1);
  EXPECT_EQ(i, identity.get());
  // The variable still held the certificate from the call before, so this shows that the output
  // which does not apply is cleared.
  EXPECT_EQ(c, nullptr);
  CFRelease(i);

  Cf<CFDataRef> data;
  int32_t status = 1;
  ASSERT_EQ(AppleCryptoNative_X509GetRawData(cert, data.out(), &status), 1);
  EXPECT_EQ(status, 0);
  // The bytes must equal the original encoding, not merely decode to the same certificate.
  EXPECT_EQ(Bytes(CFDataGetBytePtr(data), CFDataGetBytePtr(data) + CFDataGetLength(data)), leaf_->der());
  CFDataRef no_data = reinterpret_cast<CFDataRef>(1);
  EXPECT_EQ(AppleCryptoNative_X509GetRawData(nullptr, &no_data, &status), -1);
  EXPECT_EQ(no_data, nullptr);

  Cf<CFStringRef> summary;
  ASSERT_EQ(AppleCryptoNative_X509GetSubjectSummary(cert, summary.out()), 1);
  EXPECT_EQ(vexa_cf_string_view(summary), "www.example.test");

  Cf<SecKeyRef> pub;
  ASSERT_EQ(AppleCryptoNative_X509GetPublicKey(cert, pub.out()), 1);
  EXPECT_EQ(EVP_PKEY_eq(vexa_sec_key_pkey(pub), leaf_->key.get()), 1);
  SecKeyRef no_key = reinterpret_cast<SecKeyRef>(1);
  // The failure code is -4 here but -1 for the raw data call above, so callers have to check each
  // entry point's own values. The output is nulled in both.
  EXPECT_EQ(AppleCryptoNative_X509GetPublicKey(nullptr, &no_key), -4);
  EXPECT_EQ(no_key, nullptr);
}

// Modern (AES) protection by default; legacy: 3DES for the key and RC2 for
// the certificates, as older tools write.
Bytes make_pkcs12(const TestCert& cert, const TestCert& ca, const char* passphrase, bool legacy = false) {
  // The stack borrows the CA certificate. Freeing the stack later leaves that certificate with its
  // TestCert owner.
  STACK_OF(X509)* chain = sk_X509_new_null();
  sk_X509_push(chain, ca.x509.get());
  // The old algorithms come from OpenSSL's legacy provider, so this branch needs a library context
  // that has it loaded.
  PKCS12* p12 = legacy ? PKCS12_create_ex(passphrase, "test", cert.key.get(), cert.x509.get(), chain,
                                          NID_pbe_WithSHA1And3_Key_TripleDES_CBC, NID_pbe_WithSHA1And40BitRC2_CBC, 0,
                                          0, 0, vexa_crypto_legacy_library(), nullptr)
                       : PKCS12_create(passphrase, "test", cert.key.get(), cert.x509.get(), chain, 0, 0, 0, 0, 0);
  sk_X509_free(chain);
  unsigned char* der = nullptr;
  // A null output pointer makes OpenSSL allocate the buffer, which is copied into the result and
  // then freed here.
  int length = i2d_PKCS12(p12, &der);
  Bytes out(der, der + length);
  OPENSSL_free(der);
  PKCS12_free(p12);
  return out;
}

TEST_F(X509, DerAndPkcs12Import) {
  Bytes der = leaf_->der();
  EXPECT_EQ(AppleCryptoNative_X509GetContentType(der.data(), static_cast<int32_t>(der.size())), 1);
  Bytes junk = der;
  // One byte after the end of the structure is enough to refuse it, both in detection and in
  // import. The length has to match exactly.
  junk.push_back(0);
  EXPECT_EQ(AppleCryptoNative_X509GetContentType(junk.data(), static_cast<int32_t>(junk.size())), 0);
  // A negative length is treated as unknown content and not as a separate error.
  EXPECT_EQ(AppleCryptoNative_X509GetContentType(der.data(), -1), 0);

  SecCertificateRef cert = nullptr;
  SecIdentityRef identity = nullptr;
  ASSERT_EQ(AppleCryptoNative_X509ImportCertificate(der.data(), static_cast<int32_t>(der.size()), 1, nullptr, &cert,
                                                    &identity),
            0);
  EXPECT_EQ(X509_cmp(vexa_sec_certificate_x509(cert), leaf_->x509.get()), 0);
  CFRelease(cert);
  EXPECT_EQ(AppleCryptoNative_X509ImportCertificate(junk.data(), static_cast<int32_t>(junk.size()), 1, nullptr, &cert,
                                                    &identity),
            errSecUnknownFormat);
  // The same bytes are accepted as format 1 above, so the refusal comes from the format number.
  EXPECT_EQ(AppleCryptoNative_X509ImportCertificate(der.data(), static_cast<int32_t>(der.size()), 2, nullptr, &cert,
                                                    &identity),
            -25257);

  Bytes p12 = make_pkcs12(*leaf_, *intermediate_, "correct horse");
  Cf<CFStringRef> right(vexa_cf_string_create("correct horse")), wrong(vexa_cf_string_create("wrong horse"));
  EXPECT_EQ(AppleCryptoNative_X509ImportCertificate(p12.data(), static_cast<int32_t>(p12.size()), 3, wrong, &cert,
                                                    &identity),
            errSecAuthFailed);
  // A wrong passphrase must leave no identity behind that a caller might use or release.
  EXPECT_EQ(identity, nullptr);
  // The counter is shared and keeps growing, so the test compares it before and after instead of
  // expecting a fixed value.
  unsigned long wipes = vexa_cleanse_count();
  ASSERT_EQ(AppleCryptoNative_X509ImportCertificate(p12.data(), static_cast<int32_t>(p12.size()), 3, right, &cert,
                                                    &identity),
            0);
  EXPECT_GT(vexa_cleanse_count(), wipes) << "the passphrase copy is wiped";
  ASSERT_NE(identity, nullptr);
  // Takes over the reference from the import, so it is released even if a later assertion ends the
  // test. The plain variable remains usable meanwhile.
  Cf<SecIdentityRef> held(identity);
  Cf<SecCertificateRef> inner;
  Cf<SecKeyRef> key;
  ASSERT_EQ(AppleCryptoNative_X509CopyCertFromIdentity(identity, inner.out()), 0);
  ASSERT_EQ(AppleCryptoNative_X509CopyPrivateKeyFromIdentity(identity, key.out()), 0);
  EXPECT_EQ(X509_cmp(vexa_sec_certificate_x509(inner), leaf_->x509.get()), 0);
  EXPECT_EQ(EVP_PKEY_eq(vexa_sec_key_pkey(key), leaf_->key.get()), 1);
  EXPECT_TRUE(vexa_sec_key_is_private(key));

  Bytes legacy = make_pkcs12(*leaf_, *intermediate_, "correct horse", true);
  ASSERT_FALSE(legacy.empty());
  // A separate variable is used so that the identity imported before keeps its own name and owner.
  SecIdentityRef old_identity = nullptr;
  ASSERT_EQ(AppleCryptoNative_X509ImportCertificate(legacy.data(), static_cast<int32_t>(legacy.size()), 3, right, &cert,
                                                    &old_identity),
            0);
  ASSERT_NE(old_identity, nullptr);
  CFRelease(old_identity);
}

TEST_F(X509, KeychainEnumeratesByItemClass) {
  // Starts as a non-null dummy to show that an empty keychain still writes null.
  CFArrayRef items = reinterpret_cast<CFArrayRef>(1);
  ASSERT_EQ(AppleCryptoNative_SecKeychainEnumerateCerts(&items), 0);
  EXPECT_EQ(items, nullptr) << "an empty keychain gives no array";
  Cf<SecCertificateRef> cert(root_->certificate());
  Cf<SecIdentityRef> identity(leaf_->identity());
  vexa_keychain_add(cert);
  vexa_keychain_add(identity);
  Cf<CFArrayRef> certs, identities;
  EXPECT_EQ(AppleCryptoNative_SecKeychainEnumerateCerts(certs.out()), 0);
  EXPECT_EQ(AppleCryptoNative_SecKeychainEnumerateIdentities(identities.out()), 0);
  // The keychain is shared state, so it is emptied before the assertions that could leave the test
  // early. The result arrays hold their own references and remain usable.
  vexa_keychain_clear();
  // One certificate and one identity were added, yet each listing has one entry: the identity's
  // certificate is not listed among the certificates.
  ASSERT_EQ(CFArrayGetCount(certs), 1);
  EXPECT_EQ(CFArrayGetValueAtIndex(certs, 0), cert.get());
  ASSERT_EQ(CFArrayGetCount(identities), 1);
  EXPECT_EQ(CFArrayGetValueAtIndex(identities, 0), identity.get());
}

}  // namespace
