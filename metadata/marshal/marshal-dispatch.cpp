// The marshal dispatch: one parameter, one phase of the call, one emitter.
//
// With runtime marshalling on, the emitter is chosen by the parameter's marshalling descriptor (as-any,
// custom marshaler) and then by the parameter's element type. With it off
// (the assembly carries DisableRuntimeMarshallingAttribute) nothing is
// converted: a type that crosses unchanged goes to the scalar emitter, any
// other is refused with a throw at its conv-in or conv-result step.
#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal-emitters.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/marshal/native-layout.h"
#include "metadata/marshal/struct-conv.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"

namespace {

using Emitter = int (*)(EmitMarshalContext*, int, VexaType*, VexaMarshalSpec*, int, VexaType**, MarshalAction);

// The range test relies on the enumerators from I1 to R8 being consecutive. Booleans and chars are
// not counted here; both callers test for them separately.
bool is_scalar(int type) {
  return (type >= VEXA_TYPE_I1 && type <= VEXA_TYPE_R8) || type == VEXA_TYPE_I || type == VEXA_TYPE_U ||
         type == VEXA_TYPE_FNPTR;
}

// A generic instance is judged by its container class, the generic definition. By-reference types
// are not filtered out, so callers that care must test byref__ themselves.
bool is_value_type(VexaType* t) {
  if (t->type == VEXA_TYPE_VALUETYPE) return true;
  return t->type == VEXA_TYPE_GENERICINST && vexa_class_is_valuetype(t->data.generic_class->container_class);
}

// The descriptor is tested before the element type, so an as-any or custom descriptor wins
// whatever the type is. Null means that no emitter applies and the phase emits nothing.
Emitter emitter_for(VexaType* t, VexaMarshalSpec* spec) {
  if (spec && spec->native == VEXA_NATIVE_ASANY) return emit_marshal_asany_ilgen;
  if (spec && spec->native == VEXA_NATIVE_CUSTOM) return emit_marshal_custom_ilgen;
  if (t->byref__ && t->type == VEXA_TYPE_VOID) return nullptr;
  switch (t->type) {
    case VEXA_TYPE_BOOLEAN: return emit_marshal_boolean_ilgen;
    case VEXA_TYPE_CHAR:
    case VEXA_TYPE_PTR: return emit_marshal_char_ilgen;
    case VEXA_TYPE_STRING: return emit_marshal_string_ilgen;
    case VEXA_TYPE_VALUETYPE:
      // An enum crosses as its underlying integer.
      if (vexa_class_test_flag(t->data.klass, VEXA_CLASS_ENUMTYPE)) return emit_marshal_scalar_ilgen;
      // HandleRef is recognised by class identity. If the lookup gives null, nothing matches and
      // the value goes to the structure emitter.
      if (t->data.klass == vexa_class_try_get_handleref_class()) return emit_marshal_handleref_ilgen;
      return emit_marshal_vtype_ilgen;
    case VEXA_TYPE_ARRAY:
    case VEXA_TYPE_SZARRAY: return emit_marshal_array_ilgen;
    case VEXA_TYPE_CLASS:
    case VEXA_TYPE_OBJECT: {
      VexaClass* safe_handle = vexa_class_try_get_safehandle_class();
      VexaClass* klass = vexa_class_from_vexa_type_internal(t);
      // Without a SafeHandle class to compare with, the parameter is treated as an ordinary
      // object.
      if (safe_handle && vexa_class_is_subclass_of_internal(klass, safe_handle, 0))
        return emit_marshal_safehandle_ilgen;
      return emit_marshal_object_ilgen;
    }
    case VEXA_TYPE_GENERICINST:
      return is_value_type(t) ? emit_marshal_vtype_ilgen : emit_marshal_object_ilgen;
    // Types with no case above that are not scalars, such as a void return, get null.
    default: return is_scalar(t->type) ? emit_marshal_scalar_ilgen : nullptr;
  }
}

// The refusal text for a type when runtime marshalling is off, or null when
// the type crosses unchanged.
const char* refusal_without_marshalling(VexaType* t) {
  // This test has to come first: a by-reference int keeps its element type I4 and only sets
  // byref__, so the scalar test below would let it through.
  if (t->byref__) return "Cannot marshal managed references when the runtime marshalling system is disabled.";
  if (t->type == VEXA_TYPE_VOID || t->type == VEXA_TYPE_BOOLEAN || t->type == VEXA_TYPE_CHAR ||
      t->type == VEXA_TYPE_PTR || is_scalar(t->type))
    return nullptr;
  if (is_value_type(t)) {
    VexaClass* klass = vexa_class_from_vexa_type_internal(t);
    // Keep this ahead of the two flag tests, which read layout facts about the class. A structure
    // that fails both tests is reported for its references, not for its automatic layout.
    vexa_class_init_sizes(klass);
    if (vexa_class_test_flag2(klass, VEXA_CLASS_HAS_REFERENCES))
      return "Cannot marshal managed types when the runtime marshalling system is disabled.";
    if (vexa_class_test_flag(klass, VEXA_CLASS_ANY_FIELD_HAS_AUTO_LAYOUT))
      return "Structures marked with [StructLayout(LayoutKind.Auto)] cannot be marshaled.";
    return nullptr;
  }
  // Strings, arrays, objects and generic instances of reference types end up here.
  return "Cannot marshal managed types when the runtime marshalling system is disabled.";
}

int emit_without_marshalling(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg,
                             VexaType** conv_arg_type, MarshalAction action) {
  VexaMarshalLightweightCallbacks* cb = get_marshal_cb();
  const char* refusal = refusal_without_marshalling(t);
  // Only these two phases emit the throw. For a string parameter, conv-in emits it and returns
  // conv_arg without adding a local, while its push still goes to the scalar emitter below.
  if (refusal && (action == MARSHAL_ACTION_CONV_IN || action == MARSHAL_ACTION_CONV_RESULT)) {
    cb->emit_marshal_directive_exception(m, argnum, refusal);
    return conv_arg;
  }
  return cb->emit_marshal_scalar(m, argnum, t, spec, conv_arg, conv_arg_type, action);
}

}  // namespace

extern "C" {

// Fallback for an action an emitter does not implement. Building the wrapper still succeeds; the
// exception is raised when the emitted IL runs.
int emit_marshal_not_built_ilgen(EmitMarshalContext* m, int argnum, VexaType*, VexaMarshalSpec*, int conv_arg,
                                 VexaType** conv_arg_type, MarshalAction action) {
  VexaMethodBuilder* mb = m->mb;
  VexaType* native_int = m_class_get_byval_arg(vexa_defaults.int_class);
  switch (action) {
    case MARSHAL_ACTION_CONV_IN:
    case MARSHAL_ACTION_MANAGED_CONV_IN:
      if (conv_arg_type) *conv_arg_type = native_int;
      // The local exists so that a later push has a valid index to load. It has the type of the
      // side converted to: a native int for a call out, an object for a call in.
      conv_arg = vexa_mb_add_local(mb, action == MARSHAL_ACTION_CONV_IN
                                           ? native_int
                                           : m_class_get_byval_arg(vexa_defaults.object_class));
      emit_marshal_directive_exception_ilgen(m, argnum, "marshalling of this type is not supported");
      break;
    case MARSHAL_ACTION_PUSH: vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg); break;
    case MARSHAL_ACTION_CONV_RESULT:
    case MARSHAL_ACTION_MANAGED_CONV_RESULT:
      // The result is still on the evaluation stack, so it is dropped before the throw. Argument
      // number 0 stands for the result.
      vexa_mb_emit_byte(mb, CEE_POP);
      emit_marshal_directive_exception_ilgen(m, 0, "marshalling of this type is not supported");
      break;
    default: break;
  }
  return conv_arg;
}

int emit_marshal_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg,
                       VexaType** conv_arg_type, MarshalAction action) {
  Emitter emitter = emitter_for(t, spec);
  return emitter ? emitter(m, argnum, t, spec, conv_arg, conv_arg_type, action) : conv_arg;
}

// Callers run this once per phase and must hand the conv_arg returned by conv-in to the later
// phases, since emitters find their locals through it. The SafeHandle emitter, for instance, reads
// conv_arg + 1 in its conv-out.
int vexa_emit_marshal(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg,
                      VexaType** conv_arg_type, MarshalAction action) {
  // Type info is loaded before either path is chosen, and skipped for a type that has no class.
  if (VexaClass* klass = vexa_class_from_vexa_type_internal(t)) vexa_marshal_load_type_info(klass);
  if (m->runtime_marshalling_enabled)
    return emit_marshal_ilgen(m, argnum, t, spec, conv_arg, conv_arg_type, action);
  return emit_without_marshalling(m, argnum, t, spec, conv_arg, conv_arg_type, action);
}

}  // extern "C"
