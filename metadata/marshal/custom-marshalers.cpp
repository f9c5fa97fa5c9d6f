// Custom marshalers: a parameter or result whose marshalling descriptor
// names a class implementing ICustomMarshaler crosses as the native int that
// the marshaler's MarshalManagedToNative makes of it, and comes back through
// MarshalNativeToManaged; CleanUpNativeData and CleanUpManagedData release
// what the conversions made once the call no longer needs it.
//
// The marshaler instance is asked for at every use through
// Marshal.GetCustomMarshalerInstance(type, cookie), which calls the class's
// static GetInstance(string) once per class and cookie and hands out that
// instance from then on.
//
// The marshaler's class is named in the descriptor as "Namespace.Name",
// with "+Nested" parts and an optional ", Assembly" part; without an assembly
// the descriptor's image is searched, then the core library. A name that
// does not resolve, or a core library without ICustomMarshaler, makes the
// wrapper throw when it runs.
#include <string.h>

#include <map>
#include <string>
#include <utility>

#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly-name.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal-emitters.h"
#include "metadata/marshal/marshal-shared.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/struct-conv.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/string-convert.h"
#include "metadata/services/jit-icall-ids.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "utils/collector-services.h"

namespace {

void emit(VexaMethodBuilder* mb, int op) { vexa_mb_emit_byte(mb, (uint8_t)op); }
VexaType* native_int() { return m_class_get_byval_arg(vexa_defaults.int_class); }
VexaType* object_type() { return m_class_get_byval_arg(vexa_defaults.object_class); }

// The interface and its four conversions, looked up once; a core library
// without the interface leaves `iface` null.
struct MarshalerMethods {
  VexaClass* iface = nullptr;
  VexaMethod* cleanup_native = nullptr;
  VexaMethod* cleanup_managed = nullptr;
  VexaMethod* managed_to_native = nullptr;
  VexaMethod* native_to_managed = nullptr;
};

const MarshalerMethods& marshaler_methods() {
  static const MarshalerMethods methods = [] {
    MarshalerMethods m;
    m.iface = vexa_class_try_load_from_name(vexa_defaults.corlib, "System.Runtime.InteropServices", "ICustomMarshaler");
    if (!m.iface) return m;
    m.cleanup_native = vexa_marshal_shared_get_method_nofail(m.iface, "CleanUpNativeData", 1, 0);
    m.cleanup_managed = vexa_marshal_shared_get_method_nofail(m.iface, "CleanUpManagedData", 1, 0);
    m.managed_to_native = vexa_marshal_shared_get_method_nofail(m.iface, "MarshalManagedToNative", 1, 0);
    m.native_to_managed = vexa_marshal_shared_get_method_nofail(m.iface, "MarshalNativeToManaged", 1, 0);
    return m;
  }();
  return methods;
}

VexaMethod* get_instance_method() {
  static VexaMethod* const method = [] {
    VexaClass* marshal = vexa_class_try_load_from_name(vexa_defaults.corlib, "System.Runtime.InteropServices", "Marshal");
    VexaMethod* m = marshal ? vexa_class_get_method_from_name(marshal, "GetCustomMarshalerInstance", 2) : nullptr;
    if (!m) vexaeg_g_error("Could not lookup method %s in %s", "GetCustomMarshalerInstance", "Marshal");
    return m;
  }();
  return method;
}

// One "Namespace.Name+Nested" in `image`, or null.
VexaClass* class_in_image(VexaImage* image, const std::string& full_name) {
  if (!image) return nullptr;
  size_t plus = full_name.find('+');
  std::string outer = full_name.substr(0, plus);
  size_t dot = outer.rfind('.');
  std::string name_space = dot == std::string::npos ? "" : outer.substr(0, dot);
  std::string name = dot == std::string::npos ? outer : outer.substr(dot + 1);
  VexaClass* klass = vexa_class_try_load_from_name(image, name_space.c_str(), name.c_str());
  while (klass && plus != std::string::npos) {
    size_t next = full_name.find('+', plus + 1);
    std::string nested = full_name.substr(plus + 1, next == std::string::npos ? std::string::npos : next - plus - 1);
    VexaClass* found = nullptr;
    void* iter = nullptr;
    while (VexaClass* n = vexa_class_get_nested_types(klass, &iter))
      if (nested == n->name) found = n;
    klass = found;
    plus = next;
  }
  return klass;
}

std::string trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  size_t e = s.find_last_not_of(" \t");
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// The marshaler class the descriptor names, or null.
VexaClass* marshaler_class(VexaMarshalSpec* spec, VexaImage* context_image) {
  const char* text = spec->data.custom_data.custom_name;
  if (!text || !*text) return nullptr;
  std::string name = text;
  size_t comma = name.find(',');
  std::string type_name = trimmed(name.substr(0, comma));
  if (type_name.empty()) return nullptr;
  if (comma != std::string::npos) {
    std::string assembly_name = trimmed(name.substr(comma + 1));
    VexaAssemblyName aname;
    memset(&aname, 0, sizeof(aname));
    if (!vexa_assembly_name_parse(assembly_name.c_str(), &aname)) return nullptr;
    VexaAssembly* assembly = vexa_assembly_loaded_internal(vexa_alc_get_default(), &aname);
    vexa_assembly_name_free_internal(&aname);
    return assembly ? class_in_image(vexa_assembly_get_image_internal(assembly), type_name) : nullptr;
  }
  VexaImage* image = spec->data.custom_data.image ? spec->data.custom_data.image : context_image;
  VexaClass* klass = class_in_image(image, type_name);
  return klass ? klass : class_in_image(vexa_defaults.corlib, type_name);
}

bool by_ref(VexaType* t) { return t->byref__; }
bool is_out(VexaType* t) { return (t->attrs & VEXA_PARAM_ATTR_OUT) != 0; }
bool is_in(VexaType* t) { return (t->attrs & VEXA_PARAM_ATTR_IN) != 0; }

bool type_accepted(VexaType* t, bool managed_side) {
  switch (t->type) {
    case VEXA_TYPE_STRING: case VEXA_TYPE_VALUETYPE: case VEXA_TYPE_CLASS: case VEXA_TYPE_ARRAY:
    case VEXA_TYPE_OBJECT: case VEXA_TYPE_SZARRAY:
      return true;
    case VEXA_TYPE_BOOLEAN: return managed_side;
    default: return false;
  }
}

// The IL of a parameter whose marshaler cannot be had: the conversions
// throw `exc_name` with `msg`, the push gives a null native int.
int emit_unavailable(EmitMarshalContext* m, const char* name_space, const char* exc_name, const char* msg,
                     VexaType** conv_arg_type, MarshalAction action) {
  VexaMethodBuilder* mb = m->mb;
  switch (action) {
    case MARSHAL_ACTION_CONV_IN:
    case MARSHAL_ACTION_MANAGED_CONV_IN:
      if (conv_arg_type) *conv_arg_type = native_int();
      vexa_mb_emit_exception_full(mb, name_space, exc_name, msg);
      break;
    case MARSHAL_ACTION_CONV_RESULT:
    case MARSHAL_ACTION_MANAGED_CONV_RESULT:
      emit(mb, CEE_POP);
      vexa_mb_emit_exception_full(mb, name_space, exc_name, msg);
      break;
    // The conversion threw already: a null native int fills the argument.
    case MARSHAL_ACTION_PUSH:
      emit(mb, CEE_LDC_I4_0);
      emit(mb, CEE_CONV_I);
      break;
    default: break;
  }
  return 0;
}

void emit_callvirt(VexaMethodBuilder* mb, VexaMethod* method) { vexa_mb_emit_op(mb, CEE_CALLVIRT, method); }

bool is_value(VexaType* t) { return t->type == VEXA_TYPE_VALUETYPE; }
VexaClass* class_of(VexaType* t) { return vexa_class_from_vexa_type_internal(t); }

// The marshaler's object as a value of the parameter's type: unboxed for a
// structure, cast for a class, so that a marshaler giving an object of
// another type raises InvalidCastException instead of handing it on.
void emit_as_param_type(VexaMethodBuilder* mb, VexaType* t) {
  VexaClass* klass = class_of(t);
  if (is_value(t)) vexa_mb_emit_op(mb, CEE_UNBOX_ANY, klass);
  else if (klass && klass != vexa_defaults.object_class) vexa_mb_emit_op(mb, CEE_CASTCLASS, klass);
}

struct CustomContext {
  EmitMarshalContext* m;
  VexaMethodBuilder* mb;
  int argnum;
  VexaType* t;
  VexaMarshalSpec* spec;
  VexaClass* mklass;
  const MarshalerMethods* methods;

  void get_instance() const { vexa_marshal_shared_emit_marshal_custom_get_instance(mb, mklass, spec); }
  void ldarg() const { vexa_mb_emit_ldarg(mb, (uint32_t)argnum); }
  // The managed value as an object: a structure boxed, read through the
  // reference when by reference.
  void load_managed_object() const {
    ldarg();
    if (!is_value(t)) {
      if (by_ref(t)) emit(mb, CEE_LDIND_REF);
      return;
    }
    if (by_ref(t)) vexa_mb_emit_op(mb, CEE_LDOBJ, class_of(t));
    vexa_mb_emit_op(mb, CEE_BOX, class_of(t));
  }
  // Stores the object on the stack, converted to the parameter's type,
  // through the by-reference argument loaded under it.
  void store_through_argument() const {
    emit_as_param_type(mb, t);
    if (is_value(t)) vexa_mb_emit_op(mb, CEE_STOBJ, class_of(t));
    else emit(mb, CEE_STIND_REF);
  }
};

int conv_in(const CustomContext& c, VexaType** conv_arg_type) {
  VexaMethodBuilder* mb = c.mb;
  VexaType* t = c.t;
  if (!type_accepted(t, false)) vexaeg_g_warning("custom marshalling of type %x is currently not supported", t->type);
  const int conv_arg = vexa_mb_add_local(mb, native_int());
  if (conv_arg_type) *conv_arg_type = native_int();
  emit(mb, CEE_LDNULL);
  vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
  if ((by_ref(t) && is_out(t)) || (!by_ref(t) && is_out(t) && !is_in(t))) return conv_arg;
  // A structure is never null: it is converted whatever it holds.
  uint32_t is_null = 0;
  if (!is_value(t)) {
    c.ldarg();
    if (by_ref(t)) emit(mb, CEE_LDIND_I);
    is_null = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  }
  c.get_instance();
  c.load_managed_object();
  emit_callvirt(mb, c.methods->managed_to_native);
  vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
  if (is_null) vexa_mb_patch_branch(mb, is_null);
  return conv_arg;
}

void conv_out(const CustomContext& c, int conv_arg) {
  VexaMethodBuilder* mb = c.mb;
  VexaType* t = c.t;
  vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
  const uint32_t is_null = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  if (by_ref(t)) {
    c.ldarg();
    c.get_instance();
    if (!is_out(t)) {
      emit(mb, CEE_DUP);
      c.load_managed_object();
      emit_callvirt(mb, c.methods->cleanup_managed);
    }
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    emit_callvirt(mb, c.methods->native_to_managed);
    c.store_through_argument();
  } else if (is_out(t)) {
    c.get_instance();
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    emit_callvirt(mb, c.methods->native_to_managed);
    emit(mb, CEE_POP);
  }
  const bool out_only_by_value = !by_ref(t) && is_out(t) && !is_in(t);
  if (!(by_ref(t) && is_out(t)) && !out_only_by_value) {
    c.get_instance();
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    emit_callvirt(mb, c.methods->cleanup_native);
  }
  vexa_mb_patch_branch(mb, is_null);
}

// The native result waits in a native-int local of its own: local 3 has
// the managed result's type.
void conv_result(const CustomContext& c) {
  VexaMethodBuilder* mb = c.mb;
  const auto native = (uint32_t)vexa_mb_add_local(mb, native_int());
  vexa_mb_emit_stloc(mb, native);
  vexa_mb_emit_ldloc(mb, native);
  const uint32_t is_null = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  c.get_instance();
  vexa_mb_emit_ldloc(mb, native);
  emit_callvirt(mb, c.methods->native_to_managed);
  emit_as_param_type(mb, c.t);
  emit(mb, CEE_STLOC_3);
  vexa_mb_patch_branch(mb, is_null);
}

// From native code: the marshaler's object, as a value of the parameter's
// type, in a local of that type (a structure's own type, so that it is
// passed by value; a checked cast for a class).
int managed_conv_in(const CustomContext& c, VexaType** conv_arg_type) {
  VexaMethodBuilder* mb = c.mb;
  VexaType* t = c.t;
  if (!type_accepted(t, true)) vexaeg_g_warning("custom marshalling of type %x is currently not supported", t->type);
  const int conv_arg =
      vexa_mb_add_local(mb, is_value(t) ? m_class_get_byval_arg(class_of(t)) : object_type());
  if (conv_arg_type) *conv_arg_type = native_int();
  if (!is_value(t)) {
    emit(mb, CEE_LDNULL);
    vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
  }
  if (by_ref(t) && is_out(t)) return conv_arg;
  c.ldarg();
  if (by_ref(t)) emit(mb, CEE_LDIND_I);
  const uint32_t is_null = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  c.get_instance();
  c.ldarg();
  if (by_ref(t)) emit(mb, CEE_LDIND_I);
  emit_callvirt(mb, c.methods->native_to_managed);
  emit_as_param_type(mb, t);
  vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
  vexa_mb_patch_branch(mb, is_null);
  return conv_arg;
}

// The managed value in `conv_arg` as an object for the marshaler.
void load_converted_object(const CustomContext& c, int conv_arg) {
  vexa_mb_emit_ldloc(c.mb, (uint32_t)conv_arg);
  if (is_value(c.t)) vexa_mb_emit_op(c.mb, CEE_BOX, class_of(c.t));
}

void managed_conv_out(const CustomContext& c, int conv_arg) {
  VexaMethodBuilder* mb = c.mb;
  VexaType* t = c.t;
  // A structure is never null.
  uint32_t is_null = 0;
  if (!is_value(t)) {
    vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
    is_null = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  }
  if (by_ref(t)) {
    c.ldarg();
    c.get_instance();
    load_converted_object(c, conv_arg);
    emit_callvirt(mb, c.methods->managed_to_native);
    emit(mb, CEE_STIND_I);
  }
  if (!(by_ref(t) && is_out(t))) {
    c.get_instance();
    load_converted_object(c, conv_arg);
    emit_callvirt(mb, c.methods->cleanup_managed);
  }
  if (is_null) vexa_mb_patch_branch(mb, is_null);
}

void managed_conv_result(const CustomContext& c) {
  VexaMethodBuilder* mb = c.mb;
  const auto keep = (uint32_t)vexa_mb_add_local(mb, object_type());
  emit(mb, CEE_STLOC_3);
  emit(mb, CEE_LDLOC_3);
  vexa_mb_emit_stloc(mb, keep);
  emit(mb, CEE_LDLOC_3);
  const uint32_t is_null = vexa_mb_emit_branch(mb, CEE_BRFALSE);
  c.get_instance();
  emit(mb, CEE_DUP);
  emit(mb, CEE_LDLOC_3);
  emit_callvirt(mb, c.methods->managed_to_native);
  emit(mb, CEE_STLOC_3);
  vexa_mb_emit_ldloc(mb, keep);
  emit_callvirt(mb, c.methods->cleanup_managed);
  vexa_mb_patch_branch(mb, is_null);
}

// The instances handed out, by marshaler class and cookie; strong GC
// handles, kept for the life of the process. Guarded by the marshal mutex.
std::map<std::pair<VexaClass*, std::string>, VexaGCHandle>& instances() {
  static auto* map = new std::map<std::pair<VexaClass*, std::string>, VexaGCHandle>();
  return *map;
}

VexaObject* cached_instance(VexaClass* klass, const std::string& cookie) {
  vexa_marshal_lock();
  auto& map = instances();
  auto it = map.find({klass, cookie});
  VexaObject* obj = it == map.end() ? nullptr : vexa_gchandle_get_target_internal(it->second);
  vexa_marshal_unlock();
  return obj;
}

// Keeps `obj` unless another thread stored an instance first; the kept one.
VexaObject* publish_instance(VexaClass* klass, const std::string& cookie, VexaObject* obj) {
  vexa_marshal_lock();
  auto& map = instances();
  auto it = map.find({klass, cookie});
  if (it == map.end()) map.emplace(std::make_pair(klass, cookie), vexa_gchandle_new_internal(obj, false));
  else obj = vexa_gchandle_get_target_internal(it->second);
  vexa_marshal_unlock();
  return obj;
}

// The type a System.RuntimeType object stands for (its first field).
VexaType* type_of(VexaObject* type_object) {
  return *reinterpret_cast<VexaType**>(reinterpret_cast<uint8_t*>(type_object) + sizeof(VexaObject));
}

VexaMethod* get_instance_of(VexaClass* klass) {
  for (VexaClass* k = klass; k; k = k->parent) {
    VexaMethod* method = vexa_class_get_method_from_name(k, "GetInstance", 1);
    if (!method || !(method->flags & VEXA_METHOD_ATTR_STATIC)) continue;
    VexaMethodSignature* sig = vexa_method_signature(method);
    if (sig && sig->param_count == 1 && !sig->params[0]->byref__ && sig->params[0]->type == VEXA_TYPE_STRING)
      return method;
  }
  return nullptr;
}

}  // namespace

extern "C" {

void vexa_marshal_shared_emit_marshal_custom_get_instance(VexaMethodBuilder* mb, VexaClass* klass,
                                                          VexaMarshalSpec* spec) {
  VexaMethod* get_instance = get_instance_method();
  vexa_mb_emit_custom_op(mb, CEE_VEXA_CLASSCONST, klass);
  vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_marshal_get_type_object);
  const char* cookie = spec->data.custom_data.cookie;
  if (cookie) vexa_mb_emit_ldstr(mb, vexa_mb_strdup(mb, cookie));
  else emit(mb, CEE_LDNULL);
  vexa_mb_emit_managed_call(mb, get_instance);
}

int emit_marshal_custom_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg,
                              VexaType** conv_arg_type, MarshalAction action) {
  const MarshalerMethods& methods = marshaler_methods();
  if (!methods.iface)
    return emit_unavailable(m, "System", "ApplicationException", "Current profile doesn't support ICustomMarshaler",
                            conv_arg_type, action);
  VexaClass* mklass = marshaler_class(spec, m->image);
  if (!mklass)
    return emit_unavailable(m, "System", "TypeLoadException", "Failed to load ICustomMarshaler type", conv_arg_type,
                            action);
  CustomContext c{m, m->mb, argnum, t, spec, mklass, &methods};
  switch (action) {
    case MARSHAL_ACTION_CONV_IN: return conv_in(c, conv_arg_type);
    case MARSHAL_ACTION_PUSH:
      if (by_ref(t)) vexa_mb_emit_ldloc_addr(m->mb, (uint32_t)conv_arg);
      else vexa_mb_emit_ldloc(m->mb, (uint32_t)conv_arg);
      return conv_arg;
    case MARSHAL_ACTION_CONV_OUT: conv_out(c, conv_arg); return conv_arg;
    case MARSHAL_ACTION_CONV_RESULT: conv_result(c); return conv_arg;
    case MARSHAL_ACTION_MANAGED_CONV_IN: return managed_conv_in(c, conv_arg_type);
    case MARSHAL_ACTION_MANAGED_CONV_OUT: managed_conv_out(c, conv_arg); return conv_arg;
    // A structure result cannot wait in local 3 as a native int: the
    // native-to-managed wrapper refuses it before any IL is made.
    case MARSHAL_ACTION_MANAGED_CONV_RESULT:
      if (!by_ref(t) && !is_value(t)) managed_conv_result(c);
      return conv_arg;
  }
  return conv_arg;
}

VexaObjectHandle ves_icall_System_Runtime_InteropServices_Marshal_GetCustomMarshalerInstance(VexaObjectHandle type,
                                                                                     VexaObjectHandle cookie,
                                                                                     VexaError* error) {
  if (VEXA_HANDLE_IS_NULL(type)) {
    vexa_error_set_argument_null(error, "type", "%s", "");
    return nullptr;
  }
  VexaObject* type_object = vexa_handle_get(type);
  if (vexa_object_get_class(type_object) != vexa_defaults.runtimetype_class) {
    vexa_error_set_argument(error, "type", "");
    return nullptr;
  }
  VexaClass* klass = vexa_class_from_vexa_type_internal(type_of(type_object));
  std::string key;
  if (!VEXA_HANDLE_IS_NULL(cookie)) {
    char* text = vexa_string_to_utf8_checked_internal(reinterpret_cast<VexaString*>(vexa_handle_get(cookie)), error);
    if (!is_ok(error)) return nullptr;
    key = text ? text : "";
    vexaeg_g_free(text);
  }
  if (VexaObject* known = cached_instance(klass, key)) return vexa_handle_new(known, nullptr);

  VexaMethod* get_instance = get_instance_of(klass);
  if (!get_instance) {
    vexa_error_set_generic_error(error, "System", "ApplicationException",
                                 "Custom marshaler '%s' does not implement a static GetInstance method that takes a "
                                 "single string parameter and returns an ICustomMarshaler.",
                                 klass->name);
    return nullptr;
  }
  if (!vexa_class_init_checked(klass, error) || !is_ok(error)) return nullptr;
  // GetInstance sees the cookie as given, an empty string for none.
  VexaString* cookie_string = VEXA_HANDLE_IS_NULL(cookie) ? vexa_string_new_checked("", error)
                                                          : reinterpret_cast<VexaString*>(vexa_handle_get(cookie));
  if (!is_ok(error)) return nullptr;
  void* params[] = {cookie_string};
  VexaObjectHandle made = vexa_runtime_try_invoke_handle(get_instance, nullptr, params, error);
  if (!is_ok(error)) return nullptr;
  VexaObject* instance = vexa_handle_get(made);
  if (!instance) {
    vexa_error_set_generic_error(error, "System", "ApplicationException",
                                 "A call to GetInstance() for custom marshaler '%s' returned null, which is not allowed.",
                                 klass->name);
    return nullptr;
  }
  // The wrappers call the interface's methods on it: anything else would
  // reach native code as a marshaler it is not.
  VexaClass* iface = marshaler_methods().iface;
  if (!iface || !vexa_class_is_assignable_from_internal(iface, vexa_object_get_class(instance))) {
    vexa_error_set_generic_error(error, "System", "ApplicationException",
                                 "A call to GetInstance() for custom marshaler '%s' returned an object that does not "
                                 "implement ICustomMarshaler.",
                                 klass->name);
    return nullptr;
  }
  return vexa_handle_new(publish_instance(klass, key, instance), nullptr);
}

}  // extern "C"
