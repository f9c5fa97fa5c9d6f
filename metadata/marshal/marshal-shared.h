// Emitters the wrapper bodies share. The thread-interruption check: a load of
// the process-wide request flag and a branch, so that a wrapper pays one load
// when nothing is pending; on the slow path the checkpoint icall answers the
// pending exception (or null), which is marked and rethrown in managed code.
#pragma once

#include <stdint.h>

#include "metadata/loader/marshal-descriptor.h"
#include "metadata/marshal/method-builder.h"

extern "C" {

void vexa_marshal_shared_emit_thread_interrupt_checkpoint_call(VexaMethodBuilder* mb, int checkpoint_icall_id);
// The byte offset of the exception object's field the check sets to 1.
int32_t vexa_marshal_shared_interrupt_mark_offset(void);
// The method's signature without the platform-invoke flag (a copy only when set).
VexaMethodSignature* vexa_marshal_shared_plain_signature(VexaMethod* method);

// A method the runtime's own classes must have, by name, parameter count
// (-1: any) and flags (0: any); a missing one stops the process.
VexaMethod* vexa_marshal_shared_get_method_nofail(VexaClass* klass, const char* name, int param_count, int flags);
// Whether a parameter counts as passed in (unless [Out] without [In]) and as
// passed out (unless [In] without [Out]).
bool vexa_marshal_shared_is_in(const VexaType* type);
bool vexa_marshal_shared_is_out(const VexaType* type);
// System.DateTime of the core library, looked up once; null when it has none.
VexaClass* vexa_class_get_date_time_class(void);

// Looks up SafeHandle.DangerousAddRef(ref bool) and DangerousRelease() once
// (a missing one is fatal); the getters give the slots holding them, null
// until the lookup ran.
void vexa_marshal_shared_init_safe_handle(void);
VexaMethod** vexa_marshal_shared_get_sh_dangerous_add_ref(void);
VexaMethod** vexa_marshal_shared_get_sh_dangerous_release(void);

// Leaves the custom marshaler of `klass` for the descriptor's cookie on the
// stack: Marshal.GetCustomMarshalerInstance(type of klass, cookie).
void vexa_marshal_shared_emit_marshal_custom_get_instance(VexaMethodBuilder* mb, VexaClass* klass,
                                                          VexaMarshalSpec* spec);

}  // extern "C"
