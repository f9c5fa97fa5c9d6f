// The kinds of call the transform tells apart by their target: calls that
// may go to compiled code (the engine's general test and the classes named
// with the "jit=" option word), and the runtime-implemented constructor and
// Invoke of delegate classes.
#include <string.h>

#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/interp/interp-calls.h"
#include "mini/interp/interp-delegates.h"
#include "mini/interp/interp-internals.h"

namespace {

bool is_string_ctor(VexaMethod* method) {
  return method->klass == vexa_defaults.string_class && strcmp(method->name, ".ctor") == 0;
}

bool named_by_jit_option(VexaMethod* method) {
  const char* name = m_class_get_name(method->klass);
  for (GSList* l = vexa_interp_jit_classes; l; l = l->next)
    if (strcmp(name, static_cast<const char*>(l->data)) == 0) return true;
  return false;
}

bool of_delegate_class(VexaMethod* method) {
  VexaClass* parent = m_class_get_parent(method->klass);
  return parent && parent == vexa_defaults.multicastdelegate_class;
}

bool runtime_implemented(VexaMethod* method) {
  uint32_t iflags = 0;
  vexa_method_get_flags(method, &iflags);
  return (iflags & 0x0003) == VEXA_METHOD_IMPL_RUNTIME;
}

constexpr uint32_t kRequireSecObject = 0x8000;

}  // namespace

extern "C" {

int interp_jit_call_can_be_supported(VexaMethod* method, VexaMethodSignature* sig, int is_llvm_only) {
  if (!sig || sig->param_count > INTERP_JIT_CALL_MAX_PARAMS || sig->pinvoke) return 0;
  uint32_t iflags = 0;
  uint32_t flags = vexa_method_get_flags(method, &iflags);
  if ((flags & VEXA_METHOD_ATTR_PINVOKE_IMPL) || (iflags & VEXA_METHOD_IMPL_INTERNAL_CALL)) return 0;
  if ((method->bits & VEXA_METHOD_IS_INFLATED) && !is_llvm_only) return 0;
  if (vexa_method_wrapper_type(method) != VEXA_WRAPPER_NONE || is_string_ctor(method)) return 0;
  return (flags & kRequireSecObject) ? 0 : 1;
}

bool vexa_interp_jit_call_supported(VexaMethod* method, VexaMethodSignature* sig) {
  if (!interp_jit_call_can_be_supported(method, sig, 0)) return false;
  // The compiled callee is reached through runtime invoke, which takes an
  // object as `this` and gives no by-reference result: an instance method
  // of a value type and a by-reference result stay interpreted.
  if (sig->hasthis && m_class_is_valuetype(method->klass)) return false;
  if (vexa_type_is_byref_internal(sig->ret)) return false;
  return named_by_jit_option(method);
}

bool interp_is_delegate_ctor(VexaMethod* method) {
  return of_delegate_class(method) && runtime_implemented(method) && strcmp(method->name, ".ctor") == 0;
}

bool interp_is_delegate_invoke(VexaMethod* method) {
  return of_delegate_class(method) && strcmp(method->name, "Invoke") == 0;
}

}  // extern "C"
