// The thread-interruption check that wrappers emit after native calls and
// before runtime-invoked calls, and the SafeHandle methods the handle
// conversions call.
#include "metadata/marshal/marshal-shared.h"

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "utils/assert-text.h"

namespace {

enum : uint8_t { OP_DUP = 0x25, OP_POP = 0x26, OP_BRFALSE = 0x39, OP_LDIND_U4 = 0x4B, OP_STIND_I4 = 0x54, OP_LDC_I4_1 = 0x17 };

VexaMethod* sh_dangerous_add_ref;
VexaMethod* sh_dangerous_release;

VexaMethod* safe_handle_method(VexaClass* klass, const char* name, int param_count) {
  if (!klass) vexaeg_g_error("Could not lookup method %s in %s", name, "SafeHandle");
  return vexa_marshal_shared_get_method_nofail(klass, name, param_count, 0);
}

}  // namespace

extern "C" {

VexaMethod* vexa_marshal_shared_get_method_nofail(VexaClass* klass, const char* name, int param_count, int flags) {
  VexaError error;
  VexaMethod* method = vexa_class_get_method_from_name_checked(klass, name, param_count, flags, &error);
  // A class that cannot be searched has the method no more than one without it.
  vexa_error_cleanup(&error);
  if (!method) vexaeg_g_error("Could not lookup method %s in %s", name, klass->name);
  return method;
}

bool vexa_marshal_shared_is_in(const VexaType* type) {
  return (type->attrs & (VEXA_PARAM_ATTR_IN | VEXA_PARAM_ATTR_OUT)) != VEXA_PARAM_ATTR_OUT;
}

bool vexa_marshal_shared_is_out(const VexaType* type) {
  return (type->attrs & (VEXA_PARAM_ATTR_IN | VEXA_PARAM_ATTR_OUT)) != VEXA_PARAM_ATTR_IN;
}

VexaClass* vexa_class_get_date_time_class(void) {
  static VexaClass* const klass = vexa_class_try_load_from_name(vexa_defaults.corlib, "System", "DateTime");
  return klass;
}

void vexa_marshal_shared_init_safe_handle(void) {
  // Looked up once; the guard of the local static publishes both slots to
  // every later caller.
  static const bool done = [] {
    VexaClass* klass = vexa_class_try_get_safehandle_class();
    sh_dangerous_add_ref = safe_handle_method(klass, "DangerousAddRef", 1);
    sh_dangerous_release = safe_handle_method(klass, "DangerousRelease", 0);
    return true;
  }();
  (void)done;
}

VexaMethod** vexa_marshal_shared_get_sh_dangerous_add_ref(void) { return &sh_dangerous_add_ref; }
VexaMethod** vexa_marshal_shared_get_sh_dangerous_release(void) { return &sh_dangerous_release; }

// The exception object's "caught_in_unmanaged" word: set, it tells dispatch
// that the exception was raised by the runtime on the thread's way back from
// native code rather than thrown by managed code.
int32_t vexa_marshal_shared_interrupt_mark_offset(void) {
  static const int32_t offset = [] {
    VexaClassField* field = vexa_class_get_field_from_name(vexa_defaults.exception_class, "caught_in_unmanaged");
    vexa_assert_text(field != nullptr, "System.Exception::caught_in_unmanaged");
    return field->offset;
  }();
  return offset;
}

void vexa_marshal_shared_emit_thread_interrupt_checkpoint_call(VexaMethodBuilder* mb, int checkpoint_icall_id) {
  vexa_mb_emit_custom_op(mb, CEE_VEXA_LDPTR_INT_REQ_FLAG, nullptr);
  vexa_mb_emit_no_nullcheck(mb);
  vexa_mb_emit_byte(mb, OP_LDIND_U4);
  uint32_t nothing_pending = vexa_mb_emit_branch(mb, OP_BRFALSE);

  vexa_mb_emit_custom_op(mb, CEE_VEXA_NOT_TAKEN, nullptr);
  vexa_mb_emit_icall_id(mb, checkpoint_icall_id);
  vexa_mb_emit_byte(mb, OP_DUP);
  uint32_t no_exception = vexa_mb_emit_branch(mb, OP_BRFALSE);

  vexa_mb_emit_byte(mb, OP_DUP);
  vexa_mb_emit_ldflda(mb, vexa_marshal_shared_interrupt_mark_offset());
  vexa_mb_emit_byte(mb, OP_LDC_I4_1);
  vexa_mb_emit_no_nullcheck(mb);
  vexa_mb_emit_byte(mb, OP_STIND_I4);
  vexa_mb_emit_custom_op(mb, CEE_VEXA_RETHROW, nullptr);

  vexa_mb_patch_branch(mb, no_exception);
  vexa_mb_emit_byte(mb, OP_POP);
  vexa_mb_patch_branch(mb, nothing_pending);
}

VexaMethodSignature* vexa_marshal_shared_plain_signature(VexaMethod* method) {
  VexaMethodSignature* sig = vexa_method_signature(method);
  if (!sig->pinvoke) return sig;
  VexaMethodSignature* copy = vexa_metadata_signature_dup_full(method->klass->image, sig);
  copy->pinvoke = 0;
  return copy;
}

}  // extern "C"
