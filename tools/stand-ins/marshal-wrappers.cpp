// Stand-in for the marshalling layer's generic-array helpers, virtual
// stelemref wrapper, the cached cast wrappers, the element-address wrappers
// and dynamic-method clean-up (metadata/loader/marshal-wrappers.h), for the
// tests that do not link the marshalling layer: a method record with the
// wrapper's name, flags and signature, allocated in the class's memory; no body.
#include <string.h>

#include <atomic>

#include "metadata/loader/domain.h"
#include "metadata/types/class-queries.h"
#include "metadata/loader/marshal-wrappers.h"
#include "metadata/loader/types.h"
#include "metadata/types/method.h"

namespace {

enum : uint16_t { WRAPPER_FLAGS = 0x01E6 };  // public, final, virtual, hide-by-sig, new slot

// A bodiless wrapper record in the class's memory.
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

}  // namespace

extern "C" {

// A record named `name` (copied) with the interface method's signature, not
// generic. Its wrapper kind is one past the real kinds, so that nothing takes
// it for a wrapper the marshalling layer emits.
VexaMethod* vexa_marshal_get_generic_array_helper(VexaClass* klass, const char* name, VexaMethod* method) {
  VexaError error;
  VexaMethodSignature* inflated = vexa_method_signature_checked(method, &error);
  vexa_error_cleanup(&error);
  VexaMethodSignature* sig = inflated ? vexa_metadata_signature_deep_dup(klass->image, inflated) : nullptr;
  if (sig) sig->generic_param_count = 0;
  size_t len = strlen(name) + 1;
  auto* copy = static_cast<char*>(vexa_class_alloc0(klass, (uint32_t)len));
  memcpy(copy, name, len);
  VexaMethod* m = vexa_stand_in_new_wrapper(klass, copy, sig, VEXA_WRAPPER_NUM);
  return m;
}

// One wrapper per process, as the real one is shared between array classes
// of reference elements.
VexaMethod* vexa_marshal_get_virtual_stelemref(VexaClass* array_class) {
  static std::atomic<VexaMethod*> shared{nullptr};
  if (VexaMethod* m = shared.load(std::memory_order_acquire)) return m;
  VexaClass* object = array_class->parent ? array_class->parent : array_class;
  // The real wrapper's signature: instance void (native int index, object value).
  VexaMethodSignature* sig = vexa_metadata_signature_alloc(vexa_defaults.corlib, 2);
  sig->param_count = 2;
  sig->hasthis = 1;
  sig->ret = m_class_get_byval_arg(vexa_defaults.void_class);
  sig->params[0] = m_class_get_byval_arg(vexa_defaults.int_class);
  sig->params[1] = m_class_get_byval_arg(vexa_defaults.object_class);
  VexaMethod* m = vexa_stand_in_new_wrapper(object, "stelemref", sig, 4);
  // Virtual and not final, as the real one: calls go through the array's vtable.
  m->flags &= (uint16_t)~VEXA_METHOD_ATTR_FINAL;
  VexaMethod* expected = nullptr;
  return shared.compare_exchange_strong(expected, m) ? m : expected;
}

namespace {

VexaMethod* shared_cast_wrapper(std::atomic<VexaMethod*>& shared, const char* name) {
  if (VexaMethod* m = shared.load(std::memory_order_acquire)) return m;
  VexaMethod* m = vexa_stand_in_new_wrapper(vexa_defaults.object_class, name, nullptr, 10);
  VexaMethod* expected = nullptr;
  return shared.compare_exchange_strong(expected, m) ? m : expected;
}

}  // namespace

VexaMethod* vexa_marshal_get_castclass_with_cache(void) {
  static std::atomic<VexaMethod*> shared{nullptr};
  return shared_cast_wrapper(shared, "__castclass_with_cache");
}

VexaMethod* vexa_marshal_get_isinst_with_cache(void) {
  static std::atomic<VexaMethod*> shared{nullptr};
  return shared_cast_wrapper(shared, "__isinst_with_cache");
}

// A static (object, int32 x rank) -> native int record per call; no body.
VexaMethod* vexa_marshal_get_array_address(int rank, int) {
  VexaMethodSignature* sig = vexa_metadata_signature_alloc(vexa_defaults.corlib, (uint32_t)rank + 1);
  sig->param_count = (uint16_t)(rank + 1);
  sig->ret = m_class_get_byval_arg(vexa_defaults.int_class);
  sig->params[0] = m_class_get_byval_arg(vexa_defaults.object_class);
  for (int i = 1; i <= rank; i++) sig->params[i] = m_class_get_byval_arg(vexa_defaults.int32_class);
  VexaMethod* m = vexa_stand_in_new_wrapper(vexa_defaults.object_class, "ElementAddr", sig, 7);
  m->flags = VEXA_METHOD_ATTR_STATIC | 0x0006;  // public static
  return m;
}

// Nothing is cached for dynamic methods without the marshalling layer.
void vexa_marshal_free_dynamic_wrappers(VexaMethod*) {}

}  // extern "C"
