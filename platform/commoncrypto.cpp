// CommonCrypto over libcrypto (see commoncrypto.h).
//
// SHA-1 is in sha1.cpp (libcrypto bound at first use). The digest, HMAC and
// cryptor objects use EVP with algorithms fetched once per process (fetching is what makes a naive EVP
// call slow): digests and ciphers by name, HMAC as one prepared context per
// digest that each new context duplicates. Ciphers the default provider lacks
// (DES, CAST, RC2, RC4, Blowfish) come from the legacy provider, loaded into a
// library context of its own so that the process's default configuration is
// left as it is.
#define OPENSSL_SUPPRESS_DEPRECATED 1
#include "platform/commoncrypto.h"

#include "platform/cleanse.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <map>
#include <mutex>
#include <string>

// ---- Digests ---------------------------------------------------------------

namespace {

// Carries out digest, HMAC, cryptor and random-byte calls through libcrypto. Algorithm numbers are
// looked up in small tables that lead to fetched objects shared by the whole process, and each
// caller's context then holds its own EVP state set up from them. A context is initialised or
// created first, then updated, and released at the end to free that state. Filling the shared
// tables is guarded by once-flags or a mutex, but nothing locks a caller's context, so threads
// must not use one at the same time.
struct DigestInfo {
  CCDigestAlgorithm algorithm;
  const char* name;
};
constexpr DigestInfo digest_names[] = {
    {kCCDigestMD5, "MD5"},       {kCCDigestSHA1, "SHA1"},     {kCCDigestSHA256, "SHA256"},
    {kCCDigestSHA384, "SHA384"}, {kCCDigestSHA512, "SHA512"},
};
constexpr size_t digest_count = sizeof(digest_names) / sizeof(digest_names[0]);

// The fetched digest for an algorithm number, or null when unknown.
const EVP_MD* fetched_digest(CCDigestAlgorithm algorithm) {
  // Entries run parallel to digest_names. A failed fetch leaves null, which callers treat just
  // like an unknown algorithm.
  static const EVP_MD* table[digest_count];
  static std::once_flag once;
  std::call_once(once, [] {
    for (size_t i = 0; i < digest_count; ++i) table[i] = EVP_MD_fetch(nullptr, digest_names[i].name, nullptr);
  });
  // The algorithm numbers have gaps (3, 8, 10, 11, 12), so they are searched for and not used as
  // an index.
  for (size_t i = 0; i < digest_count; ++i)
    if (digest_names[i].algorithm == algorithm) return table[i];
  return nullptr;
}

}  // namespace

// A reset only marks the state: the re-initialisation happens when the
// state is next used, so a context reset and then freed (every final resets)
// never pays for it.
static bool refresh(CCDigestRef digest) {
  if (!digest->stale) return true;
  digest->stale = 0;
  return EVP_DigestInit_ex2(static_cast<EVP_MD_CTX*>(digest->state), static_cast<const EVP_MD*>(digest->algorithm),
                            nullptr) == 1;
}

extern "C" int CCDigestInit(CCDigestAlgorithm algorithm, CCDigestRef digest) {
  const EVP_MD* md = fetched_digest(algorithm);
  if (md == nullptr || digest == nullptr) return 0;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  if (ctx == nullptr) return 0;
  // The caller's struct is written only after this succeeds, so a failed init leaves it untouched
  // and owning nothing new.
  if (EVP_DigestInit_ex2(ctx, md, nullptr) != 1) {
    EVP_MD_CTX_free(ctx);
    return 0;
  }
  *digest = CCDigestCtx{ctx, md, 0};
  return 1;
}

extern "C" size_t CCDigestGetOutputSize(CCDigestAlgorithm algorithm) {
  const EVP_MD* md = fetched_digest(algorithm);
  return md ? static_cast<size_t>(EVP_MD_get_size(md)) : 0;
}

extern "C" int CCDigestUpdate(CCDigestRef digest, const void* data, size_t length) {
  return refresh(digest) ? EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(digest->state), data, length) : 0;
}

// out must hold CCDigestGetOutputSize bytes, 32 for SHA-256, as no length is passed to check it.
// The state is not marked stale here, so a reset has to come before any further update.
extern "C" int CCDigestFinal(CCDigestRef digest, uint8_t* out) {
  return refresh(digest) ? EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(digest->state), out, nullptr) : 0;
}

extern "C" int CCDigestReset(CCDigestRef digest) {
  // Reset itself cannot fail; a failed restart shows up as 0 from the next update or final.
  digest->stale = 1;
  return 1;
}

extern "C" void CCDigestRelease(CCDigestRef digest) {
  if (digest == nullptr) return;
  // Freeing the EVP context wipes its running state.
  EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(digest->state));
  // A second release then does nothing, because EVP_MD_CTX_free accepts null.
  digest->state = nullptr;
}

extern "C" int CCDigest(CCDigestAlgorithm algorithm, const void* data, size_t length, uint8_t* out) {
  const EVP_MD* md = fetched_digest(algorithm);
  if (md == nullptr) return 0;
  return EVP_Digest(data, length, out, nullptr, md, nullptr);
}

// ---- HMAC ------------------------------------------------------------------

namespace {

struct HmacInfo {
  CCHmacAlgorithm algorithm;
  const char* digest;
  // MAC length in bytes, so SHA256's 256 bits give 32.
  size_t size;
};
constexpr HmacInfo hmac_names[] = {
    {kCCHmacAlgSHA1, "SHA1", 20},     {kCCHmacAlgMD5, "MD5", 16},       {kCCHmacAlgSHA256, "SHA256", 32},
    {kCCHmacAlgSHA384, "SHA384", 48}, {kCCHmacAlgSHA512, "SHA512", 64}, {kCCHmacAlgSHA224, "SHA224", 28},
};
constexpr size_t hmac_count = sizeof(hmac_names) / sizeof(hmac_names[0]);

struct HmacTemplate {
  EVP_MAC_CTX* ctx;  // digest set, no key
  size_t size;
};

// A prepared HMAC context per algorithm; each use duplicates it, which costs
// no algorithm fetch.
const HmacTemplate* hmac_template(CCHmacAlgorithm algorithm) {
  static HmacTemplate table[hmac_count];
  static std::once_flag once;
  std::call_once(once, [] {
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    for (size_t i = 0; i < hmac_count && mac != nullptr; ++i) {
      EVP_MAC_CTX* ctx = EVP_MAC_CTX_new(mac);
      OSSL_PARAM params[] = {
          OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>(hmac_names[i].digest), 0),
          OSSL_PARAM_construct_end()};
      // An algorithm that cannot be prepared keeps its zeroed entry and is later reported as
      // unknown, while the others stay usable.
      if (ctx == nullptr || EVP_MAC_CTX_set_params(ctx, params) != 1) {
        EVP_MAC_CTX_free(ctx);
        continue;
      }
      table[i] = {ctx, hmac_names[i].size};
    }
    EVP_MAC_free(mac);  // the contexts keep their own reference
  });
  for (size_t i = 0; i < hmac_count; ++i)
    if (hmac_names[i].algorithm == algorithm) return table[i].ctx ? &table[i] : nullptr;
  return nullptr;
}

// An empty key is allowed; libcrypto wants a non-null pointer for it.
const unsigned char* key_or_empty(const void* key) {
  static const unsigned char empty = 0;
  // A null key must come with length 0, since only one byte stands behind the substitute pointer.
  return key ? static_cast<const unsigned char*>(key) : &empty;
}

}  // namespace

extern "C" size_t CCHmacGetOutputSize(CCHmacAlgorithm algorithm) {
  const HmacTemplate* t = hmac_template(algorithm);
  return t ? t->size : 0;
}

extern "C" int CCHmacInit(CCHmacContext* context, CCHmacAlgorithm algorithm, const void* key, size_t keyLength) {
  auto* ctx = static_cast<EVP_MAC_CTX*>(context->state);
  // A zeroed context carries algorithm 0, which is also kCCHmacAlgSHA1, so it is the null state
  // that marks it as new. A context already set up for the same algorithm is kept and only given
  // its key again.
  if (ctx == nullptr || context->algorithm != algorithm) {
    const HmacTemplate* t = hmac_template(algorithm);
    if (t == nullptr) return 0;
    // The duplicate is made before the old context is freed, so if it fails the caller still has
    // the earlier state and algorithm.
    EVP_MAC_CTX* fresh = EVP_MAC_CTX_dup(t->ctx);
    if (fresh == nullptr) return 0;
    EVP_MAC_CTX_free(ctx);
    context->state = ctx = fresh;
    context->algorithm = algorithm;
  }
  return EVP_MAC_init(ctx, key_or_empty(key), keyLength, nullptr);
}

extern "C" int CCHmacUpdate(CCHmacContext* context, const void* data, size_t dataLength) {
  return EVP_MAC_update(static_cast<EVP_MAC_CTX*>(context->state), static_cast<const unsigned char*>(data),
                        dataLength);
}

extern "C" int CCHmacFinal(CCHmacContext* context, void* macOut) {
  auto* ctx = static_cast<EVP_MAC_CTX*>(context->state);
  // This size is handed on as the capacity of macOut, so the caller's buffer must be at least that
  // long.
  size_t size = CCHmacGetOutputSize(context->algorithm);
  return EVP_MAC_final(ctx, static_cast<unsigned char*>(macOut), &size, size);
}

extern "C" void CCHmacRelease(CCHmacContext* context) {
  if (context == nullptr) return;
  EVP_MAC_CTX_free(static_cast<EVP_MAC_CTX*>(context->state));  // wipes the keyed state
  // The wipe writes zeros, which also nulls state and leaves the context ready for another
  // CCHmacInit.
  vexa_cleanse(context, sizeof *context);
}

extern "C" int CCHmac(CCHmacAlgorithm algorithm, const void* key, size_t keyLength, const void* data,
                      size_t dataLength, void* macOut) {
  // The zeroing is required, because CCHmacInit reads state to decide whether a context already
  // exists.
  CCHmacContext context{};
  int ok = CCHmacInit(&context, algorithm, key, keyLength) && CCHmacUpdate(&context, data, dataLength) &&
           CCHmacFinal(&context, macOut);
  // Reached whichever step failed, so the keyed state never outlives the call.
  CCHmacRelease(&context);
  return ok;
}

// ---- Cryptors --------------------------------------------------------------

namespace {

}  // namespace

OSSL_LIB_CTX* vexa_crypto_legacy_library() {
  static OSSL_LIB_CTX* library = [] {
    OSSL_LIB_CTX* lib = OSSL_LIB_CTX_new();
    if (lib != nullptr) {
      // Loading a provider explicitly stops libcrypto from adding the default one by itself, so
      // both are named. The load results are not checked here; a cipher whose provider did not
      // load fails at its fetch.
      OSSL_PROVIDER_load(lib, "default");
      OSSL_PROVIDER_load(lib, "legacy");
    }
    return lib;
  }();
  return library;
}

namespace {

// A cipher fetched once by name; the table is never emptied.
const EVP_CIPHER* fetched_cipher(const std::string& name, bool legacy) {
  static std::mutex lock;
  // The map is never deleted, so it stays usable by code that runs while the process exits.
  static auto* table = new std::map<std::string, EVP_CIPHER*>();
  // Held across the fetch as well, so two threads asking for the same new name cannot both fetch
  // it.
  std::lock_guard guard(lock);
  // The name alone is the key. That is enough because each family has its own prefix and a fixed
  // legacy flag, so one name never stands for ciphers from both libraries.
  auto it = table->find(name);
  if (it != table->end()) return it->second;
  EVP_CIPHER* cipher = EVP_CIPHER_fetch(legacy ? vexa_crypto_legacy_library() : nullptr, name.c_str(), nullptr);
  // Only successes are stored, so a failed name is tried again on the next request.
  if (cipher != nullptr) table->emplace(name, cipher);
  return cipher;
}

struct CipherFamily {
  const char* prefix;
  bool legacy;
  // Key limits in bytes, both ends included: 8 and 8 for DES allow one length only.
  size_t min_key, max_key;
};

const CipherFamily* cipher_family(CCAlgorithm alg) {
  // Indexed by algorithm number, so the order must follow CCAlgorithm, from 0 for AES to 6 for
  // Blowfish.
  static constexpr CipherFamily families[] = {
      {"AES", false, 16, 32}, {"DES", true, 8, 8},   {"DES-EDE3", false, 24, 24}, {"CAST5", true, 5, 16},
      {"RC4", true, 1, 512},  {"RC2", true, 1, 128}, {"BF", true, 8, 56},
  };
  return alg < sizeof families / sizeof families[0] ? &families[alg] : nullptr;
}

const char* mode_suffix(CCMode mode) {
  switch (mode) {
    case kCCModeECB: return "ECB";
    case kCCModeCBC: return "CBC";
    case kCCModeCFB: return "CFB";
    case kCCModeCTR: return "CTR";
    case kCCModeOFB: return "OFB";
    case kCCModeCFB8: return "CFB8";
    // kCCModeRC4 also ends here, so pairing it with a block cipher yields no name.
    default: return nullptr;
  }
}

// The OpenSSL name for an algorithm, mode and key size; empty when the
// combination does not exist.
std::string cipher_name(CCAlgorithm alg, CCMode mode, size_t key_length) {
  // RC4 has no block mode in its OpenSSL name, so it is accepted with kCCModeRC4 alone.
  if (alg == kCCAlgorithmRC4) return mode == kCCModeRC4 ? "RC4" : "";
  const char* suffix = mode_suffix(mode);
  if (suffix == nullptr) return "";
  if (alg == kCCAlgorithmAES) {
    if (key_length != 16 && key_length != 24 && key_length != 32) return "";
    // A 32-byte key in CBC mode gives 32 * 8 = 256 and so AES-256-CBC.
    return "AES-" + std::to_string(key_length * 8) + "-" + suffix;
  }
  if (mode == kCCModeCTR) return "";
  if (alg == kCCAlgorithm3DES && mode == kCCModeECB) return "DES-EDE3-ECB";
  if (mode == kCCModeCFB8 && alg != kCCAlgorithmDES && alg != kCCAlgorithm3DES) return "";
  // The family pointer is used unchecked, so alg must already have passed the lookup in
  // CCCryptorCreateWithMode. Blowfish in CBC mode gives BF-CBC.
  return std::string(cipher_family(alg)->prefix) + "-" + suffix;
}

bool is_padded_block_mode(CCMode mode) { return mode == kCCModeECB || mode == kCCModeCBC; }

}  // namespace

struct CCCryptorState {
  EVP_CIPHER_CTX* ctx;
  CCOperation op;
  CCMode mode;
  bool padding;
  // Set to 1 outside ECB and CBC, which makes every byte a whole block so that nothing is held
  // back.
  size_t block;
  size_t pending;  // input bytes taken in but not yet given out
};

extern "C" CCCryptorStatus CCCryptorCreateWithMode(CCOperation op, CCMode mode, CCAlgorithm alg, CCPadding padding,
                                                   const void* iv, const void* key, size_t keyLength, const void*,
                                                   size_t, int numRounds, CCModeOptions options,
                                                   CCCryptorRef* cryptorRef) {
  if (cryptorRef == nullptr || key == nullptr || (op != kCCEncrypt && op != kCCDecrypt)) return kCCParamError;
  *cryptorRef = nullptr;
  const CipherFamily* family = cipher_family(alg);
  if (family == nullptr || padding > ccPKCS7Padding || numRounds != 0) return kCCParamError;
  // The big-endian counter flag is the only option accepted, and only in CTR mode.
  if (options != 0 && !(mode == kCCModeCTR && options == kCCModeOptionCTR_BE)) return kCCUnimplemented;
  if (keyLength < family->min_key || keyLength > family->max_key) return kCCKeySizeError;
  std::string name = cipher_name(alg, mode, keyLength);
  if (name.empty()) return kCCUnimplemented;
  const EVP_CIPHER* cipher = fetched_cipher(name, family->legacy);
  if (cipher == nullptr) return kCCUnimplemented;

  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (ctx == nullptr) return kCCMemoryFailure;
  unsigned char zero_iv[EVP_MAX_IV_LENGTH] = {};
  // The cipher is set first without a key so that the key length can be changed before the key is
  // read. A 5-byte RC4 key, for example, needs the cipher's usual 16 bytes lowered to 5, or the
  // last call would read past the key's end.
  bool ok = EVP_CipherInit_ex2(ctx, cipher, nullptr, nullptr, op == kCCEncrypt, nullptr) == 1 &&
            (static_cast<size_t>(EVP_CIPHER_get_key_length(cipher)) == keyLength ||
             EVP_CIPHER_CTX_set_key_length(ctx, static_cast<int>(keyLength)) == 1) &&
            EVP_CipherInit_ex2(ctx, nullptr, static_cast<const unsigned char*>(key),
                               iv ? static_cast<const unsigned char*>(iv) : zero_iv, -1, nullptr) == 1;
  // A padding request in a mode other than ECB or CBC is dropped without an error.
  bool padded = padding == ccPKCS7Padding && is_padded_block_mode(mode);
  // libcrypto pads by default, so the unpadded case has to be switched off explicitly.
  if (ok) EVP_CIPHER_CTX_set_padding(ctx, padded);
  // A failure in any of the three set-up steps is reported as a key size error.
  if (!ok) {
    EVP_CIPHER_CTX_free(ctx);
    return kCCKeySizeError;
  }
  size_t block = is_padded_block_mode(mode) ? static_cast<size_t>(EVP_CIPHER_get_block_size(cipher)) : 1;
  *cryptorRef = new CCCryptorState{ctx, op, mode, padded, block, 0};
  return kCCSuccess;
}

extern "C" CCCryptorStatus CCCryptorUpdate(CCCryptorRef c, const void* dataIn, size_t dataInLength, void* dataOut,
                                           size_t dataOutAvailable, size_t* dataOutMoved) {
  if (c == nullptr || dataOutMoved == nullptr || (dataIn == nullptr && dataInLength > 0)) return kCCParamError;
  *dataOutMoved = 0;
  // What this update gives out: whole blocks of what is pending, less the
  // last block a padded decryption holds back until it knows it is the last.
  size_t total = c->pending + dataInLength;
  size_t held = total % c->block;
  // With 16-byte blocks, a padded decryption given 32 bytes holds back 16 and gives out 16, as the
  // last block may contain padding to strip. An encryption given 20 bytes holds 4 and gives out
  // 16.
  if (c->padding && c->op == kCCDecrypt && held == 0 && total > 0) held = c->block;
  size_t out = total - held;
  // Checked before libcrypto sees the input, so after this error the same call can be repeated
  // with a larger buffer and nothing is lost or processed twice.
  if (dataOutAvailable < out) return kCCBufferTooSmall;
  // EVP_CipherUpdate takes its length as an int, so longer input has to be split by the caller.
  if (dataInLength > INT32_MAX) return kCCParamError;
  int written = 0;
  if (EVP_CipherUpdate(c->ctx, static_cast<unsigned char*>(dataOut), &written,
                       static_cast<const unsigned char*>(dataIn), static_cast<int>(dataInLength)) != 1)
    return kCCDecodeError;
  // Based on what libcrypto actually wrote, so the count stays in step with its internal buffer.
  c->pending = total - static_cast<size_t>(written);
  *dataOutMoved = static_cast<size_t>(written);
  return kCCSuccess;
}

extern "C" CCCryptorStatus CCCryptorReset(CCCryptorRef c, const void* iv) {
  if (c == nullptr) return kCCParamError;
  // A null iv restarts from all zeros, not from the iv given at creation.
  unsigned char zero_iv[EVP_MAX_IV_LENGTH] = {};
  // The null cipher and key keep the existing key schedule, and -1 keeps the direction, so only
  // the iv and the buffered input start afresh.
  if (EVP_CipherInit_ex2(c->ctx, nullptr, nullptr, iv ? static_cast<const unsigned char*>(iv) : zero_iv, -1,
                         nullptr) != 1)
    return kCCParamError;
  c->pending = 0;
  return kCCSuccess;
}

extern "C" CCCryptorStatus CCCryptorRelease(CCCryptorRef c) {
  if (c == nullptr) return kCCSuccess;
  EVP_CIPHER_CTX_free(c->ctx);  // wipes the key schedule
  // Has to follow the free, because the wipe also clears the ctx pointer.
  vexa_cleanse(c, sizeof *c);
  delete c;
  return kCCSuccess;
}

extern "C" CCRNGStatus CCRandomGenerateBytes(void* bytes, size_t count) {
  // Asking for nothing succeeds even with a null buffer, which is why this comes before the null
  // check.
  if (count == 0) return kCCSuccess;
  if (bytes == nullptr) return kCCParamError;
  while (count > 0) {
    // RAND_bytes takes an int, so large requests are split: 3000000000 bytes become 2147483647 and
    // then 852516353. If a later chunk fails, the earlier ones stay filled, so the buffer must not
    // be used after an error.
    int chunk = count > INT32_MAX ? INT32_MAX : static_cast<int>(count);
    if (RAND_bytes(static_cast<unsigned char*>(bytes), chunk) != 1) return kCCRNGFailure;
    bytes = static_cast<unsigned char*>(bytes) + chunk;
    count -= static_cast<size_t>(chunk);
  }
  return kCCSuccess;
}
