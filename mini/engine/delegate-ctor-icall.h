// The runtime's delegate constructor as a JIT internal call: what a delegate
// type's runtime-provided .ctor runs when compiled code constructs a delegate
// through it (target object and code address from ldftn or ldvirtftn).
#pragma once

#include "metadata/objects/object.h"

extern "C" {

// Binds the delegate to the target and the code address (null: pending
// ArgumentNullException for "method"; other failures become the pending
// exception).
void ves_icall_vexa_delegate_ctor(VexaObject* delegate, VexaObject* target, void* addr);
}
