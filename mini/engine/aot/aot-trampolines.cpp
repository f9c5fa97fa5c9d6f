// Trampolines from the pools of an AOT image: an entry is handed out once,
// its GOT slots are written and fenced before its code is returned, so that
// a thread calling it reads complete slots.
#include "mini/engine/aot/aot-trampolines.h"

#include <string.h>

#include <mutex>

#include "metadata/loader/domain.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "metadata/types/runtime-callbacks.h"
#include "mini/base/ee-callbacks.h"
#include "mini/engine/aot/aot-functions.h"
#include "mini/engine/aot/aot-got.h"
#include "mini/engine/aot/aot-loader.h"
#include "mini/engine/aot/aot-methods.h"
#include "mini/engine/aot/aot-placeholders.h"
#include "mini/engine/gshare/generic-sharing.h"
#include "mini/engine/seams/code-memory.h"
#include "mini/engine/seams/trampolines.h"
#include "utils/assert-text.h"
#include "utils/atomic.h"
#include "utils/counters.h"

namespace {

enum { kSpecificPool = 0, kStaticRgctxPool = 1, kImtPool = 2, kGsharedvtArgPool = 3, kUnboxPool = 5 };
constexpr uint32_t kNoIndex = 0xffffff;
constexpr int kShareModeNone = 0;
constexpr int kShareModeGsharedvt = 1;
int32_t specific_trampolines;  // the "Specific trampolines" counter

// The next entry of a pool with its GOT slots set to `first` (and `second`
// for pools of two slots an entry).
uint8_t* pool_entry(VexaAotModule* amodule, int kind, void* first, void* second, bool two_slots) {
  VexaAotPoolEntry entry = get_numerous_trampoline(amodule, kind);
  auto** got = reinterpret_cast<void**>(amodule->jit_got);
  got[entry.got_offset] = first;
  if (two_slots) got[entry.got_offset + 1] = second;
  vexa_memory_barrier();
  return entry.code;
}

// Position of `index` in the module's sorted table of method indexes with
// an unbox trampoline, or -1.
int64_t unbox_position(VexaAotModule* amodule, uint32_t index) {
  if (!amodule->unbox_trampolines) return -1;
  int64_t lo = 0, hi = (amodule->unbox_trampolines_end - amodule->unbox_trampolines) / 4;
  while (lo < hi) {
    const int64_t mid = lo + (hi - lo) / 2;
    uint32_t v;
    memcpy(&v, amodule->unbox_trampolines + 4 * mid, 4);
    if (v == index) return mid;
    if (v < index) lo = mid + 1;
    else hi = mid;
  }
  return -1;
}

// The code of unbox trampoline `pos`: an address, or the target of a
// 5-byte call; null when it lies outside the module's code.
uint8_t* unbox_code(VexaAotModule* amodule, int64_t pos) {
  uint8_t* code;
  if (amodule->info.flags & VEXA_AOT_FILE_FLAG_CODE_EXEC_ONLY) {
    memcpy(&code, amodule->unbox_trampoline_addresses + 8 * pos, 8);
  } else {
    const uint8_t* call = amodule->unbox_trampoline_addresses + 5 * pos;
    int32_t disp;
    memcpy(&disp, call + 1, 4);
    code = call[0] == 0xe8 ? const_cast<uint8_t*>(call) + 5 + disp : nullptr;
  }
  return code >= amodule->jit_code_start && code < amodule->jit_code_end ? code : nullptr;
}

// The image's unbox trampoline of method `index`, with its descriptor
// registered; null when the image has none or no descriptor record for them.
void* image_unbox_trampoline(VexaAotModule* amodule, VexaMethod* method, uint32_t index) {
  const int64_t pos = unbox_position(amodule, index);
  if (pos < 0) return nullptr;
  vexa_assert_text(!(amodule->info.flags & VEXA_AOT_FILE_FLAG_LLVM_ONLY),
                   "!(amodule->info.flags & VEXA_AOT_FILE_FLAG_LLVM_ONLY)");
  uint8_t* code = unbox_code(amodule, pos);
  auto* record = static_cast<const uint32_t*>(find_symbol(amodule->sofile, amodule->globals, "unbox_trampoline_p"));
  if (!code || !record) return nullptr;
  uint32_t unwind_offset, code_size;
  memcpy(&unwind_offset, record, 4);
  memcpy(&code_size, record + 1, 4);
  VexaTrampInfo* info = vexa_tramp_info_create("unbox_trampoline", code, code_size, nullptr, nullptr);
  info->method = method;
  info->uw_info = const_cast<uint8_t*>(vexa_aot_unwind_bytes(amodule, unwind_offset, &info->uw_info_len));
  vexa_aot_tramp_info_register(info, nullptr);
  return code;
}

// The index of an instance compiled for itself, by its hash; else of its
// shared form (partly shared, then gsharedvt) when it has one.
uint32_t unshared_instance_index(VexaMethod* method, VexaAotModule** amodule) {
  uint32_t index = vexa_aot_find_method_and_module(method, amodule);
  const struct {
    bool gsharedvt;
    int mode;
  } forms[] = {{false, kShareModeNone}, {true, kShareModeGsharedvt}};
  for (const auto& form : forms) {
    if (index != kNoIndex || !vexa_method_is_generic_sharable_full(method, 0, 1, form.gsharedvt)) continue;
    VexaError error;
    error_init(&error);
    if (VexaMethod* shared = mini_get_shared_method_full(method, form.mode, &error))
      index = vexa_aot_find_method_and_module(shared, amodule);
    vexa_error_cleanup(&error);
  }
  return index;
}

}  // namespace

extern "C" {

void* vexa_aot_module_specific_trampoline(VexaAotModule* amodule, void* arg, int tramp_type, uint32_t* code_len,
                                          VexaError* error) {
  if (tramp_type < 0 || tramp_type >= VEXA_AOT_GENERIC_TRAMP_NUM) {
    vexa_error_set_argument_format(error, "tramp_type", "no trampoline type %d", tramp_type);
    return nullptr;
  }
  static std::once_flag counter_once;
  std::call_once(counter_once, [] {
    vexa_counters_register("Specific trampolines", VEXA_COUNTER_JIT | VEXA_COUNTER_INT, &specific_trampolines);
  });
  __atomic_fetch_add(&specific_trampolines, 1, __ATOMIC_RELAXED);
  void* generic = amodule->generic_trampolines[tramp_type].load(std::memory_order_acquire);
  if (!generic) {
    VexaTrampInfo* info = nullptr;
    generic = load_function_full(amodule, vexa_get_generic_trampoline_name(tramp_type), &info, error);
    if (!generic) return nullptr;
    void* expected = nullptr;
    // The first thread to load it registers its descriptor; the code is the same for all.
    if (amodule->generic_trampolines[tramp_type].compare_exchange_strong(expected, generic) && info)
      vexa_aot_tramp_info_register(info, nullptr);
    else if (info)
      vexa_tramp_info_free(info);
  }
  if (code_len) *code_len = amodule->info.trampoline_size[kSpecificPool];
  return pool_entry(amodule, kSpecificPool, generic, arg, true);
}

void* vexa_aot_create_specific_trampoline(void* arg, int tramp_type, uint32_t* code_len) {
  if (vexa_aot_llvm_only()) {
    if (code_len) *code_len = 1;
    return reinterpret_cast<void*>(&no_specific_trampoline);
  }
  VexaError error;
  error_init(&error);
  void* tramp = vexa_aot_module_specific_trampoline(vexa_aot_core_module(), arg, tramp_type, code_len, &error);
  if (!tramp) vexaeg_assertion_message("%s\n", vexa_error_get_message(&error));
  vexa_error_cleanup(&error);
  return tramp;
}

void* vexa_aot_module_static_rgctx_trampoline(VexaAotModule* amodule, void* ctx, void* target) {
  return vexa_create_ftnptr(pool_entry(amodule, kStaticRgctxPool, ctx, target, true));
}

void* vexa_aot_module_gsharedvt_arg_trampoline(VexaAotModule* amodule, void* arg, void* target) {
  return vexa_create_ftnptr(pool_entry(amodule, kGsharedvtArgPool, arg, target, true));
}

void* vexa_aot_module_imt_trampoline(VexaAotModule* amodule, VexaVTable* vtable, VexaImtCheckItem** items, int count,
                                     void* fail_tramp) {
  VexaMemoryManager* mm = vexa_class_get_mem_manager(vtable->klass);
  uint32_t equals = 0;
  for (int i = 0; i < count; ++i)
    if (items[i]->is_equals) ++equals;
  auto* table = static_cast<void**>(vexa_mem_manager_alloc0(mm, 16 * (equals + 1)));
  uint32_t at = 0;
  for (int i = 0; i < count; ++i) {
    VexaImtCheckItem* item = items[i];
    if (!item->is_equals) continue;
    vexa_assert_text(item->key, "item->key");
    table[2 * at] = item->key;
    if (item->has_target_code) {
      // A cell of its own holds code that is in no vtable slot.
      auto** cell = static_cast<void**>(vexa_mem_manager_alloc0(mm, sizeof(void*)));
      *cell = item->value.target_code;
      table[2 * at + 1] = cell;
    } else {
      table[2 * at + 1] = &vtable->vtable[item->value.vtable_slot];
    }
    ++at;
  }
  table[2 * at] = nullptr;
  table[2 * at + 1] = fail_tramp;
  return pool_entry(amodule, kImtPool, table, nullptr, false);
}

void* vexa_aot_get_static_rgctx_trampoline(void* ctx, void* target) {
  return vexa_aot_module_static_rgctx_trampoline(vexa_aot_core_module(), ctx, target);
}

void* vexa_aot_get_gsharedvt_arg_trampoline(void* arg, void* target) {
  return vexa_aot_module_gsharedvt_arg_trampoline(vexa_aot_core_module(), arg, target);
}

void* vexa_aot_get_imt_trampoline(VexaVTable* vtable, VexaImtCheckItem** items, int count, void* fail_tramp) {
  if (vexa_aot_llvm_only()) return reinterpret_cast<void*>(&no_imt_trampoline);
  return vexa_aot_module_imt_trampoline(vexa_aot_core_module(), vtable, items, count, fail_tramp);
}

void* vexa_aot_get_unbox_trampoline(VexaMethod* method, void* target) {
  VexaAotModule* amodule = nullptr;
  uint32_t index = kNoIndex;
  if (vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED) && !vexa_method_is_generic_sharable_full(method, 0, 0, 0)) {
    index = unshared_instance_index(method, &amodule);
  } else if ((amodule = vexa_aot_module_of_image(method->klass->image)) && method->token) {
    // Shared code is compiled for the definition, whose token an instance keeps.
    index = (method->token & 0xffffff) - 1;
  }
  if (!amodule || index == kNoIndex) {
    // Only the interpreter's entries reach here without image code.
    vexa_assert_text(vexa_use_interpreter, "vexa_use_interpreter");
    return vexa_create_ftnptr(pool_entry(vexa_aot_core_module(), kUnboxPool, target, nullptr, false));
  }
  vexa_os_mutex_lock(&amodule->mutex);
  void* code = vexaeg_g_hash_table_lookup(amodule->unbox_cache, method);
  if (!code && (code = image_unbox_trampoline(amodule, method, index)))
    vexaeg_g_hash_table_insert(amodule->unbox_cache, method, code);
  vexa_os_mutex_unlock(&amodule->mutex);
  return code ? vexa_create_ftnptr(code) : nullptr;
}
}
