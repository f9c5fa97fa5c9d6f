// Runtime invoke for the fake engine: while a FakeInvoke lives, every invoke
// the type system makes through the engine's callbacks runs the test's body,
// which sees the object and arguments and may set the thrown exception. The previous invoke callback is restored
// afterwards. Install it before starting threads and keep it until they end.
#pragma once

#include <functional>

#include "metadata/types/runtime-callbacks.h"

namespace fake_engine {

using InvokeBody = std::function<void(VexaMethod* method, void* obj, void** params, VexaObject** exc)>;

class FakeInvoke {
 public:
  explicit FakeInvoke(InvokeBody body);
  ~FakeInvoke();
  FakeInvoke(const FakeInvoke&) = delete;
  FakeInvoke& operator=(const FakeInvoke&) = delete;

 private:
  decltype(VexaRuntimeCallbacks::runtime_invoke) saved_;
  InvokeBody* previous_;
};

}  // namespace fake_engine
