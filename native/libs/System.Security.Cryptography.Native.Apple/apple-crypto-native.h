// Entry points of libSystem.Security.Cryptography.Native.Apple. Results
// follow the cryptography convention: 1 success, 0 failure with the platform
// status in an out-parameter, -1 invalid arguments, further negative values
// as each entry point documents; a few return an OSStatus directly. Objects
// cross as Core Foundation references under the create/copy rule.
#pragma once

#include "native/libs/Common/pal-export.h"
#include "platform/commoncrypto.h"
#include "platform/secure-transport.h"
#include "platform/security.h"

// PAL hash algorithms.
enum PalHashAlgorithm : int32_t {
  // These numbers are what the algorithm parameters of the digest and HMAC calls carry, as plain
  // int32_t, so changing one breaks callers without a compile error. The digests are 16, 20, 32,
  // 48 and 64 bytes long, in this order.
  PAL_MD5 = 1,
  PAL_SHA1 = 2,
  PAL_SHA256 = 3,
  PAL_SHA384 = 4,
  PAL_SHA512 = 5,
};

// PAL key types for import.
enum PalKeyType : int32_t { PAL_KeyTypeEC = 1, PAL_KeyTypeRSA = 2 };

// PAL TLS protocol values.
enum PalSslProtocol : int32_t {
  // Each protocol has its own pair of neighbouring bits, so values can be joined without overlap
  // (TLS 1.2 with TLS 1.3 is 0x3C00), and a newer protocol is always the larger number.
  PAL_SSL2 = 0xC,
  PAL_SSL3 = 0x30,
  PAL_TLS10 = 0xC0,
  PAL_TLS11 = 0x300,
  PAL_TLS12 = 0xC00,
  PAL_TLS13 = 0x3000,
};

// PAL chain-status flags.
enum PalChainStatus : int32_t {
  // Every value is a single bit, so one certificate can report several problems at once: out of
  // date (0x1) with an untrusted root (0x20) is 0x21. The numbers are those of .NET's
  // X509ChainStatusFlags, which is why they have gaps.
  PAL_ChainNotTimeValid = 0x1,
  PAL_ChainRevoked = 0x4,
  PAL_ChainNotValidForUsage = 0x10,
  PAL_ChainUntrustedRoot = 0x20,
  PAL_ChainRevocationStatusUnknown = 0x40,
  PAL_ChainInvalidPolicyConstraints = 0x200,
  PAL_ChainInvalidBasicConstraints = 0x400,
  PAL_ChainInvalidNameConstraints = 0x800,
  PAL_ChainPartialChain = 0x10000,
  PAL_ChainExplicitDistrust = 0x4000000,
  PAL_ChainHasNotSupportedCriticalExtension = 0x8000000,
};

// Only declared here, so callers can hold a pointer but cannot see the layout or allocate one
// themselves. Each pointer comes from the matching Create and goes back to the matching Free.
struct DigestContext;
struct HmacContext;

// Digests.
PALEXPORT DigestContext* AppleCryptoNative_DigestCreate(int32_t algorithm, int32_t* hashSize);
// A message can be fed in pieces: "ab" and then "c" hash the same as "abc".
PALEXPORT int32_t AppleCryptoNative_DigestUpdate(DigestContext* context, const uint8_t* data, int32_t length);
// Size the output from the hashSize that DigestCreate reported, for example 32 bytes for SHA-256.
PALEXPORT int32_t AppleCryptoNative_DigestFinal(DigestContext* context, uint8_t* output, int32_t outputLength);
// Takes no algorithm, so a context stays with the one chosen at creation.
PALEXPORT int32_t AppleCryptoNative_DigestReset(DigestContext* context);
// Needs no context, so there is nothing to free afterwards.
PALEXPORT int32_t AppleCryptoNative_DigestOneShot(int32_t algorithm, const uint8_t* data, int32_t length,
                                                  uint8_t* output, int32_t outputLength, int32_t* hashSize);
PALEXPORT void AppleCryptoNative_DigestFree(DigestContext* context);

// HMAC.
PALEXPORT HmacContext* AppleCryptoNative_HmacCreate(int32_t algorithm, int32_t* macSize);
// HmacCreate takes no key; it arrives here, so this call has to come before the first HmacUpdate.
PALEXPORT int32_t AppleCryptoNative_HmacInit(HmacContext* context, const uint8_t* key, int32_t keyLength);
PALEXPORT int32_t AppleCryptoNative_HmacUpdate(HmacContext* context, const uint8_t* data, int32_t length);
// Unlike DigestFinal there is no output length to check against, so the caller must supply room
// for the macSize given by HmacCreate: 64 bytes for SHA-512.
PALEXPORT int32_t AppleCryptoNative_HmacFinal(HmacContext* context, uint8_t* output);
PALEXPORT int32_t AppleCryptoNative_HmacOneShot(int32_t algorithm, const uint8_t* key, int32_t keyLength,
                                                const uint8_t* data, int32_t dataLength, uint8_t* output,
                                                int32_t outputLength, int32_t* macSize);
PALEXPORT void AppleCryptoNative_HmacFree(HmacContext* context);

// Symmetric ciphers (CommonCrypto's own operation, algorithm, mode and padding numbers).
PALEXPORT int32_t AppleCryptoNative_CryptorCreate(int32_t operation, int32_t algorithm, int32_t chainingMode,
                                                  int32_t padding, const uint8_t* key, int32_t keyLength,
                                                  const uint8_t* iv, int32_t options, CCCryptorRef* cryptor,
                                                  int32_t* ccStatus);
// A block cipher handles whole blocks and holds back the rest, so bytesWritten can differ from
// inputLength: 20 bytes into a fresh AES-CBC encryption give 16. Use bytesWritten to advance
// through the output.
PALEXPORT int32_t AppleCryptoNative_CryptorUpdate(CCCryptorRef cryptor, const uint8_t* input, int32_t inputLength,
                                                  uint8_t* output, int32_t outputLength, int32_t* bytesWritten,
                                                  int32_t* ccStatus);
// Takes a new initialisation vector but no key, so the key given at creation stays in use.
PALEXPORT int32_t AppleCryptoNative_CryptorReset(CCCryptorRef cryptor, const uint8_t* iv, int32_t* ccStatus);
PALEXPORT void AppleCryptoNative_CryptorFree(CCCryptorRef cryptor);

// Random bytes.
PALEXPORT int32_t AppleCryptoNative_GetRandomBytes(uint8_t* buffer, int32_t count, int32_t* ccStatus);

// Keys.
PALEXPORT int32_t AppleCryptoNative_EccGenerateKey(int32_t keySizeInBits, SecKeyRef* publicKey,
                                                   SecKeyRef* privateKey, CFErrorRef* error);
// The two halves of the pair are separate references, and each needs its own release. Failures are
// described by a CFErrorRef, not by a status number, and that object is also the caller's to
// release.
PALEXPORT int32_t AppleCryptoNative_RsaGenerateKey(int32_t keySizeInBits, SecKeyRef* publicKey,
                                                   SecKeyRef* privateKey, CFErrorRef* error);
// The answer is in bits and need not divide by 8: a P-521 key gives 521, which takes 66 bytes, so
// round up when converting.
PALEXPORT int32_t AppleCryptoNative_EccGetKeySizeInBits(SecKeyRef key);
// The bytes do not say what they are, so keyType (a PalKeyType value) and isPublic must both
// describe them correctly.
PALEXPORT int32_t AppleCryptoNative_SecKeyCreateWithData(const uint8_t* bytes, int32_t length, int32_t keyType,
                                                         int32_t isPublic, SecKeyRef* key, CFErrorRef* error);
PALEXPORT int32_t AppleCryptoNative_SecKeyCopyExternalRepresentation(SecKeyRef key, CFDataRef* data,
                                                                     CFErrorRef* error);
PALEXPORT SecKeyRef AppleCryptoNative_SecKeyCopyPublicKey(SecKeyRef key);
// Counts bytes, while AppleCryptoNative_EccGetKeySizeInBits counts bits; a 2048-bit RSA key is 256
// bytes.
PALEXPORT uint64_t AppleCryptoNative_SecKeyGetSimpleKeySizeInBytes(SecKeyRef key);
// Meant for OSStatus values. The results 1, 0 and -1 of the other calls are not such codes.
PALEXPORT CFStringRef AppleCryptoNative_SecCopyErrorMessageString(int32_t osStatus);

// TLS sessions.
PALEXPORT SSLContextRef AppleCryptoNative_SslCreateContext(int32_t isServer);
// Secure Transport hands this value back to the read and write callbacks unchanged, which is how
// they tell which connection they serve.
PALEXPORT int32_t AppleCryptoNative_SslSetConnection(SSLContextRef session, SSLConnectionRef connection);
// The session does no network work of its own; all its bytes pass through these two functions, so
// they must be set before the handshake starts.
PALEXPORT int32_t AppleCryptoNative_SslSetIoCallbacks(SSLContextRef session, SSLReadFunc readCallback,
                                                      SSLWriteFunc writeCallback);
PALEXPORT int32_t AppleCryptoNative_SslSetAcceptClientCert(SSLContextRef session);
// Takes a single PalSslProtocol value, not a combination. To allow TLS 1.2 alone, pass 0xC00 here
// and to the maximum call.
PALEXPORT int32_t AppleCryptoNative_SslSetMinProtocolVersion(SSLContextRef session, int32_t palProtocol);
PALEXPORT int32_t AppleCryptoNative_SslSetMaxProtocolVersion(SSLContextRef session, int32_t palProtocol);
// With this break set, the handshake pauses once the server's certificate has arrived and Secure
// Transport leaves judging it to the caller. The caller must evaluate the trust itself before
// calling SslHandshake again.
PALEXPORT int32_t AppleCryptoNative_SslSetBreakOnServerAuth(SSLContextRef session, int32_t setBreak,
                                                            int32_t* status);
// For a client: the pause lets it choose a certificate after seeing what the server asks for.
PALEXPORT int32_t AppleCryptoNative_SslSetBreakOnCertRequested(SSLContextRef session, int32_t setBreak,
                                                               int32_t* status);
// The server's counterpart of the server-authentication break: the caller has to judge the
// client's certificate itself.
PALEXPORT int32_t AppleCryptoNative_SslSetBreakOnClientAuth(SSLContextRef session, int32_t setBreak,
                                                            int32_t* status);
// For a server: pausing after the client's first message lets it pick a certificate by the
// requested host name.
PALEXPORT int32_t AppleCryptoNative_SslSetBreakOnClientHello(SSLContextRef session, int32_t setBreak,
                                                             int32_t* status);
// The order matters: Secure Transport expects the identity, which holds the private key, as the
// first element and the other certificates of the chain after it.
PALEXPORT int32_t AppleCryptoNative_SslSetCertificate(SSLContextRef session, CFArrayRef identityAndCertificates);
// The length is in bytes, so the name needs no closing zero.
PALEXPORT int32_t AppleCryptoNative_SslSetTargetName(SSLContextRef session, const char* name, int32_t length,
                                                     int32_t* status);
// count is the number of suites, not bytes: three suites take 6 bytes.
PALEXPORT int32_t AppleCryptoNative_SslSetEnabledCipherSuites(SSLContextRef session, const uint16_t* cipherSuites,
                                                              int32_t count);
PALEXPORT int32_t AppleCryptoNative_SslSetCertificateAuthorities(SSLContextRef session, CFArrayRef certificates,
                                                                 int32_t replaceExisting);
PALEXPORT int32_t AppleCryptoNative_SSLSetALPNProtocols(SSLContextRef session, CFArrayRef protocolNames,
                                                        int32_t* status);
// Takes one protocol as raw bytes, "h2" with length 2, where the call above takes an array of
// names.
PALEXPORT int32_t AppleCryptoNative_SSLSetALPNProtocol(SSLContextRef session, const void* name, int32_t length,
                                                       int32_t* status);
// One handshake usually takes several calls, since it returns at each enabled break and whenever a
// callback has no data ready. All session settings belong before the first call.
PALEXPORT int32_t AppleCryptoNative_SslHandshake(SSLContextRef session);
// Go by bytesWritten, not length, to learn how much was taken.
PALEXPORT int32_t AppleCryptoNative_SslWrite(SSLContextRef session, const uint8_t* data, uint32_t length,
                                             uint32_t* bytesWritten);
// A read can deliver fewer bytes than asked for, so only the first bytesRead bytes of the buffer
// count.
PALEXPORT int32_t AppleCryptoNative_SslRead(SSLContextRef session, uint8_t* buffer, uint32_t length,
                                            uint32_t* bytesRead);
PALEXPORT int32_t AppleCryptoNative_SslCopyCertChain(SSLContextRef session, SecTrustRef* trust, int32_t* status);
PALEXPORT int32_t AppleCryptoNative_SslCopyCADistinguishedNames(SSLContextRef session, CFArrayRef* names,
                                                                int32_t* status);
PALEXPORT int32_t AppleCryptoNative_SslGetAlpnSelected(SSLContextRef session, CFDataRef* protocol);
// Reports in the same PalSslProtocol numbers that the minimum and maximum calls take.
PALEXPORT int32_t AppleCryptoNative_SslGetProtocolVersion(SSLContextRef session, int32_t* palProtocol);
PALEXPORT int32_t AppleCryptoNative_SslGetCipherSuite(SSLContextRef session, uint16_t* cipherSuite);
PALEXPORT int32_t AppleCryptoNative_SslIsHostnameMatch(SSLContextRef session, CFStringRef hostName,
                                                       CFDateRef notBefore, int32_t* status);

// Certificates and identities.
PALEXPORT int32_t AppleCryptoNative_X509DemuxAndRetainHandle(CFTypeRef handle, SecCertificateRef* certificate,
                                                             SecIdentityRef* identity);
PALEXPORT int32_t AppleCryptoNative_X509GetPublicKey(SecCertificateRef certificate, SecKeyRef* key);
PALEXPORT int32_t AppleCryptoNative_X509GetContentType(const uint8_t* bytes, int32_t length);
// An identity joins a certificate with its private key. This call and the next each take out one
// half as a reference of its own, to be released apart from the identity.
PALEXPORT int32_t AppleCryptoNative_X509CopyCertFromIdentity(SecIdentityRef identity, SecCertificateRef* certificate);
PALEXPORT int32_t AppleCryptoNative_X509CopyPrivateKeyFromIdentity(SecIdentityRef identity, SecKeyRef* key);
PALEXPORT int32_t AppleCryptoNative_X509GetRawData(SecCertificateRef certificate, CFDataRef* data, int32_t* status);
PALEXPORT int32_t AppleCryptoNative_X509GetSubjectSummary(SecCertificateRef certificate, CFStringRef* summary);

// Chains.
PALEXPORT SecPolicyRef AppleCryptoNative_X509ChainCreateDefaultPolicy(void);
PALEXPORT SecPolicyRef AppleCryptoNative_X509ChainCreateRevocationPolicy(void);
// policies is an array, so the default and revocation policies can be applied together to one
// trust object.
PALEXPORT int32_t AppleCryptoNative_X509ChainCreate(CFArrayRef certificates, CFArrayRef policies, SecTrustRef* trust,
                                                    int32_t* status);
// Anchors affect the outcome of an evaluation, so set them before
// AppleCryptoNative_X509ChainEvaluate.
PALEXPORT int32_t AppleCryptoNative_X509ChainSetTrustAnchorCertificates(SecTrustRef trust, CFArrayRef anchors);
// The size, certificates and results read by the calls below describe an evaluated chain, so this
// comes first.
PALEXPORT int32_t AppleCryptoNative_X509ChainEvaluate(SecTrustRef trust, CFDateRef verificationTime,
                                                      int32_t allowNetwork, int32_t* status);
PALEXPORT int64_t AppleCryptoNative_X509ChainGetChainSize(SecTrustRef trust);
// Index 0 is the certificate being checked and the last valid index is the chain size minus 1.
PALEXPORT SecCertificateRef AppleCryptoNative_X509ChainGetCertificateAtIndex(SecTrustRef trust, int64_t index);
PALEXPORT CFArrayRef AppleCryptoNative_X509ChainGetTrustResults(SecTrustRef trust);
// details is the array from AppleCryptoNative_X509ChainGetTrustResults, and flags receives
// PalChainStatus bits for one certificate, so a whole chain takes one call per index.
PALEXPORT int32_t AppleCryptoNative_X509ChainGetStatusAtIndex(CFArrayRef details, int64_t index, int32_t* flags);
// Takes one PalChainStatus flag; split a combined value such as 0x21 into 0x1 and 0x20 first.
PALEXPORT int32_t AppleCryptoNative_GetOSStatusForChainStatus(int32_t flag);

// Keychain and import.
PALEXPORT int32_t AppleCryptoNative_SecKeychainEnumerateCerts(CFArrayRef* certificates);
PALEXPORT int32_t AppleCryptoNative_SecKeychainEnumerateIdentities(CFArrayRef* identities);
// There are two outputs because some formats, such as PKCS#12, can carry a private key along with
// the certificate, while a plain certificate has none to form an identity.
PALEXPORT int32_t AppleCryptoNative_X509ImportCertificate(const uint8_t* bytes, int32_t length, int32_t contentType,
                                                          CFStringRef passphrase, SecCertificateRef* certificate,
                                                          SecIdentityRef* identity);
