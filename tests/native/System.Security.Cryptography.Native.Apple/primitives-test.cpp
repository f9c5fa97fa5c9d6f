// Digests, HMAC, ciphers and random bytes through the entry points, with the
// published known-answer vectors and the argument checks (negative lengths
// are refused, never turned into huge sizes).
#include "crypto-test-support.h"

#include "platform/cleanse.h"

using namespace crypto_test;

namespace {

// Runs the primitives in two ways: known inputs whose output must match a table, and bad arguments
// whose return code and size or status output must match. A digest or HMAC context goes through
// create, updates, final and free, with an HMAC init setting the key before the first update, and
// the one-shot call must give the same bytes as that longer path. Contexts are reused for a second
// run to show that nothing carries over from the first. Wiping is checked by reading the wipe
// counter just before a context is freed.
class Primitives : public CfLeakCheck {};

// message is a std::string so that one entry can be a million bytes long, and hex is lower case
// because to_hex writes it so.
struct DigestVector {
  int32_t algorithm;
  std::string message;
  const char* hex;
};

const DigestVector digest_vectors[] = {
    {PAL_MD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
    {PAL_SHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {PAL_SHA256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {PAL_SHA256, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {PAL_SHA256, std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {PAL_SHA384, "abc",
     "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
    {PAL_SHA512, "abc",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
};

TEST_F(Primitives, DigestsMatchTheKnownAnswersInPiecesAndInOneShot) {
  for (const DigestVector& v : digest_vectors) {
    SCOPED_TRACE(v.hex);
    int32_t size = 0;
    DigestContext* ctx = AppleCryptoNative_DigestCreate(v.algorithm, &size);
    ASSERT_NE(ctx, nullptr);
    Bytes out(static_cast<size_t>(size));
    auto data = reinterpret_cast<const uint8_t*>(v.message.data());
    // Twice through the same context: a final leaves it ready for a new message.
    for (int round = 0; round < 2; ++round) {
      size_t at = 0;
      // Pieces grow as 1, 4, 13, 40 and so on, the last cut to what is left: the 56-byte message
      // goes in as 1, 4, 13 and 38. The uneven sizes make updates start and end inside a hash
      // block.
      for (size_t step = 1; at < v.message.size(); step = step * 3 + 1) {
        size_t n = std::min(step, v.message.size() - at);
        ASSERT_EQ(AppleCryptoNative_DigestUpdate(ctx, data + at, static_cast<int32_t>(n)), 1);
        at += n;
      }
      ASSERT_EQ(AppleCryptoNative_DigestFinal(ctx, out.data(), size), 1);
      EXPECT_EQ(to_hex(out), v.hex);
    }
    AppleCryptoNative_DigestFree(ctx);
    int32_t one_shot_size = 0;
    // 64 bytes hold the longest digest here, SHA-512; shorter ones fill only the front, so just
    // one_shot_size bytes are compared.
    Bytes one_shot(64);
    ASSERT_EQ(AppleCryptoNative_DigestOneShot(v.algorithm, data, static_cast<int32_t>(v.message.size()),
                                              one_shot.data(), 64, &one_shot_size),
              1);
    EXPECT_EQ(to_hex(one_shot.data(), static_cast<size_t>(one_shot_size)), v.hex);
  }
}

TEST_F(Primitives, DigestArgumentsAreChecked) {
  int32_t size = 0;
  EXPECT_EQ(AppleCryptoNative_DigestCreate(6, &size), nullptr);
  EXPECT_EQ(size, -1);
  EXPECT_EQ(AppleCryptoNative_DigestCreate(PAL_SHA256, nullptr), nullptr);
  // An update of nothing succeeds even without a context, while a reset without one is refused.
  EXPECT_EQ(AppleCryptoNative_DigestUpdate(nullptr, nullptr, 0), 1);
  EXPECT_EQ(AppleCryptoNative_DigestReset(nullptr), -1);

  DigestContext* ctx = AppleCryptoNative_DigestCreate(PAL_SHA256, &size);
  uint8_t byte = 'x', out[64];
  EXPECT_EQ(AppleCryptoNative_DigestUpdate(ctx, &byte, -1), -1);
  EXPECT_EQ(AppleCryptoNative_DigestUpdate(ctx, nullptr, 1), -1);
  EXPECT_EQ(AppleCryptoNative_DigestFinal(ctx, out, 31), -1);
  // A reset drops what was hashed so far.
  ASSERT_EQ(AppleCryptoNative_DigestUpdate(ctx, &byte, 1), 1);
  ASSERT_EQ(AppleCryptoNative_DigestReset(ctx), 1);
  ASSERT_EQ(AppleCryptoNative_DigestFinal(ctx, out, 32), 1);
  // SHA-256 of the empty message, so the x hashed before the reset has left no trace.
  EXPECT_EQ(to_hex(out, 32), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  unsigned long wipes = vexa_cleanse_count();
  AppleCryptoNative_DigestFree(ctx);
  EXPECT_GT(vexa_cleanse_count(), wipes) << "a freed digest context is wiped";
  AppleCryptoNative_DigestFree(nullptr);

  int32_t hash_size = 99;
  EXPECT_EQ(AppleCryptoNative_DigestOneShot(PAL_SHA256, &byte, -1, out, 64, &hash_size), -1);
  EXPECT_EQ(AppleCryptoNative_DigestOneShot(PAL_SHA256, &byte, 1, out, 0, &hash_size), -1);
  EXPECT_EQ(AppleCryptoNative_DigestOneShot(PAL_SHA256, &byte, 1, out, 31, &hash_size), -1);
  // The short buffer is refused, yet the size needed is still reported.
  EXPECT_EQ(hash_size, 32);
  hash_size = 99;
  EXPECT_EQ(AppleCryptoNative_DigestOneShot(9, &byte, 1, out, 64, &hash_size), -1);
  // For an unknown algorithm the marker 99 survives: nothing is written to the size.
  EXPECT_EQ(hash_size, 99);
}

// key_hex goes through hmac_key, not straight through from_hex, and data is authenticated as raw
// text without a terminator. data needs at least 3 bytes, because the test splits it after the
// third: "Hi There" goes in as "Hi " and "There".
struct HmacVector {
  int32_t algorithm;
  std::string key_hex;
  std::string data;
  const char* hex;
};

const HmacVector hmac_vectors[] = {
    // RFC 2202
    {PAL_MD5, std::string(32, 'b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
    {PAL_MD5, "4a656665", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
    {PAL_SHA1, std::string(40, 'b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
    {PAL_SHA1, "4a656665", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
    // RFC 4231
    {PAL_SHA256, std::string(40, 'b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
    {PAL_SHA256, "4a656665", "what do ya want for nothing?",
     "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
    {PAL_SHA384, std::string(40, 'b'), "Hi There",
     "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4af152e8b2fa9cb6"},
    {PAL_SHA512, std::string(40, 'b'), "Hi There",
     "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eaea3f4e4be9d914eeb61f1702e696c203a126854"},
};

// "bb…" in the table stands for the 0x0b-filled keys of the RFCs.
Bytes hmac_key(const std::string& hex) {
  // 40 letters give 20 bytes of 0x0b, not 0xbb. Any key spelt with b alone takes this path, so a
  // true 0xbb key can't be written in the table; 4a656665 contains other digits and is decoded as
  // hex.
  if (hex.find_first_not_of('b') == std::string::npos) return Bytes(hex.size() / 2, 0x0b);
  return from_hex(hex);
}

TEST_F(Primitives, HmacsMatchTheKnownAnswers) {
  for (const HmacVector& v : hmac_vectors) {
    SCOPED_TRACE(v.hex);
    Bytes key = hmac_key(v.key_hex), data = from_text(v.data);
    int32_t size = 0;
    HmacContext* ctx = AppleCryptoNative_HmacCreate(v.algorithm, &size);
    ASSERT_NE(ctx, nullptr);
    Bytes out(static_cast<size_t>(size));
    for (int round = 0; round < 2; ++round) {  // Init again restarts with the key
      ASSERT_EQ(AppleCryptoNative_HmacInit(ctx, key.data(), static_cast<int32_t>(key.size())), 1);
      ASSERT_EQ(AppleCryptoNative_HmacUpdate(ctx, data.data(), 3), 1);
      ASSERT_EQ(AppleCryptoNative_HmacUpdate(ctx, data.data() + 3, static_cast<int32_t>(data.size() - 3)), 1);
      ASSERT_EQ(AppleCryptoNative_HmacFinal(ctx, out.data()), 1);
      EXPECT_EQ(to_hex(out), v.hex);
    }
    AppleCryptoNative_HmacFree(ctx);
    int32_t mac_size = 0;
    Bytes one_shot(64);
    ASSERT_EQ(AppleCryptoNative_HmacOneShot(v.algorithm, key.data(), static_cast<int32_t>(key.size()), data.data(),
                                            static_cast<int32_t>(data.size()), one_shot.data(), 64, &mac_size),
              1);
    EXPECT_EQ(to_hex(one_shot.data(), static_cast<size_t>(mac_size)), v.hex);
  }
}

TEST_F(Primitives, HmacArgumentsAreChecked) {
  int32_t size = 0;
  HmacContext* ctx = AppleCryptoNative_HmacCreate(PAL_SHA512, &size);
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(size, 64);
  // HMAC calls on a context report refusal as 0, where the digest calls use -1. Here there is no
  // output buffer, and no key has been set yet.
  EXPECT_EQ(AppleCryptoNative_HmacFinal(ctx, nullptr), 0);
  uint8_t byte = 1, out[64];
  EXPECT_EQ(AppleCryptoNative_HmacInit(ctx, &byte, -1), 0);
  EXPECT_EQ(AppleCryptoNative_HmacInit(ctx, nullptr, 1), 0);
  EXPECT_EQ(AppleCryptoNative_HmacInit(ctx, nullptr, 0), 1);  // an empty key
  EXPECT_EQ(AppleCryptoNative_HmacUpdate(ctx, &byte, -1), 0);
  EXPECT_EQ(AppleCryptoNative_HmacUpdate(ctx, nullptr, 0), 1);
  EXPECT_EQ(AppleCryptoNative_HmacFinal(ctx, out), 1);
  EXPECT_EQ(to_hex(out, 64).substr(0, 16), "b936cee86c9f87aa");  // HMAC-SHA-512 of nothing under the empty key
  unsigned long wipes = vexa_cleanse_count();
  AppleCryptoNative_HmacFree(ctx);
  EXPECT_GT(vexa_cleanse_count(), wipes) << "a freed HMAC context is wiped";

  EXPECT_EQ(AppleCryptoNative_HmacCreate(6, &size), nullptr);
  EXPECT_EQ(size, -1);
  EXPECT_EQ(AppleCryptoNative_HmacCreate(PAL_SHA1, nullptr), nullptr);
  int32_t mac_size = 0;
  EXPECT_EQ(AppleCryptoNative_HmacOneShot(0, &byte, 1, &byte, 1, out, 64, &mac_size), -1);
  // The one-shot digest leaves the size alone for an unknown algorithm; the one-shot HMAC sets it
  // to -1.
  EXPECT_EQ(mac_size, -1);
  EXPECT_EQ(AppleCryptoNative_HmacOneShot(PAL_SHA256, &byte, -1, &byte, 1, out, 64, &mac_size), -1);
  EXPECT_EQ(AppleCryptoNative_HmacOneShot(PAL_SHA256, &byte, 1, &byte, -1, out, 64, &mac_size), -1);
  EXPECT_EQ(AppleCryptoNative_HmacOneShot(PAL_SHA256, &byte, 1, &byte, 1, out, 31, &mac_size), -1);
  EXPECT_EQ(mac_size, 32);
}

// A null iv marks a mode that takes none. ciphertext is the expected result of encrypting
// sp800_plain and doubles as the input for decrypting.
struct CipherVector {
  int32_t mode;
  const char* iv;
  const char* ciphertext;
};

// SP 800-38A, AES-128, the first two blocks of F.1.1, F.2.1 and F.5.1.
constexpr const char* sp800_key = "2b7e151628aed2a6abf7158809cf4f3c";
constexpr const char* sp800_plain = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51";
const CipherVector cipher_vectors[] = {
    {kCCModeECB, nullptr, "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"},
    {kCCModeCBC, "000102030405060708090a0b0c0d0e0f", "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"},
    {kCCModeCTR, "f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff", "874d6191b620e3261bef6864990db6ce9806f66b7970fdff8617187bb9fffdff"},
};

// Sends one piece through an existing cryptor, which keeps its state between calls, and returns
// what came out. The output buffer is as large as the input, enough for the whole blocks sent here
// as long as none are partly held from an earlier call; written then trims it.
Bytes run_cryptor(CCCryptorRef c, const Bytes& in) {
  Bytes out(in.size());
  int32_t written = 0, status = 0;
  EXPECT_EQ(AppleCryptoNative_CryptorUpdate(c, in.data(), static_cast<int32_t>(in.size()), out.data(),
                                            static_cast<int32_t>(out.size()), &written, &status),
            1);
  EXPECT_EQ(status, 0);
  out.resize(static_cast<size_t>(written));
  return out;
}

TEST_F(Primitives, AesModesMatchTheKnownAnswersBothWays) {
  Bytes key = from_hex(sp800_key), plain = from_hex(sp800_plain);
  for (const CipherVector& v : cipher_vectors) {
    SCOPED_TRACE(v.mode);
    Bytes iv = v.iv ? from_hex(v.iv) : Bytes();
    // The direction is fixed when a cryptor is created, so each direction gets its own.
    for (int32_t op : {kCCEncrypt, kCCDecrypt}) {
      CCCryptorRef c = nullptr;
      int32_t status = -1;
      ASSERT_EQ(AppleCryptoNative_CryptorCreate(op, kCCAlgorithmAES, v.mode, ccNoPadding, key.data(), 16,
                                                v.iv ? iv.data() : nullptr,
                                                v.mode == kCCModeCTR ? int32_t{kCCModeOptionCTR_BE} : 0, &c, &status),
                1);
      EXPECT_EQ(status, 0);
      // One branch is a temporary, so the conditional yields a new vector; binding it to a const
      // reference keeps it alive until the end of this pass.
      const Bytes& in = op == kCCEncrypt ? plain : from_hex(v.ciphertext);
      const std::string expected = op == kCCEncrypt ? v.ciphertext : sp800_plain;
      EXPECT_EQ(to_hex(run_cryptor(c, in)), expected);
      // A reset to the same IV starts the same stream again.
      ASSERT_EQ(AppleCryptoNative_CryptorReset(c, v.iv ? iv.data() : key.data(), &status), 1);
      // ECB has no IV to go back to; the reset above was given the key bytes as its pointer, and
      // only its success is checked.
      if (v.iv) {
        EXPECT_EQ(to_hex(run_cryptor(c, in)), expected);
      }
      AppleCryptoNative_CryptorFree(c);
    }
  }
}

TEST_F(Primitives, CryptorArgumentsAndBufferingAreChecked) {
  Bytes key(16, 7), data(32, 1), out(32);
  CCCryptorRef c = nullptr;
  int32_t status = 99, written = 0;
  // CBC needs an IV. Its absence counts as an argument error, -1, and status goes from 99 to 0, so
  // status alone doesn't show the refusal.
  EXPECT_EQ(AppleCryptoNative_CryptorCreate(kCCEncrypt, kCCAlgorithmAES, kCCModeCBC, 0, key.data(), 16, nullptr, 0,
                                            &c, &status),
            -1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(AppleCryptoNative_CryptorCreate(kCCEncrypt, kCCAlgorithmAES, kCCModeECB, 0, key.data(), 0, nullptr, 0, &c,
                                            &status),
            -1);
  // AES has no 15-byte key, so this fails with 0 and a status that says why, while the zero length
  // above is refused with -1.
  EXPECT_EQ(AppleCryptoNative_CryptorCreate(kCCEncrypt, kCCAlgorithmAES, kCCModeECB, 0, key.data(), 15, nullptr, 0,
                                            &c, &status),
            0);
  EXPECT_EQ(status, kCCKeySizeError);
  ASSERT_EQ(AppleCryptoNative_CryptorCreate(kCCEncrypt, kCCAlgorithmAES, kCCModeECB, 0, key.data(), 16, nullptr, 0,
                                            &c, &status),
            1);
  // Room for 15 bytes is less than the 16 going in, which is refused with -1; the 0 further down
  // is a shortage that depends on bytes already held.
  EXPECT_EQ(AppleCryptoNative_CryptorUpdate(c, data.data(), 16, out.data(), 15, &written, &status), -1);
  EXPECT_EQ(AppleCryptoNative_CryptorUpdate(c, data.data(), -1, out.data(), 16, &written, &status), -1);
  // Half a block is held; the next 8 bytes complete it and need 16 bytes of room.
  ASSERT_EQ(AppleCryptoNative_CryptorUpdate(c, data.data(), 8, out.data(), 8, &written, &status), 1);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(AppleCryptoNative_CryptorUpdate(c, data.data(), 8, out.data(), 8, &written, &status), 0);
  EXPECT_EQ(status, kCCBufferTooSmall);
  // The same 8 bytes are sent again: the failed call kept the held half and took in nothing, so 8
  // + 8 gives one block.
  ASSERT_EQ(AppleCryptoNative_CryptorUpdate(c, data.data(), 8, out.data(), 16, &written, &status), 1);
  EXPECT_EQ(written, 16);
  EXPECT_EQ(AppleCryptoNative_CryptorReset(c, nullptr, &status), 1);
  EXPECT_EQ(AppleCryptoNative_CryptorReset(nullptr, key.data(), &status), -1);
  unsigned long wipes = vexa_cleanse_count();
  AppleCryptoNative_CryptorFree(c);
  EXPECT_GT(vexa_cleanse_count(), wipes) << "a freed cryptor is wiped";
  AppleCryptoNative_CryptorFree(nullptr);
}

TEST_F(Primitives, TripleDesAndLegacyCiphersRoundTrip) {
  struct Case {
    int32_t algorithm, mode, key_length;
  };
  for (Case k : {Case{kCCAlgorithm3DES, kCCModeCBC, 24}, Case{kCCAlgorithmDES, kCCModeCBC, 8},
                 Case{kCCAlgorithmRC2, kCCModeCBC, 16}, Case{kCCAlgorithmBlowfish, kCCModeECB, 16},
                 Case{kCCAlgorithmCAST, kCCModeCBC, 16}, Case{kCCAlgorithmRC4, kCCModeRC4, 16}}) {
    SCOPED_TRACE(k.algorithm);
    // The 8-byte IV matches the block size of the DES, RC2, Blowfish and CAST ciphers, and the
    // 16-byte text is two whole blocks, so no padding is needed. Blowfish in ECB and RC4 are
    // passed the IV too, and creating them must still succeed.
    Bytes key(static_cast<size_t>(k.key_length), 0x5a), iv(8, 3), plain = from_text("sixteen byte msg");
    CCCryptorRef enc = nullptr, dec = nullptr;
    int32_t status = 0;
    ASSERT_EQ(AppleCryptoNative_CryptorCreate(kCCEncrypt, k.algorithm, k.mode, 0, key.data(), k.key_length, iv.data(),
                                              0, &enc, &status),
              1)
        << status;
    ASSERT_EQ(AppleCryptoNative_CryptorCreate(kCCDecrypt, k.algorithm, k.mode, 0, key.data(), k.key_length, iv.data(),
                                              0, &dec, &status),
              1);
    Bytes sealed = run_cryptor(enc, plain);
    // Catches a cipher that merely copies its input, which would pass the round trip below.
    EXPECT_NE(sealed, plain);
    EXPECT_EQ(run_cryptor(dec, sealed), plain);
    AppleCryptoNative_CryptorFree(enc);
    AppleCryptoNative_CryptorFree(dec);
  }
}

TEST_F(Primitives, RandomBytesRefuseNegativeCounts) {
  Bytes buffer(32, 0);
  int32_t status = 99;
  EXPECT_EQ(AppleCryptoNative_GetRandomBytes(buffer.data(), -1, &status), -1);
  EXPECT_EQ(AppleCryptoNative_GetRandomBytes(nullptr, 4, &status), -1);
  EXPECT_EQ(AppleCryptoNative_GetRandomBytes(buffer.data(), 4, nullptr), -1);
  ASSERT_EQ(AppleCryptoNative_GetRandomBytes(buffer.data(), 32, &status), 1);
  EXPECT_EQ(status, 0);
  // 32 random bytes are all zero with a chance of 1 in 2^256, so a zero buffer means in practice
  // that nothing was written.
  EXPECT_NE(buffer, Bytes(32, 0));
}

}  // namespace
