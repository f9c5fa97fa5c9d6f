// TLS through the entry points over a socketpair (callbacks doing recv and
// send), beside libssl on the same sockets with its own socket BIO ("Raw"
// rows): handshakes per second and bulk SslWrite/SslRead throughput. Both
// sides run in one thread on non-blocking sockets, taking turns.
#include <benchmark/benchmark.h>

#include "native/libs/System.Security.Cryptography.Native.Apple/apple-crypto-native.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// Holds the references that keep the key and certificate alive for the whole process; the
// connection pairs take further references of their own.
struct Credentials {
  EVP_PKEY* key;
  X509* cert;
};

// Builds one self-signed P-256 certificate on the first call and returns the same one afterwards,
// so key generation isn't repeated for each handshake. Both kinds of pair use it as the server's
// certificate and as the client's trusted root.
const Credentials& credentials() {
  static Credentials c = [] {
    Credentials out{EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), X509_new()};
    // Extensions, such as the subject alternative name added below, need a version 3 certificate.
    X509_set_version(out.cert, X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(out.cert), 1);
    // Validity starts an hour in the past, so the certificate is already valid when it is first
    // checked, and ends 3600 * 24 * 365 = 31,536,000 seconds from now.
    X509_gmtime_adj(X509_getm_notBefore(out.cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(out.cert), 3600L * 24 * 365);
    // This is a pointer into the certificate, so adding the entry edits the subject in place. The
    // issuer is copied from it, which is why the entry has to be added first.
    X509_NAME* name = X509_get_subject_name(out.cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("bench.test"), -1, -1, 0);
    X509_set_issuer_name(out.cert, name);
    X509_set_pubkey(out.cert, out.key);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Names the certificate as both issuer and subject, since it signs itself.
    X509V3_set_ctx(&ctx, out.cert, out.cert, nullptr, nullptr, 0);
    // The clients check the name bench.test, and this entry is what it is matched against.
    // Changing it means changing the name in PalPair and RawPair too.
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "DNS:bench.test");
    // The certificate stores a copy, so the extension is freed right after. The -1 appends it at
    // the end.
    X509_add_ext(out.cert, san, -1);
    X509_EXTENSION_free(san);
    // Signing comes last because the signature covers the fields set above; a later change would
    // invalidate it.
    X509_sign(out.cert, out.key, EVP_sha256());
    return out;
  }();
  return c;
}

// Owns both descriptors. They are non-blocking because one thread plays both sides: a blocking
// recv would wait for a peer that can't run. Declare it before the pair that uses it, so that the
// sockets are closed after the TLS objects are gone.
struct SocketPair {
  int fd[2];
  SocketPair() {
    socketpair(AF_UNIX, SOCK_STREAM, 0, fd);
    for (int f : fd) fcntl(f, F_SETFL, fcntl(f, F_GETFL) | O_NONBLOCK);
  }
  ~SocketPair() {
    close(fd[0]);
    close(fd[1]);
  }
};

// Keeps receiving until the requested length is complete or the socket gives no more, and stores
// the count actually received in length. If 100 bytes are wanted and 60 are there, it returns
// errSSLWouldBlock with length set to 60, so the partial data isn't lost.
OSStatus socket_read(SSLConnectionRef connection, void* data, size_t* length) {
  // The connection pointer carries the descriptor number itself, stored by PalPair, and must not
  // be dereferenced.
  int fd = static_cast<int>(reinterpret_cast<intptr_t>(connection));
  size_t got = 0;
  OSStatus status = errSecSuccess;
  while (got < *length) {
    ssize_t n = recv(fd, static_cast<char*>(data) + got, *length - got, 0);
    if (n > 0) got += static_cast<size_t>(n);
    else if (n == 0) { status = errSSLClosedGraceful; break; }
    else if (errno == EINTR) continue;
    else { status = errno == EAGAIN ? errSSLWouldBlock : errSSLClosedAbort; break; }
  }
  *length = got;
  return status;
}

// The sending counterpart of socket_read, with the same in and out use of length. MSG_NOSIGNAL
// makes a closed peer show up as an error, reported as errSSLClosedAbort, where a SIGPIPE would
// end the process.
OSStatus socket_write(SSLConnectionRef connection, const void* data, size_t* length) {
  int fd = static_cast<int>(reinterpret_cast<intptr_t>(connection));
  size_t put = 0;
  OSStatus status = errSecSuccess;
  while (put < *length) {
    ssize_t n = send(fd, static_cast<const char*>(data) + put, *length - put, MSG_NOSIGNAL);
    if (n > 0) put += static_cast<size_t>(n);
    else if (n < 0 && errno == EINTR) continue;
    else { status = n < 0 && errno == EAGAIN ? errSSLWouldBlock : errSSLClosedAbort; break; }
  }
  *length = put;
  return status;
}

struct PalPair {
  SSLContextRef client, server;
  PalPair(const SocketPair& s) {
    client = AppleCryptoNative_SslCreateContext(0);
    server = AppleCryptoNative_SslCreateContext(1);
    AppleCryptoNative_SslSetConnection(client, reinterpret_cast<SSLConnectionRef>(static_cast<intptr_t>(s.fd[0])));
    AppleCryptoNative_SslSetConnection(server, reinterpret_cast<SSLConnectionRef>(static_cast<intptr_t>(s.fd[1])));
    AppleCryptoNative_SslSetIoCallbacks(client, socket_read, socket_write);
    AppleCryptoNative_SslSetIoCallbacks(server, socket_read, socket_write);
    // The static credentials keep their own references; these additional ones are taken for the
    // wrappers created next.
    EVP_PKEY_up_ref(credentials().key);
    X509_up_ref(credentials().cert);
    SecKeyRef key = vexa_sec_key_wrap(credentials().key, true);
    SecCertificateRef cert = vexa_sec_certificate_wrap(credentials().cert);
    SecIdentityRef identity = vexa_sec_identity_create(cert, key);
    const void* values[] = {identity};
    // These callbacks make the array retain its elements, so the local references can be released
    // at the end of the constructor.
    CFArrayRef list = CFArrayCreate(nullptr, values, 1, &kCFTypeArrayCallBacks);
    AppleCryptoNative_SslSetCertificate(server, list);
    const void* roots[] = {cert};
    CFArrayRef root_list = CFArrayCreate(nullptr, roots, 1, &kCFTypeArrayCallBacks);
    // Makes the self-signed certificate the client's trust anchor; no public authority vouches for
    // it.
    SSLSetTrustedRoots(client, root_list, true);
    int32_t status = 0;
    // The 10 is the length of bench.test and has to change along with the name.
    AppleCryptoNative_SslSetTargetName(client, "bench.test", 10, &status);
    for (CFTypeRef o : {static_cast<CFTypeRef>(list), static_cast<CFTypeRef>(root_list), static_cast<CFTypeRef>(identity),
                        static_cast<CFTypeRef>(cert), static_cast<CFTypeRef>(key)})
      CFRelease(o);
  }
  ~PalPair() {
    CFRelease(client);
    CFRelease(server);
  }
  // Steps the two sides in turn while either returns 2, because each needs the other's messages to
  // go on. A side that has left 2 isn't called again, and the result is true if both ended at 1.
  bool handshake() {
    int32_t c = 2, s = 2;
    while (c == 2 || s == 2) {
      if (c == 2) c = AppleCryptoNative_SslHandshake(client);
      if (s == 2) s = AppleCryptoNative_SslHandshake(server);
    }
    return c == 1 && s == 1;
  }
};

// Gives the server the certificate and key, and makes the client verify its peer against that same
// certificate. OpenSSL takes its own references in these calls, so no explicit up_ref is needed.
SSL_CTX* raw_context(bool server) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_method());
  if (server) {
    SSL_CTX_use_certificate(ctx, credentials().cert);
    SSL_CTX_use_PrivateKey(ctx, credentials().key);
  } else {
    X509_STORE_add_cert(SSL_CTX_get_cert_store(ctx), credentials().cert);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  }
  // Lets a write succeed after part of the data has gone out, so callers must advance by the count
  // returned, as Raw_WriteRead does.
  SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE);
  return ctx;
}

// The contexts are static and shared by all raw pairs, so just the first pair pays for creating
// them; later ones create two SSL objects.
struct RawPair {
  SSL *client, *server;
  RawPair(const SocketPair& s) {
    static SSL_CTX* client_ctx = raw_context(false);
    static SSL_CTX* server_ctx = raw_context(true);
    client = SSL_new(client_ctx);
    server = SSL_new(server_ctx);
    // The BIO made by SSL_set_fd doesn't close the descriptor when freed, so SocketPair remains
    // its owner.
    SSL_set_fd(client, s.fd[0]);
    SSL_set_fd(server, s.fd[1]);
    SSL_set1_host(client, "bench.test");
    SSL_set_connect_state(client);
    SSL_set_accept_state(server);
  }
  ~RawPair() {
    SSL_free(client);
    SSL_free(server);
  }
  // Alternates the two sides until both return 1. Waiting for the peer's data is the one accepted
  // interruption; another error ends the handshake with false. SSL_get_error needs the return
  // value of the call just made on the same object, hence the assignments inside the conditions.
  bool handshake() {
    int c = 0, s = 0;
    while (c != 1 || s != 1) {
      if (c != 1 && (c = SSL_do_handshake(client)) != 1 && SSL_get_error(client, c) != SSL_ERROR_WANT_READ) return false;
      if (s != 1 && (s = SSL_do_handshake(server)) != 1 && SSL_get_error(server, s) != SSL_ERROR_WANT_READ) return false;
    }
    return true;
  }
};

// Each iteration times everything a connection needs: the sockets, both contexts, the handshake
// and the teardown.
void Pal_Handshake(benchmark::State& state) {
  for (auto _ : state) {
    SocketPair sockets;
    PalPair pair(sockets);
    if (!pair.handshake()) state.SkipWithError("handshake failed");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void Raw_Handshake(benchmark::State& state) {
  for (auto _ : state) {
    SocketPair sockets;
    RawPair pair(sockets);
    if (!pair.handshake()) state.SkipWithError("handshake failed");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// Does one handshake up front, then times moving a chunk from client to server. The reader runs
// after the write in the same thread, so a chunk with its record overhead must fit in the socket
// buffers.
void Pal_WriteRead(benchmark::State& state) {
  SocketPair sockets;
  PalPair pair(sockets);
  if (!pair.handshake()) state.SkipWithError("handshake failed");
  std::vector<uint8_t> chunk(static_cast<size_t>(state.range(0)), 0x42), in(chunk.size());
  for (auto _ : state) {
    uint32_t written = 0;
    AppleCryptoNative_SslWrite(pair.client, chunk.data(), static_cast<uint32_t>(chunk.size()), &written);
    size_t total = 0;
    while (total < chunk.size()) {
      uint32_t n = 0;
      // Asking for no more than the rest of the chunk keeps a read from running past it. Data
      // lands at the start of the buffer each time because its content isn't used, and a read that
      // yields 0 bytes is simply tried again.
      AppleCryptoNative_SslRead(pair.server, in.data(), static_cast<uint32_t>(in.size() - total), &n);
      total += n;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void Raw_WriteRead(benchmark::State& state) {
  SocketPair sockets;
  RawPair pair(sockets);
  if (!pair.handshake()) state.SkipWithError("handshake failed");
  std::vector<uint8_t> chunk(static_cast<size_t>(state.range(0)), 0x42), in(chunk.size());
  for (auto _ : state) {
    size_t written = 0;
    while (written < chunk.size()) {
      size_t n = 0;
      if (SSL_write_ex(pair.client, chunk.data() + written, chunk.size() - written, &n) == 1) written += n;
    }
    size_t total = 0;
    while (total < chunk.size()) {
      size_t n = 0;
      // One successful call returns data from at most one record, so a 65536-byte chunk takes at
      // least four.
      if (SSL_read_ex(pair.server, in.data(), in.size() - total, &n) == 1) total += n;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

}  // namespace

BENCHMARK(Pal_Handshake);
BENCHMARK(Raw_Handshake);
// 16384 bytes is the largest plaintext a TLS record can carry, so the sizes stand for one full
// record and four.
BENCHMARK(Pal_WriteRead)->Arg(16384)->Arg(65536);
BENCHMARK(Raw_WriteRead)->Arg(16384)->Arg(65536);
