// Host-name resolution, reverse lookup and the host and domain names.
//
// Resolving this host's own name also lists its interface addresses, so that
// a lookup of the machine's name finds every address it answers on; loopback
// addresses are dropped for a family that has a real address as well. The
// list built from the resolver and the interfaces is a separate function so
// that it can be checked on fixed lists.
#include "native/libs/System.Native/pal-name-lookup.h"

#include <errno.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include "native/libs/System.Native/pal-networking.h"

namespace {

// A null address is tested before its family is read, because an interface entry may carry no
// address at all. Both passes of pal_fill_host_entry use this same test, which keeps their counts
// in step.
bool is_ip_family(const sockaddr* address) {
  return address != nullptr && (address->sa_family == AF_INET || address->sa_family == AF_INET6);
}

// An interface that is down contributes nothing, and neither does an entry of another family, such
// as the link-layer one Linux lists for a network card.
bool counts_as_interface_address(const ifaddrs* entry) {
  return (entry->ifa_flags & IFF_UP) && is_ip_family(entry->ifa_addr);
}

// The caller must pass an IPv4 or IPv6 address, because whatever is not AF_INET6 is read as
// sockaddr_in. Starting from a zeroed record leaves IsIPv6 and ScopeId at 0 for IPv4, with the
// bytes after the four address bytes zero as well.
IpAddressRecord record_from(const sockaddr* address) {
  IpAddressRecord record{};
  if (address->sa_family == AF_INET6) {
    sockaddr_in6 v6;
    // Copying into a local structure avoids reading the generic sockaddr pointer as another type.
    memcpy(&v6, address, sizeof v6);
    memcpy(record.Address, &v6.sin6_addr, sizeof v6.sin6_addr);
    record.IsIPv6 = 1;
    record.ScopeId = v6.sin6_scope_id;
  } else {
    sockaddr_in v4;
    memcpy(&v4, address, sizeof v4);
    memcpy(record.Address, &v4.sin_addr, sizeof v4.sin_addr);
  }
  return record;
}

// Freeing a null pointer does nothing, so a partly filled record is accepted. Clearing the
// pointers and the count afterwards makes a second call on the same record harmless.
void empty_host_entry(HostEntryRecord* entry) {
  free(entry->CanonicalName);
  free(entry->IPAddressList);
  entry->CanonicalName = nullptr;
  entry->IPAddressList = nullptr;
  entry->IPAddressCount = 0;
}

// The host name, always terminated: a name cut to the buffer has no
// terminator of its own.
int host_name(char* name, size_t size) {
  int result = gethostname(name, size);
  // With a size of 0 there is no last byte, and size - 1 would wrap round to a huge index.
  if (size > 0)
    name[size - 1] = '\0';
  return result;
}

}  // namespace

// Several host codes share one result: EAI_NONAME and EAI_NODATA both become PAL_EAI_NONAME. A
// code without a case, such as EAI_SYSTEM, becomes PAL_EAI_UNKNOWN, and its errno is not passed
// on.
int32_t pal_lookup_result_from_host(int hostResult) {
  switch (hostResult) {
    case 0: return PAL_LOOKUP_SUCCESS;
    case EAI_AGAIN: return PAL_EAI_AGAIN;
    case EAI_BADFLAGS: return PAL_EAI_BADFLAGS;
    case EAI_FAIL: return PAL_EAI_FAIL;
    case EAI_FAMILY: return PAL_EAI_FAMILY;
    case EAI_MEMORY: return PAL_EAI_MEMORY;
    case EAI_NONAME:
    case EAI_NODATA: return PAL_EAI_NONAME;
    default: return PAL_EAI_UNKNOWN;
  }
}

// Works in two passes, one to count addresses and allocate the list, one to fill it. Both lists
// are only read, and strings and addresses are copied, so the caller may free the lists
// afterwards.
int32_t pal_fill_host_entry(const addrinfo* results, const ifaddrs* interfaces, HostEntryRecord* entry) {
  *entry = HostEntryRecord{};
  int32_t count = 0;
  for (const addrinfo* result = results; result != nullptr; result = result->ai_next) {
    // The first canonical name found wins. If copying it fails, nothing else has been allocated
    // yet, so the record is still empty on that return.
    if (entry->CanonicalName == nullptr && result->ai_canonname != nullptr) {
      entry->CanonicalName = strdup(result->ai_canonname);
      if (entry->CanonicalName == nullptr)
        return PAL_EAI_MEMORY;
    }
    if (is_ip_family(result->ai_addr))
      ++count;
  }

  // Whether every up address of a family is a loopback address.
  bool onlyLoopback4 = true, onlyLoopback6 = true;
  // Loopback addresses are counted here too, as it is not yet known whether they will be dropped.
  // The count is therefore an upper bound that sizes the list.
  for (const ifaddrs* entryIf = interfaces; entryIf != nullptr; entryIf = entryIf->ifa_next) {
    if (!counts_as_interface_address(entryIf))
      continue;
    ++count;
    // One non-loopback address clears the flag of its own family and leaves the other family's
    // flag as it was.
    if (!(entryIf->ifa_flags & IFF_LOOPBACK))
      (entryIf->ifa_addr->sa_family == AF_INET ? onlyLoopback4 : onlyLoopback6) = false;
  }
  // Finding no address is still a success: the list stays null with a count of 0, while a
  // canonical name may be set.
  if (count == 0)
    return PAL_LOOKUP_SUCCESS;

  entry->IPAddressList = static_cast<IpAddressRecord*>(calloc(static_cast<size_t>(count), sizeof(IpAddressRecord)));
  if (entry->IPAddressList == nullptr) {
    empty_host_entry(entry);
    return PAL_EAI_MEMORY;
  }
  int32_t written = 0;
  for (const addrinfo* result = results; result != nullptr; result = result->ai_next)
    if (is_ip_family(result->ai_addr))
      entry->IPAddressList[written++] = record_from(result->ai_addr);
  for (const ifaddrs* entryIf = interfaces; entryIf != nullptr; entryIf = entryIf->ifa_next) {
    if (!counts_as_interface_address(entryIf))
      continue;
    bool onlyLoopback = entryIf->ifa_addr->sa_family == AF_INET ? onlyLoopback4 : onlyLoopback6;
    // With one resolver result, an IPv4 loopback and one other IPv4 interface address, count
    // starts at 3. The loopback is skipped here, count falls to 2, and two records are written
    // into a list with room for three.
    if ((entryIf->ifa_flags & IFF_LOOPBACK) && !onlyLoopback) {
      --count;
      continue;
    }
    entry->IPAddressList[written++] = record_from(entryIf->ifa_addr);
  }
  entry->IPAddressCount = count;
  return PAL_LOOKUP_SUCCESS;
}

PALEXPORT int32_t SystemNative_GetHostEntryForName(const uint8_t* address, int32_t addressFamily,
                                                   HostEntryRecord* entry) {
  if (address == nullptr || entry == nullptr)
    return PAL_EAI_BADARG;
  int family;
  // The family is checked before the resolver runs. This return and the other early ones leave the
  // record untouched, so its contents mean something only once pal_fill_host_entry has run.
  if (!pal_try_host_address_family(addressFamily, &family))
    return PAL_EAI_FAMILY;
  const char* name = reinterpret_cast<const char*>(address);

  addrinfo hints{};
  hints.ai_family = family;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* results = nullptr;
  int result = getaddrinfo(name, nullptr, &hints, &results);
  if (result != 0)
    return pal_lookup_result_from_host(result);

  ifaddrs* interfaces = nullptr;
  char hostName[256];
  // The conditions run left to right, so getifaddrs is called only when the name equals this
  // host's name, ignoring case. For other names interfaces stays null and the resolver's results
  // stand alone.
  if (host_name(hostName, 255) == 0 && strcasecmp(hostName, name) == 0 && getifaddrs(&interfaces) != 0)
    interfaces = nullptr;  // the interface list is an addition; without it the resolver's answer stands

  int32_t code = pal_fill_host_entry(results, interfaces, entry);
  if (interfaces != nullptr)
    freeifaddrs(interfaces);
  freeaddrinfo(results);
  return code;
}

PALEXPORT void SystemNative_FreeHostEntry(HostEntryRecord* entry) {
  if (entry != nullptr)
    empty_host_entry(entry);
}

// An address longer than its family's field is refused rather than resolved
// as the unspecified address.
PALEXPORT int32_t SystemNative_GetNameInfo(const uint8_t* address, int32_t addressLength, int8_t isIPv6,
                                           uint8_t* host, int32_t hostLength, uint8_t* service,
                                           int32_t serviceLength, int32_t flags) {
  sockaddr_storage storage{};
  socklen_t storageLength;
  void* field;
  size_t fieldSize;
  // The family decides which field receives the raw bytes and how large they may be, so this
  // choice has to come before the length check below.
  if (isIPv6) {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    v6->sin6_family = AF_INET6;
    field = &v6->sin6_addr;
    fieldSize = sizeof v6->sin6_addr;
    storageLength = sizeof *v6;
  } else {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    v4->sin_family = AF_INET;
    field = &v4->sin_addr;
    fieldSize = sizeof v4->sin_addr;
    storageLength = sizeof *v4;
  }
  if (address == nullptr || addressLength < 0 || static_cast<size_t>(addressLength) > fieldSize || hostLength < 0 ||
      serviceLength < 0)
    return PAL_EAI_BADARG;
  memcpy(field, address, static_cast<size_t>(addressLength));
  // The two known flags are translated one by one; other bits in flags are ignored rather than
  // refused.
  int hostFlags = ((flags & PAL_NI_NAMEREQD) ? NI_NAMEREQD : 0) | ((flags & PAL_NI_NUMERICHOST) ? NI_NUMERICHOST : 0);
  int result = getnameinfo(reinterpret_cast<sockaddr*>(&storage), storageLength, reinterpret_cast<char*>(host),
                           static_cast<socklen_t>(hostLength), reinterpret_cast<char*>(service),
                           static_cast<socklen_t>(serviceLength), hostFlags);
  return pal_lookup_result_from_host(result);
}

PALEXPORT int32_t SystemNative_GetHostName(char* name, int32_t nameLength) {
  // A negative length would turn into a huge size_t in the cast below, so it is refused first,
  // with errno set as a failing system call would do.
  if (nameLength < 0) {
    errno = EINVAL;
    return -1;
  }
  return host_name(name, static_cast<size_t>(nameLength));
}

PALEXPORT int32_t SystemNative_GetDomainName(char* name, int32_t nameLength) {
  if (nameLength < 0) {
    errno = EINVAL;
    return -1;
  }
  return getdomainname(name, static_cast<size_t>(nameLength));
}
