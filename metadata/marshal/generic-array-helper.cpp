// The generic-array helpers that class completion puts into vector classes
// (metadata/loader/marshal-wrappers.h): one method record per interface
// method a vector implements through System.Array's "InternalArray__"
// methods, with the wrapper's name, flags and signature (the interface
// method's), allocated in the array class's memory.
//
// The helpers' bodies are not built yet: the record carries no body and no
// wrapper data, and its wrapper kind is one past the real kinds, so nothing
// takes it for a wrapper the marshalling layer emits.
#include <string.h>

#include <atomic>

#include "metadata/loader/marshal-wrappers.h"
#include "metadata/types/class-queries.h"

namespace {

enum : uint16_t {
  WRAPPER_FLAGS = VEXA_METHOD_ATTR_PUBLIC | VEXA_METHOD_ATTR_FINAL | VEXA_METHOD_ATTR_VIRTUAL |
                  VEXA_METHOD_ATTR_HIDE_BY_SIG | VEXA_METHOD_ATTR_NEW_SLOT,
};
static_assert(WRAPPER_FLAGS == 0x01E6);

// The wrapper kind of a helper without a body.
constexpr int kBodilessHelperKind = VEXA_WRAPPER_NUM;

}  // namespace

extern "C" VexaMethod* vexa_marshal_get_generic_array_helper(VexaClass* klass, const char* name, VexaMethod* method) {
  VexaError error;
  VexaMethodSignature* inflated = vexa_method_signature_checked(method, &error);
  vexa_error_cleanup(&error);
  // The wrapper's own signature: the interface method's, not generic.
  VexaMethodSignature* sig = inflated ? vexa_metadata_signature_deep_dup(klass->image, inflated) : nullptr;
  if (sig) sig->generic_param_count = 0;
  size_t len = strlen(name) + 1;
  auto* copy = static_cast<char*>(vexa_class_alloc0(klass, (uint32_t)len));
  memcpy(copy, name, len);
  auto* m = static_cast<VexaMethod*>(vexa_class_alloc0(klass, sizeof(VexaMethodPInvoke)));
  m->klass = klass;
  m->name = copy;
  m->flags = WRAPPER_FLAGS;
  m->slot = -1;
  m->bits = (uint16_t)(kBodilessHelperKind << VEXA_METHOD_WRAPPER_SHIFT);
  m->signature.store(sig, std::memory_order_relaxed);
  return m;
}
