// The conversion IL of parameters that cross as handles: SafeHandle
// subclasses and the HandleRef structure.
//
// A SafeHandle crosses as the native int it wraps (its first field). Its
// use count is raised with DangerousAddRef before the call and lowered with
// DangerousRelease after it, only when the raise succeeded, so that the
// handle cannot be released while native code holds it. A by-reference
// parameter the callee may write gets a new instance of the parameter's
// class holding the returned handle, unless the handle came back unchanged;
// a result likewise. A HandleRef crosses as its handle field; it cannot be
// passed by reference or returned.
//
// Parameter locals of a SafeHandle, in order: conv_arg (the handle value),
// conv_arg + 1 (whether DangerousAddRef succeeded) and, by reference,
// conv_arg + 2 (the handle value on entry). The conv-out step relies on
// these numbers.
#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/marshal/marshal-emitters.h"
#include "metadata/marshal/marshal-shared.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/struct-conv.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"

namespace {

// The handle's offset in a SafeHandle object (the first field after the
// object header) and in a HandleRef value (after its wrapper reference).
constexpr int32_t kSafeHandleOffset = 16;
constexpr int32_t kHandleRefOffset = 8;

void emit(VexaMethodBuilder* mb, int op) { vexa_mb_emit_byte(mb, (uint8_t)op); }
VexaType* native_int() { return m_class_get_byval_arg(vexa_defaults.int_class); }

// In unless [Out] alone; out unless [In] alone.
bool counts_as_in(VexaType* t) {
  return (t->attrs & (VEXA_PARAM_ATTR_IN | VEXA_PARAM_ATTR_OUT)) != VEXA_PARAM_ATTR_OUT;
}
bool counts_as_out(VexaType* t) {
  return (t->attrs & (VEXA_PARAM_ATTR_IN | VEXA_PARAM_ATTR_OUT)) != VEXA_PARAM_ATTR_IN;
}

VexaMethod* add_ref() { return *vexa_marshal_shared_get_sh_dangerous_add_ref(); }
VexaMethod* release() { return *vexa_marshal_shared_get_sh_dangerous_release(); }

VexaMethod* parameterless_ctor(VexaClass* klass) {
  return vexa_class_get_method_from_name(klass, ".ctor", 0);
}

void emit_missing_ctor(VexaMethodBuilder* mb) {
  vexa_mb_emit_exception(mb, "MissingMethodException", "parameterless constructor required");
}

int safehandle_conv_in(EmitMarshalContext* m, int argnum, VexaType* t, VexaType** conv_arg_type) {
  VexaMethodBuilder* mb = m->mb;
  const auto arg = (uint32_t)argnum;
  const int conv_arg = vexa_mb_add_local(mb, native_int());
  if (conv_arg_type) *conv_arg_type = native_int();
  vexa_marshal_shared_init_safe_handle();

  vexa_mb_emit_ldarg(mb, arg);
  const uint32_t not_null = vexa_mb_emit_branch(mb, CEE_BRTRUE);
  vexa_mb_emit_exception(mb, "ArgumentNullException", nullptr);
  vexa_mb_patch_branch(mb, not_null);

  const int added = vexa_mb_add_local(mb, m_class_get_byval_arg(vexa_defaults.boolean_class));
  emit(mb, CEE_LDC_I4_0);
  vexa_mb_emit_stloc(mb, (uint32_t)added);

  if (!t->byref__) {
    vexa_mb_emit_ldarg(mb, arg);
    vexa_mb_emit_ldloc_addr(mb, (uint32_t)added);
    vexa_mb_emit_managed_call(mb, add_ref());
    vexa_mb_emit_ldarg(mb, arg);
    vexa_mb_emit_ldflda(mb, kSafeHandleOffset);
    emit(mb, CEE_LDIND_I);
    vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
    return conv_arg;
  }
  const int entry = vexa_mb_add_local(mb, native_int());
  if (counts_as_in(t)) {
    vexa_mb_emit_ldarg(mb, arg);
    emit(mb, CEE_LDIND_REF);
    vexa_mb_emit_ldloc_addr(mb, (uint32_t)added);
    vexa_mb_emit_managed_call(mb, add_ref());
    vexa_mb_emit_ldarg(mb, arg);
    emit(mb, CEE_LDIND_REF);
    vexa_mb_emit_ldflda(mb, kSafeHandleOffset);
    emit(mb, CEE_LDIND_I);
    emit(mb, CEE_DUP);
    vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
    vexa_mb_emit_stloc(mb, (uint32_t)entry);
  } else {
    emit(mb, CEE_LDC_I4_0);
    vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
  }
  return conv_arg;
}

void safehandle_conv_out(EmitMarshalContext* m, int argnum, VexaType* t, int conv_arg) {
  VexaMethodBuilder* mb = m->mb;
  const auto arg = (uint32_t)argnum;
  const auto added = (uint32_t)(conv_arg + 1);
  vexa_marshal_shared_init_safe_handle();
  if (!t->byref__) {
    vexa_mb_emit_ldloc(mb, added);
    const uint32_t not_added = vexa_mb_emit_branch(mb, CEE_BRFALSE);
    vexa_mb_emit_ldarg(mb, arg);
    vexa_mb_emit_managed_call(mb, release());
    vexa_mb_patch_branch(mb, not_added);
    return;
  }
  if (counts_as_in(t)) {
    // The object whose count was raised is the one the argument held on
    // entry, still there: the callee only writes the native copy.
    vexa_mb_emit_ldloc(mb, added);
    const uint32_t not_added = vexa_mb_emit_branch(mb, CEE_BRFALSE);
    vexa_mb_emit_ldarg(mb, arg);
    emit(mb, CEE_LDIND_REF);
    vexa_mb_emit_managed_call(mb, release());
    vexa_mb_patch_branch(mb, not_added);
  }
  if (!counts_as_out(t)) return;
  uint32_t same = 0;
  if (counts_as_in(t)) {
    vexa_mb_emit_ldloc(mb, (uint32_t)(conv_arg + 2));
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    same = vexa_mb_emit_branch(mb, CEE_BEQ);
  }
  VexaClass* klass = vexa_class_from_vexa_type_internal(t);
  VexaMethod* ctor = parameterless_ctor(klass);
  if (!ctor) {
    emit_missing_ctor(mb);
  } else {
    vexa_mb_emit_ldarg(mb, arg);
    vexa_mb_emit_op(mb, CEE_NEWOBJ, ctor);
    emit(mb, CEE_STIND_REF);
    vexa_mb_emit_ldarg(mb, arg);
    emit(mb, CEE_LDIND_REF);
    vexa_mb_emit_ldflda(mb, kSafeHandleOffset);
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    emit(mb, CEE_STIND_I);
  }
  if (same) vexa_mb_patch_branch(mb, same);
}

void safehandle_conv_result(EmitMarshalContext* m, VexaType* t) {
  VexaMethodBuilder* mb = m->mb;
  VexaClass* klass = vexa_class_from_vexa_type_internal(t);
  if (vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_ABSTRACT) {
    emit(mb, CEE_POP);
    vexa_marshal_shared_mb_emit_exception_marshal_directive(
        mb, vexaeg_g_strdup("Returned SafeHandles should not be abstract"));
    return;
  }
  VexaMethod* ctor = parameterless_ctor(klass);
  if (!ctor) {
    emit(mb, CEE_POP);
    emit_missing_ctor(mb);
    return;
  }
  const auto handle = (uint32_t)vexa_mb_add_local(mb, native_int());
  vexa_mb_emit_stloc(mb, handle);
  vexa_mb_emit_op(mb, CEE_NEWOBJ, ctor);
  emit(mb, CEE_STLOC_3);
  emit(mb, CEE_LDLOC_3);
  vexa_mb_emit_ldflda(mb, kSafeHandleOffset);
  vexa_mb_emit_ldloc(mb, handle);
  emit(mb, CEE_STIND_I);
}

const char* const kHandleRefRefusal = "HandleRefs can not be returned from unmanaged code (or passed by ref)";

}  // namespace

extern "C" {

int emit_marshal_safehandle_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec,
                                  int conv_arg, VexaType** conv_arg_type, MarshalAction action) {
  switch (action) {
    case MARSHAL_ACTION_CONV_IN: return safehandle_conv_in(m, argnum, t, conv_arg_type);
    case MARSHAL_ACTION_PUSH:
      if (t->byref__) vexa_mb_emit_ldloc_addr(m->mb, (uint32_t)conv_arg);
      else vexa_mb_emit_ldloc(m->mb, (uint32_t)conv_arg);
      return conv_arg;
    case MARSHAL_ACTION_CONV_OUT: safehandle_conv_out(m, argnum, t, conv_arg); return conv_arg;
    case MARSHAL_ACTION_CONV_RESULT: safehandle_conv_result(m, t); return conv_arg;
    // A native caller hands over a bare handle value, which must not reach
    // managed code as a SafeHandle reference: the reverse direction throws.
    default: return emit_marshal_not_built_ilgen(m, argnum, t, spec, conv_arg, conv_arg_type, action);
  }
}

int emit_marshal_handleref_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec*, int conv_arg,
                                 VexaType** conv_arg_type, MarshalAction action) {
  VexaMethodBuilder* mb = m->mb;
  switch (action) {
    case MARSHAL_ACTION_CONV_IN:
      conv_arg = vexa_mb_add_local(mb, native_int());
      if (conv_arg_type) *conv_arg_type = native_int();
      if (t->byref__) {
        vexa_marshal_shared_mb_emit_exception_marshal_directive(mb, vexaeg_g_strdup(kHandleRefRefusal));
        return conv_arg;
      }
      vexa_mb_emit_ldarg_addr(mb, (uint32_t)argnum);
      vexa_mb_emit_icon(mb, kHandleRefOffset);
      emit(mb, CEE_ADD);
      emit(mb, CEE_LDIND_I);
      vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
      return conv_arg;
    case MARSHAL_ACTION_PUSH: vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg); return conv_arg;
    case MARSHAL_ACTION_CONV_RESULT:
      emit(mb, CEE_POP);
      vexa_marshal_shared_mb_emit_exception_marshal_directive(mb, vexaeg_g_strdup(kHandleRefRefusal));
      return conv_arg;
    default: return conv_arg;
  }
}

}  // extern "C"
