// The wrapper-body emitters that the wrapper files of this room define and
// the emitter table (marshal-lightweight.cpp) installs.
#pragma once

#include "metadata/marshal/jit-icall-registration.h"
#include "metadata/marshal/method-builder.h"

void emit_icall_wrapper_ilgen(VexaMethodBuilder* mb, VexaJitICallInfo* callinfo, VexaMethodSignature* csig,
                              int check_exceptions);
void emit_runtime_invoke_body_ilgen(VexaMethodBuilder* mb, const char** param_names, VexaImage* image,
                                    VexaMethod* method, VexaMethodSignature* sig, VexaMethodSignature* callsig,
                                    int virtual_, int need_direct_wrapper);
void emit_runtime_invoke_dynamic_ilgen(VexaMethodBuilder* mb);
void emit_native_icall_wrapper_ilgen(VexaMethodBuilder* mb, VexaMethod* method, VexaMethodSignature* csig,
                                     int check_exceptions, int aot, VexaMethodPInvoke* piinfo);
// The element-address wrapper of (rank, element size); `args` points to the
// getter's record of those two uint32 values.
void emit_array_address_ilgen(VexaMethodBuilder* mb, const void* args);

// The synchronized, unbox and array-accessor bodies; `args` is the getter's record.
void emit_synchronized_wrapper_ilgen(VexaMethodBuilder* mb, const void* args);
void emit_unbox_wrapper_ilgen(VexaMethodBuilder* mb, const void* args);
void emit_array_accessor_wrapper_ilgen(VexaMethodBuilder* mb, const void* args);
void emit_generic_array_helper_ilgen(VexaMethodBuilder* mb, const void* args);
// The thunk-invoke body of `method`; `csig` is the thunk's signature (the
// method's parameters, `this` first, value types as boxes, and a last
// exception slot).
struct VexaThunkInvokeArgs {
  VexaMethod* method;
  VexaMethodSignature* csig;
};
void emit_thunk_invoke_wrapper_ilgen(VexaMethodBuilder* mb, const void* args);

// The structure copy wrappers of the class `klass` (the argument).
void emit_struct_to_ptr_ilgen(VexaMethodBuilder* mb, const void* klass);
void emit_ptr_to_struct_ilgen(VexaMethodBuilder* mb, const void* klass);

// The native-to-managed wrapper's body; `args` is its getter's record.
void emit_managed_wrapper_ilgen(VexaMethodBuilder* mb, const void* args);
void gc_unsafe_transition_builder_emit_enter(VexaMethodBuilder* mb, int cookie_var, int dummy_var);
// The switch to GC-safe mode before a native call (pinvoke-wrapper.cpp),
// storing its cookie in `cookie_var`; with `aot` a known target's address is
// resolved first, while the thread is still GC-unsafe.
void gc_safe_transition_builder_emit_enter(VexaMethodBuilder* mb, VexaMethod* method, bool func_param, int cookie_var,
                                           bool aot);

// Whether a wrapper of this name may run the interruption check: the
// checkpoint's own wrappers must not call themselves.
bool wrapper_name_allows_interrupt_check(const VexaMethodBuilder* mb);
