// Freeing a dynamic method: its delegate-info entries, its compiled body's
// entries in the memory manager's tables and in the JIT-info table, the
// direct-jump sites inside its code, and its private code manager.
#include <vector>

#include "eglib/glib.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "metadata/types/display-names.h"
#include "metadata/loader/type-system.h"
#include "mini/base/debug-options.h"
#include "mini/engine/codegen-backend.h"
#include "mini/engine/frames/inlined-frames.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/engine/native-debugger.h"
#include "metadata/diagnostics/sequence-points.h"
#include "metadata/loader/assembly-load-context.h"
#include "mini/base/jit-info.h"
#include "utils/assert-text.h"

namespace {

// Sequence-point tables are kept in the default load context's JIT data.
void free_seq_points(VexaMethod* method) {
  VexaMemoryManager* mm = vexa_alc_get_default()->memory_manager;
  VexaJitMemoryManager* jit_mm = jit_mm_for(mm);
  vexa_mem_manager_lock(mm);
  auto* table = static_cast<VexaSeqPointInfo*>(vexaeg_g_hash_table_lookup(jit_mm->seq_points, method));
  vexaeg_g_hash_table_remove(jit_mm->seq_points, method);
  vexa_mem_manager_unlock(mm);
  if (table)
    vexa_seq_point_info_free(table);
}

// Key of the delegate-info table: class, method, virtual flag.
struct DelegatePair {
  VexaClass* klass;
  VexaMethod* method;
  intptr_t is_virtual;
};

constexpr int kNativeToManagedWrapper = 5;

// What a native caller of a collected delegate's wrapper runs instead of freed code.
void invalidated_delegate_trampoline(void* description) {
  vexaeg_g_error(
      "Unmanaged code called delegate of type %s which was already garbage collected.\n"
      "A delegate handed to native code must be kept alive by managed code for as long as native code may call it.",
      static_cast<const char*>(description));
}

}  // namespace

extern "C" void vexa_jit_free_method(VexaMethod* method) {
  vexa_assert_text(method->bits & VEXA_METHOD_DYNAMIC, "method->dynamic");
  VexaMemoryManager* mm = vexa_class_get_mem_manager(method->klass);
  VexaJitMemoryManager* jit_mm = jit_mm_for(mm);

  vexa_mem_manager_lock(mm);
  if (jit_mm->method_delegate_keys) {
    auto* keys = static_cast<GSList*>(vexaeg_g_hash_table_lookup(jit_mm->method_delegate_keys, method));
    for (GSList* l = keys; l; l = l->next) {
      auto* pair = static_cast<DelegatePair*>(l->data);
      vexa_assert_text(pair->method == method, "dpair->method == method");
      vexaeg_g_hash_table_remove(jit_mm->delegate_info_hash, pair);
    }
    vexaeg_g_slist_free(keys);
    vexaeg_g_hash_table_remove(jit_mm->method_delegate_keys, method);
  }
  auto* info = jit_mm->dynamic_code_hash
                   ? static_cast<VexaJitDynamicMethodInfo*>(vexaeg_g_hash_table_lookup(jit_mm->dynamic_code_hash, method))
                   : nullptr;
  vexa_mem_manager_unlock(mm);
  if (!info)
    return;
  vexa_lldb_remove_method(method);

  vexa_os_mutex_lock(&jit_mm->jit_code_hash_lock);
  bool removed = vexa_internal_hash_table_remove(&jit_mm->jit_code_hash, method);
  vexa_os_mutex_unlock(&jit_mm->jit_code_hash_lock);
  vexa_assert_text(removed, "removed");
  VexaJitInfo* ji = info->ji;
  ji->seq_points = nullptr;
  vexa_inlined_frames_unregister(ji);

  free_seq_points(method);
  vexa_mem_manager_lock(mm);
  vexa_conc_hashtable_remove(jit_mm->runtime_invoke_hash, method);  // frees the record
  vexaeg_g_hash_table_remove(jit_mm->dynamic_code_hash, method);
  vexaeg_g_hash_table_remove(jit_mm->jump_trampoline_hash, method);
  auto* start = static_cast<uint8_t*>(ji->code_start);
  std::vector<std::pair<void*, GSList*>> lists;
  GHashTableIter iter;
  void *key, *value;
  vexaeg_g_hash_table_iter_init(&iter, jit_mm->jump_target_hash);
  while (vexaeg_g_hash_table_iter_next(&iter, &key, &value)) {
    GSList* kept = nullptr;
    for (GSList* l = static_cast<GSList*>(value); l; l = l->next) {
      auto* site = static_cast<uint8_t*>(l->data);
      if (site < start || site >= start + ji->code_size)
        kept = vexaeg_g_slist_prepend(kept, site);
    }
    vexaeg_g_slist_free(static_cast<GSList*>(value));
    lists.emplace_back(key, vexaeg_g_slist_reverse(kept));
  }
  for (auto& [m, sites] : lists)
    vexaeg_g_hash_table_insert(jit_mm->jump_target_hash, m, sites);
  vexa_mem_manager_unlock(mm);

  if (mini_get_debug_options()->keep_delegates && vexa_method_wrapper_type(method) == kNativeToManagedWrapper) {
    // Native code may still hold the wrapper: its code stays and reports the
    // collected delegate instead of running freed memory.
    char* klass_name = vexa_type_full_name(m_class_get_byval_arg(method->klass));
    char* description = vexaeg_g_strdup_printf("%s.%s", klass_name, method->name);
    vexaeg_g_free(klass_name);
    vexa_codegen_backend()->invalidate_method(ji, invalidated_delegate_trampoline, description);
    vexa_jit_info_table_remove(ji);
  } else {
    vexa_jit_info_table_remove(ji);
    vexa_code_manager_destroy(info->code_mp);
  }
  vexaeg_g_free(info);
}
