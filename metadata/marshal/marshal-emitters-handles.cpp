// The conversion IL of parameters that cross as handles: SafeHandle
// subclasses and the HandleRef structure.
//
// A SafeHandle crosses as the native int it wraps (its first field). Its
// use count is raised with DangerousAddRef before the call and lowered with
// DangerousRelease after it, only when the raise succeeded, so that the
// handle cannot be released while native code holds it. A by-reference
// parameter the callee may write gets a new instance of the parameter's
// class holding the returned handle, unless the handle came back unchanged;
// a result likewise. From native code the wrapper makes the SafeHandle
// instead (see the managed-side actions below). A HandleRef crosses as its
// handle field; it cannot be passed by reference or returned.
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
  if (vexa_marshal_shared_is_in(t)) {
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
  if (vexa_marshal_shared_is_in(t)) {
    // The object whose count was raised is the one the argument held on
    // entry, still there: the callee only writes the native copy.
    vexa_mb_emit_ldloc(mb, added);
    const uint32_t not_added = vexa_mb_emit_branch(mb, CEE_BRFALSE);
    vexa_mb_emit_ldarg(mb, arg);
    emit(mb, CEE_LDIND_REF);
    vexa_mb_emit_managed_call(mb, release());
    vexa_mb_patch_branch(mb, not_added);
  }
  if (!vexa_marshal_shared_is_out(t)) return;
  uint32_t same = 0;
  if (vexa_marshal_shared_is_in(t)) {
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

// From native code a SafeHandle arrives as its handle value: the wrapper
// makes a new instance of the parameter's class (its parameterless
// constructor) holding it; by reference, a null pointer or an [Out]-only
// argument gives null. The handle goes back as the value the SafeHandle the
// method left holds (0 for null), and a result as its handle. The runtime's
// SafeHandle never releases its handle, so the native side keeps owning it.
int safehandle_managed_conv_in(EmitMarshalContext* m, int argnum, VexaType* t, VexaType** conv_arg_type) {
  VexaMethodBuilder* mb = m->mb;
  VexaClass* klass = vexa_class_from_vexa_type_internal(t);
  const int conv_arg = vexa_mb_add_local(mb, m_class_get_byval_arg(klass));
  if (conv_arg_type && !t->byref__) *conv_arg_type = native_int();
  emit(mb, CEE_LDNULL);
  vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
  if (t->byref__ && !vexa_marshal_shared_is_in(t)) return conv_arg;
  uint32_t no_pointer = 0;
  if (t->byref__) {
    vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
    no_pointer = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  }
  // The getter refused a class without a constructor the wrapper can call.
  vexa_mb_emit_op(mb, CEE_NEWOBJ, parameterless_ctor(klass));
  vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
  vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
  vexa_mb_emit_ldflda(mb, kSafeHandleOffset);
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  if (t->byref__) emit(mb, CEE_LDIND_I);
  emit(mb, CEE_STIND_I);
  if (no_pointer) vexa_mb_patch_branch(mb, no_pointer);
  return conv_arg;
}

// Stores in a new native-int local the handle of the SafeHandle in
// `object_local`, 0 for null; returns that local.
int emit_handle_of(VexaMethodBuilder* mb, int object_local) {
  const int handle = vexa_mb_add_local(mb, native_int());
  emit(mb, CEE_LDC_I4_0);
  emit(mb, CEE_CONV_I);
  vexa_mb_emit_stloc(mb, (uint32_t)handle);
  vexa_mb_emit_ldloc(mb, (uint32_t)object_local);
  const uint32_t is_null = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  vexa_mb_emit_ldloc(mb, (uint32_t)object_local);
  vexa_mb_emit_ldflda(mb, kSafeHandleOffset);
  emit(mb, CEE_LDIND_I);
  vexa_mb_emit_stloc(mb, (uint32_t)handle);
  vexa_mb_patch_branch(mb, is_null);
  return handle;
}

void safehandle_managed_conv_out(EmitMarshalContext* m, int argnum, VexaType* t, int conv_arg) {
  VexaMethodBuilder* mb = m->mb;
  if (!t->byref__ || !vexa_marshal_shared_is_out(t)) return;
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  const uint32_t no_pointer = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  const int handle = emit_handle_of(mb, conv_arg);
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  vexa_mb_emit_ldloc(mb, (uint32_t)handle);
  emit(mb, CEE_STIND_I);
  vexa_mb_patch_branch(mb, no_pointer);
}

void safehandle_managed_conv_result(EmitMarshalContext* m, VexaType* t) {
  VexaMethodBuilder* mb = m->mb;
  const int result = vexa_mb_add_local(mb, m_class_get_byval_arg(vexa_class_from_vexa_type_internal(t)));
  vexa_mb_emit_stloc(mb, (uint32_t)result);
  const int handle = emit_handle_of(mb, result);
  vexa_mb_emit_ldloc(mb, (uint32_t)handle);
  emit(mb, CEE_STLOC_3);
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
    case MARSHAL_ACTION_MANAGED_CONV_IN: return safehandle_managed_conv_in(m, argnum, t, conv_arg_type);
    case MARSHAL_ACTION_MANAGED_CONV_OUT: safehandle_managed_conv_out(m, argnum, t, conv_arg); return conv_arg;
    case MARSHAL_ACTION_MANAGED_CONV_RESULT: safehandle_managed_conv_result(m, t); return conv_arg;
    default: return emit_marshal_not_built_ilgen(m, argnum, t, spec, conv_arg, conv_arg_type, action);
  }
}

bool vexa_marshal_safehandle_converts_from_native(VexaType* t, bool is_result) {
  if (is_result || (t->byref__ && !vexa_marshal_shared_is_in(t))) return true;
  VexaClass* klass = vexa_class_from_vexa_type_internal(t);
  return klass && !(vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_ABSTRACT) && parameterless_ctor(klass);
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
