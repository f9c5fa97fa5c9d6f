// Stand-in for the parts of the object model and the later type-system layers
// that the metadata layer already calls, for the programs that link the real
// type system (the tools run with it; the type-system tests use it as it is): the class of an object (there are no
// objects yet), methods by name (found among a class's MethodDef rows by name
// and parameter count) and runtime invoke (through the engine's callback
// table when a test installs one, else an error).
#include <string.h>

#include "metadata/class-internals.h"
#include "metadata/method.h"
#include "metadata/runtime-callbacks.h"
#include "utils/type-system-names.h"

extern "C" {

VexaClass* vexa_object_get_class(VexaObject*) { return nullptr; }

VexaMethod* vexa_class_get_method_from_name_checked(VexaClass* klass, const char* name, int param_count, int,
                                                    VexaError* error) {
  error_init(error);
  VexaClass* def = vexa_class_get_generic_type_definition(klass);
  if (def->class_kind != VEXA_CLASS_DEF && def->class_kind != VEXA_CLASS_GTD) return nullptr;
  uint32_t first = vexa_class_get_first_method_idx(def), count = vexa_class_get_method_count(def);
  for (uint32_t i = 0; i < count; i++) {
    VexaMethod* m = vexa_get_method_checked(def->image, 0x06000000u | (first + i + 1), def, nullptr, error);
    if (!m) return nullptr;
    if (strcmp(m->name, name) != 0) continue;
    VexaMethodSignature* sig = vexa_method_signature_checked(m, error);
    if (sig && (param_count < 0 || sig->param_count == param_count)) return m;
  }
  return nullptr;
}

VexaObject* vexa_runtime_invoke_checked(VexaMethod* method, void* obj, void** params, VexaError* error) {
  error_init(error);
  VexaRuntimeCallbacks* cb = vexa_get_runtime_callbacks();
  if (!cb->runtime_invoke) {
    vexa_error_set_not_supported(error, "No execution engine to invoke %s", method->name);
    return nullptr;
  }
  return cb->runtime_invoke(method, obj, params, nullptr, error);
}

}  // extern "C"
