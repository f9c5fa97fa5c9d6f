// The managed delegate object as the runtime, the wrappers and generated
// code read it: System.Delegate and System.MulticastDelegate have a fixed,
// sequential layout in the core library.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/loader/types.h"
#include "metadata/objects/object.h"

extern "C" {

typedef struct VexaDelegateTrampInfo VexaDelegateTrampInfo;

typedef struct VexaDelegate {
  VexaObject object;
  void* method_ptr;           // the code called for the target
  void* invoke_impl;          // the code Invoke jumps to
  VexaObject* target;
  VexaMethod* method;
  void* extra_arg;            // passed beside the method pointer by the invoke wrapper
  void* native_ftnptr;
  VexaDelegateTrampInfo* tramp_info;
  void* interp_method;
  void* interp_invoke_method;
  VexaObject* method_info;
  VexaObject* original_method_info;
  VexaObject* data;
  uint8_t method_is_virtual;
  VexaArray* delegates;  // the invocation list of a combined delegate, else null
} VexaDelegate;

static_assert(offsetof(VexaDelegate, method_ptr) == 16);
static_assert(offsetof(VexaDelegate, invoke_impl) == 24);
static_assert(offsetof(VexaDelegate, target) == 32);
static_assert(offsetof(VexaDelegate, method) == 40);
static_assert(offsetof(VexaDelegate, extra_arg) == 48);
static_assert(offsetof(VexaDelegate, tramp_info) == 64);
static_assert(offsetof(VexaDelegate, method_is_virtual) == 112);
static_assert(offsetof(VexaDelegate, delegates) == 120);

}
