// Stand-in for the part of the later type-system layers that the metadata
// layer already calls, for the programs that link the real type system (the
// tools run with it; the type-system tests use it as it is): runtime invoke
// (through the engine's callback table when a test installs one, else an
// error).
#include <string.h>

#include "metadata/class-internals.h"
#include "metadata/method.h"
#include "metadata/runtime-callbacks.h"
#include "utils/type-system-names.h"

extern "C" {

VexaObject* vexa_runtime_invoke_checked(VexaMethod* method, void* obj, void** params, VexaError* error) {
  error_init(error);
  VexaRuntimeCallbacks* cb = vexa_get_runtime_callbacks();
  if (!cb->runtime_invoke) {
    vexa_error_set_not_supported(error, "No execution engine to invoke %s", method->name);
    return nullptr;
  }
  return cb->runtime_invoke(method, obj, params, nullptr, error);
}

}  // extern "C"
