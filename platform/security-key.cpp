// SecKey over EVP_PKEY (see security.h): random key pairs, the platform's
// external representations (PKCS#1 DER for RSA, X9.63 points for EC), key
// attributes and error texts. Private key bytes only ever live in wiped
// buffers or in data objects that are wiped on their last release.
#include "platform/cf-object.h"
#include "platform/cleanse.h"
#include "platform/security.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <vector>

// Wraps an EVP_PKEY together with a flag that says whether it counts as private, and moves keys
// between that form and raw bytes. Generated and decoded keys end in vexa_sec_key_wrap, after
// which the object owns the EVP_PKEY and frees it on destruction. EC keys are built and written
// out by ec_from_bytes and ec_to_bytes, which must agree on one layout, while RSA keys go through
// OpenSSL's DER calls. Functions with an error parameter return null on failure and fill the
// caller's slot if one was passed.
struct SecKeyObject : CFObject {
  EVP_PKEY* pkey;
  bool is_private;
  ~SecKeyObject() { EVP_PKEY_free(pkey); }
};

namespace {

constexpr CFClass key_class{kVexaSecTypeKey, cf_destroy<SecKeyObject>};

struct Curve {
  int bits;
  const char* group;
  size_t field_bytes;
};
// The field sizes are the bit counts rounded up to bytes, (521 + 7) / 8 = 66, and they fix the
// input lengths ec_from_bytes accepts.
constexpr Curve curves[] = {{256, "P-256", 32}, {384, "P-384", 48}, {521, "P-521", 66}};

const Curve* curve_for_bits(int64_t bits) {
  for (const Curve& c : curves)
    if (c.bits == bits) return &c;
  return nullptr;
}

bool is_ec(EVP_PKEY* pkey) { return EVP_PKEY_is_a(pkey, "EC"); }

// The slot is read before it is written, and an error already in it is kept, so callers must start
// with a null slot, not an uninitialised one.
void set_error(CFErrorRef* error, OSStatus status) {
  if (error != nullptr && *error == nullptr) *error = CFErrorCreate(nullptr, kSecErrorDomain, status, nullptr);
}

struct PkeyCtxFree {
  void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;

// The caller owns the returned key. Null stands for an unknown type, a curve size not in the
// table, an RSA size outside 1 to 16384 or a failed generation; a missing size arrives as 0 and is
// refused as well.
EVP_PKEY* generate(CFStringRef type, int64_t bits) {
  if (CFEqual(type, kSecAttrKeyTypeECSECPrimeRandom)) {
    const Curve* curve = curve_for_bits(bits);
    return curve ? EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", curve->group) : nullptr;
  }
  if (CFEqual(type, kSecAttrKeyTypeRSA) && bits > 0 && bits <= 16384)
    return EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(bits));
  return nullptr;
}

// An EC key from its X9.63 form: the point, then for a private key the scalar.
EVP_PKEY* ec_from_bytes(const uint8_t* bytes, size_t length, bool is_private) {
  for (const Curve& c : curves) {
    // Length and role together pick the curve. A P-256 pair takes 65 + 32 = 97 bytes, but so does
    // a bare P-384 point, 1 + 2 * 48, and is_private tells them apart. The length is tested before
    // bytes[0], so empty input is never read; 0x04 marks an uncompressed point.
    size_t point = 1 + 2 * c.field_bytes;
    if (length != point + (is_private ? c.field_bytes : 0) || bytes[0] != 0x04) continue;
    OSSL_PARAM_BLD* bld = OSSL_PARAM_BLD_new();
    // The builder only keeps pointers until OSSL_PARAM_BLD_to_param copies the values, so d has to
    // live until then. As a secure BIGNUM it also makes that copy land in secure memory.
    BIGNUM* d = is_private ? BN_secure_new() : nullptr;
    bool ok = bld != nullptr &&
              OSSL_PARAM_BLD_push_utf8_string(bld, OSSL_PKEY_PARAM_GROUP_NAME, c.group, 0) == 1 &&
              OSSL_PARAM_BLD_push_octet_string(bld, OSSL_PKEY_PARAM_PUB_KEY, bytes, point) == 1;
    if (ok && is_private)
      ok = d != nullptr && BN_bin2bn(bytes + point, static_cast<int>(c.field_bytes), d) != nullptr &&
           OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_PRIV_KEY, d) == 1;
    OSSL_PARAM* params = ok ? OSSL_PARAM_BLD_to_param(bld) : nullptr;
    EVP_PKEY* pkey = nullptr;
    PkeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    if (params != nullptr && ctx && EVP_PKEY_fromdata_init(ctx.get()) == 1)
      EVP_PKEY_fromdata(ctx.get(), &pkey, is_private ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY, params);
    OSSL_PARAM_free(params);  // the builder's copy of the scalar is freed with secure memory rules
    OSSL_PARAM_BLD_free(bld);
    BN_clear_free(d);
    if (pkey != nullptr && is_private) {
      // The point must belong to the scalar: a mismatched pair is refused.
      PkeyCtx check(EVP_PKEY_CTX_new_from_pkey(nullptr, pkey, nullptr));
      if (!check || EVP_PKEY_pairwise_check(check.get()) != 1) {
        EVP_PKEY_free(pkey);
        pkey = nullptr;
      }
    }
    // The first curve whose length fits settles the result, null included.
    return pkey;
  }
  return nullptr;
}

// The X9.63 form of an EC key into out; private keys append the scalar.
bool ec_to_bytes(EVP_PKEY* pkey, bool is_private, std::vector<uint8_t>& out) {
  size_t length = 0;
  // Without a buffer this call only reports the length of the point. That lets out be sized once,
  // before the scalar is written; growing it afterwards could leave an unwiped copy behind.
  if (EVP_PKEY_get_octet_string_param(pkey, OSSL_PKEY_PARAM_ENCODED_PUBLIC_KEY, nullptr, 0, &length) != 1)
    return false;
  size_t field = (static_cast<size_t>(EVP_PKEY_get_bits(pkey)) + 7) / 8;
  out.resize(length + (is_private ? field : 0));
  if (EVP_PKEY_get_octet_string_param(pkey, OSSL_PKEY_PARAM_ENCODED_PUBLIC_KEY, out.data(), length, &length) != 1)
    return false;
  if (!is_private) return true;
  BIGNUM* d = nullptr;
  // BN_bn2binpad fills up with leading zeros, so even a small P-256 scalar takes 32 bytes and the
  // whole keeps the length ec_from_bytes expects.
  bool ok = EVP_PKEY_get_bn_param(pkey, OSSL_PKEY_PARAM_PRIV_KEY, &d) == 1 &&
            BN_bn2binpad(d, out.data() + length, static_cast<int>(field)) == static_cast<int>(field);
  BN_clear_free(d);
  return ok;
}

}  // namespace

extern "C" {

const CFStringRef kSecAttrKeyType = vexa_cf_constant_string("type");
const CFStringRef kSecAttrKeyTypeRSA = vexa_cf_constant_string("42");
const CFStringRef kSecAttrKeyTypeECSECPrimeRandom = vexa_cf_constant_string("73");
const CFStringRef kSecAttrKeyClass = vexa_cf_constant_string("kcls");
const CFStringRef kSecAttrKeyClassPublic = vexa_cf_constant_string("0");
const CFStringRef kSecAttrKeyClassPrivate = vexa_cf_constant_string("1");
const CFStringRef kSecAttrKeySizeInBits = vexa_cf_constant_string("bsiz");
const CFStringRef kSecUseDataProtectionKeychain = vexa_cf_constant_string("nleg");
const CFStringRef kSecErrorDomain = vexa_cf_constant_string("NSOSStatusErrorDomain");

CFTypeID SecKeyGetTypeID(void) { return kVexaSecTypeKey; }

SecKeyRef SecKeyCreateRandomKey(CFDictionaryRef parameters, CFErrorRef* error) {
  auto type = static_cast<CFStringRef>(CFDictionaryGetValue(parameters, kSecAttrKeyType));
  int64_t bits = vexa_cf_dictionary_get_int(parameters, kSecAttrKeySizeInBits, 0);
  EVP_PKEY* pkey = generate(type, bits);
  if (pkey == nullptr) {
    set_error(error, errSecParam);
    return nullptr;
  }
  return vexa_sec_key_wrap(pkey, true);
}

// A public key comes back as the same object with one more reference, a private one gives a new
// object; the caller releases either in the same way.
SecKeyRef SecKeyCopyPublicKey(SecKeyRef key) {
  if (key == nullptr) return nullptr;
  if (!key->is_private) return static_cast<SecKeyRef>(CFRetain(key));
  // Re-encoding the public half gives a key object with no private part.
  unsigned char* der = nullptr;
  int length = i2d_PUBKEY(key->pkey, &der);
  if (length <= 0) return nullptr;
  const unsigned char* p = der;
  EVP_PKEY* pub = d2i_PUBKEY(nullptr, &p, length);
  OPENSSL_free(der);
  return pub ? vexa_sec_key_wrap(pub, false) : nullptr;
}

CFDictionaryRef SecKeyCopyAttributes(SecKeyRef key) {
  if (key == nullptr) return nullptr;
  int32_t bits = EVP_PKEY_get_bits(key->pkey);
  CFNumberRef size = CFNumberCreate(nullptr, kCFNumberSInt32Type, &bits);
  const void* keys[] = {kSecAttrKeyType, kSecAttrKeyClass, kSecAttrKeySizeInBits};
  const void* values[] = {is_ec(key->pkey) ? kSecAttrKeyTypeECSECPrimeRandom : kSecAttrKeyTypeRSA,
                          key->is_private ? kSecAttrKeyClassPrivate : kSecAttrKeyClassPublic, size};
  CFDictionaryRef attributes = CFDictionaryCreate(nullptr, keys, values, 3, &kCFTypeDictionaryKeyCallBacks,
                                                  &kCFTypeDictionaryValueCallBacks);
  // The dictionary retains its values, so the local reference can go.
  CFRelease(size);
  return attributes;
}

SecKeyRef SecKeyCreateWithData(CFDataRef keyData, CFDictionaryRef attributes, CFErrorRef* error) {
  auto type = static_cast<CFStringRef>(CFDictionaryGetValue(attributes, kSecAttrKeyType));
  bool is_private = CFEqual(CFDictionaryGetValue(attributes, kSecAttrKeyClass), kSecAttrKeyClassPrivate);
  const uint8_t* bytes = CFDataGetBytePtr(keyData);
  auto length = static_cast<size_t>(CFDataGetLength(keyData));
  EVP_PKEY* pkey = nullptr;
  // The upper bound keeps the casts to signed lengths below in range. A negative CFIndex turns
  // into a huge size_t and is refused here too.
  if (bytes != nullptr && length > 0 && length <= INT32_MAX) {
    if (CFEqual(type, kSecAttrKeyTypeECSECPrimeRandom)) {
      pkey = ec_from_bytes(bytes, length, is_private);
    } else if (CFEqual(type, kSecAttrKeyTypeRSA)) {
      const unsigned char* p = bytes;
      pkey = is_private ? d2i_PrivateKey(EVP_PKEY_RSA, nullptr, &p, static_cast<long>(length))
                        : d2i_PublicKey(EVP_PKEY_RSA, nullptr, &p, static_cast<long>(length));
      if (pkey != nullptr && p != bytes + length) {  // trailing bytes: not one key
        EVP_PKEY_free(pkey);
        pkey = nullptr;
      }
    }
  }
  // Unknown types, empty data, undecodable bytes and mismatched EC pairs all arrive here as null
  // and are reported alike.
  if (pkey == nullptr) {
    set_error(error, errSecDecode);
    return nullptr;
  }
  return vexa_sec_key_wrap(pkey, is_private);
}

CFDataRef SecKeyCopyExternalRepresentation(SecKeyRef key, CFErrorRef* error) {
  if (key == nullptr) {
    set_error(error, errSecParam);
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  bool ok;
  if (is_ec(key->pkey)) {
    ok = ec_to_bytes(key->pkey, key->is_private, bytes);
  } else {
    unsigned char* der = nullptr;
    int length = key->is_private ? i2d_PrivateKey(key->pkey, &der) : i2d_PublicKey(key->pkey, &der);
    ok = length > 0;
    if (ok) bytes.assign(der, der + length);
    // The DER may hold a private key, so it is cleared as it is freed, with a length of 0 if
    // encoding failed.
    if (der != nullptr) OPENSSL_clear_free(der, length > 0 ? static_cast<size_t>(length) : 0);
  }
  CFDataRef data = nullptr;
  if (ok) data = key->is_private ? vexa_cf_data_create_sensitive(bytes.data(), bytes.size())
                                 : CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()));
  // The wipe waits until the data object has been made from these bytes. It runs after a failure
  // too, since ec_to_bytes may have written part of the key before giving up.
  if (key->is_private) vexa_cleanse(bytes.data(), bytes.size());
  if (data == nullptr) set_error(error, errSecParam);
  return data;
}

// Rounds up to whole bytes: 2048 bits give 256, 521 bits give 66. A null key gives 0.
size_t SecKeyGetBlockSize(SecKeyRef key) {
  if (key == nullptr) return 0;
  // RSA: the modulus in bytes. EC: the field size in bytes.
  return (static_cast<size_t>(EVP_PKEY_get_bits(key->pkey)) + 7) / 8;
}

CFStringRef SecCopyErrorMessageString(OSStatus status, void*) {
  const char* text;
  switch (status) {
    case errSecSuccess: text = "No error."; break;
    case errSecUnimplemented: text = "Function or operation not implemented."; break;
    case errSecParam: text = "One or more parameters passed to a function were not valid."; break;
    case errSecAllocate: text = "Failed to allocate memory."; break;
    case errSecNotAvailable: text = "No keychain is available."; break;
    case errSecAuthFailed: text = "The user name or passphrase you entered is not correct."; break;
    case errSecItemNotFound: text = "The specified item could not be found in the keychain."; break;
    case errSecUnknownFormat: text = "The item you are trying to import has an unknown format."; break;
    case errSecDecode: text = "Unable to decode the provided data."; break;
    case errSecHostNameMismatch: text = "A host name mismatch has occurred."; break;
    case errSecCertificateExpired: text = "An expired certificate was detected."; break;
    case errSecCertificateNotValidYet: text = "The certificate is not yet valid."; break;
    case errSecCertificateRevoked: text = "The certificate was revoked."; break;
    case errSecNotTrusted: text = "The trust policy was not trusted."; break;
    // An unlisted status returns from here with its number, such as "OSStatus 7", so text is set
    // on each path that reaches the last line.
    default: return vexa_cf_string_create("OSStatus " + std::to_string(status));
  }
  return vexa_cf_string_create(text);
}

}  // extern "C"

// Takes over the caller's reference to pkey. The flag is not compared with the key here, and it
// decides whether an export asks for private parts, so pass true only for a pkey that has them.
SecKeyRef vexa_sec_key_wrap(EVP_PKEY* pkey, bool is_private) {
  auto* key = cf_new<SecKeyObject>(&key_class);
  key->pkey = pkey;
  key->is_private = is_private;
  return key;
}

// Lends the pointer: it stays valid only while the key object lives, unless the caller takes its
// own reference.
EVP_PKEY* vexa_sec_key_pkey(SecKeyRef key) { return key ? key->pkey : nullptr; }
bool vexa_sec_key_is_private(SecKeyRef key) { return key != nullptr && key->is_private; }
