// The native-to-managed wrapper: an IL method whose compiled code native
// code calls through a plain function pointer. It attaches the calling thread
// when the runtime does not know it yet and switches it to GC-unsafe mode,
// loads the delegate's target through its GC handle when there is one, calls
// the managed method, and switches the thread back before returning.
//
// Wrappers without a target handle (static delegates, UnmanagedCallersOnly
// methods) are cached per method; a wrapper for a target handle is built for
// that handle alone and freed with its delegate.
//
// Scalars, pointers and blittable structures pass through unchanged. With
// runtime marshalling on, bools, strings, structures and formatted classes
// with layout, delegates, sized arrays and custom-marshaled parameters are
// converted from their native form before the call and back after it (by
// reference or [Out]), and results of those kinds to their native form; a
// structure result is converted into a native copy that `vexa_retobj`
// returns by value. A delegate class's UnmanagedFunctionPointerAttribute
// sets the character set of the conversions and the wrapper's calling
// convention. Types without a native-to-managed conversion (System.Object,
// StringBuilders but UTF-8 ones by value, HandleRefs, SafeHandle classes the
// wrapper cannot make, arrays without a length) are refused by the getter
// with MarshalDirectiveException, since a throw inside the wrapper would
// reach native code.
#include "metadata/marshal/managed-wrappers.h"

#include <string.h>

#include <map>
#include <utility>
#include <vector>

#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/image/metadata-schema.h"
#include "metadata/loader/custom-attr-foreach.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/marshal/interop-attributes.h"
#include "metadata/marshal/marshal-emitters.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/marshal/native-layout.h"
#include "metadata/marshal/marshal-shared.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/pinvoke-wrapper.h"
#include "metadata/marshal/wrapper-emitters.h"
#include "metadata/services/jit-icall-ids.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "utils/assert-text.h"

namespace {

enum : uint8_t { OP_LDC_I4_0 = 0x16, OP_LDC_I8 = 0x21, OP_STLOC_2 = 0x0C, OP_CONV_I = 0xD3, OP_CALL = 0x28,
                 OP_RET = 0x2A, OP_POP = 0x26 };

struct ManagedWrapperArgs {
  VexaMethodSignature* invoke_sig;
  VexaMethodSignature* csig;  // the native signature: the wrapper's own
  VexaMethod* method;
  VexaGCHandle target_handle;
  bool runtime_init_callback;
  VexaError* error;
  VexaMarshalSpec** specs;  // per Invoke parameter, 0 the result
  bool runtime_marshalling;
  VexaMethodPInvoke* piinfo;  // the delegate class's platform-invoke settings, or null
};

bool is_custom(VexaMarshalSpec* spec) { return spec && spec->native == VEXA_NATIVE_CUSTOM; }

// Whether a parameter is converted from its native form on the way in.
bool converted_in(VexaType* t, VexaMarshalSpec* spec) {
  switch (t->type) {
    case VEXA_TYPE_BOOLEAN: case VEXA_TYPE_STRING: case VEXA_TYPE_VALUETYPE: case VEXA_TYPE_CLASS:
    case VEXA_TYPE_OBJECT: case VEXA_TYPE_SZARRAY:
      return true;
    default: return is_custom(spec);
  }
}

// Whether a parameter is converted back to its native form after the call:
// by reference, or by value and marked [Out].
bool converted_out(VexaType* t, VexaMarshalSpec* spec) {
  if (is_custom(spec)) return true;
  switch (t->type) {
    case VEXA_TYPE_BOOLEAN: case VEXA_TYPE_STRING: return t->byref__;
    case VEXA_TYPE_VALUETYPE: case VEXA_TYPE_CLASS: case VEXA_TYPE_OBJECT: case VEXA_TYPE_SZARRAY:
      return t->byref__ || (t->attrs & VEXA_PARAM_ATTR_OUT);
    default: return false;
  }
}

char* full_name(VexaMethod* method) { return vexa_method_get_full_name(method); }

void set_invalid_program(VexaError* error, const char* format, VexaMethod* method) {
  char* name = full_name(method);
  vexa_error_set_invalid_program(error, format, name);
  vexaeg_g_free(name);
}

// An enum as its underlying type.
VexaType* without_enum(VexaType* t) {
  if (!t->byref__ && t->type == VEXA_TYPE_VALUETYPE && vexa_class_test_flag(t->data.klass, VEXA_CLASS_ENUMTYPE))
    if (VexaType* base = vexa_class_enum_basetype_internal(t->data.klass)) return base;
  return t;
}

bool class_is_blittable(VexaClass* klass) {
  vexa_class_init_sizes(klass);
  return vexa_class_test_flag(klass, VEXA_CLASS_BLITTABLE);
}

bool is_scalar(int type) {
  return (type >= VEXA_TYPE_I1 && type <= VEXA_TYPE_R8) || type == VEXA_TYPE_PTR || type == VEXA_TYPE_I ||
         type == VEXA_TYPE_U || type == VEXA_TYPE_FNPTR;
}

// Blittable for an UnmanagedCallersOnly method with runtime marshalling on.
bool uco_blittable(VexaType* t) {
  if (t->byref__) return false;
  t = without_enum(t);
  if (t->type == VEXA_TYPE_VOID || is_scalar(t->type)) return true;
  VexaClass* klass = vexa_class_from_vexa_type_internal(t);
  return klass && class_is_blittable(klass);
}

// A value type that needs no marshalling: no references, and laid out
// sequentially or explicitly, or an enum.
bool usable_value_type(VexaType* t) {
  if (t->type != VEXA_TYPE_VALUETYPE && t->type != VEXA_TYPE_GENERICINST) return false;
  VexaClass* klass = vexa_class_from_vexa_type_internal(t);
  if (!klass || !vexa_class_is_valuetype(klass)) return false;
  vexa_class_init_sizes(klass);
  if (vexa_class_test_flag2(klass, VEXA_CLASS_HAS_REFERENCES)) return false;
  return (vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_LAYOUT_MASK) || vexa_class_test_flag(klass, VEXA_CLASS_ENUMTYPE);
}

bool usable_without_marshalling(VexaType* t, bool is_return) {
  int type = t->type;
  if (is_return && t->byref__) return false;
  if (is_return && type == VEXA_TYPE_VOID) return true;
  if (type >= VEXA_TYPE_BOOLEAN && type <= VEXA_TYPE_R8) return true;
  if (t->byref__) return false;
  return type == VEXA_TYPE_PTR || type == VEXA_TYPE_I || type == VEXA_TYPE_U || type == VEXA_TYPE_FNPTR ||
         usable_value_type(t);
}

bool has_marshal_specs(VexaMethod* method, VexaMethodSignature* sig) {
  VexaMarshalSpec** specs = vexaeg_new0(VexaMarshalSpec*, sig->param_count + 1);
  vexa_method_get_marshal_info(method, specs);
  bool any = false;
  for (int i = sig->param_count; i >= 0; i--) {
    if (specs[i]) {
      any = true;
      vexa_metadata_free_marshal_spec(specs[i]);
    }
  }
  vexaeg_g_free(specs);
  return any;
}

// The checks an UnmanagedCallersOnly method must pass, in order.
bool check_unmanaged_callers_only(VexaMethod* method, VexaMethodSignature* sig, bool runtime_marshalling,
                                  VexaError* error) {
  if (sig->hasthis) {
    set_invalid_program(error, "method %s with UnmanagedCallersOnlyAttribute is an instance method", method);
    return false;
  }
  if (vexa_method_has_bit(method, VEXA_METHOD_IS_GENERIC) || vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED) ||
      method->klass->class_kind == VEXA_CLASS_GINST) {
    set_invalid_program(error, "method %s with UnmanagedCallersOnlyAttribute is generic", method);
    return false;
  }
  if (runtime_marshalling) {
    if (has_marshal_specs(method, sig)) {
      set_invalid_program(error, "method %s with UnmanagedCallersOnlyAttribute has marshal specs", method);
      return false;
    }
    bool ok = uco_blittable(sig->ret);
    for (uint16_t i = 0; ok && i < sig->param_count; i++) ok = uco_blittable(sig->params[i]);
    if (!ok) {
      set_invalid_program(error, "method %s with UnmanagedCallersOnlyAttribute has non-blittable parameters or return type",
                          method);
      return false;
    }
    return true;
  }
  bool ok = usable_without_marshalling(sig->ret, true);
  for (uint16_t i = 0; ok && i < sig->param_count; i++) ok = usable_without_marshalling(sig->params[i], false);
  if (!ok)
    set_invalid_program(error, "method %s with UnmanagedCallersOnlyAttribute has types not usable when marshalling is disabled",
                        method);
  return ok;
}

// Whether a value of the type crosses unchanged: the conversions between
// native and managed forms are not built, so only these are accepted.
bool passes_unchanged(VexaType* t, bool runtime_marshalling) {
  VexaType* u = without_enum(t);
  switch (u->type) {
    case VEXA_TYPE_VOID: return true;
    case VEXA_TYPE_BOOLEAN: return !runtime_marshalling;
    case VEXA_TYPE_VALUETYPE: {
      VexaClass* klass = vexa_class_from_vexa_type_internal(u);
      return klass && class_is_blittable(klass);
    }
    default: return is_scalar(u->type) || u->type == VEXA_TYPE_CHAR;
  }
}

// With runtime marshalling on, what has a native-to-managed conversion:
// bools, strings, structures and formatted classes with layout, delegates,
// UTF-8 StringBuilders by value, SafeHandles the wrapper can make, arrays of
// blittable elements or strings whose descriptor gives their length, and
// anything with a custom marshaler. A result converts when it is a string, a
// formatted class, a delegate, a SafeHandle or an array of strings.
bool converted(VexaMethodSignature* sig, VexaType* t, VexaMarshalSpec* spec, VexaMethodPInvoke* piinfo,
               bool runtime_marshalling, bool is_result) {
  if (!runtime_marshalling) return false;
  if (is_custom(spec)) return !(is_result && t->type == VEXA_TYPE_VALUETYPE);
  switch (t->type) {
    case VEXA_TYPE_BOOLEAN: return !is_result;
    case VEXA_TYPE_STRING: return true;
    case VEXA_TYPE_VALUETYPE:
      return t->data.klass != vexa_class_try_get_handleref_class() &&
             (vexa_class_get_flags(t->data.klass) & VEXA_TYPE_ATTR_LAYOUT_MASK) != 0;
    case VEXA_TYPE_CLASS: {
      VexaClass* klass = t->data.klass;
      if (klass == vexa_class_try_get_stringbuilder_class())
        return vexa_marshal_stringbuilder_converts_from_native(t, piinfo, spec, is_result);
      VexaClass* safe_handle = vexa_class_try_get_safehandle_class();
      if (safe_handle && vexa_class_is_subclass_of_internal(klass, safe_handle, 0))
        return vexa_marshal_safehandle_converts_from_native(t, is_result);
      return vexa_marshal_object_converts_from_native(klass);
    }
    case VEXA_TYPE_SZARRAY: return vexa_marshal_array_converts_from_native(t, spec, sig, is_result);
    default: return false;
  }
}

// System.Object has no layout to convert through: with runtime marshalling
// on, a parameter or result of it is refused with the auto-layout message.
bool refuse_object(VexaType* t, VexaMarshalSpec* spec, bool runtime_marshalling, VexaError* error) {
  const bool is_object = t->type == VEXA_TYPE_OBJECT ||
                         (t->type == VEXA_TYPE_CLASS && t->data.klass == vexa_defaults.object_class);
  if (!runtime_marshalling || is_custom(spec) || !is_object) return false;
  vexa_error_set_generic_error(error, "System.Runtime.InteropServices", "MarshalDirectiveException",
                               "The type `System.Object' layout needs to be Sequential or Explicit");
  return true;
}

bool check_conversions(VexaMethodSignature* sig, VexaMarshalSpec** specs, VexaMethodPInvoke* piinfo,
                       bool runtime_marshalling, VexaError* error) {
  if (refuse_object(sig->ret, specs[0], runtime_marshalling, error)) return false;
  for (uint16_t i = 0; i < sig->param_count; i++)
    if (refuse_object(sig->params[i], specs[i + 1], runtime_marshalling, error)) return false;
  // A bool result is returned as it is.
  if (sig->ret->type != VEXA_TYPE_BOOLEAN && !passes_unchanged(sig->ret, runtime_marshalling) &&
      !(!sig->ret->byref__ && converted(sig, sig->ret, specs[0], piinfo, runtime_marshalling, true))) {
    vexa_error_set_generic_error(error, "System.Runtime.InteropServices", "MarshalDirectiveException",
                                 "Cannot marshal 'return value': type 0x%02x cannot be returned to native code.",
                                 sig->ret->type);
    return false;
  }
  for (uint16_t i = 0; i < sig->param_count; i++) {
    if (passes_unchanged(sig->params[i], runtime_marshalling)) continue;
    if (converted(sig, sig->params[i], specs[i + 1], piinfo, runtime_marshalling, false)) continue;
    if (const char* why = runtime_marshalling && !is_custom(specs[i + 1])
                              ? vexa_marshal_array_from_native_refusal(sig->params[i], specs[i + 1], sig)
                              : nullptr) {
      vexa_error_set_generic_error(error, "System.Runtime.InteropServices", "MarshalDirectiveException", "%s", why);
      return false;
    }
    vexa_error_set_generic_error(error, "System.Runtime.InteropServices", "MarshalDirectiveException",
                                 "Cannot marshal 'parameter #%d': type 0x%02x cannot be passed from native code.",
                                 i + 1, sig->params[i]->type);
    return false;
  }
  return true;
}

// The custom-marshaler checks of the parameters, in order.
bool check_custom_marshalers(VexaMethodSignature* sig, VexaMarshalSpec** specs, VexaError* error) {
  for (uint16_t i = 0; i < sig->param_count; i++) {
    VexaType* t = sig->params[i];
    VexaMarshalSpec* spec = specs[i + 1];
    if (is_custom(spec)) {
      const char* name = spec->data.custom_data.custom_name;
      if (!name || !*name) {
        vexa_error_set_generic_error(error, "System", "TypeLoadException", "Missing ICustomMarshaler type");
        return false;
      }
      switch (t->type) {
        case VEXA_TYPE_BOOLEAN: case VEXA_TYPE_STRING: case VEXA_TYPE_VALUETYPE: case VEXA_TYPE_CLASS:
        case VEXA_TYPE_ARRAY: case VEXA_TYPE_OBJECT: case VEXA_TYPE_SZARRAY:
          break;
        default:
          vexa_error_set_generic_error(error, "System.Runtime.InteropServices", "MarshalDirectiveException",
                                       "custom marshalling of type %x is currently not supported", t->type);
          return false;
      }
    } else if (t->type == VEXA_TYPE_VALUETYPE) {
      VexaMarshalType* info = vexa_marshal_load_type_info(t->data.klass);
      for (int f = 0; f < info->num_fields; f++) {
        if (is_custom(info->fields[f].mspec)) {
          vexa_error_set_type_load_class(error, t->data.klass, "Value type includes custom marshaled fields");
          return false;
        }
      }
    }
  }
  return true;
}

// The calling convention named by the CallConvs of an UnmanagedCallersOnly
// method: only the first element counts. A class that is not one of the
// CallConv classes names none.
void set_callconv_from_unmanaged_callers_only(VexaMethod* method, VexaMethodSignature* csig) {
  VexaClass** classes = nullptr;
  int32_t count = 0;
  if (!vexa_marshal_get_call_convs(method, "UnmanagedCallersOnlyAttribute", &classes, &count) || count == 0) return;
  if (count > 1) {
    char* name = full_name(method);
    vexaeg_g_warning("Multiple calling conventions are not supported for UnmanagedCallersOnlyAttribute parameter %s, "
                     "specified for method %s. Only the first calling convention will be taken into account",
                     "CallConvs", name);
    vexaeg_g_free(name);
  }
  VexaClass* klass = classes[0];
  vexaeg_g_free(classes);
  if (!klass || strncmp(klass->name, "CallConv", 8)) return;
  const char* rest = klass->name + 8;
  if (!strcmp(rest, "Cdecl")) csig->call_convention = VEXA_CALL_C;
  else if (!strcmp(rest, "Stdcall")) csig->call_convention = VEXA_CALL_STDCALL;
  else if (!strcmp(rest, "Thiscall")) csig->call_convention = VEXA_CALL_THISCALL;
  else if (!strcmp(rest, "Fastcall")) csig->call_convention = VEXA_CALL_FASTCALL;
  else if (!strcmp(rest, "SuppressGCTransition")) csig->suppress_gc_transition = 1;
}

bool closed_delegate(VexaMethodSignature* sig, VexaMethodSignature* invoke_sig) {
  return !sig->hasthis && sig->param_count == invoke_sig->param_count + 1;
}

VexaType* native_int_type() { return m_class_get_byval_arg(vexa_defaults.int_class); }

// The wrappers of a method for delegate classes after the first, by method
// and class, kept for the life of the process. Guarded by the marshal mutex.
std::map<std::pair<VexaMethod*, VexaClass*>, VexaMethod*>& other_class_wrappers() {
  static auto* map = new std::map<std::pair<VexaMethod*, VexaClass*>, VexaMethod*>();
  return *map;
}

// Creates the wrapper and keeps it, unless another thread kept one first.
VexaMethod* create_other_class_wrapper(VexaMethod* method, VexaClass* klass, VexaMethodBuilder* mb,
                                       VexaMethodSignature* csig, int max_stack, VexaWrapperInfo* info) {
  VexaMethod* made = vexa_mb_create_method(mb, csig, max_stack);
  vexa_marshal_lock();
  auto [it, inserted] = other_class_wrappers().emplace(std::make_pair(method, klass), made);
  if (inserted) vexa_marshal_set_wrapper_info(made, info);
  VexaMethod* kept = it->second;
  vexa_marshal_unlock();
  if (!inserted) vexa_free_method(made);
  return kept;
}

}  // namespace

// Attach the calling thread and enter GC-unsafe mode; the attach icall keeps
// the cookie of the transition in the dummy local.
void gc_unsafe_transition_builder_emit_enter(VexaMethodBuilder* mb, int cookie_var, int dummy_var) {
  vexa_mb_emit_custom_op(mb, CEE_VEXA_LDDOMAIN, nullptr);
  vexa_mb_emit_ldloc_addr(mb, (uint32_t)dummy_var);
  vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_threads_attach_coop);
  vexa_mb_emit_stloc(mb, (uint32_t)cookie_var);
}

void emit_managed_wrapper_ilgen(VexaMethodBuilder* mb, const void* raw_args) {
  const auto* args = static_cast<const ManagedWrapperArgs*>(raw_args);
  VexaMethod* method = args->method;
  VexaMethodSignature* sig = vexa_method_signature(method);
  VexaMethodSignature* invoke_sig = args->invoke_sig;
  bool closed = false;
  uint32_t first_param = 0;  // a closed delegate's bound first parameter comes from the target
  if (sig->param_count != invoke_sig->param_count) {
    if (!closed_delegate(sig, invoke_sig)) {
      char* name = full_name(method);
      vexaeg_g_error("Closed delegate has incorrect number of arguments: %s.", name);
    }
    closed = true;
    first_param = 1;
  }

  vexa_mb_add_local(mb, native_int_type());
  vexa_mb_add_local(mb, native_int_type());
  vexa_mb_add_local(mb, m_class_get_byval_arg(vexa_defaults.boolean_class));
  bool returns = sig->ret->type != VEXA_TYPE_VOID;
  if (returns) vexa_mb_add_local(mb, sig->ret);
  const bool struct_result = returns && !sig->ret->byref__ && sig->ret->type == VEXA_TYPE_VALUETYPE;
  const int vtaddr_var = struct_result ? vexa_mb_add_local(mb, native_int_type()) : 0;
  int cookie_var = vexa_mb_add_local(mb, native_int_type());
  int dummy_var = vexa_mb_add_local(mb, native_int_type());

  vexa_mb_emit_byte(mb, OP_LDC_I4_0);
  vexa_mb_emit_byte(mb, OP_STLOC_2);
  if (args->runtime_init_callback) vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_dummy_runtime_init_callback);
  gc_unsafe_transition_builder_emit_enter(mb, cookie_var, dummy_var);
  if (wrapper_name_allows_interrupt_check(mb))
    vexa_marshal_shared_emit_thread_interrupt_checkpoint_call(mb, VEXA_JIT_ICALL_vexa_thread_interruption_checkpoint);

  // The native arguments in their managed form.
  EmitMarshalContext m = {};
  m.mb = mb;
  m.sig = invoke_sig;
  m.csig = args->csig;
  m.image = method->klass->image;
  m.runtime_marshalling_enabled = args->runtime_marshalling;
  m.piinfo = args->piinfo;
  std::vector<int> conv_args(invoke_sig->param_count, 0);
  for (uint16_t i = 0; args->runtime_marshalling && i < invoke_sig->param_count; i++) {
    VexaType* t = invoke_sig->params[i];
    VexaMarshalSpec* spec = args->specs[i + 1];
    if (converted_in(t, spec))
      conv_args[i] = vexa_emit_marshal(&m, i, t, spec, 0, &args->csig->params[i], MARSHAL_ACTION_MANAGED_CONV_IN);
  }

  if (sig->hasthis || closed) {
    vexa_assert_text(args->target_handle != nullptr, "target_handle");
    vexa_mb_emit_byte(mb, OP_LDC_I8);
    vexa_mb_emit_i8(mb, reinterpret_cast<int64_t>(args->target_handle));
    vexa_mb_emit_byte(mb, OP_CONV_I);
    vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_gchandle_get_target_internal);
  }
  for (uint32_t i = first_param; i < sig->param_count; i++) {
    const uint32_t arg = i - first_param;
    const int local = conv_args[arg];
    if (!local) vexa_mb_emit_ldarg(mb, arg);
    else if (invoke_sig->params[arg]->byref__) vexa_mb_emit_ldloc_addr(mb, (uint32_t)local);
    else vexa_mb_emit_ldloc(mb, (uint32_t)local);
  }
  vexa_mb_emit_managed_call(mb, method);

  // A structure result that must be converted is reached through its address.
  VexaMarshalSpec* ret_spec = args->specs[0];
  const bool converted_struct_result = struct_result && args->runtime_marshalling && !is_custom(ret_spec) &&
                                       !vexa_marshal_vtype_passes_as_is(sig->ret->data.klass);
  if (converted_struct_result) {
    m.vtaddr_var = vtaddr_var;
    vexa_mb_emit_custom_op(mb, CEE_VEXA_VTADDR, nullptr);
    vexa_mb_emit_stloc(mb, (uint32_t)vtaddr_var);
    vexa_emit_marshal(&m, 0, sig->ret, ret_spec, 0, nullptr, MARSHAL_ACTION_MANAGED_CONV_RESULT);
  } else if (returns && args->runtime_marshalling && !sig->ret->byref__ &&
      (is_custom(ret_spec) || sig->ret->type == VEXA_TYPE_STRING || sig->ret->type == VEXA_TYPE_CLASS ||
       sig->ret->type == VEXA_TYPE_SZARRAY)) {
    // Native code receives the converted result as a native int.
    args->csig->ret = native_int_type();
    vexa_emit_marshal(&m, 0, sig->ret, ret_spec, 0, nullptr, MARSHAL_ACTION_MANAGED_CONV_RESULT);
  } else if (returns) {
    VexaType* r = without_enum(sig->ret);
    if (r->byref__ || is_scalar(r->type) || r->type == VEXA_TYPE_BOOLEAN || r->type == VEXA_TYPE_CHAR ||
        r->type == VEXA_TYPE_OBJECT || r->type == VEXA_TYPE_VALUETYPE) {
      vexa_mb_emit_stloc(mb, 3);
    } else if (r->type == VEXA_TYPE_GENERICINST) {
      vexa_mb_emit_byte(mb, OP_POP);
    } else {
      vexaeg_g_error("return type 0x%02x unknown", r->type);
    }
  }

  // By-reference arguments back in their native form.
  for (uint16_t i = 0; args->runtime_marshalling && i < invoke_sig->param_count; i++) {
    VexaType* t = invoke_sig->params[i];
    VexaMarshalSpec* spec = args->specs[i + 1];
    if (conv_args[i] && converted_out(t, spec))
      vexa_emit_marshal(&m, i, t, spec, conv_args[i], nullptr, MARSHAL_ACTION_MANAGED_CONV_OUT);
  }

  vexa_mb_emit_ldloc(mb, (uint32_t)cookie_var);
  vexa_mb_emit_ldloc_addr(mb, (uint32_t)dummy_var);
  vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_threads_detach_coop);
  if (m.retobj_var) {
    // The native structure is the result.
    vexa_mb_emit_ldloc(mb, (uint32_t)m.retobj_var);
    vexa_mb_emit_custom_op(mb, CEE_VEXA_RETOBJ, m.retobj_class);
    return;
  }
  if (returns) vexa_mb_emit_ldloc(mb, 3);
  vexa_mb_emit_byte(mb, OP_RET);
}

extern "C" {

bool vexa_marshal_runtime_marshalling_enabled(VexaAssembly* assembly) {
  if (!assembly) return true;
  bool disabled = false;
  vexa_assembly_metadata_foreach_custom_attr(
      assembly,
      [](VexaImage*, uint32_t, const char* nspace, const char* name, uint32_t, uint32_t*, void* data) -> int {
        if (!strcmp(nspace, "System.Runtime.CompilerServices") && !strcmp(name, "DisableRuntimeMarshallingAttribute")) {
          *static_cast<bool*>(data) = true;
          return 1;
        }
        return 0;
      },
      &disabled);
  return !disabled;
}

bool vexa_method_has_unmanaged_callers_only_attribute(VexaMethod* method) {
  if (!method || vexa_method_wrapper_type(method) != VEXA_WRAPPER_NONE ||
      vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED))
    return false;
  uint32_t rid = method->token & 0xFFFFFF;
  if ((method->token >> 24) != VEXA_TABLE_METHOD || rid == 0) return false;
  bool found = false;
  // HasCustomAttribute coded index: MethodDef is tag 0 of 5 bits.
  metadata_foreach_custom_attr_from_index(
      method->klass->image, rid << 5,
      [](VexaImage*, uint32_t, const char* nspace, const char* name, uint32_t, uint32_t*, void* data) -> int {
        if (!strcmp(nspace, "System.Runtime.InteropServices") && !strcmp(name, "UnmanagedCallersOnlyAttribute")) {
          *static_cast<bool*>(data) = true;
          return 1;
        }
        return 0;
      },
      &found);
  return found;
}

VexaMethod* marshal_get_managed_wrapper(VexaMethod* method, VexaClass* delegate_klass, VexaGCHandle target_handle,
                                        bool runtime_init_callback, VexaError* error) {
  vexa_assert_text(method != nullptr, "method");
  error_init(error);
  if (method->flags & VEXA_METHOD_ATTR_PINVOKE_IMPL) {
    char* name = vexa_method_get_full_name(method);
    vexa_error_set_invalid_program(error,
                                   "Failed because method (%s) marked PInvokeCallback (managed method) and extern "
                                   "(unmanaged) simultaneously.",
                                   name);
    vexaeg_g_free(name);
    return nullptr;
  }

  GHashTable* cache = vexa_wrapper_cache_get_table(vexa_method_get_wrapper_cache(method),
                                                   VEXA_WRAPPER_CACHE_NATIVE_TO_MANAGED, vexa_aligned_addr_hash,
                                                   vexaeg_g_direct_equal);
  // The method's cache holds the wrapper of the first delegate class (or of
  // the UnmanagedCallersOnly method itself); the conversions follow the
  // Invoke method's descriptors, so another delegate class gets a wrapper of
  // its own, kept beside.
  bool other_class = false;
  if (!target_handle) {
    vexa_marshal_lock();
    auto* cached = static_cast<VexaMethod*>(vexaeg_g_hash_table_lookup(cache, method));
    VexaMethod* own = nullptr;
    if (cached && vexa_marshal_get_wrapper_info(cached)->d.native_to_managed.klass != delegate_klass) {
      other_class = true;
      auto it = other_class_wrappers().find({method, delegate_klass});
      if (it != other_class_wrappers().end()) own = it->second;
    }
    vexa_marshal_unlock();
    if (cached && !other_class) return cached;
    if (own) return own;
  }

  VexaMethodSignature* sig = vexa_method_signature(method);
  VexaMethodSignature* invoke_sig;
  bool runtime_marshalling;
  if (delegate_klass) {
    VexaMethod* invoke = vexa_class_get_method_from_name(delegate_klass, "Invoke", -1);
    vexa_assert_text(invoke != nullptr, "invoke");
    invoke_sig = vexa_method_signature(invoke);
    runtime_marshalling = vexa_marshal_runtime_marshalling_enabled(delegate_klass->image->assembly);
    if (sig->param_count != invoke_sig->param_count && !closed_delegate(sig, invoke_sig)) {
      char* name = full_name(method);
      vexaeg_g_error("Closed delegate has incorrect number of arguments: %s.", name);
    }
  } else {
    runtime_marshalling = vexa_marshal_runtime_marshalling_enabled(method->klass->image->assembly);
    invoke_sig = sig;
    if (!check_unmanaged_callers_only(method, sig, runtime_marshalling, error)) return nullptr;
  }
  if (invoke_sig->ret->type == VEXA_TYPE_GENERICINST) {
    vexa_error_set_generic_error(error, "System.Runtime.InteropServices", "MarshalDirectiveException",
                                 "Cannot marshal 'return value': Non-blittable generic types cannot be marshaled.");
    return nullptr;
  }
  // A delegate class's UnmanagedFunctionPointerAttribute gives the
  // conversions their platform-invoke settings (the character set of strings).
  VexaMethodPInvoke piinfo_storage{};
  VexaUnmanagedFunctionPointerAttr pointer_attr{};
  const bool has_pointer_attr =
      delegate_klass && vexa_marshal_get_unmanaged_function_pointer_attr(delegate_klass, &pointer_attr);
  VexaMethodPInvoke* piinfo = nullptr;
  if (has_pointer_attr) {
    piinfo_storage.piflags = vexa_marshal_unmanaged_function_pointer_flags(&pointer_attr);
    piinfo = &piinfo_storage;
  }
  // The Invoke method's marshalling descriptors (an UnmanagedCallersOnly
  // method with runtime marshalling on has none: it was refused above).
  VexaMarshalSpec** specs = vexaeg_new0(VexaMarshalSpec*, invoke_sig->param_count + 1);
  if (delegate_klass) vexa_method_get_marshal_info(vexa_class_get_method_from_name(delegate_klass, "Invoke", -1), specs);
  else if (!runtime_marshalling) vexa_method_get_marshal_info(method, specs);
  auto free_specs = [&] {
    for (int i = invoke_sig->param_count; i >= 0; i--)
      if (specs[i]) vexa_metadata_free_marshal_spec(specs[i]);
    vexaeg_g_free(specs);
  };
  if (!check_custom_marshalers(invoke_sig, specs, error) ||
      !check_conversions(invoke_sig, specs, piinfo, runtime_marshalling, error)) {
    free_specs();
    return nullptr;
  }

  VexaMethodBuilder* mb = target_handle
                              ? vexa_mb_new_dynamic(method->klass, method->name, VEXA_WRAPPER_NATIVE_TO_MANAGED)
                              : vexa_mb_new(method->klass, method->name, VEXA_WRAPPER_NATIVE_TO_MANAGED);
  uint32_t handle_token = vexa_mb_add_data(mb, target_handle);
  vexa_assert_text(handle_token == VEXA_MANAGED_WRAPPER_TARGET_HANDLE_TOKEN, "the target handle's token");
  VexaMethodSignature* csig = target_handle ? vexa_metadata_signature_dup(invoke_sig)
                                            : vexa_metadata_signature_dup_full(method->klass->image, invoke_sig);
  csig->hasthis = 0;
  csig->pinvoke = 1;
  if (!runtime_marshalling) csig->marshalling_disabled = 1;
  if (delegate_klass) {
    vexa_marshal_set_callconv_from_modopt(vexa_class_get_method_from_name(delegate_klass, "Invoke", -1), csig);
    // The core library's conventions 1 to 5 are the signature's 0 to 4.
    if (has_pointer_attr) csig->call_convention = (uint32_t)(pointer_attr.call_conv - 1) & 0x3F;
  } else {
    set_callconv_from_unmanaged_callers_only(method, csig);
  }

  ManagedWrapperArgs args = {invoke_sig, csig,  method, target_handle, runtime_init_callback,
                            error,      specs, runtime_marshalling, piinfo};
  get_marshal_cb()->emit_managed_wrapper(mb, &args);

  VexaMethod* res = nullptr;
  if (is_ok(error)) {
    int max_stack = sig->param_count + 16;
    if (target_handle) {
      res = vexa_mb_create_method(mb, csig, max_stack);
    } else {
      VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_NONE);
      info->d.native_to_managed.method = method;
      info->d.native_to_managed.klass = delegate_klass;
      res = other_class ? create_other_class_wrapper(method, delegate_klass, mb, csig, max_stack, info)
                        : vexa_mb_create_and_cache_full(cache, method, mb, csig, max_stack, info, nullptr);
    }
  }
  vexa_mb_free(mb);
  free_specs();
  return res;
}

void vexa_marshal_free_managed_wrapper(VexaMethod* wrapper) {
  vexa_assert_text(vexa_method_has_bit(wrapper, VEXA_METHOD_DYNAMIC), "method->dynamic");
  // The signature is the wrapper's own heap copy; freeing the method leaves it.
  VexaMethodSignature* sig = vexa_method_signature(wrapper);
  vexa_free_method(wrapper);
  vexaeg_g_free(sig);
}

VexaMethod* vexa_marshal_get_managed_wrapper(VexaMethod* method, VexaClass* delegate_klass,
                                             VexaGCHandle target_handle, VexaError* error) {
  return marshal_get_managed_wrapper(method, delegate_klass, target_handle, false, error);
}

}  // extern "C"
