// The name-lookup entry points of "libSystem.Native": host resolution merged
// with this host's own interface addresses, reverse lookup, and the host and
// domain names. Resolution returns codes of its own (PalLookupResult).
#pragma once

#include <stdint.h>

#include "native/libs/Common/pal-export.h"
#include "native/libs/Common/pal-records.h"

struct addrinfo;
struct ifaddrs;

enum PalLookupResult : int32_t {
  PAL_LOOKUP_SUCCESS = 0,
  PAL_EAI_AGAIN = 1,
  PAL_EAI_BADFLAGS = 2,
  PAL_EAI_FAIL = 3,
  PAL_EAI_FAMILY = 4,
  PAL_EAI_NONAME = 5,
  PAL_EAI_BADARG = 6,
  PAL_EAI_MEMORY = 8,
  PAL_EAI_UNKNOWN = -1,
};

// Flags of SystemNative_GetNameInfo.
enum : int32_t { PAL_NI_NAMEREQD = 0x1, PAL_NI_NUMERICHOST = 0x2 };

PALEXPORT int32_t SystemNative_GetHostEntryForName(const uint8_t* address, int32_t addressFamily,
                                                   HostEntryRecord* entry);
PALEXPORT void SystemNative_FreeHostEntry(HostEntryRecord* entry);
PALEXPORT int32_t SystemNative_GetNameInfo(const uint8_t* address, int32_t addressLength, int8_t isIPv6,
                                           uint8_t* host, int32_t hostLength, uint8_t* service,
                                           int32_t serviceLength, int32_t flags);
PALEXPORT int32_t SystemNative_GetHostName(char* name, int32_t nameLength);
PALEXPORT int32_t SystemNative_GetDomainName(char* name, int32_t nameLength);

// A getaddrinfo or getnameinfo result as a lookup code.
int32_t pal_lookup_result_from_host(int hostResult);

// Fills the record from the resolver's results followed by the interface
// addresses (null when the name is not this host's): every up IPv4 or IPv6
// interface address, except a family's loopback addresses when that family
// also has a non-loopback one. Returns 0, or PAL_EAI_MEMORY with the record
// emptied.
int32_t pal_fill_host_entry(const addrinfo* results, const ifaddrs* interfaces, HostEntryRecord* entry);
