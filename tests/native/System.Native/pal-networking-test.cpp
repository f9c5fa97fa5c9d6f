// Socket addresses, sockets, data transfer and options, over loopback only.
#include "native/libs/System.Native/pal-networking.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "native/libs/Common/pal-error.h"

namespace {

// A socket made through the entry point, closed at the end of the scope.
struct Socket {
  // A value of -1 means no descriptor is held. The destructor closes anything from zero up, so
  // code that closes the descriptor itself must put -1 back.
  int64_t fd = -1;
  // A constructor cannot use the ASSERT macros, which return from the function, so a failure here
  // is recorded and the test runs on.
  Socket(int32_t family, int32_t type, int32_t protocol) {
    EXPECT_EQ(SystemNative_Socket(family, type, protocol, &fd), PAL_SUCCESS);
  }
  // Takes over a descriptor opened elsewhere and closes it at the end of the scope. Passing -1
  // gives an empty holder that can be filled later through fd, as TcpPair does for its accepted
  // side.
  explicit Socket(int64_t adopted) : fd(adopted) {}
  // A copy would make two owners of one descriptor, and the second close could hit an unrelated
  // file that had been given the same number in between.
  Socket(const Socket&) = delete;
  ~Socket() {
    if (fd >= 0)
      close(static_cast<int>(fd));
  }
  // The entry points take the descriptor as 64 bits, while direct system calls such as fcntl and
  // getsockopt take an int.
  int raw() const { return static_cast<int>(fd); }
};

// The port is given in host order and swapped here. Port 0, the default, lets the kernel pick a
// free port at bind, so parallel runs do not collide; the caller must then ask for the real port
// with GetSockName.
sockaddr_in loopback4(uint16_t port = 0) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

uint8_t* bytes(void* address) { return static_cast<uint8_t*>(address); }

// Asks the kernel directly instead of through the entry points, so a test can tell a correctly
// translated option from two translations that are wrong in the same way. If the call fails, the
// result stays -1 and the test is marked failed.
int raw_int_option(int fd, int level, int name) {
  int value = -1;
  socklen_t len = sizeof value;
  EXPECT_EQ(getsockopt(fd, level, name, &value, &len), 0) << level << "/" << name;
  return value;
}

// A listening TCP socket on an ephemeral loopback port.
struct Listener : Socket {
  // Holds port 0 only until the constructor has run; afterwards it carries the port the kernel
  // assigned, and clients can connect to it as it stands.
  sockaddr_in address = loopback4();
  // The order matters: the port is assigned by the bind, so the name can be read back only after
  // it, and a client can connect only once the socket listens.
  Listener() : Socket(PAL_AF_INET, SOCK_STREAM, IPPROTO_TCP) {
    EXPECT_EQ(SystemNative_Bind(fd, IPPROTO_TCP, bytes(&address), sizeof address), PAL_SUCCESS);
    EXPECT_EQ(SystemNative_Listen(fd, 4), PAL_SUCCESS);
    // The length goes in as the room available and comes back as the size written, which for IPv4
    // is the full 16 bytes.
    int32_t len = sizeof address;
    EXPECT_EQ(SystemNative_GetSockName(fd, bytes(&address), &len), PAL_SUCCESS);
    EXPECT_EQ(len, static_cast<int32_t>(sizeof address));
  }
};

// A connected pair: the client side and the accepted side.
struct TcpPair {
  // Declared first so that it is bound and listening before the constructor body connects. Members
  // are destroyed in reverse, so the listener closes last.
  Listener listener;
  Socket client{PAL_AF_INET, SOCK_STREAM, IPPROTO_TCP};
  // Starts empty through the adopting constructor. Accept writes the new descriptor straight into
  // fd, and from then on the destructor closes it.
  Socket server{int64_t{-1}};
  TcpPair() {
    // One thread is enough: the kernel completes the handshake for a listening socket by itself
    // and queues the connection, so Connect returns before Accept is called.
    EXPECT_EQ(SystemNative_Connect(client.fd, bytes(&listener.address), sizeof listener.address), PAL_SUCCESS);
    // The buffer is larger than an IPv4 address on purpose: the length goes in as 128 and must
    // come back as 16, the size really used.
    sockaddr_storage peer{};
    int32_t len = sizeof peer;
    EXPECT_EQ(SystemNative_Accept(listener.fd, bytes(&peer), &len, &server.fd), PAL_SUCCESS);
    EXPECT_EQ(len, static_cast<int32_t>(sizeof(sockaddr_in)));
  }
};

TEST(SocketAddress, SizesAreThoseOfTheHostLayouts) {
  int32_t v4, v6, uds, max;
  // A single null output is enough to refuse the call, even though the other three could be
  // filled.
  EXPECT_EQ(SystemNative_GetSocketAddressSizes(&v4, &v6, &uds, nullptr), PAL_EFAULT);
  ASSERT_EQ(SystemNative_GetSocketAddressSizes(&v4, &v6, &uds, &max), PAL_SUCCESS);
  EXPECT_EQ(v4, 16);
  EXPECT_EQ(v6, 28);
  EXPECT_EQ(uds, static_cast<int32_t>(sizeof(sockaddr_un)));
  EXPECT_EQ(max, 128);
  EXPECT_EQ(SystemNative_GetMaximumAddressSize(), 128);
  int32_t pathOffset, pathSize, size;
  SystemNative_GetDomainSocketSizes(&pathOffset, &pathSize, &size);
  // The path follows the two-byte family field, so the offset is 2, and offset plus path size must
  // give the whole structure.
  EXPECT_EQ(pathOffset, 2);
  EXPECT_EQ(pathSize + pathOffset, size);
}

TEST(SocketAddress, FamilyAccessors) {
  sockaddr_storage address{};
  int32_t family = 0;
  // One byte cannot hold the two-byte family field, so the length check has to come before the
  // family is read.
  EXPECT_EQ(SystemNative_GetAddressFamily(bytes(&address), 1, &family), PAL_EFAULT);
  EXPECT_EQ(SystemNative_GetAddressFamily(bytes(&address), 16, nullptr), PAL_EFAULT);
  address.ss_family = AF_PACKET;  // a link-layer family the managed side has no value for
  EXPECT_EQ(SystemNative_GetAddressFamily(bytes(&address), 16, &family), PAL_SUCCESS);
  // An unknown family is no error here: the call succeeds and reports -1, so callers must check
  // the value as well as the result.
  EXPECT_EQ(family, -1);
  EXPECT_EQ(SystemNative_SetAddressFamily(bytes(&address), 16, 7), PAL_EAFNOSUPPORT);
  // The refused call has still written its raw value: the field held AF_PACKET before and reads 7
  // now. A failure therefore does not mean that the address is unchanged.
  EXPECT_EQ(address.ss_family, 7);
  // The family goes in by its managed number and is stored as the host's own, which is why the
  // next check compares with AF_INET6 and the later read expects PAL_AF_INET6.
  EXPECT_EQ(SystemNative_SetAddressFamily(bytes(&address), 16, PAL_AF_INET6), PAL_SUCCESS);
  EXPECT_EQ(address.ss_family, AF_INET6);
  EXPECT_EQ(SystemNative_GetAddressFamily(bytes(&address), 16, &family), PAL_SUCCESS);
  EXPECT_EQ(family, PAL_AF_INET6);
}

TEST(SocketAddress, PortAccessors) {
  sockaddr_in v4 = loopback4();
  // The port is laid down as raw bytes in network order, so the expected value holds on any host:
  // 0x1F90 is 31 * 256 + 144 = 8080.
  uint8_t portBytes[] = {0x1F, 0x90};
  memcpy(&v4.sin_port, portBytes, 2);
  uint16_t port = 0;
  EXPECT_EQ(SystemNative_GetPort(bytes(&v4), sizeof v4, &port), PAL_SUCCESS);
  EXPECT_EQ(port, 8080);
  EXPECT_EQ(SystemNative_GetPort(bytes(&v4), sizeof v4, nullptr), PAL_EFAULT);
  EXPECT_EQ(SystemNative_SetPort(bytes(&v4), sizeof v4, 443), PAL_SUCCESS);
  EXPECT_EQ(ntohs(v4.sin_port), 443);
  // One byte short of the 16-byte IPv4 structure. The port itself sits in bytes 2 and 3, so this
  // shows that the whole structure is required and not just the field.
  EXPECT_EQ(SystemNative_GetPort(bytes(&v4), 15, &port), PAL_EFAULT);

  sockaddr_in6 v6{};
  v6.sin6_family = AF_INET6;
  // The needed length follows the family: 27 bytes would do for IPv4 but is one short of the 28
  // for IPv6.
  EXPECT_EQ(SystemNative_GetPort(bytes(&v6), 27, &port), PAL_EFAULT);
  EXPECT_EQ(SystemNative_SetPort(bytes(&v6), sizeof v6, 9), PAL_SUCCESS);
  EXPECT_EQ(ntohs(v6.sin6_port), 9);

  sockaddr_un unix{};
  unix.sun_family = AF_UNIX;
  // The length is ample here, so the refusal comes from the family, which has no port.
  EXPECT_EQ(SystemNative_GetPort(bytes(&unix), sizeof unix, &port), PAL_EAFNOSUPPORT);
}

TEST(SocketAddress, IPv4AddressAccessors) {
  sockaddr_in v4 = loopback4();
  uint32_t address = 0;
  EXPECT_EQ(SystemNative_GetIPv4Address(bytes(&v4), sizeof v4, &address), PAL_SUCCESS);
  // Unlike the port, the address is passed in network order in both directions, exactly as it is
  // stored, so both sides of the comparison use htonl.
  EXPECT_EQ(address, htonl(INADDR_LOOPBACK));
  EXPECT_EQ(SystemNative_SetIPv4Address(bytes(&v4), sizeof v4, htonl(0x0A000001)), PAL_SUCCESS);
  EXPECT_EQ(v4.sin_addr.s_addr, htonl(0x0A000001));
  EXPECT_EQ(SystemNative_GetIPv4Address(bytes(&v4), 15, &address), PAL_EFAULT);
  // Only the family changes while the length stays at a valid 16, so the two PAL_EINVAL results
  // below can come from the family check alone.
  v4.sin_family = AF_INET6;
  EXPECT_EQ(SystemNative_GetIPv4Address(bytes(&v4), sizeof v4, &address), PAL_EINVAL);
  EXPECT_EQ(SystemNative_SetIPv4Address(bytes(&v4), sizeof v4, 0), PAL_EINVAL);
}

TEST(SocketAddress, IPv6AddressAccessors) {
  sockaddr_in6 v6{};
  v6.sin6_family = AF_INET6;
  // A non-zero flow label is planted so that the check for zero further down proves the setter
  // clears it.
  v6.sin6_flowinfo = 0x12345;
  // Four bytes longer than an IPv6 address. The first 16, 0x20 to 0x2F, serve as the address, and
  // the full 20 serve as the over-long input below.
  uint8_t in[20];
  for (int i = 0; i < 20; ++i)
    in[i] = static_cast<uint8_t>(0x20 + i);
  EXPECT_EQ(SystemNative_SetIPv6Address(bytes(&v6), sizeof v6, in, 16, 7), PAL_SUCCESS);
  EXPECT_EQ(memcmp(&v6.sin6_addr, in, 16), 0);
  EXPECT_EQ(v6.sin6_flowinfo, 0u);
  EXPECT_EQ(v6.sin6_scope_id, 7u);

  uint8_t out[16];
  uint32_t scope = 0;
  EXPECT_EQ(SystemNative_GetIPv6Address(bytes(&v6), sizeof v6, out, 16, &scope), PAL_SUCCESS);
  EXPECT_EQ(memcmp(out, in, 16), 0);
  EXPECT_EQ(scope, 7u);
  // The output buffer and the socket address are checked separately: here the buffer is one byte
  // short of 16, and in the next call the address is one short of 28.
  EXPECT_EQ(SystemNative_GetIPv6Address(bytes(&v6), sizeof v6, out, 15, &scope), PAL_EFAULT);
  EXPECT_EQ(SystemNative_GetIPv6Address(bytes(&v6), 27, out, 16, &scope), PAL_EFAULT);

  // An over-long input is refused and leaves the address as it was, rather
  // than becoming the unspecified address that binds every interface.
  sockaddr_in6 before = v6;
  EXPECT_EQ(SystemNative_SetIPv6Address(bytes(&v6), sizeof v6, in, 20, 0), PAL_EFAULT);
  // The whole structure is compared, so the scope must still be 7 although the refused call passed
  // 0. The check has to come before the first write.
  EXPECT_EQ(memcmp(&before, &v6, sizeof v6), 0);
  EXPECT_EQ(SystemNative_SetIPv6Address(bytes(&v6), sizeof v6, in, 15, 0), PAL_EFAULT);

  sockaddr_in v4 = loopback4();
  EXPECT_EQ(SystemNative_GetIPv6Address(bytes(&v4), sizeof v6, out, 16, &scope), PAL_EINVAL);
}

TEST(Sockets, CreationChecksFamilyTypeAndProtocol) {
  struct Case {
    int32_t family, type, protocol, result;
  };
  // The first three rows pair a known family and type with a protocol that does not fit, the
  // fourth has an unknown family, and the last two have unknown types. Each kind of mistake has
  // its own error code.
  const Case cases[] = {
      {PAL_AF_INET, SOCK_STREAM, 41, PAL_EPROTONOSUPPORT},
      {PAL_AF_INET6, SOCK_DGRAM, 1000, PAL_EPROTONOSUPPORT},
      {PAL_AF_UNIX, SOCK_STREAM, 6, PAL_EPROTONOSUPPORT},
      {99, SOCK_STREAM, 0, PAL_EAFNOSUPPORT},
      {PAL_AF_INET, 6, 0, PAL_EPROTOTYPE},
      {PAL_AF_INET, 0, 0, PAL_EPROTOTYPE},
  };
  for (const Case& c : cases) {
    // Seeded with a plausible descriptor, so reading -1 afterwards proves that the failing call
    // wrote its output. A caller can then never close a stale number.
    int64_t fd = 5;
    EXPECT_EQ(SystemNative_Socket(c.family, c.type, c.protocol, &fd), c.result) << c.family << "/" << c.type;
    EXPECT_EQ(fd, -1);
  }
  EXPECT_EQ(SystemNative_Socket(PAL_AF_INET, SOCK_STREAM, 0, nullptr), PAL_EFAULT);

  Socket tcp(PAL_AF_INET6, SOCK_STREAM, IPPROTO_TCP);
  // The type passed in carries no close-on-exec flag, so the entry point must add it; without it
  // the descriptor would leak into child processes.
  EXPECT_EQ(fcntl(tcp.raw(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  int32_t family, type, protocol, listening;
  ASSERT_EQ(SystemNative_GetSocketType(tcp.fd, &family, &type, &protocol, &listening), PAL_SUCCESS);
  EXPECT_EQ(family, PAL_AF_INET6);
  EXPECT_EQ(type, SOCK_STREAM);
  EXPECT_EQ(protocol, IPPROTO_TCP);
  EXPECT_EQ(listening, 0);
  EXPECT_EQ(SystemNative_GetSocketType(tcp.fd, &family, &type, nullptr, &listening), PAL_EFAULT);
  EXPECT_EQ(SystemNative_GetSocketType(-1, &family, &type, &protocol, &listening), PAL_EBADF);
}

TEST(Sockets, RawSocketProtocols) {
  int64_t fd = -1;
  // Asks for the IPv4 ICMP protocol on an IPv6 socket on purpose. The kernel must end up with
  // IPPROTO_ICMPV6, so the entry point translates the protocol according to the family.
  int32_t result = SystemNative_Socket(PAL_AF_INET6, SOCK_RAW, IPPROTO_ICMP, &fd);
  // Raw sockets usually need elevated rights, so a refusal says nothing about the translation and
  // the test is skipped. Any other error still fails the assertion below.
  if (result == PAL_EPERM || result == PAL_EACCES)
    GTEST_SKIP() << "raw sockets need privileges this run lacks";
  ASSERT_EQ(result, PAL_SUCCESS);
  Socket raw(fd);
  EXPECT_EQ(raw_int_option(raw.raw(), SOL_SOCKET, SO_PROTOCOL), IPPROTO_ICMPV6);

  // A protocol the managed side has no name for is described as -1.
  Socket esp(socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ESP));
  ASSERT_GE(esp.fd, 0);
  int32_t family, type, protocol, listening;
  ASSERT_EQ(SystemNative_GetSocketType(esp.fd, &family, &type, &protocol, &listening), PAL_SUCCESS);
  EXPECT_EQ(family, PAL_AF_INET);
  EXPECT_EQ(type, SOCK_RAW);
  EXPECT_EQ(protocol, -1);
}

TEST(Sockets, TcpLoopbackConnectAcceptTransferAndShutdown) {
  TcpPair pair;
  int32_t family, type, protocol, listening;
  ASSERT_EQ(SystemNative_GetSocketType(pair.listener.fd, &family, &type, &protocol, &listening), PAL_SUCCESS);
  EXPECT_EQ(listening, 1);
  EXPECT_EQ(fcntl(pair.server.raw(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);

  char message[] = "hello";
  int32_t count = 0;
  // Sends 5 of the array's 6 bytes, leaving out the terminating null.
  EXPECT_EQ(SystemNative_Send(pair.client.fd, message, 5, 0, &count), PAL_SUCCESS);
  EXPECT_EQ(count, 5);
  int32_t available = 0;
  // Loopback delivery is quick but not instantaneous, so the count is polled up to 100 times with
  // a millisecond between tries. The receive calls below rely on all 5 bytes being there;
  // otherwise one of them could return a shorter piece.
  for (int i = 0; i < 100 && available < 5; ++i) {
    EXPECT_EQ(SystemNative_GetBytesAvailable(pair.server.fd, &available), PAL_SUCCESS);
    if (available < 5)
      usleep(1000);
  }
  EXPECT_EQ(available, 5);
  char received[8] = {};
  // Peeking leaves the bytes queued, so the next receive starts again at the first one and yields
  // "hello", not "llo".
  EXPECT_EQ(SystemNative_Receive(pair.server.fd, received, 2, PAL_MSG_PEEK, &count), PAL_SUCCESS);
  EXPECT_EQ(std::string(received, 2), "he");
  EXPECT_EQ(SystemNative_Receive(pair.server.fd, received, sizeof received, 0, &count), PAL_SUCCESS);
  EXPECT_EQ(std::string(received, count), "hello");

  sockaddr_in peer{};
  int32_t len = sizeof peer;
  EXPECT_EQ(SystemNative_GetPeerName(pair.client.fd, bytes(&peer), &len), PAL_SUCCESS);
  EXPECT_EQ(peer.sin_port, pair.listener.address.sin_port);
  // The length is signed on this side, and a negative one must be refused before it reaches the
  // kernel as a huge unsigned size.
  len = -1;
  EXPECT_EQ(SystemNative_GetPeerName(pair.client.fd, bytes(&peer), &len), PAL_EFAULT);

  EXPECT_EQ(SystemNative_Shutdown(pair.client.fd, 3), PAL_EINVAL);
  // Closes only the client's sending direction. The server then reads end of stream, which is
  // reported as success with a count of 0 and not as an error.
  EXPECT_EQ(SystemNative_Shutdown(pair.client.fd, 1), PAL_SUCCESS);
  EXPECT_EQ(SystemNative_Receive(pair.server.fd, received, sizeof received, 0, &count), PAL_SUCCESS);
  EXPECT_EQ(count, 0);
}

TEST(Sockets, AcceptedSocketIsBlockingWhenTheListenerIsNot) {
  Listener listener;
  // The flag is added to those already set, since F_SETFL replaces the whole set of status flags.
  fcntl(listener.raw(), F_SETFL, fcntl(listener.raw(), F_GETFL) | O_NONBLOCK);
  sockaddr_storage peer{};
  int32_t len = sizeof peer;
  int64_t accepted = 5;
  // Nobody has connected yet, so a non-blocking listener answers at once. The output is seeded
  // with 5 to show that the failure resets it to -1.
  EXPECT_EQ(SystemNative_Accept(listener.fd, bytes(&peer), &len, &accepted), PAL_EAGAIN);
  EXPECT_EQ(accepted, -1);
  Socket client(PAL_AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ASSERT_EQ(SystemNative_Connect(client.fd, bytes(&listener.address), sizeof listener.address), PAL_SUCCESS);
  ASSERT_EQ(SystemNative_Accept(listener.fd, bytes(&peer), &len, &accepted), PAL_SUCCESS);
  Socket server(accepted);
  // The mode of the listener must not carry over: a caller that expects a blocking socket would
  // otherwise see PAL_EAGAIN from its first receive.
  EXPECT_EQ(fcntl(server.raw(), F_GETFL) & O_NONBLOCK, 0);
  len = -1;
  // The accepted descriptor already belongs to the server holder, so the variable can be reused as
  // an output here without losing it.
  EXPECT_EQ(SystemNative_Accept(listener.fd, bytes(&peer), &len, &accepted), PAL_EFAULT);
}

TEST(Sockets, SendToAClosedPeerReportsEpipeWithoutSignal) {
  TcpPair pair;
  close(static_cast<int>(pair.server.fd));
  // The descriptor was closed by hand, so the holder must forget it; otherwise its destructor
  // would close the same number again.
  pair.server.fd = -1;
  char data[4096] = {};
  int32_t result = PAL_SUCCESS;
  int32_t count = 0;
  // The first sends may still be accepted; the kernel answers with a reset,
  // after which a send fails. The default action of SIGPIPE would end the
  // process here.
  for (int i = 0; i < 100 && result == PAL_SUCCESS; ++i) {
    result = SystemNative_Send(pair.client.fd, data, sizeof data, 0, &count);
    if (result == PAL_SUCCESS)
      usleep(1000);
  }
  // Which error arrives depends on whether the send meets the pending reset itself or comes after
  // it, so both are accepted. Getting this far also shows that no signal ended the process.
  EXPECT_TRUE(result == PAL_EPIPE || result == PAL_ECONNRESET) << std::hex << result;
  EXPECT_EQ(count, 0);
}

TEST(Sockets, DataCallsCheckArgumentsAndFlags) {
  TcpPair pair;
  char data[4] = {};
  int32_t count = 7;
  // A flag the call does not support is refused and not silently dropped, since the caller would
  // otherwise believe it had taken effect. The receive below follows the same rule.
  EXPECT_EQ(SystemNative_Send(pair.client.fd, data, 4, 0x8, &count), PAL_ENOTSUP);
  EXPECT_EQ(SystemNative_Receive(pair.client.fd, data, 4, 0x1000, &count), PAL_ENOTSUP);
  EXPECT_EQ(SystemNative_Send(pair.client.fd, nullptr, 4, 0, &count), PAL_EFAULT);
  EXPECT_EQ(SystemNative_Receive(pair.client.fd, data, -1, 0, &count), PAL_EFAULT);
  MessageHeaderRecord header{};
  int64_t sent = 0;
  // The count is signed, so a negative one is caught as a bad argument. It goes back to 0
  // afterwards, so that the next refusal can come only from the flags.
  header.IOVectorCount = -1;
  EXPECT_EQ(SystemNative_SendMessage(pair.client.fd, &header, 0, &sent), PAL_EFAULT);
  header.IOVectorCount = 0;
  EXPECT_EQ(SystemNative_SendMessage(pair.client.fd, &header, 0x8, &sent), PAL_ENOTSUP);
  EXPECT_EQ(SystemNative_ReceiveMessage(pair.client.fd, nullptr, 0, &sent), PAL_EFAULT);
}

// 2000 one-byte vectors: a stream socket sends the first 1024, a datagram
// socket hands all of them to the kernel, which refuses that many.
TEST(Sockets, VectorCountIsLoweredOnlyForStreams) {
  std::vector<char> data(2000, 'x');
  std::vector<IoVectorRecord> vectors(2000);
  for (size_t i = 0; i < vectors.size(); ++i)
    vectors[i] = {&data[i], 1};
  MessageHeaderRecord header{};
  header.IOVectors = vectors.data();
  header.IOVectorCount = 2000;
  int64_t sent = -1;

  TcpPair pair;
  // A stream has no message boundaries, so a short send is legitimate and the caller can pass the
  // remaining 976 bytes in a further call. Cutting a datagram the same way would change the
  // message.
  EXPECT_EQ(SystemNative_SendMessage(pair.client.fd, &header, 0, &sent), PAL_SUCCESS);
  EXPECT_EQ(sent, 1024);

  Socket udp(PAL_AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  // Nothing has to listen on this port, because the kernel refuses the vector count before any
  // packet leaves.
  sockaddr_in to = loopback4(9);
  header.SocketAddress = bytes(&to);
  header.SocketAddressLen = sizeof to;
  EXPECT_EQ(SystemNative_SendMessage(udp.fd, &header, 0, &sent), PAL_EMSGSIZE);
  EXPECT_EQ(sent, 0);
}

TEST(Sockets, DatagramMessagesReportAddressControlAndTruncation) {
  Socket receiver(PAL_AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  sockaddr_in address = loopback4();
  ASSERT_EQ(SystemNative_Bind(receiver.fd, IPPROTO_UDP, bytes(&address), sizeof address), PAL_SUCCESS);
  int32_t len = sizeof address;
  ASSERT_EQ(SystemNative_GetSockName(receiver.fd, bytes(&address), &len), PAL_SUCCESS);
  int32_t on = 1;
  // Asks the kernel to attach packet information to each datagram. Without it the control buffer
  // checked below would come back empty.
  ASSERT_EQ(SystemNative_SetSockOpt(receiver.fd, PAL_SOL_IP, 19, bytes(&on), sizeof on), PAL_SUCCESS);

  Socket sender(PAL_AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  char payload[] = "0123456789";
  IoVectorRecord out{payload, 10};
  MessageHeaderRecord send{};
  send.SocketAddress = bytes(&address);
  send.SocketAddressLen = sizeof address;
  send.IOVectors = &out;
  send.IOVectorCount = 1;
  int64_t count = 0;
  // Both datagrams are queued up front, one for each of the two receives below: the first with
  // ample room, the second with too little.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(SystemNative_SendMessage(sender.fd, &send, 0, &count), PAL_SUCCESS);
    EXPECT_EQ(count, 10);
  }

  // Room for the packet information: its cmsg comes back whole.
  char in[16];
  IoVectorRecord inVector{in, sizeof in};
  sockaddr_storage from{};
  // The kernel lays out control headers in this buffer, so it needs their alignment.
  alignas(cmsghdr) uint8_t control[128];
  MessageHeaderRecord receive{};
  receive.SocketAddress = bytes(&from);
  receive.SocketAddressLen = sizeof from;
  receive.IOVectors = &inVector;
  receive.IOVectorCount = 1;
  receive.ControlBuffer = control;
  receive.ControlBufferLen = sizeof control;
  ASSERT_EQ(SystemNative_ReceiveMessage(receiver.fd, &receive, 0, &count), PAL_SUCCESS);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(receive.SocketAddressLen, static_cast<int32_t>(sizeof(sockaddr_in)));
  EXPECT_EQ(receive.Flags, 0);
  ASSERT_GE(receive.ControlBufferLen, static_cast<int32_t>(CMSG_LEN(sizeof(in_pktinfo))));
  // The header is copied out of the byte array so that it can be read as its own type.
  cmsghdr cmsg;
  memcpy(&cmsg, control, sizeof cmsg);
  EXPECT_EQ(cmsg.cmsg_level, IPPROTO_IP);
  EXPECT_EQ(cmsg.cmsg_type, IP_PKTINFO);

  // Too little room for data and control: both truncation flags.
  inVector.Count = 4;
  // Lengths work in both directions, and the first receive replaced them with the sizes used, so
  // both must be set again before the header is reused.
  receive.SocketAddressLen = sizeof from;
  receive.ControlBufferLen = 8;
  ASSERT_EQ(SystemNative_ReceiveMessage(receiver.fd, &receive, 0, &count), PAL_SUCCESS);
  // Only 4 of the 10 bytes fit. A datagram is received as a unit, so the other 6 are discarded,
  // and the flag is the caller's only sign of it.
  EXPECT_EQ(count, 4);
  EXPECT_EQ(receive.Flags, PAL_MSG_TRUNC | PAL_MSG_CTRUNC);
  EXPECT_LE(receive.ControlBufferLen, 8);
}

TEST(Sockets, DisconnectDissolvesADatagramAssociation) {
  Socket udp(PAL_AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  sockaddr_in to = loopback4(9);
  // Connecting a datagram socket only records the peer, so this succeeds with nobody listening.
  ASSERT_EQ(SystemNative_Connect(udp.fd, bytes(&to), sizeof to), PAL_SUCCESS);
  sockaddr_in peer{};
  int32_t len = sizeof peer;
  EXPECT_EQ(SystemNative_GetPeerName(udp.fd, bytes(&peer), &len), PAL_SUCCESS);
  EXPECT_EQ(SystemNative_Disconnect(udp.fd), PAL_SUCCESS);
  EXPECT_EQ(SystemNative_GetPeerName(udp.fd, bytes(&peer), &len), PAL_ENOTCONN);
}

TEST(Sockets, UnixDomainSocketsBindAndReportTheirFamily) {
  // mkdtemp replaces the trailing X characters in place, so this must be a writable array. A fresh
  // directory keeps the socket path from clashing with other runs.
  char dir[] = "/tmp/pal-uds-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string path = std::string(dir) + "/s";
  Socket uds(PAL_AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The extra byte copies the terminating null.
  memcpy(address.sun_path, path.c_str(), path.size() + 1);
  EXPECT_EQ(SystemNative_Bind(uds.fd, 0, bytes(&address), sizeof address), PAL_SUCCESS);
  sockaddr_un name{};
  int32_t len = sizeof name, family = 0;
  EXPECT_EQ(SystemNative_GetSockName(uds.fd, bytes(&name), &len), PAL_SUCCESS);
  EXPECT_EQ(SystemNative_GetAddressFamily(bytes(&name), len, &family), PAL_SUCCESS);
  EXPECT_EQ(family, PAL_AF_UNIX);
  EXPECT_STREQ(name.sun_path, path.c_str());
  // Closing a bound Unix socket does not remove its file, and rmdir needs an empty directory, so
  // the file goes first.
  unlink(path.c_str());
  rmdir(dir);
}

// Each option set through its managed name reads back through the host's own.
TEST(SocketOptions, RoundTripThroughTheHostNames) {
  // The first five fields are in managed numbers, as the entry points take them; the last two name
  // the same option for a direct getsockopt call.
  struct Case {
    int32_t family, type, level, name, value;
    int hostLevel, hostName;
  };
  // An option number means something only together with its level: 4 is the TTL at the IP level
  // and the unicast hop limit at the IPv6 level. A new row must give both pairs.
  const Case cases[] = {
      {PAL_AF_INET, SOCK_STREAM, PAL_SOL_SOCKET, 8, 1, SOL_SOCKET, SO_KEEPALIVE},
      {PAL_AF_INET, SOCK_DGRAM, PAL_SOL_SOCKET, 32, 1, SOL_SOCKET, SO_BROADCAST},
      {PAL_AF_INET, SOCK_STREAM, PAL_SOL_SOCKET, 256, 1, SOL_SOCKET, SO_OOBINLINE},
      {PAL_AF_INET, SOCK_STREAM, PAL_SOL_SOCKET, 0x1004, 3, SOL_SOCKET, SO_RCVLOWAT},
      {PAL_AF_INET, SOCK_STREAM, PAL_SOL_TCP, 1, 1, IPPROTO_TCP, TCP_NODELAY},
      {PAL_AF_INET, SOCK_STREAM, PAL_SOL_TCP, 3, 45, IPPROTO_TCP, TCP_KEEPIDLE},
      {PAL_AF_INET, SOCK_STREAM, PAL_SOL_TCP, 16, 5, IPPROTO_TCP, TCP_KEEPCNT},
      {PAL_AF_INET, SOCK_STREAM, PAL_SOL_TCP, 17, 7, IPPROTO_TCP, TCP_KEEPINTVL},
      {PAL_AF_INET, SOCK_DGRAM, PAL_SOL_IP, 4, 33, IPPROTO_IP, IP_TTL},
      {PAL_AF_INET, SOCK_DGRAM, PAL_SOL_IP, 10, 3, IPPROTO_IP, IP_MULTICAST_TTL},
      {PAL_AF_INET, SOCK_DGRAM, PAL_SOL_IP, 19, 1, IPPROTO_IP, IP_PKTINFO},
      {PAL_AF_INET6, SOCK_DGRAM, PAL_SOL_IPV6, 4, 12, IPPROTO_IPV6, IPV6_UNICAST_HOPS},
      {PAL_AF_INET6, SOCK_DGRAM, PAL_SOL_IPV6, 19, 1, IPPROTO_IPV6, IPV6_RECVPKTINFO},
      {PAL_AF_INET6, SOCK_DGRAM, PAL_SOL_IPV6, 21, 1, IPPROTO_IPV6, IPV6_RECVHOPLIMIT},
      {PAL_AF_INET6, SOCK_STREAM, PAL_SOL_IPV6, 27, 1, IPPROTO_IPV6, IPV6_V6ONLY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " name " << c.name);
    Socket s(c.family, c.type, 0);
    int32_t value = c.value;
    ASSERT_EQ(SystemNative_SetSockOpt(s.fd, c.level, c.name, bytes(&value), sizeof value), PAL_SUCCESS);
    // The value is read twice, first from the kernel and then through the entry point, so a
    // mistake in either direction of the translation shows up.
    EXPECT_EQ(raw_int_option(s.raw(), c.hostLevel, c.hostName), c.value);
    int32_t readBack = -1, len = sizeof readBack;
    ASSERT_EQ(SystemNative_GetSockOpt(s.fd, c.level, c.name, bytes(&readBack), &len), PAL_SUCCESS);
    EXPECT_EQ(readBack, c.value);
    EXPECT_EQ(len, 4);
  }
}

TEST(SocketOptions, UnknownNamesAndBadArguments) {
  Socket udp(PAL_AF_INET, SOCK_DGRAM, 0);
  int32_t value = 1, len = sizeof value;
  EXPECT_EQ(SystemNative_SetSockOpt(udp.fd, PAL_SOL_UDP, 1, bytes(&value), len), PAL_ENOTSUP);
  EXPECT_EQ(SystemNative_GetSockOpt(udp.fd, PAL_SOL_SOCKET, 0x4000, bytes(&value), &len), PAL_ENOTSUP);
  EXPECT_EQ(SystemNative_SetSockOpt(udp.fd, PAL_SOL_IPV6, 5, bytes(&value), len), PAL_ENOTSUP);
  EXPECT_EQ(SystemNative_SetSockOpt(udp.fd, PAL_SOL_SOCKET, 8, nullptr, len), PAL_EFAULT);
  len = -1;
  EXPECT_EQ(SystemNative_GetSockOpt(udp.fd, PAL_SOL_SOCKET, 8, bytes(&value), &len), PAL_EFAULT);

  // The socket type needs room for a whole int.
  len = 2;
  // The two options fail differently on a wrong length: the socket type with 2 bytes gives
  // PAL_ENOTSUP, the listening state with 8 bytes gives PAL_EINVAL. Both succeed with exactly 4.
  EXPECT_EQ(SystemNative_GetSockOpt(udp.fd, PAL_SOL_SOCKET, PAL_SO_TYPE, bytes(&value), &len), PAL_ENOTSUP);
  len = 4;
  EXPECT_EQ(SystemNative_GetSockOpt(udp.fd, PAL_SOL_SOCKET, PAL_SO_TYPE, bytes(&value), &len), PAL_SUCCESS);
  EXPECT_EQ(value, SOCK_DGRAM);
  len = 8;
  EXPECT_EQ(SystemNative_GetSockOpt(udp.fd, PAL_SOL_SOCKET, PAL_SO_ACCEPTCONN, bytes(&value), &len), PAL_EINVAL);
  len = 4;
  EXPECT_EQ(SystemNative_GetSockOpt(udp.fd, PAL_SOL_SOCKET, PAL_SO_ACCEPTCONN, bytes(&value), &len), PAL_SUCCESS);
  EXPECT_EQ(value, 0);
}

// Reuse-address and exclusive use govern SO_REUSEADDR alone; port sharing is
// never switched on by them, and exclusive use withdraws it.
TEST(SocketOptions, ReuseAddressNeverSharesThePort) {
  Socket tcp(PAL_AF_INET, SOCK_STREAM, 0);
  int32_t one = 1, two = 2, len = 4, value = -1;
  ASSERT_EQ(SystemNative_SetSockOpt(tcp.fd, PAL_SOL_SOCKET, PAL_SO_REUSEADDR, bytes(&one), 4), PAL_SUCCESS);
  EXPECT_EQ(raw_int_option(tcp.raw(), SOL_SOCKET, SO_REUSEADDR), 1);
  EXPECT_EQ(raw_int_option(tcp.raw(), SOL_SOCKET, SO_REUSEPORT), 0);
  EXPECT_EQ(SystemNative_GetSockOpt(tcp.fd, PAL_SOL_SOCKET, PAL_SO_REUSEADDR, bytes(&value), &len), PAL_SUCCESS);
  EXPECT_EQ(value, 1);
  // Exclusive use is reported as the opposite of address reuse: with reuse on it reads 0, and
  // after it is set below it reads 1.
  EXPECT_EQ(SystemNative_GetSockOpt(tcp.fd, PAL_SOL_SOCKET, PAL_SO_EXCLUSIVEADDRUSE, bytes(&value), &len),
            PAL_SUCCESS);
  EXPECT_EQ(value, 0);

  EXPECT_EQ(SystemNative_SetSockOpt(tcp.fd, PAL_SOL_SOCKET, PAL_SO_EXCLUSIVEADDRUSE, bytes(&two), 4), PAL_EINVAL);
  EXPECT_EQ(SystemNative_SetSockOpt(tcp.fd, PAL_SOL_SOCKET, PAL_SO_REUSEADDR, bytes(&one), 2), PAL_EINVAL);
  int on = 1;
  // Port sharing is switched on behind the entry point's back, so the check for 0 below proves
  // that exclusive use clears it and did not merely find it off.
  ASSERT_EQ(setsockopt(tcp.raw(), SOL_SOCKET, SO_REUSEPORT, &on, sizeof on), 0);
  ASSERT_EQ(SystemNative_SetSockOpt(tcp.fd, PAL_SOL_SOCKET, PAL_SO_EXCLUSIVEADDRUSE, bytes(&one), 4), PAL_SUCCESS);
  EXPECT_EQ(raw_int_option(tcp.raw(), SOL_SOCKET, SO_REUSEADDR), 0);
  EXPECT_EQ(raw_int_option(tcp.raw(), SOL_SOCKET, SO_REUSEPORT), 0);
  EXPECT_EQ(SystemNative_GetSockOpt(tcp.fd, PAL_SOL_SOCKET, PAL_SO_EXCLUSIVEADDRUSE, bytes(&value), &len),
            PAL_SUCCESS);
  EXPECT_EQ(value, 1);

  // Two listeners that both asked for address reuse still cannot share a port.
  Listener first;
  ASSERT_EQ(SystemNative_SetSockOpt(first.fd, PAL_SOL_SOCKET, PAL_SO_REUSEADDR, bytes(&one), 4), PAL_SUCCESS);
  Socket second(PAL_AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ASSERT_EQ(SystemNative_SetSockOpt(second.fd, PAL_SOL_SOCKET, PAL_SO_REUSEADDR, bytes(&one), 4), PAL_SUCCESS);
  // On Linux, address reuse on both sides does not permit a second bind while another socket is
  // listening on the port, and the first one is.
  EXPECT_EQ(SystemNative_Bind(second.fd, IPPROTO_TCP, bytes(&first.address), sizeof first.address),
            PAL_EADDRINUSE);
}

TEST(SocketOptions, LingerIsLimitedByTheClockTickRate) {
  Socket tcp(PAL_AF_INET, SOCK_STREAM, 0);
  // The seconds are turned into clock ticks that must stay within 32767. At 100 ticks a second the
  // limit is 327, since 328 would need 32800.
  const int32_t limit = static_cast<int32_t>(32767 / sysconf(_SC_CLK_TCK));
  LingerRecord over{1, limit + 1}, negative{1, -1}, at{1, limit}, off{0, -5};
  EXPECT_EQ(SystemNative_SetLingerOption(tcp.fd, &over), PAL_EINVAL);
  EXPECT_EQ(SystemNative_SetLingerOption(tcp.fd, &negative), PAL_EINVAL);
  EXPECT_EQ(SystemNative_SetLingerOption(tcp.fd, nullptr), PAL_EFAULT);
  ASSERT_EQ(SystemNative_SetLingerOption(tcp.fd, &at), PAL_SUCCESS);
  LingerRecord read{};
  ASSERT_EQ(SystemNative_GetLingerOption(tcp.fd, &read), PAL_SUCCESS);
  EXPECT_EQ(read.OnOff, 1);
  EXPECT_EQ(read.Seconds, limit);
  // With lingering off the seconds do not matter, so -5 is accepted here although -1 was refused
  // with lingering on.
  EXPECT_EQ(SystemNative_SetLingerOption(tcp.fd, &off), PAL_SUCCESS);
  ASSERT_EQ(SystemNative_GetLingerOption(tcp.fd, &read), PAL_SUCCESS);
  EXPECT_EQ(read.OnOff, 0);
}

// The kernel keeps timeouts in clock ticks, so the values are whole ticks.
TEST(SocketOptions, TimeoutsAreSplitIntoSecondsAndMicroseconds) {
  Socket tcp(PAL_AF_INET, SOCK_STREAM, 0);
  EXPECT_EQ(SystemNative_SetReceiveTimeout(tcp.fd, -1), PAL_EINVAL);
  // 1500 milliseconds become 1 second and 500000 microseconds; the 2000 set next leave no
  // remainder.
  ASSERT_EQ(SystemNative_SetReceiveTimeout(tcp.fd, 1500), PAL_SUCCESS);
  ASSERT_EQ(SystemNative_SetSendTimeout(tcp.fd, 2000), PAL_SUCCESS);
  timeval timeout{};
  socklen_t len = sizeof timeout;
  ASSERT_EQ(getsockopt(tcp.raw(), SOL_SOCKET, SO_RCVTIMEO, &timeout, &len), 0);
  EXPECT_EQ(timeout.tv_sec, 1);
  EXPECT_EQ(timeout.tv_usec, 500000);
  ASSERT_EQ(getsockopt(tcp.raw(), SOL_SOCKET, SO_SNDTIMEO, &timeout, &len), 0);
  EXPECT_EQ(timeout.tv_sec, 2);
  EXPECT_EQ(timeout.tv_usec, 0);
  int32_t error = -1;
  EXPECT_EQ(SystemNative_GetSocketErrorOption(tcp.fd, &error), PAL_SUCCESS);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(SystemNative_GetSocketErrorOption(tcp.fd, nullptr), PAL_EFAULT);
}

TEST(SocketOptions, MulticastMembershipOnLoopback) {
  int32_t index = static_cast<int32_t>(if_nametoindex("lo"));
  ASSERT_GT(index, 0);
  Socket v4(PAL_AF_INET, SOCK_DGRAM, 0);
  Ipv4MembershipRecord group{};
  inet_pton(AF_INET, "239.255.42.1", &group.MulticastAddress);
  group.InterfaceIndex = index;
  // The operation must be add or drop, and 3 is neither. The group itself is valid, so the refusal
  // comes from the operation.
  EXPECT_EQ(SystemNative_SetIPv4MulticastOption(v4.fd, 3, &group), PAL_EINVAL);
  EXPECT_EQ(SystemNative_SetIPv4MulticastOption(v4.fd, PAL_MULTICAST_ADD, nullptr), PAL_EFAULT);
  ASSERT_EQ(SystemNative_SetIPv4MulticastOption(v4.fd, PAL_MULTICAST_ADD, &group), PAL_SUCCESS);
  // Repeating the join and, below, the drop shows that the first of each really reached the
  // kernel: a socket cannot join a group twice on one interface or leave one it is not in.
  EXPECT_EQ(SystemNative_SetIPv4MulticastOption(v4.fd, PAL_MULTICAST_ADD, &group), PAL_EADDRINUSE);
  EXPECT_EQ(SystemNative_SetIPv4MulticastOption(v4.fd, PAL_MULTICAST_DROP, &group), PAL_SUCCESS);
  EXPECT_EQ(SystemNative_SetIPv4MulticastOption(v4.fd, PAL_MULTICAST_DROP, &group), PAL_EADDRNOTAVAIL);

  Socket v6(PAL_AF_INET6, SOCK_DGRAM, 0);
  Ipv6MembershipRecord group6{};
  inet_pton(AF_INET6, "ff15::42", group6.Address);
  group6.InterfaceIndex = index;
  ASSERT_EQ(SystemNative_SetIPv6MulticastOption(v6.fd, PAL_MULTICAST_ADD, &group6), PAL_SUCCESS);
  EXPECT_EQ(SystemNative_SetIPv6MulticastOption(v6.fd, PAL_MULTICAST_DROP, &group6), PAL_SUCCESS);
  EXPECT_EQ(SystemNative_GetIPv6MulticastOption(v6.fd, 7, &group6), PAL_EINVAL);
}

}  // namespace
