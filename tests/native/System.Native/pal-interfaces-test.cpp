// Network interfaces: the pure translations, the netlink walk over damaged
// blocks, the host's loopback interface, and gateways and statistics inside a
// private network namespace with a veth pair (skipped where namespaces
// cannot be made).
#include "native/libs/System.Native/pal-interfaces.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <netinet/in.h>
#include <sched.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Checks the interface code in layers: first the pure translations on hand-built values, then the
// netlink and attribute walkers on hand-built blocks, then the live calls. The live tests pass a
// Found as the callback context; its static callbacks copy each reported record into vectors,
// which the tests then search by interface name. Loopback is read from the host itself, while
// gateways and traffic counters need a known set-up, so they run on a separate thread inside a
// private network namespace. If that namespace cannot be made, the reason comes back as text and
// the test is skipped.
sockaddr_in mask4(const char* text) {
  sockaddr_in mask{};
  mask.sin_family = AF_INET;
  inet_pton(AF_INET, text, &mask.sin_addr);
  return mask;
}

sockaddr_in6 mask6(const char* text) {
  sockaddr_in6 mask{};
  mask.sin6_family = AF_INET6;
  inet_pton(AF_INET6, text, &mask.sin6_addr);
  return mask;
}

const sockaddr* as_sockaddr(const void* address) { return static_cast<const sockaddr*>(address); }

TEST(InterfaceTranslation, PrefixLengthsFromNetmasks) {
  const std::pair<const char*, int> v4[] = {
      {"255.255.255.0", 24}, {"255.255.255.255", 32}, {"255.255.254.0", 23}, {"255.128.0.0", 9}, {"0.0.0.0", 32}};
  for (auto [text, length] : v4) {
    sockaddr_in mask = mask4(text);
    EXPECT_EQ(pal_ipv4_prefix_length(as_sockaddr(&mask)), length) << text;
  }
  EXPECT_EQ(pal_ipv4_prefix_length(nullptr), 32);  // a point-to-point link without a netmask

  // IPv6 differs from IPv4 for the all-zero mask: "::" gives 0, and only a null mask gives the
  // full 128. "fffe::" is 8 + 7 = 15 bits.
  const std::pair<const char*, int> v6[] = {
      {"ffff:ffff:ffff:ffff::", 64}, {"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", 128}, {"fffe::", 15}, {"::", 0}};
  for (auto [text, length] : v6) {
    sockaddr_in6 mask = mask6(text);
    EXPECT_EQ(pal_ipv6_prefix_length(as_sockaddr(&mask)), length) << text;
  }
  EXPECT_EQ(pal_ipv6_prefix_length(nullptr), 128);
}

TEST(InterfaceTranslation, HardwareTypes) {
  // The mapping is many to one: both tunnel types share 131, and InfiniBand and ARPHRD_NONE both
  // come out as 1.
  const std::pair<uint16_t, uint16_t> cases[] = {
      {ARPHRD_ETHER, 6},  {ARPHRD_LOOPBACK, 24}, {ARPHRD_PPP, 23},   {ARPHRD_IEEE802_TR, 9}, {ARPHRD_FDDI, 15},
      {ARPHRD_ATM, 37},   {ARPHRD_SLIP, 28},     {ARPHRD_SIT, 131},  {ARPHRD_TUNNEL6, 131},  {ARPHRD_IEEE1394, 144},
      {ARPHRD_INFINIBAND, 1}, {ARPHRD_NONE, 1},
  };
  for (auto [linkType, expected] : cases)
    EXPECT_EQ(pal_hardware_type(linkType, false), expected) << linkType;
  // The second argument overrides the link type: the same Ethernet type that gave 6 above gives 71
  // when it is true.
  EXPECT_EQ(pal_hardware_type(ARPHRD_ETHER, true), 71);
}

// The count never leaves the 8-byte field: a 20-byte address is reported as
// 8 zero bytes, not as 20 bytes a reader would take from beyond the record.
TEST(InterfaceTranslation, LinkAddressesStayInsideTheField) {
  uint8_t mac[20];
  for (int i = 0; i < 20; ++i)
    mac[i] = static_cast<uint8_t>(i + 1);
  LinkAddressRecord record;
  // The non-zero fill makes unwritten bytes visible: AddressBytes[6] can only be 0 below if the
  // call clears the part of the field behind a 6-byte address.
  memset(&record, 0xEE, sizeof record);
  pal_set_link_address(&record, mac, 6);
  EXPECT_EQ(record.NumAddressBytes, 6);
  EXPECT_EQ(memcmp(record.AddressBytes, mac, 6), 0);
  EXPECT_EQ(record.AddressBytes[6], 0);
  // The record still holds the 6-byte address from the call before, so the zeros expected here
  // also show that old bytes do not survive an address that is too long.
  pal_set_link_address(&record, mac, 20);
  EXPECT_EQ(record.NumAddressBytes, 8);
  for (uint8_t b : record.AddressBytes)
    EXPECT_EQ(b, 0);
  pal_set_link_address(&record, mac, 0);
  EXPECT_EQ(record.NumAddressBytes, 0);
}

// ----- netlink walks over hand-made blocks -----

struct Block {
  // Aligned for nlmsghdr because headers are written straight into the bytes. add() does not check
  // the 256-byte limit, so the messages of one block must fit in it.
  alignas(nlmsghdr) uint8_t bytes[256] = {};
  size_t used = 0;
  nlmsghdr* add(uint16_t type, uint32_t length) {
    auto* header = reinterpret_cast<nlmsghdr*>(bytes + used);
    header->nlmsg_type = type;
    header->nlmsg_len = length;
    // The cursor moves by at least a whole header, even when the stored length is 0, so the next
    // message never overlaps this one. A length of 20 moves it by 20, a length of 0 by 16.
    used += NLMSG_ALIGN(length < sizeof(nlmsghdr) ? sizeof(nlmsghdr) : length);
    return header;
  }
};

TEST(NetlinkWalk, DamagedLengthsEndTheWalk) {
  std::vector<uint16_t> seen;
  auto visit = [&](const nlmsghdr& message) { seen.push_back(message.nlmsg_type); };
  // Starts as true so that the first EXPECT_FALSE proves the walk itself writes the flag.
  bool failed = true;

  // The valid route message behind the zero length must not be seen: without a usable length there
  // is no way to tell where the next message starts. The walk returns true because it met neither
  // a done nor an error message.
  Block zero;  // a zero length would never advance
  zero.add(RTM_NEWLINK, NLMSG_LENGTH(4));
  zero.add(RTM_NEWLINK, 0);
  zero.add(RTM_NEWROUTE, NLMSG_LENGTH(4));
  EXPECT_TRUE(pal_walk_netlink_messages(zero.bytes, zero.used, visit, &failed));
  EXPECT_FALSE(failed);
  EXPECT_EQ(seen, std::vector<uint16_t>{RTM_NEWLINK});

  seen.clear();
  Block overlong;  // a length running past what was received
  overlong.add(RTM_NEWROUTE, NLMSG_LENGTH(4));
  // The length is overwritten after add() has moved the cursor, so used stays at 40 while the
  // second message, with 20 bytes left, claims 200.
  overlong.add(RTM_NEWROUTE, NLMSG_LENGTH(4))->nlmsg_len = 200;
  EXPECT_TRUE(pal_walk_netlink_messages(overlong.bytes, overlong.used, visit, &failed));
  EXPECT_EQ(seen.size(), 1u);

  seen.clear();
  // NLMSG_DONE ends the walk with false and without a failure; it is not passed to the visitor,
  // and neither is the message behind it.
  Block done;
  done.add(RTM_NEWROUTE, NLMSG_LENGTH(4));
  done.add(NLMSG_DONE, NLMSG_LENGTH(4));
  done.add(RTM_NEWROUTE, NLMSG_LENGTH(4));
  EXPECT_FALSE(pal_walk_netlink_messages(done.bytes, done.used, visit, &failed));
  EXPECT_FALSE(failed);
  EXPECT_EQ(seen.size(), 1u);

  Block error;
  nlmsghdr* report = error.add(NLMSG_ERROR, NLMSG_LENGTH(sizeof(nlmsgerr)));
  // The kernel reports errors as negative errno values; the walk is expected to turn the sign
  // round, so -EPERM here becomes EPERM in errno.
  static_cast<nlmsgerr*>(NLMSG_DATA(report))->error = -EPERM;
  errno = 0;
  EXPECT_FALSE(pal_walk_netlink_messages(error.bytes, error.used, visit, &failed));
  EXPECT_TRUE(failed);
  EXPECT_EQ(errno, EPERM);
}

TEST(NetlinkWalk, DamagedAttributeLengthsEndTheWalk) {
  alignas(rtattr) uint8_t bytes[64] = {};
  auto* first = reinterpret_cast<rtattr*>(bytes);
  first->rta_type = RTA_OIF;
  first->rta_len = RTA_LENGTH(4);
  // The first attribute is a 4-byte header plus 4 bytes of data, so the second starts at offset 8.
  // Its length of 0 is smaller than its own header and would never advance the walk.
  auto* second = reinterpret_cast<rtattr*>(bytes + RTA_ALIGN(first->rta_len));
  second->rta_type = RTA_GATEWAY;
  second->rta_len = 0;
  int visited = 0;
  pal_walk_route_attributes(first, sizeof bytes, [&](const rtattr&) { ++visited; });
  EXPECT_EQ(visited, 1);
  // 60 is less than the 64-byte buffer but more than the 56 bytes left at offset 8, so the check
  // has to use the remaining length, not the total.
  second->rta_len = 60;  // past the end
  visited = 0;
  pal_walk_route_attributes(first, sizeof bytes, [&](const rtattr&) { ++visited; });
  EXPECT_EQ(visited, 1);
}

// ----- live interfaces -----

struct Found {
  // Name and record are held by value, so an entry does not depend on the callback's pointers once
  // the callback has returned. IPv4 entries store a scope of 0, as their callback receives none.
  struct Address {
    std::string name;
    InterfaceAddressRecord record;
    uint32_t scope;
  };
  std::vector<Address> v4, v6;
  std::vector<std::pair<std::string, LinkAddressRecord>> links;
  std::vector<InterfaceAddressRecord> gateways;

  static void on_v4(void* context, const char* name, InterfaceAddressRecord* record) {
    static_cast<Found*>(context)->v4.push_back({name, *record, 0});
  }
  static void on_v6(void* context, const char* name, InterfaceAddressRecord* record, uint32_t* scope) {
    static_cast<Found*>(context)->v6.push_back({name, *record, *scope});
  }
  static void on_link(void* context, const char* name, LinkAddressRecord* record) {
    static_cast<Found*>(context)->links.push_back({name, *record});
  }
  static void on_gateway(void* context, InterfaceAddressRecord* record) {
    static_cast<Found*>(context)->gateways.push_back(*record);
  }

  // Returns the first IPv4 entry of that name, as a pointer into the vector: it is valid only
  // until another address is added.
  const Address* v4_of(const std::string& name) const {
    for (const Address& a : v4)
      if (a.name == name)
        return &a;
    return nullptr;
  }
  const LinkAddressRecord* link_of(const std::string& name) const {
    // The binding must stay a reference: the function returns the address of record, which would
    // dangle if the loop copied each pair.
    for (const auto& [linkName, record] : links)
      if (linkName == name)
        return &record;
    return nullptr;
  }
};

// A length of 4 selects IPv4; any other count is printed as IPv6 and reads 16 bytes.
std::string text_of(const InterfaceAddressRecord& record) {
  char text[INET6_ADDRSTRLEN];
  inet_ntop(record.NumAddressBytes == 4 ? AF_INET : AF_INET6, record.AddressBytes, text, sizeof text);
  return text;
}

TEST(Interfaces, LoopbackIsEnumeratedAndNamedByIndex) {
  Found found;
  ASSERT_EQ(SystemNative_EnumerateInterfaceAddresses(&found, Found::on_v4, Found::on_v6, Found::on_link), 0);
  const Found::Address* lo = found.v4_of("lo");
  ASSERT_NE(lo, nullptr);
  EXPECT_EQ(text_of(lo->record), "127.0.0.1");
  EXPECT_EQ(lo->record.PrefixLength, 8);
  EXPECT_EQ(lo->record.InterfaceIndex, static_cast<int32_t>(if_nametoindex("lo")));
  const LinkAddressRecord* link = found.link_of("lo");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->HardwareType, 24);
  // Callbacks left out skip their kind.
  ASSERT_EQ(SystemNative_EnumerateInterfaceAddresses(nullptr, nullptr, nullptr, nullptr), 0);

  // A leading percent sign is ignored, so "%lo" and "lo" give the same index. 0 means not found,
  // which is why "lo" is also checked against 0: two failed lookups would compare equal.
  EXPECT_EQ(SystemNative_InterfaceNameToIndex("%lo"), SystemNative_InterfaceNameToIndex("lo"));
  EXPECT_NE(SystemNative_InterfaceNameToIndex("lo"), 0u);
  EXPECT_EQ(SystemNative_InterfaceNameToIndex("no-such-if0"), 0u);
  EXPECT_EQ(SystemNative_InterfaceNameToIndex(nullptr), 0u);
}

TEST(Interfaces, LoopbackStatisticsAndUnknownNames) {
  InterfaceStatsRecord stats;
  // The pattern is compared again after the failed call, to show that an unknown name leaves the
  // caller's record unwritten.
  memset(&stats, 0x5A, sizeof stats);
  InterfaceStatsRecord untouched = stats;
  EXPECT_EQ(SystemNative_GetNativeIPInterfaceStatistics("no-such-if0", &stats), -1);
  EXPECT_EQ(memcmp(&stats, &untouched, sizeof stats), 0);
  ASSERT_EQ(SystemNative_GetNativeIPInterfaceStatistics("lo", &stats), 0);
  EXPECT_EQ(stats.Mtu, 65536u);
  EXPECT_TRUE(stats.Flags & PAL_INTERFACE_UP);
  EXPECT_TRUE(stats.Flags & PAL_INTERFACE_HAS_LINK);
}

// Runs the body on a thread of its own inside a new network namespace
// (namespaces belong to threads), after the setup commands, which the thread
// runs there too. Returns an empty string, or why the namespace is missing.
std::string in_network_namespace(const std::vector<std::string>& setup, const std::function<void()>& body) {
  std::string unavailable;
  std::thread thread([&] {
    // unshare moves only the calling thread, so the other tests stay in the host's namespace. The
    // shells started by system() below are children of this thread and inherit the new one.
    if (unshare(CLONE_NEWNET) != 0) {
      unavailable = std::string("no network namespace: ") + strerror(errno);
      return;
    }
    for (const std::string& command : setup) {
      if (system((command + " >/dev/null 2>&1").c_str()) != 0) {
        unavailable = "namespace set-up failed: " + command;
        return;
      }
    }
    body();
  });
  // The join comes before unavailable is read, so the string is never used by both threads at
  // once.
  thread.join();
  return unavailable;
}

// The order matters: the pair must exist before it is configured, and v0 needs to be up with an
// address in the gateway's subnet before a default route is accepted. v1 is brought up because a
// veth end has a link only while its peer is up. "nodad" skips duplicate address detection, so the
// IPv6 address is usable at once.
const std::vector<std::string> kVethSetup = {
    "ip link add v0 type veth peer name v1",
    "ip link set lo up",
    "ip link set v0 up",
    "ip link set v1 up",
    "ip addr add 198.51.100.2/24 dev v0",
    "ip -6 addr add 2001:db8::2/64 dev v0 nodad",
    "ip route add default via 198.51.100.1 dev v0",
    "ip -6 route add default via 2001:db8::1 dev v0",
};

TEST(Interfaces, GatewaysAddressesAndStatisticsInANamespace) {
  std::string why = in_network_namespace(kVethSetup, [] {
    // Indexes are looked up inside the body because they belong to this thread's namespace.
    int32_t v0 = static_cast<int32_t>(if_nametoindex("v0"));
    int32_t v1 = static_cast<int32_t>(if_nametoindex("v1"));
    ASSERT_GT(v0, 0);

    Found all;
    // An index of -1 asks for all interfaces. The namespace has exactly one IPv4 and one IPv6
    // default route, both through v0, so the count can be exact; their order is left open.
    ASSERT_EQ(SystemNative_EnumerateGatewayAddressesForInterface(&all, -1, Found::on_gateway), 0);
    ASSERT_EQ(all.gateways.size(), 2u);
    std::vector<std::string> texts;
    for (const InterfaceAddressRecord& gateway : all.gateways) {
      EXPECT_EQ(gateway.InterfaceIndex, v0);
      texts.push_back(text_of(gateway));
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "198.51.100.1"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "2001:db8::1"), texts.end());
    Found one, other;
    ASSERT_EQ(SystemNative_EnumerateGatewayAddressesForInterface(&one, v0, Found::on_gateway), 0);
    EXPECT_EQ(one.gateways.size(), 2u);
    ASSERT_EQ(SystemNative_EnumerateGatewayAddressesForInterface(&other, v1, Found::on_gateway), 0);
    EXPECT_TRUE(other.gateways.empty());

    Found addresses;
    ASSERT_EQ(SystemNative_EnumerateInterfaceAddresses(&addresses, Found::on_v4, Found::on_v6, Found::on_link), 0);
    const Found::Address* address = addresses.v4_of("v0");
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(text_of(address->record), "198.51.100.2");
    EXPECT_EQ(address->record.PrefixLength, 24);
    bool sawV6 = false;
    // The kernel may give v0 a link-local IPv6 address as well, so the loop looks for the
    // configured address instead of expecting a single entry.
    for (const Found::Address& a : addresses.v6)
      if (a.name == "v0" && text_of(a.record) == "2001:db8::2") {
        sawV6 = true;
        EXPECT_EQ(a.record.PrefixLength, 64);
        EXPECT_EQ(a.record.InterfaceIndex, v0);
      }
    EXPECT_TRUE(sawV6);
    const LinkAddressRecord* link = addresses.link_of("v0");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->HardwareType, 6);
    EXPECT_EQ(link->NumAddressBytes, 6);

    InterfaceStatsRecord before{}, after{};
    ASSERT_EQ(SystemNative_GetNativeIPInterfaceStatistics("v0", &before), 0);
    EXPECT_EQ(before.Flags, PAL_INTERFACE_UP | PAL_INTERFACE_HAS_LINK | PAL_INTERFACE_MULTICAST);
    EXPECT_EQ(before.Mtu, 1500u);
    int udp = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int on = 1;
    setsockopt(udp, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(9);
    inet_pton(AF_INET, "198.51.100.255", &to.sin_addr);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(sendto(udp, "ping", 4, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 4);
    close(udp);
    ASSERT_EQ(SystemNative_GetNativeIPInterfaceStatistics("v0", &after), 0);
    // Lower bounds, not equality: the kernel may send packets of its own on the link between the
    // two readings.
    EXPECT_GE(after.OutPackets, before.OutPackets + 3);
    EXPECT_GT(after.OutBytes, before.OutBytes);
    // What leaves v0 arrives at its peer v1, so the three datagrams must appear there as received
    // packets.
    InterfaceStatsRecord peer{};
    ASSERT_EQ(SystemNative_GetNativeIPInterfaceStatistics("v1", &peer), 0);
    EXPECT_GE(peer.InPackets, 3u);
  });
  // The skip stands here because GTEST_SKIP returns from the function it is in. A failed assertion
  // in the body leaves why empty, so it counts as a failure, not as a skip.
  if (!why.empty())
    GTEST_SKIP() << why;
}

}  // namespace
