// The cast wrappers with a per-site cache cell and the array-store wrappers:
// built once per process, shared by every class, their bodies emitted through
// the emitter table (marshal-lightweight.cpp).
//
// The cast wrappers and the six virtual array-store wrappers are published
// once (compare-and-swap, or under the marshal mutex); a thread that loses
// the race frees its copy. The generic array-store wrapper is stored without
// a lock: a second copy built by a racing thread stays with its caller.
// Array classes of reference elements get the virtual wrapper of their
// element class's kind in their vtables.
#include <atomic>

#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/marshal-wrappers.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "utils/assert-text.h"

namespace {

std::atomic<VexaMethod*> cached_castclass{nullptr};
std::atomic<VexaMethod*> cached_isinst{nullptr};
std::atomic<VexaMethod*> cached_stelemref{nullptr};
std::atomic<VexaMethod*> virtual_stelemref_wrappers[STELEMREF_KIND_COUNT];
std::atomic<VexaMethodSignature*> virtual_stelemref_sig{nullptr};

VexaType* object_type() { return m_class_get_byval_arg(vexa_defaults.object_class); }
VexaType* native_int_type() { return m_class_get_byval_arg(vexa_defaults.int_class); }

VexaMethodSignature* new_signature(bool hasthis, VexaType* ret, std::initializer_list<VexaType*> params) {
  VexaMethodSignature* sig = vexa_metadata_signature_alloc(vexa_defaults.corlib, (uint32_t)params.size());
  sig->param_count = (uint16_t)params.size();
  sig->hasthis = hasthis;
  sig->ret = ret;
  int i = 0;
  for (VexaType* p : params) sig->params[i++] = p;
  return sig;
}

VexaMethod* build_cast_wrapper(std::atomic<VexaMethod*>& cell, const char* name, int subtype, bool castclass) {
  if (VexaMethod* m = cell.load(std::memory_order_acquire)) return m;
  VexaMethodSignature* sig = new_signature(false, object_type(), {object_type(), native_int_type(), native_int_type()});
  VexaMethodBuilder* mb = vexa_mb_new(vexa_defaults.object_class, name, VEXA_WRAPPER_CASTCLASS);
  if (castclass) get_marshal_cb()->emit_castclass(mb);
  else get_marshal_cb()->emit_isinst(mb);
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, subtype);
  VexaMethod* res = vexa_mb_create(mb, sig, 8, info);
  vexa_mb_free(mb);
  VexaMethod* expected = nullptr;
  if (cell.compare_exchange_strong(expected, res, std::memory_order_acq_rel)) return res;
  // The loser's method and signature live in image memory, which keeps them;
  // freeing a method made there does nothing.
  vexa_free_method(res);
  return expected;
}

bool is_array_special_interface(VexaClass* klass) {
  return (klass->flags.load(std::memory_order_relaxed) & VEXA_CLASS_IS_ARRAY_SPECIAL_INTERFACE) != 0;
}

bool is_fnptr_class(VexaClass* klass) { return m_class_get_byval_arg(klass)->type == VEXA_TYPE_FNPTR; }

}  // namespace

extern "C" {

VexaMethod* vexa_marshal_get_castclass_with_cache(void) {
  return build_cast_wrapper(cached_castclass, "__castclass_with_cache", WRAPPER_SUBTYPE_CASTCLASS_WITH_CACHE, true);
}

VexaMethod* vexa_marshal_get_isinst_with_cache(void) {
  return build_cast_wrapper(cached_isinst, "__isinst_with_cache", WRAPPER_SUBTYPE_ISINST_WITH_CACHE, false);
}

VexaMethod* vexa_marshal_get_stelemref(void) {
  if (VexaMethod* m = cached_stelemref.load(std::memory_order_acquire)) return m;
  VexaMethodSignature* sig = new_signature(false, m_class_get_byval_arg(vexa_defaults.void_class),
                                           {object_type(), native_int_type(), object_type()});
  VexaMethodBuilder* mb = vexa_mb_new(vexa_defaults.object_class, "stelemref", VEXA_WRAPPER_STELEMREF);
  get_marshal_cb()->emit_stelemref(mb);
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_NONE);
  VexaMethod* res = vexa_mb_create(mb, sig, 4, info);
  vexa_mb_free(mb);
  cached_stelemref.store(res, std::memory_order_release);
  return res;
}

VexaMethod* vexa_marshal_get_virtual_stelemref_wrapper(int kind) {
  vexa_assert_text(kind >= 0 && kind < STELEMREF_KIND_COUNT, "stelemref kind");
  if (VexaMethod* m = virtual_stelemref_wrappers[kind].load(std::memory_order_acquire)) return m;
  VexaMethodSignature* sig = virtual_stelemref_sig.load(std::memory_order_acquire);
  if (!sig) {
    VexaMethodSignature* fresh = new_signature(true, m_class_get_byval_arg(vexa_defaults.void_class),
                                               {native_int_type(), object_type()});
    VexaMethodSignature* expected = nullptr;
    sig = virtual_stelemref_sig.compare_exchange_strong(expected, fresh) ? fresh : expected;
  }
  static const char* param_names[] = {"index", "value"};
  char* name = vexaeg_g_strdup_printf("virt_stelemref_%s", vexa_stelemref_kind_names[kind]);
  VexaMethodBuilder* mb = vexa_mb_new(vexa_defaults.object_class, name, VEXA_WRAPPER_STELEMREF);
  vexaeg_g_free(name);
  vexa_mb_set_param_names(mb, param_names);
  get_marshal_cb()->emit_virtual_stelemref(mb, kind);
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_VIRTUAL_STELEMREF);
  info->d.virtual_stelemref.kind = (uint32_t)kind;
  VexaMethod* res = vexa_mb_create(mb, sig, 4, info);
  res->flags |= VEXA_METHOD_ATTR_VIRTUAL;
  vexa_mb_free(mb);

  vexa_marshal_lock();
  VexaMethod* winner = virtual_stelemref_wrappers[kind].load(std::memory_order_relaxed);
  if (!winner) virtual_stelemref_wrappers[kind].store(winner = res, std::memory_order_release);
  vexa_marshal_unlock();
  if (winner != res) vexa_free_method(res);
  return winner;
}

// The array-store kind for the element class of a one-dimensional array class.
int vexa_marshal_get_stelemref_kind(VexaClass* array_class) {
  vexa_assert_text(array_class->rank == 1, "m_class_get_rank (array_class) == 1");
  VexaClass* e = array_class->element_class;
  if (e == vexa_defaults.object_class) return STELEMREF_OBJECT;
  uint32_t attrs = vexa_class_get_flags(e);
  if (e->rank == 1 && m_class_get_class_kind(e) == VEXA_CLASS_ARRAY) {
    VexaClass* f = e->element_class;
    if (!is_fnptr_class(f) && ((vexa_class_get_flags(f) & VEXA_TYPE_ATTR_SEALED) || vexa_class_is_valuetype(f)))
      return STELEMREF_SEALED_CLASS;
  }
  if ((attrs & VEXA_TYPE_ATTR_INTERFACE) || m_class_get_class_kind(e) == VEXA_CLASS_GPARAM) {
    if (is_array_special_interface(e)) return STELEMREF_COMPLEX;
    return vexa_class_has_variant_generic_params(e) ? STELEMREF_COMPLEX : STELEMREF_INTERFACE;
  }
  if (e->rank || vexa_class_has_variant_generic_params(e)) return STELEMREF_COMPLEX;
  if (attrs & VEXA_TYPE_ATTR_SEALED) return STELEMREF_SEALED_CLASS;
  vexa_class_setup_supertypes(e);  // the depth is known once the supertypes are
  return e->idepth < 7 ? STELEMREF_CLASS_SMALL_IDEPTH : STELEMREF_CLASS;
}

VexaMethod* vexa_marshal_get_virtual_stelemref(VexaClass* array_class) {
  return vexa_marshal_get_virtual_stelemref_wrapper(vexa_marshal_get_stelemref_kind(array_class));
}

}  // extern "C"
