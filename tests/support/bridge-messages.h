// Sends Objective-C-style messages from C++ straight to the bridge's
// trampolines: the receiver and selector are fixed dummies, the arguments
// and the result take the C++ types the test names, so the compiler places
// them as the message's sender would.
#pragma once

#include <stdint.h>
#include <string.h>

#include <vector>

#include "runtime/bridge/call-state.h"

inline void* const kBridgeReceiver = reinterpret_cast<void*>(uintptr_t{0x5eed0001});
inline void* const kBridgeSelector = reinterpret_cast<void*>(uintptr_t{0x5e1e0002});

using BridgeEntry = void (*)(void);

// objc_msgSend-style send: receiver, selector, arguments; the result in
// registers (or, for a structure over 16 bytes, through the hidden pointer
// the compiler passes first, as a stret send does).
template <typename R, typename... A>
R bridge_send(BridgeEntry entry, A... args) {
  return reinterpret_cast<R (*)(void*, void*, A...)>(entry)(kBridgeReceiver, kBridgeSelector, args...);
}

template <typename T>
std::vector<uint8_t> bridge_bytes_of(const T& value) {
  std::vector<uint8_t> bytes(sizeof(T));
  memcpy(bytes.data(), &value, sizeof(T));
  return bytes;
}
