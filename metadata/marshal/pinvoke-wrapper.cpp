// The platform-invoke wrapper's IL and the getter's platform-invoke route.
//
// The wrapper converts each argument to its native form (through the marshal
// dispatch), switches the thread to GC-safe mode, calls the native function,
// switches back, converts the result into local 3, runs the interruption
// check, and converts by-reference arguments back, releasing what the input
// conversions allocated. An entry point that cannot be resolved while the
// wrapper is built is resolved at each call through a pointer-sized cell
// the compiled wrapper owns: the first success fills it, and until then each
// call retries and raises DllNotFoundException or EntryPointNotFoundException.
//
// With SetLastError, errno is cleared before the call and kept as the
// thread's last error right after it, both while the thread is still
// GC-safe (the front end emits the two calls around the marked `calli`).
#include "metadata/marshal/pinvoke-wrapper.h"

#include <string.h>

#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/image/metadata-schema.h"
#include "metadata/loader/custom-attr-foreach.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/interop-attributes.h"
#include "metadata/marshal/managed-wrappers.h"
#include "metadata/marshal/marshal-emitters.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/marshal/marshal-shared.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/native-layout.h"
#include "metadata/marshal/struct-conv.h"
#include "metadata/marshal/wrapper-emitters.h"
#include "metadata/objects/exceptions.h"
#include "metadata/services/jit-icall-ids.h"
#include "metadata/services/native-library.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "utils/assert-text.h"

namespace {

void emit(VexaMethodBuilder* mb, int op) { vexa_mb_emit_byte(mb, (uint8_t)op); }
VexaType* native_int() { return m_class_get_byval_arg(vexa_defaults.int_class); }

bool is_com_import(VexaClass* klass) { return (vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_IMPORT) != 0; }

// Whether the method carries the attribute of the core library named (by
// its constructor's class).
bool method_has_attribute(VexaMethod* method, const char* name_space, const char* name) {
  uint32_t rid = method->token & 0xFFFFFF;
  if ((method->token >> 24) != VEXA_TABLE_METHOD || rid == 0) return false;
  struct Query {
    const char* name_space;
    const char* name;
    bool found;
  } query{name_space, name, false};
  // HasCustomAttribute coded index: MethodDef is tag 0 of 5 bits.
  metadata_foreach_custom_attr_from_index(
      method->klass->image, rid << 5,
      [](VexaImage*, uint32_t, const char* nspace, const char* cname, uint32_t, uint32_t*, void* data) -> int {
        auto* q = static_cast<Query*>(data);
        if (strcmp(nspace, q->name_space) || strcmp(cname, q->name)) return 0;
        q->found = true;
        return 1;
      },
      &query);
  return query.found;
}

// An enum as its underlying type, repeatedly.
VexaType* without_enum(VexaType* t) {
  while (!t->byref__ && t->type == VEXA_TYPE_VALUETYPE && vexa_class_test_flag(t->data.klass, VEXA_CLASS_ENUMTYPE)) {
    VexaType* base = vexa_class_enum_basetype_internal(t->data.klass);
    if (!base) break;
    t = base;
  }
  return t;
}

bool is_struct(VexaType* t) {
  t = without_enum(t);
  return !t->byref__ && t->type == VEXA_TYPE_VALUETYPE;
}

// The class of a structure result that must be converted, or null.
VexaClass* converted_struct_result(VexaType* t) {
  if (!is_struct(t)) return nullptr;
  VexaClass* klass = vexa_class_from_vexa_type_internal(without_enum(t));
  // A HandleRef is not a structure to convert: its own emitter refuses it.
  if (klass == vexa_class_try_get_handleref_class()) return nullptr;
  return vexa_marshal_vtype_passes_as_is(klass) ? nullptr : klass;
}

bool is_handle_result(VexaType* t) {
  if (t->byref__) return false;
  if (t->type == VEXA_TYPE_VALUETYPE) return t->data.klass == vexa_class_try_get_handleref_class();
  if (t->type != VEXA_TYPE_CLASS && t->type != VEXA_TYPE_OBJECT) return false;
  VexaClass* safe_handle = vexa_class_try_get_safehandle_class();
  return safe_handle && vexa_class_is_subclass_of_internal(vexa_class_from_vexa_type_internal(t), safe_handle, 0);
}

// A result whose conversion is not built crosses as a native int, which the
// result step drops before it throws: a custom-marshaled one, and a
// structure without a native size. (A structure whose native form is larger
// than its managed one is received whole: the front end gives the call's
// result variable the native size.)
bool result_conversion_built(VexaType* t, VexaMarshalSpec* spec) {
  if (t->byref__) return true;
  if (spec && spec->native == VEXA_NATIVE_CUSTOM) return false;
  VexaType* base = without_enum(t);
  if (base->type == VEXA_TYPE_GENERICINST && vexa_class_is_valuetype(base->data.generic_class->container_class))
    return vexa_marshal_vtype_passes_as_is(vexa_class_from_vexa_type_internal(base));
  VexaClass* klass = converted_struct_result(base);
  if (!klass) return true;
  return vexa_class_native_size(klass, nullptr) > 0;
}

bool element_type_allows_custom_marshaler(int type) {
  return type == VEXA_TYPE_STRING || type == VEXA_TYPE_VALUETYPE || type == VEXA_TYPE_CLASS ||
         type == VEXA_TYPE_ARRAY || type == VEXA_TYPE_OBJECT || type == VEXA_TYPE_SZARRAY;
}

bool layout_has_custom_marshaled_field(VexaClass* klass) {
  VexaMarshalType* info = vexa_marshal_load_type_info(klass);
  for (int i = 0; i < info->num_fields; i++)
    if (info->fields[i].mspec && info->fields[i].mspec->native == VEXA_NATIVE_CUSTOM) return true;
  return false;
}

// The custom-marshaler checks: a body that only throws when a parameter
// cannot be marshalled at all. True when such a body was emitted.
bool emit_custom_marshaler_refusal(VexaMethodBuilder* mb, VexaMethodSignature* sig, VexaMarshalSpec** mspecs) {
  if (!mspecs) return false;
  for (int i = 0; i < sig->param_count; i++) {
    VexaMarshalSpec* spec = mspecs[i + 1];
    VexaType* t = sig->params[i];
    if (spec && spec->native == VEXA_NATIVE_CUSTOM) {
      if (!spec->data.custom_data.custom_name || !*spec->data.custom_data.custom_name) {
        get_marshal_cb()->mb_emit_exception(mb, "System", "TypeLoadException", "Missing ICustomMarshaler type");
        return true;
      }
      if (!element_type_allows_custom_marshaler(t->type)) {
        vexa_marshal_shared_mb_emit_exception_marshal_directive(
            mb, vexaeg_g_strdup_printf("custom marshalling of type %x is currently not supported", t->type));
        return true;
      }
    } else if (!t->byref__ && t->type == VEXA_TYPE_VALUETYPE &&
               layout_has_custom_marshaled_field(vexa_class_from_vexa_type_internal(t))) {
      get_marshal_cb()->mb_emit_exception(mb, "System", "TypeLoadException",
                                          "Value type includes custom marshaled fields");
      return true;
    }
  }
  return false;
}

void emit_gc_safe_exit(VexaMethodBuilder* mb, int cookie) {
  vexa_mb_emit_ldloc(mb, (uint32_t)cookie);
  vexa_mb_emit_custom_op(mb, CEE_VEXA_GET_SP, nullptr);
  vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_threads_exit_gc_safe_region_unbalanced);
}

// The cell of the call-time resolution, filled on the first call that
// resolves the entry point; the address ends in `func_addr`.
void emit_call_time_resolution(VexaMethodBuilder* mb, VexaMethod* method, int func_addr, int cell) {
  vexa_mb_emit_custom_op(mb, CEE_VEXA_PINVOKE_ADDR_CACHE, method);
  vexa_mb_emit_stloc(mb, (uint32_t)cell);
  vexa_mb_emit_ldloc(mb, (uint32_t)cell);
  emit(mb, CEE_LDIND_I);
  uint32_t resolved = vexa_mb_emit_branch(mb, CEE_BRTRUE);
  vexa_mb_emit_ldloc(mb, (uint32_t)cell);
  vexa_mb_emit_custom_op(mb, CEE_VEXA_METHODCONST, method);
  vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_marshal_lookup_pinvoke);
  emit(mb, CEE_STIND_I);
  vexa_mb_patch_branch(mb, resolved);
  vexa_mb_emit_ldloc(mb, (uint32_t)cell);
  emit(mb, CEE_LDIND_I);
  vexa_mb_emit_stloc(mb, (uint32_t)func_addr);
}

// Whether a result of this type is converted by the dispatch.
bool result_goes_through_dispatch(VexaType* t) {
  switch (t->type) {
    case VEXA_TYPE_BOOLEAN: case VEXA_TYPE_CHAR: case VEXA_TYPE_I1: case VEXA_TYPE_U1: case VEXA_TYPE_I2:
    case VEXA_TYPE_U2: case VEXA_TYPE_I4: case VEXA_TYPE_U4: case VEXA_TYPE_I8: case VEXA_TYPE_U8: case VEXA_TYPE_R4:
    case VEXA_TYPE_R8: case VEXA_TYPE_STRING: case VEXA_TYPE_PTR: case VEXA_TYPE_CLASS: case VEXA_TYPE_ARRAY:
    case VEXA_TYPE_GENERICINST: case VEXA_TYPE_I: case VEXA_TYPE_U: case VEXA_TYPE_FNPTR: case VEXA_TYPE_OBJECT:
    case VEXA_TYPE_SZARRAY: case VEXA_TYPE_VALUETYPE:
      return true;
    default:
      return false;
  }
}

void emit_result(EmitMarshalContext* m, VexaType* ret, VexaMarshalSpec* spec) {
  if (ret->byref__) {
    emit(m->mb, CEE_STLOC_3);
    return;
  }
  if (spec && spec->native == VEXA_NATIVE_CUSTOM) {
    vexa_emit_marshal(m, 0, ret, spec, 0, nullptr, MARSHAL_ACTION_CONV_RESULT);
    return;
  }
  // A structure that cannot be converted came back as a native int.
  if (!result_conversion_built(ret, spec)) {
    emit_marshal_not_built_ilgen(m, 0, ret, spec, 0, nullptr, MARSHAL_ACTION_CONV_RESULT);
    return;
  }
  VexaType* t = without_enum(ret);
  if (t->type == VEXA_TYPE_VOID) return;
  if (!result_goes_through_dispatch(t)) {
    vexaeg_g_warning("return type 0x%02x unknown", t->type);
    vexa_assert_not_reached();
  }
  vexa_emit_marshal(m, 0, t, spec, 0, nullptr, MARSHAL_ACTION_CONV_RESULT);
}

bool needs_conv_out(VexaType* t, VexaMarshalSpec* spec) {
  if (spec && (spec->native == VEXA_NATIVE_CUSTOM || spec->native == VEXA_NATIVE_ASANY)) return true;
  switch (t->type) {
    case VEXA_TYPE_BOOLEAN: case VEXA_TYPE_STRING: case VEXA_TYPE_VALUETYPE: case VEXA_TYPE_CLASS:
    case VEXA_TYPE_OBJECT: case VEXA_TYPE_SZARRAY:
      return true;
    default:
      return false;
  }
}

VexaMethod* cache_pinvoke_wrapper(GHashTable* cache, VexaMethod* method, VexaMethodBuilder* mb,
                                  VexaMethodSignature* csig) {
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_PINVOKE);
  info->d.method.method = method;
  csig->pinvoke = 0;
  VexaMethod* res = vexa_mb_create_and_cache_full(cache, method, mb, csig, csig->param_count + 16, info, nullptr);
  vexa_mb_free(mb);
  return res;
}

}  // namespace

// The switch to GC-safe mode; the cookie it answers is kept for the way back.
void gc_safe_transition_builder_emit_enter(VexaMethodBuilder* mb, VexaMethod* method, bool func_param, int cookie_var,
                                           bool aot) {
  if (!func_param && method && !is_com_import(mb->method->klass) && aot) {
    vexa_mb_emit_custom_op(mb, CEE_VEXA_ICALL_ADDR, method);
    emit(mb, CEE_POP);
  }
  vexa_mb_emit_custom_op(mb, CEE_VEXA_GET_SP, nullptr);
  vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_threads_enter_gc_safe_region_unbalanced);
  vexa_mb_emit_stloc(mb, (uint32_t)cookie_var);
}

extern "C" {

void emit_native_wrapper_ilgen(VexaMethodBuilder* mb, const void* raw_args) {
  const auto* args = static_cast<const VexaNativeWrapperArgs*>(raw_args);
  VexaMethodSignature* sig = args->sig;
  VexaMethodPInvoke* piinfo = args->piinfo;
  VexaMarshalSpec** mspecs = args->mspecs;
  const uint32_t flags = args->flags;
  const bool aot = flags & EMIT_NATIVE_WRAPPER_AOT;
  const bool func_param = flags & EMIT_NATIVE_WRAPPER_FUNC_PARAM;
  const bool skip_gc_trans = flags & EMIT_NATIVE_WRAPPER_SKIP_GC_TRANS;
  const bool runtime_marshalling = flags & EMIT_NATIVE_WRAPPER_RUNTIME_MARSHALLING_ENABLED;
  VexaMethod* method = piinfo ? &piinfo->method : nullptr;

  if (emit_custom_marshaler_refusal(mb, sig, mspecs)) return;

  vexa_assert_text(!(func_param && sig->hasthis), "!sig->hasthis");
  const int shift = (func_param ? 1 : 0) + (sig->hasthis ? 1 : 0);

  VexaMethodSignature* csig = vexa_metadata_signature_dup_full(args->image, sig);
  csig->pinvoke = 1;
  if (!runtime_marshalling) csig->marshalling_disabled = 1;

  EmitMarshalContext m = {};
  m.mb = mb;
  m.sig = sig;
  m.piinfo = piinfo;
  m.csig = csig;
  m.image = args->image;
  m.runtime_marshalling_enabled = runtime_marshalling;
  m.orig_conv_args = vexaeg_new0(int, sig->param_count + 1u);

  vexa_mb_add_local(mb, native_int());
  vexa_mb_add_local(mb, native_int());
  vexa_mb_add_local(mb, m_class_get_byval_arg(vexa_defaults.boolean_class));
  emit(mb, CEE_LDC_I4_0);
  emit(mb, CEE_STLOC_2);
  if (!(sig->ret->type == VEXA_TYPE_VOID && !sig->ret->byref__)) vexa_mb_add_local(mb, sig->ret);
  const int cookie = skip_gc_trans ? -1 : vexa_mb_add_local(mb, native_int());

  int func_addr = -1;
  if (!args->func && !aot && !func_param && !is_com_import(mb->method->klass)) {
    func_addr = vexa_mb_add_local(mb, native_int());
    const int cell = vexa_mb_add_local(mb, native_int());
    emit_call_time_resolution(mb, method, func_addr, cell);
  }

  VexaMarshalSpec* ret_spec = mspecs ? mspecs[0] : nullptr;
  if (is_struct(sig->ret)) {
    m.vtaddr_var = vexa_mb_add_local(mb, native_int());
    m.retobj_class = vexa_class_from_vexa_type_internal(sig->ret);
  }
  if (ret_spec && ret_spec->native == VEXA_NATIVE_CUSTOM) csig->ret = native_int();
  // A bool result is read in its whole native width.
  if (!sig->ret->byref__ && sig->ret->type == VEXA_TYPE_BOOLEAN && runtime_marshalling)
    csig->ret = m_class_get_byval_arg(vexa_marshal_boolean_conv_in_get_local_type(ret_spec, nullptr));
  if (!result_conversion_built(sig->ret, ret_spec)) csig->ret = native_int();
  // A SafeHandle result comes back as the bare handle it will wrap; a
  // HandleRef result is refused after the call, which returns a native int.
  if (runtime_marshalling && is_handle_result(sig->ret)) csig->ret = native_int();

  if (piinfo && (piinfo->piflags & VEXA_PINVOKE_SUPPORTS_LAST_ERROR) && !runtime_marshalling)
    vexa_marshal_shared_mb_emit_exception_marshal_directive(
        mb, vexaeg_g_strdup("Setting SetLastError=true is not supported when runtime marshalling is disabled."));

  int* tmp_locals = vexaeg_new0(int, sig->param_count + 1);
  for (int i = 0; i < sig->param_count; i++)
    tmp_locals[i] = vexa_emit_marshal(&m, i + shift, sig->params[i], mspecs ? mspecs[i + 1] : nullptr, 0,
                                      &csig->params[i], MARSHAL_ACTION_CONV_IN);

  if (!skip_gc_trans) gc_safe_transition_builder_emit_enter(mb, method, func_param, cookie, aot);

  if (sig->hasthis) emit(mb, CEE_LDARG_0);
  for (int i = 0; i < sig->param_count; i++)
    vexa_emit_marshal(&m, i + shift, sig->params[i], mspecs ? mspecs[i + 1] : nullptr, tmp_locals[i], nullptr,
                      MARSHAL_ACTION_PUSH);

  const bool save_last_error = piinfo && (piinfo->piflags & VEXA_PINVOKE_SUPPORTS_LAST_ERROR);
  if (func_param) {
    emit(mb, CEE_LDARG_0);
    if (!(flags & EMIT_NATIVE_WRAPPER_FUNC_PARAM_UNBOXED)) {
      vexa_mb_emit_op(mb, CEE_UNBOX, vexa_defaults.int_class);
      emit(mb, CEE_LDIND_I);
    }
    if (save_last_error) vexa_mb_emit_custom_op(mb, CEE_VEXA_SAVE_LAST_ERROR, nullptr);
    vexa_mb_emit_calli(mb, csig);
  } else {
    vexa_assert_text(!is_com_import(mb->method->klass), "!m_class_is_import (mb->method->klass)");
    if (func_addr >= 0) {
      vexa_mb_emit_ldloc(mb, (uint32_t)func_addr);
    } else if (aot) {
      vexa_mb_emit_custom_op(mb, CEE_VEXA_ICALL_ADDR, method);
    }
    if (save_last_error) vexa_mb_emit_custom_op(mb, CEE_VEXA_SAVE_LAST_ERROR, nullptr);
    if (func_addr >= 0 || aot) vexa_mb_emit_calli(mb, csig);
    else vexa_mb_emit_native_call(mb, csig, args->func);
  }

  // A converted structure result is read from the native value's address.
  if (converted_struct_result(sig->ret) && result_conversion_built(sig->ret, ret_spec)) {
    vexa_mb_emit_custom_op(mb, CEE_VEXA_VTADDR, nullptr);
    vexa_mb_emit_stloc(mb, (uint32_t)m.vtaddr_var);
  }

  if (!skip_gc_trans) emit_gc_safe_exit(mb, cookie);

  emit_result(&m, sig->ret, ret_spec);

  if ((flags & EMIT_NATIVE_WRAPPER_CHECK_EXCEPTIONS) && wrapper_name_allows_interrupt_check(mb))
    vexa_marshal_shared_emit_thread_interrupt_checkpoint_call(mb, VEXA_JIT_ICALL_vexa_thread_interruption_checkpoint);

  for (int i = 0; i < sig->param_count; i++) {
    VexaMarshalSpec* spec = mspecs ? mspecs[i + 1] : nullptr;
    if (needs_conv_out(sig->params[i], spec))
      vexa_emit_marshal(&m, i + shift, sig->params[i], spec, tmp_locals[i], nullptr, MARSHAL_ACTION_CONV_OUT);
  }
  vexaeg_g_free(tmp_locals);
  vexaeg_g_free(m.orig_conv_args);

  if (!(sig->ret->type == VEXA_TYPE_VOID && !sig->ret->byref__)) emit(mb, CEE_LDLOC_3);
  emit(mb, CEE_RET);
}

void* vexa_marshal_lookup_pinvoke(VexaMethod* method) {
  vexa_assert_text(method != nullptr, "method");
  VexaError error;
  error_init(&error);
  void* addr = vexa_lookup_pinvoke_call_internal(method, &error);
  if (!addr) {
    vexa_assert_text(!is_ok(&error), "!is_ok (error)");
    vexa_error_set_pending_exception_slow(&error);
  }
  return addr;
}

void vexa_marshal_set_callconv_for_type(VexaType* type, VexaMethodSignature* csig, bool* skip_gc_trans) {
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  if (!klass || klass->image != vexa_defaults.corlib || strcmp(klass->name_space, "System.Runtime.CompilerServices"))
    return;
  const char* name = klass->name;
  if (!strcmp(name, "CallConvCdecl")) csig->call_convention = VEXA_CALL_C;
  else if (!strcmp(name, "CallConvStdcall")) csig->call_convention = VEXA_CALL_STDCALL;
  else if (!strcmp(name, "CallConvThiscall")) csig->call_convention = VEXA_CALL_THISCALL;
  else if (!strcmp(name, "CallConvFastcall")) csig->call_convention = VEXA_CALL_FASTCALL;
  else if (!strcmp(name, "CallConvSuppressGCTransition") && skip_gc_trans) *skip_gc_trans = true;
}

void vexa_marshal_set_callconv_from_modopt(VexaMethod* method, VexaMethodSignature* csig) {
  VexaMethodSignature* sig = vexa_method_signature(method);
  uint8_t count = vexa_type_custom_modifier_count(sig->ret);
  for (uint8_t i = 0; i < count; i++) {
    VexaError error;
    error_init(&error);
    int required = 0;
    VexaType* modifier = vexa_type_get_custom_modifier(sig->ret, i, &required, &error);
    // A modifier that cannot be resolved names no calling convention.
    if (!is_ok(&error) || !modifier) {
      vexa_error_cleanup(&error);
      continue;
    }
    vexa_marshal_set_callconv_for_type(modifier, csig, nullptr);
  }
}

VexaMethod* vexa_marshal_build_pinvoke_wrapper(GHashTable* cache, VexaMethod* method, int check_exceptions,
                                               int aot) {
  auto* piinfo = reinterpret_cast<VexaMethodPInvoke*>(method);
  VexaMethodSignature* sig = vexa_method_signature(method);
  VexaImage* image = method->klass->image;
  VexaMethodBuilder* mb = vexa_mb_new(method->klass, method->name, VEXA_WRAPPER_MANAGED_TO_NATIVE);
  mb->method->bits |= VEXA_METHOD_SAVE_LMF;

  if (vexa_method_has_unmanaged_callers_only_attribute(method)) {
    get_marshal_cb()->mb_emit_exception(
        mb, "System", "NotSupportedException",
        "Method canot be marked with both  DllImportAttribute and UnmanagedCallersOnlyAttribute");
    VexaMethodSignature* csig = vexa_metadata_signature_dup_full(image, sig);
    csig->pinvoke = 0;
    VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_NONE);
    info->d.method.method = method;
    VexaMethod* res = vexa_mb_create_and_cache_full(cache, method, mb, csig, csig->param_count + 16, info, nullptr);
    vexa_mb_free(mb);
    return res;
  }

  VexaMethodSignature* csig = vexa_metadata_signature_dup_full(image, sig);
  vexa_marshal_set_callconv_from_modopt(method, csig);
  VexaMarshalSpec** mspecs = vexaeg_new0(VexaMarshalSpec*, sig->param_count + 1);
  vexa_method_get_marshal_info(method, mspecs);
  bool skip_gc_trans = method_has_attribute(method, "System.Runtime.InteropServices", "SuppressGCTransitionAttribute");
  // Without a convention from the return type's modifiers, the one the
  // method's UnmanagedCallConvAttribute names.
  if (csig->call_convention == VEXA_CALL_DEFAULT) {
    VexaClass** convs = nullptr;
    int32_t count = 0;
    if (vexa_marshal_get_call_convs(method, "UnmanagedCallConvAttribute", &convs, &count)) {
      for (int32_t i = 0; i < count; i++)
        if (convs[i]) vexa_marshal_set_callconv_for_type(m_class_get_byval_arg(convs[i]), csig, &skip_gc_trans);
      vexaeg_g_free(convs);
    }
  }

  uint32_t flags = 0;
  if (aot) flags |= EMIT_NATIVE_WRAPPER_AOT;
  if (check_exceptions) flags |= EMIT_NATIVE_WRAPPER_CHECK_EXCEPTIONS;
  if (skip_gc_trans) flags |= EMIT_NATIVE_WRAPPER_SKIP_GC_TRANS;
  if (vexa_marshal_runtime_marshalling_enabled(image->assembly))
    flags |= EMIT_NATIVE_WRAPPER_RUNTIME_MARSHALLING_ENABLED;
  VexaNativeWrapperArgs args = {mb->method->klass->image, csig, piinfo, mspecs, piinfo->addr, flags};
  get_marshal_cb()->emit_native_wrapper(mb, &args);

  VexaMethod* res = cache_pinvoke_wrapper(cache, method, mb, csig);
  for (int i = sig->param_count; i >= 0; i--)
    if (mspecs[i]) vexa_metadata_free_marshal_spec(mspecs[i]);
  vexaeg_g_free(mspecs);
  return res;
}

}  // extern "C"
