// Every socket, socket-event, name-lookup and network-interface entry point
// the managed side imports from "libSystem.Native" is found by name in the
// built library, as a platform invoke finds it.
#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

// Holds a table of export names and one test that opens the built library and asks for each name
// in turn. The names are plain strings, so nothing at compile or link time ties them to the
// library, and a renamed or dropped export shows up only when the test runs. Only presence is
// checked: no entry point is called and no signature is compared. An entry point is covered once
// its name stands in the table.
const char* const kEntryPoints[] = {
    // socket addresses
    "SystemNative_GetSocketAddressSizes",
    "SystemNative_GetDomainSocketSizes",
    "SystemNative_GetMaximumAddressSize",
    "SystemNative_GetAddressFamily",
    "SystemNative_SetAddressFamily",
    "SystemNative_GetPort",
    "SystemNative_SetPort",
    "SystemNative_GetIPv4Address",
    "SystemNative_SetIPv4Address",
    "SystemNative_GetIPv6Address",
    "SystemNative_SetIPv6Address",
    // sockets
    "SystemNative_Socket",
    "SystemNative_GetSocketType",
    "SystemNative_Bind",
    "SystemNative_Connect",
    "SystemNative_Accept",
    "SystemNative_Listen",
    "SystemNative_GetPeerName",
    "SystemNative_GetSockName",
    "SystemNative_Shutdown",
    "SystemNative_Disconnect",
    "SystemNative_GetBytesAvailable",
    "SystemNative_GetSocketErrorOption",
    "SystemNative_PlatformSupportsDualModeIPv4PacketInfo",
    // data transfer
    "SystemNative_Receive",
    "SystemNative_Send",
    "SystemNative_ReceiveMessage",
    "SystemNative_SendMessage",
    // options
    "SystemNative_GetSockOpt",
    "SystemNative_SetSockOpt",
    "SystemNative_GetIPv4MulticastOption",
    "SystemNative_SetIPv4MulticastOption",
    "SystemNative_GetIPv6MulticastOption",
    "SystemNative_SetIPv6MulticastOption",
    "SystemNative_GetLingerOption",
    "SystemNative_SetLingerOption",
    "SystemNative_SetReceiveTimeout",
    "SystemNative_SetSendTimeout",
    // socket events
    "SystemNative_CreateSocketEventPort",
    "SystemNative_CloseSocketEventPort",
    "SystemNative_CreateSocketEventBuffer",
    "SystemNative_FreeSocketEventBuffer",
    "SystemNative_TryChangeSocketEventRegistration",
    "SystemNative_WaitForSocketEvents",
    // name lookup
    "SystemNative_GetHostEntryForName",
    "SystemNative_FreeHostEntry",
    "SystemNative_GetNameInfo",
    "SystemNative_GetHostName",
    "SystemNative_GetDomainName",
    // network interfaces
    "SystemNative_EnumerateInterfaceAddresses",
    "SystemNative_EnumerateGatewayAddressesForInterface",
    "SystemNative_GetNativeIPInterfaceStatistics",
    "SystemNative_InterfaceNameToIndex",
};

TEST(SystemNativeNetworkExports, EveryEntryPointResolvesByName) {
  // RTLD_NOW binds the library's undefined functions during the load, so an unresolved one fails
  // here with dlerror's text instead of at a later call. RTLD_LOCAL keeps its symbols out of the
  // global scope; the lookups below go through this handle.
  void* library = dlopen(SYSTEM_NATIVE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  // EXPECT rather than ASSERT keeps the loop going after a failure, so one run reports every name
  // that does not resolve.
  for (const char* name : kEntryPoints)
    EXPECT_NE(dlsym(library, name), nullptr) << name;
  // Helpers shared between the library's files stay hidden.
  EXPECT_EQ(dlsym(library, "_Z27pal_try_host_address_familyiPi"), nullptr);
  dlclose(library);
}

}  // namespace
