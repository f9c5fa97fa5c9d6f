// The method accessors of the debug-information code over the type system's
// records: a method's image is its class's, its token is the record's, the
// `dynamic` bit is a method bit, and its memory manager is an inflated
// method's own or else its class's (generic instance: the generic class's
// owner; array: the element class's; otherwise the image's load context's).
#include "metadata/diagnostics/debug-method-services.h"

#include "metadata/types/class-record.h"
#include "metadata/types/method.h"

extern "C" VexaImage* vexa_debug_method_image(VexaMethod* method) {
  return method->klass ? method->klass->image : nullptr;
}

extern "C" uint32_t vexa_debug_method_token(VexaMethod* method) { return method->token; }

extern "C" int vexa_debug_method_is_dynamic(VexaMethod* method) {
  return vexa_method_has_bit(method, VEXA_METHOD_DYNAMIC);
}

extern "C" VexaMemoryManager* vexa_debug_method_mem_manager(VexaMethod* method) {
  if (vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED)) return reinterpret_cast<VexaMethodInflated*>(method)->owner;
  return method->klass ? vexa_class_get_mem_manager(method->klass) : nullptr;
}
