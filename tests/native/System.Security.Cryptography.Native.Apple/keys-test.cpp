// Key generation, import and export through the entry points, checked
// against libcrypto directly: exported keys parse there and sign or match as
// the originals do.
#include "crypto-test-support.h"

#include "platform/cleanse.h"

#include <openssl/core_names.h>

using namespace crypto_test;

namespace {

// Creates key pairs through the library, carries them out as bytes and back in as new key objects,
// then uses the libcrypto key inside each object to show that both hold the same key. export_key
// and import_key are the two halves of that trip, and sign_and_verify is the proof for a private
// key, since a signature verifies only if the private half matches the public one. The checks tell
// two refusals apart: -1 for bad arguments such as a negative length or a null output, and -2 for
// a key or size that is turned down.
class Keys : public CfLeakCheck {};

// Uses the same SHA-256 calls for EC and RSA. A failed step skips the later calls, but both
// contexts are still freed. length goes in as the buffer size and comes back as the signature's
// size; 1024 bytes leave ample room for the 256 of an RSA-2048 signature.
bool sign_and_verify(EVP_PKEY* signer, EVP_PKEY* verifier) {
  const unsigned char message[] = "message";
  unsigned char signature[1024];
  size_t length = sizeof signature;
  EVP_MD_CTX* s = EVP_MD_CTX_new();
  bool ok = EVP_DigestSignInit(s, nullptr, EVP_sha256(), nullptr, signer) == 1 &&
            EVP_DigestSign(s, signature, &length, message, sizeof message) == 1;
  EVP_MD_CTX_free(s);
  EVP_MD_CTX* v = EVP_MD_CTX_new();
  ok = ok && EVP_DigestVerifyInit(v, nullptr, EVP_sha256(), nullptr, verifier) == 1 &&
       EVP_DigestVerify(v, signature, length, message, sizeof message) == 1;
  EVP_MD_CTX_free(v);
  return ok;
}

// The bytes are copied out before the CFData is released at scope end, so the result outlives it.
Bytes export_key(SecKeyRef key) {
  Cf<CFDataRef> data;
  Cf<CFErrorRef> error;
  EXPECT_EQ(AppleCryptoNative_SecKeyCopyExternalRepresentation(key, data.out(), error.out()), 1);
  return Bytes(CFDataGetBytePtr(data), CFDataGetBytePtr(data) + CFDataGetLength(data));
}

// The caller owns the returned key. A failed import is recorded without stopping the test and the
// key may then be null, which is why the EC test checks for null before using it.
SecKeyRef import_key(const Bytes& bytes, int32_t type, bool is_public) {
  SecKeyRef key = nullptr;
  Cf<CFErrorRef> error;
  EXPECT_EQ(AppleCryptoNative_SecKeyCreateWithData(bytes.data(), static_cast<int32_t>(bytes.size()), type, is_public,
                                                   &key, error.out()),
            1);
  return key;
}

TEST_F(Keys, EcKeysOfEachCurveRoundTripThroughTheirExternalForm) {
  for (int bits : {256, 384, 521}) {
    SCOPED_TRACE(bits);
    Cf<SecKeyRef> pub, priv;
    Cf<CFErrorRef> error;
    ASSERT_EQ(AppleCryptoNative_EccGenerateKey(bits, pub.out(), priv.out(), error.out()), 1);
    EXPECT_EQ(AppleCryptoNative_EccGetKeySizeInBits(priv), bits);
    EXPECT_EQ(AppleCryptoNative_EccGetKeySizeInBits(pub), bits);
    // Rounded up to whole bytes: 521 bits give 528 / 8 = 66.
    EXPECT_EQ(AppleCryptoNative_SecKeyGetSimpleKeySizeInBytes(pub), static_cast<uint64_t>((bits + 7) / 8));

    size_t field = static_cast<size_t>((bits + 7) / 8);
    Bytes pub_bytes = export_key(pub), priv_bytes = export_key(priv);
    // 0x04, then X and Y at full field width: 65 bytes for 256 bits. The private form adds the
    // scalar, for 97.
    ASSERT_EQ(pub_bytes.size(), 1 + 2 * field);
    ASSERT_EQ(priv_bytes.size(), 1 + 3 * field);
    EXPECT_EQ(pub_bytes[0], 0x04);
    EXPECT_TRUE(std::equal(pub_bytes.begin(), pub_bytes.end(), priv_bytes.begin()));
    // The scalar is the one libcrypto holds for the generated key.
    BIGNUM* d = nullptr;
    ASSERT_EQ(EVP_PKEY_get_bn_param(vexa_sec_key_pkey(priv), OSSL_PKEY_PARAM_PRIV_KEY, &d), 1);
    Bytes expected_d(field);
    // Padded on the left to the field width; a scalar with leading zero bytes would otherwise come
    // out shorter and not line up with the exported one.
    BN_bn2binpad(d, expected_d.data(), static_cast<int>(field));
    BN_free(d);
    EXPECT_TRUE(std::equal(expected_d.begin(), expected_d.end(), priv_bytes.begin() + 1 + 2 * field));

    Cf<SecKeyRef> pub_back(import_key(pub_bytes, PAL_KeyTypeEC, true));
    Cf<SecKeyRef> priv_back(import_key(priv_bytes, PAL_KeyTypeEC, false));
    ASSERT_NE(pub_back.get(), nullptr);
    ASSERT_NE(priv_back.get(), nullptr);
    EXPECT_EQ(EVP_PKEY_eq(vexa_sec_key_pkey(pub_back), vexa_sec_key_pkey(pub)), 1);
    EXPECT_TRUE(sign_and_verify(vexa_sec_key_pkey(priv_back), vexa_sec_key_pkey(pub)));
  }
}

TEST_F(Keys, RsaKeysRoundTripAsPkcs1AndSizesOutsideTheRangeAreRefused) {
  Cf<SecKeyRef> pub, priv;
  Cf<CFErrorRef> error;
  EXPECT_EQ(AppleCryptoNative_RsaGenerateKey(383, pub.out(), priv.out(), error.out()), -2);
  EXPECT_EQ(AppleCryptoNative_RsaGenerateKey(16385, pub.out(), priv.out(), error.out()), -2);
  EXPECT_EQ(priv.get(), nullptr);
  ASSERT_EQ(AppleCryptoNative_RsaGenerateKey(2048, pub.out(), priv.out(), error.out()), 1);
  EXPECT_EQ(AppleCryptoNative_SecKeyGetSimpleKeySizeInBytes(priv), 256u);
  EXPECT_EQ(AppleCryptoNative_EccGetKeySizeInBits(priv), 0);

  // The exported private key is PKCS#1 that libcrypto reads directly.
  Bytes priv_bytes = export_key(priv);
  // d2i_PrivateKey moves the pointer it is given past what it read, so it needs a variable of its
  // own to advance.
  const unsigned char* p = priv_bytes.data();
  EVP_PKEY* raw = d2i_PrivateKey(EVP_PKEY_RSA, nullptr, &p, static_cast<long>(priv_bytes.size()));
  ASSERT_NE(raw, nullptr);
  Cf<SecKeyRef> pub_back(import_key(export_key(pub), PAL_KeyTypeRSA, true));
  EXPECT_TRUE(sign_and_verify(raw, vexa_sec_key_pkey(pub_back)));
  EVP_PKEY_free(raw);

  Cf<SecKeyRef> copied(AppleCryptoNative_SecKeyCopyPublicKey(priv));
  EXPECT_FALSE(vexa_sec_key_is_private(copied));
  EXPECT_EQ(EVP_PKEY_eq(vexa_sec_key_pkey(copied), vexa_sec_key_pkey(pub)), 1);
}

TEST_F(Keys, MalformedKeyBytesAreRefused) {
  Cf<SecKeyRef> pub_a, priv_a, pub_b, priv_b;
  Cf<CFErrorRef> error;
  ASSERT_EQ(AppleCryptoNative_EccGenerateKey(256, pub_a.out(), priv_a.out(), error.out()), 1);
  ASSERT_EQ(AppleCryptoNative_EccGenerateKey(256, pub_b.out(), priv_b.out(), error.out()), 1);
  // The point of one key with the scalar of another is not a key pair.
  Bytes mixed = export_key(pub_a), scalar = export_key(priv_b);
  // The 65-byte point of one key and the last 32 bytes of the other make 97, the correct length
  // for a private key, so the length can't be the reason for the refusal.
  mixed.insert(mixed.end(), scalar.end() - 32, scalar.end());
  struct Case {
    Bytes bytes;
    int32_t type, is_public;
  };
  Bytes truncated = export_key(pub_a);
  truncated.pop_back();
  for (const Case& c : {Case{mixed, PAL_KeyTypeEC, 0}, Case{truncated, PAL_KeyTypeEC, 1},
                        Case{from_text("not a key"), PAL_KeyTypeRSA, 1}}) {
    SecKeyRef key = nullptr;
    CFErrorRef err = nullptr;
    EXPECT_EQ(AppleCryptoNative_SecKeyCreateWithData(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), c.type,
                                                     c.is_public, &key, &err),
              -2);
    EXPECT_EQ(key, nullptr);
    ASSERT_NE(err, nullptr);
    // A refusal hands out an error object, which must be released before err goes out of scope or
    // the fixture reports a leak.
    CFRelease(err);
  }
  SecKeyRef key = nullptr;
  EXPECT_EQ(AppleCryptoNative_SecKeyCreateWithData(mixed.data(), -1, PAL_KeyTypeEC, 0, &key, error.out()), -1);
}

TEST_F(Keys, GenerationArgumentsAreChecked) {
  // Starts as a non-null dummy so that the check after the first call can show the output is
  // cleared even when the arguments are refused.
  SecKeyRef pub = reinterpret_cast<SecKeyRef>(1), priv = nullptr;
  CFErrorRef error = nullptr;
  EXPECT_EQ(AppleCryptoNative_EccGenerateKey(256, &pub, nullptr, &error), -1);
  EXPECT_EQ(pub, nullptr);
  EXPECT_EQ(AppleCryptoNative_EccGenerateKey(256, &pub, &priv, nullptr), -1);
  EXPECT_EQ(AppleCryptoNative_EccGenerateKey(255, &pub, &priv, &error), -2);
  ASSERT_NE(error, nullptr);
  CFRelease(error);
  EXPECT_EQ(AppleCryptoNative_EccGetKeySizeInBits(nullptr), 0);
  EXPECT_EQ(AppleCryptoNative_SecKeyGetSimpleKeySizeInBytes(nullptr), 0u);
}

TEST_F(Keys, ExportedPrivateKeysAndImportedKeyBytesAreWipedOnRelease) {
  Cf<SecKeyRef> pub, priv;
  Cf<CFErrorRef> error;
  ASSERT_EQ(AppleCryptoNative_EccGenerateKey(256, pub.out(), priv.out(), error.out()), 1);
  CFDataRef data = nullptr;
  ASSERT_EQ(AppleCryptoNative_SecKeyCopyExternalRepresentation(priv, &data, error.out()), 1);
  Bytes bytes(CFDataGetBytePtr(data), CFDataGetBytePtr(data) + CFDataGetLength(data));
  // Read after the bytes are copied and just before the release, so that only the release can
  // account for the rise.
  unsigned long wipes = vexa_cleanse_count();
  CFRelease(data);
  EXPECT_GT(vexa_cleanse_count(), wipes);
  wipes = vexa_cleanse_count();
  Cf<SecKeyRef> back(import_key(bytes, PAL_KeyTypeEC, false));
  EXPECT_GT(vexa_cleanse_count(), wipes) << "the private copy of the caller's key bytes is wiped";
}

TEST_F(Keys, ErrorMessagesAreStrings) {
  Cf<CFStringRef> text(AppleCryptoNative_SecCopyErrorMessageString(errSecItemNotFound));
  ASSERT_NE(text.get(), nullptr);
  EXPECT_NE(vexa_cf_string_view(text).find("could not be found"), std::string_view::npos);
  // A code with no text of its own falls back to its number.
  Cf<CFStringRef> other(AppleCryptoNative_SecCopyErrorMessageString(-12345));
  EXPECT_EQ(vexa_cf_string_view(other), "OSStatus -12345");
}

}  // namespace
