// The delegate constructor internal call: forwards to the object model's
// delegate constructor, which fills the delegate through the engine's
// delegate-init callback.
#include "mini/engine/delegate-ctor-icall.h"

#include "metadata/objects/icall-wrappers.h"
#include "metadata/objects/runtime-invoke.h"

extern "C" void ves_icall_vexa_delegate_ctor(VexaObject* delegate, VexaObject* target, void* addr) {
  vexa_icall::with_handles<void>([&](VexaThreadInfo* info, VexaError* error) {
    if (!addr) {
      vexa_error_set_argument_null(error, "method", "%s", "");
      return;
    }
    vexa_delegate_ctor(vexa_handle_new(delegate, info), vexa_handle_new(target, info), addr, nullptr, error);
  });
}
