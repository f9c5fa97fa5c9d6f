// FakeInvoke: replaces the runtime-invoke callback with one that runs the
// current body and returns no object.
#include "tests/support/fake-engine-invoke.h"

namespace fake_engine {
namespace {

InvokeBody* current_body = nullptr;

VexaObject* invoke(VexaMethod* method, void* obj, void** params, VexaObject** exc, VexaError*) {
  if (exc) *exc = nullptr;
  if (current_body) (*current_body)(method, obj, params, exc);
  return nullptr;
}

}  // namespace

FakeInvoke::FakeInvoke(InvokeBody body) : saved_(vexa_get_runtime_callbacks()->runtime_invoke), previous_(current_body) {
  current_body = new InvokeBody(std::move(body));
  VexaRuntimeCallbacks cbs = *vexa_get_runtime_callbacks();
  cbs.runtime_invoke = invoke;
  vexa_install_callbacks(&cbs);
}

FakeInvoke::~FakeInvoke() {
  VexaRuntimeCallbacks cbs = *vexa_get_runtime_callbacks();
  cbs.runtime_invoke = saved_;
  vexa_install_callbacks(&cbs);
  delete current_body;
  current_body = previous_;
}

}  // namespace fake_engine
