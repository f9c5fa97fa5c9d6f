// Stand-in for SecureTransport over libssl: one TLS session per context,
// carried over the caller's read and write functions (a BIO that calls them),
// driven step by step, with the platform's break points: the handshake can
// stop when the peer's certificate arrives, when a client certificate is
// requested and when a ClientHello arrives, and carries on with the next
// handshake call. The peer is verified here (system anchors, the peer domain
// name) whenever its break point is off.
#pragma once

#include "platform/security.h"

typedef const void* SSLConnectionRef;
typedef struct SSLContextObject* SSLContextRef;
typedef OSStatus (*SSLReadFunc)(SSLConnectionRef connection, void* data, size_t* dataLength);
typedef OSStatus (*SSLWriteFunc)(SSLConnectionRef connection, const void* data, size_t* dataLength);
typedef uint16_t SSLCipherSuite;

enum : OSStatus {
  errSSLProtocol = -9800,
  errSSLWouldBlock = -9803,
  errSSLClosedGraceful = -9805,
  errSSLClosedAbort = -9806,
  errSSLXCertChainInvalid = -9807,
  errSSLInternal = -9810,
  errSSLUnknownRootCert = -9812,
  errSSLCertExpired = -9814,
  errSSLCertNotYetValid = -9815,
  errSSLPeerHandshakeFail = -9824,
  errSSLPeerAuthCompleted = -9841,
  errSSLClientCertRequested = -9842,
  errSSLHostNameMismatch = -9843,
  errSSLBadConfiguration = -9848,
  errSSLClientHelloReceived = -9851,
};

typedef enum { kSSLServerSide = 0, kSSLClientSide = 1 } SSLProtocolSide;
typedef enum { kSSLStreamType = 0, kSSLDatagramType = 1 } SSLConnectionType;
typedef enum { kNeverAuthenticate = 0, kAlwaysAuthenticate = 1, kTryAuthenticate = 2 } SSLAuthenticate;
typedef enum { kSSLIdle = 0, kSSLHandshake = 1, kSSLConnected = 2, kSSLClosed = 3, kSSLAborted = 4 } SSLSessionState;

typedef int SSLProtocol;
enum : SSLProtocol {
  kSSLProtocolUnknown = 0,
  kSSLProtocol2 = 1,
  kSSLProtocol3 = 2,
  kTLSProtocol1 = 4,
  kTLSProtocol11 = 7,
  kTLSProtocol12 = 8,
  kTLSProtocol13 = 10,
};

typedef int SSLSessionOption;
enum : SSLSessionOption {
  kSSLSessionOptionBreakOnServerAuth = 0,
  kSSLSessionOptionBreakOnCertRequested = 1,
  kSSLSessionOptionBreakOnClientAuth = 2,
  kSSLSessionOptionBreakOnClientHello = 7,
};

#ifdef __cplusplus
extern "C" {
#endif

CFTypeID SSLContextGetTypeID(void);
SSLContextRef SSLCreateContext(CFAllocatorRef allocator, SSLProtocolSide side, SSLConnectionType type);
OSStatus SSLSetConnection(SSLContextRef context, SSLConnectionRef connection);
OSStatus SSLSetIOFuncs(SSLContextRef context, SSLReadFunc readFunc, SSLWriteFunc writeFunc);
OSStatus SSLSetClientSideAuthenticate(SSLContextRef context, SSLAuthenticate auth);
OSStatus SSLSetProtocolVersionMin(SSLContextRef context, SSLProtocol minVersion);
OSStatus SSLSetProtocolVersionMax(SSLContextRef context, SSLProtocol maxVersion);
OSStatus SSLSetSessionOption(SSLContextRef context, SSLSessionOption option, Boolean value);
// The local identity, then the certificates sent with it.
OSStatus SSLSetCertificate(SSLContextRef context, CFArrayRef certificates);
// The anchors the peer is verified against, in place of the system's.
OSStatus SSLSetTrustedRoots(SSLContextRef context, CFArrayRef roots, Boolean replaceExisting);
OSStatus SSLGetPeerDomainNameLength(SSLContextRef context, size_t* length);
OSStatus SSLSetPeerDomainName(SSLContextRef context, const char* name, size_t length);
OSStatus SSLSetEnabledCiphers(SSLContextRef context, const SSLCipherSuite* ciphers, size_t count);
// A client's offered list, or a server's list of acceptable protocols.
OSStatus SSLSetALPNProtocols(SSLContextRef context, CFArrayRef protocols);
// The negotiated protocol (an array of one string); errSecParam when none.
OSStatus SSLCopyALPNProtocols(SSLContextRef context, CFArrayRef* protocols);
OSStatus SSLHandshake(SSLContextRef context);
OSStatus SSLWrite(SSLContextRef context, const void* data, size_t length, size_t* processed);
OSStatus SSLRead(SSLContextRef context, void* data, size_t length, size_t* processed);
OSStatus SSLClose(SSLContextRef context);
OSStatus SSLGetSessionState(SSLContextRef context, SSLSessionState* state);
OSStatus SSLCopyPeerTrust(SSLContextRef context, SecTrustRef* trust);
OSStatus SSLCopyDistinguishedNames(SSLContextRef context, CFArrayRef* names);
OSStatus SSLGetNegotiatedProtocolVersion(SSLContextRef context, SSLProtocol* protocol);
OSStatus SSLGetNegotiatedCipher(SSLContextRef context, SSLCipherSuite* cipherSuite);

#ifdef __cplusplus
}

typedef struct ssl_st SSL;

// What the entry points and the tests use beyond the platform's calls.

// A server names the protocol it answers the client's ALPN offer with. Only
// possible on a server whose reply to the ClientHello is not yet decided
// (errSecNotAvailable otherwise).
OSStatus vexa_ssl_select_alpn(SSLContextRef context, const uint8_t* name, size_t length);
// The libssl session under a context (borrowed), for tests that drive the peer.
SSL* vexa_ssl_native(SSLContextRef context);
#endif
