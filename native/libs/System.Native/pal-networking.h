// The socket entry points of "libSystem.Native": socket-address accessors,
// socket creation and the calls on a socket, data transfer, and socket
// options. All return a PAL code (0 on success) and deliver results through
// out-parameters. Sockets cross as 64-bit values whose low 32 bits are the
// descriptor; addresses stay in the host's own socket-address layout.
#pragma once

#include <stdint.h>

#include "native/libs/Common/pal-export.h"
#include "native/libs/Common/pal-records.h"

// Address families as the managed side numbers them.
enum PalAddressFamily : int32_t {
  PAL_AF_UNSPEC = 0,
  PAL_AF_UNIX = 1,
  PAL_AF_INET = 2,
  PAL_AF_INET6 = 23,
};

// Socket flags as the managed side numbers them.
enum PalSocketFlags : int32_t {
  PAL_MSG_OOB = 0x1,
  PAL_MSG_PEEK = 0x2,
  PAL_MSG_DONTROUTE = 0x4,
  PAL_MSG_TRUNC = 0x100,
  PAL_MSG_CTRUNC = 0x200,
};

// Option levels as the managed side numbers them.
enum PalSocketOptionLevel : int32_t {
  PAL_SOL_SOCKET = 0xFFFF,
  PAL_SOL_IP = 0,
  PAL_SOL_TCP = 6,
  PAL_SOL_UDP = 17,
  PAL_SOL_IPV6 = 41,
};

// Socket-level option names with a meaning of their own.
enum : int32_t {
  PAL_SO_ACCEPTCONN = 2,
  PAL_SO_REUSEADDR = 4,
  PAL_SO_EXCLUSIVEADDRUSE = -5,
  PAL_SO_TYPE = 0x1008,
};

// Multicast option selectors.
enum : int32_t { PAL_MULTICAST_ADD = 0, PAL_MULTICAST_DROP = 1, PAL_MULTICAST_IF = 2 };

// Address accessors.
PALEXPORT int32_t SystemNative_GetSocketAddressSizes(int32_t* ipv4SocketAddressSize, int32_t* ipv6SocketAddressSize,
                                                     int32_t* udsSocketAddressSize, int32_t* maxSocketAddressSize);
PALEXPORT void SystemNative_GetDomainSocketSizes(int32_t* pathOffset, int32_t* pathSize, int32_t* addressSize);
PALEXPORT int32_t SystemNative_GetMaximumAddressSize(void);
PALEXPORT int32_t SystemNative_GetAddressFamily(const uint8_t* socketAddress, int32_t socketAddressLen,
                                                int32_t* addressFamily);
PALEXPORT int32_t SystemNative_SetAddressFamily(uint8_t* socketAddress, int32_t socketAddressLen,
                                                int32_t addressFamily);
PALEXPORT int32_t SystemNative_GetPort(const uint8_t* socketAddress, int32_t socketAddressLen, uint16_t* port);
PALEXPORT int32_t SystemNative_SetPort(uint8_t* socketAddress, int32_t socketAddressLen, uint16_t port);
PALEXPORT int32_t SystemNative_GetIPv4Address(const uint8_t* socketAddress, int32_t socketAddressLen,
                                              uint32_t* address);
PALEXPORT int32_t SystemNative_SetIPv4Address(uint8_t* socketAddress, int32_t socketAddressLen, uint32_t address);
PALEXPORT int32_t SystemNative_GetIPv6Address(const uint8_t* socketAddress, int32_t socketAddressLen,
                                              uint8_t* address, int32_t addressLen, uint32_t* scopeId);
PALEXPORT int32_t SystemNative_SetIPv6Address(uint8_t* socketAddress, int32_t socketAddressLen,
                                              const uint8_t* address, int32_t addressLen, uint32_t scopeId);

// Sockets.
PALEXPORT int32_t SystemNative_Socket(int32_t addressFamily, int32_t socketType, int32_t protocolType,
                                      int64_t* createdSocket);
PALEXPORT int32_t SystemNative_GetSocketType(int64_t socket, int32_t* addressFamily, int32_t* socketType,
                                             int32_t* protocolType, int32_t* isListening);
PALEXPORT int32_t SystemNative_Bind(int64_t socket, int32_t protocolType, const uint8_t* socketAddress,
                                    int32_t socketAddressLen);
PALEXPORT int32_t SystemNative_Connect(int64_t socket, const uint8_t* socketAddress, int32_t socketAddressLen);
PALEXPORT int32_t SystemNative_Accept(int64_t socket, uint8_t* socketAddress, int32_t* socketAddressLen,
                                      int64_t* acceptedSocket);
PALEXPORT int32_t SystemNative_Listen(int64_t socket, int32_t backlog);
PALEXPORT int32_t SystemNative_GetPeerName(int64_t socket, uint8_t* socketAddress, int32_t* socketAddressLen);
PALEXPORT int32_t SystemNative_GetSockName(int64_t socket, uint8_t* socketAddress, int32_t* socketAddressLen);
PALEXPORT int32_t SystemNative_Shutdown(int64_t socket, int32_t socketShutdown);
PALEXPORT int32_t SystemNative_Disconnect(int64_t socket);
PALEXPORT int32_t SystemNative_GetBytesAvailable(int64_t socket, int32_t* available);
PALEXPORT int32_t SystemNative_GetSocketErrorOption(int64_t socket, int32_t* error);
PALEXPORT int32_t SystemNative_PlatformSupportsDualModeIPv4PacketInfo(void);

// Data transfer.
PALEXPORT int32_t SystemNative_Receive(int64_t socket, void* buffer, int32_t bufferLen, int32_t flags,
                                       int32_t* received);
PALEXPORT int32_t SystemNative_Send(int64_t socket, void* buffer, int32_t bufferLen, int32_t flags, int32_t* sent);
PALEXPORT int32_t SystemNative_ReceiveMessage(int64_t socket, MessageHeaderRecord* messageHeader, int32_t flags,
                                              int64_t* received);
PALEXPORT int32_t SystemNative_SendMessage(int64_t socket, MessageHeaderRecord* messageHeader, int32_t flags,
                                           int64_t* sent);

// Options.
PALEXPORT int32_t SystemNative_GetSockOpt(int64_t socket, int32_t socketOptionLevel, int32_t socketOptionName,
                                          uint8_t* optionValue, int32_t* optionLen);
PALEXPORT int32_t SystemNative_SetSockOpt(int64_t socket, int32_t socketOptionLevel, int32_t socketOptionName,
                                          uint8_t* optionValue, int32_t optionLen);
PALEXPORT int32_t SystemNative_GetIPv4MulticastOption(int64_t socket, int32_t multicastOption,
                                                      Ipv4MembershipRecord* option);
PALEXPORT int32_t SystemNative_SetIPv4MulticastOption(int64_t socket, int32_t multicastOption,
                                                      Ipv4MembershipRecord* option);
PALEXPORT int32_t SystemNative_GetIPv6MulticastOption(int64_t socket, int32_t multicastOption,
                                                      Ipv6MembershipRecord* option);
PALEXPORT int32_t SystemNative_SetIPv6MulticastOption(int64_t socket, int32_t multicastOption,
                                                      Ipv6MembershipRecord* option);
PALEXPORT int32_t SystemNative_GetLingerOption(int64_t socket, LingerRecord* option);
PALEXPORT int32_t SystemNative_SetLingerOption(int64_t socket, LingerRecord* option);
PALEXPORT int32_t SystemNative_SetReceiveTimeout(int64_t socket, int32_t millisecondsTimeout);
PALEXPORT int32_t SystemNative_SetSendTimeout(int64_t socket, int32_t millisecondsTimeout);

// Address-family translation shared by the socket, event and name-lookup
// files: a PAL family to the host's (false when unknown) and back (-1 when the
// host family has no PAL value).
bool pal_try_host_address_family(int32_t palFamily, int* hostFamily);
int32_t pal_from_host_address_family(int hostFamily);
