// The table through which the wrapper getters reach the IL emitters. The
// getters never emit a wrapper's body themselves: they call the installed
// table's slot, so that the emitters can come from another implementation.
// Start-up installs it once (`vexa_marshal_lightweight_init`); any use before
// that, a second installation or a wrong version stops the process.
#pragma once

#include <stdint.h>

#include "metadata/marshal/jit-icall-registration.h"
#include "metadata/marshal/marshal-vocabulary.h"
#include "metadata/marshal/method-builder.h"
#include "metadata/services/jit-icall-ids.h"

extern "C" {

enum { VEXA_MARSHAL_CALLBACKS_VERSION = 8 };

// The marshal context of the parameter conversions (marshal-emitters.h).
typedef struct EmitMarshalContext EmitMarshalContext;

// The slot of an emitter whose wrapper is not built yet: it receives the
// builder and the getter's arguments in a record of the getter's own.
typedef void (*VexaMarshalPendingEmitter)(VexaMethodBuilder* mb, const void* args);

typedef struct VexaMarshalLightweightCallbacks {
  int32_t version;
  void (*emit_castclass)(VexaMethodBuilder* mb);
  VexaMarshalPendingEmitter emit_struct_to_ptr;
  VexaMarshalPendingEmitter emit_ptr_to_struct;
  void (*emit_isinst)(VexaMethodBuilder* mb);
  void (*emit_virtual_stelemref)(VexaMethodBuilder* mb, int kind);
  void (*emit_stelemref)(VexaMethodBuilder* mb);
  VexaMarshalPendingEmitter emit_array_address;
  VexaMarshalPendingEmitter emit_native_wrapper;
  VexaMarshalPendingEmitter emit_managed_wrapper;
  void (*emit_runtime_invoke_body)(VexaMethodBuilder* mb, const char** param_names, VexaImage* image,
                                   VexaMethod* method, VexaMethodSignature* sig, VexaMethodSignature* callsig,
                                   int virtual_, int need_direct_wrapper);
  void (*emit_runtime_invoke_dynamic)(VexaMethodBuilder* mb);
  VexaMarshalPendingEmitter emit_delegate_begin_invoke;
  VexaMarshalPendingEmitter emit_delegate_end_invoke;
  VexaMarshalPendingEmitter emit_delegate_invoke_internal;
  VexaMarshalPendingEmitter emit_synchronized_wrapper;
  VexaMarshalPendingEmitter emit_unbox_wrapper;
  VexaMarshalPendingEmitter emit_array_accessor_wrapper;
  VexaMarshalPendingEmitter emit_unsafe_accessor_wrapper;
  VexaMarshalPendingEmitter emit_generic_array_helper;
  VexaMarshalPendingEmitter emit_thunk_invoke_wrapper;
  void (*emit_create_string_hack)(VexaMethodBuilder* mb, VexaMethodSignature* csig, VexaMethod* res);
  void (*emit_native_icall_wrapper)(VexaMethodBuilder* mb, VexaMethod* method, VexaMethodSignature* csig,
                                    int check_exceptions, int aot, VexaMethodPInvoke* piinfo);
  void (*emit_icall_wrapper)(VexaMethodBuilder* mb, VexaJitICallInfo* callinfo, VexaMethodSignature* csig,
                             int check_exceptions);
  void (*emit_return)(VexaMethodBuilder* mb);
  void (*emit_vtfixup_ftnptr)(VexaMethodBuilder* mb, VexaMethod* method, int param_count, uint16_t type);
  void (*mb_skip_visibility)(VexaMethodBuilder* mb);
  void (*mb_emit_exception)(VexaMethodBuilder* mb, const char* exc_nspace, const char* exc_name, const char* msg);
  void (*mb_emit_exception_for_error)(VexaMethodBuilder* mb, const VexaError* error);
  void (*mb_emit_byte)(VexaMethodBuilder* mb, uint8_t op);
  void (*emit_marshal_directive_exception)(EmitMarshalContext* m, int argnum, const char* msg);
  int (*emit_marshal_scalar)(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg,
                             VexaType** conv_arg_type, MarshalAction action);
} VexaMarshalLightweightCallbacks;
static_assert(sizeof(VexaMarshalLightweightCallbacks) == 8 + 31 * sizeof(void*));

void vexa_marshal_lightweight_init(void);
void vexa_install_marshal_callbacks(VexaMarshalLightweightCallbacks* cb);
// The installed table; fatal before installation.
VexaMarshalLightweightCallbacks* get_marshal_cb(void);

// The delegate Begin/End wrappers' helpers: the addresses of the arguments
// (and of `this` when asked) in a stack block whose local is returned; the
// object on the stack turned into the declared return value, then `ret`.
int vexa_mb_emit_save_args(VexaMethodBuilder* mb, VexaMethodSignature* signature, int save_this);
void vexa_mb_emit_restore_result(VexaMethodBuilder* mb, VexaType* return_type);

// The array-store kinds of the virtual stelemref wrappers.
typedef enum {
  STELEMREF_OBJECT = 0,
  STELEMREF_SEALED_CLASS = 1,
  STELEMREF_CLASS = 2,
  STELEMREF_CLASS_SMALL_IDEPTH = 3,
  STELEMREF_INTERFACE = 4,
  STELEMREF_COMPLEX = 5,
  STELEMREF_KIND_COUNT = 6,
} VexaStelemrefKind;

extern const char* const vexa_stelemref_kind_names[STELEMREF_KIND_COUNT];

}  // extern "C"
