// The fake of runtime/bridge/managed-bridge-seam.h (see fake-managed-bridge.h),
// with the object model's unbox over the fake's boxes.
#include "tests/support/fake-managed-bridge.h"

#include <stdlib.h>

#include "metadata/objects/object.h"

namespace {
// Routes the bridge's C entry points to the FakeManagedBridge that is currently alive, through one
// plain pointer set by the constructor and cleared by the destructor. Only one object should exist
// at a time, because the pointer has no memory of an earlier one.
FakeManagedBridge* installed = nullptr;
}

FakeManagedBridge::FakeManagedBridge(FakeInvoker invoker_to_run) : invoker(std::move(invoker_to_run)) {
  installed = this;
}

FakeManagedBridge::~FakeManagedBridge() { installed = nullptr; }

extern "C" void tavrine_invoke_trampoline(uint32_t kind, void* receiver, void* selector, TavrineIterator iterator,
                                          TavrineMarshalReturnValue marshal_return, void* context) {
  if (installed == nullptr)
    abort();
  installed->invoker(kind, receiver, selector, iterator, marshal_return, context);
}

extern "C" uintptr_t tavrine_marshal_return_value(void* selector, VexaType*, const char* type, VexaObject* value,
                                                  bool retain, VexaMethod*, MethodDescription*, VexaGCHandle*) {
  // The pointers are stored as given, type included, so the caller's string must still exist when
  // a test reads the record.
  installed->object_calls.push_back({selector, type, value, retain});
  return installed->object_result;
}

extern "C" VexaGCHandle tavrine_create_pellaro_exception(char* message) {
  installed->exception_messages.emplace_back(message != nullptr ? message : "");
  // This function owns message and frees it once the text is copied; free accepts null.
  free(message);
  // The handle is the list's new length, so the first is 1 and handle n belongs to
  // exception_messages[n - 1].
  return reinterpret_cast<VexaGCHandle>(installed->exception_messages.size());
}

extern "C" void* vexa_object_unbox(VexaObject* obj) { return reinterpret_cast<uint8_t*>(obj) + sizeof(VexaObject); }
