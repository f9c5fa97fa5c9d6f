// The conversion IL of structures, classes and arrays on the way from
// managed to native code.
//
// A structure that is blittable, has explicit layout or is an enum crosses
// as it is; another one passed by reference is copied field by field into a
// stack buffer through its native layout, the buffer is passed, and after
// the call it is copied back and what the native copy owns is released.
// A formatted class crosses as the address of its fields when it is
// blittable, else as such a buffer; a delegate crosses as its native
// function pointer; a StringBuilder as a native character buffer copied back
// into it. An array of blittable elements crosses in place; an array of
// strings, StringBuilders, chars or structures as a stack buffer of native
// elements, converted back when the parameter is [Out] or the elements need
// it.
//
// A structure by value that must be converted crosses as its native value
// (staged the same way, then loaded with `vexa_ldnativeobj`); a structure
// result that must be converted is read from the native value the call
// returned (whole, also when its native form is larger than its managed
// one). A System.DateTime crosses as an OLE automation date (a double).
//
// From native code (the native-to-managed wrapper), a structure or a
// formatted class is read field by field into a new managed value and, by
// reference or [Out], written back after the call (a class by reference
// into a new native block the caller frees); a delegate comes from its
// function pointer and a formatted class result goes out as a new native
// block, a structure result as a native copy in the wrapper's frame that the
// wrapper returns by value. StringBuilders are not converted in this
// direction but UTF-8 ones by value (which arrive as a new builder holding
// the text, nothing copied back).
#include <string.h>

#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal-emitters.h"
#include "metadata/marshal/marshal-shared.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/native-layout.h"
#include "metadata/marshal/struct-conv.h"
#include "metadata/objects/object-layout.h"
#include "metadata/services/jit-icall-ids.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "utils/assert-text.h"
#include "utils/error.h"

namespace {

// The largest staging buffer of an array taken from the stack; a larger one
// comes from the native heap and is freed after the call, so that a large
// array cannot overflow the thread's stack.
constexpr int32_t kMaxStackStaging = 16 * 1024;

void emit(VexaMethodBuilder* mb, int op) { vexa_mb_emit_byte(mb, (uint8_t)op); }
VexaType* native_int() { return m_class_get_byval_arg(vexa_defaults.int_class); }
VexaType* object_type() { return m_class_get_byval_arg(vexa_defaults.object_class); }

bool is_out(VexaType* t) { return (t->attrs & VEXA_PARAM_ATTR_OUT) != 0; }
bool in_only(VexaType* t) { return (t->attrs & (VEXA_PARAM_ATTR_IN | VEXA_PARAM_ATTR_OUT)) == VEXA_PARAM_ATTR_IN; }
bool out_only(VexaType* t) { return (t->attrs & (VEXA_PARAM_ATTR_IN | VEXA_PARAM_ATTR_OUT)) == VEXA_PARAM_ATTR_OUT; }

bool is_blittable(VexaClass* klass) {
  vexa_class_init_sizes(klass);
  vexa_marshal_load_type_info(klass);
  return vexa_class_test_flag(klass, VEXA_CLASS_BLITTABLE);
}

bool has_explicit_layout(VexaClass* klass) {
  return (vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_LAYOUT_MASK) == VEXA_TYPE_ATTR_EXPLICIT_LAYOUT;
}

bool is_delegate(VexaClass* klass) { return vexa_class_test_flag2(klass, VEXA_CLASS_DELEGATE); }

void emit_directive(VexaMethodBuilder* mb, char* msg) {
  vexa_marshal_shared_mb_emit_exception_marshal_directive(mb, msg);
}

void emit_struct_delete_old(VexaMethodBuilder* mb, VexaClass* klass, int native_local) {
  vexa_mb_emit_custom_op(mb, CEE_VEXA_CLASSCONST, klass);
  vexa_mb_emit_ldloc(mb, (uint32_t)native_local);
  vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_struct_delete_old);
}

// ldarg of the argument, then a load through it when it is by reference.
void emit_ldarg_value(VexaMethodBuilder* mb, int argnum, VexaType* t, int load_op) {
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  if (t->byref__) emit(mb, load_op);
}

// ---- Structures ----

// System.DateTime and its OLE-date conversions, looked up once (absent
// from a core library without DateTime).
struct DateTimeMethods {
  VexaClass* klass = nullptr;
  VexaMethod* to_oadate = nullptr;
  VexaMethod* from_oadate = nullptr;
};

const DateTimeMethods& date_time() {
  static const DateTimeMethods found = [] {
    DateTimeMethods d;
    d.klass = vexa_class_get_date_time_class();
    if (d.klass) {
      d.to_oadate = vexa_marshal_shared_get_method_nofail(d.klass, "ToOADate", 0, 0);
      d.from_oadate = vexa_marshal_shared_get_method_nofail(d.klass, "FromOADate", 1, 0);
    }
    return d;
  }();
  return found;
}

// A DateTime crosses as an OLE automation date: a double by value, the
// address of a double by reference (converted back unless [In] only; an
// [Out]-only one starts at 0).
int date_time_conv(EmitMarshalContext* m, int argnum, VexaType* t, int conv_arg, VexaType** conv_arg_type,
                   MarshalAction action) {
  VexaMethodBuilder* mb = m->mb;
  const DateTimeMethods& d = date_time();
  switch (action) {
    case MARSHAL_ACTION_CONV_IN: {
      conv_arg = vexa_mb_add_local(mb, m_class_get_byval_arg(vexa_defaults.double_class));
      uint32_t skip = 0;
      if (t->byref__) {
        vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
        skip = vexa_mb_emit_branch(mb, CEE_BRFALSE);
      }
      if (!(t->byref__ && out_only(t))) {
        if (!t->byref__ && conv_arg_type) *conv_arg_type = m_class_get_byval_arg(vexa_defaults.double_class);
        if (t->byref__) vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
        else vexa_mb_emit_ldarg_addr(mb, (uint32_t)argnum);
        vexa_mb_emit_managed_call(mb, d.to_oadate);
        vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
      }
      if (t->byref__) vexa_mb_patch_branch(mb, skip);
      return conv_arg;
    }
    case MARSHAL_ACTION_PUSH:
      if (t->byref__) vexa_mb_emit_ldloc_addr(mb, (uint32_t)conv_arg);
      else vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
      return conv_arg;
    case MARSHAL_ACTION_CONV_OUT:
      if (t->byref__ && !in_only(t)) {
        vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
        vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
        vexa_mb_emit_managed_call(mb, d.from_oadate);
        vexa_mb_emit_op(mb, CEE_STOBJ, d.klass);
      }
      return conv_arg;
    default:
      return conv_arg;
  }
}

int vtype_conv_in(EmitMarshalContext* m, int argnum, VexaType* t, VexaClass* klass, VexaType** conv_arg_type) {
  VexaMethodBuilder* mb = m->mb;
  int conv_arg = vexa_mb_add_local(mb, native_int());
  // By reference the callee gets the buffer's address; by value the
  // structure itself, in its native form.
  if (conv_arg_type && t->byref__) *conv_arg_type = native_int();
  if (t->byref__) vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  else vexa_mb_emit_ldarg_addr(mb, (uint32_t)argnum);
  emit(mb, CEE_STLOC_0);
  vexa_mb_emit_icon(mb, vexa_class_native_size(klass, nullptr));
  vexa_mb_emit_byte(mb, 0xFE);  // localloc
  vexa_mb_emit_byte(mb, (uint8_t)(CEE_LOCALLOC & 0xFF));
  vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
  uint32_t skip = 0;
  if (t->byref__) {
    emit(mb, CEE_LDLOC_0);
    skip = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  }
  if (!(t->byref__ && out_only(t))) {
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    emit(mb, CEE_STLOC_1);
    vexa_marshal_shared_emit_struct_conv(mb, klass, 0);
  }
  if (t->byref__) vexa_mb_patch_branch(mb, skip);
  return conv_arg;
}

void vtype_conv_out(EmitMarshalContext* m, int argnum, VexaType* t, VexaClass* klass, int conv_arg) {
  VexaMethodBuilder* mb = m->mb;
  uint32_t null_ref = 0;
  if (t->byref__) {
    vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
    emit(mb, CEE_STLOC_1);
    emit(mb, CEE_LDLOC_1);
    null_ref = vexa_mb_emit_branch(mb, CEE_BRFALSE);
    if (!in_only(t)) {
      vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
      emit(mb, CEE_STLOC_0);
      vexa_marshal_shared_emit_struct_conv(mb, klass, 1);
    }
  }
  emit_struct_delete_old(mb, klass, conv_arg);
  if (t->byref__) vexa_mb_patch_branch(mb, null_ref);
}

// From native code: a new managed structure read from the native one (the
// argument itself by value, the memory it points to by reference).
int vtype_managed_conv_in(EmitMarshalContext* m, int argnum, VexaType* t, VexaClass* klass,
                          VexaType** conv_arg_type) {
  VexaMethodBuilder* mb = m->mb;
  int conv_arg = vexa_mb_add_local(mb, m_class_get_byval_arg(klass));
  if (conv_arg_type && t->byref__) *conv_arg_type = native_int();
  if (t->byref__ && out_only(t)) return conv_arg;
  if (t->byref__) vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  else vexa_mb_emit_ldarg_addr(mb, (uint32_t)argnum);
  emit(mb, CEE_STLOC_0);
  uint32_t is_null = 0;
  if (t->byref__) {
    emit(mb, CEE_LDLOC_0);
    is_null = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  }
  vexa_mb_emit_ldloc_addr(mb, (uint32_t)conv_arg);
  emit(mb, CEE_STLOC_1);
  vexa_marshal_shared_emit_struct_conv(mb, klass, 1);
  if (is_null) vexa_mb_patch_branch(mb, is_null);
  return conv_arg;
}

// Back to native code: a by-reference structure is written over the native
// one it came from. (By value the native caller keeps its own copy.)
void vtype_managed_conv_out(EmitMarshalContext* m, int argnum, VexaType* t, VexaClass* klass, int conv_arg) {
  VexaMethodBuilder* mb = m->mb;
  if (!t->byref__ || in_only(t)) return;
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  uint32_t is_null = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  vexa_mb_emit_ldloc_addr(mb, (uint32_t)conv_arg);
  emit(mb, CEE_STLOC_0);
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  emit(mb, CEE_STLOC_1);
  vexa_marshal_shared_emit_struct_conv(mb, klass, 0);
  vexa_mb_patch_branch(mb, is_null);
}

// A structure result to native code: the managed value (whose address the
// wrapper keeps in `vtaddr_var`) is converted into a native copy that the
// wrapper's `vexa_retobj` then returns by value. The native copy lives in
// the wrapper's frame: it is read only by that return, so nothing is left
// to free (what it points to, strings among them, goes to the caller).
void vtype_managed_conv_result(EmitMarshalContext* m, VexaClass* klass) {
  VexaMethodBuilder* mb = m->mb;
  vexa_assert_text(m->vtaddr_var != 0, "vtaddr_var");
  vexa_mb_emit_ldloc(mb, (uint32_t)m->vtaddr_var);
  emit(mb, CEE_STLOC_0);
  m->retobj_var = vexa_mb_add_local(mb, native_int());
  m->retobj_class = klass;
  vexa_mb_emit_icon(mb, vexa_class_native_size(klass, nullptr));
  vexa_mb_emit_byte(mb, 0xFE);  // localloc
  vexa_mb_emit_byte(mb, (uint8_t)(CEE_LOCALLOC & 0xFF));
  emit(mb, CEE_STLOC_1);
  emit(mb, CEE_LDLOC_1);
  vexa_mb_emit_stloc(mb, (uint32_t)m->retobj_var);
  vexa_marshal_shared_emit_struct_conv(mb, klass, 0);
}

// ---- Classes ----

int object_conv_in(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, VexaClass* klass,
                   VexaType** conv_arg_type) {
  VexaMethodBuilder* mb = m->mb;
  if (conv_arg_type) *conv_arg_type = native_int();
  int conv_arg = vexa_mb_add_local(mb, native_int());
  m->orig_conv_args[argnum] = 0;
  if (klass == vexa_defaults.object_class) {
    emit_directive(mb, vexa_not_built_message("Marshalling of type object"));
    return conv_arg;
  }
  if (is_delegate(klass)) {
    if (!t->byref__) {
      vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
      vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_delegate_to_ftnptr);
      vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
    } else {
      if (!is_out(t)) emit_directive(mb, vexa_not_built_message("Byref marshalling of delegates"));
      emit(mb, CEE_LDNULL);
      vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
    }
    return conv_arg;
  }
  if (klass == vexa_class_try_get_stringbuilder_class()) {
    if (t->byref__ && out_only(t)) return conv_arg;
    VexaMarshalConv conv = vexa_marshal_get_stringbuilder_to_ptr_conv(m->piinfo, spec);
    if (conv == VEXA_MARSHAL_CONV_INVALID) {
      emit_directive(mb, vexa_not_built_message("StringBuilder marshalling conversion %d",
                                                (int)vexa_marshal_get_string_encoding(m->piinfo, spec)));
      return conv_arg;
    }
    emit_ldarg_value(mb, argnum, t, CEE_LDIND_I);
    vexa_mb_emit_icall_id(mb, vexa_marshal_shared_conv_to_icall(conv, nullptr));
    vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
    return conv_arg;
  }
  emit(mb, CEE_LDNULL);
  vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
  if (is_blittable(klass)) {
    // The fields are passed in place.
    emit_ldarg_value(mb, argnum, t, CEE_LDIND_I);
    uint32_t is_null = vexa_mb_emit_branch(mb, CEE_BRFALSE);
    emit_ldarg_value(mb, argnum, t, CEE_LDIND_I);
    vexa_mb_emit_ldflda(mb, VEXA_OBJECT_HEADER_SIZE);
    vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
    vexa_mb_patch_branch(mb, is_null);
    return conv_arg;
  }
  if (t->byref__ && is_out(t)) return conv_arg;
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  if (t->byref__) emit(mb, CEE_LDIND_I);
  else vexa_mb_emit_custom_op(mb, CEE_VEXA_OBJADDR, nullptr);
  emit(mb, CEE_STLOC_0);
  emit(mb, CEE_LDLOC_0);
  uint32_t is_null = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  vexa_mb_emit_icon(mb, vexa_class_native_size(klass, nullptr));
  vexa_mb_emit_byte(mb, 0xFE);  // localloc
  vexa_mb_emit_byte(mb, (uint8_t)(CEE_LOCALLOC & 0xFF));
  vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
  if (t->byref__) {
    // The buffer handed over, to see whether the callee replaced it.
    int orig = vexa_mb_add_local(mb, native_int());
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    vexa_mb_emit_stloc(mb, (uint32_t)orig);
    m->orig_conv_args[argnum] = orig;
  }
  emit(mb, CEE_LDLOC_0);
  vexa_mb_emit_ldflda(mb, VEXA_OBJECT_HEADER_SIZE);
  emit(mb, CEE_STLOC_0);
  vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
  emit(mb, CEE_STLOC_1);
  vexa_marshal_shared_emit_struct_conv(mb, klass, 0);
  vexa_mb_patch_branch(mb, is_null);
  return conv_arg;
}

void stringbuilder_conv_out(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg) {
  VexaMethodBuilder* mb = m->mb;
  bool need_free = false;
  VexaMarshalConv back = vexa_marshal_get_ptr_to_stringbuilder_conv(m->piinfo, spec, &need_free);
  VexaMarshalNative encoding = vexa_marshal_get_string_encoding(m->piinfo, spec);
  if (t->byref__) {
    need_free = true;
    int to_builder = encoding == VEXA_NATIVE_LPWSTR ? VEXA_JIT_ICALL_vexa_string_utf16_to_builder2
                     : encoding == VEXA_NATIVE_LPSTR || encoding == VEXA_NATIVE_UTF8STR
                         ? VEXA_JIT_ICALL_vexa_string_utf8_to_builder2
                         : 0;
    if (to_builder) {
      vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
      vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
      vexa_mb_emit_icall_id(mb, to_builder);
      emit(mb, CEE_STIND_REF);
    }
  } else if (!in_only(t) && back != VEXA_MARSHAL_CONV_INVALID) {
    vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    vexa_mb_emit_icall_id(mb, vexa_marshal_shared_conv_to_icall(back, nullptr));
  }
  if (need_free) {
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_marshal_free);
  }
}

void object_conv_out(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, VexaClass* klass,
                     int conv_arg) {
  VexaMethodBuilder* mb = m->mb;
  if (klass == vexa_defaults.object_class) return;
  if (klass == vexa_class_try_get_stringbuilder_class()) {
    stringbuilder_conv_out(m, argnum, t, spec, conv_arg);
    return;
  }
  if (is_delegate(klass)) {
    if (t->byref__) {
      vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
      vexa_mb_emit_custom_op(mb, CEE_VEXA_CLASSCONST, klass);
      vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
      vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_ftnptr_to_delegate);
      emit(mb, CEE_STIND_REF);
    }
    return;
  }
  if (t->byref__ && is_out(t)) {
    vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
    vexa_mb_emit_custom_op(mb, CEE_VEXA_NEWOBJ, klass);
    emit(mb, CEE_STIND_REF);
  }
  emit_ldarg_value(mb, argnum, t, CEE_LDIND_I);
  emit(mb, CEE_STLOC_1);
  emit(mb, CEE_LDLOC_1);
  uint32_t is_null = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  if (t->byref__ || is_out(t)) {
    // A by-reference buffer the callee left null has nothing to read.
    uint32_t no_buffer = 0;
    if (t->byref__) {
      vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
      no_buffer = vexa_mb_emit_branch(mb, CEE_BRFALSE);
    }
    emit(mb, CEE_LDLOC_1);
    vexa_mb_emit_icon(mb, VEXA_OBJECT_HEADER_SIZE);
    emit(mb, CEE_ADD);
    emit(mb, CEE_STLOC_1);
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    emit(mb, CEE_STLOC_0);
    vexa_marshal_shared_emit_struct_conv(mb, klass, 1);
    if (t->byref__) vexa_mb_patch_branch(mb, no_buffer);
  }
  emit_struct_delete_old(mb, klass, conv_arg);
  if (int orig = m->orig_conv_args[argnum]) {
    // The callee replaced the buffer: the one it returned is read above and
    // freed here; what the staging buffer owned is released unless [Out].
    vexa_mb_emit_ldloc(mb, (uint32_t)orig);
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    uint32_t same = vexa_mb_emit_branch(mb, CEE_BEQ);
    if (!is_out(t)) emit_struct_delete_old(mb, klass, orig);
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_marshal_free);
    vexa_mb_patch_branch(mb, same);
  }
  vexa_mb_patch_branch(mb, is_null);
}

void object_conv_result(EmitMarshalContext* m, VexaClass* klass) {
  VexaMethodBuilder* mb = m->mb;
  if (is_delegate(klass)) {
    emit(mb, CEE_STLOC_0);
    vexa_mb_emit_custom_op(mb, CEE_VEXA_CLASSCONST, klass);
    emit(mb, CEE_LDLOC_0);
    vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_ftnptr_to_delegate);
    emit(mb, CEE_STLOC_3);
    return;
  }
  if (klass == vexa_class_try_get_stringbuilder_class() || klass == vexa_defaults.object_class) {
    emit(mb, CEE_POP);
    emit_directive(mb, vexa_not_built_message("%s", klass == vexa_defaults.object_class
                                                         ? "Marshalling of type object"
                                                         : "Return marshalling of StringBuilders"));
    return;
  }
  emit(mb, CEE_STLOC_0);
  int tmp = vexa_mb_add_local(mb, native_int());
  emit(mb, CEE_LDLOC_0);
  vexa_mb_emit_stloc(mb, (uint32_t)tmp);
  emit(mb, CEE_LDNULL);
  emit(mb, CEE_STLOC_3);
  emit(mb, CEE_LDLOC_0);
  uint32_t is_null = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  vexa_mb_emit_custom_op(mb, CEE_VEXA_NEWOBJ, klass);
  emit(mb, CEE_STLOC_3);
  emit(mb, CEE_LDLOC_3);
  vexa_mb_emit_ldflda(mb, VEXA_OBJECT_HEADER_SIZE);
  emit(mb, CEE_STLOC_1);
  vexa_marshal_shared_emit_struct_conv(mb, klass, 1);
  emit_struct_delete_old(mb, klass, tmp);
  vexa_mb_emit_ldloc(mb, (uint32_t)tmp);
  vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_marshal_free);
  vexa_mb_patch_branch(mb, is_null);
}

// ---- Arrays ----

enum class ElementKind { blittable, string, builder, other };

ElementKind element_kind(VexaClass* eklass) {
  if (eklass == vexa_defaults.string_class) return ElementKind::string;
  if (eklass == vexa_class_try_get_stringbuilder_class()) return ElementKind::builder;
  if (eklass != vexa_defaults.char_class && vexa_class_is_valuetype(eklass) && is_blittable(eklass))
    return ElementKind::blittable;
  return ElementKind::other;
}

int32_t native_element_size(EmitMarshalContext* m, VexaClass* eklass, ElementKind kind) {
  if (kind == ElementKind::string || kind == ElementKind::builder) return 8;
  if (eklass == vexa_defaults.char_class) return vexa_pinvoke_is_unicode(m->piinfo) ? 2 : 1;
  return vexa_class_native_size(eklass, nullptr);
}

// The element conversion towards native for strings and StringBuilders.
VexaMarshalConv element_conv(EmitMarshalContext* m, VexaMarshalSpec* spec, ElementKind kind) {
  return kind == ElementKind::string ? vexa_marshal_get_string_to_ptr_conv(m->piinfo, spec)
                                     : vexa_marshal_get_stringbuilder_to_ptr_conv(m->piinfo, spec);
}

int32_t char_native_type(VexaClass* eklass, int32_t encoding) {
  return eklass == vexa_defaults.char_class ? encoding : -1;
}

// for (index = 0; index < length of the array on the stack; index++) { body; pointer += esize; }
template <typename Body>
void emit_element_loop(VexaMethodBuilder* mb, int index, int pointer, int32_t esize, void (*load_array)(void*),
                       void* load_state, Body body) {
  emit(mb, CEE_LDC_I4_0);
  vexa_mb_emit_stloc(mb, (uint32_t)index);
  uint32_t loop = vexa_mb_get_label(mb);
  vexa_mb_emit_ldloc(mb, (uint32_t)index);
  load_array(load_state);
  emit(mb, CEE_LDLEN);
  uint32_t done = vexa_mb_emit_branch(mb, CEE_BGE);
  body();
  vexa_mb_emit_add_to_local(mb, (uint16_t)index, 1);
  vexa_mb_emit_add_to_local(mb, (uint16_t)pointer, esize);
  vexa_mb_emit_branch_label(mb, CEE_BR, loop);
  vexa_mb_patch_branch(mb, done);
}

struct ArrayArg {
  VexaMethodBuilder* mb;
  int argnum;
  VexaType* t;
};

void load_array_arg(void* state) {
  auto* a = static_cast<ArrayArg*>(state);
  vexa_mb_emit_ldarg(a->mb, (uint32_t)a->argnum);
  if (a->t->byref__) emit(a->mb, CEE_LDIND_REF);
}

void load_local(void* state) {
  auto* a = static_cast<std::pair<VexaMethodBuilder*, int>*>(state);
  vexa_mb_emit_ldloc(a->first, (uint32_t)a->second);
}

// The staging buffer of the byte size on the stack into `conv_arg`: from the
// stack when small, else from the native heap, with a flag local (kept in
// the argument's entry of `orig_conv_args`) that tells conv-out to free it.
// Only single-dimension arrays, whose conv-out always runs, use the heap.
void emit_staging_buffer(EmitMarshalContext* m, int argnum, VexaType* t, int conv_arg) {
  VexaMethodBuilder* mb = m->mb;
  if (t->type != VEXA_TYPE_SZARRAY) {
    vexa_mb_emit_byte(mb, 0xFE);  // localloc
    vexa_mb_emit_byte(mb, (uint8_t)(CEE_LOCALLOC & 0xFF));
    vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
    return;
  }
  int size = vexa_mb_add_local(mb, native_int());
  int on_heap = vexa_mb_add_local(mb, m_class_get_byval_arg(vexa_defaults.boolean_class));
  m->orig_conv_args[argnum] = on_heap;
  emit(mb, CEE_CONV_I);
  vexa_mb_emit_stloc(mb, (uint32_t)size);
  vexa_mb_emit_ldloc(mb, (uint32_t)size);
  vexa_mb_emit_icon(mb, kMaxStackStaging);
  emit(mb, CEE_CONV_I);
  uint32_t large = vexa_mb_emit_branch(mb, CEE_BGT_UN);
  vexa_mb_emit_ldloc(mb, (uint32_t)size);
  vexa_mb_emit_byte(mb, 0xFE);  // localloc
  vexa_mb_emit_byte(mb, (uint8_t)(CEE_LOCALLOC & 0xFF));
  vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
  uint32_t done = vexa_mb_emit_branch(mb, CEE_BR);
  vexa_mb_patch_branch(mb, large);
  vexa_mb_emit_ldloc(mb, (uint32_t)size);
  vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_ves_icall_marshal_alloc);
  vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
  emit(mb, CEE_LDC_I4_1);
  vexa_mb_emit_stloc(mb, (uint32_t)on_heap);
  vexa_mb_patch_branch(mb, done);
}

// Frees a staging buffer conv-in took from the native heap.
void emit_free_staging_buffer(EmitMarshalContext* m, int argnum, int conv_arg) {
  VexaMethodBuilder* mb = m->mb;
  int on_heap = m->orig_conv_args[argnum];
  if (!on_heap) return;
  vexa_mb_emit_ldloc(mb, (uint32_t)on_heap);
  uint32_t on_stack = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
  vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_marshal_free);
  vexa_mb_patch_branch(mb, on_stack);
}

int array_conv_in(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, VexaType** conv_arg_type) {
  VexaMethodBuilder* mb = m->mb;
  VexaClass* eklass = vexa_class_from_vexa_type_internal(t)->element_class;
  ElementKind kind = element_kind(eklass);
  int conv_arg = vexa_mb_add_local(mb, object_type());
  if (conv_arg_type) *conv_arg_type = object_type();
  if (kind == ElementKind::blittable) {
    emit_ldarg_value(mb, argnum, t, CEE_LDIND_I);
    vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_array_to_lparray);
    vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
    return conv_arg;
  }
  int32_t encoding = vexa_marshal_get_string_encoding(m->piinfo, spec);
  VexaMarshalConv conv = VEXA_MARSHAL_CONV_NONE;
  int store_op = CEE_STIND_I;
  if (kind == ElementKind::string || kind == ElementKind::builder) {
    conv = element_conv(m, spec, kind);
    if (conv == VEXA_MARSHAL_CONV_INVALID) {
      emit_directive(mb, vexa_not_built_message("String/StringBuilder marshalling conversion %d", encoding));
      return conv_arg;
    }
  }
  int32_t esize = native_element_size(m, eklass, kind);
  int dest = vexa_mb_add_local(mb, native_int());
  int src = vexa_mb_add_local(mb, object_type());
  emit_ldarg_value(mb, argnum, t, CEE_LDIND_I);
  vexa_mb_emit_stloc(mb, (uint32_t)src);
  vexa_mb_emit_ldloc(mb, (uint32_t)src);
  vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
  vexa_mb_emit_ldloc(mb, (uint32_t)src);
  uint32_t is_null = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  // The size in native-int arithmetic: no length makes it wrap.
  vexa_mb_emit_icon(mb, esize);
  emit(mb, CEE_CONV_I);
  vexa_mb_emit_ldloc(mb, (uint32_t)src);
  emit(mb, CEE_LDLEN);
  if (kind == ElementKind::string) {
    emit(mb, CEE_LDC_I4_1);
    emit(mb, CEE_ADD);
  }
  emit(mb, CEE_MUL);
  emit_staging_buffer(m, argnum, t, conv_arg);
  vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
  vexa_mb_emit_stloc(mb, (uint32_t)dest);
  int index = vexa_mb_add_local(mb, native_int());
  std::pair<VexaMethodBuilder*, int> src_state{mb, src};
  emit_element_loop(mb, index, dest, esize, load_local, &src_state, [&] {
    if (kind == ElementKind::string || kind == ElementKind::builder) {
      vexa_mb_emit_ldloc(mb, (uint32_t)dest);
      vexa_mb_emit_ldloc(mb, (uint32_t)src);
      vexa_mb_emit_ldloc(mb, (uint32_t)index);
      emit(mb, CEE_LDELEM_REF);
      vexa_mb_emit_icall_id(mb, vexa_marshal_shared_conv_to_icall(conv, &store_op));
      emit(mb, store_op);
    } else {
      vexa_mb_emit_ldloc(mb, (uint32_t)src);
      vexa_mb_emit_ldloc(mb, (uint32_t)index);
      vexa_mb_emit_op(mb, CEE_LDELEMA, eklass);
      emit(mb, CEE_STLOC_0);
      vexa_mb_emit_ldloc(mb, (uint32_t)dest);
      emit(mb, CEE_STLOC_1);
      vexa_marshal_shared_emit_struct_conv_full(mb, eklass, 0, 0, char_native_type(eklass, encoding));
    }
  });
  if (kind == ElementKind::string) {
    // A null pointer after the last string.
    vexa_mb_emit_ldloc(mb, (uint32_t)dest);
    emit(mb, CEE_LDC_I4_0);
    emit(mb, CEE_STIND_I);
  }
  vexa_mb_patch_branch(mb, is_null);
  return conv_arg;
}

// The signature position of the parameter at argument `argnum`.
int param_index(EmitMarshalContext* m, int argnum) { return argnum - (m->sig->hasthis ? 1 : 0); }

// A by-reference [Out] array of blittable elements whose length the callee
// reports through another parameter: a new managed array of that length
// receives the elements the native pointer holds afterwards. A pointer the
// callee put there is its own buffer, taken with the marshal allocator: its
// elements are copied and it is freed. A pointer left as it was is the old
// array's own storage, which holds no more than the old length: the copy
// stops there. A null pointer gives a null array.
void sized_byref_array_conv_out(EmitMarshalContext* m, int argnum, VexaClass* eklass, int size_arg,
                                VexaType* size_type, int conv_arg) {
  VexaMethodBuilder* mb = m->mb;
  const int32_t esize = vexa_class_native_size(eklass, nullptr);
  const int native = vexa_mb_add_local(mb, native_int());
  const int old = vexa_mb_add_local(mb, object_type());
  const int count = vexa_mb_add_local(mb, native_int());
  vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
  vexa_mb_emit_stloc(mb, (uint32_t)native);
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  emit(mb, CEE_LDIND_REF);
  vexa_mb_emit_stloc(mb, (uint32_t)old);
  vexa_mb_emit_ldloc(mb, (uint32_t)native);
  uint32_t have = vexa_mb_emit_branch(mb, CEE_BRTRUE);
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  emit(mb, CEE_LDNULL);
  emit(mb, CEE_STIND_REF);
  uint32_t null_done = vexa_mb_emit_branch(mb, CEE_BR);
  vexa_mb_patch_branch(mb, have);
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  vexa_mb_emit_ldarg(mb, (uint32_t)size_arg);
  if (size_type->byref__) emit(mb, CEE_LDIND_I4);
  emit(mb, CEE_CONV_OVF_I);
  vexa_mb_emit_op(mb, CEE_NEWARR, eklass);
  emit(mb, CEE_STIND_REF);
  // count = the new length, or the old one when that is smaller and the
  // pointer is still the old array's storage.
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  emit(mb, CEE_LDIND_REF);
  emit(mb, CEE_LDLEN);
  vexa_mb_emit_stloc(mb, (uint32_t)count);
  vexa_mb_emit_ldloc(mb, (uint32_t)old);
  uint32_t callee_owned = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  vexa_mb_emit_ldloc(mb, (uint32_t)old);
  emit(mb, CEE_CONV_I);
  vexa_mb_emit_icon(mb, VEXA_ARRAY_DATA_OFFSET);
  emit(mb, CEE_ADD);
  vexa_mb_emit_ldloc(mb, (uint32_t)native);
  uint32_t replaced = vexa_mb_emit_branch(mb, CEE_BNE_UN);
  vexa_mb_emit_ldloc(mb, (uint32_t)old);
  emit(mb, CEE_LDLEN);
  vexa_mb_emit_ldloc(mb, (uint32_t)count);
  uint32_t shorter_new = vexa_mb_emit_branch(mb, CEE_BGE_UN);
  vexa_mb_emit_ldloc(mb, (uint32_t)old);
  emit(mb, CEE_LDLEN);
  vexa_mb_emit_stloc(mb, (uint32_t)count);
  vexa_mb_patch_branch(mb, shorter_new);
  auto copy = [&] {
    vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
    emit(mb, CEE_LDIND_REF);
    emit(mb, CEE_CONV_I);
    vexa_mb_emit_icon(mb, VEXA_ARRAY_DATA_OFFSET);
    emit(mb, CEE_ADD);
    vexa_mb_emit_ldloc(mb, (uint32_t)native);
    vexa_mb_emit_ldloc(mb, (uint32_t)count);
    vexa_mb_emit_icon(mb, esize);
    emit(mb, CEE_CONV_I);
    emit(mb, CEE_MUL);
    vexa_marshal_emit_cpblk(mb);
  };
  copy();
  uint32_t done = vexa_mb_emit_branch(mb, CEE_BR);
  vexa_mb_patch_branch(mb, callee_owned);
  vexa_mb_patch_branch(mb, replaced);
  copy();
  vexa_mb_emit_ldloc(mb, (uint32_t)native);
  vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_marshal_free);
  vexa_mb_patch_branch(mb, done);
  vexa_mb_patch_branch(mb, null_done);
}

void array_conv_out(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg) {
  VexaMethodBuilder* mb = m->mb;
  VexaClass* eklass = vexa_class_from_vexa_type_internal(t)->element_class;
  ElementKind kind = element_kind(eklass);
  int32_t encoding = vexa_marshal_get_string_encoding(m->piinfo, spec);
  bool need_convert = (eklass == vexa_defaults.char_class && encoding == VEXA_NATIVE_LPWSTR) ||
                      kind == ElementKind::builder || is_out(t);
  bool need_free = vexa_marshal_need_free(m_class_get_byval_arg(eklass), m->piinfo, spec);
  ArrayArg array{mb, argnum, t};
  if (is_out(t) && spec && spec->native == VEXA_NATIVE_LPARRAY && spec->data.array_data.param_num != -1) {
    // The size the callee reports: a by-value or by-reference int32 parameter.
    const int size_param = spec->data.array_data.param_num;
    VexaType* size_type = size_param >= 0 && size_param < m->sig->param_count ? m->sig->params[size_param] : nullptr;
    const bool sized_byref = t->byref__ && size_type && kind == ElementKind::blittable;
    if (!size_type || (size_type->byref__ && size_type->type != VEXA_TYPE_I4) || (t->byref__ && !sized_byref)) {
      emit_free_staging_buffer(m, argnum, conv_arg);
      emit_directive(mb, vexa_not_built_message("An out array sized by a parameter other than an int32"));
      return;
    }
    if (sized_byref) {
      sized_byref_array_conv_out(m, argnum, eklass, size_param + (argnum - param_index(m, argnum)), size_type,
                                 conv_arg);
      return;
    }
  }
  if (kind == ElementKind::blittable) {
    load_array_arg(&array);
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_free_lparray);
    return;
  }
  if (!need_convert && !need_free) {
    emit_free_staging_buffer(m, argnum, conv_arg);
    return;
  }
  int32_t esize = native_element_size(m, eklass, kind);
  int src_ptr = vexa_mb_add_local(mb, native_int());
  int index = vexa_mb_add_local(mb, native_int());
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  if (t->byref__) emit(mb, CEE_LDIND_I);
  uint32_t is_null = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
  vexa_mb_emit_stloc(mb, (uint32_t)src_ptr);
  emit_element_loop(mb, index, src_ptr, esize, load_array_arg, &array, [&] {
    if (kind == ElementKind::builder) {
      bool builder_free = false;
      VexaMarshalConv back = vexa_marshal_get_ptr_to_stringbuilder_conv(m->piinfo, spec, &builder_free);
      load_array_arg(&array);
      vexa_mb_emit_ldloc(mb, (uint32_t)index);
      emit(mb, CEE_LDELEM_REF);
      vexa_mb_emit_ldloc(mb, (uint32_t)src_ptr);
      emit(mb, CEE_LDIND_I);
      vexa_mb_emit_icall_id(mb, vexa_marshal_shared_conv_to_icall(back, nullptr));
      if (need_free) {
        vexa_mb_emit_ldloc(mb, (uint32_t)src_ptr);
        emit(mb, CEE_LDIND_I);
        vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_marshal_free);
      }
    } else if (kind == ElementKind::string) {
      if (need_free) {
        vexa_mb_emit_ldloc(mb, (uint32_t)src_ptr);
        emit(mb, CEE_LDIND_I);
        vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_marshal_free);
      }
    } else {
      if (need_convert) {
        vexa_mb_emit_ldloc(mb, (uint32_t)src_ptr);
        emit(mb, CEE_STLOC_0);
        load_array_arg(&array);
        vexa_mb_emit_ldloc(mb, (uint32_t)index);
        vexa_mb_emit_op(mb, CEE_LDELEMA, eklass);
        emit(mb, CEE_STLOC_1);
        vexa_marshal_shared_emit_struct_conv_full(mb, eklass, 1, 0, char_native_type(eklass, encoding));
      }
      if (need_free) {
        int tmp = vexa_mb_add_local(mb, native_int());
        vexa_mb_emit_ldloc(mb, (uint32_t)src_ptr);
        vexa_mb_emit_stloc(mb, (uint32_t)tmp);
        emit_struct_delete_old(mb, eklass, tmp);
      }
    }
  });
  vexa_mb_patch_branch(mb, is_null);
  emit_free_staging_buffer(m, argnum, conv_arg);
}

// From native code: a delegate from its function pointer; a formatted
// class as a new object read from the native fields (null for a null
// pointer). By reference the argument points to the native pointer; an
// [Out]-only one starts null. By value the object is made whatever the
// direction, so that an [Out] one has fields to fill.
int object_managed_conv_in(EmitMarshalContext* m, int argnum, VexaType* t, VexaClass* klass,
                           VexaType** conv_arg_type) {
  VexaMethodBuilder* mb = m->mb;
  int conv_arg = vexa_mb_add_local(mb, m_class_get_byval_arg(klass));
  if (conv_arg_type) *conv_arg_type = native_int();
  if (is_delegate(klass)) {
    vexa_mb_emit_custom_op(mb, CEE_VEXA_CLASSCONST, klass);
    emit_ldarg_value(mb, argnum, t, CEE_LDIND_I);
    vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_ftnptr_to_delegate);
    vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
    return conv_arg;
  }
  emit(mb, CEE_LDNULL);
  vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
  if (t->byref__ && out_only(t)) return conv_arg;
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  if (t->byref__) {
    uint32_t have_ref = vexa_mb_emit_branch(mb, CEE_BRTRUE);
    vexa_mb_emit_exception(mb, "ArgumentNullException", nullptr);
    vexa_mb_patch_branch(mb, have_ref);
    vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
    emit(mb, CEE_LDIND_I);
  }
  emit(mb, CEE_STLOC_0);
  emit(mb, CEE_LDLOC_0);
  uint32_t is_null = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  vexa_mb_emit_custom_op(mb, CEE_VEXA_NEWOBJ, klass);
  vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
  vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
  vexa_mb_emit_ldflda(mb, VEXA_OBJECT_HEADER_SIZE);
  emit(mb, CEE_STLOC_1);
  vexa_marshal_shared_emit_struct_conv(mb, klass, 1);
  vexa_mb_patch_branch(mb, is_null);
  return conv_arg;
}

// Makes a new native block of the class's native size for the object in
// `conv_arg`: the object's fields' address in local 0, the block in local 1,
// ready for a structure conversion towards native.
void emit_object_to_new_block(VexaMethodBuilder* mb, VexaClass* klass, int conv_arg) {
  vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
  vexa_mb_emit_ldflda(mb, VEXA_OBJECT_HEADER_SIZE);
  emit(mb, CEE_STLOC_0);
  vexa_mb_emit_icon(mb, vexa_class_native_size(klass, nullptr));
  emit(mb, CEE_CONV_I);
  vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_ves_icall_marshal_alloc);
  emit(mb, CEE_STLOC_1);
}

// Back to native code: a by-reference delegate as its function pointer; a
// by-reference class as a new native block (null for null); a by-value
// [Out] class written over the caller's native fields.
void object_managed_conv_out(EmitMarshalContext* m, int argnum, VexaType* t, VexaClass* klass, int conv_arg) {
  VexaMethodBuilder* mb = m->mb;
  if (is_delegate(klass)) {
    if (!t->byref__) return;
    vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_delegate_to_ftnptr);
    emit(mb, CEE_STIND_I);
    return;
  }
  if (t->byref__) {
    if (in_only(t)) return;
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    uint32_t have_object = vexa_mb_emit_branch(mb, CEE_BRTRUE);
    vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
    emit(mb, CEE_LDC_I4_0);
    emit(mb, CEE_CONV_I);
    emit(mb, CEE_STIND_I);
    uint32_t done = vexa_mb_emit_branch(mb, CEE_BR);
    vexa_mb_patch_branch(mb, have_object);
    emit_object_to_new_block(mb, klass, conv_arg);
    vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
    emit(mb, CEE_LDLOC_1);
    emit(mb, CEE_STIND_I);
    vexa_marshal_shared_emit_struct_conv(mb, klass, 0);
    vexa_mb_patch_branch(mb, done);
    return;
  }
  if (!is_out(t)) return;
  vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
  uint32_t is_null = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
  vexa_mb_emit_ldflda(mb, VEXA_OBJECT_HEADER_SIZE);
  emit(mb, CEE_STLOC_0);
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  emit(mb, CEE_STLOC_1);
  vexa_marshal_shared_emit_struct_conv(mb, klass, 0);
  vexa_mb_patch_branch(mb, is_null);
}

// A result for native code: a delegate's function pointer, or a formatted
// class in a new native block (null for null), left in local 3.
void object_managed_conv_result(EmitMarshalContext* m, VexaClass* klass) {
  VexaMethodBuilder* mb = m->mb;
  if (is_delegate(klass)) {
    vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_delegate_to_ftnptr);
    emit(mb, CEE_STLOC_3);
    return;
  }
  const int result = vexa_mb_add_local(mb, m_class_get_byval_arg(klass));
  vexa_mb_emit_stloc(mb, (uint32_t)result);
  emit(mb, CEE_LDNULL);
  emit(mb, CEE_STLOC_3);
  vexa_mb_emit_ldloc(mb, (uint32_t)result);
  uint32_t is_null = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  emit_object_to_new_block(mb, klass, result);
  emit(mb, CEE_LDLOC_1);
  emit(mb, CEE_STLOC_3);
  vexa_marshal_shared_emit_struct_conv(mb, klass, 0);
  vexa_mb_patch_branch(mb, is_null);
}

// ---- Arrays from native code ----
//
// An array reaches managed code by value with an LPARRAY descriptor that
// gives its length (SizeConst, a size parameter, or both added): a new
// array copied from the native elements (blittable ones as one block,
// strings one by one). Marked [Out], the elements are copied back after the
// call. A string array result goes out as a new native block of native
// strings ending with a null slot.

bool integral(int type) { return (type >= VEXA_TYPE_I1 && type <= VEXA_TYPE_U8) || type == VEXA_TYPE_I || type == VEXA_TYPE_U; }

bool size_param_usable(VexaMethodSignature* sig, VexaMarshalSpec* spec) {
  const int index = spec->data.array_data.param_num;
  if (index < 0) return spec->data.array_data.num_elem > 0;
  if (index >= sig->param_count) return false;
  VexaType* size_type = sig->params[index];
  return size_type->byref__ ? size_type->type == VEXA_TYPE_I4 : integral(size_type->type);
}

// Native element size and, for strings, the conversion of one element.
int32_t managed_element_size(VexaClass* eklass, ElementKind kind) {
  return kind == ElementKind::string ? 8 : vexa_class_native_size(eklass, nullptr);
}

int array_managed_conv_in(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec,
                          VexaType** conv_arg_type) {
  VexaMethodBuilder* mb = m->mb;
  VexaClass* eklass = vexa_class_from_vexa_type_internal(t)->element_class;
  ElementKind kind = element_kind(eklass);
  const int conv_arg = vexa_mb_add_local(mb, object_type());
  if (conv_arg_type) *conv_arg_type = native_int();
  const int32_t esize = managed_element_size(eklass, kind);
  const int src_ptr = vexa_mb_add_local(mb, native_int());
  emit(mb, CEE_LDNULL);
  vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  uint32_t is_null = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  vexa_mb_emit_stloc(mb, (uint32_t)src_ptr);
  const int size_param = spec->data.array_data.param_num;
  const int32_t num_elem = spec->data.array_data.num_elem;
  if (size_param < 0) {
    vexa_mb_emit_icon(mb, num_elem);
  } else {
    vexa_mb_emit_ldarg(mb, (uint32_t)size_param);
    if (m->sig->params[size_param]->byref__) emit(mb, CEE_LDIND_I4);
    if (num_elem > 0) {
      vexa_mb_emit_icon(mb, num_elem);
      emit(mb, CEE_ADD);
    }
  }
  emit(mb, CEE_CONV_OVF_I);
  vexa_mb_emit_op(mb, CEE_NEWARR, eklass);
  vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
  if (kind == ElementKind::blittable) {
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    emit(mb, CEE_CONV_I);
    vexa_mb_emit_icon(mb, VEXA_ARRAY_DATA_OFFSET);
    emit(mb, CEE_ADD);
    vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    emit(mb, CEE_LDLEN);
    vexa_mb_emit_icon(mb, esize);
    emit(mb, CEE_MUL);
    vexa_marshal_emit_cpblk(mb);
  } else {
    bool need_free = false;
    VexaMarshalConv back = vexa_marshal_get_ptr_to_string_conv(m->piinfo, spec, &need_free);
    const int index = vexa_mb_add_local(mb, m_class_get_byval_arg(vexa_defaults.int32_class));
    std::pair<VexaMethodBuilder*, int> array{mb, conv_arg};
    emit_element_loop(mb, index, src_ptr, esize, load_local, &array, [&] {
      vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
      vexa_mb_emit_ldloc(mb, (uint32_t)index);
      vexa_mb_emit_ldloc(mb, (uint32_t)src_ptr);
      emit(mb, CEE_LDIND_I);
      vexa_mb_emit_icall_id(mb, vexa_marshal_shared_conv_to_icall(back, nullptr));
      emit(mb, CEE_STELEM_REF);
    });
  }
  vexa_mb_patch_branch(mb, is_null);
  return conv_arg;
}

// [Out]: the managed elements back over the native ones (strings as new
// native strings the caller frees).
void array_managed_conv_out(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg) {
  VexaMethodBuilder* mb = m->mb;
  if (!is_out(t)) return;
  VexaClass* eklass = vexa_class_from_vexa_type_internal(t)->element_class;
  ElementKind kind = element_kind(eklass);
  const int32_t esize = managed_element_size(eklass, kind);
  const int dest_ptr = vexa_mb_add_local(mb, native_int());
  vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
  uint32_t is_null = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  vexa_mb_emit_stloc(mb, (uint32_t)dest_ptr);
  if (kind == ElementKind::blittable) {
    vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    emit(mb, CEE_CONV_I);
    vexa_mb_emit_icon(mb, VEXA_ARRAY_DATA_OFFSET);
    emit(mb, CEE_ADD);
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    emit(mb, CEE_LDLEN);
    vexa_mb_emit_icon(mb, esize);
    emit(mb, CEE_MUL);
    vexa_marshal_emit_cpblk(mb);
  } else {
    VexaMarshalConv conv = element_conv(m, spec, kind);
    int store = CEE_STIND_I;
    const int32_t icall = vexa_marshal_shared_conv_to_icall(conv, &store);
    const int index = vexa_mb_add_local(mb, m_class_get_byval_arg(vexa_defaults.int32_class));
    std::pair<VexaMethodBuilder*, int> array{mb, conv_arg};
    emit_element_loop(mb, index, dest_ptr, esize, load_local, &array, [&] {
      vexa_mb_emit_ldloc(mb, (uint32_t)dest_ptr);
      vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
      vexa_mb_emit_ldloc(mb, (uint32_t)index);
      emit(mb, CEE_LDELEM_REF);
      // Native memory keeps its own copy of a UTF-16 string.
      vexa_mb_emit_icall_id(
          mb, conv == VEXA_MARSHAL_CONV_STR_LPWSTR ? VEXA_JIT_ICALL_vexa_marshal_string_to_utf16_copy : icall);
      emit(mb, store);
    });
  }
  vexa_mb_patch_branch(mb, is_null);
}

// A string array result: a new native block of the converted strings and a
// null slot after them, left in local 3.
void array_managed_conv_result(EmitMarshalContext* m, VexaType* t, VexaMarshalSpec* spec) {
  VexaMethodBuilder* mb = m->mb;
  VexaMarshalConv conv = element_conv(m, spec, ElementKind::string);
  int store = CEE_STIND_I;
  const int32_t icall = vexa_marshal_shared_conv_to_icall(conv, &store);
  const int src = vexa_mb_add_local(mb, m_class_get_byval_arg(vexa_class_from_vexa_type_internal(t)));
  const int dest = vexa_mb_add_local(mb, native_int());
  vexa_mb_emit_stloc(mb, (uint32_t)src);
  emit(mb, CEE_LDNULL);
  emit(mb, CEE_STLOC_3);
  vexa_mb_emit_ldloc(mb, (uint32_t)src);
  uint32_t is_null = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  vexa_mb_emit_icon(mb, 8);
  vexa_mb_emit_ldloc(mb, (uint32_t)src);
  emit(mb, CEE_LDLEN);
  emit(mb, CEE_LDC_I4_1);
  emit(mb, CEE_ADD);
  emit(mb, CEE_MUL);
  emit(mb, CEE_CONV_I);
  vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_ves_icall_marshal_alloc);
  emit(mb, CEE_DUP);
  vexa_mb_emit_stloc(mb, (uint32_t)dest);
  emit(mb, CEE_STLOC_3);
  const int index = vexa_mb_add_local(mb, m_class_get_byval_arg(vexa_defaults.int32_class));
  std::pair<VexaMethodBuilder*, int> array{mb, src};
  emit_element_loop(mb, index, dest, 8, load_local, &array, [&] {
    vexa_mb_emit_ldloc(mb, (uint32_t)dest);
    vexa_mb_emit_ldloc(mb, (uint32_t)src);
    vexa_mb_emit_ldloc(mb, (uint32_t)index);
    emit(mb, CEE_LDELEM_REF);
    vexa_mb_emit_icall_id(
        mb, conv == VEXA_MARSHAL_CONV_STR_LPWSTR ? VEXA_JIT_ICALL_vexa_marshal_string_to_utf16_copy : icall);
    emit(mb, store);
  });
  vexa_mb_emit_ldloc(mb, (uint32_t)dest);
  emit(mb, CEE_LDC_I4_0);
  emit(mb, CEE_CONV_I);
  emit(mb, CEE_STIND_I);
  vexa_mb_patch_branch(mb, is_null);
}

}  // namespace

extern "C" {

bool vexa_marshal_array_converts_from_native(VexaType* t, VexaMarshalSpec* spec, VexaMethodSignature* sig,
                                             bool is_result) {
  if (t->byref__ || t->type != VEXA_TYPE_SZARRAY) return false;
  VexaClass* eklass = vexa_class_from_vexa_type_internal(t)->element_class;
  ElementKind kind = element_kind(eklass);
  if (is_result) return kind == ElementKind::string && vexa_marshal_get_string_to_ptr_conv(nullptr, spec) != VEXA_MARSHAL_CONV_INVALID;
  if (!spec || spec->native != VEXA_NATIVE_LPARRAY || !size_param_usable(sig, spec)) return false;
  if (kind == ElementKind::blittable) return true;
  bool need_free = false;
  return kind == ElementKind::string &&
         vexa_marshal_get_ptr_to_string_conv(nullptr, spec, &need_free) != VEXA_MARSHAL_CONV_INVALID;
}

const char* vexa_marshal_array_from_native_refusal(VexaType* t, VexaMarshalSpec* spec, VexaMethodSignature* sig) {
  if (t->type != VEXA_TYPE_SZARRAY) return nullptr;
  if (t->byref__) return "Byref array marshalling to managed code is not implemented.";
  if (!spec) return "[MarshalAs] attribute required to marshal arrays to managed code.";
  if (spec->native != VEXA_NATIVE_LPARRAY) return "Unsupported array type marshalling to managed code.";
  const int index = spec->data.array_data.param_num;
  if (index < 0 && spec->data.array_data.num_elem <= 0)
    return "Either SizeConst or SizeParamIndex should be specified when marshalling arrays to managed code.";
  if (index >= sig->param_count) return "Array size control parameter index is out of range.";
  if (!size_param_usable(sig, spec)) return "Array size control parameter must be an integral type.";
  const ElementKind kind = element_kind(vexa_class_from_vexa_type_internal(t)->element_class);
  if (kind != ElementKind::blittable && kind != ElementKind::string)
    return "Marshalling of non-string and non-blittable arrays to managed code is not implemented.";
  return nullptr;
}

bool vexa_marshal_stringbuilder_converts_from_native(VexaType* t, VexaMethodPInvoke* piinfo, VexaMarshalSpec* spec,
                                                     bool is_result) {
  if (t->byref__ || is_result) return false;
  VexaMarshalNative encoding = vexa_marshal_get_string_encoding(piinfo, spec);
  return encoding == VEXA_NATIVE_LPSTR || encoding == VEXA_NATIVE_UTF8STR;
}

bool vexa_marshal_object_converts_from_native(VexaClass* klass) {
  if (!klass || klass == vexa_defaults.object_class || klass == vexa_class_try_get_stringbuilder_class())
    return false;
  if (is_delegate(klass)) return true;
  VexaClass* safe_handle = vexa_class_try_get_safehandle_class();
  if (safe_handle && vexa_class_is_subclass_of_internal(klass, safe_handle, 0)) return false;
  return (vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_LAYOUT_MASK) != 0;
}

bool vexa_marshal_vtype_passes_as_is(VexaClass* klass) {
  return has_explicit_layout(klass) || vexa_class_test_flag(klass, VEXA_CLASS_ENUMTYPE) || is_blittable(klass);
}

int emit_marshal_vtype_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg,
                             VexaType** conv_arg_type, MarshalAction action) {
  VexaMethodBuilder* mb = m->mb;
  VexaClass* klass = vexa_class_from_vexa_type_internal(t);
  if (klass && klass == date_time().klass &&
      (action == MARSHAL_ACTION_CONV_IN || action == MARSHAL_ACTION_PUSH || action == MARSHAL_ACTION_CONV_OUT))
    return date_time_conv(m, argnum, t, conv_arg, conv_arg_type, action);
  bool as_is = vexa_marshal_vtype_passes_as_is(klass);
  bool lpstruct = spec && spec->native == VEXA_NATIVE_LPSTRUCT && !t->byref__;
  switch (action) {
    case MARSHAL_ACTION_CONV_IN:
      if (as_is) {
        if (lpstruct && conv_arg_type) *conv_arg_type = native_int();
        return conv_arg;
      }
      return vtype_conv_in(m, argnum, t, klass, conv_arg_type);
    case MARSHAL_ACTION_PUSH:
      if (lpstruct) {
        if (as_is) vexa_mb_emit_ldarg_addr(mb, (uint32_t)argnum);
        else vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
      } else if (as_is) {
        vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
      } else {
        vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
        if (!t->byref__) vexa_mb_emit_custom_op(mb, CEE_VEXA_LDNATIVEOBJ, klass);
      }
      return conv_arg;
    case MARSHAL_ACTION_CONV_OUT:
      if (!as_is) vtype_conv_out(m, argnum, t, klass, conv_arg);
      return conv_arg;
    case MARSHAL_ACTION_CONV_RESULT:
      if (has_explicit_layout(klass) || is_blittable(klass)) {
        emit(mb, CEE_STLOC_3);
        return conv_arg;
      }
      if (!m->vtaddr_var)
        return emit_marshal_not_built_ilgen(m, argnum, t, spec, conv_arg, conv_arg_type, action);
      // The native value's address is in vtaddr_var: convert it into local 3.
      vexa_mb_emit_ldloc(mb, (uint32_t)m->vtaddr_var);
      emit(mb, CEE_STLOC_0);
      vexa_mb_emit_ldloc_addr(mb, 3);
      emit(mb, CEE_STLOC_1);
      vexa_marshal_shared_emit_struct_conv(mb, klass, 1);
      return conv_arg;
    case MARSHAL_ACTION_MANAGED_CONV_IN:
      if (as_is) return 0;
      return vtype_managed_conv_in(m, argnum, t, klass, conv_arg_type);
    case MARSHAL_ACTION_MANAGED_CONV_OUT:
      if (!as_is) vtype_managed_conv_out(m, argnum, t, klass, conv_arg);
      return conv_arg;
    case MARSHAL_ACTION_MANAGED_CONV_RESULT:
      if (has_explicit_layout(klass) || is_blittable(klass)) {
        emit(mb, CEE_STLOC_3);
        m->retobj_var = 0;
      } else {
        vtype_managed_conv_result(m, klass);
      }
      return conv_arg;
    default:
      return emit_marshal_not_built_ilgen(m, argnum, t, spec, conv_arg, conv_arg_type, action);
  }
}

int emit_marshal_object_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg,
                              VexaType** conv_arg_type, MarshalAction action) {
  VexaClass* klass = vexa_class_from_vexa_type_internal(t);
  switch (action) {
    case MARSHAL_ACTION_CONV_IN: return object_conv_in(m, argnum, t, spec, klass, conv_arg_type);
    case MARSHAL_ACTION_PUSH:
      if (t->byref__) vexa_mb_emit_ldloc_addr(m->mb, (uint32_t)conv_arg);
      else vexa_mb_emit_ldloc(m->mb, (uint32_t)conv_arg);
      return conv_arg;
    case MARSHAL_ACTION_CONV_OUT: object_conv_out(m, argnum, t, spec, klass, conv_arg); return conv_arg;
    case MARSHAL_ACTION_CONV_RESULT: object_conv_result(m, klass); return conv_arg;
    case MARSHAL_ACTION_MANAGED_CONV_IN:
    case MARSHAL_ACTION_MANAGED_CONV_OUT:
    case MARSHAL_ACTION_MANAGED_CONV_RESULT:
      if (klass == vexa_class_try_get_stringbuilder_class() &&
          vexa_marshal_stringbuilder_converts_from_native(t, m->piinfo, spec, action == MARSHAL_ACTION_MANAGED_CONV_RESULT)) {
        // A new builder holding the native text; nothing goes back.
        if (action != MARSHAL_ACTION_MANAGED_CONV_IN) return conv_arg;
        conv_arg = vexa_mb_add_local(m->mb, m_class_get_byval_arg(klass));
        if (conv_arg_type) *conv_arg_type = native_int();
        vexa_mb_emit_ldarg(m->mb, (uint32_t)argnum);
        vexa_mb_emit_icall_id(m->mb, VEXA_JIT_ICALL_vexa_string_utf8_to_builder2);
        vexa_mb_emit_stloc(m->mb, (uint32_t)conv_arg);
        return conv_arg;
      }
      if (!vexa_marshal_object_converts_from_native(klass))
        return emit_marshal_not_built_ilgen(m, argnum, t, spec, conv_arg, conv_arg_type, action);
      if (action == MARSHAL_ACTION_MANAGED_CONV_IN) return object_managed_conv_in(m, argnum, t, klass, conv_arg_type);
      if (action == MARSHAL_ACTION_MANAGED_CONV_OUT) object_managed_conv_out(m, argnum, t, klass, conv_arg);
      else object_managed_conv_result(m, klass);
      return conv_arg;
  }
  return conv_arg;
}

int emit_marshal_array_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg,
                             VexaType** conv_arg_type, MarshalAction action) {
  VexaMethodBuilder* mb = m->mb;
  switch (action) {
    case MARSHAL_ACTION_CONV_IN: return array_conv_in(m, argnum, t, spec, conv_arg_type);
    case MARSHAL_ACTION_PUSH:
      if (t->byref__) vexa_mb_emit_ldloc_addr(mb, (uint32_t)conv_arg);
      else vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
      return conv_arg;
    case MARSHAL_ACTION_CONV_OUT: array_conv_out(m, argnum, t, spec, conv_arg); return conv_arg;
    case MARSHAL_ACTION_CONV_RESULT:
      emit(mb, CEE_POP);
      emit_directive(mb, vexaeg_g_strdup("Cannot marshal 'return value': Invalid managed/unmanaged type combination."));
      return conv_arg;
    case MARSHAL_ACTION_MANAGED_CONV_IN:
    case MARSHAL_ACTION_MANAGED_CONV_OUT:
    case MARSHAL_ACTION_MANAGED_CONV_RESULT: {
      const bool is_result = action == MARSHAL_ACTION_MANAGED_CONV_RESULT;
      if (!vexa_marshal_array_converts_from_native(t, spec, m->sig, is_result))
        return emit_marshal_not_built_ilgen(m, argnum, t, spec, conv_arg, conv_arg_type, action);
      if (action == MARSHAL_ACTION_MANAGED_CONV_IN) return array_managed_conv_in(m, argnum, t, spec, conv_arg_type);
      if (action == MARSHAL_ACTION_MANAGED_CONV_OUT) array_managed_conv_out(m, argnum, t, spec, conv_arg);
      else array_managed_conv_result(m, t, spec);
      return conv_arg;
    }
    default: return emit_marshal_not_built_ilgen(m, argnum, t, spec, conv_arg, conv_arg_type, action);
  }
}

}  // extern "C"
