// TLS sessions through the entry points: a client and a server session
// joined by an in-memory duplex behind their read and write callbacks, which
// can hand over a few bytes at a time to force would-block paths.
#include "crypto-test-support.h"

#include <openssl/ssl.h>

#include <deque>
#include <utility>

using namespace crypto_test;

namespace {

// Runs a client and a server session in one thread, with two byte queues between them: what one
// side's write callback appends, the other side's read callback takes. The fixture makes the
// certificates once for the suite and a fresh, wired pair of sessions for a test. A test sets
// limits, trust and break points first, then calls drive(), which alternates the two handshakes
// until both finish or one stops. After a stop at a break point the test inspects or supplies
// something and calls drive() again to resume. Result codes belong to their entry point: 3 from a
// handshake is a break, 3 from a read is a closed connection.
const long y2020 = unix_time(2020, 1, 1), y2040 = unix_time(2040, 1, 1);

// One direction's bytes and one side's view of the pair of them.
struct Endpoint {
  // Both queues are borrowed from the fixture and have to outlive the sessions. One side's in is
  // the other side's out.
  std::deque<uint8_t>* in;
  std::deque<uint8_t>* out;
  size_t chunk = SIZE_MAX;     // most bytes one callback moves
  size_t capacity = SIZE_MAX;  // most bytes the outgoing direction holds
};

// Takes what is queued, up to the chunk limit, and reports the moved count through length. An
// empty queue is would-block with a count of 0, not an end of stream.
OSStatus read_callback(SSLConnectionRef connection, void* data, size_t* length) {
  auto* e = static_cast<Endpoint*>(const_cast<void*>(connection));
  // For example, 5 bytes wanted, 3 queued and a chunk of 1 give n = 1, so the call returns
  // would-block with a count of 1.
  size_t n = std::min({*length, e->in->size(), e->chunk});
  std::copy_n(e->in->begin(), n, static_cast<uint8_t*>(data));
  e->in->erase(e->in->begin(), e->in->begin() + static_cast<long>(n));
  // The comparison needs the requested length, so it must come before length is overwritten with
  // the moved count. A partial move is also would-block, and the caller has to honour the count as
  // well as the status.
  OSStatus status = n < *length ? OSStatus{errSSLWouldBlock} : OSStatus{errSecSuccess};
  *length = n;
  return status;
}

// Mirrors read_callback, with the free room in the queue as a further limit. Bytes accepted before
// a would-block stay queued, so the caller must not send them again.
OSStatus write_callback(SSLConnectionRef connection, const void* data, size_t* length) {
  auto* e = static_cast<Endpoint*>(const_cast<void*>(connection));
  // Capacity can be lowered below what is already queued. With 10 bytes queued and a capacity of
  // 8, the unsigned subtraction would wrap to a huge value, so the room is set to 0 instead.
  size_t room = e->capacity > e->out->size() ? e->capacity - e->out->size() : 0;
  size_t n = std::min({*length, e->chunk, room});
  auto* bytes = static_cast<const uint8_t*>(data);
  e->out->insert(e->out->end(), bytes, bytes + n);
  OSStatus status = n < *length ? OSStatus{errSSLWouldBlock} : OSStatus{errSecSuccess};
  *length = n;
  return status;
}

// The certificates are static and shared by the tests, while queues, endpoints and sessions belong
// to one test object. The sessions hold pointers into that object, so they are released in
// TearDown before it goes away.
class Tls : public CfLeakCheck {
 protected:
  static void SetUpTestSuite() {
    // An issuer has to exist before what it signs: the root signs the intermediate, which signs
    // the server and client leaves. A null issuer makes a certificate that signs itself.
    root_ = new TestCert(make_cert({"Tls Root", {}, y2020, y2040, true}, nullptr));
    intermediate_ = new TestCert(make_cert({"Tls Intermediate", {}, y2020, y2040, true}, root_));
    server_cert_ = new TestCert(make_cert({"www.example.test", {"www.example.test"}, y2020, y2040}, intermediate_));
    client_cert_ = new TestCert(make_cert({"client", {}, y2020, y2040}, intermediate_));
    self_signed_ = new TestCert(make_cert({"self.example.test", {"self.example.test"}, y2020, y2040}, nullptr));
  }
  static void TearDownTestSuite() {
    for (TestCert* c : {root_, intermediate_, server_cert_, client_cert_, self_signed_}) delete c;
  }

  // Can be run again within a test after TearDown, which is why the queues are cleared: leftover
  // bytes from the earlier sessions would corrupt the new handshake. Chunk and capacity are not
  // reset here.
  void SetUp() override {
    CfLeakCheck::SetUp();
    to_server_.clear();
    to_client_.clear();
    client_ = AppleCryptoNative_SslCreateContext(0);
    server_ = AppleCryptoNative_SslCreateContext(1);
    ASSERT_NE(client_, nullptr);
    ASSERT_NE(server_, nullptr);
    // The endpoint address is what the callbacks get back as their connection argument, so it must
    // be set before the first handshake step.
    AppleCryptoNative_SslSetConnection(client_, &client_end_);
    AppleCryptoNative_SslSetConnection(server_, &server_end_);
    AppleCryptoNative_SslSetIoCallbacks(client_, read_callback, write_callback);
    AppleCryptoNative_SslSetIoCallbacks(server_, read_callback, write_callback);
    present(server_, *server_cert_);
  }
  // The sessions are released before the base class's TearDown, so that they are gone by the time
  // it runs.
  void TearDown() override {
    CFRelease(client_);
    CFRelease(server_);
    CfLeakCheck::TearDown();
  }

  // Gives a session its identity followed by the intermediate. The root is left out, so the peer
  // receives two certificates and has to know the root by other means.
  static void present(SSLContextRef session, const TestCert& cert) {
    Cf<SecIdentityRef> identity(cert.identity());
    Cf<SecCertificateRef> chain(intermediate_->certificate());
    Cf<CFArrayRef> list(make_array({identity.get(), chain.get()}));
    ASSERT_EQ(AppleCryptoNative_SslSetCertificate(session, list), 0);
  }

  void trust_test_root(SSLContextRef session) {
    Cf<SecCertificateRef> root(root_->certificate());
    Cf<CFArrayRef> roots(make_array({root.get()}));
    // The true argument makes this list replace the session's trusted roots instead of adding to
    // them.
    ASSERT_EQ(SSLSetTrustedRoots(session, roots, true), 0);
  }

  void set_target(const char* name) {
    // Starts at -1 so that a call which succeeds without writing the status is noticed.
    int32_t status = -1;
    EXPECT_EQ(AppleCryptoNative_SslSetTargetName(client_, name, static_cast<int32_t>(strlen(name)), &status), 1);
    EXPECT_EQ(status, 0);
  }

  // Runs both handshakes until each is complete or one stops with anything
  // other than would-block; returns the last results.
  std::pair<int32_t, int32_t> drive() {
    // Starting at would-block makes the first round call both sides, even when an earlier drive()
    // already completed one. A completed session is therefore expected to answer 1 again.
    int32_t c = 2, s = 2;
    // The bound turns a stalled handshake into a failed comparison instead of a hang. It has to be
    // generous because a chunk of 1 spreads the handshake over many rounds.
    for (int round = 0; round < 10000; ++round) {
      if (c != 1) c = AppleCryptoNative_SslHandshake(client_);
      if (s != 1) s = AppleCryptoNative_SslHandshake(server_);
      // Checked after both sides have had their turn, so when the client stops, the server may
      // still have advanced in the same round.
      if ((c != 1 && c != 2) || (s != 1 && s != 2) || (c == 1 && s == 1)) break;
    }
    return {c, s};
  }

  // Needs both handshakes complete. It sends from client to server and relies on one read
  // returning the whole message.
  void expect_data_flows() {
    const uint8_t message[] = "ping over tls";
    uint32_t written = 12345;
    ASSERT_EQ(AppleCryptoNative_SslWrite(client_, message, sizeof message, &written), 1);
    EXPECT_EQ(written, 12345u) << "a complete write leaves the count alone";
    uint8_t buffer[64];
    uint32_t read = 0;
    ASSERT_EQ(AppleCryptoNative_SslRead(server_, buffer, sizeof buffer, &read), 1);
    // The array size counts the terminating zero, so 13 characters give 14 bytes on both sides.
    ASSERT_EQ(read, sizeof message);
    EXPECT_EQ(memcmp(buffer, message, sizeof message), 0);
  }

  // Returns an empty string for any result other than 1, so no protocol chosen and a failed call
  // look the same to the caller.
  std::string alpn_of(SSLContextRef session) {
    Cf<CFDataRef> protocol;
    if (AppleCryptoNative_SslGetAlpnSelected(session, protocol.out()) != 1) return "";
    // The protocol bytes carry no terminator, so the string is built from the explicit length.
    return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(protocol)),
                       static_cast<size_t>(CFDataGetLength(protocol)));
  }

  static TestCert *root_, *intermediate_, *server_cert_, *client_cert_, *self_signed_;
  std::deque<uint8_t> to_server_, to_client_;
  // The queues are crossed here: the client reads to_client_ and writes to_server_, and the server
  // does the opposite. Giving both sides the same order would make each read its own output.
  Endpoint client_end_{&to_client_, &to_server_};
  Endpoint server_end_{&to_server_, &to_client_};
  SSLContextRef client_ = nullptr;
  SSLContextRef server_ = nullptr;
};
TestCert *Tls::root_, *Tls::intermediate_, *Tls::server_cert_, *Tls::client_cert_, *Tls::self_signed_;

TEST_F(Tls, PeerIsVerifiedByDefaultAgainstAnchorsAndTargetName) {
  // No break point and an anchor the system does not know: refused.
  set_target("www.example.test");
  auto [c, s] = drive();
  // The target name is correct and the intermediate is sent, so the root is the remaining reason
  // to refuse. The server's own result depends on how far it got, so it is merely required not to
  // be complete.
  EXPECT_EQ(c, errSSLUnknownRootCert);
  EXPECT_NE(s, 1);
}

TEST_F(Tls, TrustedPeerWithTheRightNameCompletes) {
  trust_test_root(client_);
  set_target("www.example.test");
  ASSERT_EQ(drive(), std::make_pair(1, 1));
  expect_data_flows();
  int32_t version = 0;
  EXPECT_EQ(AppleCryptoNative_SslGetProtocolVersion(client_, &version), 0);
  // Neither side has a version limit here, so this pins down what the defaults negotiate.
  EXPECT_EQ(version, PAL_TLS13);
  uint16_t suite = 0;
  EXPECT_EQ(AppleCryptoNative_SslGetCipherSuite(client_, &suite), 0);
  // The test accepts any suite whose high byte is 0x13: 0x1302 shifted right by 8 gives 0x13. The
  // exact choice is left open.
  EXPECT_EQ(suite >> 8, 0x13);
}

TEST_F(Tls, WrongTargetNameIsRefusedAndTheFirstNameStays) {
  trust_test_root(client_);
  set_target("wrong.example.test");
  set_target("www.example.test");  // too late: the first name holds
  auto [c, s] = drive();
  // The server certificate carries the second name, so the handshake would complete if that name
  // had replaced the first. The ignored call still reports success, which set_target checks.
  EXPECT_EQ(c, errSSLHostNameMismatch);
  (void)s;
}

TEST_F(Tls, ServerAuthBreakHandsTheChainToTheCaller) {
  int32_t status = -1;
  ASSERT_EQ(AppleCryptoNative_SslSetBreakOnServerAuth(client_, 1, &status), 1);
  EXPECT_EQ(status, 0);
  auto [c, s] = drive();
  // No root and no name were set, yet the handshake stops with 3 instead of failing: with the
  // break on, judging the server is left to the caller.
  ASSERT_EQ(c, 3);
  Cf<SecTrustRef> trust;
  ASSERT_EQ(AppleCryptoNative_SslCopyCertChain(client_, trust.out(), &status), 1);
  // The count is the leaf plus the intermediate, as present() sent them, with the leaf at index 0.
  ASSERT_EQ(SecTrustGetCertificateCount(trust), 2);
  EXPECT_EQ(X509_cmp(vexa_sec_certificate_x509(SecTrustGetCertificateAtIndex(trust, 0)), server_cert_->x509.get()), 0);
  // Calling the handshake again after the break counts as accepting the peer.
  ASSERT_EQ(drive(), std::make_pair(1, 1));
  expect_data_flows();
}

TEST_F(Tls, BreakArgumentsAreChecked) {
  // An unusual start value shows that a refused argument leaves the status untouched.
  int32_t status = 77;
  EXPECT_EQ(AppleCryptoNative_SslSetBreakOnServerAuth(client_, 2, &status), -2);
  EXPECT_EQ(status, 77);
  EXPECT_EQ(AppleCryptoNative_SslSetBreakOnClientHello(nullptr, 1, &status), -1);
  EXPECT_EQ(AppleCryptoNative_SslCreateContext(2), nullptr);
  // Refusals differ by entry point: 0 here and for the null counts below, -1 or -2 elsewhere, and
  // a null session from creation.
  EXPECT_EQ(AppleCryptoNative_SslHandshake(nullptr), 0);
  uint8_t byte = 0;
  EXPECT_EQ(AppleCryptoNative_SslWrite(client_, &byte, 1, nullptr), 0);
  EXPECT_EQ(AppleCryptoNative_SslRead(client_, &byte, 1, nullptr), 0);
  EXPECT_EQ(AppleCryptoNative_SslSetTargetName(client_, "x", -1, &status), -2);
  EXPECT_EQ(AppleCryptoNative_SslSetTargetName(client_, "x", 1, nullptr), -1);
  EXPECT_EQ(AppleCryptoNative_SslSetCertificateAuthorities(client_, nullptr, 0), 0);
}

TEST_F(Tls, ProtocolLimitsAndVersions) {
  for (int32_t refused : {int32_t{0xF0}, int32_t{PAL_SSL2}, int32_t{PAL_SSL3}}) {
    EXPECT_EQ(AppleCryptoNative_SslSetMinProtocolVersion(client_, refused), errSecParam) << refused;
    EXPECT_EQ(AppleCryptoNative_SslSetMaxProtocolVersion(client_, refused), errSecParam) << refused;
  }
  // The refused values above must leave the session usable. Equal minimum and maximum then pin it
  // to one version.
  EXPECT_EQ(AppleCryptoNative_SslSetMinProtocolVersion(client_, PAL_TLS12), 0);
  EXPECT_EQ(AppleCryptoNative_SslSetMaxProtocolVersion(client_, PAL_TLS12), 0);
  trust_test_root(client_);
  set_target("www.example.test");
  ASSERT_EQ(drive(), std::make_pair(1, 1));
  int32_t version = 0;
  // Read from the server, which has no limits of its own, so the client's limit must have decided
  // the version.
  EXPECT_EQ(AppleCryptoNative_SslGetProtocolVersion(server_, &version), 0);
  EXPECT_EQ(version, PAL_TLS12);
  EXPECT_EQ(AppleCryptoNative_SslGetProtocolVersion(server_, nullptr), errSecParam);
}

TEST_F(Tls, OldTlsIsNotEnabledByLoweringTheSecurityLevel) {
  // Naming TLS 1.0 as the limit does not weaken the library's security
  // level, under which TLS 1.0 cannot be negotiated.
  for (SSLContextRef session : {client_, server_}) {
    // Setting the limits succeeds on both sides; the refusal shows up later, in the handshake.
    ASSERT_EQ(AppleCryptoNative_SslSetMinProtocolVersion(session, PAL_TLS10), 0);
    ASSERT_EQ(AppleCryptoNative_SslSetMaxProtocolVersion(session, PAL_TLS10), 0);
  }
  trust_test_root(client_);
  set_target("www.example.test");
  auto [c, s] = drive();
  EXPECT_NE(c, 1);
  EXPECT_NE(s, 1);
  int32_t version = -1;
  EXPECT_EQ(AppleCryptoNative_SslGetProtocolVersion(client_, &version), 0);
  // With nothing negotiated the call still succeeds and writes 0 over the -1.
  EXPECT_EQ(version, 0);
}

TEST_F(Tls, EnabledCipherSuitesDecideTheNegotiatedOne) {
  struct Case {
    int32_t max_protocol;
    uint16_t suite;
  };
  for (Case k : {Case{PAL_TLS13, 0x1302}, Case{PAL_TLS12, 0xC02C}}) {
    SCOPED_TRACE(k.suite);
    // Suites and limits stick to a session, so each case gets a new pair. The last pair is left
    // for the framework's own TearDown.
    TearDown();
    SetUp();
    AppleCryptoNative_SslSetMaxProtocolVersion(client_, k.max_protocol);
    const uint16_t suites[] = {k.suite, 0x0000};  // an unknown number is passed over
    ASSERT_EQ(AppleCryptoNative_SslSetEnabledCipherSuites(client_, suites, 2), 0);
    trust_test_root(client_);
    set_target("www.example.test");
    ASSERT_EQ(drive(), std::make_pair(1, 1));
    uint16_t negotiated = 0;
    // Asked of the server, whose suite list was not restricted, so the client's single usable
    // entry must have decided.
    ASSERT_EQ(AppleCryptoNative_SslGetCipherSuite(server_, &negotiated), 0);
    EXPECT_EQ(negotiated, k.suite);
  }
  EXPECT_EQ(AppleCryptoNative_SslSetEnabledCipherSuites(client_, nullptr, -1), errSecParam);
  EXPECT_EQ(AppleCryptoNative_SslGetCipherSuite(client_, nullptr), errSecParam);
}

TEST_F(Tls, AlpnFromTheListsAndFromTheServersChoiceAtClientHello) {
  Cf<CFStringRef> h2(vexa_cf_string_create("h2")), http(vexa_cf_string_create("http/1.1"));
  Cf<CFArrayRef> offered(make_array({h2.get(), http.get()}));
  int32_t status = -1;
  ASSERT_EQ(AppleCryptoNative_SSLSetALPNProtocols(client_, offered, &status), 1);
  ASSERT_EQ(AppleCryptoNative_SslSetBreakOnClientHello(server_, 1, &status), 1);
  int32_t c = 0;
  // The client trusts no test root here, so it needs this break to get past the server's
  // certificate.
  ASSERT_EQ(AppleCryptoNative_SslSetBreakOnServerAuth(client_, 1, &status), 1);
  auto [c1, s1] = drive();
  ASSERT_EQ(s1, 6) << "the server stops at the ClientHello";
  // The choice has to be made while the server is paused, before its reply goes out. The next
  // drive() sends that reply and brings the client to its own break.
  ASSERT_EQ(AppleCryptoNative_SSLSetALPNProtocol(server_, "h2", 2, &status), 1);
  EXPECT_EQ(status, 0);
  std::tie(c, std::ignore) = drive();
  ASSERT_EQ(c, 3);
  ASSERT_EQ(drive(), std::make_pair(1, 1));
  EXPECT_EQ(alpn_of(client_), "h2");
  EXPECT_EQ(alpn_of(server_), "h2");
  // Once the reply is sent the choice can no longer be made.
  ASSERT_EQ(AppleCryptoNative_SSLSetALPNProtocol(server_, "h2", 2, &status), 1);
  // A late choice is reported in two parts: the call returns 1 as handled, and the status holds
  // the refusal.
  EXPECT_EQ(status, errSecNotAvailable);
  EXPECT_EQ(AppleCryptoNative_SSLSetALPNProtocol(server_, "h2", 0, &status), -1);
  (void)c1;
}

TEST_F(Tls, AlpnServerListPicksWhatTheClientOffers) {
  Cf<CFStringRef> h2(vexa_cf_string_create("h2")), http(vexa_cf_string_create("http/1.1"));
  Cf<CFArrayRef> offered(make_array({h2.get(), http.get()})), accepted(make_array({http.get()}));
  int32_t status = -1;
  ASSERT_EQ(AppleCryptoNative_SSLSetALPNProtocols(client_, offered, &status), 1);
  ASSERT_EQ(AppleCryptoNative_SSLSetALPNProtocols(server_, accepted, &status), 1);
  trust_test_root(client_);
  set_target("www.example.test");
  ASSERT_EQ(drive(), std::make_pair(1, 1));
  // The client lists h2 first, but the server's list has http/1.1 alone, so the common entry wins
  // over the client's preference.
  EXPECT_EQ(alpn_of(client_), "http/1.1");
  EXPECT_EQ(alpn_of(server_), "http/1.1");
}

TEST_F(Tls, ClientCertificateRequestedAndClientAuthBreaks) {
  ASSERT_EQ(AppleCryptoNative_SslSetAcceptClientCert(server_), 0);
  int32_t status = -1;
  ASSERT_EQ(AppleCryptoNative_SslSetBreakOnCertRequested(client_, 1, &status), 1);
  ASSERT_EQ(AppleCryptoNative_SslSetBreakOnClientAuth(server_, 1, &status), 1);
  trust_test_root(client_);
  set_target("www.example.test");
  // The certificate authorities the server names reach the client.
  STACK_OF(X509_NAME)* authorities = sk_X509_NAME_new_null();
  // A copy is pushed because the stack and its names pass to the session in the next call, while
  // the certificate keeps its own subject name.
  sk_X509_NAME_push(authorities, X509_NAME_dup(X509_get_subject_name(root_->x509.get())));
  SSL_set0_CA_list(vexa_ssl_native(server_), authorities);
  auto [c, s] = drive();
  ASSERT_EQ(c, 5) << "the client is asked for a certificate";
  Cf<CFArrayRef> names;
  ASSERT_EQ(AppleCryptoNative_SslCopyCADistinguishedNames(client_, names.out(), &status), 1);
  ASSERT_EQ(CFArrayGetCount(names), 1);
  auto name = static_cast<CFDataRef>(CFArrayGetValueAtIndex(names, 0));
  // Parsing advances this pointer, so a separate variable is used. The bytes belong to the array
  // and are not freed here.
  const unsigned char* der = CFDataGetBytePtr(name);
  X509_NAME* parsed = d2i_X509_NAME(nullptr, &der, CFDataGetLength(name));
  EXPECT_EQ(X509_NAME_cmp(parsed, X509_get_subject_name(root_->x509.get())), 0);
  X509_NAME_free(parsed);
  // The certificate is supplied while the client is paused at the request; the next drive() sends
  // it and takes the server to its break.
  present(client_, *client_cert_);
  std::tie(c, s) = drive();
  ASSERT_EQ(s, 3) << "the server stops to check the client";
  Cf<SecTrustRef> trust;
  ASSERT_EQ(AppleCryptoNative_SslCopyCertChain(server_, trust.out(), &status), 1);
  // Only a lower bound is required, since the check that matters is the client's leaf at index 0.
  ASSERT_GE(SecTrustGetCertificateCount(trust), 1);
  EXPECT_EQ(X509_cmp(vexa_sec_certificate_x509(SecTrustGetCertificateAtIndex(trust, 0)), client_cert_->x509.get()), 0);
  ASSERT_EQ(drive(), std::make_pair(1, 1));
  expect_data_flows();
}

TEST_F(Tls, ByteAtATimeTransportWouldBlockAndCarryOn) {
  // With one byte per callback, any larger request ends in would-block, so both sessions have to
  // resume in the middle of records.
  client_end_.chunk = server_end_.chunk = 1;
  trust_test_root(client_);
  set_target("www.example.test");
  ASSERT_EQ(drive(), std::make_pair(1, 1));
  uint8_t buffer[8];
  uint32_t read = 99;
  // The read count goes from 99 to 0, so a caller can rely on it after a would-block.
  EXPECT_EQ(AppleCryptoNative_SslRead(server_, buffer, sizeof buffer, &read), 2) << "nothing to read";
  EXPECT_EQ(read, 0u);
  // A transport that cannot take a whole record: would-block, nothing taken;
  // once it drains, the same write goes through.
  client_end_.capacity = 8;
  const uint8_t message[] = "a message longer than the transport can hold at once";
  uint32_t written = 99;
  EXPECT_EQ(AppleCryptoNative_SslWrite(client_, message, sizeof message, &written), 2);
  EXPECT_EQ(written, 0u);
  client_end_.capacity = SIZE_MAX;
  // The retry passes the same buffer and length, as OpenSSL expects after a would-block, and the
  // record already begun is finished, not sent twice.
  EXPECT_EQ(AppleCryptoNative_SslWrite(client_, message, sizeof message, &written), 1);
  std::vector<uint8_t> got;
  // The 53 bytes arrive in reads of at most 8, so at least seven are needed. Reads that would
  // block add nothing, and the bound stops an endless wait.
  for (int i = 0; i < 1000 && got.size() < sizeof message; ++i) {
    if (AppleCryptoNative_SslRead(server_, buffer, sizeof buffer, &read) == 1) got.insert(got.end(), buffer, buffer + read);
  }
  EXPECT_EQ(got, std::vector<uint8_t>(message, message + sizeof message));
}

TEST_F(Tls, GracefulCloseReadsAsClosed) {
  trust_test_root(client_);
  set_target("www.example.test");
  ASSERT_EQ(drive(), std::make_pair(1, 1));
  ASSERT_EQ(SSLClose(client_), 0);
  uint8_t buffer[8];
  uint32_t read = 99;
  // The close alert from the client reaches the server as result 3 with a count of 0, which
  // differs from the 2 of an idle connection.
  EXPECT_EQ(AppleCryptoNative_SslRead(server_, buffer, sizeof buffer, &read), 3);
  EXPECT_EQ(read, 0u);
}

TEST_F(Tls, RenegotiationByThePeerReadsAsFour) {
  // Renegotiation does not exist in TLS 1.3, so both sides are held to TLS 1.2.
  AppleCryptoNative_SslSetMaxProtocolVersion(client_, PAL_TLS12);
  AppleCryptoNative_SslSetMaxProtocolVersion(server_, PAL_TLS12);
  trust_test_root(client_);
  set_target("www.example.test");
  ASSERT_EQ(drive(), std::make_pair(1, 1));
  SSL* server_ssl = vexa_ssl_native(server_);
  // This only schedules the renegotiation; the handshake call after it puts the request on the
  // wire.
  ASSERT_EQ(SSL_renegotiate(server_ssl), 1);
  SSL_do_handshake(server_ssl);  // sends the hello request
  uint8_t buffer[8];
  uint32_t read = 99;
  ASSERT_EQ(AppleCryptoNative_SslRead(client_, buffer, sizeof buffer, &read), 4);
  EXPECT_EQ(read, 0u);
  // The client drives the new handshake; the server takes part while it reads.
  int32_t c = 2;
  // drive() is not used because the server advances through its reads here. Their results are
  // ignored, since the client's completion and the later data exchange are what count.
  for (int i = 0; i < 100 && c == 2; ++i) {
    c = AppleCryptoNative_SslHandshake(client_);
    uint32_t server_read = 0;
    AppleCryptoNative_SslRead(server_, buffer, sizeof buffer, &server_read);
  }
  ASSERT_EQ(c, 1);
  expect_data_flows();
}

TEST_F(Tls, HostnameMatchChecksNameAndDatesNotTrust) {
  // Starts over with a session that has no certificate, because SetUp already presented the usual
  // one. The old session is released first, and the new one needs its connection and callbacks set
  // again.
  CFRelease(server_);
  server_ = AppleCryptoNative_SslCreateContext(1);
  AppleCryptoNative_SslSetConnection(server_, &server_end_);
  AppleCryptoNative_SslSetIoCallbacks(server_, read_callback, write_callback);
  {
    Cf<SecIdentityRef> identity(self_signed_->identity());
    Cf<CFArrayRef> list(make_array({identity.get()}));
    ASSERT_EQ(AppleCryptoNative_SslSetCertificate(server_, list), 0);
  }
  int32_t status = -1;
  ASSERT_EQ(AppleCryptoNative_SslSetBreakOnServerAuth(client_, 1, &status), 1);
  ASSERT_EQ(drive().first, 3);
  // The certificate runs from 2020 to 2040, so 2030 lies inside and 2041 is past its end.
  Cf<CFDateRef> in_range(CFDateCreate(nullptr, absolute_time(2030, 1, 1)));
  Cf<CFDateRef> too_late(CFDateCreate(nullptr, absolute_time(2041, 1, 1)));
  Cf<CFStringRef> right(vexa_cf_string_create("self.example.test")), wrong(vexa_cf_string_create("other.test"));
  // An untrusted self-signed leaf passes: this is a name and date check only.
  EXPECT_EQ(AppleCryptoNative_SslIsHostnameMatch(client_, right, in_range, &status), 1);
  EXPECT_EQ(status, 0);
  // A mismatch returns 0 with the reason in the status, while a missing name or date gives a
  // negative result.
  EXPECT_EQ(AppleCryptoNative_SslIsHostnameMatch(client_, wrong, in_range, &status), 0);
  EXPECT_EQ(status, errSecHostNameMismatch);
  EXPECT_EQ(AppleCryptoNative_SslIsHostnameMatch(client_, right, too_late, &status), 0);
  EXPECT_EQ(status, errSecCertificateExpired);
  EXPECT_EQ(AppleCryptoNative_SslIsHostnameMatch(client_, nullptr, in_range, &status), -2);
  EXPECT_EQ(AppleCryptoNative_SslIsHostnameMatch(client_, right, nullptr, &status), -1);
  // The match calls leave the paused handshake alone, so it can still be resumed to completion.
  ASSERT_EQ(drive(), std::make_pair(1, 1));
}

TEST_F(Tls, HostnameMatchOverAPresentedChain) {
  int32_t status = -1;
  ASSERT_EQ(AppleCryptoNative_SslSetBreakOnServerAuth(client_, 1, &status), 1);
  ASSERT_EQ(drive().first, 3);
  Cf<CFDateRef> when(CFDateCreate(nullptr, absolute_time(2030, 1, 1)));
  Cf<CFStringRef> right(vexa_cf_string_create("www.example.test"));
  EXPECT_EQ(AppleCryptoNative_SslIsHostnameMatch(client_, right, when, &status), 1);
  Cf<CFArrayRef> names;
  EXPECT_EQ(AppleCryptoNative_SslCopyCADistinguishedNames(client_, names.out(), &status), 1);
  // The server asked for no client certificate, so the call succeeds and hands back null instead
  // of an empty array.
  EXPECT_EQ(names.get(), nullptr);
}

}  // namespace
