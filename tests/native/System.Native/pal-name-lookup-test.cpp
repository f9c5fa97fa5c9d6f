// Name lookup without DNS traffic: "localhost" (answered from the hosts file),
// numeric reverse lookup, and the merge of resolver results with interface
// addresses over fixed lists.
#include "native/libs/System.Native/pal-name-lookup.h"

#include <arpa/inet.h>
#include <errno.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "native/libs/System.Native/pal-networking.h"

namespace {

// Tests name lookup from the resolver's codes up to whole host entries. The lookups use only
// "localhost", numeric addresses and the host's own name. The merge test instead feeds
// pal_fill_host_entry hand-linked addrinfo and ifaddrs lists, whose socket addresses live in an
// AddressFixture that must outlast the call. Entries that were filled with addresses are given
// back through SystemNative_FreeHostEntry before the record is used again.
TEST(NameLookup, ResolverResultsMapToLookupCodes) {
  EXPECT_EQ(pal_lookup_result_from_host(0), PAL_LOOKUP_SUCCESS);
  EXPECT_EQ(pal_lookup_result_from_host(EAI_AGAIN), PAL_EAI_AGAIN);
  EXPECT_EQ(pal_lookup_result_from_host(EAI_BADFLAGS), PAL_EAI_BADFLAGS);
  EXPECT_EQ(pal_lookup_result_from_host(EAI_FAIL), PAL_EAI_FAIL);
  EXPECT_EQ(pal_lookup_result_from_host(EAI_FAMILY), PAL_EAI_FAMILY);
  EXPECT_EQ(pal_lookup_result_from_host(EAI_MEMORY), PAL_EAI_MEMORY);
  EXPECT_EQ(pal_lookup_result_from_host(EAI_NONAME), PAL_EAI_NONAME);
  EXPECT_EQ(pal_lookup_result_from_host(EAI_NODATA), PAL_EAI_NONAME);
  EXPECT_EQ(pal_lookup_result_from_host(EAI_SYSTEM), PAL_EAI_UNKNOWN);
  EXPECT_EQ(pal_lookup_result_from_host(EAI_SERVICE), PAL_EAI_UNKNOWN);
}

TEST(NameLookup, LocalhostFromTheHostsFile) {
  HostEntryRecord entry{};
  EXPECT_EQ(SystemNative_GetHostEntryForName(nullptr, PAL_AF_INET, &entry), PAL_EAI_BADARG);
  // 7 is not an accepted address family, and it is reported as a family error, unlike the null
  // name above, which is a bad argument.
  EXPECT_EQ(SystemNative_GetHostEntryForName(reinterpret_cast<const uint8_t*>("localhost"), 7, &entry),
            PAL_EAI_FAMILY);
  ASSERT_EQ(SystemNative_GetHostEntryForName(reinterpret_cast<const uint8_t*>("localhost"), PAL_AF_INET, &entry),
            PAL_LOOKUP_SUCCESS);
  ASSERT_GT(entry.IPAddressCount, 0);
  ASSERT_NE(entry.CanonicalName, nullptr);
  EXPECT_EQ(entry.Aliases, nullptr);
  EXPECT_EQ(entry.IPAddressList[0].IsIPv6, 0u);
  const uint8_t loopback[] = {127, 0, 0, 1};
  EXPECT_EQ(memcmp(entry.IPAddressList[0].Address, loopback, 4), 0);
  // Freeing also resets the record: both pointers become null and the count 0. A null record is
  // accepted too, as the last call shows.
  SystemNative_FreeHostEntry(&entry);
  EXPECT_EQ(entry.CanonicalName, nullptr);
  EXPECT_EQ(entry.IPAddressList, nullptr);
  EXPECT_EQ(entry.IPAddressCount, 0);
  SystemNative_FreeHostEntry(nullptr);
}

TEST(NameLookup, NumericReverseLookup) {
  const uint8_t v4[] = {127, 0, 0, 1};
  char host[64] = {};
  ASSERT_EQ(SystemNative_GetNameInfo(v4, 4, 0, reinterpret_cast<uint8_t*>(host), sizeof host, nullptr, 0,
                                     PAL_NI_NUMERICHOST),
            PAL_LOOKUP_SUCCESS);
  EXPECT_STREQ(host, "127.0.0.1");
  uint8_t v6[16] = {};
  v6[15] = 1;
  // The third argument selects the family: 0 with 4 bytes above, 1 with 16 bytes here.
  ASSERT_EQ(SystemNative_GetNameInfo(v6, 16, 1, reinterpret_cast<uint8_t*>(host), sizeof host, nullptr, 0,
                                     PAL_NI_NUMERICHOST),
            PAL_LOOKUP_SUCCESS);
  EXPECT_STREQ(host, "::1");
}

// An address longer than its family's field is a bad argument, not the
// unspecified address.
TEST(NameLookup, OverlongAddressIsABadArgument) {
  // Each overlong case is one byte past its field: 5 for IPv4's 4 and 17 for IPv6's 16. The array
  // has 17 bytes, so the lengths passed never exceed the real storage.
  uint8_t address[17] = {1, 2, 3, 4, 5};
  // The text is checked after all three calls, to show that a rejected address leaves the output
  // buffer alone.
  char host[64] = "untouched";
  EXPECT_EQ(SystemNative_GetNameInfo(address, 5, 0, reinterpret_cast<uint8_t*>(host), sizeof host, nullptr, 0,
                                     PAL_NI_NUMERICHOST),
            PAL_EAI_BADARG);
  EXPECT_EQ(SystemNative_GetNameInfo(address, 17, 1, reinterpret_cast<uint8_t*>(host), sizeof host, nullptr, 0,
                                     PAL_NI_NUMERICHOST),
            PAL_EAI_BADARG);
  EXPECT_EQ(SystemNative_GetNameInfo(address, -1, 0, reinterpret_cast<uint8_t*>(host), sizeof host, nullptr, 0,
                                     PAL_NI_NUMERICHOST),
            PAL_EAI_BADARG);
  EXPECT_STREQ(host, "untouched");
}

// A host name cut to the buffer still ends in a terminator.
TEST(NameLookup, HostNameIsAlwaysTerminated) {
  char full[256] = {};
  ASSERT_EQ(SystemNative_GetHostName(full, sizeof full), 0);
  size_t length = strlen(full);
  ASSERT_GT(length, 1u);
  char cut[8];
  // With every byte set to 'x', the terminator checked below can only come from the call.
  memset(cut, 'x', sizeof cut);
  // The size is at most the name's length, so name and terminator never fit together. A
  // 5-character name gets 5 bytes, 4 characters and the terminator; an 11-character name gets 8
  // bytes, 7 characters and the terminator.
  int32_t size = static_cast<int32_t>(length < sizeof cut ? length : sizeof cut);
  SystemNative_GetHostName(cut, size);
  EXPECT_EQ(cut[size - 1], '\0');
  EXPECT_EQ(strncmp(cut, full, static_cast<size_t>(size - 1)), 0);
  errno = 0;
  EXPECT_EQ(SystemNative_GetHostName(cut, -1), -1);
  EXPECT_EQ(errno, EINVAL);
  char domain[256];
  EXPECT_EQ(SystemNative_GetDomainName(domain, sizeof domain), 0);
}

// ----- the merge with this host's interfaces, over fixed lists -----

struct AddressFixture {
  std::vector<sockaddr_in6> v6;
  std::vector<sockaddr_in> v4;
  // ipv4() and ipv6() hand out pointers to vector elements, so the vectors must not reallocate.
  // The reserve allows 8 addresses of each family; a ninth could leave the earlier pointers
  // dangling.
  AddressFixture() {
    v6.reserve(8);
    v4.reserve(8);
  }
  sockaddr* ipv4(const char* text) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, text, &address.sin_addr);
    v4.push_back(address);
    return reinterpret_cast<sockaddr*>(&v4.back());
  }
  sockaddr* ipv6(const char* text, uint32_t scope = 0) {
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_scope_id = scope;
    inet_pton(AF_INET6, text, &address.sin6_addr);
    v6.push_back(address);
    return reinterpret_cast<sockaddr*>(&v6.back());
  }
};

std::string text_of(const IpAddressRecord& record) {
  char text[INET6_ADDRSTRLEN];
  inet_ntop(record.IsIPv6 ? AF_INET6 : AF_INET, record.Address, text, sizeof text);
  return text;
}

// One Ethernet interface with an IPv4 address, and the loopback interface
// with IPv4 and IPv6 addresses: the resolver's results come first, then the
// Ethernet address and loopback's IPv6 address, never 127.0.0.1.
TEST(NameLookup, OwnNameAddsInterfaceAddressesWithoutRedundantLoopback) {
  AddressFixture addresses;
  char canonical[] = "vm.example";
  addrinfo second{};
  second.ai_addr = addresses.ipv6("2001:db8::5", 3);
  addrinfo first{};
  first.ai_addr = addresses.ipv4("192.0.2.5");
  first.ai_canonname = canonical;
  first.ai_next = &second;

  char lo[] = "lo", eth[] = "eth0";
  // The entries are filled from the tail to the head, each pointing to the one before. The walk
  // therefore sees noAddress, down, loop4, loop6, ether. The first is passed over for its null
  // address and the second because IFF_UP is not set.
  ifaddrs down{}, loop6{}, loop4{}, ether{}, noAddress{};
  ether = {nullptr, eth, IFF_UP, addresses.ipv4("198.51.100.7"), nullptr, {}, nullptr};
  loop6 = {&ether, lo, IFF_UP | IFF_LOOPBACK, addresses.ipv6("::1"), nullptr, {}, nullptr};
  loop4 = {&loop6, lo, IFF_UP | IFF_LOOPBACK, addresses.ipv4("127.0.0.1"), nullptr, {}, nullptr};
  down = {&loop4, eth, 0, addresses.ipv4("203.0.113.9"), nullptr, {}, nullptr};
  noAddress = {&down, eth, IFF_UP, nullptr, nullptr, {}, nullptr};

  HostEntryRecord entry{};
  ASSERT_EQ(pal_fill_host_entry(&first, &noAddress, &entry), PAL_LOOKUP_SUCCESS);
  ASSERT_STREQ(entry.CanonicalName, "vm.example");
  ASSERT_EQ(entry.IPAddressCount, 4);
  EXPECT_EQ(text_of(entry.IPAddressList[0]), "192.0.2.5");
  EXPECT_EQ(text_of(entry.IPAddressList[1]), "2001:db8::5");
  EXPECT_EQ(entry.IPAddressList[1].ScopeId, 3u);
  EXPECT_EQ(entry.IPAddressList[1].IsIPv6, 1u);
  EXPECT_EQ(text_of(entry.IPAddressList[2]), "::1");
  EXPECT_EQ(text_of(entry.IPAddressList[3]), "198.51.100.7");
  SystemNative_FreeHostEntry(&entry);

  // Without the Ethernet address, loopback is all there is and stays.
  loop6.ifa_next = nullptr;
  // Starting at loop4 leaves out the two unusable entries, and the cut after loop6 leaves out
  // ether. With no resolver result there is no canonical name either, and the call still succeeds.
  ASSERT_EQ(pal_fill_host_entry(nullptr, &loop4, &entry), PAL_LOOKUP_SUCCESS);
  ASSERT_EQ(entry.IPAddressCount, 2);
  EXPECT_EQ(entry.CanonicalName, nullptr);
  EXPECT_EQ(text_of(entry.IPAddressList[0]), "127.0.0.1");
  EXPECT_EQ(text_of(entry.IPAddressList[1]), "::1");
  SystemNative_FreeHostEntry(&entry);

  // Two empty lists are a success with no addresses, not an error. The list pointer is null then,
  // so nothing is freed afterwards.
  ASSERT_EQ(pal_fill_host_entry(nullptr, nullptr, &entry), PAL_LOOKUP_SUCCESS);
  EXPECT_EQ(entry.IPAddressCount, 0);
  EXPECT_EQ(entry.IPAddressList, nullptr);
}

}  // namespace
