// TLS session entry points over the SecureTransport stand-in: set-up,
// break points, ALPN, the handshake step, reads and writes with the PAL's
// result codes, and inspection of the negotiated session.
//
// SSL 2.0 and 3.0 are refused as protocol limits: they are insecure and the
// TLS library here has neither. TLS 1.0 and 1.1 can be named as limits, but
// the library's security level is left as configured, so they are only
// negotiated where the system's configuration allows them.
#include "apple-crypto-native.h"

#include <memory>

namespace {

using CFHolder = std::unique_ptr<const void, CFReleaser>;

// Callers recognise a refused value by platform < 0, so -1 has to stay outside the range of the
// real protocol constants.
int32_t platform_protocol(int32_t pal) {
  switch (pal) {
    case PAL_TLS10: return kTLSProtocol1;
    case PAL_TLS11: return kTLSProtocol11;
    case PAL_TLS12: return kTLSProtocol12;
    case PAL_TLS13: return kTLSProtocol13;
    default: return -1;  // SSL 2.0, SSL 3.0 and unknown values
  }
}

// Wider than the reverse mapping: the SSL versions are translated here for reporting although they
// cannot be set as limits. 0 means the version is unknown.
int32_t pal_protocol(SSLProtocol platform) {
  switch (platform) {
    case kSSLProtocol2: return PAL_SSL2;
    case kSSLProtocol3: return PAL_SSL3;
    case kTLSProtocol1: return PAL_TLS10;
    case kTLSProtocol11: return PAL_TLS11;
    case kTLSProtocol12: return PAL_TLS12;
    case kTLSProtocol13: return PAL_TLS13;
    default: return 0;
  }
}

// Shared by the four break setters. Returns 1 when the option was set, 0 when the library refused
// it (the reason is in status), -1 for a null pointer and -2 for a flag other than 0 or 1. The
// order decides mixed cases: a flag of 5 gives -1 with a null session, but -2 with a valid one
// even if status is null. In both cases status is not written.
int32_t set_break(SSLContextRef session, SSLSessionOption option, int32_t setBreak, int32_t* status) {
  if (session == nullptr) return -1;
  if (setBreak != 0 && setBreak != 1) return -2;
  if (status == nullptr) return -1;
  *status = SSLSetSessionOption(session, option, setBreak == 1);
  return *status == 0 ? 1 : 0;
}

// Used by reads and writes. Small positive codes cannot be confused with SecureTransport's own
// errors, which are negative and pass through unchanged; 0 is left for the callers' null count
// pointer.
int32_t io_result(OSStatus status) {
  switch (status) {
    case errSecSuccess: return 1;
    case errSSLWouldBlock: return 2;
    case errSSLClosedGraceful: return 3;
    default: return status;
  }
}

// The first nonzero status code in the details of a trust's first certificate.
void first_status_code(SecTrustRef trust, int32_t* status) {
  // Keeps the whole result alive: details, first and codes below are borrowed from it and must not
  // be released or used after it goes.
  CFHolder result(SecTrustCopyResult(trust));
  auto details = static_cast<CFArrayRef>(CFDictionaryGetValue(static_cast<CFDictionaryRef>(result.get()),
                                                              kSecTrustResultDetails));
  auto first = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(details, 0));
  auto codes = static_cast<CFArrayRef>(CFDictionaryGetValue(first, vexa_cf_constant_string("StatusCodes")));
  for (CFIndex i = 0; i < CFArrayGetCount(codes); ++i) {
    int32_t code = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(CFArrayGetValueAtIndex(codes, i)), kCFNumberSInt32Type, &code);
    // Zero entries are skipped, so {0, 0, -5} stores -5. If all are zero, status keeps the value
    // the caller gave it.
    if (code != 0) {
      *status = code;
      return;
    }
  }
}

}  // namespace

PALEXPORT SSLContextRef AppleCryptoNative_SslCreateContext(int32_t isServer) {
  // Anything but 0 or 1 is refused instead of being taken as true. The stream type below selects
  // TLS as opposed to DTLS.
  if (isServer != 0 && isServer != 1) return nullptr;
  return SSLCreateContext(nullptr, isServer ? kSSLServerSide : kSSLClientSide, kSSLStreamType);
}

// The connection is an opaque value that SecureTransport hands back to the I/O callbacks, so it
// must stay meaningful to them while the session is in use.
PALEXPORT int32_t AppleCryptoNative_SslSetConnection(SSLContextRef session, SSLConnectionRef connection) {
  return SSLSetConnection(session, connection);
}

// Must be set before the handshake, because the session does its network traffic through these two
// functions. When one of them would block, that surfaces as code 2 from the handshake, read and
// write calls.
PALEXPORT int32_t AppleCryptoNative_SslSetIoCallbacks(SSLContextRef session, SSLReadFunc readCallback,
                                                      SSLWriteFunc writeCallback) {
  return SSLSetIOFuncs(session, readCallback, writeCallback);
}

PALEXPORT int32_t AppleCryptoNative_SslSetAcceptClientCert(SSLContextRef session) {
  // kTryAuthenticate asks the client for a certificate but lets the handshake go on without one,
  // where kAlwaysAuthenticate would fail it.
  return SSLSetClientSideAuthenticate(session, kTryAuthenticate);
}

PALEXPORT int32_t AppleCryptoNative_SslSetMinProtocolVersion(SSLContextRef session, int32_t palProtocol) {
  int32_t platform = platform_protocol(palProtocol);
  // A refused version never reaches the session, so the limit set earlier stays in force.
  return platform < 0 ? errSecParam : SSLSetProtocolVersionMin(session, platform);
}

PALEXPORT int32_t AppleCryptoNative_SslSetMaxProtocolVersion(SSLContextRef session, int32_t palProtocol) {
  int32_t platform = platform_protocol(palProtocol);
  return platform < 0 ? errSecParam : SSLSetProtocolVersionMax(session, platform);
}

// With this break set, a client's handshake pauses once the server's certificate has arrived, and
// SslHandshake returns 3 so that the caller can judge the chain before calling it again.
PALEXPORT int32_t AppleCryptoNative_SslSetBreakOnServerAuth(SSLContextRef session, int32_t setBreak,
                                                            int32_t* status) {
  return set_break(session, kSSLSessionOptionBreakOnServerAuth, setBreak, status);
}

// The pause comes when the server asks for a client certificate; SslHandshake reports it as 5, and
// the caller can then set one.
PALEXPORT int32_t AppleCryptoNative_SslSetBreakOnCertRequested(SSLContextRef session, int32_t setBreak,
                                                               int32_t* status) {
  return set_break(session, kSSLSessionOptionBreakOnCertRequested, setBreak, status);
}

// The server-side counterpart of the server-auth break. SecureTransport uses the same status for
// both, so this pause is also reported as 3.
PALEXPORT int32_t AppleCryptoNative_SslSetBreakOnClientAuth(SSLContextRef session, int32_t setBreak,
                                                            int32_t* status) {
  return set_break(session, kSSLSessionOptionBreakOnClientAuth, setBreak, status);
}

// Pauses a server after the client's hello, reported as 6, while there is still time to choose a
// certificate for the requested name.
PALEXPORT int32_t AppleCryptoNative_SslSetBreakOnClientHello(SSLContextRef session, int32_t setBreak,
                                                             int32_t* status) {
  return set_break(session, kSSLSessionOptionBreakOnClientHello, setBreak, status);
}

// SecureTransport expects the identity as the first element, followed by any further certificates
// of the chain.
PALEXPORT int32_t AppleCryptoNative_SslSetCertificate(SSLContextRef session, CFArrayRef identityAndCertificates) {
  return SSLSetCertificate(session, identityAndCertificates);
}

PALEXPORT int32_t AppleCryptoNative_SslSetTargetName(SSLContextRef session, const char* name, int32_t length,
                                                     int32_t* status) {
  if (status == nullptr) return -1;
  *status = 0;
  if (session == nullptr || name == nullptr) return -1;
  if (length < 0) return -2;
  size_t current = 0;
  *status = SSLGetPeerDomainNameLength(session, &current);
  // The name is set only if the session has none. A second call with another name therefore
  // changes nothing and still returns 1.
  if (*status == 0 && current == 0) *status = SSLSetPeerDomainName(session, name, static_cast<size_t>(length));
  return *status == 0 ? 1 : 0;
}

// count is a number of suites, not of bytes.
PALEXPORT int32_t AppleCryptoNative_SslSetEnabledCipherSuites(SSLContextRef session, const uint16_t* cipherSuites,
                                                              int32_t count) {
  if (count < 0) return errSecParam;
  return SSLSetEnabledCiphers(session, cipherSuites, static_cast<size_t>(count));
}

PALEXPORT int32_t AppleCryptoNative_SslSetCertificateAuthorities(SSLContextRef, CFArrayRef, int32_t) { return 0; }

PALEXPORT int32_t AppleCryptoNative_SSLSetALPNProtocols(SSLContextRef session, CFArrayRef protocolNames,
                                                        int32_t* status) {
  // A null status is refused together with the others, so on -1 the caller's status has not been
  // touched.
  if (session == nullptr || protocolNames == nullptr || status == nullptr) return -1;
  *status = SSLSetALPNProtocols(session, protocolNames);
  return *status == 0 ? 1 : 0;
}

PALEXPORT int32_t AppleCryptoNative_SSLSetALPNProtocol(SSLContextRef session, const void* name, int32_t length,
                                                       int32_t* status) {
  if (session == nullptr || name == nullptr || status == nullptr || length <= 0) return -1;
  // The list form of ALPN takes CFString names, so the raw bytes are turned into one first.
  CFHolder protocol(CFStringCreateWithBytes(nullptr, static_cast<const uint8_t*>(name), length,
                                            kCFStringEncodingASCII, false));
  const void* values[] = {protocol.get()};
  // The array is not attempted without a string, because its callbacks would retain a null. One
  // test of list below then covers both failures.
  CFHolder list(protocol ? CFArrayCreate(nullptr, values, 1, &kCFTypeArrayCallBacks) : nullptr);
  if (!list) {
    *status = -67672;
    return -2;
  }
  *status = SSLSetALPNProtocols(session, static_cast<CFArrayRef>(list.get()));
  // Runs only after the list was accepted; otherwise its result would overwrite the first error.
  if (*status == 0) *status = vexa_ssl_select_alpn(session, static_cast<const uint8_t*>(name), static_cast<size_t>(length));
  return 1;
}

// Performs one step and is called again after 2, once data can move, or after a break has been
// dealt with. The codes are not those of io_result: 3 means here that peer authentication needs a
// decision, whereas for reads and writes it means a graceful close.
PALEXPORT int32_t AppleCryptoNative_SslHandshake(SSLContextRef session) {
  if (session == nullptr) return 0;
  OSStatus status = SSLHandshake(session);
  switch (status) {
    case errSecSuccess: return 1;
    case errSSLWouldBlock: return 2;
    case errSSLPeerAuthCompleted: return 3;
    case errSSLClientCertRequested: return 5;
    case errSSLClientHelloReceived: return 6;
    default: return status;
  }
}

PALEXPORT int32_t AppleCryptoNative_SslWrite(SSLContextRef session, const uint8_t* data, uint32_t length,
                                             uint32_t* bytesWritten) {
  if (bytesWritten == nullptr) return 0;
  // The library counts in size_t. length is 32 bits wide, so a count of at most length fits the
  // caller's 32-bit field.
  size_t written = 0;
  OSStatus status = SSLWrite(session, data, length, &written);
  if (status == errSecSuccess) return 1;
  *bytesWritten = static_cast<uint32_t>(written);
  return io_result(status);
}

// The count must be looked at whatever code comes back: data can arrive together with 2 or 3, and
// dropping it would lose part of the stream.
PALEXPORT int32_t AppleCryptoNative_SslRead(SSLContextRef session, uint8_t* buffer, uint32_t length,
                                            uint32_t* bytesRead) {
  if (bytesRead == nullptr) return 0;
  size_t read = 0;
  OSStatus status = SSLRead(session, buffer, length, &read);
  // Refused before the narrowing below, which would turn a count of 4294967296 into 0.
  if (read > UINT32_MAX) return 0;
  *bytesRead = static_cast<uint32_t>(read);
  // Tells two empty reads apart. 4 means the session is back in its handshake state, as in a
  // renegotiation; 2 means only that no data is there yet. If the state cannot be fetched the
  // answer is 2.
  if (read == 0 && status == errSSLWouldBlock) {
    SSLSessionState state = kSSLIdle;
    return SSLGetSessionState(session, &state) == errSecSuccess && state == kSSLHandshake ? 4 : 2;
  }
  return io_result(status);
}

PALEXPORT int32_t AppleCryptoNative_SslCopyCertChain(SSLContextRef session, SecTrustRef* trust, int32_t* status) {
  // Cleared ahead of the status check, so every refusal leaves null behind. On success the caller
  // releases the trust.
  if (trust != nullptr) *trust = nullptr;
  if (status == nullptr) return -1;
  *status = 0;
  if (session == nullptr || trust == nullptr) return -1;
  *status = SSLCopyPeerTrust(session, trust);
  return *status == 0 ? 1 : 0;
}

// The names are those of the authorities the server listed in its certificate request. The caller
// releases the array.
PALEXPORT int32_t AppleCryptoNative_SslCopyCADistinguishedNames(SSLContextRef session, CFArrayRef* names,
                                                                int32_t* status) {
  if (names != nullptr) *names = nullptr;
  if (status == nullptr) return -1;
  *status = 0;
  if (session == nullptr || names == nullptr) return -1;
  *status = SSLCopyDistinguishedNames(session, names);
  return *status == 0 ? 1 : 0;
}

// Returns 1 with a new data object that the caller releases, or 0 with null when no protocol was
// selected.
PALEXPORT int32_t AppleCryptoNative_SslGetAlpnSelected(SSLContextRef session, CFDataRef* protocol) {
  if (session == nullptr || protocol == nullptr) return -1;
  *protocol = nullptr;
  CFArrayRef list = nullptr;
  if (SSLCopyALPNProtocols(session, &list) == errSecSuccess && CFArrayGetCount(list) > 0) {
    // The view points into a string owned by list, so its bytes are copied into the data object
    // before list is released.
    std::string_view name = vexa_cf_string_view(static_cast<CFStringRef>(CFArrayGetValueAtIndex(list, 0)));
    *protocol = CFDataCreate(nullptr, reinterpret_cast<const uint8_t*>(name.data()), static_cast<CFIndex>(name.size()));
  }
  if (list != nullptr) CFRelease(list);
  return *protocol != nullptr ? 1 : 0;
}

PALEXPORT int32_t AppleCryptoNative_SslGetProtocolVersion(SSLContextRef session, int32_t* palProtocol) {
  if (palProtocol == nullptr) return errSecParam;
  *palProtocol = 0;
  if (session == nullptr) return errSecParam;
  SSLProtocol protocol = kSSLProtocolUnknown;
  OSStatus status = SSLGetNegotiatedProtocolVersion(session, &protocol);
  // 0 is success here, and palProtocol may still be 0 if the negotiated version has no PAL value.
  if (status != errSecSuccess) return status;
  *palProtocol = pal_protocol(protocol);
  return 0;
}

PALEXPORT int32_t AppleCryptoNative_SslGetCipherSuite(SSLContextRef session, uint16_t* cipherSuite) {
  if (cipherSuite == nullptr) return errSecParam;
  return SSLGetNegotiatedCipher(session, cipherSuite);
}

// Whether the peer's leaf certificate names hostName and is valid at
// notBefore. This is not a trust decision: the leaf is made its own anchor
// (then the rest of the presented chain too), so any certificate at all,
// trusted or not, passes when its name and dates fit. Trust is decided by
// evaluating the chain (the X509Chain entry points), never by this call.
PALEXPORT int32_t AppleCryptoNative_SslIsHostnameMatch(SSLContextRef session, CFStringRef hostName,
                                                       CFDateRef notBefore, int32_t* status) {
  // Returns 1 for a match and 0 for a mismatch. The negative values tell which step could not be
  // carried out, and status holds the library's reason where there is one.
  if (status == nullptr) return -1;
  *status = 0;
  if (session == nullptr || notBefore == nullptr) return -1;
  if (hostName == nullptr) return -2;
  // The name check happens inside this policy: evaluation fails when the leaf does not name
  // hostName.
  CFHolder policy(SecPolicyCreateSSL(true, hostName));
  if (!policy) return -3;
  CFMutableArrayRef certs = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  if (certs == nullptr) return -4;
  CFHolder certs_holder(certs);
  SecTrustRef peer = nullptr;
  OSStatus copied = SSLCopyPeerTrust(session, &peer);
  // A session can report success and yet have no trust object; status then gets errSecParam, so
  // the failure does not look like a zero status.
  if (copied != errSecSuccess || peer == nullptr) {
    *status = copied != errSecSuccess ? copied : errSecParam;
    return -5;
  }
  CFHolder peer_holder(peer);
  CFMutableArrayRef anchors = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  if (anchors == nullptr) return -6;
  CFHolder anchors_holder(anchors);

  CFIndex count = SecTrustGetCertificateCount(peer);
  for (CFIndex i = 0; i < count; ++i) {
    SecCertificateRef c = SecTrustGetCertificateAtIndex(peer, i);
    CFArrayAppendValue(certs, c);
    // All certificates go into certs, but only the leaf becomes an anchor for the first
    // evaluation.
    if (i == 0) CFArrayAppendValue(anchors, c);
  }
  SecTrustRef trust = nullptr;
  // A separate trust object carries the policy, anchors and date, which leaves the one copied from
  // the session unaltered.
  OSStatus s = SecTrustCreateWithCertificates(certs, policy.get(), &trust);
  CFHolder trust_holder(trust);
  // Each step runs only if the one before succeeded, so s ends up holding the first failure.
  if (s == errSecSuccess) s = SecTrustSetAnchorCertificates(trust, anchors);
  if (s == errSecSuccess) s = SecTrustSetVerifyDate(trust, notBefore);
  if (s != errSecSuccess) {
    *status = s;
    return INT32_MIN;
  }
  SecTrustResultType result = kSecTrustResultInvalid;
  s = SecTrustEvaluate(trust, &result);
  // Second attempt, worthwhile only if there are more certificates to add. For a chain of three,
  // the first evaluation has anchors {0} and this one {0, 1, 2}; the loop starts at 1 because the
  // leaf is already in the array.
  if (s == errSecSuccess && result == kSecTrustResultRecoverableTrustFailure && count > 1) {
    for (CFIndex i = 1; i < count; ++i) CFArrayAppendValue(anchors, SecTrustGetCertificateAtIndex(peer, i));
    s = SecTrustSetAnchorCertificates(trust, anchors);
    if (s != errSecSuccess) {
      *status = s;
      return -7;
    }
    s = SecTrustEvaluate(trust, &result);
  }
  if (s != errSecSuccess) {
    *status = s;
    return -7;
  }
  // A match leaves status at 0; otherwise it receives a code that explains the result, if the
  // details contain one.
  if (result != kSecTrustResultProceed && result != kSecTrustResultUnspecified) first_status_code(trust, status);
  switch (result) {
    case kSecTrustResultProceed:
    // Unspecified means that evaluation succeeded without an explicit user trust setting, so it
    // counts as a match just like Proceed.
    case kSecTrustResultUnspecified: return 1;
    case kSecTrustResultDeny:
    case kSecTrustResultRecoverableTrustFailure: return 0;
    default: return -8;
  }
}
