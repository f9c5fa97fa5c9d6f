// The JIT data of a memory manager. Its tables are guarded by the owning
// manager's lock, except the code hash, which has its own recursive mutex so
// that publication does not wait for cache users of the same manager.
#include "mini/engine/seams/jit-memory-manager.h"

#include <string.h>

#include <mutex>

#include "metadata/types/class-record.h"
#include "metadata/objects/runtime-vtable.h"
#include "utils/counters.h"
#include "mini/base/ee-callbacks.h"
#include "mini/engine/jit-runtime-invoke.h"
#include "metadata/diagnostics/sequence-points.h"

namespace {

// Frees only the list cells; whatever their data pointers refer to is left alone.
void free_slist_value(void*, void* value, void*) { vexaeg_g_slist_free(static_cast<GSList*>(value)); }

// Null is accepted because some tables, such as got_slot_wait_list, are not created with the
// record. The lists go first: the table is the only path to them.
void destroy_hash_of_lists(GHashTable* hash) {
  if (!hash)
    return;
  vexaeg_g_hash_table_foreach(hash, free_slist_value, nullptr);
  vexaeg_g_hash_table_destroy(hash);
}

void destroy_hash(GHashTable* hash) {
  if (hash)
    vexaeg_g_hash_table_destroy(hash);
}

// The code manager is destroyed before the info, since its pointer is read from the info.
void free_dynamic_method_info(void*, void* value, void*) {
  auto* info = static_cast<VexaJitDynamicMethodInfo*>(value);
  if (info->code_mp)
    vexa_code_manager_destroy(info->code_mp);
  vexaeg_g_free(info);
}

void free_runtime_invoke_info(void* value) { runtime_invoke_info_free(value); }
void free_seq_point_info(void*, void* value, void*) { vexa_seq_point_info_free(static_cast<VexaSeqPointInfo*>(value)); }

// Code is placed at addresses aligned to 16 and more; the low bits carry nothing.
unsigned aligned_address_hash(const void* key) { return (unsigned)((uintptr_t)key >> 4); }

// Delegate-info keys: {class, method, virtual flag}, compared by value.
struct DelegateInfoKey {
  const void* klass;
  const void* method;
  intptr_t is_virtual;
};
// Keeps the low 32 bits of each field, so distinct keys may collide and delegate_info_equal
// decides. Two keys differing only in a virtual flag of 0 or 1 get hashes that differ in bit 0.
uint32_t delegate_info_hash(const void* key) {
  auto* k = static_cast<const DelegateInfoKey*>(key);
  return (uint32_t)(uintptr_t)k->klass ^ (uint32_t)(uintptr_t)k->method ^ (uint32_t)k->is_virtual;
}
bool delegate_info_equal(const void* a, const void* b) {
  auto* x = static_cast<const DelegateInfoKey*>(a);
  auto* y = static_cast<const DelegateInfoKey*>(b);
  return x->klass == y->klass && x->method == y->method && x->is_virtual == y->is_virtual;
}

// Builds the record without attaching it; the caller stores it in runtime_info. Tables not created
// here start as null from the zeroed allocation, which is why their users and the teardown test
// for null.
VexaJitMemoryManager* new_jit_mem_manager(VexaMemoryManager* mem_manager) {
  auto* info = vexaeg_new0(VexaJitMemoryManager, 1);
  info->mem_manager = mem_manager;
  info->jump_target_hash = vexaeg_g_hash_table_new(nullptr, nullptr);
  info->jump_trampoline_hash = vexaeg_g_hash_table_new(nullptr, nullptr);
  info->jit_trampoline_hash = vexaeg_g_hash_table_new(nullptr, nullptr);
  info->arch_seq_points = vexaeg_g_hash_table_new((GHashFunc)aligned_address_hash, nullptr);
  info->delegate_info_hash = vexaeg_g_hash_table_new(delegate_info_hash, delegate_info_equal);
  info->seq_points = vexaeg_g_hash_table_new(nullptr, nullptr);
  // The table gets a value destructor, so destroying it frees the invoke records without a
  // separate walk.
  info->runtime_invoke_hash =
      vexa_conc_hashtable_new_full(vexaeg_g_direct_hash, nullptr, nullptr, free_runtime_invoke_info);
  vexa_interp_code_hash_init(&info->interp_code_hash);
  vexa_jit_code_hash_init(&info->jit_code_hash);
  vexa_os_mutex_init_recursive(&info->jit_code_hash_lock);
  return info;
}

}  // namespace

extern "C" {

// Stores without a lock or a check, so a record already attached would be overwritten and lost. It
// has to run before other threads can reach the manager.
void init_jit_mem_manager(VexaMemoryManager* mem_manager) {
  mem_manager->runtime_info = new_jit_mem_manager(mem_manager);
}

VexaJitMemoryManager* jit_mm_for(VexaMemoryManager* mem_manager) {
  // The acquire load pairs with the release store below: a thread that sees the pointer also sees
  // the filled-in tables, and the common path takes no lock.
  auto* info = static_cast<VexaJitMemoryManager*>(__atomic_load_n(&mem_manager->runtime_info, __ATOMIC_ACQUIRE));
  if (info)
    return info;
  vexa_mem_manager_lock(mem_manager);
  // Read again under the lock, as another thread may have attached a record since the first load;
  // without this, two records could be created and one lost.
  info = static_cast<VexaJitMemoryManager*>(mem_manager->runtime_info);
  if (!info) {
    info = new_jit_mem_manager(mem_manager);
    __atomic_store_n(&mem_manager->runtime_info, info, __ATOMIC_RELEASE);
  }
  vexa_mem_manager_unlock(mem_manager);
  return info;
}

// Takes no lock, so nothing else may still be using the manager's JIT data. Clearing runtime_info
// at the end makes a repeated call return at the null test.
void free_jit_mem_manager(VexaMemoryManager* mem_manager) {
  auto* info = static_cast<VexaJitMemoryManager*>(mem_manager->runtime_info);
  if (!info)
    return;
  destroy_hash_of_lists(info->jump_target_hash);
  destroy_hash_of_lists(info->got_slot_wait_list);
  if (info->dynamic_code_hash) {
    vexaeg_g_hash_table_foreach(info->dynamic_code_hash, free_dynamic_method_info, nullptr);
    vexaeg_g_hash_table_destroy(info->dynamic_code_hash);
  }
  destroy_hash(info->jump_trampoline_hash);
  destroy_hash(info->jit_trampoline_hash);
  destroy_hash(info->delegate_info_hash);
  destroy_hash_of_lists(info->method_delegate_keys);
  destroy_hash(info->static_rgctx_trampoline_hash);
  destroy_hash(info->mrgctx_hash);
  destroy_hash(info->interp_method_pointer_hash);
  if (info->runtime_invoke_hash)
    vexa_conc_hashtable_destroy(info->runtime_invoke_hash);
  if (info->seq_points) {
    vexaeg_g_hash_table_foreach(info->seq_points, free_seq_point_info, nullptr);
    vexaeg_g_hash_table_destroy(info->seq_points);
  }
  destroy_hash(info->arch_seq_points);
  destroy_hash(info->gsharedvt_arg_tramp_hash);
  destroy_hash_of_lists(info->llvm_jit_callees);
  vexa_internal_hash_table_destroy(&info->interp_code_hash);
  vexa_internal_hash_table_destroy(&info->jit_code_hash);
  // Present only if mini_alloc_jinfo ran for a collectible manager. Each entry leaves the JIT info
  // table before the array that lists them is freed.
  if (info->jit_infos) {
    for (unsigned i = 0; i < info->jit_infos->len; ++i) {
      auto* ji = static_cast<VexaJitInfo*>(info->jit_infos->pdata[i]);
      vexa_jit_info_table_remove(ji);
    }
    vexaeg_g_ptr_array_free(info->jit_infos, true);
  }
  vexa_os_mutex_destroy(&info->jit_code_hash_lock);
  vexaeg_g_free(info);
  mem_manager->runtime_info = nullptr;
}

// Returns zeroed memory either way. A non-collectible manager supplies it from its own memory; for
// a collectible one it comes from the heap and is recorded in jit_infos, so that teardown can find
// it.
void* mini_alloc_jinfo(VexaJitMemoryManager* jit_mm, int size) {
  VexaMemoryManager* mm = jit_mm->mem_manager;
  if (!mm->collectible)
    return vexa_mem_manager_alloc0(mm, (uint32_t)size);
  void* ji = vexaeg_malloc0((size_t)size);
  vexa_mem_manager_lock(mm);
  // Created under the lock, so two threads adding the first entry cannot each make an array.
  if (!jit_mm->jit_infos)
    jit_mm->jit_infos = vexaeg_g_ptr_array_new();
  vexaeg_g_ptr_array_add(jit_mm->jit_infos, ji);
  vexa_mem_manager_unlock(mm);
  return ji;
}

void* mini_alloc_generic_virtual_trampoline(VexaVTable* vtable, int size) {
  static std::once_flag registered;
  static int32_t bytes;
  std::call_once(registered, [] {
    vexa_counters_register("Generic virtual trampoline bytes", VEXA_COUNTER_GENERICS | VEXA_COUNTER_INT, &bytes);
  });
  // One total covers all managers, so the add must be atomic; relaxed order is enough because no
  // other data depends on it. Requests of 32 and 48 bytes raise it by 80.
  __atomic_fetch_add(&bytes, size, __ATOMIC_RELAXED);
  return vexa_mem_manager_code_reserve(vexa_class_get_mem_manager(vtable->klass), size);
}

// The lock covers the table search only; the returned info is used after it is released.
VexaJitInfo* mini_jit_code_hash_lookup(VexaJitMemoryManager* jit_mm, VexaMethod* method) {
  vexa_os_mutex_lock(&jit_mm->jit_code_hash_lock);
  auto* ji = static_cast<VexaJitInfo*>(vexa_internal_hash_table_lookup(&jit_mm->jit_code_hash, method));
  vexa_os_mutex_unlock(&jit_mm->jit_code_hash_lock);
  return ji;
}

// The key is read from the info itself, so d.method must be set beforehand and be the same pointer
// later passed to the lookup. Other threads can find the info once the lock is released, so it
// should be complete by then.
void mini_jit_code_hash_insert(VexaJitMemoryManager* jit_mm, VexaJitInfo* ji) {
  vexa_os_mutex_lock(&jit_mm->jit_code_hash_lock);
  vexa_internal_hash_table_insert(&jit_mm->jit_code_hash, ji->d.method, ji);
  vexa_os_mutex_unlock(&jit_mm->jit_code_hash_lock);
}

}  // extern "C"
