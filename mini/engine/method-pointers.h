// The method-pointer JIT helpers behind `ldftn` and `ldvirtftn`: the
// callable address of a method, and of the override an object's class
// provides. They are the engine's (they make trampolines and compile);
// JIT start-up registers them with the helpers of mini/jit-icalls.
#pragma once

#include "metadata/loader/types.h"
#include "metadata/objects/object.h"

extern "C" {

// The method's callable address: its jump trampoline (a native-to-managed
// wrapper is compiled at once), or null with a pending exception.
void* vexa_ldftn(VexaMethod* method);
// The callable address of `obj`'s override of `method` (a value type's
// override unboxes its receiver first), or null with a pending exception
// (NullReferenceException for a null object). Generic sharing is off, so the
// shared form answers the same.
void* vexa_ldvirtfn(VexaObject* obj, VexaMethod* method);
void* vexa_ldvirtfn_gshared(VexaObject* obj, VexaMethod* method);

// The runtime's get_ftnptr callback: the method (an UnmanagedCallersOnly
// method's native-to-managed wrapper) compiled with its own optimisations and
// the address its callers use (behind an unbox stub when `need_unbox`, a
// static-rgctx stub when it needs its generic context). Null with the error
// set on failure.
void* vexa_get_ftnptr_for_method(VexaMethod* method, int need_unbox, VexaError* error);

// The address of the engine's helper of that JIT internal-call id, or null.
const void* mini_engine_jit_helper_address(int jit_icall_id);
}
