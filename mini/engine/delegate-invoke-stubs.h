// Delegate invoke stubs as the execution engine hands them out: the shape
// check, one stub per shape made on first use in the process-wide code
// manager and kept for the process, and each stub's descriptor.
#pragma once

#include "metadata/loader/types.h"
#include "mini/engine/seams/code-memory.h"

extern "C" {

// The stub that replaces Invoke for this signature, or null when the shape
// has none (more than 10 parameters, a value-type return; without a target,
// more than 4 parameters or one that is not register-sized). Published after
// a full barrier: racing callers may each make one, the last store stays.
void* vexa_arch_get_delegate_invoke_impl(VexaMethodSignature* sig, bool has_target);
// A new invoke stub and its descriptor (not registered).
void* get_delegate_invoke_impl(VexaTrampInfo** info, bool has_target, uint32_t param_count);

// A stub calling the delegate's target through its vtable at `offset` bytes
// (negative: an IMT slot, with the method loaded as the IMT key when
// load_imt), registered; null for an offset above 263.
void* vexa_arch_get_delegate_virtual_invoke_impl(VexaMethodSignature* sig, VexaMethod* method, int offset,
                                                 bool load_imt);
void* get_delegate_virtual_invoke_impl(VexaTrampInfo** info, bool load_imt, int offset);
// "delegate_virtual_invoke[_imt]_[m_]<|offset| / 8>" (new text).
char* vexa_get_delegate_virtual_invoke_impl_name(bool load_imt, int offset);
}
