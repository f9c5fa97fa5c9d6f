// SecureTransport over libssl (see secure-transport.h).
//
// Transport: a BIO whose read and write call the caller's functions. Their
// would-block status with no bytes becomes a retry, a graceful close becomes
// end of file, any other status is kept and reported by the call that met it.
//
// Break points map onto libssl's own suspension points:
//   server authentication (client side): the certificate-verify callback asks
//     for a retry (SSL_set_retry_verify) the first time; the next handshake
//     call accepts the chain, which the caller has then checked itself;
//   client certificate requested: the certificate callback asks for a retry;
//   ClientHello received: the ClientHello callback asks for a retry;
//   client authentication (server side): libssl cannot suspend a server in
//     its verification, so the client's chain is accepted there and the break
//     is reported once, by the handshake call that completes the handshake;
//     the caller decides before any application data is exchanged.
// With its break point off, the peer's chain is verified here, against the
// system's anchors (or those set with SSLSetTrustedRoots) and the peer domain
// name: never "verify none".
#include "platform/secure-transport.h"

#include "platform/cf-object.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/tls1.h>
#include <openssl/x509v3.h>

#include <cstring>
#include <string>
#include <vector>

struct SSLContextObject : CFObject {
  SSL* ssl;
  bool server;
  SSLConnectionRef connection;
  SSLReadFunc read_func;
  SSLWriteFunc write_func;
  bool breaks[8];
  bool server_auth_paused;   // a retry was asked for; the next verify accepts
  bool cert_request_paused;
  bool client_hello_paused;
  bool client_auth_reported;
  std::string peer_name;
  std::vector<unsigned char> alpn_wire;  // length-prefixed protocol names
  std::string forced_alpn;
  bool hello_answered;  // a server's reply to the ClientHello is decided
  OSStatus io_status;   // the last transport failure other than would-block
  bool read_blocked;    // the last transport read had nothing to give
  int verify_error;     // the verification failure found here, X509_V_OK when none
  ~SSLContextObject() { SSL_free(ssl); }
};

namespace {

constexpr CFClass context_class{kVexaSecTypeSSLContext, cf_destroy<SSLContextObject>};

SSLContextObject* session_of_bio(BIO* bio) { return static_cast<SSLContextObject*>(BIO_get_data(bio)); }

int bio_read(BIO* bio, char* data, int length) {
  SSLContextObject* s = session_of_bio(bio);
  BIO_clear_retry_flags(bio);
  size_t count = static_cast<size_t>(length);
  OSStatus status = s->read_func ? s->read_func(s->connection, data, &count) : errSecParam;
  if (count > static_cast<size_t>(length)) count = 0;  // a callback that claims more than asked gives nothing
  if (count > 0 && (status == errSecSuccess || status == errSSLWouldBlock || status == errSSLClosedGraceful))
    return static_cast<int>(count);
  if (status == errSSLWouldBlock || (status == errSecSuccess && count == 0)) {
    s->read_blocked = true;
    BIO_set_retry_read(bio);
    return -1;
  }
  if (status == errSSLClosedGraceful) return 0;
  s->io_status = status;
  return -1;
}

int bio_write(BIO* bio, const char* data, int length) {
  SSLContextObject* s = session_of_bio(bio);
  BIO_clear_retry_flags(bio);
  size_t count = static_cast<size_t>(length);
  OSStatus status = s->write_func ? s->write_func(s->connection, data, &count) : errSecParam;
  if (count > static_cast<size_t>(length)) count = 0;
  if (count > 0 && (status == errSecSuccess || status == errSSLWouldBlock)) return static_cast<int>(count);
  if (status == errSSLWouldBlock || status == errSecSuccess) {
    BIO_set_retry_write(bio);
    return -1;
  }
  s->io_status = status;
  return -1;
}

long bio_ctrl(BIO*, int command, long, void*) { return command == BIO_CTRL_FLUSH ? 1 : 0; }

int bio_create(BIO* bio) {
  BIO_set_init(bio, 1);
  return 1;
}

const BIO_METHOD* callback_bio_method() {
  static BIO_METHOD* method = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "secure-transport callbacks");
    BIO_meth_set_read(m, bio_read);
    BIO_meth_set_write(m, bio_write);
    BIO_meth_set_ctrl(m, bio_ctrl);
    BIO_meth_set_create(m, bio_create);
    return m;
  }();
  return method;
}

int session_index() {
  static int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

SSLContextObject* session_of(SSL* ssl) { return static_cast<SSLContextObject*>(SSL_get_ex_data(ssl, session_index())); }

int verify_peer(X509_STORE_CTX* store_ctx, void*) {
  auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store_ctx, SSL_get_ex_data_X509_STORE_CTX_idx()));
  SSLContextObject* s = session_of(ssl);
  bool breaks = s->breaks[s->server ? kSSLSessionOptionBreakOnClientAuth : kSSLSessionOptionBreakOnServerAuth];
  if (breaks && !s->server) {
    if (s->server_auth_paused) return 1;  // the caller has seen the chain and carries on
    // libssl suspends the handshake when the callback asks for a retry and
    // reports success.
    if (SSL_set_retry_verify(ssl) != 1) return 0;
    s->server_auth_paused = true;
    return 1;
  }
  if (breaks) return 1;  // the server reports this break when the handshake completes
  int ok = X509_verify_cert(store_ctx);
  s->verify_error = ok == 1 ? X509_V_OK : X509_STORE_CTX_get_error(store_ctx);
  return ok == 1 ? 1 : 0;
}

int certificate_requested(SSL* ssl, void*) {
  SSLContextObject* s = session_of(ssl);
  if (s->server || !s->breaks[kSSLSessionOptionBreakOnCertRequested] || s->cert_request_paused) return 1;
  s->cert_request_paused = true;
  return -1;
}

int client_hello_received(SSL* ssl, int*, void*) {
  SSLContextObject* s = session_of(ssl);
  if (s->breaks[kSSLSessionOptionBreakOnClientHello] && !s->client_hello_paused) {
    s->client_hello_paused = true;
    return SSL_CLIENT_HELLO_RETRY;
  }
  return SSL_CLIENT_HELLO_SUCCESS;
}

// A server's answer to the client's ALPN offer: the protocol the caller
// named, else the first of its list the client offers; no answer otherwise.
int select_alpn(SSL* ssl, const unsigned char** out, unsigned char* outlen, const unsigned char* in,
                unsigned int inlen, void*) {
  SSLContextObject* s = session_of(ssl);
  s->hello_answered = true;
  std::vector<unsigned char> wanted;
  if (!s->forced_alpn.empty()) {
    // One length-prefixed entry: the length byte, then the name.
    wanted.assign(1 + s->forced_alpn.size(), static_cast<unsigned char>(s->forced_alpn.size()));
    memcpy(wanted.data() + 1, s->forced_alpn.data(), s->forced_alpn.size());
  } else {
    wanted = s->alpn_wire;
  }
  if (wanted.empty()) return SSL_TLSEXT_ERR_NOACK;
  unsigned char* chosen = nullptr;
  if (SSL_select_next_proto(&chosen, outlen, wanted.data(), static_cast<unsigned int>(wanted.size()), in, inlen) !=
      OPENSSL_NPN_NEGOTIATED)
    return SSL_TLSEXT_ERR_NOACK;
  // Point into the client's list, which outlives this call (ours does not).
  for (unsigned int i = 0; i < inlen; i += 1u + in[i]) {
    if (in[i] == *outlen && memcmp(in + i + 1, chosen, *outlen) == 0) {
      *out = in + i + 1;
      return SSL_TLSEXT_ERR_OK;
    }
  }
  return SSL_TLSEXT_ERR_NOACK;
}

// One libssl context for every session: its callbacks find their session
// through the SSL object, and everything a caller sets is set per session.
// Sessions are never cached for resumption.
SSL_CTX* shared_context() {
  static SSL_CTX* ctx = [] {
    SSL_CTX* c = SSL_CTX_new(TLS_method());
    if (c == nullptr) return c;
    SSL_CTX_set1_cert_store(c, vexa_sec_system_anchors());
    SSL_CTX_set_cert_verify_callback(c, verify_peer, nullptr);
    SSL_CTX_set_cert_cb(c, certificate_requested, nullptr);
    SSL_CTX_set_client_hello_cb(c, client_hello_received, nullptr);
    SSL_CTX_set_alpn_select_cb(c, select_alpn, nullptr);
    SSL_CTX_set_session_cache_mode(c, SSL_SESS_CACHE_OFF);
    return c;
  }();
  return ctx;
}

int tls_version(SSLProtocol protocol) {
  switch (protocol) {
    case kTLSProtocol1: return TLS1_VERSION;
    case kTLSProtocol11: return TLS1_1_VERSION;
    case kTLSProtocol12: return TLS1_2_VERSION;
    case kTLSProtocol13: return TLS1_3_VERSION;
    default: return -1;  // SSL 2.0 and 3.0 do not exist here
  }
}

OSStatus status_for_verify_error(int error) {
  switch (error) {
    case X509_V_ERR_CERT_HAS_EXPIRED: return errSSLCertExpired;
    case X509_V_ERR_CERT_NOT_YET_VALID: return errSSLCertNotYetValid;
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH: return errSSLHostNameMismatch;
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY: return errSSLUnknownRootCert;
    default: return errSSLXCertChainInvalid;
  }
}

// The status for a failed libssl call.
OSStatus status_for(SSLContextObject* s, int result) {
  int error = SSL_get_error(s->ssl, result);
  ERR_clear_error();
  switch (error) {
    case SSL_ERROR_WANT_READ:
    case SSL_ERROR_WANT_WRITE: return errSSLWouldBlock;
    case SSL_ERROR_WANT_RETRY_VERIFY: return errSSLPeerAuthCompleted;
    case SSL_ERROR_WANT_X509_LOOKUP: return errSSLClientCertRequested;
    case SSL_ERROR_WANT_CLIENT_HELLO_CB: return errSSLClientHelloReceived;
    case SSL_ERROR_ZERO_RETURN: return errSSLClosedGraceful;
    default: break;
  }
  if (s->verify_error != X509_V_OK) return status_for_verify_error(s->verify_error);
  if (s->io_status != errSecSuccess) {
    OSStatus status = s->io_status;
    s->io_status = errSecSuccess;
    return status;
  }
  if (error == SSL_ERROR_SYSCALL) return errSSLClosedAbort;  // the transport ended mid-record
  return errSSLProtocol;
}

CFArrayRef certificate_array(STACK_OF(X509)* chain, X509* first) {
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  auto append = [&](X509* x) {
    X509_up_ref(x);
    SecCertificateRef c = vexa_sec_certificate_wrap(x);
    CFArrayAppendValue(array, c);
    CFRelease(c);
  };
  if (first != nullptr) append(first);
  for (int i = 0; i < sk_X509_num(chain); ++i)
    if (sk_X509_value(chain, i) != first) append(sk_X509_value(chain, i));
  return array;
}

}  // namespace

extern "C" {

CFTypeID SSLContextGetTypeID(void) { return kVexaSecTypeSSLContext; }

SSLContextRef SSLCreateContext(CFAllocatorRef, SSLProtocolSide side, SSLConnectionType type) {
  if (type != kSSLStreamType || (side != kSSLServerSide && side != kSSLClientSide)) return nullptr;
  SSL_CTX* ctx = shared_context();
  SSL* ssl = ctx ? SSL_new(ctx) : nullptr;
  BIO* bio = ssl ? BIO_new(callback_bio_method()) : nullptr;
  if (bio == nullptr) {
    SSL_free(ssl);
    return nullptr;
  }
  auto* s = cf_new<SSLContextObject>(&context_class);
  s->ssl = ssl;
  s->server = side == kSSLServerSide;
  s->verify_error = X509_V_OK;
  BIO_set_data(bio, s);
  SSL_set_bio(ssl, bio, bio);
  SSL_set_ex_data(ssl, session_index(), s);
  SSL_set_mode(ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  SSL_clear_mode(ssl, SSL_MODE_AUTO_RETRY);
  if (s->server) {
    SSL_set_accept_state(ssl);
    SSL_set_verify(ssl, SSL_VERIFY_NONE, nullptr);
  } else {
    SSL_set_connect_state(ssl);
    SSL_set_verify(ssl, SSL_VERIFY_PEER, nullptr);
  }
  return s;
}

OSStatus SSLSetConnection(SSLContextRef context, SSLConnectionRef connection) {
  if (context == nullptr) return errSecParam;
  context->connection = connection;
  return errSecSuccess;
}

OSStatus SSLSetIOFuncs(SSLContextRef context, SSLReadFunc readFunc, SSLWriteFunc writeFunc) {
  if (context == nullptr) return errSecParam;
  context->read_func = readFunc;
  context->write_func = writeFunc;
  return errSecSuccess;
}

OSStatus SSLSetClientSideAuthenticate(SSLContextRef context, SSLAuthenticate auth) {
  if (context == nullptr || !context->server) return errSecParam;
  int mode = auth == kNeverAuthenticate  ? SSL_VERIFY_NONE
             : auth == kTryAuthenticate ? SSL_VERIFY_PEER
                                        : SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT;
  SSL_set_verify(context->ssl, mode, nullptr);
  return errSecSuccess;
}

OSStatus SSLSetProtocolVersionMin(SSLContextRef context, SSLProtocol minVersion) {
  int version = tls_version(minVersion);
  if (context == nullptr || version < 0) return errSecParam;
  return SSL_set_min_proto_version(context->ssl, version) == 1 ? errSecSuccess : errSecParam;
}

OSStatus SSLSetProtocolVersionMax(SSLContextRef context, SSLProtocol maxVersion) {
  int version = tls_version(maxVersion);
  if (context == nullptr || version < 0) return errSecParam;
  return SSL_set_max_proto_version(context->ssl, version) == 1 ? errSecSuccess : errSecParam;
}

OSStatus SSLSetSessionOption(SSLContextRef context, SSLSessionOption option, Boolean value) {
  if (context == nullptr || option < 0 || option >= 8) return errSecParam;
  context->breaks[option] = value != 0;
  return errSecSuccess;
}

OSStatus SSLSetCertificate(SSLContextRef context, CFArrayRef certificates) {
  if (context == nullptr) return errSecParam;
  auto identity = static_cast<SecIdentityRef>(CFArrayGetValueAtIndex(certificates, 0));
  if (CFGetTypeID(identity) != SecIdentityGetTypeID()) return errSecParam;
  SecCertificateRef leaf = nullptr;
  SecKeyRef key = nullptr;
  SecIdentityCopyCertificate(identity, &leaf);
  SecIdentityCopyPrivateKey(identity, &key);
  bool ok = SSL_use_certificate(context->ssl, vexa_sec_certificate_x509(leaf)) == 1 &&
            SSL_use_PrivateKey(context->ssl, vexa_sec_key_pkey(key)) == 1 && SSL_clear_chain_certs(context->ssl) == 1;
  for (CFIndex i = 1; ok && i < CFArrayGetCount(certificates); ++i) {
    auto c = static_cast<SecCertificateRef>(CFArrayGetValueAtIndex(certificates, i));
    if (CFGetTypeID(c) == SecCertificateGetTypeID()) ok = SSL_add1_chain_cert(context->ssl, vexa_sec_certificate_x509(c)) == 1;
  }
  CFRelease(leaf);
  CFRelease(key);
  ERR_clear_error();
  return ok ? errSecSuccess : errSecParam;
}

OSStatus SSLSetTrustedRoots(SSLContextRef context, CFArrayRef roots, Boolean) {
  if (context == nullptr || roots == nullptr) return errSecParam;
  X509_STORE* store = X509_STORE_new();
  if (store == nullptr) return errSecAllocate;
  for (CFIndex i = 0; i < CFArrayGetCount(roots); ++i) {
    auto c = static_cast<SecCertificateRef>(CFArrayGetValueAtIndex(roots, i));
    if (CFGetTypeID(c) == SecCertificateGetTypeID()) X509_STORE_add_cert(store, vexa_sec_certificate_x509(c));
  }
  SSL_set0_verify_cert_store(context->ssl, store);
  return errSecSuccess;
}

OSStatus SSLGetPeerDomainNameLength(SSLContextRef context, size_t* length) {
  if (context == nullptr || length == nullptr) return errSecParam;
  *length = context->peer_name.size();
  return errSecSuccess;
}

OSStatus SSLSetPeerDomainName(SSLContextRef context, const char* name, size_t length) {
  if (context == nullptr || (name == nullptr && length > 0)) return errSecParam;
  std::string peer(name ? name : "", length);
  if (peer.find('\0') != std::string::npos) return errSecParam;
  context->peer_name = peer;
  if (!context->server) {
    if (SSL_set1_host(context->ssl, peer.empty() ? nullptr : peer.c_str()) != 1) return errSecParam;
    if (!peer.empty()) SSL_set_tlsext_host_name(context->ssl, peer.c_str());
  }
  return errSecSuccess;
}

OSStatus SSLSetEnabledCiphers(SSLContextRef context, const SSLCipherSuite* ciphers, size_t count) {
  if (context == nullptr || (ciphers == nullptr && count > 0)) return errSecParam;
  std::string tls12, tls13;
  for (size_t i = 0; i < count; ++i) {
    const unsigned char id[2] = {static_cast<unsigned char>(ciphers[i] >> 8), static_cast<unsigned char>(ciphers[i])};
    const SSL_CIPHER* cipher = SSL_CIPHER_find(context->ssl, id);
    if (cipher == nullptr) continue;  // a suite this library does not have
    std::string& list = (ciphers[i] >> 8) == 0x13 ? tls13 : tls12;  // 0x13xx: the TLS 1.3 suites
    if (!list.empty()) list += ':';
    list += SSL_CIPHER_get_name(cipher);
  }
  // TLS 1.3 suites are set as listed (none listed: none enabled). libssl
  // refuses an empty list for the older protocols, so when none of theirs is
  // listed their list stays as it was.
  bool ok = SSL_set_ciphersuites(context->ssl, tls13.c_str()) == 1 &&
            (tls12.empty() || SSL_set_cipher_list(context->ssl, tls12.c_str()) == 1);
  ERR_clear_error();
  return ok ? errSecSuccess : errSecParam;
}

OSStatus SSLSetALPNProtocols(SSLContextRef context, CFArrayRef protocols) {
  if (context == nullptr || protocols == nullptr) return errSecParam;
  std::vector<unsigned char> wire;
  for (CFIndex i = 0; i < CFArrayGetCount(protocols); ++i) {
    std::string_view name = vexa_cf_string_view(static_cast<CFStringRef>(CFArrayGetValueAtIndex(protocols, i)));
    if (name.empty() || name.size() > 255) return errSecParam;
    wire.push_back(static_cast<unsigned char>(name.size()));
    wire.insert(wire.end(), name.begin(), name.end());
  }
  context->alpn_wire = wire;
  if (!context->server && SSL_set_alpn_protos(context->ssl, wire.data(), static_cast<unsigned int>(wire.size())) != 0)
    return errSecParam;
  return errSecSuccess;
}

OSStatus SSLCopyALPNProtocols(SSLContextRef context, CFArrayRef* protocols) {
  if (context == nullptr || protocols == nullptr) return errSecParam;
  *protocols = nullptr;
  const unsigned char* selected = nullptr;
  unsigned int length = 0;
  SSL_get0_alpn_selected(context->ssl, &selected, &length);
  if (length == 0) return errSecParam;
  CFStringRef name = CFStringCreateWithBytes(nullptr, selected, length, kCFStringEncodingASCII, false);
  if (name == nullptr) return errSecDecode;
  const void* values[] = {name};
  *protocols = CFArrayCreate(nullptr, values, 1, &kCFTypeArrayCallBacks);
  CFRelease(name);
  return errSecSuccess;
}

OSStatus SSLHandshake(SSLContextRef context) {
  if (context == nullptr || context->read_func == nullptr || context->write_func == nullptr) return errSecParam;
  context->read_blocked = false;
  int result = SSL_do_handshake(context->ssl);
  if (result == 1) {
    if (context->server && context->breaks[kSSLSessionOptionBreakOnClientAuth] && !context->client_auth_reported &&
        SSL_get0_peer_certificate(context->ssl) != nullptr) {
      context->client_auth_reported = true;
      return errSSLPeerAuthCompleted;
    }
    return errSecSuccess;
  }
  return status_for(context, result);
}

OSStatus SSLWrite(SSLContextRef context, const void* data, size_t length, size_t* processed) {
  if (context == nullptr || processed == nullptr || (data == nullptr && length > 0)) return errSecParam;
  *processed = 0;
  while (*processed < length) {
    size_t written = 0;
    int result = SSL_write_ex(context->ssl, static_cast<const char*>(data) + *processed, length - *processed, &written);
    if (result != 1) return status_for(context, result);
    *processed += written;
  }
  return errSecSuccess;
}

OSStatus SSLRead(SSLContextRef context, void* data, size_t length, size_t* processed) {
  if (context == nullptr || processed == nullptr || (data == nullptr && length > 0)) return errSecParam;
  *processed = 0;
  if (length == 0) return errSecSuccess;
  for (;;) {
    context->read_blocked = false;
    int result = SSL_read_ex(context->ssl, data, length, processed);
    if (result == 1) return errSecSuccess;
    // A record that carried no application data (a ticket, a key update)
    // asks for more input although the transport may still hold some: read
    // on until the transport itself has nothing or a handshake has begun.
    if (SSL_get_error(context->ssl, result) == SSL_ERROR_WANT_READ && !context->read_blocked &&
        !SSL_in_init(context->ssl) && context->io_status == errSecSuccess)
      continue;
    return status_for(context, result);
  }
}

OSStatus SSLClose(SSLContextRef context) {
  if (context == nullptr) return errSecParam;
  int result = SSL_shutdown(context->ssl);
  return result >= 0 ? errSecSuccess : status_for(context, result);
}

OSStatus SSLGetSessionState(SSLContextRef context, SSLSessionState* state) {
  if (context == nullptr || state == nullptr) return errSecParam;
  if (SSL_get_shutdown(context->ssl) & SSL_RECEIVED_SHUTDOWN) *state = kSSLClosed;
  else if (SSL_is_init_finished(context->ssl)) *state = kSSLConnected;
  else if (SSL_in_init(context->ssl) && SSL_get_state(context->ssl) != TLS_ST_BEFORE) *state = kSSLHandshake;
  else *state = kSSLIdle;
  return errSecSuccess;
}

OSStatus SSLCopyPeerTrust(SSLContextRef context, SecTrustRef* trust) {
  if (context == nullptr || trust == nullptr) return errSecParam;
  *trust = nullptr;
  // The server's list lacks the client's own certificate; put it first.
  X509* leaf = context->server ? SSL_get0_peer_certificate(context->ssl) : nullptr;
  STACK_OF(X509)* chain = SSL_get_peer_cert_chain(context->ssl);
  if (leaf == nullptr && sk_X509_num(chain) <= 0) return errSecParam;
  CFArrayRef certificates = certificate_array(chain, leaf);
  CFStringRef host = vexa_cf_string_create(context->peer_name);
  SecPolicyRef policy = SecPolicyCreateSSL(!context->server, host);
  OSStatus status = SecTrustCreateWithCertificates(certificates, policy, trust);
  CFRelease(policy);
  CFRelease(host);
  CFRelease(certificates);
  return status;
}

OSStatus SSLCopyDistinguishedNames(SSLContextRef context, CFArrayRef* names) {
  if (context == nullptr || names == nullptr) return errSecParam;
  *names = nullptr;
  const STACK_OF(X509_NAME)* list = SSL_get0_peer_CA_list(context->ssl);
  if (sk_X509_NAME_num(list) <= 0) return errSecSuccess;
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (int i = 0; i < sk_X509_NAME_num(list); ++i) {
    unsigned char* der = nullptr;
    int length = i2d_X509_NAME(sk_X509_NAME_value(list, i), &der);
    if (length <= 0) continue;
    CFDataRef data = CFDataCreate(nullptr, der, length);
    OPENSSL_free(der);
    CFArrayAppendValue(array, data);
    CFRelease(data);
  }
  *names = array;
  return errSecSuccess;
}

OSStatus SSLGetNegotiatedProtocolVersion(SSLContextRef context, SSLProtocol* protocol) {
  if (context == nullptr || protocol == nullptr) return errSecParam;
  *protocol = kSSLProtocolUnknown;
  if (!SSL_is_init_finished(context->ssl)) return errSecSuccess;
  switch (SSL_version(context->ssl)) {
    case TLS1_VERSION: *protocol = kTLSProtocol1; break;
    case TLS1_1_VERSION: *protocol = kTLSProtocol11; break;
    case TLS1_2_VERSION: *protocol = kTLSProtocol12; break;
    case TLS1_3_VERSION: *protocol = kTLSProtocol13; break;
    default: break;
  }
  return errSecSuccess;
}

OSStatus SSLGetNegotiatedCipher(SSLContextRef context, SSLCipherSuite* cipherSuite) {
  if (context == nullptr || cipherSuite == nullptr) return errSecParam;
  const SSL_CIPHER* cipher = SSL_get_current_cipher(context->ssl);
  if (cipher == nullptr) return errSecParam;
  *cipherSuite = static_cast<SSLCipherSuite>(SSL_CIPHER_get_protocol_id(cipher) & 0xFFFF);
  return errSecSuccess;
}

}  // extern "C"

OSStatus vexa_ssl_select_alpn(SSLContextRef context, const uint8_t* name, size_t length) {
  if (context == nullptr || name == nullptr || length == 0 || length > 255) return errSecParam;
  if (!context->server || context->hello_answered || SSL_is_init_finished(context->ssl)) return errSecNotAvailable;
  context->forced_alpn.assign(reinterpret_cast<const char*>(name), length);
  return errSecSuccess;
}

SSL* vexa_ssl_native(SSLContextRef context) { return context ? context->ssl : nullptr; }
