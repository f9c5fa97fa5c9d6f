// Trampoline handlers and the stubs put in front of compiled code. A call that reaches a trampoline is resolved here to
// the method it means (the callee itself, a vtable slot's entry, or the
// implementation of the interface method an IMT call passed), the method is
// compiled through the compile entry, and the caller is patched: the call
// instruction, the vtable or IMT slot, or the recorded jump sites, each by one
// pointer-sized store, so the next call goes straight to the code. Racing
// threads write equivalent targets.
//
// A callee compiled as shared code gets its generic context from a
// static-rgctx stub put in front of its code, since callers pass none.
#include "mini/engine/seams/trampolines.h"

#include <string.h>

#include "eglib/glib.h"
#include "metadata/diagnostics/runtime-services.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/imt.h"
#include "metadata/objects/object-layout.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/amd64/arch-queries.h"
#include "mini/amd64/trampolines.h"
#include "mini/base/jit-info.h"
#include "mini/engine/aot/aot-methods.h"
#include "mini/engine/seams/code-memory.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/seams/delegate-trampoline.h"
#include "mini/engine/gshare/generic-sharing.h"
#include "mini/engine/gshare/rgctx.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "utils/assert-text.h"
#include "utils/counters.h"
#include "utils/suspend-policy.h"

VexaTrampolineStats vexa_trampoline_stats;

namespace {

constexpr int kImtSize = VEXA_IMT_SIZE;

void bump(int32_t* counter) { __atomic_fetch_add(counter, 1, __ATOMIC_RELAXED); }

VexaMemoryManager* mem_manager_of(VexaMethod* m) { return vexa_class_get_mem_manager(m->klass); }

bool is_value_type(VexaClass* klass) { return m_class_is_valuetype(klass) != 0; }

// A default interface method: an interface's method with a body.
bool is_default_method(VexaMethod* m) {
  return vexa_class_is_interface_like(m->klass) && !(m->flags & VEXA_METHOD_ATTR_ABSTRACT);
}

VexaGenericInst* method_inst_of(VexaMethod* m) {
  if (!vexa_method_has_bit(m, VEXA_METHOD_IS_INFLATED))
    return nullptr;
  return reinterpret_cast<VexaMethodInflated*>(m)->context.method_inst;
}

VexaWrapperInfo* wrapper_info(VexaMethod* wrapper) {
  return static_cast<VexaWrapperInfo*>(vexa_method_get_wrapper_data(wrapper, 1));
}

bool wrapper_has_subtype(VexaMethod* m, int wrapper_type, int subtype) {
  if (vexa_method_wrapper_type(m) != wrapper_type)
    return false;
  VexaWrapperInfo* info = wrapper_info(m);
  return info && info->subtype == subtype;
}

// The generic array interfaces of the core library (IList`1, ICollection`1,
// IEnumerable`1, IEnumerator`1) through which arrays of references are variant.
bool is_array_special_interface(VexaClass* klass) {
  VexaGenericClass* gclass = vexa_class_try_get_generic_class(klass);
  VexaClass* def = gclass ? gclass->container_class : klass;
  return vexa_class_test_flag(def, VEXA_CLASS_IS_ARRAY_SPECIAL_INTERFACE);
}

void patch_slot(void** slot, void* addr) { __atomic_store_n(slot, addr, __ATOMIC_RELEASE); }

// A jump trampoline's target is known: the recorded direct jumps and the
// slots waiting for the method get the code.
void patch_jump_sites_and_waiting_slots(VexaMethod* m, void* addr) {
  mini_patch_jump_sites(m, addr);
  VexaMemoryManager* mm = mem_manager_of(m);
  VexaJitMemoryManager* jit_mm = jit_mm_for(mm);
  vexa_mem_manager_lock(mm);
  if (jit_mm->got_slot_wait_list) {
    auto* list = static_cast<GSList*>(vexaeg_g_hash_table_lookup(jit_mm->got_slot_wait_list, m));
    for (GSList* l = list; l; l = l->next)
      patch_slot(static_cast<void**>(l->data), addr);
    if (list) {
      vexaeg_g_hash_table_remove(jit_mm->got_slot_wait_list, m);
      vexaeg_g_slist_free(list);
    }
  }
  vexa_mem_manager_unlock(mm);
}

// Rewrites the call instruction that returns to `code`, unless the caller is
// not managed code this engine compiled.
void patch_call_site(VexaMethod* m, uint8_t* code, void* compiled, void* addr) {
  VexaJitInfo* caller = vexa_jit_info_table_find_internal(code, 0, 0);
  (void)compiled;  // no call is generic-shared, so no caller keeps its trampoline
  mini_patch_llvm_jit_callees(m, addr);
  if (caller && !caller->from_llvm)
    vexa_arch_patch_callsite(static_cast<uint8_t*>(caller->code_start), code, addr);
}

// The generic virtual method an inflated call through a vtable slot resolves to.
VexaMethod* inflate_generic_virtual(uint64_t* regs, uint8_t* code, VexaMethod* m, VexaMethod** generic_virtual) {
  VexaMethod* generic_method = vexa_method_has_bit(m, VEXA_METHOD_IS_INFLATED)
                                   ? reinterpret_cast<VexaMethodInflated*>(m)->declaring
                                   : m;
  VexaGenericContext context = {};
  if (VexaGenericClass* gclass = vexa_class_try_get_generic_class(m->klass))
    context.class_inst = gclass->context.class_inst;
  *generic_virtual = vexa_arch_find_imt_method(regs, code);
  vexa_assert_text(*generic_virtual, "generic_virtual");
  vexa_assert_text(vexa_method_has_bit(*generic_virtual, VEXA_METHOD_IS_INFLATED), "generic_virtual->is_inflated");
  context.method_inst = method_inst_of(*generic_virtual);
  VexaError error;
  error_init(&error);
  VexaMethod* inflated = vexa_class_inflate_generic_method_checked(generic_method, &context, &error);
  vexa_assert_text(is_ok(&error), "is_ok (error)");
  return inflated;
}

// Whether a method reached through a vtable slot is a generic virtual method:
// a generic method definition, or one inflated with its own type parameters.
bool is_generic_virtual_definition(VexaMethod* m) {
  if (vexa_method_has_bit(m, VEXA_METHOD_IS_GENERIC) && !vexa_method_has_bit(m, VEXA_METHOD_IS_INFLATED))
    return true;
  VexaGenericInst* inst = method_inst_of(m);
  if (!inst)
    return false;
  VexaGenericContainer* container =
      vexa_method_get_generic_container(reinterpret_cast<VexaMethodInflated*>(m)->declaring);
  return container && container->context.method_inst == inst;
}

// A trampoline's compiled-method record: the method and the stub's extent.
void add_trampoline_record(VexaMemoryManager* mm, VexaMethod* method, void* code, int size) {
  int bytes = (int)vexa_jit_info_size(0, 0, 0);
  auto* ji = static_cast<VexaJitInfo*>(mini_alloc_jinfo(jit_mm_for(mm), bytes));
  vexa_jit_info_init(ji, method, code, size, 0, 0, 0);
  vexa_jit_info_table_add(ji);
}

struct RgctxKey {
  VexaMethod* method;
  void* addr;
};

unsigned rgctx_key_hash(const void* key) {
  auto* k = static_cast<const RgctxKey*>(key);
  return (unsigned)(uintptr_t)k->method ^ (unsigned)(uintptr_t)k->addr;
}

bool rgctx_key_equal(const void* a, const void* b) {
  auto* ka = static_cast<const RgctxKey*>(a);
  auto* kb = static_cast<const RgctxKey*>(b);
  return ka->method == kb->method && ka->addr == kb->addr;
}

}  // namespace

extern "C" {

void mini_add_trampoline_jit_info(VexaMemoryManager* mm, VexaMethod* method, void* code, int size) {
  add_trampoline_record(mm, method, code, size);
}

void* vexa_create_static_rgctx_trampoline(VexaMethod* m, void* addr) {
  void* ctx = mini_method_get_rgctx(m);
  VexaMemoryManager* mm = mem_manager_of(m);
  VexaJitMemoryManager* jit_mm = jit_mm_for(mm);
  RgctxKey probe = {m, addr};
  vexa_mem_manager_lock(mm);
  if (!jit_mm->static_rgctx_trampoline_hash)
    jit_mm->static_rgctx_trampoline_hash = vexaeg_g_hash_table_new(rgctx_key_hash, rgctx_key_equal);
  void* found = vexaeg_g_hash_table_lookup(jit_mm->static_rgctx_trampoline_hash, &probe);
  vexa_mem_manager_unlock(mm);
  if (found)
    return found;
  void* tramp = vexa_arch_get_static_rgctx_trampoline(mm, ctx, addr);
  add_trampoline_record(mm, m, tramp, 4);
  auto* key = static_cast<RgctxKey*>(vexa_mem_manager_alloc0(mm, sizeof(RgctxKey)));
  *key = probe;
  vexa_mem_manager_lock(mm);
  vexaeg_g_hash_table_insert(jit_mm->static_rgctx_trampoline_hash, key, tramp);
  vexa_mem_manager_unlock(mm);
  bump(&vexa_trampoline_stats.static_rgctx_trampolines);
  return tramp;
}

VexaTrampolineFunc vexa_get_trampoline_func(int tramp_type) {
  vexa_assert_text(tramp_type >= 0 && tramp_type < VEXA_TRAMPOLINE_NUM, "tramp_type < VEXA_TRAMPOLINE_NUM");
  switch (tramp_type) {
    case VEXA_TRAMPOLINE_JIT:
    case VEXA_TRAMPOLINE_JUMP:
      return vexa_magic_trampoline;
    case VEXA_TRAMPOLINE_VCALL:
      return vexa_vcall_trampoline;
    case VEXA_TRAMPOLINE_DELEGATE:
      return vexa_delegate_trampoline;
    case VEXA_TRAMPOLINE_AOT:
      return vexa_aot_trampoline;
    case VEXA_TRAMPOLINE_AOT_PLT:
      return vexa_aot_plt_trampoline;
    default:
      return vexa_rgctx_lazy_fetch_trampoline;
  }
}

const char* vexa_get_generic_trampoline_name(int tramp_type) { return vexa_generic_trampoline_names[tramp_type]; }

const char* vexa_get_generic_trampoline_simple_name(int tramp_type) {
  return vexa_generic_trampoline_names[tramp_type] + strlen("generic_trampoline_");
}

void** mini_resolve_imt_method(VexaVTable* vt, void** vtable_slot, VexaMethod* imt_method, VexaMethod** impl_method,
                               void** out_aot_addr, int* out_need_rgctx_tramp, VexaMethod** variant_iface,
                               VexaError* error) {
  int imt_slot = kImtSize + (int)(vtable_slot - reinterpret_cast<void**>(vt));
  vexa_assert_text(imt_slot < kImtSize, "imt_slot < VEXA_IMT_SIZE");
  error_init(error);
  *impl_method = nullptr;
  *out_aot_addr = nullptr;
  *variant_iface = nullptr;
  int variance_used = 0;
  int interface_offset = vexa_class_interface_offset_with_variance(vt->klass, imt_method->klass, &variance_used);
  if (interface_offset < 0) {
    // An object of a class that does not implement the interface: the call
    // fails with InvalidCastException instead of stopping the process.
    char* klass_name = vexa_type_get_full_name(vt->klass);
    char* iface_name = vexa_type_get_full_name(imt_method->klass);
    vexa_error_set_generic_error(error, "System", "InvalidCastException", "%s doesn't implement interface %s",
                                 klass_name, iface_name);
    vexaeg_g_free(klass_name);
    vexaeg_g_free(iface_name);
    return nullptr;
  }
  VexaGenericInst* method_inst = method_inst_of(imt_method);
  if (method_inst) {
    *out_need_rgctx_tramp = 1;
  } else {
    *out_need_rgctx_tramp = 0;
    if (variance_used && vexa_class_has_variant_generic_params(imt_method->klass))
      *variant_iface = imt_method;
  }
  vexa_vtable_build_imt_slot(vt, vexa_method_get_imt_slot(imt_method));

  VexaMethod* impl;
  if (method_inst) {
    VexaMethod* declaring = reinterpret_cast<VexaMethodInflated*>(imt_method)->declaring;
    impl = vexa_class_get_vtable_entry(vt->klass, interface_offset + declaring->slot);
    if (impl) {
      VexaGenericContext context = {};
      if (VexaGenericClass* gclass = vexa_class_try_get_generic_class(impl->klass))
        context.class_inst = gclass->context.class_inst;
      context.method_inst = method_inst;
      VexaError inflate_error;
      error_init(&inflate_error);
      impl = vexa_class_inflate_generic_method_checked(impl, &context, &inflate_error);
      vexa_assert_text(is_ok(&inflate_error), "is_ok (error)");
    }
  } else {
    impl = vexa_class_get_vtable_entry(vt->klass, interface_offset + vexa_method_get_vtable_slot(imt_method));
  }
  if (impl && wrapper_has_subtype(impl, VEXA_WRAPPER_MANAGED_TO_MANAGED, WRAPPER_SUBTYPE_GENERIC_ARRAY_HELPER))
    *out_need_rgctx_tramp = 1;
  *impl_method = impl;

  if (vt->imt_collisions_bitmap & (1u << imt_slot)) {
    int slot = vexa_method_get_vtable_index(imt_method);
    vexa_assert_text(slot != -1, "slot != -1");
    return &vt->vtable[interface_offset + slot];
  }
  return vtable_slot;
}

void* common_call_trampoline(uint64_t* regs, uint8_t* code, VexaMethod* m, VexaVTable* vt, void** vtable_slot,
                             VexaError* error) {
  error_init(error);
  int need_rgctx_tramp = 0;
  VexaMethod* variant_iface = nullptr;
  VexaMethod* generic_virtual = nullptr;
  void** vtable_slot_to_patch = vtable_slot;
  bool imt_call = vt && vtable_slot && reinterpret_cast<void*>(vtable_slot) < reinterpret_cast<void*>(vt);
  bool virtual_call = vt && vtable_slot && !imt_call;

  if (imt_call) {
    VexaMethod* imt_method = vexa_arch_find_imt_method(regs, code);
    if (method_inst_of(imt_method)) {
      need_rgctx_tramp = 1;
      generic_virtual = imt_method;
    }
    VexaMethod* impl = nullptr;
    void* aot_addr = nullptr;
    vtable_slot_to_patch = mini_resolve_imt_method(vt, vtable_slot, imt_method, &impl, &aot_addr, &need_rgctx_tramp,
                                                   &variant_iface, error);
    if (!is_ok(error))
      return nullptr;
    if (vexa_class_has_dim_conflicts(vt->klass) && vexa_class_is_method_ambiguous(vt->klass, imt_method)) {
      char* method_name = vexa_method_get_full_name(imt_method);
      char* klass_name = vexa_type_get_full_name(vt->klass);
      vexa_error_set_ambiguous_implementation(error,
                                              "Could not call method '%s' with type '%s' because there are multiple "
                                              "incompatible interface methods overriding this method.",
                                              method_name, klass_name);
      vexaeg_g_free(method_name);
      vexaeg_g_free(klass_name);
      return nullptr;
    }
    if (!variant_iface && vt->klass->rank == 1 && !is_value_type(vt->klass->element_class) &&
        is_array_special_interface(imt_method->klass))
      variant_iface = imt_method;
    m = impl;
  } else if (virtual_call && m && is_generic_virtual_definition(m)) {
    m = inflate_generic_virtual(regs, code, m, &generic_virtual);
    need_rgctx_tramp = 1;
  }
  if (!m) {
    // A slot without an implementation (a damaged image): an error, not a crash.
    vexa_error_set_generic_error(error, "System", "EntryPointNotFoundException", "%s",
                                 "The called slot has no implementation.");
    return nullptr;
  }

  // A synchronized method runs inside its wrapper, which takes the lock.
  if (m->iflags & VEXA_METHOD_IMPL_SYNCHRONIZED) {
    m = vexa_marshal_get_synchronized_wrapper(m);
    need_rgctx_tramp = 0;
  }
  void* compiled = vexa_jit_compile_method(m, error);
  if (!compiled)
    return nullptr;
  // Shared code (gsharedvt code among it) takes its generic context from
  // the stub its callers enter. A synchronized wrapper of a generic class's
  // method, and its inner placeholder, are instances of the definition's
  // and answer for themselves.
  if (!need_rgctx_tramp)
    need_rgctx_tramp = vexa_method_needs_static_rgctx_invoke(m, 0);

  if (generic_virtual || variant_iface) {
    int need_unbox = is_value_type(vt->klass) && !is_default_method(m);
    void* addr = mini_add_method_trampoline(m, compiled, need_rgctx_tramp, need_unbox);
    vexa_assert_text(vtable_slot, "vtable_slot");
    vexa_method_add_generic_virtual_invocation(vt, vtable_slot, generic_virtual ? generic_virtual : variant_iface,
                                               addr);
    return addr;
  }

  int need_unbox = vtable_slot && is_value_type(m->klass);
  if (need_unbox)
    vexa_assert_text(!is_default_method(m), "!mini_method_is_default_method (m)");
  void* addr = mini_add_method_trampoline(m, compiled, need_rgctx_tramp, need_unbox);
  if (!code) {
    patch_jump_sites_and_waiting_slots(m, addr);
  } else if (vtable_slot) {
    if (vtable_slot_to_patch) {
      // Another thread may be patching the same slot.
      vexa_assert_text(__atomic_load_n(vtable_slot_to_patch, __ATOMIC_RELAXED), "*vtable_slot_to_patch");
      patch_slot(vtable_slot_to_patch, addr);
    }
  } else {
    patch_call_site(m, code, compiled, addr);
  }
  return addr;
}

void* vexa_magic_trampoline(uint64_t* regs, uint8_t* code, void* arg, uint8_t*) {
  VEXA_STACKDATA(stackdata);
  void* cookie = vexa_threads_enter_gc_unsafe_region_unbalanced_internal(&stackdata);
  bump(&vexa_trampoline_stats.trampoline_calls);
  VexaError error;
  void* addr = common_call_trampoline(regs, code, static_cast<VexaMethod*>(arg), nullptr, nullptr, &error);
  if (!is_ok(&error)) {
    vexa_error_set_pending_exception_slow(&error);
    addr = nullptr;
  }
  vexa_threads_exit_gc_unsafe_region_unbalanced_internal(cookie, &stackdata);
  return addr;
}

void* vexa_vcall_trampoline(uint64_t* regs, uint8_t* code, void* arg, uint8_t*) {
  VEXA_STACKDATA(stackdata);
  void* cookie = vexa_threads_enter_gc_unsafe_region_unbalanced_internal(&stackdata);
  bump(&vexa_trampoline_stats.trampoline_calls);
  int slot = (int)(intptr_t)arg;
  auto* this_arg = static_cast<VexaObject*>(vexa_arch_get_this_arg_from_call(regs, code));
  vexa_assert_text(this_arg, "this_arg");
  VexaVTable* vt = this_arg->vtable;
  VexaError error;
  void* addr;
  if (slot < 0) {
    addr = common_call_trampoline(regs, code, nullptr, vt, reinterpret_cast<void**>(vt) + slot, &error);
  } else if ((addr = vexa_aot_get_method_from_vt_slot(vt, slot, &error)) && !vexa_class_is_valuetype(vt->klass)) {
    // An AOT image serves the slot: its code needs no compilation.
    vt->vtable[slot] = addr;
  } else if (is_ok(&error)) {
    VexaMethod* m = vexa_class_get_vtable_entry(vt->klass, slot);
    addr = common_call_trampoline(regs, code, m, vt, &vt->vtable[slot], &error);
  }
  if (!is_ok(&error)) {
    vexa_error_set_pending_exception_slow(&error);
    addr = nullptr;
  }
  vexa_threads_exit_gc_unsafe_region_unbalanced_internal(cookie, &stackdata);
  return addr;
}

VexaMethod* mini_synchronized_inner_target(VexaMethod* placeholder) {
  VexaWrapperInfo* info = wrapper_info(placeholder);
  vexa_assert_text(info && info->subtype == WRAPPER_SUBTYPE_SYNCHRONIZED_INNER,
                   "winfo->subtype == WRAPPER_SUBTYPE_SYNCHRONIZED_INNER");
  VexaMethod* target = info->d.method.method;
  if (!vexa_method_has_bit(placeholder, VEXA_METHOD_IS_INFLATED))
    return target;
  VexaError error;
  VexaMethod* inflated = vexa_class_inflate_generic_method_checked(target, vexa_method_get_context(placeholder), &error);
  vexa_assert_text(is_ok(&error), "is_ok (error)");
  return inflated;
}

void* mini_add_method_trampoline(VexaMethod* m, void* compiled_method, int add_static_rgctx_tramp,
                                 int add_unbox_tramp) {
  void* addr = compiled_method;
  if (wrapper_has_subtype(m, VEXA_WRAPPER_OTHER, WRAPPER_SUBTYPE_SYNCHRONIZED_INNER))
    m = mini_synchronized_inner_target(m);
  bool callee_array_helper = false;
  if (wrapper_has_subtype(m, VEXA_WRAPPER_MANAGED_TO_MANAGED, WRAPPER_SUBTYPE_GENERIC_ARRAY_HELPER)) {
    m = wrapper_info(m)->d.generic_array_helper.method;
    callee_array_helper = true;
  }
  if (add_unbox_tramp) {
    bump(&vexa_trampoline_stats.unbox_trampolines);
    addr = vexa_arch_get_unbox_trampoline(m, addr);
  }
  if (callee_array_helper)
    return addr;  // no shared code: the helper's target needs no generic context
  if (add_static_rgctx_tramp)
    return vexa_create_static_rgctx_trampoline(m, addr);
  return addr;
}

void* vexa_arch_get_unbox_trampoline(VexaMethod* m, void* addr) {
  return vexa_amd64_create_unbox_trampoline(mem_manager_of(m), addr, m);
}

}  // extern "C"
