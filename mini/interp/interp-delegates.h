// Delegates whose targets the interpreter runs: the constructor interpreted
// code creates them with, their preparation for the engine, and the target
// a call through a delegate reaches.
#pragma once

#include "metadata/loader/types.h"
#include "metadata/objects/handles.h"
#include "mini/interp/interp-records.h"
#include "utils/error.h"

extern "C" {

// Fills a delegate for `addr`, an InterpMethod (bit 0 may be set): a closed
// delegate to an instance method refuses a null target.
void interp_delegate_ctor(VexaObjectHandle this_obj, VexaObjectHandle target, void* addr, VexaError* error);
// The runtime's delegate constructor under the interpreter, as an internal
// call: the body of a delegate class's constructor entered other than by
// newobj (a call on a delegate already made, a function pointer, reflection).
// A failure is left pending on the thread.
void ves_icall_vexa_delegate_ctor_interp(VexaObject* delegate, VexaObject* target, void* addr);
// The IL wrapper of that internal call, registered on first request.
VexaMethod* interp_delegate_ctor_wrapper(void);
// Makes the delegate's interp_method the InterpMethod to call.
void interp_init_delegate(void* delegate, void** out_tramp_info, VexaError* error);

// Whether the method is the runtime-implemented constructor or Invoke of a
// delegate class.
bool interp_is_delegate_ctor(VexaMethod* method);
bool interp_is_delegate_invoke(VexaMethod* method);

// The target of a call through the delegate in the first of the argument
// slots at `args` (the call site's signature `csig`, `params_size` bytes of
// parameters after the delegate), with the arguments rearranged for it: the
// delegate replaced by its target object, or the parameters moved down over
// it. Null with the error set when the target cannot be resolved.
InterpMethod* interp_delegate_call_target(uint8_t* args, VexaMethodSignature* csig, int params_size, VexaError* error);
}
