// The engine's delegate records at the front end's in-line delegate
// construction (`ldftn`, or `dup; ldvirtftn`, followed by `newobj` of a
// delegate). The engine installs its getters at JIT start-up; without them
// (the tools, the front end's own tests) every such `newobj` calls the
// delegate's runtime constructor, as a null answer from a getter does.
#pragma once

#include "metadata/loader/types.h"

extern "C" {

typedef struct VexaFrontDelegateHooks {
  // The engine's record of {delegate class, target method, virtual flag}, or null.
  void* (*create_trampoline_info)(VexaClass* klass, VexaMethod* method, int is_virtual);
  // The code that calls a virtual delegate's target through the target
  // object's vtable or IMT slot of `method`, or null when there is none.
  void* (*virtual_invoke_impl)(VexaMethodSignature* invoke_sig, VexaMethod* method);
} VexaFrontDelegateHooks;

// The record's fields that generated code reads (the engine asserts them).
enum {
  VEXA_DELEGATE_TRAMP_INFO_METHOD_OFFSET = 16,
  VEXA_DELEGATE_TRAMP_INFO_METHOD_PTR_OFFSET = 40,
  VEXA_DELEGATE_TRAMP_INFO_INVOKE_IMPL_OFFSET = 48,
};

// Installs (or, with null, removes) the getters; the table is copied.
void vexa_front_install_delegate_hooks(const VexaFrontDelegateHooks* hooks);

}  // extern "C"
