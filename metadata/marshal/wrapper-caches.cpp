// Wrapper info, the wrapper caches of images and memory managers, the marshal
// mutex and the create-and-cache protocol.
//
// Each image and memory manager has a record of 22 tables, each created on
// first use under the marshal mutex and published after a full barrier. All
// tables are read and written only under the mutex; wrappers are built
// outside it, so two threads may build the same wrapper: the first insertion
// wins and the loser frees its copy. An image's record also holds the table
// of wrapper parameter names.
//
// A dynamic method (freed at run time) takes its cache entries and its
// parameter names with it: entries are removed by the identity of the keys
// it was cached under, never by structural equality, so that a wrapper
// another method with an equal signature uses stays cached.
#include <pthread.h>
#include <string.h>

#include <atomic>
#include <mutex>

#include "metadata/image/image.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/marshal-wrappers.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/type-identity.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "utils/assert-text.h"
#include "utils/os-mutex.h"
#include "utils/suspend-policy.h"

namespace {

// What an image keeps for the marshalling layer (behind `wrapper_caches`).
struct ImageMarshalData {
  VexaWrapperCaches caches;
  GHashTable* param_names;    // method -> array of names
  GHashTable* icall_wrappers;  // native function -> its JIT internal call's wrapper
  GHashTable* native_func_wrappers;  // {signature, native function} -> its wrapper
};

VexaOSMutex marshal_mutex;
std::atomic<bool> marshal_mutex_initialized{false};

bool is_inflated(const VexaMethod* m) { return vexa_method_has_bit(m, VEXA_METHOD_IS_INFLATED); }

// The record behind `cell`, made by `make` under the marshal mutex on first
// use and published after a full barrier.
template <typename T, typename Make>
T* publish_once(void** cell, Make make) {
  auto* slot = reinterpret_cast<std::atomic<T*>*>(cell);
  if (T* value = slot->load(std::memory_order_acquire)) return value;
  vexa_marshal_lock();
  T* value = slot->load(std::memory_order_relaxed);
  if (!value) {
    value = make();
    std::atomic_thread_fence(std::memory_order_seq_cst);
    slot->store(value, std::memory_order_release);
  }
  vexa_marshal_unlock();
  return value;
}

ImageMarshalData* image_data(VexaImage* image) {
  return publish_once<ImageMarshalData>(&image->wrapper_caches, [image] {
    return static_cast<ImageMarshalData*>(vexa_image_alloc0(image, sizeof(ImageMarshalData)));
  });
}

bool return_types_quick_equal(VexaMethodSignature* a, VexaMethodSignature* b) {
  VexaType* r1 = a->ret;
  VexaType* r2 = b->ret;
  if (r1 == r2) return true;
  bool ref1 = r1->type == VEXA_TYPE_CLASS || r1->type == VEXA_TYPE_OBJECT || r1->type == VEXA_TYPE_STRING ||
              r1->type == VEXA_TYPE_SZARRAY || r1->type == VEXA_TYPE_ARRAY;
  bool ref2 = r2->type == VEXA_TYPE_CLASS || r2->type == VEXA_TYPE_OBJECT || r2->type == VEXA_TYPE_STRING ||
              r2->type == VEXA_TYPE_SZARRAY || r2->type == VEXA_TYPE_ARRAY;
  if (ref1 && ref2 && !r1->byref__ && !r2->byref__) return true;
  return vexa_metadata_type_equal(r1, r2);
}

// Removes the entry whose stored key is `key` itself (not merely equal to it).
void remove_by_key_identity(GHashTable* table, const void* lookup_key, const void* stored_key) {
  void* orig_key = nullptr;
  void* value = nullptr;
  if (vexaeg_g_hash_table_lookup_extended(table, lookup_key, &orig_key, &value) && orig_key == stored_key)
    vexaeg_g_hash_table_remove(table, lookup_key);
}

}  // namespace

extern "C" {

uint32_t wrapper_cache_method_key_hash(const void* key) {
  auto* k = static_cast<const VexaWrapperMethodKey*>(key);
  return vexa_aligned_addr_hash(k->method) ^ ((k->virtual_ ? 1 : 0) << 17) ^ ((k->need_direct_wrapper ? 1 : 0) * 0x880000u);
}

bool wrapper_cache_method_key_equal(const void* a, const void* b) {
  auto* k1 = static_cast<const VexaWrapperMethodKey*>(a);
  auto* k2 = static_cast<const VexaWrapperMethodKey*>(b);
  return k1->method == k2->method && k1->virtual_ == k2->virtual_ && k1->need_direct_wrapper == k2->need_direct_wrapper;
}

uint32_t wrapper_cache_signature_key_hash(const void* key) {
  auto* k = static_cast<const VexaWrapperSignatureKey*>(key);
  return vexa_signature_hash(k->signature) ^ (k->valuetype ? 0x440000u : 0) ^
         (k->receiver ? vexa_aligned_addr_hash(k->receiver) : 0);
}

bool wrapper_cache_signature_key_equal(const void* a, const void* b) {
  auto* k1 = static_cast<const VexaWrapperSignatureKey*>(a);
  auto* k2 = static_cast<const VexaWrapperSignatureKey*>(b);
  if (k1->valuetype != k2->valuetype || k1->receiver != k2->receiver) return false;
  return return_types_quick_equal(k1->signature, k2->signature) &&
         vexa_metadata_signature_equal(k1->signature, k2->signature);
}

bool runtime_invoke_signature_equal(const void* a, const void* b) {
  auto* s1 = static_cast<VexaMethodSignature*>(const_cast<void*>(a));
  auto* s2 = static_cast<VexaMethodSignature*>(const_cast<void*>(b));
  return return_types_quick_equal(s1, s2) && vexa_metadata_signature_equal(s1, s2);
}

void vexa_marshal_mutex_init(void) {
  static std::once_flag once;
  std::call_once(once, [] {
    vexa_os_mutex_init_recursive(&marshal_mutex);
    marshal_mutex_initialized.store(true, std::memory_order_release);
  });
}

void vexa_marshal_lock(void) {
  // Programs that never run the marshalling start-up (tools, most tests)
  // still build wrappers; the first lock creates the mutex, once even when
  // threads race to it.
  if (!marshal_mutex_initialized.load(std::memory_order_acquire)) vexa_marshal_mutex_init();
  if (vexa_os_mutex_trylock(&marshal_mutex) == 0) return;
  VexaStackData stackdata = {&stackdata, "vexa_coop_mutex_lock"};
  void* cookie = vexa_threads_enter_gc_safe_region_internal(&stackdata);
  vexa_os_mutex_lock(&marshal_mutex);
  vexa_threads_exit_gc_safe_region_internal(cookie, &stackdata);
}

void vexa_marshal_unlock(void) { vexa_os_mutex_unlock(&marshal_mutex); }

VexaWrapperCaches* vexa_image_get_wrapper_caches(VexaImage* image) { return &image_data(image)->caches; }

GHashTable* vexa_image_get_icall_wrapper_cache(VexaImage* image) {
  return publish_once<GHashTable>(reinterpret_cast<void**>(&image_data(image)->icall_wrappers),
                                  [] { return vexaeg_g_hash_table_new(vexa_aligned_addr_hash, vexaeg_g_direct_equal); });
}

GHashTable* vexa_image_get_native_func_wrapper_cache(VexaImage* image, GHashFunc hash, GEqualFunc equal) {
  return publish_once<GHashTable>(reinterpret_cast<void**>(&image_data(image)->native_func_wrappers),
                                  [hash, equal] { return vexaeg_g_hash_table_new(hash, equal); });
}

VexaWrapperCaches* vexa_mem_manager_get_wrapper_caches(VexaMemoryManager* mem_manager) {
  return publish_once<VexaWrapperCaches>(&mem_manager->wrapper_caches, [mem_manager] {
    return static_cast<VexaWrapperCaches*>(vexa_mem_manager_alloc0(mem_manager, sizeof(VexaWrapperCaches)));
  });
}

VexaWrapperCaches* vexa_method_get_wrapper_cache(VexaMethod* method) {
  if (is_inflated(method))
    return vexa_mem_manager_get_wrapper_caches(reinterpret_cast<VexaMethodInflated*>(method)->owner);
  return vexa_image_get_wrapper_caches(method->klass->image);
}

GHashTable* vexa_wrapper_cache_get_table(VexaWrapperCaches* caches, int slot, GHashFunc hash, GEqualFunc equal) {
  return publish_once<GHashTable>(reinterpret_cast<void**>(&caches->tables[slot]),
                                  [hash, equal] { return vexaeg_g_hash_table_new(hash, equal); });
}

void vexa_wrapper_caches_free(VexaWrapperCaches* caches) {
  for (int i = 0; i < VEXA_WRAPPER_CACHE_NUM; i++) {
    if (i == VEXA_WRAPPER_CACHE_RUNTIME_INVOKE_SIGNATURE || !caches->tables[i]) continue;
    vexaeg_g_hash_table_destroy(caches->tables[i]);
    caches->tables[i] = nullptr;
  }
}

void vexa_marshal_set_wrapper_info(VexaMethod* method, VexaWrapperInfo* info) {
  if (!method) return;
  int kind = vexa_method_wrapper_type(method);
  if (kind == VEXA_WRAPPER_NONE || kind == VEXA_WRAPPER_DYNAMIC_METHOD) return;
  void** data = reinterpret_cast<VexaMethodWrapper*>(method)->method_data;
  vexa_assert_text(data && (uintptr_t)data[0] >= 1, "method_data");
  data[1] = info;
}

VexaWrapperInfo* vexa_marshal_get_wrapper_info(VexaMethod* wrapper) {
  vexa_assert_text(vexa_method_wrapper_type(wrapper) != VEXA_WRAPPER_NONE, "wrapper->wrapper_type");
  return static_cast<VexaWrapperInfo*>(vexa_method_get_wrapper_data(wrapper, 1));
}

VexaWrapperInfo* vexa_wrapper_info_create(VexaMethodBuilder* mb, int subtype) {
  auto* info = static_cast<VexaWrapperInfo*>(vexa_image_alloc0(mb->method->klass->image, sizeof(VexaWrapperInfo)));
  info->subtype = subtype;
  return info;
}

VexaMethod* vexa_mb_create(VexaMethodBuilder* mb, VexaMethodSignature* sig, int max_stack, VexaWrapperInfo* info) {
  VexaMethod* m = vexa_mb_create_method(mb, sig, max_stack);
  vexa_marshal_set_wrapper_info(m, info);
  return m;
}

VexaMethod* vexa_mb_create_and_cache_full(GHashTable* cache, void* key, VexaMethodBuilder* mb,
                                          VexaMethodSignature* sig, int max_stack, VexaWrapperInfo* info,
                                          bool* out_found) {
  if (out_found) *out_found = false;
  vexa_marshal_lock();
  auto* res = static_cast<VexaMethod*>(vexaeg_g_hash_table_lookup(cache, key));
  vexa_marshal_unlock();
  if (res) {
    if (out_found) *out_found = true;
    return res;
  }

  VexaMethod* newm = vexa_mb_create_method(mb, sig, max_stack);

  vexa_marshal_lock();
  res = static_cast<VexaMethod*>(vexaeg_g_hash_table_lookup(cache, key));
  if (res) {
    if (out_found) *out_found = true;
    vexa_marshal_unlock();
    vexa_free_method(newm);
    return res;
  }
  vexaeg_g_hash_table_insert(cache, key, newm);
  vexa_marshal_set_wrapper_info(newm, info);
  vexa_marshal_unlock();
  return newm;
}

VexaMethod* cache_generic_delegate_wrapper(GHashTable* cache, void* instance_key, VexaMethod* def_wrapper,
                                           VexaGenericContext* context) {
  VexaError error;
  VexaMethod* inflated = vexa_class_inflate_generic_method_checked(def_wrapper, context, &error);
  vexa_assert_text(is_ok(&error), "is_ok (error)");
  std::atomic_thread_fence(std::memory_order_seq_cst);
  vexa_marshal_lock();
  auto* res = static_cast<VexaMethod*>(vexaeg_g_hash_table_lookup(cache, instance_key));
  if (!res) {
    vexaeg_g_hash_table_insert(cache, instance_key, inflated);
    res = inflated;
  }
  vexa_marshal_unlock();
  return res;
}

VexaMethod* check_generic_delegate_wrapper_cache(GHashTable* cache, void* instance_key, void* def_key,
                                                 VexaGenericContext* context) {
  vexa_marshal_lock();
  auto* res = static_cast<VexaMethod*>(vexaeg_g_hash_table_lookup(cache, instance_key));
  auto* def = res ? nullptr : static_cast<VexaMethod*>(vexaeg_g_hash_table_lookup(cache, def_key));
  vexa_marshal_unlock();
  if (res || !def) return res;
  return cache_generic_delegate_wrapper(cache, instance_key, def, context);
}

VexaMethod* vexa_marshal_method_from_wrapper(VexaMethod* wrapper) {
  int kind = vexa_method_wrapper_type(wrapper);
  if (kind == VEXA_WRAPPER_NONE || kind == VEXA_WRAPPER_DYNAMIC_METHOD) return wrapper;
  VexaWrapperInfo* info = vexa_marshal_get_wrapper_info(wrapper);
  switch (kind) {
    case VEXA_WRAPPER_DELEGATE_INVOKE: return info ? info->d.method.method : nullptr;
    case VEXA_WRAPPER_RUNTIME_INVOKE:
      if (info && (info->subtype == WRAPPER_SUBTYPE_RUNTIME_INVOKE_DIRECT ||
                   info->subtype == WRAPPER_SUBTYPE_RUNTIME_INVOKE_VIRTUAL))
        return info->d.runtime_invoke.method;
      return nullptr;
    case VEXA_WRAPPER_MANAGED_TO_NATIVE:
      if (info && (info->subtype == WRAPPER_SUBTYPE_NONE || info->subtype == WRAPPER_SUBTYPE_NATIVE_FUNC_AOT ||
                   info->subtype == WRAPPER_SUBTYPE_PINVOKE))
        return info->d.method.method;
      return nullptr;
    case VEXA_WRAPPER_NATIVE_TO_MANAGED: return info ? info->d.native_to_managed.method : nullptr;
    case VEXA_WRAPPER_SYNCHRONIZED: {
      // A generic instance's wrapper is the definition's, inflated: so is its method.
      if (!info) return nullptr;
      VexaMethod* m = info->d.method.method;
      if (!vexa_method_has_bit(wrapper, VEXA_METHOD_IS_INFLATED)) return m;
      VexaError error;
      VexaMethod* inflated = vexa_class_inflate_generic_method_checked(m, vexa_method_get_context(wrapper), &error);
      vexa_assert_text(is_ok(&error), "is_ok (error)");
      return inflated;
    }
    case VEXA_WRAPPER_UNBOX: return info ? info->d.method.method : nullptr;
    default: return nullptr;
  }
}

char* vexa_signature_to_name(VexaMethodSignature* sig, const char* prefix) {
  GString* res = vexaeg_g_string_new("");
  if (prefix) {
    vexaeg_g_string_append(res, prefix);
    vexaeg_g_string_append_c(res, '_');
  }
  vexa_type_get_desc(res, sig->ret, 0);
  if (sig->hasthis) vexaeg_g_string_append(res, "__this__");
  for (uint16_t i = 0; i < sig->param_count; i++) {
    vexaeg_g_string_append_c(res, '_');
    vexa_type_get_desc(res, sig->params[i], 0);
  }
  return vexaeg_g_string_free(res, false);
}

VexaClass* vexa_marshal_get_target_class(VexaImage* image) {
  VexaError error;
  error_init(&error);
  VexaClass* klass = vexa_class_get_checked(image, 0x02000001, &error);
  vexa_assert_text(is_ok(&error), "is_ok (error)");
  vexa_assert_text(klass != nullptr, "klass");
  return klass;
}

VexaMemoryManager* vexa_marshal_method_get_mem_manager(VexaMethod* method) {
  if (is_inflated(method)) return reinterpret_cast<VexaMethodInflated*>(method)->owner;
  if (vexa_method_wrapper_type(method) != VEXA_WRAPPER_NONE) {
    if (VexaMemoryManager* mm = reinterpret_cast<VexaMethodWrapper*>(method)->mem_manager) return mm;
  }
  VexaClass* klass = method->klass;
  for (;;) {
    uint8_t kind = m_class_get_class_kind(klass);
    if (kind == VEXA_CLASS_GINST) return vexa_class_get_generic_class(klass)->owner;
    if (kind != VEXA_CLASS_ARRAY && kind != VEXA_CLASS_POINTER) break;
    klass = klass->element_class;
  }
  VexaAssemblyLoadContext* alc = klass->image->alc ? klass->image->alc : vexa_alc_get_default();
  return alc->memory_manager;
}

void vexa_marshal_set_param_names(VexaImage* image, VexaMethod* method, const char** names) {
  ImageMarshalData* data = image_data(image);
  vexa_image_lock(image);
  if (!data->param_names) data->param_names = vexaeg_g_hash_table_new(vexaeg_g_direct_hash, vexaeg_g_direct_equal);
  vexaeg_g_hash_table_replace(data->param_names, method, names);
  vexa_image_unlock(image);
}

const char** vexa_marshal_get_param_names(VexaImage* image, VexaMethod* method) {
  ImageMarshalData* data = image_data(image);
  vexa_image_lock(image);
  auto** names = data->param_names ? static_cast<const char**>(vexaeg_g_hash_table_lookup(data->param_names, method))
                                   : nullptr;
  vexa_image_unlock(image);
  return names;
}

void vexa_marshal_free_dynamic_wrappers(VexaMethod* method) {
  if (!method) return;
  vexa_assert_text(vexa_method_has_bit(method, VEXA_METHOD_DYNAMIC), "method_is_dynamic (method)");
  VexaImage* image = method->klass->image;
  ImageMarshalData* data = image_data(image);

  // Its parameter names go with it: a later method at the same address must not find them.
  vexa_image_lock(image);
  if (data->param_names) {
    auto** names = static_cast<const char**>(vexaeg_g_hash_table_lookup(data->param_names, method));
    if (names && vexaeg_g_hash_table_remove(data->param_names, method)) {
      VexaMethodSignature* sig = method->signature.load(std::memory_order_relaxed);
      for (uint16_t i = 0; sig && i < sig->param_count; i++) vexaeg_g_free(const_cast<char*>(names[i]));
      vexaeg_g_free(names);
    }
  }
  vexa_image_unlock(image);

  // Entries whose key is the method (slot 8) or whose value is a wrapper
  // cached for it (slot 7, keyed by its signature), in the image's record and
  // in its memory manager's.
  VexaWrapperCaches* records[2] = {&data->caches, nullptr};
  if (auto* w = reinterpret_cast<VexaMethodWrapper*>(method); w->mem_manager && w->mem_manager->wrapper_caches)
    records[1] = static_cast<VexaWrapperCaches*>(w->mem_manager->wrapper_caches);
  vexa_marshal_lock();
  for (VexaWrapperCaches* caches : records) {
    if (!caches) continue;
    if (GHashTable* table = caches->tables[VEXA_WRAPPER_CACHE_RUNTIME_INVOKE_METHOD]) {
      for (int flags = 0; flags < 4; flags++) {
        VexaWrapperMethodKey key = {method, flags & 1, (flags >> 1) & 1};
        void* stored = nullptr;
        void* value = nullptr;
        if (!vexaeg_g_hash_table_lookup_extended(table, &key, &stored, &value)) continue;
        vexaeg_g_hash_table_remove(table, &key);
        vexaeg_g_free(stored);  // method keys are allocated on the heap per entry
      }
    }
    if (GHashTable* table = caches->tables[VEXA_WRAPPER_CACHE_DELEGATE_INVOKE_BOUND]) {
      VexaMethodSignature* sig = method->signature.load(std::memory_order_relaxed);
      // Only the entry stored under this method's own signature record: an
      // equal signature of another method keeps its wrapper.
      if (sig) remove_by_key_identity(table, sig, sig);
    }
  }
  vexa_marshal_unlock();
}

}  // extern "C"
