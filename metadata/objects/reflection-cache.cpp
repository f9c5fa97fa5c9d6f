// Reflection object cache: the managed RuntimeAssembly and RuntimeType objects
// of the runtime's assemblies and types, one per item in each memory manager.
//
// Assembly objects live in the owning memory manager's concurrent "Domain
// Reflection Object Table" under a (item, reflected class) key; type objects
// in its "Domain Reflection Type Table" under the canonical type. Both tables
// are GC roots, so a cached object lives as long as its memory manager.
// Lookups and insertions happen under the memory manager's lock; an object is
// built outside it, so two threads may build one at once: each looks again
// before inserting and the first insertion wins. Type objects are built under
// the loader lock, which is taken before the memory manager's lock.
#include "metadata/objects/reflection-cache.h"

#include <atomic>
#include <vector>

#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly.h"
#include "metadata/types/class-internals.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/types/method.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/loader/type-system.h"
#include "metadata/image/metadata-update.h"
#include "utils/counters.h"

namespace {

int32_t ref_info_handle_count;

// A core-library class looked up once; racing threads look it up twice,
// harmlessly. Published with a full fence.
VexaClass* corlib_class(std::atomic<VexaClass*>& slot, const char* name_space, const char* name) {
  VexaClass* klass = slot.load(std::memory_order_seq_cst);
  if (!klass) {
    klass = vexa_class_load_from_name(vexa_defaults.corlib, name_space, name);
    slot.store(klass, std::memory_order_seq_cst);
  }
  return klass;
}

std::atomic<VexaClass*> runtime_assembly_class{nullptr};

// The first instance field of every reflection object is the native record.
void set_native(VexaObject* obj, void* record) {
  *reinterpret_cast<void**>(reinterpret_cast<uint8_t*>(obj) + sizeof(VexaObject)) = record;
}

VexaMemoryManager* alc_mem_manager(VexaImage* image) {
  VexaAssemblyLoadContext* alc = image && image->alc ? image->alc : vexa_alc_get_default();
  return alc->memory_manager;
}

// Looks `key` up in `mm`'s object table under its lock. An entry of a
// generation-sensitive kind made before the calling thread's metadata-update
// generation is removed and reads as a miss.
VexaObjectHandle lookup_object(VexaMemoryManager* mm, const VexaReflectedEntry& key, bool check_generation) {
  vexa_mem_manager_lock(mm);
  void* stored = nullptr;
  void* value = nullptr;
  VexaObjectHandle res = nullptr;
  if (vexa_conc_g_hash_table_lookup_extended(mm->refobject_hash, &key, &stored, &value)) {
    if (check_generation &&
        static_cast<VexaReflectedEntry*>(stored)->generation < vexa_metadata_update_get_thread_generation())
      vexa_conc_g_hash_table_remove(mm->refobject_hash, &key);
    else if (value)
      res = vexa_handle_new(static_cast<VexaObject*>(value), nullptr);
  }
  vexa_mem_manager_unlock(mm);
  return res;
}

VexaObjectHandle construct_assembly(VexaClass*, void* item, void*, VexaError* error);

}  // namespace

extern "C" {

// Check-or-construct for the object table: a hit is the result; on a miss
// the object is built outside the lock and inserted unless another thread
// inserted one first, whose object is then the result.
VexaObjectHandle vexa_reflection_check_or_construct(VexaMemoryManager* mm, bool ignore_generation, VexaClass* refclass,
                                                    void* item, void* extra, VexaError* error,
                                                    VexaReflectionConstructor construct) {
  error_init(error);
  vexa_mem_manager_init_reflection_hashes(mm);
  bool generations = !ignore_generation && vexa_metadata_update_enabled(nullptr);
  VexaReflectedEntry key{item, refclass, 0};
  if (VexaObjectHandle hit = lookup_object(mm, key, generations)) return hit;
  VexaObjectHandle built = construct(refclass, item, extra, error);
  if (!is_ok(error)) return nullptr;
  if (VEXA_HANDLE_IS_NULL(built)) return built;
  vexa_mem_manager_lock(mm);
  VexaObject* found = static_cast<VexaObject*>(vexa_conc_g_hash_table_lookup(mm->refobject_hash, &key));
  if (!found) {
    auto* stored = static_cast<VexaReflectedEntry*>(vexa_mem_manager_alloc0(mm, sizeof(VexaReflectedEntry)));
    *stored = key;
    if (generations) stored->generation = vexa_metadata_update_get_thread_generation();
    vexa_conc_g_hash_table_insert(mm->refobject_hash, stored, *built);
  }
  vexa_mem_manager_unlock(mm);
  return found ? vexa_handle_new(found, nullptr) : built;
}

}  // extern "C"

namespace {

VexaObjectHandle construct_assembly(VexaClass*, void* item, void*, VexaError* error) {
  // Memory managers of this system are never collectible: no loader allocator to store.
  vexa_assert(!alc_mem_manager(static_cast<VexaAssembly*>(item)->image)->collectible);
  VexaClass* klass = corlib_class(runtime_assembly_class, "System.Reflection", "RuntimeAssembly");
  VexaObjectHandle obj = vexa_object_new_handle(klass, error);
  if (!is_ok(error)) return nullptr;
  set_native(*obj, item);
  return obj;
}

// Under the memory manager's lock: the object cached for `type`, or `obj`
// inserted for it when there is none.
VexaObject* find_or_insert_type(VexaMemoryManager* mm, VexaType* type, VexaObject* obj) {
  vexa_mem_manager_lock(mm);
  auto* found = static_cast<VexaObject*>(vexa_g_hash_table_lookup(mm->type_hash, type));
  if (!found) vexa_g_hash_table_insert(mm->type_hash, type, obj);
  vexa_mem_manager_unlock(mm);
  return found ? found : obj;
}

VexaType* own_type(VexaClass* klass, bool byref) { return byref ? &klass->this_arg : &klass->byval_arg; }

// Only a generic instance over open arguments changes: each argument is
// normalised; an instance over exactly the definition's own parameters
// becomes the definition's own type, and one whose arguments changed the
// instance over the normalised arguments.
VexaType* normalize(VexaType* type) {
  if (type->type != VEXA_TYPE_GENERICINST) return type;
  VexaGenericClass* gclass = type->data.generic_class;
  VexaGenericInst* inst = gclass->context.class_inst;
  if (!inst || !inst->is_open) return type;
  VexaClass* gtd = gclass->container_class;
  VexaGenericContainer* container = vexa_class_try_get_generic_container(gtd);
  std::vector<VexaType*> args(inst->type_argc);
  bool own_params = container != nullptr, changed = false;
  for (uint32_t i = 0; i < inst->type_argc; i++) {
    args[i] = normalize(inst->type_argv[i]);
    changed |= args[i] != inst->type_argv[i];
    own_params &= args[i]->type == VEXA_TYPE_VAR && !args[i]->byref__ &&
                  args[i]->data.generic_param->owner == container && args[i]->data.generic_param->num == i;
  }
  bool byref = type->byref__;
  if (own_params) return own_type(gtd, byref);
  if (!changed) return type;
  VexaGenericInst* ninst = vexa_metadata_get_generic_inst((int)args.size(), args.data());
  VexaGenericClass* ngclass = vexa_metadata_lookup_generic_class(gtd, ninst, gclass->is_dynamic);
  return own_type(vexa_class_create_generic_inst(ngclass), byref);
}

// Steps after the fast paths, under the loader lock.
VexaObject* type_object_locked(VexaMemoryManager* mm, VexaType* type, VexaError* error) {
  vexa_mem_manager_lock(mm);
  auto* hit = static_cast<VexaObject*>(vexa_g_hash_table_lookup(mm->type_hash, type));
  vexa_mem_manager_unlock(mm);
  if (hit) return hit;
  VexaType* norm = normalize(type);
  if (norm != type) {
    VexaObject* obj = vexa_type_get_object_checked(norm, error);
    if (!is_ok(error)) return nullptr;
    return find_or_insert_type(mm, type, obj);
  }
  VexaObjectHandle obj = vexa_object_new_pinned_handle(vexa_defaults.runtimetype_class, error);
  if (!is_ok(error)) return nullptr;
  set_native(*obj, type);
  VexaObject* res = find_or_insert_type(mm, type, *obj);
  VexaDomain* domain = vexa_get_root_domain();
  if (res == *obj && type->type == VEXA_TYPE_VOID && !type->byref__ && domain)
    __atomic_store_n(&domain->typeof_void, res, __ATOMIC_RELEASE);
  return res;
}

// A builder link's GC handle as the class's property bag keeps it: GC
// handles fit in 32 bits.
VexaGCHandle builder_handle(uint32_t word) { return reinterpret_cast<VexaGCHandle>((uintptr_t)word); }

// Removes the entry (item, refclass) from the object table, under the lock.
// Keys come from the memory manager's pool and stay with it.
void remove_object(VexaMemoryManager* mm, void* item, void* refclass) {
  VexaReflectedEntry key{item, refclass, 0};
  vexa_mem_manager_lock(mm);
  vexa_conc_g_hash_table_remove(mm->refobject_hash, &key);
  vexa_mem_manager_unlock(mm);
}

}  // namespace

extern "C" {

void vexa_reflection_init(void) {
  vexa_counters_register("VexaClass::ref_info_handle count", VEXA_COUNTER_METADATA | VEXA_COUNTER_INT,
                         &ref_info_handle_count);
}

VexaObjectHandle vexa_assembly_get_object_handle(VexaAssembly* assembly, VexaError* error) {
  return vexa_reflection_check_or_construct(alc_mem_manager(assembly->image), true, nullptr, assembly, nullptr, error,
                                            construct_assembly);
}

VexaAssembly* vexa_assembly_from_object(VexaObject* obj) {
  return *reinterpret_cast<VexaAssembly**>(reinterpret_cast<uint8_t*>(obj) + sizeof(VexaObject));
}

VexaObject* vexa_assembly_get_object(VexaDomain*, VexaAssembly* assembly) {
  VexaObject* res;
  VEXA_ENTER_GC_UNSAFE;
  VexaError error;
  res = vexa_handle_get(vexa_assembly_get_object_handle(assembly, &error));
  vexa_error_cleanup(&error);
  VEXA_EXIT_GC_UNSAFE;
  return res;
}

VexaObject* vexa_type_get_object_checked(VexaType* type, VexaError* error) {
  error_init(error);
  vexa_assert(type);
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  VexaMemoryManager* mm = vexa_class_get_mem_manager(klass);
  // The class's own type: custom modifiers are never part of the key.
  VexaType* canonical = own_type(klass, type->byref__);
  vexa_assert(!canonical->has_cmods);
  if (canonical->type == VEXA_TYPE_VOID && !canonical->byref__) {
    VexaDomain* domain = vexa_get_root_domain();
    if (VexaObject* cached = domain ? __atomic_load_n(&domain->typeof_void, __ATOMIC_ACQUIRE) : nullptr)
      return cached;
  }
  VexaVTable* vt = nullptr;
  if (!canonical->byref__ && !(klass->image && klass->image->is_dynamic)) {
    vt = vexa_class_try_get_vtable(klass);
    if (VexaObject* cached = vt ? __atomic_load_n(&vt->type, __ATOMIC_ACQUIRE) : nullptr) {
      // Void's vtable may have been made before the root domain existed.
      VexaDomain* domain = canonical->type == VEXA_TYPE_VOID ? vexa_get_root_domain() : nullptr;
      if (domain) __atomic_store_n(&domain->typeof_void, cached, __ATOMIC_RELEASE);
      return cached;
    }
  }
  vexa_loader_lock();
  VexaObject* res = type_object_locked(mm, canonical, error);
  // A vtable made by a thread that could not make the object holds it from now on.
  if (res && vt && canonical == &klass->byval_arg) __atomic_store_n(&vt->type, res, __ATOMIC_RELEASE);
  vexa_loader_unlock();
  return res;
}

VexaObjectHandle vexa_type_get_object_handle(VexaType* type, VexaError* error) {
  VexaObject* obj = vexa_type_get_object_checked(type, error);
  return is_ok(error) ? vexa_handle_new(obj, nullptr) : nullptr;
}

VexaObject* vexa_type_get_object(VexaDomain*, VexaType* type) {
  VexaObject* res;
  VEXA_ENTER_GC_UNSAFE;
  VexaError error;
  res = vexa_type_get_object_checked(type, &error);
  vexa_error_cleanup(&error);
  VEXA_EXIT_GC_UNSAFE;
  return res;
}

VexaObjectHandle vexa_class_get_ref_info(VexaClass* klass) {
  uint32_t handle = vexa_class_get_ref_info_handle(klass);
  return handle ? vexa_gchandle_get_target_handle(builder_handle(handle)) : vexa_handle_new(nullptr, nullptr);
}

bool vexa_class_has_ref_info(VexaClass* klass) { return vexa_class_get_ref_info_handle(klass) != 0; }

VexaObject* vexa_class_get_ref_info_raw(VexaClass* klass) {
  uint32_t handle = vexa_class_get_ref_info_handle(klass);
  return handle ? vexa_gchandle_get_target_internal(builder_handle(handle)) : nullptr;
}

// The property bag keeps the first handle set; a later one is freed.
void vexa_class_set_ref_info(VexaClass* klass, VexaObjectHandle obj) {
  VexaGCHandle candidate = vexa_gchandle_new(*obj, false);
  uint32_t word = (uint32_t)reinterpret_cast<uintptr_t>(candidate);
  uint32_t in_effect = vexa_class_set_ref_info_handle(klass, word);
  __atomic_fetch_add(&ref_info_handle_count, 1, __ATOMIC_RELAXED);
  if (in_effect != word) vexa_gchandle_free(candidate);
}

void vexa_method_clear_object(VexaMethod* method) {
  vexa_assert(vexa_method_has_bit(method, VEXA_METHOD_DYNAMIC));
  VexaMemoryManager* mm = vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED)
                              ? reinterpret_cast<VexaMethodInflated*>(method)->owner
                              : vexa_class_get_mem_manager(method->klass);
  if (!mm || !mm->refobject_hash) return;
  void* signature_slot = &method->signature;
  for (VexaClass* k = method->klass; k; k = k->parent) remove_object(mm, method, k);
  remove_object(mm, signature_slot, nullptr);
  for (VexaClass* k = method->klass; k; k = k->parent) remove_object(mm, signature_slot, k);
}

}  // extern "C"
