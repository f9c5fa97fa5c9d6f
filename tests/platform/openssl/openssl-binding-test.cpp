// The CommonCrypto stand-ins reach libcrypto through entries bound at their
// first call: digests, keyed hashes and a cipher give the published answers,
// and threads racing through the first calls all get them.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/commoncrypto.h"
#include "tests/platform/first-call-race.h"

namespace {

// Bytes and hexadecimal text are converted both ways here, so that each cryptographic call can be
// reduced to a function returning a string. The digest and cipher helpers return "failed" instead
// of asserting, which makes a failed call on any thread show up as a wrong answer. The table pairs
// each call with its expected text, and the single test hands the table to the racing helper.
std::string hex(const uint8_t* bytes, size_t count) {
  std::string text;
  char pair[3];
  for (size_t i = 0; i < count; i++) {
    std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
    text += pair;
  }
  return text;
}

// Takes two digits at a time, so "0a1" gives the single byte 0x0a and the odd digit at the end is
// dropped. A pair that does not start with a number makes std::stoul throw.
std::vector<uint8_t> unhex(const std::string& text) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < text.size(); i += 2) bytes.push_back((uint8_t)std::stoul(text.substr(i, 2), nullptr, 16));
  return bytes;
}

std::string digest(CCDigestAlgorithm algorithm, const std::string& data) {
  uint8_t out[64] = {};
  // Success is 1 for this call, unlike the cryptor calls below, which are compared with
  // kCCSuccess.
  if (CCDigest(algorithm, data.data(), data.size(), out) != 1) return "failed";
  return hex(out, CCDigestGetOutputSize(algorithm));
}

std::string hmac_sha256(const std::string& key, const std::string& data) {
  uint8_t out[32] = {};
  CCHmac(kCCHmacAlgSHA256, key.data(), key.size(), data.data(), data.size(), out);
  return hex(out, sizeof out);
}

// One AES-128 block, ECB: twelve arguments through the entry.
std::string aes128_block(const std::string& key_hex, const std::string& block_hex) {
  const std::vector<uint8_t> key = unhex(key_hex), block = unhex(block_hex);
  CCCryptorRef cryptor = nullptr;
  if (CCCryptorCreateWithMode(kCCEncrypt, kCCModeECB, kCCAlgorithmAES, ccNoPadding, nullptr, key.data(), key.size(),
                              nullptr, 0, 0, 0, &cryptor) != kCCSuccess)
    return "failed";
  uint8_t out[16] = {};
  size_t moved = 0;
  // Without padding, a whole ECB block comes out of the update itself, so no final call is needed
  // and moved must be 16.
  const bool ok = CCCryptorUpdate(cryptor, block.data(), block.size(), out, sizeof out, &moved) == kCCSuccess;
  // Released before the result is looked at, so a failed update does not leak the cryptor.
  CCCryptorRelease(cryptor);
  return ok && moved == sizeof out ? hex(out, sizeof out) : "failed";
}

using platform_test::Answer;

// The calls are wrapped in functions so that none runs while the table is initialised; the first
// use of each entry is left to the racing threads.
const Answer kAnswers[] = {
    {"MD5 abc", [] { return digest(kCCDigestMD5, "abc"); }, "900150983cd24fb0d6963f7d28e17f72"},
    {"SHA-1 abc", [] { return digest(kCCDigestSHA1, "abc"); }, "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"SHA-256 abc", [] { return digest(kCCDigestSHA256, "abc"); },
     "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"HMAC-SHA-256", [] { return hmac_sha256("key", "The quick brown fox jumps over the lazy dog"); },
     "f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8"},
    {"AES-128 block",
     [] { return aes128_block("000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff"); },
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
};

// An entry has only one first call in a process, so another test using these functions earlier
// would take the race away.
TEST(OpenSslBinding, ThreadsRacingTheFirstCallsGetThePublishedAnswers) {
  platform_test::expect_racing_threads_get_the_answers(kAnswers);
}

}  // namespace
