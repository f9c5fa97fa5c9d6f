// The conversion IL of simple parameters: scalars, characters and pointers
// pass unchanged; a bool is widened or narrowed to its native form (a
// 4-byte BOOL, a byte, or a 2-byte VARIANT_BOOL whose true is -1), and a
// bool result is read in that form and normalised to 0 or 1; a string
// becomes a native buffer in the parameter's encoding through the
// conversion internal calls and, for results and by-reference arguments,
// back again, the native buffer freed when the conversion allocated it; an
// as-any argument is converted by its run-time type.
//
// A UTF-16 string passed by value is handed over in place; by reference it
// is a heap copy, which the callee may change or replace.
//
// A BSTR (UTF-16, ANSI or T form) points 8 bytes into its heap block and is
// released with its own internal call.
#include <string.h>

#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/asany.h"
#include "metadata/marshal/marshal-emitters.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/struct-conv.h"
#include "metadata/services/jit-icall-ids.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "utils/error.h"

namespace {

// Truncates the opcode to one byte, so only single-byte opcodes can go through here; a two-byte
// one has to be written as its prefix and then its low byte.
void emit(VexaMethodBuilder* mb, int op) { vexa_mb_emit_byte(mb, (uint8_t)op); }

VexaType* byval(VexaClass* klass) { return m_class_get_byval_arg(klass); }
VexaType* native_int() { return byval(vexa_defaults.int_class); }

// The native type a marshalling descriptor names for a string: its native type, or for an
// LPARRAY its element type when given; 0 when none is given.
uint32_t descriptor_string_type(VexaMarshalSpec* spec) {
  // A result of 0 sends the getters below to the method's character set. An LPARRAY whose element
  // type is LPWSTR gives LPWSTR, while one whose element type is 0 or VEXA_NATIVE_MAX gives 0,
  // just as a missing descriptor does.
  if (!spec) return 0;
  if (spec->native == VEXA_NATIVE_LPARRAY) {
    int32_t elem = spec->data.array_data.elem_type;
    return elem == 0 || elem == VEXA_NATIVE_MAX ? 0 : (uint32_t)elem;
  }
  return spec->native;
}

// Only appends a throw to the wrapper and then returns normally, so a caller must itself skip the
// conversion it was about to emit.
void emit_string_not_built(VexaMethodBuilder* mb, int32_t encoding) {
  vexa_marshal_shared_mb_emit_exception_marshal_directive(
      mb, vexa_not_built_message("String marshalling conversion %d", encoding));
}

// `store_op` is null where the result goes into a local. A caller that stores through a pointer
// passes its default store opcode and emits whatever the variable holds afterwards.
void emit_conv_icall(VexaMethodBuilder* mb, VexaMarshalConv conv, int* store_op) {
  vexa_mb_emit_icall_id(mb, vexa_marshal_shared_conv_to_icall(conv, store_op));
}

// The release of a native string the conversion `back` read.
void emit_string_free(VexaMethodBuilder* mb, VexaMarshalConv back) {
  // The choice follows the conversion kind because a BSTR pointer is not the start of its heap
  // block, so the general free would be given the wrong address. The caller must already have
  // pushed the pointer.
  bool bstr = back == VEXA_MARSHAL_CONV_BSTR_STR || back == VEXA_MARSHAL_CONV_ANSIBSTR_STR ||
              back == VEXA_MARSHAL_CONV_TBSTR_STR;
  vexa_mb_emit_icall_id(mb, bstr ? VEXA_JIT_ICALL_vexa_free_bstr : VEXA_JIT_ICALL_vexa_marshal_free);
}

// The shared shape of an unchanged value: pushed as the argument, stored as the result.
int pass_unchanged(EmitMarshalContext* m, int argnum, int conv_arg, MarshalAction action, bool managed_result) {
  // Conv-in and conv-out emit nothing, and `conv_arg` comes back as it was given. With
  // `managed_result` false the managed result action emits nothing either.
  switch (action) {
    case MARSHAL_ACTION_PUSH: vexa_mb_emit_ldarg(m->mb, (uint32_t)argnum); break;
    case MARSHAL_ACTION_CONV_RESULT: emit(m->mb, CEE_STLOC_3); break;
    case MARSHAL_ACTION_MANAGED_CONV_RESULT:
      if (managed_result) emit(m->mb, CEE_STLOC_3);
      break;
    default: break;
  }
  return conv_arg;
}

int boolean_conv_in(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec,
                    VexaType** conv_arg_type) {
  VexaMethodBuilder* mb = m->mb;
  uint8_t true_op = CEE_LDC_I4_1;
  VexaClass* local_class = vexa_marshal_boolean_conv_in_get_local_type(spec, &true_op);
  // By reference the native side receives a pointer, yet the local below still has the value's own
  // type: the push action passes that local's address.
  if (conv_arg_type) *conv_arg_type = t->byref__ ? native_int() : byval(local_class);
  int conv_arg = vexa_mb_add_local(mb, byval(local_class));
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  // The managed bool is one byte whatever the native width, so this load does not depend on the
  // descriptor.
  if (t->byref__) emit(mb, CEE_LDIND_I1);
  uint32_t is_false = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  emit(mb, true_op);
  vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
  vexa_mb_patch_branch(mb, is_false);
  return conv_arg;
}

// Stores a bool normalised to 0 or 1 (or to `true_op`'s value) from `conv_arg`
// through the by-reference argument with `store_op`.
void emit_bool_store_back(VexaMethodBuilder* mb, int argnum, int conv_arg, uint8_t true_op, uint8_t store_op) {
  // The store opcode takes the address from beneath the value, so the address is pushed first and
  // stays on the stack through both branches. Each branch adds exactly one constant, which keeps
  // the stack the same depth where they meet. A native VARIANT_BOOL of -1 thus reaches the managed
  // bool as 1 when `true_op` is ldc.i4.1.
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
  uint32_t is_false = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  emit(mb, true_op);
  uint32_t done = vexa_mb_emit_branch(mb, CEE_BR);
  vexa_mb_patch_branch(mb, is_false);
  emit(mb, CEE_LDC_I4_0);
  vexa_mb_patch_branch(mb, done);
  emit(mb, store_op);
}

// The reverse direction: the argument is the native value, or a pointer to it, and the new local
// is a managed bool that becomes 1 for any non-zero input. The local relies on starting at zero,
// as nothing is stored for false.
int boolean_managed_conv_in(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec,
                            VexaType** conv_arg_type) {
  VexaMethodBuilder* mb = m->mb;
  uint8_t load_op = CEE_LDIND_I4;
  VexaClass* klass = vexa_marshal_boolean_managed_conv_in_get_conv_arg_class(spec, &load_op);
  int conv_arg = vexa_mb_add_local(mb, byval(vexa_defaults.boolean_class));
  if (conv_arg_type) *conv_arg_type = t->byref__ ? m_class_get_this_arg(klass) : byval(klass);
  vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
  // Only a placeholder for the by-value case; it is patched solely under the same by-reference
  // test that sets it.
  uint32_t null_ref = 0;
  if (t->byref__) {
    // A null native pointer jumps past the load and leaves the local false. The branch consumes
    // the pointer, so it is pushed again for the load.
    null_ref = vexa_mb_emit_branch(mb, CEE_BRFALSE);
    vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
    // The load width must match the native type: for a 2-byte VARIANT_BOOL, a 4-byte load would
    // also take in the two bytes after it and could turn a false into true.
    emit(mb, load_op);
  }
  uint32_t is_false = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  emit(mb, CEE_LDC_I4_1);
  vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
  // Both the false branch and the null-pointer branch land here, after the store.
  vexa_mb_patch_branch(mb, is_false);
  if (t->byref__) vexa_mb_patch_branch(mb, null_ref);
  return conv_arg;
}

// Runs after the native call: writes the new managed string through a by-reference argument where
// the direction flags ask for it, then releases the native buffer. The release comes last because
// the conversion reads from that buffer.
int string_conv_out(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg,
                    int32_t encoding) {
  VexaMethodBuilder* mb = m->mb;
  bool need_free = false;
  // Chosen from the same descriptor and character set as the conversion on the way in, so the
  // buffer is read back in the encoding it was written in.
  VexaMarshalConv back = vexa_marshal_get_ptr_to_string_conv(m->piinfo, spec, &need_free);
  if (back == VEXA_MARSHAL_CONV_INVALID) {
    emit_string_not_built(mb, encoding);
    return conv_arg;
  }
  if (encoding == VEXA_NATIVE_VBBYREFSTR) {
    // The new string is stored through the argument, so a by-value parameter has nowhere to
    // receive it.
    if (!t->byref__) {
      vexa_marshal_shared_mb_emit_exception_marshal_directive(
          mb, vexaeg_g_strdup("VBByRefStr marshalling requires a ref parameter."));
      return conv_arg;
    }
    VexaMethod* get_length = vexa_class_get_method_from_name(vexa_defaults.string_class, "get_Length", -1);
    // Builds the stack as the argument's address, the native buffer, then the length of the string
    // the argument still refers to. That length must be read before stind.ref replaces the
    // reference; the new string is created from the buffer and this length.
    vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
    emit(mb, CEE_LDIND_REF);
    vexa_mb_emit_managed_call(mb, get_length);
    vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_string_new_len_wrapper);
    emit(mb, CEE_STIND_REF);
  } else if (t->byref__ && (t->attrs & (VEXA_PARAM_ATTR_IN | VEXA_PARAM_ATTR_OUT)) != VEXA_PARAM_ATTR_IN) {
    // The destination address goes under the buffer pointer, so that after the conversion call the
    // stack holds address and string, as the store needs.
    vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    int store = CEE_STIND_REF;
    emit_conv_icall(mb, back, &store);
    emit(mb, store);
    // Overrides the getter, which answers false for UTF-16 because the by-value form points into
    // the managed string. Here the pointer is a heap buffer, either the copy made on the way in or
    // one the callee put in its place.
    need_free = true;
  }
  if (need_free) {
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    emit_string_free(mb, back);
  }
  return conv_arg;
}

}  // namespace

extern "C" {

// Only an exact Unicode character set counts. A null `piinfo` or any other setting gives false,
// which makes LPSTR the default encoding.
bool vexa_pinvoke_is_unicode(VexaMethodPInvoke* piinfo) {
  return piinfo && (piinfo->piflags & VEXA_PINVOKE_CHAR_SET_MASK) == VEXA_PINVOKE_CHAR_SET_UNICODE;
}

// The descriptor wins over the character set. The value is returned unchecked, so it may be one
// the conversion getters answer with INVALID.
VexaMarshalNative vexa_marshal_get_string_encoding(VexaMethodPInvoke* piinfo, VexaMarshalSpec* spec) {
  if (uint32_t type = descriptor_string_type(spec)) return (VexaMarshalNative)type;
  return vexa_pinvoke_is_unicode(piinfo) ? VEXA_NATIVE_LPWSTR : VEXA_NATIVE_LPSTR;
}

// VBBYREFSTR shares the LPSTR conversion; what sets it apart is how the string emitter pushes it
// and reads it back, decided by the encoding and not by this result.
VexaMarshalConv vexa_marshal_get_string_to_ptr_conv(VexaMethodPInvoke* piinfo, VexaMarshalSpec* spec) {
  switch (descriptor_string_type(spec)) {
    case 0: return vexa_pinvoke_is_unicode(piinfo) ? VEXA_MARSHAL_CONV_STR_LPWSTR : VEXA_MARSHAL_CONV_STR_LPSTR;
    case VEXA_NATIVE_BSTR: return VEXA_MARSHAL_CONV_STR_BSTR;
    case VEXA_NATIVE_LPSTR:
    case VEXA_NATIVE_VBBYREFSTR: return VEXA_MARSHAL_CONV_STR_LPSTR;
    case VEXA_NATIVE_LPWSTR: return VEXA_MARSHAL_CONV_STR_LPWSTR;
    case VEXA_NATIVE_LPTSTR: return VEXA_MARSHAL_CONV_STR_LPTSTR;
    case VEXA_NATIVE_ANSIBSTR: return VEXA_MARSHAL_CONV_STR_ANSIBSTR;
    case VEXA_NATIVE_TBSTR: return VEXA_MARSHAL_CONV_STR_TBSTR;
    case VEXA_NATIVE_UTF8STR: return VEXA_MARSHAL_CONV_STR_UTF8STR;
    default: return VEXA_MARSHAL_CONV_INVALID;
  }
}

// `need_free` must not be null, as it is written before anything is examined. It becomes false
// only for UTF-16, named by the descriptor or implied by the character set. An INVALID result
// leaves it true, so callers test the conversion first.
VexaMarshalConv vexa_marshal_get_ptr_to_string_conv(VexaMethodPInvoke* piinfo, VexaMarshalSpec* spec,
                                                    bool* need_free) {
  *need_free = true;
  switch (descriptor_string_type(spec)) {
    case 0:
      if (vexa_pinvoke_is_unicode(piinfo)) {
        *need_free = false;
        return VEXA_MARSHAL_CONV_LPWSTR_STR;
      }
      return VEXA_MARSHAL_CONV_LPSTR_STR;
    case VEXA_NATIVE_BSTR: return VEXA_MARSHAL_CONV_BSTR_STR;
    case VEXA_NATIVE_LPSTR:
    case VEXA_NATIVE_VBBYREFSTR: return VEXA_MARSHAL_CONV_LPSTR_STR;
    case VEXA_NATIVE_LPWSTR: *need_free = false; return VEXA_MARSHAL_CONV_LPWSTR_STR;
    case VEXA_NATIVE_LPTSTR: return VEXA_MARSHAL_CONV_LPTSTR_STR;
    case VEXA_NATIVE_ANSIBSTR: return VEXA_MARSHAL_CONV_ANSIBSTR_STR;
    case VEXA_NATIVE_TBSTR: return VEXA_MARSHAL_CONV_TBSTR_STR;
    case VEXA_NATIVE_UTF8STR: return VEXA_MARSHAL_CONV_UTF8STR_STR;
    default: return VEXA_MARSHAL_CONV_INVALID;
  }
}

// Accepts fewer encodings than the string getter: the BSTR forms and VBBYREFSTR give INVALID here.
VexaMarshalConv vexa_marshal_get_stringbuilder_to_ptr_conv(VexaMethodPInvoke* piinfo, VexaMarshalSpec* spec) {
  switch (descriptor_string_type(spec)) {
    case 0: return vexa_pinvoke_is_unicode(piinfo) ? VEXA_MARSHAL_CONV_SB_LPWSTR : VEXA_MARSHAL_CONV_SB_LPSTR;
    case VEXA_NATIVE_LPSTR: return VEXA_MARSHAL_CONV_SB_LPSTR;
    case VEXA_NATIVE_LPWSTR: return VEXA_MARSHAL_CONV_SB_LPWSTR;
    case VEXA_NATIVE_LPTSTR: return VEXA_MARSHAL_CONV_SB_LPTSTR;
    case VEXA_NATIVE_UTF8STR: return VEXA_MARSHAL_CONV_SB_UTF8STR;
    default: return VEXA_MARSHAL_CONV_INVALID;
  }
}

// Unlike the string counterpart, `need_free` stays true for UTF-16 as well.
VexaMarshalConv vexa_marshal_get_ptr_to_stringbuilder_conv(VexaMethodPInvoke* piinfo, VexaMarshalSpec* spec,
                                                           bool* need_free) {
  *need_free = true;
  switch (descriptor_string_type(spec)) {
    case 0: return vexa_pinvoke_is_unicode(piinfo) ? VEXA_MARSHAL_CONV_LPWSTR_SB : VEXA_MARSHAL_CONV_LPSTR_SB;
    case VEXA_NATIVE_LPSTR: return VEXA_MARSHAL_CONV_LPSTR_SB;
    case VEXA_NATIVE_LPWSTR: return VEXA_MARSHAL_CONV_LPWSTR_SB;
    case VEXA_NATIVE_LPTSTR: return VEXA_MARSHAL_CONV_LPTSTR_SB;
    case VEXA_NATIVE_UTF8STR: return VEXA_MARSHAL_CONV_UTF8STR_SB;
    default: return VEXA_MARSHAL_CONV_INVALID;
  }
}

// The string case has to agree with `need_free` from vexa_marshal_get_ptr_to_string_conv: false
// for UTF-16, whether from the descriptor or the character set, and true otherwise. A descriptor
// naming LPSTR on a Unicode method therefore still gives true.
bool vexa_marshal_need_free(VexaType* t, VexaMethodPInvoke* piinfo, VexaMarshalSpec* spec) {
  switch (t->type) {
    case VEXA_TYPE_STRING:
      if (uint32_t type = descriptor_string_type(spec)) return type != VEXA_NATIVE_LPWSTR;
      return !vexa_pinvoke_is_unicode(piinfo);
    case VEXA_TYPE_VALUETYPE: return true;
    case VEXA_TYPE_CLASS:
    case VEXA_TYPE_OBJECT: {
      // The StringBuilder class may be unavailable, and the null test then makes the answer false.
      // Every other class or object type also gives false.
      VexaClass* sb = vexa_class_try_get_stringbuilder_class();
      return sb && vexa_class_from_vexa_type_internal(t) == sb;
    }
    default: return false;
  }
}

// `ldc_op` is written only for VARIANTBOOL, so the caller must preset it to ldc.i4.1. It may be
// null when only the type is wanted.
VexaClass* vexa_marshal_boolean_conv_in_get_local_type(VexaMarshalSpec* spec, uint8_t* ldc_op) {
  switch (spec ? spec->native : (uint32_t)VEXA_NATIVE_BOOLEAN) {
    case VEXA_NATIVE_BOOLEAN: return vexa_defaults.int32_class;
    case VEXA_NATIVE_I1:
    case VEXA_NATIVE_U1: return vexa_defaults.byte_class;
    case VEXA_NATIVE_VARIANTBOOL:
      if (ldc_op) *ldc_op = CEE_LDC_I4_M1;
      return vexa_defaults.int16_class;
    // Reached only with a descriptor, since a null one selects BOOLEAN above; that is why `spec`
    // can be dereferenced here. An unsupported type is warned about and then treated as a 4-byte
    // BOOL.
    default:
      vexaeg_g_warning("marshalling bool as native type %x is currently not supported", spec->native);
      return vexa_defaults.int32_class;
  }
}

// The returned class and the load opcode have to describe the same width. `ldind_op` is untouched
// for the 4-byte forms, so the caller presets ldind.i4.
VexaClass* vexa_marshal_boolean_managed_conv_in_get_conv_arg_class(VexaMarshalSpec* spec, uint8_t* ldind_op) {
  switch (spec ? spec->native : (uint32_t)VEXA_NATIVE_BOOLEAN) {
    case VEXA_NATIVE_BOOLEAN: return vexa_defaults.int32_class;
    case VEXA_NATIVE_I1:
    case VEXA_NATIVE_U1:
      if (ldind_op) *ldind_op = CEE_LDIND_I1;
      return vexa_defaults.byte_class;
    case VEXA_NATIVE_VARIANTBOOL:
      if (ldind_op) *ldind_op = CEE_LDIND_I2;
      return vexa_defaults.int16_class;
    default:
      vexaeg_g_warning("marshalling bool as native type %x is currently not supported", spec->native);
      return vexa_defaults.int32_class;
  }
}

int emit_marshal_scalar_ilgen(EmitMarshalContext* m, int argnum, VexaType*, VexaMarshalSpec*, int conv_arg,
                              VexaType**, MarshalAction action) {
  return pass_unchanged(m, argnum, conv_arg, action, true);
}

int emit_marshal_char_ilgen(EmitMarshalContext* m, int argnum, VexaType*, VexaMarshalSpec*, int conv_arg,
                            VexaType**, MarshalAction action) {
  return pass_unchanged(m, argnum, conv_arg, action, false);
}

// Argument numbers start at 1 in the message, with 0 reserved for the return value. The text is
// heap-allocated and is not freed here.
void emit_marshal_directive_exception_ilgen(EmitMarshalContext* m, int argnum, const char* msg) {
  char* text = argnum == 0 ? vexaeg_g_strdup_printf("Error marshalling return value: %s", msg)
                           : vexaeg_g_strdup_printf("Error marshalling parameter #%d: %s", argnum, msg);
  vexa_marshal_shared_mb_emit_exception_marshal_directive(m->mb, text);
}

// In a call to native code the order is conv-in, push, then conv-out or conv-result; the local
// returned by conv-in must be passed to the later actions. The managed actions do the same for
// calls coming from native code.
int emit_marshal_boolean_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg,
                               VexaType** conv_arg_type, MarshalAction action) {
  VexaMethodBuilder* mb = m->mb;
  switch (action) {
    case MARSHAL_ACTION_CONV_IN: return boolean_conv_in(m, argnum, t, spec, conv_arg_type);
    case MARSHAL_ACTION_PUSH:
      // By reference the callee gets the address of the native-width local, never of the managed
      // bool, which is only one byte wide. By value, a `conv_arg` of 0 means no local was made and
      // the argument is pushed directly.
      if (t->byref__) vexa_mb_emit_ldloc_addr(mb, (uint32_t)conv_arg);
      else if (conv_arg) vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
      else vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
      break;
    case MARSHAL_ACTION_CONV_OUT:
      // Always writes a single byte of 0 or 1, whatever native width the local has.
      if (t->byref__) emit_bool_store_back(mb, argnum, conv_arg, CEE_LDC_I4_1, CEE_STIND_I1);
      break;
    case MARSHAL_ACTION_CONV_RESULT:
      // Any non-zero native value is true: stored as it is, a C BOOL of 256
      // would read as false once narrowed to the managed bool's byte.
      emit(mb, CEE_LDC_I4_0);
      // The comparison must be unsigned: a VARIANT_BOOL true of -1 is above 0 as an unsigned
      // number and gives 1, whereas a signed comparison would give 0. The opcode takes two bytes,
      // so it bypasses emit().
      vexa_mb_emit_byte(mb, 0xFE);  // cgt.un
      vexa_mb_emit_byte(mb, (uint8_t)(CEE_CGT_UN & 0xFF));
      emit(mb, CEE_STLOC_3);
      break;
    case MARSHAL_ACTION_MANAGED_CONV_IN: return boolean_managed_conv_in(m, argnum, t, spec, conv_arg_type);
    case MARSHAL_ACTION_MANAGED_CONV_OUT:
      if (t->byref__) {
        uint8_t true_op = CEE_LDC_I4_1;
        // Called only for the true constant; the returned class is ignored.
        vexa_marshal_boolean_conv_in_get_local_type(spec, &true_op);
        uint32_t native = spec ? spec->native : (uint32_t)VEXA_NATIVE_BOOLEAN;
        // The store width must equal the width
        // vexa_marshal_boolean_managed_conv_in_get_conv_arg_class gave the native type, or the
        // write would run into the caller's neighbouring memory or fill only part of the value.
        // Unsupported types use four bytes in both places.
        uint8_t store = native == VEXA_NATIVE_VARIANTBOOL                         ? (uint8_t)CEE_STIND_I2
                        : native == VEXA_NATIVE_I1 || native == VEXA_NATIVE_U1 ? (uint8_t)CEE_STIND_I1
                                                                                : (uint8_t)CEE_STIND_I4;
        // A null pointer from native code skips the store. The branch consumes this copy of the
        // pointer, and emit_bool_store_back pushes its own.
        vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
        uint32_t null_ref = vexa_mb_emit_branch(mb, CEE_BRFALSE);
        emit_bool_store_back(mb, argnum, conv_arg, true_op, store);
        vexa_mb_patch_branch(mb, null_ref);
      }
      break;
    default: break;
  }
  return conv_arg;
}

// The encoding and conversion are worked out afresh for each action from the same descriptor and
// method, so the phases of one parameter agree without shared state beyond `conv_arg`.
int emit_marshal_string_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg,
                              VexaType** conv_arg_type, MarshalAction action) {
  VexaMethodBuilder* mb = m->mb;
  int32_t encoding = vexa_marshal_get_string_encoding(m->piinfo, spec);
  VexaMarshalConv conv = vexa_marshal_get_string_to_ptr_conv(m->piinfo, spec);
  // True only when [Out] stands alone. A plain ref, or one marked both [In] and [Out], still has
  // its incoming string converted.
  bool out_only_ref = t->byref__ && (t->attrs & VEXA_PARAM_ATTR_OUT) && !(t->attrs & VEXA_PARAM_ATTR_IN);
  switch (action) {
    case MARSHAL_ACTION_CONV_IN:
      if (conv_arg_type) *conv_arg_type = native_int();
      conv_arg = vexa_mb_add_local(mb, native_int());
      // Nothing is read from the argument of an [Out]-only reference. The local exists but is not
      // assigned, and the push action passes its address for the callee to fill.
      if (out_only_ref) break;
      if (conv == VEXA_MARSHAL_CONV_INVALID) {
        emit_string_not_built(mb, encoding);
        break;
      }
      vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
      if (t->byref__) emit(mb, CEE_LDIND_I);
      // A UTF-16 string by reference is handed over as a heap copy: the
      // callee may write into it or replace it, and the buffer is freed
      // after the call, neither of which a pointer into the managed string
      // (the by-value form) survives.
      if (t->byref__ && conv == VEXA_MARSHAL_CONV_STR_LPWSTR)
        vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_marshal_string_to_utf16_copy);
      else emit_conv_icall(mb, conv, nullptr);
      vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
      break;
    case MARSHAL_ACTION_PUSH:
      // A normal by-reference string is passed as a pointer to the buffer pointer, so the callee
      // can replace it. VBBYREFSTR passes the buffer itself although the parameter is a ref, so
      // the callee can only change its contents.
      if (t->byref__ && encoding != VEXA_NATIVE_VBBYREFSTR) vexa_mb_emit_ldloc_addr(mb, (uint32_t)conv_arg);
      else vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
      break;
    case MARSHAL_ACTION_CONV_OUT:
      return string_conv_out(m, argnum, t, spec, conv_arg, encoding);
    case MARSHAL_ACTION_CONV_RESULT: {
      bool need_free = false;
      VexaMarshalConv back = vexa_marshal_get_ptr_to_string_conv(m->piinfo, spec, &need_free);
      // The native pointer is needed twice, for the conversion and for the release, so it is
      // parked in local 0. This happens before the validity test, which takes it off the stack on
      // the throwing path too.
      emit(mb, CEE_STLOC_0);
      if (back == VEXA_MARSHAL_CONV_INVALID) {
        emit_string_not_built(mb, encoding);
        break;
      }
      emit(mb, CEE_LDLOC_0);
      emit_conv_icall(mb, back, nullptr);
      emit(mb, CEE_STLOC_3);
      // The release follows the conversion, which reads the buffer. `need_free` is not consulted:
      // a returned string is freed in UTF-16 as well, unlike a by-value argument, whose pointer
      // belongs to the managed string.
      emit(mb, CEE_LDLOC_0);
      emit_string_free(mb, back);
      break;
    }
    case MARSHAL_ACTION_MANAGED_CONV_IN: {
      // The local holds the managed string, while the native signature sees a pointer-sized value.
      conv_arg = vexa_mb_add_local(mb, byval(vexa_defaults.object_class));
      if (conv_arg_type) *conv_arg_type = native_int();
      // An [Out]-only reference carries no input, so the incoming pointer is not read and the
      // local keeps its initial null.
      if (out_only_ref) break;
      bool need_free = false;
      VexaMarshalConv back = vexa_marshal_get_ptr_to_string_conv(m->piinfo, spec, &need_free);
      if (back == VEXA_MARSHAL_CONV_INVALID) {
        emit_string_not_built(mb, encoding);
        break;
      }
      vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
      if (t->byref__) emit(mb, CEE_LDIND_I);
      // The native buffer is only read here, and no release is emitted: an incoming argument
      // remains the native caller's, so `need_free` goes unused.
      emit_conv_icall(mb, back, nullptr);
      vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
      break;
    }
    case MARSHAL_ACTION_MANAGED_CONV_OUT:
      if (t->byref__ && conv_arg) {
        if (conv == VEXA_MARSHAL_CONV_INVALID) {
          emit_string_not_built(mb, encoding);
          break;
        }
        vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
        vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
        int store = CEE_STIND_I;
        emit_conv_icall(mb, conv, &store);
        emit(mb, store);
      }
      break;
    case MARSHAL_ACTION_MANAGED_CONV_RESULT:
      if (conv == VEXA_MARSHAL_CONV_INVALID) {
        emit_string_not_built(mb, encoding);
        break;
      }
      // A string handed to native code is always a copy: native code may
      // keep it after the managed string has moved or died.
      if (conv == VEXA_MARSHAL_CONV_STR_LPWSTR)
        vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_marshal_string_to_utf16_copy);
      else emit_conv_icall(mb, conv, nullptr);
      // Local 3 is the wrapper's return value and here receives the native pointer. No release is
      // emitted, because the native caller goes on using the buffer.
      emit(mb, CEE_STLOC_3);
      break;
  }
  return conv_arg;
}

int emit_marshal_asany_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec*, int conv_arg,
                             VexaType** conv_arg_type, MarshalAction action) {
  // The null descriptor makes the encoding depend on the method's character set alone: LPWSTR for
  // Unicode, LPSTR otherwise.
  int32_t encoding = vexa_marshal_get_string_encoding(m->piinfo, nullptr);
  // The native side sees a pointer-sized value whatever the argument's run-time type, since the
  // signature is fixed before that type is known.
  if (action == MARSHAL_ACTION_CONV_IN && conv_arg_type) *conv_arg_type = native_int();
  return vexa_marshal_emit_asany(m->mb, argnum, t->attrs, encoding, conv_arg, action);
}

}  // extern "C"
