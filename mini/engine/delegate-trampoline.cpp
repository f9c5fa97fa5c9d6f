// Delegates in the execution engine. A new delegate's invoke_impl is the
// delegate trampoline of its {class, method, virtual} record (or, built in
// line by compiled code, whatever that record's invoke_impl is by then). Its
// first invocation lands in vexa_delegate_trampoline, which compiles the
// target into the delegate's method_ptr, picks the fastest invoke code the
// delegate's shape allows (an invoke stub, else the delegate Invoke wrapper),
// publishes it in invoke_impl after a full barrier and continues there with
// the caller's arguments. Later invocations go straight to that code.
//
// Records are cached per memory manager under its lock: lookup under the
// lock, creation outside it, insertion under it again (a racing insert
// replaces the earlier record; both stay valid).
#include "mini/engine/seams/delegate-trampoline.h"

#include <string.h>

#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/delegate-wrappers.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/imt.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/amd64/arch-queries.h"
#include "mini/amd64/trampolines.h"
#include "mini/base/jit-info.h"
#include "mini/engine/aot/aot-got.h"
#include "mini/engine/aot/aot-methods.h"
#include "mini/engine/aot/aot-placeholders.h"
#include "mini/engine/seams/code-memory.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/delegate-invoke-stubs.h"
#include "mini/engine/frames/stack-walk.h"
#include "mini/engine/gshare/generic-sharing.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/engine/seams/trampoline-creation.h"
#include "mini/engine/seams/trampolines.h"
#include "utils/assert-text.h"
#include "utils/collector-services.h"

namespace {

struct DelegateKey {
  VexaClass* klass;
  VexaMethod* method;
  intptr_t is_virtual;
};

VexaMemoryManager* class_mem_manager(VexaClass* klass) { return vexa_class_get_mem_manager(klass); }

VexaMemoryManager* record_mem_manager(VexaClass* klass, VexaMethod* method) {
  VexaMemoryManager* mm = class_mem_manager(klass);
  return method ? vexa_mem_manager_merge(mm, class_mem_manager(method->klass)) : mm;
}

void publish(void** slot, void* value) {
  __atomic_thread_fence(__ATOMIC_SEQ_CST);
  __atomic_store_n(slot, value, __ATOMIC_RELEASE);
}

bool is_dynamic(VexaMethod* method) { return (method->bits & VEXA_METHOD_DYNAMIC) != 0; }

VexaDelegateTrampInfo* make_record(VexaMemoryManager* mm, VexaClass* klass, VexaMethod* method, int is_virtual) {
  VexaMethod* invoke = vexa_get_delegate_invoke_internal(klass);
  vexa_assert_text(invoke, "invoke");
  auto* info = static_cast<VexaDelegateTrampInfo*>(vexa_mem_manager_alloc0(mm, sizeof(VexaDelegateTrampInfo)));
  info->klass = klass;
  info->invoke = invoke;
  info->invoke_sig = vexa_method_signature(invoke);
  info->is_virtual = is_virtual;
  info->impl_this = vexa_arch_get_delegate_invoke_impl(info->invoke_sig, true);
  info->impl_nothis = vexa_arch_get_delegate_invoke_impl(info->invoke_sig, false);
  info->method = method;
  if (method) {
    VexaError error;
    info->sig = vexa_method_signature_checked(method, &error);
    vexa_error_cleanup(&error);
    info->need_rgctx_tramp = vexa_method_needs_static_rgctx_invoke(method, 0);
  }
  if (is_virtual) {
    info->invoke_impl = vexa_get_delegate_virtual_invoke_impl(info->invoke_sig, method);
  } else {
    uint32_t code_size = 0;
    info->invoke_impl = vexa_create_specific_trampoline(mm, info, VEXA_TRAMPOLINE_DELEGATE, &code_size);
    vexa_assert_text(code_size, "code_size");
  }
  return info;
}

void remember_dynamic_key(VexaMethod* method, DelegateKey* key) {
  VexaMemoryManager* mm = class_mem_manager(method->klass);
  VexaJitMemoryManager* jit_mm = jit_mm_for(mm);
  vexa_mem_manager_lock(mm);
  if (!jit_mm->method_delegate_keys) jit_mm->method_delegate_keys = vexaeg_g_hash_table_new(nullptr, nullptr);
  auto* keys = static_cast<GSList*>(vexaeg_g_hash_table_lookup(jit_mm->method_delegate_keys, method));
  vexaeg_g_hash_table_insert(jit_mm->method_delegate_keys, method, vexaeg_g_slist_prepend(keys, key));
  vexa_mem_manager_unlock(mm);
}

// --- The delegate trampoline ---

VexaMethodSignature* signature_for(VexaDelegateTrampInfo* info, VexaMethod* method, VexaError* error) {
  if (info->method == method && info->sig) return info->sig;
  return vexa_method_signature_checked(method, error);
}

// Racing first invocations of one delegate each store its target code (equal
// values); the word is accessed atomically so that no store tears.
void set_method_ptr(VexaDelegate* del, void* code) { __atomic_store_n(&del->method_ptr, code, __ATOMIC_RELAXED); }
void* method_ptr_of(VexaDelegate* del) { return __atomic_load_n(&del->method_ptr, __ATOMIC_RELAXED); }

// What the trampoline decided for one delegate.
struct Binding {
  VexaMethod* method = nullptr;
  bool need_unbox = false;
  bool callvirt = false;
  bool closed_over_null = false;
  bool static_bound = false;
  bool enable_caching = true;
};

// The target method of a delegate that carries only a code address.
VexaMethod* method_of_code(void* code) {
  if (!code) return nullptr;
  VexaJitInfo* ji = mini_jit_info_table_find(code);
  return ji ? vexa_jit_info_get_method(ji) : nullptr;
}

// Decides how the delegate's method is called; false with `error` set when
// its signature cannot be read.
bool bind(VexaDelegate* del, VexaDelegateTrampInfo* info, VexaMethodSignature* invoke_sig, Binding* b,
          VexaError* error) {
  VexaMethod* method = b->method;
  VexaMethodSignature* sig = signature_for(info, method, error);
  if (!sig) return false;
  if (sig->hasthis && vexa_class_is_valuetype(method->klass)) {
    // An open delegate over the value type's address takes it as a by-reference
    // first argument; otherwise the target arrives boxed.
    bool open_over_address = invoke_sig->param_count > sig->param_count && invoke_sig->param_count > 0 &&
                             invoke_sig->params[0]->byref__;
    b->need_unbox = !open_over_address;
  }
  b->callvirt = !del->target && sig->hasthis;
  b->closed_over_null = b->callvirt && invoke_sig->param_count == sig->param_count;
  b->static_bound = (method->flags & VEXA_METHOD_ATTR_STATIC) && invoke_sig->param_count + 1 == sig->param_count;
  if (b->callvirt && !b->closed_over_null) {
    bool sealed = (method->klass->flags & VEXA_TYPE_ATTR_SEALED) || !(method->flags & VEXA_METHOD_ATTR_VIRTUAL);
    if (sealed && !vexa_type_is_struct(sig->ret)) {
      b->callvirt = false;
      b->enable_caching = false;
    }
  }
  if (b->closed_over_null) {
    // The method is called with a null this and every Invoke argument: the
    // same call as a delegate with a target, so it takes that path.
    b->callvirt = false;
  }
  if (del->method_is_virtual) {
    b->method = vexa_object_get_virtual_method_internal(del->target, method);
    b->enable_caching = false;
  }
  if (b->method && (b->method->iflags & VEXA_METHOD_IMPL_SYNCHRONIZED))
    b->method = vexa_marshal_get_synchronized_wrapper(b->method);
  return true;
}

// Stores the target's code into the delegate's method_ptr; false with `error`
// set when it cannot be compiled.
bool bind_target_code(VexaDelegate* del, VexaDelegateTrampInfo* info, const Binding& b, VexaError* error) {
  if (b.enable_caching && b.method == info->method && __atomic_load_n(&info->method_ptr, __ATOMIC_ACQUIRE)) {
    set_method_ptr(del, __atomic_load_n(&info->method_ptr, __ATOMIC_ACQUIRE));
    return true;
  }
  void* code = vexa_jit_compile_method(b.method, error);
  if (!code) return false;
  set_method_ptr(del, mini_add_method_trampoline(b.method, code, vexa_method_needs_static_rgctx_invoke(b.method, 0),
                                                 b.need_unbox));
  return true;
}

// The compiled delegate Invoke wrapper for this delegate, or null with `error` set.
void* invoke_wrapper_code(VexaMethod* invoke, VexaDelegate* del, VexaError* error) {
  VexaMethod* wrapper = vexa_marshal_get_delegate_invoke(invoke, &del->object);
  if (!wrapper) {
    vexa_error_set_not_supported(error, "No delegate invoke wrapper for '%s'.", invoke->klass->name);
    return nullptr;
  }
  void* compiled = vexa_jit_compile_method(wrapper, error);
  return compiled ? mini_add_method_trampoline(wrapper, compiled, 0, 0) : nullptr;
}

void* fail(VexaError* error) {
  vexa_error_set_pending_exception_slow(error);
  return nullptr;
}

}  // namespace

extern "C" {

void* vexa_create_delegate_trampoline_info(VexaClass* klass, VexaMethod* method, int is_virtual) {
  VexaMemoryManager* mm = record_mem_manager(klass, method);
  VexaJitMemoryManager* jit_mm = jit_mm_for(mm);
  DelegateKey probe{klass, method, is_virtual};
  vexa_mem_manager_lock(mm);
  void* found = vexaeg_g_hash_table_lookup(jit_mm->delegate_info_hash, &probe);
  vexa_mem_manager_unlock(mm);
  if (found) return found;
  VexaDelegateTrampInfo* info = make_record(mm, klass, method, is_virtual);
  auto* key = static_cast<DelegateKey*>(vexa_mem_manager_alloc0(mm, sizeof(DelegateKey)));
  *key = probe;
  vexa_mem_manager_lock(mm);
  vexaeg_g_hash_table_insert(jit_mm->delegate_info_hash, key, info);
  vexa_mem_manager_unlock(mm);
  if (method && is_dynamic(method)) remember_dynamic_key(method, key);
  return info;
}

// llvm-only code invokes delegates through their wrappers, never through a
// delegate trampoline.
void* vexa_create_delegate_trampoline(VexaClass* klass) {
  if (vexa_aot_llvm_only())
    return reinterpret_cast<void*>(no_delegate_trampoline);
  auto* info = static_cast<VexaDelegateTrampInfo*>(vexa_create_delegate_trampoline_info(klass, nullptr, 0));
  return info->invoke_impl;
}

void* vexa_delegate_trampoline(uint64_t* regs, uint8_t* code, void* arg, uint8_t*) {
  __atomic_fetch_add(&vexa_trampoline_stats.trampoline_calls, 1, __ATOMIC_RELAXED);
  auto* class_info = static_cast<VexaDelegateTrampInfo*>(arg);
  auto* del = static_cast<VexaDelegate*>(vexa_arch_get_this_arg_from_call(regs, code));
  vexa_assert_text(
      vexa_class_is_subclass_of_internal(vexa_object_get_class(&del->object), vexa_defaults.multicastdelegate_class, 0),
      "vexa_class_has_parent (vexa_object_class (delegate), vexa_defaults.multicastdelegate_class)");
  VexaDelegateTrampInfo* info = del->tramp_info ? del->tramp_info : class_info;
  VexaMethodSignature* invoke_sig = class_info->invoke_sig;
  VexaError error;
  error_init(&error);

  Binding b;
  b.method = del->method ? del->method : method_of_code(method_ptr_of(del));
  bool have_target_code = false;
  if (b.method) {
    if (!bind(del, info, invoke_sig, &b, &error)) return fail(&error);
    if (!b.callvirt) {
      if (!bind_target_code(del, info, b, &error)) return fail(&error);
    }
    have_target_code = true;
  }

  void* invoke_code = nullptr;
  bool multicast = del->delegates != nullptr;
  if (!multicast && !b.callvirt) {
    bool with_target = del->target || b.static_bound || b.closed_over_null;
    invoke_code = with_target ? class_info->impl_this : class_info->impl_nothis;
  }
  if (!have_target_code) b.enable_caching = true;
  if (!invoke_code) {
    invoke_code = invoke_wrapper_code(class_info->invoke, del, &error);
    if (!invoke_code) return fail(&error);
  }

  // A thread that sees the new invoke code sees the target code too.
  publish(&del->invoke_impl, invoke_code);

  if (b.enable_caching && !b.callvirt && info->method && info->method == b.method && !multicast) {
    publish(&info->method_ptr, method_ptr_of(del));
    publish(&info->invoke_impl, invoke_code);
  }
  return invoke_code;
}

void mini_init_delegate(VexaObject* delegate, VexaObject* target, void* addr, VexaMethod* method, VexaError* error) {
  error_init(error);
  auto* del = reinterpret_cast<VexaDelegate*>(delegate);
  VexaClass* klass = vexa_object_get_class(delegate);
  if (!method && !addr) {
    del->invoke_impl = vexa_create_delegate_trampoline(klass);
    return;
  }
  if (method) {
    del->method = method;
    if (addr) del->method_ptr = addr;
  } else {
    VexaJitInfo* ji = mini_jit_info_table_find_ext(addr, true);
    if (ji && !ji->is_trampoline) {
      VexaMethod* found = vexa_jit_info_get_method(ji);
      vexa_assert_text(!found || found->klass->class_kind != VEXA_CLASS_GTD, "!vexa_class_is_gtd (method->klass)");
      del->method = found;
    }
    del->method_ptr = addr;
  }
  if (target) vexa_gc_wbarrier_set_field_internal(delegate, &del->target, target);
  del->invoke_impl = vexa_create_delegate_trampoline(klass);
  if (!del->method_ptr && del->method) {
    if (is_dynamic(del->method)) {
      del->method_ptr = vexa_jit_compile_method(del->method, error);
    } else {
      del->method_ptr = vexa_create_jump_trampoline(del->method, 1, error);
    }
  }
}

// The process-wide cache of virtual-invoke thunks, indexed by slot offset and
// the load-IMT flag. It grows under the JIT lock; lookups and stores take no
// lock, so a replaced table is never freed (another thread may still read
// it): each table keeps the one it replaced, so that none is lost.
namespace {
struct VirtualInvokeCache {
  VirtualInvokeCache* replaced;
  int size;
  void** entries;  // the `size` words right after the record
};
VirtualInvokeCache* virtual_invoke_cache;
constexpr int kCacheBias = 38;  // IMT offsets down to -19 slots give a non-negative index

VirtualInvokeCache* virtual_invoke_cache_covering(int idx) {
  VirtualInvokeCache* cache = __atomic_load_n(&virtual_invoke_cache, __ATOMIC_ACQUIRE);
  if (cache && idx < cache->size) return cache;
  mini_jit_lock();
  cache = virtual_invoke_cache;
  if (!cache || idx >= cache->size) {
    auto* grown = static_cast<VirtualInvokeCache*>(
        vexaeg_malloc0(sizeof(VirtualInvokeCache) + sizeof(void*) * (size_t)(idx + 1)));
    grown->replaced = cache;
    grown->size = idx + 1;
    grown->entries = reinterpret_cast<void**>(grown + 1);
    for (int i = 0; cache && i < cache->size; ++i) grown->entries[i] = __atomic_load_n(&cache->entries[i], __ATOMIC_ACQUIRE);
    __atomic_store_n(&virtual_invoke_cache, grown, __ATOMIC_RELEASE);
    cache = grown;
  }
  mini_jit_unlock();
  return cache;
}
}  // namespace

void* vexa_get_delegate_virtual_invoke_impl(VexaMethodSignature* sig, VexaMethod* method) {
  if (!method || vexa_type_is_struct(sig->ret)) return nullptr;
  bool is_interface = vexa_class_is_interface_like(method->klass);
  bool virtual_generic =
      vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED) &&
      vexa_method_has_bit(reinterpret_cast<VexaMethodInflated*>(method)->declaring, VEXA_METHOD_IS_GENERIC);
  int offset = is_interface ? (vexa_method_get_imt_slot(method) - VEXA_IMT_SIZE) * 8
                            : (int)(offsetof(VexaVTable, vtable) + 8 * (size_t)vexa_method_get_vtable_index(method));
  bool load_imt = virtual_generic || is_interface;
  int idx = (offset / 8) * 2 + (load_imt ? 1 : 0) + kCacheBias;
  vexa_assert_text(idx >= 0, "idx >= 0");
  VirtualInvokeCache* cache = virtual_invoke_cache_covering(idx);
  if (void* cached = __atomic_load_n(&cache->entries[idx], __ATOMIC_ACQUIRE)) return cached;
  void* stub = vexa_arch_get_delegate_virtual_invoke_impl(sig, method, offset, load_imt);
  if (stub) publish(&cache->entries[idx], stub);
  return stub;
}

void* vexa_create_ftnptr_arg_trampoline(void* arg, void* code) {
  return vexa_arch_get_static_rgctx_trampoline(vexa_alc_get_default()->memory_manager, arg, code);
}

void* vexa_aot_trampoline(uint64_t* regs, uint8_t* code, void* arg, uint8_t* tramp) {
  auto* target = static_cast<VexaAotTrampolineToken*>(arg);
  VexaError error;
  error_init(&error);
  void* addr = vexa_aot_get_method_from_token(target->image, target->token, &error);
  vexa_error_cleanup(&error);
  if (addr) {
    uint8_t* plt_entry = vexa_aot_get_plt_entry(regs, code);
    vexa_assert_text(plt_entry, "plt_entry");
    vexa_aot_patch_plt_entry(nullptr, code, plt_entry, nullptr, regs, addr);
    return addr;
  }
  error_init(&error);
  VexaMethod* method = vexa_get_method_checked(target->image, target->token, nullptr, nullptr, &error);
  if (!method)
    vexaeg_g_error("Could not load AOT trampoline due to %s", vexa_error_get_message(&error));
  return vexa_magic_trampoline(regs, code, method, tramp);
}

void* vexa_aot_plt_trampoline(uint64_t* regs, uint8_t* code, void* aot_module, uint8_t*) {
  VexaError error;
  void* target = vexa_aot_plt_resolve(static_cast<VexaAotModule*>(aot_module), regs, code, &error);
  return target ? target : fail(&error);
}

void* vexa_rgctx_lazy_fetch_trampoline(uint64_t*, uint8_t*, void*, uint8_t*) {
  VexaError error;
  vexa_error_set_not_supported(&error, "Lazy generic-context fetches are not available: generic sharing is off.");
  return fail(&error);
}

}  // extern "C"
