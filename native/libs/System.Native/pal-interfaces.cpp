// Network interfaces: addresses from getifaddrs, default gateways and
// statistics from the kernel's routing netlink.
//
// Gateways come from a route dump: a route with no destination bits (a
// default route) and a gateway attribute names a gateway of its output
// interface. Statistics come from a link dump: the message for the
// interface's index carries its 64-bit counters, MTU, queue length, flags and
// carrier state; the speed is read from the interface's sysfs entry.
//
// Netlink replies are walked with the macros that check every length against
// what was received, so a damaged or zero length ends the walk instead of
// looping or reading past the block. Only replies from the kernel itself
// (port 0) that answer our request's sequence number are read.
#include "native/libs/System.Native/pal-interfaces.h"

#include <errno.h>
#include <fcntl.h>
#include <ifaddrs.h>
// The C library's interface headers come before the kernel's, which then
// leave out what they already define.
#include <net/if.h>
#include <net/if_arp.h>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <string>

namespace {

// A netlink read returns one datagram and discards whatever does not fit the buffer, so this has
// to be at least as large as the biggest reply block the kernel sends.
constexpr size_t kReceiveBlockSize = 64 * 1024;

// Counts the one bits at the front of a mask in network byte order: FF FF F0 00 gives 8 + 8 + 4 =
// 20. The ones are expected to be contiguous, as the count of a partial byte runs up to its last
// set bit.
uint8_t prefix_length(const uint8_t* mask, size_t bytes) {
  unsigned length = 0;
  for (size_t i = 0; i < bytes; ++i) {
    if (mask[i] == 0xFF) {
      length += 8;
      continue;
    }
    // The leading ones of the first partial byte: shifts until it is zero.
    for (unsigned byte = mask[i]; byte & 0xFF; byte <<= 1)
      ++length;
    // The first byte that is not FF ends the prefix, so later bytes are not looked at, even when
    // this one added nothing.
    break;
  }
  return static_cast<uint8_t>(length);
}

// ----- netlink -----

class NetlinkSocket {
 public:
  // A failed open is not reported here: `fd_` stays negative and dump returns false for it. The
  // close-on-exec flag keeps the descriptor out of programs started meanwhile by other threads.
  NetlinkSocket() : fd_(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE)) {}
  ~NetlinkSocket() {
    if (fd_ >= 0)
      close(fd_);
  }
  // The destructor closes the descriptor, so a copy would close it a second time, by when the
  // number might belong to another file.
  NetlinkSocket(const NetlinkSocket&) = delete;
  NetlinkSocket& operator=(const NetlinkSocket&) = delete;

  // Asks for a dump of one message type and visits every reply message.
  bool dump(uint16_t type, uint8_t family, const std::function<void(const nlmsghdr&)>& visit) {
    if (fd_ < 0)
      return false;
    // Shared by all sockets and threads so that each request gets its own number. Relaxed order is
    // enough because only the uniqueness of the number matters, not its order against other
    // memory.
    static std::atomic<uint32_t> nextSequence{1};
    uint32_t sequence = nextSequence.fetch_add(1, std::memory_order_relaxed);
    struct {
      nlmsghdr header;
      rtgenmsg body;
    } request{};
    // The header is 16 bytes and the body 1, which padding rounds up to 20; the length sent
    // includes that padding.
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = type;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = sequence;
    request.body.rtgen_family = family;
    // The zeroed port and group fields address the kernel itself.
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (sendto(fd_, &request, sizeof request, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) < 0)
      return false;

    // Allocated without throwing, so that lack of memory comes back as false with ENOMEM. The
    // statistics entry point tests for exactly that value.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[kReceiveBlockSize]);
    if (!block) {
      errno = ENOMEM;
      return false;
    }
    auto ours = [&](const nlmsghdr& message) {
      if (message.nlmsg_seq == sequence)
        visit(message);
    };
    // A dump may span several datagrams, so reading goes on until the walk meets the end marker or
    // an error message. Visits already made before a later failure are not undone.
    for (;;) {
      sockaddr_nl from{};
      socklen_t fromLength = sizeof from;
      ssize_t received = recvfrom(fd_, block.get(), kReceiveBlockSize, 0, reinterpret_cast<sockaddr*>(&from),
                                  &fromLength);
      if (received < 0) {
        if (errno == EINTR)
          continue;
        return false;
      }
      if (from.nl_pid != 0)
        continue;  // not from the kernel
      bool failed = false;
      // A false result from the walk means the dump is over, and `failed` tells an error from a
      // normal end. A true result means that the block held no end marker, so another one is read.
      if (!pal_walk_netlink_messages(block.get(), static_cast<size_t>(received), ours, &failed))
        return !failed;
      if (received == 0)
        return true;
    }
  }

 private:
  int fd_;
};

// Gives the fixed structure behind the message header, or null when the message is too short for
// it. For a 12-byte rtmsg the message must be at least 16 + 12 = 28 bytes long. Callers must test
// for null before reading a field.
template <typename T>
const T* payload(const nlmsghdr& message) {
  if (message.nlmsg_len < NLMSG_LENGTH(sizeof(T)))
    return nullptr;
  return static_cast<const T*>(NLMSG_DATA(&message));
}

// The attributes after a message's fixed header T.
template <typename T, typename Visit>
void for_each_attribute(const nlmsghdr& message, Visit visit) {
  const T* fixed = payload<T>(message);
  if (fixed == nullptr)
    return;
  // Attributes start at the next 4-byte boundary after the fixed structure. A 60-byte route
  // message leaves 60 - 28 = 32 bytes of them. The structures used here, rtmsg and ifinfomsg, are
  // 12 and 16 bytes, so the length check in payload also keeps this subtraction from going below
  // zero.
  auto* first = reinterpret_cast<const rtattr*>(reinterpret_cast<const uint8_t*>(fixed) + NLMSG_ALIGN(sizeof(T)));
  pal_walk_route_attributes(first, message.nlmsg_len - NLMSG_LENGTH(NLMSG_ALIGN(sizeof(T))), visit);
}

// Copies the first `size` bytes of an attribute. A shorter attribute leaves `value` untouched, so
// callers set their default beforehand and may ignore the result.
bool attribute_value(const rtattr& attribute, void* value, size_t size) {
  if (RTA_PAYLOAD(&attribute) < size)
    return false;
  memcpy(value, RTA_DATA(&attribute), size);
  return true;
}

// ----- sysfs -----

bool is_wireless(const char* name) {
  std::string path = std::string("/sys/class/net/") + name + "/wireless";
  struct stat status;
  // The slash test comes before stat, so a name that would lead to another directory is never
  // looked up.
  return strchr(name, '/') == nullptr && stat(path.c_str(), &status) == 0;
}

// The link speed in bits per second; 0 when the interface does not say.
uint64_t link_speed(const char* name) {
  if (strchr(name, '/') != nullptr)
    return 0;
  std::string path = std::string("/sys/class/net/") + name + "/speed";
  FILE* file = fopen(path.c_str(), "re");
  if (file == nullptr)
    return 0;
  // Sysfs gives the speed in megabits per second, so 1000 becomes 1000000000. A failed read, zero
  // and a negative number all end up as 0.
  long long megabits = -1;
  if (fscanf(file, "%lld", &megabits) != 1)
    megabits = -1;
  fclose(file);
  return megabits > 0 ? static_cast<uint64_t>(megabits) * 1000000 : 0;
}

}  // namespace

// A missing mask counts as a single host, 32 bits. The argument must point to a whole sockaddr_in,
// because that many bytes are copied.
uint8_t pal_ipv4_prefix_length(const sockaddr* netmask) {
  if (netmask == nullptr)
    return 32;
  sockaddr_in mask;
  memcpy(&mask, netmask, sizeof mask);
  uint8_t length = prefix_length(reinterpret_cast<const uint8_t*>(&mask.sin_addr), sizeof mask.sin_addr);
  // An all-zero mask is also reported as 32, so this function does not return 0. The IPv6 version
  // differs: there an all-zero mask gives 0.
  return length == 0 ? 32 : length;
}

uint8_t pal_ipv6_prefix_length(const sockaddr* netmask) {
  if (netmask == nullptr)
    return 128;
  // sockaddr_in6 is larger than the generic sockaddr, so the pointer must lead to a full IPv6
  // structure.
  sockaddr_in6 mask;
  memcpy(&mask, netmask, sizeof mask);
  return prefix_length(mask.sin6_addr.s6_addr, sizeof mask.sin6_addr);
}

// Maps the host's link type to the number reported to the caller. `wireless` matters only for
// Ethernet, because Linux commonly gives Wi-Fi interfaces that link type too; types without a case
// give 1.
uint16_t pal_hardware_type(uint16_t linkType, bool wireless) {
  switch (linkType) {
    case ARPHRD_ETHER: return wireless ? 71 : 6;
    case ARPHRD_IEEE802_TR: return 9;
    case ARPHRD_FDDI: return 15;
    case ARPHRD_PPP: return 23;
    case ARPHRD_LOOPBACK: return 24;
    case ARPHRD_SLIP:
    case ARPHRD_CSLIP: return 28;
    case ARPHRD_ATM: return 37;
    case ARPHRD_IEEE1394: return 144;
    case ARPHRD_TUNNEL:
    case ARPHRD_TUNNEL6:
    case ARPHRD_SIT: return 131;
    default: return 1;
  }
}

// The count is clamped to the field so that a reader trusting it stays
// inside the record; a longer address (InfiniBand's 20 bytes) is not copied
// in part.
void pal_set_link_address(LinkAddressRecord* record, const uint8_t* address, size_t length) {
  // Cleared first, so the bytes after a short address, or the whole field when the address is not
  // copied, read as zero.
  memset(record->AddressBytes, 0, sizeof record->AddressBytes);
  if (length >= 1 && length <= sizeof record->AddressBytes)
    memcpy(record->AddressBytes, address, length);
  record->NumAddressBytes =
      static_cast<uint8_t>(length < sizeof record->AddressBytes ? length : sizeof record->AddressBytes);
}

// Visits the messages of one received block. True means the block ran out and more may follow;
// false means the dump has ended, and `*failed` then says whether by an error.
bool pal_walk_netlink_messages(const void* block, size_t length, const std::function<void(const nlmsghdr&)>& visit,
                               bool* failed) {
  *failed = false;
  unsigned int rest = static_cast<unsigned int>(length);
  for (auto* message = static_cast<const nlmsghdr*>(block); NLMSG_OK(message, rest);
       message = NLMSG_NEXT(message, rest)) {
    if (message->nlmsg_type == NLMSG_DONE)
      return false;
    // An error message carrying 0 is an acknowledgement and ends the walk without failure. The
    // kernel sends error numbers negated, so -1 becomes errno 1; a message too short to hold the
    // report becomes EIO.
    if (message->nlmsg_type == NLMSG_ERROR) {
      const nlmsgerr* report = payload<nlmsgerr>(*message);
      if (report == nullptr || report->error != 0) {
        *failed = true;
        errno = report != nullptr ? -report->error : EIO;
      }
      return false;
    }
    visit(*message);
  }
  return true;
}

void pal_walk_route_attributes(const rtattr* first, size_t length, const std::function<void(const rtattr&)>& visit) {
  // The length is clamped before it is narrowed to 16 bits, the width of an attribute's own length
  // field. A plain cast would turn 65540 into 4 and lose nearly all the attributes.
  unsigned short rest = static_cast<unsigned short>(length > 0xFFFF ? 0xFFFF : length);
  for (const rtattr* attribute = first; RTA_OK(attribute, rest); attribute = RTA_NEXT(attribute, rest))
    visit(*attribute);
}

// Makes one callback per address, so an interface with several addresses is reported several
// times, and a null callback skips its family. The records live on the stack, so a callback must
// copy what it wants to keep. A -1 may follow callbacks already made.
PALEXPORT int32_t SystemNative_EnumerateInterfaceAddresses(void* context, IPv4AddressFound onIPv4Found,
                                                           IPv6AddressFound onIPv6Found,
                                                           LinkLayerAddressFound onLinkLayerFound) {
  ifaddrs* interfaces;
  if (getifaddrs(&interfaces) != 0)
    return -1;
  for (ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
    // Some entries, such as those of interfaces without an address, have no sockaddr, and the
    // family is read through this pointer below.
    if (entry->ifa_addr == nullptr)
      continue;
    uint32_t index = if_nametoindex(entry->ifa_name);
    char name[IF_NAMESIZE];
    // An interface that vanished after the list was taken has index 0 or no name any more, and
    // that ends the whole enumeration. The list is freed on this path too.
    if (if_indextoname(index, name) == nullptr) {
      freeifaddrs(interfaces);
      return -1;
    }
    switch (entry->ifa_addr->sa_family) {
      case AF_INET:
        if (onIPv4Found != nullptr) {
          InterfaceAddressRecord record{};
          record.InterfaceIndex = static_cast<int32_t>(index);
          memcpy(record.AddressBytes, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, 4);
          record.NumAddressBytes = 4;
          record.PrefixLength = pal_ipv4_prefix_length(entry->ifa_netmask);
          onIPv4Found(context, name, &record);
        }
        break;
      case AF_INET6:
        if (onIPv6Found != nullptr) {
          sockaddr_in6 address;
          memcpy(&address, entry->ifa_addr, sizeof address);
          InterfaceAddressRecord record{};
          record.InterfaceIndex = static_cast<int32_t>(index);
          memcpy(record.AddressBytes, &address.sin6_addr, 16);
          record.NumAddressBytes = 16;
          record.PrefixLength = pal_ipv6_prefix_length(entry->ifa_netmask);
          // The scope has no place in the call's address record, so it is passed beside it,
          // through a pointer valid only during the call.
          uint32_t scope = address.sin6_scope_id;
          onIPv6Found(context, name, &record, &scope);
        }
        break;
      case AF_PACKET:
        if (onLinkLayerFound != nullptr) {
          auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
          LinkAddressRecord record{};
          record.InterfaceIndex = static_cast<int32_t>(index);
          pal_set_link_address(&record, link->sll_addr, link->sll_halen);
          // The Ethernet test comes first, so sysfs is consulted only for links where the answer
          // can change the type.
          record.HardwareType = pal_hardware_type(link->sll_hatype, link->sll_hatype == ARPHRD_ETHER && is_wireless(name));
          onLinkLayerFound(context, entry->ifa_name, &record);
        }
        break;
      default: break;
    }
  }
  freeifaddrs(interfaces);
  return 0;
}

// An `interfaceIndex` of -1 selects the gateways of all interfaces. The result is 0 when the dump
// succeeds, even if no gateway was found.
PALEXPORT int32_t SystemNative_EnumerateGatewayAddressesForInterface(void* context, int32_t interfaceIndex,
                                                                     GatewayAddressFound onGatewayFound) {
  NetlinkSocket netlink;
  return netlink.dump(RTM_GETROUTE, AF_UNSPEC, [&](const nlmsghdr& message) {
           const rtmsg* route = payload<rtmsg>(message);
           if (message.nlmsg_type != RTM_NEWROUTE || route == nullptr || route->rtm_dst_len != 0 ||
               (route->rtm_family != AF_INET && route->rtm_family != AF_INET6))
             return;
           size_t addressSize = route->rtm_family == AF_INET ? 4 : 16;
           InterfaceAddressRecord record{};
           bool hasGateway = false;
           uint32_t outputIndex = 0;
           // The interface and gateway are both gathered before either is judged, so their order
           // in the message does not matter.
           for_each_attribute<rtmsg>(message, [&](const rtattr& attribute) {
             if (attribute.rta_type == RTA_GATEWAY)
               hasGateway = attribute_value(attribute, record.AddressBytes, addressSize);
             else if (attribute.rta_type == RTA_OIF)
               attribute_value(attribute, &outputIndex, sizeof outputIndex);
           });
           // With index 2 requested, a default route leaving through interface 3 is dropped; with
           // -1 it is reported with index 3.
           if (!hasGateway || (interfaceIndex != -1 && outputIndex != static_cast<uint32_t>(interfaceIndex)))
             return;
           record.InterfaceIndex = interfaceIndex != -1 ? interfaceIndex : static_cast<int32_t>(outputIndex);
           record.NumAddressBytes = static_cast<uint8_t>(addressSize);
           if (onGatewayFound != nullptr)
             onGatewayFound(context, &record);
         })
             ? 0
             : -1;
}

PALEXPORT int32_t SystemNative_GetNativeIPInterfaceStatistics(const char* interfaceName,
                                                              InterfaceStatsRecord* statistics) {
  uint32_t index = if_nametoindex(interfaceName);
  // An unknown name returns before the caller's record is touched.
  if (index == 0)
    return -1;
  InterfaceStatsRecord found{};
  bool matched = false;
  NetlinkSocket netlink;
  bool read = netlink.dump(RTM_GETLINK, AF_UNSPEC, [&](const nlmsghdr& message) {
    const ifinfomsg* link = payload<ifinfomsg>(message);
    // Only the first message for the index is used. The remaining ones are still received, as the
    // dump runs to its end marker.
    if (matched || message.nlmsg_type != RTM_NEWLINK || link == nullptr ||
        link->ifi_index != static_cast<int>(index))
      return;
    matched = true;
    uint32_t mtu = 0, queueLength = 0;
    uint8_t carrier = 1;  // an interface that reports no carrier has no media: treated as linked
    char name[IF_NAMESIZE] = {};
    rtnl_link_stats64 counters{};
    for_each_attribute<ifinfomsg>(message, [&](const rtattr& attribute) {
      switch (attribute.rta_type) {
        case IFLA_MTU: attribute_value(attribute, &mtu, sizeof mtu); break;
        case IFLA_TXQLEN: attribute_value(attribute, &queueLength, sizeof queueLength); break;
        case IFLA_CARRIER: attribute_value(attribute, &carrier, sizeof carrier); break;
        case IFLA_IFNAME:
          // At most 15 of the 16 bytes are filled, so the zeroed last byte keeps the name
          // terminated.
          memcpy(name, RTA_DATA(&attribute), std::min<size_t>(RTA_PAYLOAD(&attribute), sizeof name - 1));
          break;
        case IFLA_STATS64:
          // The kernel's counter block may be shorter or longer than the one in the headers.
          // Copying the smaller size leaves counters the kernel does not send at 0.
          memcpy(&counters, RTA_DATA(&attribute), std::min<size_t>(RTA_PAYLOAD(&attribute), sizeof counters));
          break;
        default: break;
      }
    });
    found.SendQueueLength = queueLength;
    found.Mtu = mtu;
    // Done after the attribute walk because the sysfs path needs the name that the walk collected.
    found.Speed = link_speed(name);
    found.InPackets = counters.rx_packets;
    found.InErrors = counters.rx_errors;
    found.OutPackets = counters.tx_packets;
    found.OutErrors = counters.tx_errors;
    found.InBytes = counters.rx_bytes;
    found.OutBytes = counters.tx_bytes;
    found.InMulticastPackets = counters.multicast;
    found.OutMulticastPackets = 0;  // not counted by this host
    found.InDrops = counters.rx_dropped;
    found.InNoProto = counters.rx_nohandler;
    // The link flag is set only along with the up flag: an interface that is down reports neither,
    // whatever its carrier says.
    if (link->ifi_flags & IFF_UP)
      found.Flags |= PAL_INTERFACE_UP | (carrier ? uint64_t{PAL_INTERFACE_HAS_LINK} : uint64_t{0});
    if (link->ifi_flags & (IFF_MULTICAST | IFF_ALLMULTI))
      found.Flags |= PAL_INTERFACE_MULTICAST;
  });
  if (!read && errno == ENOMEM)
    return -1;  // out of memory: the record stays as it was
  *statistics = read && matched ? found : InterfaceStatsRecord{};
  // A dump that succeeds without a message for the index, as when the interface has just gone, is
  // a failure too, with the record zeroed.
  return read && matched ? 0 : -1;
}

// Index 0 stands for no such interface, and a null name gets it as well. One leading percent sign
// is skipped, so "%eth0" looks up "eth0".
PALEXPORT uint32_t SystemNative_InterfaceNameToIndex(const char* interfaceName) {
  if (interfaceName == nullptr)
    return 0;
  if (interfaceName[0] == '%')
    ++interfaceName;
  return if_nametoindex(interfaceName);
}
