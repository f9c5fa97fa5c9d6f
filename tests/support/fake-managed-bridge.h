// The fake of runtime/bridge/managed-bridge-seam.h: the invoker runs what the
// test installs, object results become a value the test chooses, and
// marshalling failures are recorded as messages with handles 1, 2, ...
// Boxed values are made by `fake_box`: an object header followed by the
// value, which the fake's vexa_object_unbox steps over.
#pragma once

#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "metadata/objects/object-layout.h"
#include "runtime/bridge/managed-bridge-seam.h"

using FakeInvoker = std::function<void(uint32_t kind, void* receiver, void* selector, TavrineIterator iterator,
                                       TavrineMarshalReturnValue marshal_return, void* context)>;

struct FakeObjectResult {
  void* selector = nullptr;
  const char* type = nullptr;
  VexaObject* value = nullptr;
  bool retain = false;
};

// Installs the fake's behaviour for the lifetime of the object.
class FakeManagedBridge {
 public:
  explicit FakeManagedBridge(FakeInvoker invoker);
  ~FakeManagedBridge();
  FakeManagedBridge(const FakeManagedBridge&) = delete;
  FakeManagedBridge& operator=(const FakeManagedBridge&) = delete;

  // What tavrine_marshal_return_value answers, and what it was last given.
  uintptr_t object_result = 0;
  std::vector<FakeObjectResult> object_calls;
  // Messages of the exceptions tavrine_create_pellaro_exception made.
  std::vector<std::string> exception_messages;

  FakeInvoker invoker;
};

// A boxed value: a zeroed object header followed by the bytes of `value`.
template <typename T>
std::vector<uint8_t> fake_box(const T& value) {
  std::vector<uint8_t> box(sizeof(VexaObject) + sizeof(T));
  memcpy(box.data() + sizeof(VexaObject), &value, sizeof(T));
  return box;
}

inline VexaObject* fake_box_object(std::vector<uint8_t>& box) { return reinterpret_cast<VexaObject*>(box.data()); }
