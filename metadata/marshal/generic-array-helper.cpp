// The generic-array helpers that class completion puts into vector classes
// (metadata/loader/marshal-wrappers.h): one wrapper per interface method a
// vector implements through System.Array's "InternalArray__" methods. Its
// name is the interface method's qualified name; its body passes the
// receiver and every argument on to the inflated "InternalArray__" method.
// The wrappers are not cached: the array class keeps them.
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/marshal-wrappers.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/wrapper-emitters.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"

namespace {

enum : uint16_t {
  WRAPPER_FLAGS = VEXA_METHOD_ATTR_PUBLIC | VEXA_METHOD_ATTR_FINAL | VEXA_METHOD_ATTR_VIRTUAL |
                  VEXA_METHOD_ATTR_HIDE_BY_SIG | VEXA_METHOD_ATTR_NEW_SLOT,
};
static_assert(WRAPPER_FLAGS == 0x01E6);

struct HelperArgs {
  VexaMethod* helper;
  VexaMethodSignature* sig;
};

}  // namespace

void emit_generic_array_helper_ilgen(VexaMethodBuilder* mb, const void* raw) {
  const auto* a = static_cast<const HelperArgs*>(raw);
  for (uint32_t i = 0; i <= a->sig->param_count; i++) vexa_mb_emit_ldarg(mb, i);
  vexa_mb_emit_managed_call(mb, a->helper);
  vexa_mb_emit_byte(mb, CEE_RET);
}

extern "C" VexaMethod* vexa_marshal_get_generic_array_helper(VexaClass* klass, const char* name, VexaMethod* method) {
  VexaMemoryManager* mm = vexa_marshal_method_get_mem_manager(method);
  VexaMethodBuilder* mb = vexa_mb_new_no_dup_name(klass, name, VEXA_WRAPPER_MANAGED_TO_MANAGED);
  mb->mem_manager = mm;
  // The wrapper's own signature: the helper's, not generic.
  VexaMethodSignature* helper_sig = vexa_method_signature(method);
  VexaMethodSignature* sig = mm ? vexa_metadata_signature_dup_mem_manager(mm, helper_sig)
                                : vexa_metadata_signature_dup_full(klass->image, helper_sig);
  sig->generic_param_count = 0;
  HelperArgs args{method, sig};
  get_marshal_cb()->emit_generic_array_helper(mb, &args);
  get_marshal_cb()->mb_skip_visibility(mb);
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_GENERIC_ARRAY_HELPER);
  info->d.generic_array_helper.klass = klass;
  info->d.generic_array_helper.name = name;
  info->d.generic_array_helper.method = method;
  VexaMethod* res = vexa_mb_create(mb, sig, sig->param_count + 16, info);
  vexa_mb_free(mb);
  res->slot = -1;
  res->flags = WRAPPER_FLAGS;
  return res;
}
