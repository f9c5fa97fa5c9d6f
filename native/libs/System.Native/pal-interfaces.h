// The network-interface entry points of "libSystem.Native": interface
// addresses (IPv4, IPv6, link layer), default gateways, per-interface
// statistics and name-to-index translation. They return 0 or -1 (errno set
// where a system call failed) and report items through the caller's
// callbacks, synchronously, on the calling thread.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <functional>

#include "native/libs/Common/pal-export.h"
#include "native/libs/Common/pal-records.h"

struct nlmsghdr;
struct rtattr;
struct sockaddr;

typedef void (*IPv4AddressFound)(void* context, const char* interfaceName, InterfaceAddressRecord* address);
typedef void (*IPv6AddressFound)(void* context, const char* interfaceName, InterfaceAddressRecord* address,
                                 uint32_t* scopeId);
typedef void (*LinkLayerAddressFound)(void* context, const char* interfaceName, LinkAddressRecord* address);
typedef void (*GatewayAddressFound)(void* context, InterfaceAddressRecord* address);

// Statistics flags.
enum : uint64_t {
  PAL_INTERFACE_UP = 0x1,
  PAL_INTERFACE_MULTICAST = 0x2,
  PAL_INTERFACE_HAS_LINK = 0x4,
  PAL_INTERFACE_LINK_ERROR = 0x8,
};

PALEXPORT int32_t SystemNative_EnumerateInterfaceAddresses(void* context, IPv4AddressFound onIPv4Found,
                                                           IPv6AddressFound onIPv6Found,
                                                           LinkLayerAddressFound onLinkLayerFound);
PALEXPORT int32_t SystemNative_EnumerateGatewayAddressesForInterface(void* context, int32_t interfaceIndex,
                                                                     GatewayAddressFound onGatewayFound);
PALEXPORT int32_t SystemNative_GetNativeIPInterfaceStatistics(const char* interfaceName,
                                                              InterfaceStatsRecord* statistics);
PALEXPORT uint32_t SystemNative_InterfaceNameToIndex(const char* interfaceName);

// Prefix lengths from a netmask (null when the interface has none): an IPv4
// mask without bits counts as 32, an IPv6 one as 0.
uint8_t pal_ipv4_prefix_length(const sockaddr* netmask);
uint8_t pal_ipv6_prefix_length(const sockaddr* netmask);

// The managed side's hardware type for a link-layer (ARPHRD_*) type.
uint16_t pal_hardware_type(uint16_t linkType, bool wireless);

// A link-layer address into the record's 8-byte field: copied when it fits,
// left zero when longer; the count never exceeds the field.
void pal_set_link_address(LinkAddressRecord* record, const uint8_t* address, size_t length);

// Visits the netlink messages of one received block in order; a message whose
// length is too small or runs past the block ends the walk. Returns false
// when the block held the end of a dump (NLMSG_DONE) or an error report
// (errno set from it), true when more messages are to come.
bool pal_walk_netlink_messages(const void* block, size_t length, const std::function<void(const nlmsghdr&)>& visit,
                               bool* failed);

// Visits the attributes that follow a message's fixed header; an attribute
// whose length is too small or runs past the rest ends the walk.
void pal_walk_route_attributes(const rtattr* first, size_t length, const std::function<void(const rtattr&)>& visit);
