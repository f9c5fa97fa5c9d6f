// Sockets for the managed socket classes: address accessors, socket calls,
// data transfer and options, each returning a PAL code.
//
// Addresses stay in the host's layout (the 16-bit family at offset 0, the port
// at 2, the IPv4 address at 4, the IPv6 flow information at 4, address at 8 and
// scope at 24), read and written with memcpy because the managed buffer has no
// alignment. Option names, levels and flags arrive as the managed side numbers
// them and are translated through tables written with the host's symbols.
//
// Sends always carry MSG_NOSIGNAL: a peer that has gone away is reported as
// EPIPE instead of killing the process with SIGPIPE. The reuse-address options
// set only SO_REUSEADDR: on this host SO_REUSEPORT would let any other socket
// of the same user bind the same port and take a share of its traffic.
#include "native/libs/System.Native/pal-networking.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/tcp.h>
#include <stddef.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>

#include "native/libs/Common/pal-error.h"
#include "native/libs/Common/pal-retry.h"

namespace {

// Reads errno at the moment of the call, so no other library call may come between the failure and
// this one unless errno is saved and restored.
int32_t pal_last_error() { return SystemNative_ConvertErrorPlatformToPal(errno); }

// Managed code passes descriptors as 64-bit values; the host's calls take an int.
int to_fd(int64_t socket) { return static_cast<int>(socket); }

// ----- addresses -----

constexpr size_t kFamilyOffset = offsetof(sockaddr, sa_family);
// The assertions below tie these offsets to the layout: the port lies at the same place for IPv4
// and IPv6, so GetPort and SetPort need one offset for both families.
constexpr size_t kPortOffset = offsetof(sockaddr_in, sin_port);
constexpr size_t kIPv4Offset = offsetof(sockaddr_in, sin_addr);
constexpr size_t kFlowOffset = offsetof(sockaddr_in6, sin6_flowinfo);
constexpr size_t kIPv6Offset = offsetof(sockaddr_in6, sin6_addr);
constexpr size_t kScopeOffset = offsetof(sockaddr_in6, sin6_scope_id);
static_assert(offsetof(sockaddr_in6, sin6_port) == kPortOffset);
static_assert(sizeof(sa_family_t) == 2 && kFamilyOffset == 0);

// Guards the two family bytes and nothing more; callers that touch later fields need a length
// check of their own.
bool address_too_short(const uint8_t* address, int32_t len) {
  return address == nullptr || len < static_cast<int32_t>(sizeof(sa_family_t));
}

// Callers must have checked that at least two bytes are present, since nothing is checked here.
sa_family_t read_family(const uint8_t* address) {
  sa_family_t family;
  memcpy(&family, address + kFamilyOffset, sizeof family);
  return family;
}

void write_family(uint8_t* address, sa_family_t family) { memcpy(address + kFamilyOffset, &family, sizeof family); }

// The family must be IPv4 or IPv6 and the buffer long enough for it.
int32_t check_port_address(const uint8_t* address, int32_t len) {
  if (address_too_short(address, len))
    return PAL_EFAULT;
  // The family is read before the full length is known, which the check above allows. On Linux a
  // 16-byte buffer passes for AF_INET but gives PAL_EFAULT for AF_INET6, which needs 28.
  sa_family_t family = read_family(address);
  if (family == AF_INET)
    return len < static_cast<int32_t>(sizeof(sockaddr_in)) ? PAL_EFAULT : PAL_SUCCESS;
  if (family == AF_INET6)
    return len < static_cast<int32_t>(sizeof(sockaddr_in6)) ? PAL_EFAULT : PAL_SUCCESS;
  return PAL_EAFNOSUPPORT;
}

// Checks both buffers before the family, so PAL_EINVAL means that the sizes were fine but the
// address is not IPv6. Longer buffers pass, and SetIPv6Address narrows that further itself.
int32_t check_ipv6_address(const uint8_t* address, int32_t len, const void* bytes, int32_t bytesLen) {
  if (address == nullptr || bytes == nullptr || len < static_cast<int32_t>(sizeof(sockaddr_in6)) ||
      bytesLen < static_cast<int32_t>(sizeof(in6_addr)))
    return PAL_EFAULT;
  return read_family(address) == AF_INET6 ? PAL_SUCCESS : PAL_EINVAL;
}

// ----- flags -----

struct FlagRow {
  int32_t pal;
  int host;
};

// The table serves both directions: try_host_flags reads it from PAL to host, pal_received_flags
// from host to PAL. A new row therefore affects what is accepted as well as what is reported.
constexpr FlagRow kFlagRows[] = {
    {PAL_MSG_OOB, MSG_OOB},     {PAL_MSG_PEEK, MSG_PEEK},     {PAL_MSG_DONTROUTE, MSG_DONTROUTE},
    {PAL_MSG_TRUNC, MSG_TRUNC}, {PAL_MSG_CTRUNC, MSG_CTRUNC},
};

// Translates the whole set or none of it. On failure hostFlags is left unwritten, so callers must
// not use it then.
bool try_host_flags(int32_t palFlags, int* hostFlags) {
  int32_t known = 0;
  int flags = 0;
  for (const FlagRow& row : kFlagRows) {
    known |= row.pal;
    if (palFlags & row.pal)
      flags |= row.host;
  }
  // A bit that no row covers makes the call fail instead of being dropped, so the caller learns
  // that its request cannot be met.
  if (palFlags & ~known)
    return false;
  *hostFlags = flags;
  return true;
}

// Only these flags are reported back from a receive.
int32_t pal_received_flags(int hostFlags) {
  // Host bits without a row are left out silently, unlike in try_host_flags, since a receive has
  // already happened and cannot be refused.
  int32_t flags = 0;
  for (const FlagRow& row : kFlagRows)
    if (row.pal != PAL_MSG_PEEK && (hostFlags & row.host))
      flags |= row.pal;
  return flags;
}

// Retries a send on EINTR, and up to three more times when it fails with
// EPROTOTYPE (a transient failure of a send racing the peer's close).
template <typename Call>
ssize_t send_with_retries(Call call) {
  ssize_t result = pal_retry_on_eintr(call);
  // The errno test is valid only while result is negative, hence the order of the conditions.
  // After three further failures the last result is returned with its errno intact for
  // finish_transfer.
  for (int retry = 0; retry < 3 && result < 0 && errno == EPROTOTYPE; ++retry)
    result = pal_retry_on_eintr(call);
  return result;
}

// ----- options -----

struct OptionRow {
  int32_t palLevel;
  int32_t palName;
  int hostLevel;
  int hostName;
};

// The reuse-address and exclusive-use options have no row here; GetSockOpt and SetSockOpt handle
// them before they search this table. Option values are not converted, so a row suits an option
// whose value can pass through unchanged.
constexpr OptionRow kOptionRows[] = {
    {PAL_SOL_SOCKET, 1, SOL_SOCKET, SO_DEBUG},
    {PAL_SOL_SOCKET, PAL_SO_ACCEPTCONN, SOL_SOCKET, SO_ACCEPTCONN},
    {PAL_SOL_SOCKET, 8, SOL_SOCKET, SO_KEEPALIVE},
    {PAL_SOL_SOCKET, 16, SOL_SOCKET, SO_DONTROUTE},
    {PAL_SOL_SOCKET, 32, SOL_SOCKET, SO_BROADCAST},
    {PAL_SOL_SOCKET, 128, SOL_SOCKET, SO_LINGER},
    {PAL_SOL_SOCKET, 256, SOL_SOCKET, SO_OOBINLINE},
    {PAL_SOL_SOCKET, 0x1001, SOL_SOCKET, SO_SNDBUF},
    {PAL_SOL_SOCKET, 0x1002, SOL_SOCKET, SO_RCVBUF},
    {PAL_SOL_SOCKET, 0x1003, SOL_SOCKET, SO_SNDLOWAT},
    {PAL_SOL_SOCKET, 0x1004, SOL_SOCKET, SO_RCVLOWAT},
    {PAL_SOL_SOCKET, 0x1005, SOL_SOCKET, SO_SNDTIMEO},
    {PAL_SOL_SOCKET, 0x1006, SOL_SOCKET, SO_RCVTIMEO},
    {PAL_SOL_SOCKET, 0x1007, SOL_SOCKET, SO_ERROR},
    {PAL_SOL_SOCKET, PAL_SO_TYPE, SOL_SOCKET, SO_TYPE},
    {PAL_SOL_IP, 1, IPPROTO_IP, IP_OPTIONS},
    {PAL_SOL_IP, 2, IPPROTO_IP, IP_HDRINCL},
    {PAL_SOL_IP, 3, IPPROTO_IP, IP_TOS},
    {PAL_SOL_IP, 4, IPPROTO_IP, IP_TTL},
    {PAL_SOL_IP, 9, IPPROTO_IP, IP_MULTICAST_IF},
    {PAL_SOL_IP, 10, IPPROTO_IP, IP_MULTICAST_TTL},
    {PAL_SOL_IP, 11, IPPROTO_IP, IP_MULTICAST_LOOP},
    {PAL_SOL_IP, 12, IPPROTO_IP, IP_ADD_MEMBERSHIP},
    {PAL_SOL_IP, 13, IPPROTO_IP, IP_DROP_MEMBERSHIP},
    {PAL_SOL_IP, 15, IPPROTO_IP, IP_ADD_SOURCE_MEMBERSHIP},
    {PAL_SOL_IP, 16, IPPROTO_IP, IP_DROP_SOURCE_MEMBERSHIP},
    {PAL_SOL_IP, 17, IPPROTO_IP, IP_BLOCK_SOURCE},
    {PAL_SOL_IP, 18, IPPROTO_IP, IP_UNBLOCK_SOURCE},
    {PAL_SOL_IP, 19, IPPROTO_IP, IP_PKTINFO},
    {PAL_SOL_TCP, 1, IPPROTO_TCP, TCP_NODELAY},
    {PAL_SOL_TCP, 3, IPPROTO_TCP, TCP_KEEPIDLE},  // idle time before keep-alive probes
    {PAL_SOL_TCP, 16, IPPROTO_TCP, TCP_KEEPCNT},
    {PAL_SOL_TCP, 17, IPPROTO_TCP, TCP_KEEPINTVL},
    {PAL_SOL_IPV6, 4, IPPROTO_IPV6, IPV6_UNICAST_HOPS},
    {PAL_SOL_IPV6, 9, IPPROTO_IPV6, IPV6_MULTICAST_IF},
    {PAL_SOL_IPV6, 10, IPPROTO_IPV6, IPV6_MULTICAST_HOPS},
    {PAL_SOL_IPV6, 11, IPPROTO_IPV6, IPV6_MULTICAST_LOOP},
    {PAL_SOL_IPV6, 19, IPPROTO_IPV6, IPV6_RECVPKTINFO},
    // The managed side's "hop limit" asks for the hop limit of received
    // packets as ancillary data; this host names that IPV6_RECVHOPLIMIT.
    {PAL_SOL_IPV6, 21, IPPROTO_IPV6, IPV6_RECVHOPLIMIT},
    {PAL_SOL_IPV6, 27, IPPROTO_IPV6, IPV6_V6ONLY},
};

// A linear search that writes the outputs only on a match. Callers turn false into PAL_ENOTSUP
// without calling the kernel.
bool try_platform_socket_option(int32_t palLevel, int32_t palName, int* hostLevel, int* hostName) {
  for (const OptionRow& row : kOptionRows) {
    if (row.palLevel == palLevel && row.palName == palName) {
      *hostLevel = row.hostLevel;
      *hostName = row.hostName;
      return true;
    }
  }
  return false;
}

// Returns the raw result of getsockopt, with errno set on failure; value should be read only after
// a 0.
int get_int_option(int fd, int level, int name, int* value) {
  socklen_t len = sizeof *value;
  return getsockopt(fd, level, name, value, &len);
}

// The counterpart of get_int_option, with the same convention of 0 or -1 and errno.
int set_int_option(int fd, int level, int name, int value) {
  return setsockopt(fd, level, name, &value, sizeof value);
}

// The multicast selectors name an option at the IPv4 or IPv6 level.
bool try_multicast_option(int32_t selector, bool ipv6, int* name) {
  // The output is left unset for an unknown selector, so the caller must test the result before
  // using the name.
  switch (selector) {
    case PAL_MULTICAST_ADD: *name = ipv6 ? IPV6_ADD_MEMBERSHIP : IP_ADD_MEMBERSHIP; return true;
    case PAL_MULTICAST_DROP: *name = ipv6 ? IPV6_DROP_MEMBERSHIP : IP_DROP_MEMBERSHIP; return true;
    case PAL_MULTICAST_IF: *name = ipv6 ? IPV6_MULTICAST_IF : IP_MULTICAST_IF; return true;
    default: return false;
  }
}

// Checks the record and the selector, then makes the exchange with the
// host's membership request (call: 0 or -1 with errno).
template <typename Record, typename Call>
int32_t multicast_option(Record* option, int32_t selector, bool ipv6, Call call) {
  if (option == nullptr)
    return PAL_EFAULT;
  // The callback runs only after the record and selector have passed, so the lambdas below can use
  // the record without a null check. They must leave errno as the failed call set it, because it
  // is read right after they return.
  int name;
  if (!try_multicast_option(selector, ipv6, &name))
    return PAL_EINVAL;
  return call(name) == 0 ? PAL_SUCCESS : pal_last_error();
}

// The longest linger time the kernel keeps without overflow: 32767 clock
// ticks, in seconds. Computed on first use; concurrent first uses agree.
int32_t max_linger_seconds() {
  // The value -1 marks "not computed yet". Relaxed ordering is enough because the number stands
  // alone and publishes no other data.
  static std::atomic<int32_t> cached{-1};
  int32_t value = cached.load(std::memory_order_relaxed);
  if (value < 0) {
    long ticks = sysconf(_SC_CLK_TCK);
    // With 100 ticks a second the limit is 32767 / 100 = 327 seconds. If sysconf gives no usable
    // rate, the division is avoided and 32767 itself is the limit.
    value = ticks > 0 ? static_cast<int32_t>(32767 / ticks) : 32767;
    cached.store(value, std::memory_order_relaxed);
  }
  return value;
}

// Shared by the receive and send timeouts, which differ only in the option name. Zero is accepted,
// and for these socket options it means no timeout.
int32_t set_timeout(int64_t socket, int name, int32_t milliseconds) {
  if (milliseconds < 0)
    return PAL_EINVAL;
  // Splits the time into seconds and microseconds: 1500 ms becomes 1 second and 500 * 1000 =
  // 500000 microseconds. The remainder is at most 999, so the microseconds stay below one million.
  timeval timeout{milliseconds / 1000, (milliseconds % 1000) * 1000};
  return setsockopt(to_fd(socket), SOL_SOCKET, name, &timeout, sizeof timeout) == 0 ? PAL_SUCCESS
                                                                                     : pal_last_error();
}

// ----- protocols -----

// The protocols a socket of each family may be made with (IANA numbers).
bool protocol_valid_for(int hostFamily, int32_t protocol) {
  // IPPROTO_HOPOPTS is 0, so protocol 0, the default choice, is accepted for IPv6. In the IPv4
  // list IPPROTO_IP plays the same part.
  constexpr int32_t kIPv6[] = {IPPROTO_HOPOPTS,  IPPROTO_IGMP,   IPPROTO_TCP,  IPPROTO_UDP,     IPPROTO_ROUTING,
                               IPPROTO_FRAGMENT, IPPROTO_ICMPV6, IPPROTO_NONE, IPPROTO_DSTOPTS, IPPROTO_RAW};
  constexpr int32_t kIPv4[] = {IPPROTO_IP, IPPROTO_ICMP, IPPROTO_IGMP, IPPROTO_TCP, IPPROTO_UDP, IPPROTO_RAW};
  // A generic lambda, because the two arrays differ in length and therefore in type.
  auto listed = [protocol](const auto& list) {
    for (int32_t p : list)
      if (p == protocol)
        return true;
    return false;
  };
  switch (hostFamily) {
    case AF_INET6: return listed(kIPv6);
    case AF_INET: return listed(kIPv4);
    // Families without a list, such as AF_UNIX, accept the default protocol alone.
    default: return protocol == 0;
  }
}

// The shared body of GetPeerName and GetSockName, which pass the system call to make. On entry
// *len is the buffer's capacity and on success the length the kernel reported; on failure it keeps
// its old value.
int32_t get_or_set_name(int64_t socket, uint8_t* address, int32_t* len,
                        int (*call)(int, sockaddr*, socklen_t*)) {
  if (address == nullptr || len == nullptr || *len < 0)
    return PAL_EFAULT;
  // The kernel reports the full size of the address even when it had to cut it to fit, so the
  // resulting length can exceed the capacity passed in.
  socklen_t hostLen = static_cast<socklen_t>(*len);
  if (call(to_fd(socket), reinterpret_cast<sockaddr*>(address), &hostLen) != 0)
    return pal_last_error();
  *len = static_cast<int32_t>(hostLen);
  return PAL_SUCCESS;
}

// Builds the host message header from the record; the vector count of a
// stream socket is lowered to the host's limit (a stream may be sent in parts),
// that of other sockets is left for the kernel to judge.
void build_message_header(int fd, const MessageHeaderRecord& record, msghdr* header) {
  // Expects lengths and a count that are not negative, which prepare_message checks first; the
  // casts below would otherwise turn them into huge values.
  int32_t count = record.IOVectorCount;
  if (count > IOV_MAX) {
    int type = 0;
    // A stream send of 3000 vectors with an IOV_MAX of 1024 goes out with the first 1024, and the
    // returned byte count tells the caller how far it got. For a datagram such a cut would change
    // the message, so the count is kept. If the type cannot be read, it is kept too.
    if (get_int_option(fd, SOL_SOCKET, SO_TYPE, &type) == 0 && type == SOCK_STREAM)
      count = IOV_MAX;
  }
  *header = msghdr{};
  header->msg_name = record.SocketAddress;
  header->msg_namelen = static_cast<socklen_t>(record.SocketAddressLen);
  // The header points straight at the record's vectors and buffers, so these must stay valid until
  // the system call returns.
  header->msg_iov = reinterpret_cast<iovec*>(record.IOVectors);
  header->msg_iovlen = static_cast<size_t>(count);
  header->msg_control = record.ControlBuffer;
  header->msg_controllen = static_cast<size_t>(record.ControlBufferLen);
}

// Allows the vector array to be handed to the kernel by a pointer cast, without copying. If the
// two layouts differed, the build would stop here.
static_assert(sizeof(IoVectorRecord) == sizeof(iovec) && offsetof(IoVectorRecord, Count) == offsetof(iovec, iov_len));

// Shared by Receive and Send. A null buffer is refused even when its length is 0, while a length
// of 0 with a real buffer is accepted.
int32_t check_transfer(const void* buffer, int32_t bufferLen, const int32_t* count, int32_t flags, int* hostFlags) {
  if (buffer == nullptr || count == nullptr || bufferLen < 0)
    return PAL_EFAULT;
  return try_host_flags(flags, hostFlags) ? PAL_SUCCESS : PAL_ENOTSUP;
}

// Checks the record and the flags and builds the host's message header.
int32_t prepare_message(int64_t socket, const MessageHeaderRecord* record, const int64_t* count, int32_t flags,
                        int* hostFlags, msghdr* header) {
  // The null tests come first, since the later conditions read through the record.
  if (record == nullptr || count == nullptr || record->SocketAddressLen < 0 || record->ControlBufferLen < 0 ||
      record->IOVectorCount < 0)
    return PAL_EFAULT;
  // Flags are translated before the header is built, so header stays unset after either failure
  // and may be used only after PAL_SUCCESS.
  if (!try_host_flags(flags, hostFlags))
    return PAL_ENOTSUP;
  build_message_header(to_fd(socket), *record, header);
  return PAL_SUCCESS;
}

// The byte count of a transfer (0 when it failed) and its code.
template <typename Count>
int32_t finish_transfer(ssize_t result, Count* count) {
  // The count is written on both paths, so the caller finds a defined value after a failure too.
  // The errno read here must still be that of the transfer.
  if (result < 0) {
    *count = 0;
    return pal_last_error();
  }
  *count = static_cast<Count>(result);
  return PAL_SUCCESS;
}

}  // namespace

// Also used by the host-name lookup. Families outside these four give false and leave hostFamily
// unwritten.
bool pal_try_host_address_family(int32_t palFamily, int* hostFamily) {
  switch (palFamily) {
    case PAL_AF_UNSPEC: *hostFamily = AF_UNSPEC; return true;
    case PAL_AF_UNIX: *hostFamily = AF_UNIX; return true;
    case PAL_AF_INET: *hostFamily = AF_INET; return true;
    case PAL_AF_INET6: *hostFamily = AF_INET6; return true;
    default: return false;
  }
}

// The reverse of pal_try_host_address_family, with -1 for a host family that has no managed
// number.
int32_t pal_from_host_address_family(int hostFamily) {
  switch (hostFamily) {
    case AF_UNSPEC: return PAL_AF_UNSPEC;
    case AF_UNIX: return PAL_AF_UNIX;
    case AF_INET: return PAL_AF_INET;
    case AF_INET6: return PAL_AF_INET6;
    default: return -1;
  }
}

// ----- address accessors -----

PALEXPORT int32_t SystemNative_GetSocketAddressSizes(int32_t* ipv4SocketAddressSize, int32_t* ipv6SocketAddressSize,
                                                     int32_t* udsSocketAddressSize, int32_t* maxSocketAddressSize) {
  // The four pointers are tested together before the first write, so a refused call has changed
  // none of them.
  if (!ipv4SocketAddressSize || !ipv6SocketAddressSize || !udsSocketAddressSize || !maxSocketAddressSize)
    return PAL_EFAULT;
  *ipv4SocketAddressSize = sizeof(sockaddr_in);
  *ipv6SocketAddressSize = sizeof(sockaddr_in6);
  *udsSocketAddressSize = sizeof(sockaddr_un);
  *maxSocketAddressSize = sizeof(sockaddr_storage);
  return PAL_SUCCESS;
}

// The pointers are not checked here, unlike in GetSocketAddressSizes, so the caller must supply
// three valid ones. On Linux the results are 2, 108 and 110: the path starts right after the
// family and fills the rest.
PALEXPORT void SystemNative_GetDomainSocketSizes(int32_t* pathOffset, int32_t* pathSize, int32_t* addressSize) {
  *pathOffset = offsetof(sockaddr_un, sun_path);
  *pathSize = sizeof(sockaddr_un::sun_path);
  *addressSize = sizeof(sockaddr_un);
}

// sockaddr_storage is defined to be large enough for the address types the host supports, so a
// buffer of this size suits Accept or GetSockName whatever the family.
PALEXPORT int32_t SystemNative_GetMaximumAddressSize(void) { return sizeof(sockaddr_storage); }

PALEXPORT int32_t SystemNative_GetAddressFamily(const uint8_t* socketAddress, int32_t socketAddressLen,
                                                int32_t* addressFamily) {
  // Two bytes are enough here, as the rest of the address is not looked at. An unknown family is
  // no error: the call succeeds and reports -1.
  if (address_too_short(socketAddress, socketAddressLen) || addressFamily == nullptr)
    return PAL_EFAULT;
  *addressFamily = pal_from_host_address_family(read_family(socketAddress));
  return PAL_SUCCESS;
}

PALEXPORT int32_t SystemNative_SetAddressFamily(uint8_t* socketAddress, int32_t socketAddressLen,
                                                int32_t addressFamily) {
  if (address_too_short(socketAddress, socketAddressLen))
    return PAL_EFAULT;
  int hostFamily;
  // An unmapped family number is still stored, cut to its low eight bits, before the error is
  // returned: 300 would be stored as 44. Callers must not take PAL_EAFNOSUPPORT to mean that the
  // buffer is unchanged.
  if (!pal_try_host_address_family(addressFamily, &hostFamily)) {
    write_family(socketAddress, static_cast<uint8_t>(addressFamily));
    return PAL_EAFNOSUPPORT;
  }
  // Only the family bytes change; a port or address already in the buffer stays as it was.
  write_family(socketAddress, static_cast<sa_family_t>(hostFamily));
  return PAL_SUCCESS;
}

PALEXPORT int32_t SystemNative_GetPort(const uint8_t* socketAddress, int32_t socketAddressLen, uint16_t* port) {
  if (port == nullptr)
    return PAL_EFAULT;
  // Settles the null, length and family questions at once, so the copy below stays within the
  // buffer.
  int32_t check = check_port_address(socketAddress, socketAddressLen);
  if (check != PAL_SUCCESS)
    return check;
  // Ports are stored in network order: the bytes 0x1F 0x90 read back as 0x1F90, which is 8080,
  // whatever the host's byte order.
  uint16_t networkPort;
  memcpy(&networkPort, socketAddress + kPortOffset, sizeof networkPort);
  *port = ntohs(networkPort);
  return PAL_SUCCESS;
}

// The family has to be set beforehand with SetAddressFamily, since an unsupported one is refused
// here and the port is then not written.
PALEXPORT int32_t SystemNative_SetPort(uint8_t* socketAddress, int32_t socketAddressLen, uint16_t port) {
  int32_t check = check_port_address(socketAddress, socketAddressLen);
  if (check != PAL_SUCCESS)
    return check;
  uint16_t networkPort = htons(port);
  memcpy(socketAddress + kPortOffset, &networkPort, sizeof networkPort);
  return PAL_SUCCESS;
}

PALEXPORT int32_t SystemNative_GetIPv4Address(const uint8_t* socketAddress, int32_t socketAddressLen,
                                              uint32_t* address) {
  // The whole sockaddr_in must fit, though only the family and the address are read.
  if (socketAddress == nullptr || address == nullptr || socketAddressLen < static_cast<int32_t>(sizeof(sockaddr_in)))
    return PAL_EFAULT;
  if (read_family(socketAddress) != AF_INET)
    return PAL_EINVAL;
  // The four bytes are copied as they stand, in network order. Unlike GetPort, there is no byte
  // swap, and SetIPv4Address stores them the same way, so the pair round-trips.
  memcpy(address, socketAddress + kIPv4Offset, sizeof *address);
  return PAL_SUCCESS;
}

PALEXPORT int32_t SystemNative_SetIPv4Address(uint8_t* socketAddress, int32_t socketAddressLen, uint32_t address) {
  if (socketAddress == nullptr || socketAddressLen < static_cast<int32_t>(sizeof(sockaddr_in)))
    return PAL_EFAULT;
  // The buffer must already be marked as IPv4; this call does not turn an address of another
  // family into one.
  if (read_family(socketAddress) != AF_INET)
    return PAL_EINVAL;
  write_family(socketAddress, AF_INET);
  memcpy(socketAddress + kIPv4Offset, &address, sizeof address);
  return PAL_SUCCESS;
}

PALEXPORT int32_t SystemNative_GetIPv6Address(const uint8_t* socketAddress, int32_t socketAddressLen,
                                              uint8_t* address, int32_t addressLen, uint32_t* scopeId) {
  if (scopeId == nullptr)
    return PAL_EFAULT;
  // The output buffer may be longer than 16 bytes; the first 16 are written and the rest is left
  // alone.
  int32_t check = check_ipv6_address(socketAddress, socketAddressLen, address, addressLen);
  if (check != PAL_SUCCESS)
    return check;
  memcpy(address, socketAddress + kIPv6Offset, sizeof(in6_addr));
  // The scope identifier is in host byte order in sockaddr_in6, so it is copied without
  // conversion.
  memcpy(scopeId, socketAddress + kScopeOffset, sizeof *scopeId);
  return PAL_SUCCESS;
}

// Only an input of exactly 16 bytes is an IPv6 address. A longer one is
// refused rather than stored as the unspecified address, which a bind would
// take as "every interface".
PALEXPORT int32_t SystemNative_SetIPv6Address(uint8_t* socketAddress, int32_t socketAddressLen,
                                              const uint8_t* address, int32_t addressLen, uint32_t scopeId) {
  int32_t check = check_ipv6_address(socketAddress, socketAddressLen, address, addressLen);
  if (check != PAL_SUCCESS)
    return check;
  // The shared check has already refused fewer than 16 bytes, so what this test catches is a
  // longer input.
  if (addressLen != static_cast<int32_t>(sizeof(in6_addr)))
    return PAL_EFAULT;
  // Clears flow information left from an earlier use of the buffer. The port is not touched, so
  // the port and the address may be set in either order.
  uint32_t noFlow = 0;
  memcpy(socketAddress + kFlowOffset, &noFlow, sizeof noFlow);
  write_family(socketAddress, AF_INET6);
  memcpy(socketAddress + kIPv6Offset, address, sizeof(in6_addr));
  memcpy(socketAddress + kScopeOffset, &scopeId, sizeof scopeId);
  return PAL_SUCCESS;
}

// ----- sockets -----

PALEXPORT int32_t SystemNative_Socket(int32_t addressFamily, int32_t socketType, int32_t protocolType,
                                      int64_t* createdSocket) {
  // From here on the output holds -1 until a socket exists, so a caller that looks at it after a
  // later failure does not find a stale descriptor.
  if (createdSocket == nullptr)
    return PAL_EFAULT;
  *createdSocket = -1;
  int family;
  if (!pal_try_host_address_family(addressFamily, &family))
    return PAL_EAFNOSUPPORT;
  // The managed socket types carry the host's own numbers 1 to 5, as the assertion below confirms,
  // so a range check takes the place of a translation table.
  if (socketType < SOCK_STREAM || socketType > SOCK_SEQPACKET)
    return PAL_EPROTOTYPE;
  static_assert(SOCK_STREAM == 1 && SOCK_DGRAM == 2 && SOCK_RAW == 3 && SOCK_RDM == 4 && SOCK_SEQPACKET == 5);
  // This must come before the protocol check, because the IPv6 list contains IPPROTO_ICMPV6 but
  // not IPPROTO_ICMP.
  if (family == AF_INET6 && protocolType == IPPROTO_ICMP)
    protocolType = IPPROTO_ICMPV6;  // ICMP on an IPv6 socket means ICMPv6
  if (!protocol_valid_for(family, protocolType))
    return PAL_EPROTONOSUPPORT;
  // Setting close-on-exec in the same call leaves no moment in which another thread's fork and
  // exec could pass the descriptor to a child process.
  int fd = socket(family, socketType | SOCK_CLOEXEC, protocolType);
  if (fd < 0)
    return pal_last_error();
  *createdSocket = fd;
  return PAL_SUCCESS;
}

PALEXPORT int32_t SystemNative_GetSocketType(int64_t socket, int32_t* addressFamily, int32_t* socketType,
                                             int32_t* protocolType, int32_t* isListening) {
  if (!addressFamily || !socketType || !protocolType || !isListening)
    return PAL_EFAULT;
  int fd = to_fd(socket);
  int family, type, protocol, listening;
  // Queries four options into locals and stops at the first failure, so errno belongs to that
  // query and none of the caller's outputs has been written.
  if (get_int_option(fd, SOL_SOCKET, SO_DOMAIN, &family) != 0 || get_int_option(fd, SOL_SOCKET, SO_TYPE, &type) != 0 ||
      get_int_option(fd, SOL_SOCKET, SO_PROTOCOL, &protocol) != 0 ||
      get_int_option(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening) != 0)
    return pal_last_error();
  *addressFamily = pal_from_host_address_family(family);
  *socketType = type >= SOCK_STREAM && type <= SOCK_SEQPACKET ? type : -1;
  *protocolType = protocol_valid_for(family, protocol) ? protocol : -1;
  *isListening = listening != 0;
  return PAL_SUCCESS;
}

PALEXPORT int32_t SystemNative_Bind(int64_t socket, int32_t protocolType, const uint8_t* socketAddress,
                                    int32_t socketAddressLen) {
  if (socketAddress == nullptr || socketAddressLen < 0)
    return PAL_EFAULT;
  int fd = to_fd(socket);
  // On TCP, SO_REUSEADDR lets a server bind its port again while old connections are still in
  // TIME_WAIT. It has to be set before bind to have an effect on it.
  if (protocolType == IPPROTO_TCP)
    set_int_option(fd, SOL_SOCKET, SO_REUSEADDR, 1);  // result ignored: bind reports what matters
  if (bind(fd, reinterpret_cast<const sockaddr*>(socketAddress), static_cast<socklen_t>(socketAddressLen)) != 0)
    return pal_last_error();
  return PAL_SUCCESS;
}

PALEXPORT int32_t SystemNative_Connect(int64_t socket, const uint8_t* socketAddress, int32_t socketAddressLen) {
  // The family and its length are not examined here; an address that does not suit the socket is
  // reported by the kernel.
  if (socketAddress == nullptr || socketAddressLen < 0)
    return PAL_EFAULT;
  int result = pal_retry_on_eintr([&] {
    return connect(to_fd(socket), reinterpret_cast<const sockaddr*>(socketAddress),
                   static_cast<socklen_t>(socketAddressLen));
  });
  return result == 0 ? PAL_SUCCESS : pal_last_error();
}

PALEXPORT int32_t SystemNative_Accept(int64_t socket, uint8_t* socketAddress, int32_t* socketAddressLen,
                                      int64_t* acceptedSocket) {
  if (socketAddress == nullptr || socketAddressLen == nullptr || acceptedSocket == nullptr || *socketAddressLen < 0)
    return PAL_EFAULT;
  // The length works in both directions: it gives the buffer's capacity and, on success, receives
  // the size of the peer's address. It is kept in a local so that a failure leaves the caller's
  // value alone.
  socklen_t len = static_cast<socklen_t>(*socketAddressLen);
  int fd = pal_retry_on_eintr(
      [&] { return accept4(to_fd(socket), reinterpret_cast<sockaddr*>(socketAddress), &len, SOCK_CLOEXEC); });
  if (fd < 0) {
    *acceptedSocket = -1;
    return pal_last_error();
  }
  // The accepted socket is blocking whatever the listening socket's mode.
  int flags = fcntl(fd, F_GETFL);
  // Removes O_NONBLOCK and keeps the other status flags as they were read.
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    // close may overwrite errno, so the reason for the fcntl failure is put aside and restored
    // before it is converted. The descriptor must be closed here, as the caller is given -1 and
    // could not close it.
    int saved = errno;
    close(fd);
    errno = saved;
    *acceptedSocket = -1;
    return pal_last_error();
  }
  *socketAddressLen = static_cast<int32_t>(len);
  *acceptedSocket = fd;
  return PAL_SUCCESS;
}

// The backlog goes to the kernel unchanged; Linux itself caps a value above its configured
// maximum.
PALEXPORT int32_t SystemNative_Listen(int64_t socket, int32_t backlog) {
  return listen(to_fd(socket), backlog) == 0 ? PAL_SUCCESS : pal_last_error();
}

PALEXPORT int32_t SystemNative_GetPeerName(int64_t socket, uint8_t* socketAddress, int32_t* socketAddressLen) {
  // The peer's name exists only for a connected socket; otherwise the kernel's ENOTCONN comes back
  // converted.
  return get_or_set_name(socket, socketAddress, socketAddressLen, getpeername);
}

PALEXPORT int32_t SystemNative_GetSockName(int64_t socket, uint8_t* socketAddress, int32_t* socketAddressLen) {
  return get_or_set_name(socket, socketAddress, socketAddressLen, getsockname);
}

PALEXPORT int32_t SystemNative_Shutdown(int64_t socket, int32_t socketShutdown) {
  int how;
  // The managed values 0, 1 and 2 stop receiving, sending and both. Other values are refused
  // before the socket is touched.
  switch (socketShutdown) {
    case 0: how = SHUT_RD; break;
    case 1: how = SHUT_WR; break;
    case 2: how = SHUT_RDWR; break;
    default: return PAL_EINVAL;
  }
  return shutdown(to_fd(socket), how) == 0 ? PAL_SUCCESS : pal_last_error();
}

// Connecting to an unspecified address dissolves the socket's association.
PALEXPORT int32_t SystemNative_Disconnect(int64_t socket) {
  // Zeroed apart from the family, since for AF_UNSPEC the remaining bytes carry no meaning.
  sockaddr unspecified{};
  unspecified.sa_family = AF_UNSPEC;
  return connect(to_fd(socket), &unspecified, sizeof unspecified) == 0 ? PAL_SUCCESS : pal_last_error();
}

PALEXPORT int32_t SystemNative_GetBytesAvailable(int64_t socket, int32_t* available) {
  if (available == nullptr)
    return PAL_EFAULT;
  int count = 0;
  // FIONREAD tells how many bytes wait to be read without consuming them. On failure the output is
  // set to 0, so it is defined on both paths.
  if (pal_retry_on_eintr([&] { return ioctl(to_fd(socket), FIONREAD, &count); }) != 0) {
    *available = 0;
    return pal_last_error();
  }
  *available = count;
  return PAL_SUCCESS;
}

PALEXPORT int32_t SystemNative_GetSocketErrorOption(int64_t socket, int32_t* error) {
  if (error == nullptr)
    return PAL_EFAULT;
  // Two errors must be kept apart: the return value tells whether the query worked, while *error
  // holds the socket's own pending error, converted to a PAL code. Reading SO_ERROR also clears
  // it, so a second call does not report the same error again.
  int socketError = 0;
  if (get_int_option(to_fd(socket), SOL_SOCKET, SO_ERROR, &socketError) != 0)
    return pal_last_error();
  *error = SystemNative_ConvertErrorPlatformToPal(socketError);
  return PAL_SUCCESS;
}

// A fixed answer of 0, meaning no, that needs no socket and asks nothing of the host.
PALEXPORT int32_t SystemNative_PlatformSupportsDualModeIPv4PacketInfo(void) { return 0; }

// ----- data transfer -----

PALEXPORT int32_t SystemNative_Receive(int64_t socket, void* buffer, int32_t bufferLen, int32_t flags,
                                       int32_t* received) {
  int hostFlags;
  // Must succeed before hostFlags is used, as the flags are written only for a supported set.
  int32_t check = check_transfer(buffer, bufferLen, received, flags, &hostFlags);
  if (check != PAL_SUCCESS)
    return check;
  // Success with a count of 0 is possible: on a stream socket, when bytes were asked for, it means
  // that the peer has closed its sending side.
  return finish_transfer(pal_retry_on_eintr([&] {
                           return recv(to_fd(socket), buffer, static_cast<size_t>(bufferLen), hostFlags);
                         }),
                         received);
}

PALEXPORT int32_t SystemNative_Send(int64_t socket, void* buffer, int32_t bufferLen, int32_t flags, int32_t* sent) {
  int hostFlags;
  int32_t check = check_transfer(buffer, bufferLen, sent, flags, &hostFlags);
  if (check != PAL_SUCCESS)
    return check;
  // A send may accept fewer bytes than were offered. That counts as success, and the caller has to
  // send the remainder, guided by the count.
  return finish_transfer(send_with_retries([&] {
                           return send(to_fd(socket), buffer, static_cast<size_t>(bufferLen),
                                       hostFlags | MSG_NOSIGNAL);
                         }),
                         sent);
}

PALEXPORT int32_t SystemNative_ReceiveMessage(int64_t socket, MessageHeaderRecord* messageHeader, int32_t flags,
                                              int64_t* received) {
  int hostFlags;
  msghdr header;
  int32_t check = prepare_message(socket, messageHeader, received, flags, &hostFlags, &header);
  if (check != PAL_SUCCESS)
    return check;
  // The kernel updates the header in place with the sizes it used and the resulting flags, which
  // are copied back to the record below.
  ssize_t count = pal_retry_on_eintr([&] { return recvmsg(to_fd(socket), &header, hostFlags); });
  // Keeps the error of recvmsg across the record updates, so that finish_transfer converts the
  // right one.
  int saved = errno;
  // Lengths are lowered but not raised. When an address was cut to fit, the kernel may report its
  // full size, and taking that over would make the record claim more bytes than its buffer holds.
  // The control length below follows the same rule.
  if (static_cast<int64_t>(header.msg_namelen) < messageHeader->SocketAddressLen)
    messageHeader->SocketAddressLen = static_cast<int32_t>(header.msg_namelen);
  if (static_cast<int64_t>(header.msg_controllen) < messageHeader->ControlBufferLen)
    messageHeader->ControlBufferLen = static_cast<int32_t>(header.msg_controllen);
  // Tells the caller, among other things, that data or control information was truncated. The
  // header began zeroed, so a failed receive does not yield random flags.
  messageHeader->Flags = pal_received_flags(header.msg_flags);
  errno = saved;
  return finish_transfer(count, received);
}

PALEXPORT int32_t SystemNative_SendMessage(int64_t socket, MessageHeaderRecord* messageHeader, int32_t flags,
                                           int64_t* sent) {
  int hostFlags;
  msghdr header;
  // The record is only read for a send. Its lengths and flags are not written back, unlike in
  // ReceiveMessage.
  int32_t check = prepare_message(socket, messageHeader, sent, flags, &hostFlags, &header);
  if (check != PAL_SUCCESS)
    return check;
  return finish_transfer(
      send_with_retries([&] { return sendmsg(to_fd(socket), &header, hostFlags | MSG_NOSIGNAL); }), sent);
}

// ----- options -----

PALEXPORT int32_t SystemNative_GetSockOpt(int64_t socket, int32_t socketOptionLevel, int32_t socketOptionName,
                                          uint8_t* optionValue, int32_t* optionLen) {
  if (optionLen == nullptr || *optionLen < 0)
    return PAL_EFAULT;
  int fd = to_fd(socket);
  // These three options need their value interpreted and so bypass the table. The two reuse names
  // are both answered from SO_REUSEADDR.
  if (socketOptionLevel == PAL_SOL_SOCKET &&
      (socketOptionName == PAL_SO_ACCEPTCONN || socketOptionName == PAL_SO_REUSEADDR ||
       socketOptionName == PAL_SO_EXCLUSIVEADDRUSE)) {
    // The length must be exactly four bytes here, where the general path below lets the kernel
    // judge it.
    if (*optionLen != static_cast<int32_t>(sizeof(int32_t)))
      return PAL_EINVAL;
    if (optionValue == nullptr)
      return PAL_EFAULT;
    int value;
    int name = socketOptionName == PAL_SO_ACCEPTCONN ? SO_ACCEPTCONN : SO_REUSEADDR;
    if (get_int_option(fd, SOL_SOCKET, name, &value) != 0)
      return pal_last_error();
    // Exclusive use is the opposite of address reuse: with SO_REUSEADDR at 0 it reads as 1, and
    // the reuse option reads as 0. The comparison also turns another nonzero host value into a
    // plain 1.
    int32_t answer = socketOptionName == PAL_SO_EXCLUSIVEADDRUSE ? value == 0 : value != 0;
    memcpy(optionValue, &answer, sizeof answer);
    return PAL_SUCCESS;
  }
  int level, name;
  if (!try_platform_socket_option(socketOptionLevel, socketOptionName, &level, &name))
    return PAL_ENOTSUP;
  // Holds the capacity going in and the size written coming out. The caller's length is updated
  // only at the end, so an error return leaves it as it was.
  socklen_t len = static_cast<socklen_t>(*optionLen);
  if (getsockopt(fd, level, name, optionValue, &len) != 0)
    return pal_last_error();
  // A socket type is passed on only if it is one of the five the managed side knows, the same
  // range that Socket accepts. The length is tested first, as a shorter answer would not fill the
  // integer copied below.
  if (level == SOL_SOCKET && name == SO_TYPE) {
    int type = 0;
    if (len != sizeof type || *optionLen < static_cast<int32_t>(sizeof type))
      return PAL_ENOTSUP;
    memcpy(&type, optionValue, sizeof type);
    if (type < SOCK_STREAM || type > SOCK_SEQPACKET)
      return PAL_ENOTSUP;
  }
  *optionLen = static_cast<int32_t>(len);
  return PAL_SUCCESS;
}

PALEXPORT int32_t SystemNative_SetSockOpt(int64_t socket, int32_t socketOptionLevel, int32_t socketOptionName,
                                          uint8_t* optionValue, int32_t optionLen) {
  if (optionValue == nullptr || optionLen < 0)
    return PAL_EFAULT;
  int fd = to_fd(socket);
  if (socketOptionLevel == PAL_SOL_SOCKET &&
      (socketOptionName == PAL_SO_REUSEADDR || socketOptionName == PAL_SO_EXCLUSIVEADDRUSE)) {
    // The value is read as a 32-bit integer, so another size is refused before the copy.
    if (optionLen != static_cast<int32_t>(sizeof(int32_t)))
      return PAL_EINVAL;
    int32_t value;
    memcpy(&value, optionValue, sizeof value);
    if (socketOptionName == PAL_SO_EXCLUSIVEADDRUSE) {
      // Exclusive use is strictly a yes or no, while the reuse option takes a nonzero value as
      // yes.
      if (value != 0 && value != 1)
        return PAL_EINVAL;
      // Asking for exclusive use, 1, gives 0 and so switches reuse off; asking for 0 switches it
      // on. From here on value means "allow reuse" for both names.
      value = !value;
    }
    if (set_int_option(fd, SOL_SOCKET, SO_REUSEADDR, value != 0) != 0)
      return pal_last_error();
    // Turning reuse off also withdraws port sharing that someone else set.
    if (value == 0 && set_int_option(fd, SOL_SOCKET, SO_REUSEPORT, 0) != 0)
      return pal_last_error();
    return PAL_SUCCESS;
  }
  int level, name;
  // Unlike the two options above, the value goes to the kernel exactly as the caller laid it out,
  // so its size and format are checked there.
  if (!try_platform_socket_option(socketOptionLevel, socketOptionName, &level, &name))
    return PAL_ENOTSUP;
  if (setsockopt(fd, level, name, optionValue, static_cast<socklen_t>(optionLen)) != 0)
    return pal_last_error();
  return PAL_SUCCESS;
}

PALEXPORT int32_t SystemNative_GetIPv4MulticastOption(int64_t socket, int32_t multicastOption,
                                                      Ipv4MembershipRecord* option) {
  return multicast_option(option, multicastOption, false, [&](int name) {
    ip_mreqn request{};
    socklen_t len = sizeof request;
    if (getsockopt(to_fd(socket), IPPROTO_IP, name, &request, &len) != 0)
      return -1;
    *option = {request.imr_multiaddr.s_addr, request.imr_address.s_addr, request.imr_ifindex, 0};
    return 0;
  });
}

PALEXPORT int32_t SystemNative_SetIPv4MulticastOption(int64_t socket, int32_t multicastOption,
                                                      Ipv4MembershipRecord* option) {
  // The lambda runs inside multicast_option, after the record has been found non-null and the
  // selector mapped to an IPv4 option name.
  return multicast_option(option, multicastOption, false, [&](int name) {
    ip_mreqn request{};
    // The addresses are copied without a byte swap, so the record must hold them in network order.
    request.imr_multiaddr.s_addr = option->MulticastAddress;
    request.imr_address.s_addr = option->LocalAddress;
    request.imr_ifindex = option->InterfaceIndex;
    return setsockopt(to_fd(socket), IPPROTO_IP, name, &request, sizeof request);
  });
}

// Only the group and the interface index are exchanged; the record's other
// bytes are left alone.
PALEXPORT int32_t SystemNative_GetIPv6MulticastOption(int64_t socket, int32_t multicastOption,
                                                      Ipv6MembershipRecord* option) {
  return multicast_option(option, multicastOption, true, [&](int name) {
    ipv6_mreq request{};
    socklen_t len = sizeof request;
    if (getsockopt(to_fd(socket), IPPROTO_IPV6, name, &request, &len) != 0)
      return -1;
    memcpy(option->Address, &request.ipv6mr_multiaddr, sizeof option->Address);
    option->InterfaceIndex = static_cast<int32_t>(request.ipv6mr_interface);
    return 0;
  });
}

PALEXPORT int32_t SystemNative_SetIPv6MulticastOption(int64_t socket, int32_t multicastOption,
                                                      Ipv6MembershipRecord* option) {
  return multicast_option(option, multicastOption, true, [&](int name) {
    ipv6_mreq request{};
    memcpy(&request.ipv6mr_multiaddr, option->Address, sizeof option->Address);
    request.ipv6mr_interface = static_cast<unsigned>(option->InterfaceIndex);
    return setsockopt(to_fd(socket), IPPROTO_IPV6, name, &request, sizeof request);
  });
}

// The host keeps the linger time in seconds.
PALEXPORT int32_t SystemNative_GetLingerOption(int64_t socket, LingerRecord* option) {
  if (option == nullptr)
    return PAL_EFAULT;
  linger value{};
  socklen_t len = sizeof value;
  if (getsockopt(to_fd(socket), SOL_SOCKET, SO_LINGER, &value, &len) != 0)
    return pal_last_error();
  // The record is filled only after the query has succeeded, so an error leaves its old contents.
  option->OnOff = value.l_onoff;
  option->Seconds = value.l_linger;
  return PAL_SUCCESS;
}

PALEXPORT int32_t SystemNative_SetLingerOption(int64_t socket, LingerRecord* option) {
  if (option == nullptr)
    return PAL_EFAULT;
  // The time is checked only when lingering is switched on; with OnOff at 0 a value outside the
  // range does not matter.
  if (option->OnOff != 0 && (option->Seconds < 0 || option->Seconds > max_linger_seconds()))
    return PAL_EINVAL;
  linger value{option->OnOff != 0 ? option->OnOff : 0, option->Seconds};
  // An EINVAL from the kernel is reported as success, so a caller cannot tell from the result that
  // the setting was refused for that reason. Other errors are converted as usual.
  if (setsockopt(to_fd(socket), SOL_SOCKET, SO_LINGER, &value, sizeof value) != 0)
    return errno == EINVAL ? PAL_SUCCESS : pal_last_error();
  return PAL_SUCCESS;
}

PALEXPORT int32_t SystemNative_SetReceiveTimeout(int64_t socket, int32_t millisecondsTimeout) {
  // A negative time is refused by set_timeout with PAL_EINVAL. It is not read as an infinite wait;
  // 0 serves for that.
  return set_timeout(socket, SO_RCVTIMEO, millisecondsTimeout);
}

PALEXPORT int32_t SystemNative_SetSendTimeout(int64_t socket, int32_t millisecondsTimeout) {
  return set_timeout(socket, SO_SNDTIMEO, millisecondsTimeout);
}
