// Stand-in for the marshalling layer's generic-array helpers that class
// completion puts into vector classes (metadata/loader/marshal-wrappers.h),
// until those wrappers are built: method records with the wrapper's name,
// flags and signature (the interface method's), allocated in the array
// class's memory; no body.
#include <string.h>

#include <atomic>

#include "metadata/types/class-queries.h"
#include "metadata/loader/marshal-wrappers.h"

namespace {

enum : uint16_t { WRAPPER_FLAGS = 0x01E6 };  // public, final, virtual, hide-by-sig, new slot

}  // namespace

// A bodiless wrapper record in the class's memory (the stelemref stand-in
// makes its record here too).
VexaMethod* vexa_stand_in_new_wrapper(VexaClass* owner, const char* name, VexaMethodSignature* sig, int kind) {
  auto* m = static_cast<VexaMethod*>(vexa_class_alloc0(owner, sizeof(VexaMethodPInvoke)));
  m->klass = owner;
  m->name = name;
  m->flags = WRAPPER_FLAGS;
  m->slot = -1;
  m->bits = (uint16_t)(kind << VEXA_METHOD_WRAPPER_SHIFT);
  m->signature.store(sig, std::memory_order_relaxed);
  return m;
}

extern "C" {

VexaMethod* vexa_marshal_get_generic_array_helper(VexaClass* klass, const char* name, VexaMethod* method) {
  VexaError error;
  VexaMethodSignature* inflated = vexa_method_signature_checked(method, &error);
  vexa_error_cleanup(&error);
  // The wrapper's own signature: the interface method's, not generic.
  VexaMethodSignature* sig = inflated ? vexa_metadata_signature_deep_dup(klass->image, inflated) : nullptr;
  if (sig) sig->generic_param_count = 0;
  size_t len = strlen(name) + 1;
  auto* copy = static_cast<char*>(vexa_class_alloc0(klass, (uint32_t)len));
  memcpy(copy, name, len);
  return vexa_stand_in_new_wrapper(klass, copy, sig, 18);
}

}  // extern "C"
