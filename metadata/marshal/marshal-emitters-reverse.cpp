// Conversions that only the native-to-managed direction builds: a
// System.Object parameter or result and the StringBuilder forms.
//
// Native code cannot hold a managed reference, which the collector may move:
// an object crosses as a GC handle. A handle from native code is read as its
// target (0, or a handle whose object is gone, gives null); an object handed
// to native code (a result, or a by-reference argument the method changed)
// gets a new strong handle, which native code then owns and frees with
// vexa_gchandle_free. A by-reference argument left holding the same object
// keeps the caller's handle.
//
// A StringBuilder arrives as a new builder holding the native text, read as
// UTF-8 (LPSTR, LPTSTR, UTF8STR) or UTF-16 (LPWSTR) by the parameter's
// encoding. By reference, native code receives a new native copy of the
// builder's text afterwards (the caller frees it, and still owns the string
// it passed in); a result is such a copy too. A by-value builder is not
// copied back: native code gives no capacity for its buffer.
#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/marshal/marshal-emitters.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/handles.h"
#include "metadata/services/jit-icall-ids.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"

namespace {

void emit(VexaMethodBuilder* mb, int op) { vexa_mb_emit_byte(mb, (uint8_t)op); }
VexaType* native_int() { return m_class_get_byval_arg(vexa_defaults.int_class); }

bool out_only(VexaType* t) { return (t->attrs & (VEXA_PARAM_ATTR_IN | VEXA_PARAM_ATTR_OUT)) == VEXA_PARAM_ATTR_OUT; }
bool in_only(VexaType* t) { return (t->attrs & (VEXA_PARAM_ATTR_IN | VEXA_PARAM_ATTR_OUT)) == VEXA_PARAM_ATTR_IN; }

// Loads the argument's native value: the argument itself, or through its
// pointer when it is by reference.
void emit_native_value(VexaMethodBuilder* mb, int argnum, VexaType* t) {
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  if (t->byref__) emit(mb, CEE_LDIND_I);
}

// Stores in a new native-int local a new strong handle of the object in
// `object_local`, or 0 for null; returns that local.
int emit_new_handle(VexaMethodBuilder* mb, int object_local) {
  const int handle = vexa_mb_add_local(mb, native_int());
  vexa_mb_emit_ldloc(mb, (uint32_t)object_local);
  vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_marshal_gchandle_new);
  vexa_mb_emit_stloc(mb, (uint32_t)handle);
  return handle;
}

// Reads the native value into `conv_arg` through `icall` (which maps null to
// null); a by-reference argument with a null pointer, or [Out] only, leaves
// `conv_arg` null.
void emit_read_in(VexaMethodBuilder* mb, int argnum, VexaType* t, int conv_arg, int32_t icall) {
  emit(mb, CEE_LDNULL);
  vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
  if (t->byref__ && out_only(t)) return;
  uint32_t no_pointer = 0;
  if (t->byref__) {
    vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
    no_pointer = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  }
  emit_native_value(mb, argnum, t);
  vexa_mb_emit_icall_id(mb, icall);
  vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
  if (no_pointer) vexa_mb_patch_branch(mb, no_pointer);
}

int object_managed_conv_in(EmitMarshalContext* m, int argnum, VexaType* t, VexaType** conv_arg_type) {
  const int conv_arg = vexa_mb_add_local(m->mb, m_class_get_byval_arg(vexa_defaults.object_class));
  if (conv_arg_type && !t->byref__) *conv_arg_type = native_int();
  emit_read_in(m->mb, argnum, t, conv_arg, VEXA_JIT_ICALL_vexa_gchandle_get_target_internal);
  return conv_arg;
}

void object_managed_conv_out(EmitMarshalContext* m, int argnum, VexaType* t, int conv_arg) {
  VexaMethodBuilder* mb = m->mb;
  if (!t->byref__ || in_only(t)) return;
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  const uint32_t no_pointer = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  uint32_t same = 0;
  if (!out_only(t)) {
    vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
    emit(mb, CEE_LDIND_I);
    vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_gchandle_get_target_internal);
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    same = vexa_mb_emit_branch(mb, CEE_BEQ);
  }
  const int handle = emit_new_handle(mb, conv_arg);
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  vexa_mb_emit_ldloc(mb, (uint32_t)handle);
  emit(mb, CEE_STIND_I);
  if (same) vexa_mb_patch_branch(mb, same);
  vexa_mb_patch_branch(mb, no_pointer);
}

void object_managed_conv_result(EmitMarshalContext* m) {
  VexaMethodBuilder* mb = m->mb;
  const int result = vexa_mb_add_local(mb, m_class_get_byval_arg(vexa_defaults.object_class));
  vexa_mb_emit_stloc(mb, (uint32_t)result);
  const int handle = emit_new_handle(mb, result);
  vexa_mb_emit_ldloc(mb, (uint32_t)handle);
  emit(mb, CEE_STLOC_3);
}

bool utf16_encoding(VexaMarshalNative encoding) { return encoding == VEXA_NATIVE_LPWSTR; }
bool builder_encoding(VexaMarshalNative encoding) {
  return encoding == VEXA_NATIVE_LPSTR || encoding == VEXA_NATIVE_LPTSTR || encoding == VEXA_NATIVE_UTF8STR ||
         utf16_encoding(encoding);
}

int32_t builder_from_native(VexaMarshalNative encoding) {
  return utf16_encoding(encoding) ? VEXA_JIT_ICALL_vexa_string_utf16_to_builder2
                                  : VEXA_JIT_ICALL_vexa_string_utf8_to_builder2;
}
int32_t builder_to_native(VexaMarshalNative encoding) {
  return utf16_encoding(encoding) ? VEXA_JIT_ICALL_vexa_string_builder_to_utf16
                                  : VEXA_JIT_ICALL_vexa_string_builder_to_utf8;
}

}  // namespace

extern "C" {

void* vexa_marshal_gchandle_new(VexaObject* obj) { return obj ? vexa_gchandle_new(obj, false) : nullptr; }

int emit_marshal_object_handle_managed_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, int conv_arg,
                                             VexaType** conv_arg_type, MarshalAction action) {
  switch (action) {
    case MARSHAL_ACTION_MANAGED_CONV_IN: return object_managed_conv_in(m, argnum, t, conv_arg_type);
    case MARSHAL_ACTION_MANAGED_CONV_OUT: object_managed_conv_out(m, argnum, t, conv_arg); return conv_arg;
    case MARSHAL_ACTION_MANAGED_CONV_RESULT: object_managed_conv_result(m); return conv_arg;
    default: return conv_arg;
  }
}

bool vexa_marshal_stringbuilder_converts_from_native(VexaType*, VexaMethodPInvoke* piinfo, VexaMarshalSpec* spec,
                                                     bool) {
  return builder_encoding(vexa_marshal_get_string_encoding(piinfo, spec));
}

int emit_marshal_stringbuilder_managed_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec,
                                             int conv_arg, VexaType** conv_arg_type, MarshalAction action) {
  VexaMethodBuilder* mb = m->mb;
  const VexaMarshalNative encoding = vexa_marshal_get_string_encoding(m->piinfo, spec);
  switch (action) {
    case MARSHAL_ACTION_MANAGED_CONV_IN:
      conv_arg = vexa_mb_add_local(mb, m_class_get_byval_arg(vexa_class_from_vexa_type_internal(t)));
      if (conv_arg_type && !t->byref__) *conv_arg_type = native_int();
      emit_read_in(mb, argnum, t, conv_arg, builder_from_native(encoding));
      return conv_arg;
    case MARSHAL_ACTION_MANAGED_CONV_OUT: {
      if (!t->byref__ || in_only(t)) return conv_arg;
      vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
      const uint32_t no_pointer = vexa_mb_emit_branch(mb, CEE_BRFALSE);
      const int text = vexa_mb_add_local(mb, native_int());
      vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
      vexa_mb_emit_icall_id(mb, builder_to_native(encoding));
      vexa_mb_emit_stloc(mb, (uint32_t)text);
      vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
      vexa_mb_emit_ldloc(mb, (uint32_t)text);
      emit(mb, CEE_STIND_I);
      vexa_mb_patch_branch(mb, no_pointer);
      return conv_arg;
    }
    case MARSHAL_ACTION_MANAGED_CONV_RESULT:
      vexa_mb_emit_icall_id(mb, builder_to_native(encoding));
      emit(mb, CEE_STLOC_3);
      return conv_arg;
    default: return conv_arg;
  }
}

}  // extern "C"
