// Trampolines from the pools of an AOT image: an entry is handed out once,
// its GOT slots are written and fenced before its code is returned, so that
// a thread calling it reads complete slots.
#include "mini/engine/aot/aot-trampolines.h"

#include "metadata/loader/domain.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-record.h"
#include "metadata/types/runtime-callbacks.h"
#include "mini/engine/aot/aot-got.h"
#include "utils/assert-text.h"
#include "utils/atomic.h"

namespace {

enum { kStaticRgctxPool = 1, kImtPool = 2, kGsharedvtArgPool = 3 };

VexaAotModule* core_module() {
  VexaAotModule* amodule = vexa_defaults.corlib ? vexa_aot_module_of_image(vexa_defaults.corlib) : nullptr;
  vexa_assert_text(amodule, "amodule");
  return amodule;
}

// The next entry of a pool with its GOT slots set to `first` (and `second`
// for pools of two slots an entry).
uint8_t* pool_entry(VexaAotModule* amodule, int kind, void* first, void* second, bool two_slots) {
  VexaAotPoolEntry entry = vexa_aot_get_numerous_trampoline(amodule, kind);
  auto** got = reinterpret_cast<void**>(amodule->jit_got);
  got[entry.got_offset] = first;
  if (two_slots) got[entry.got_offset + 1] = second;
  vexa_memory_barrier();
  return entry.code;
}

}  // namespace

extern "C" {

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
  return vexa_aot_module_static_rgctx_trampoline(core_module(), ctx, target);
}

void* vexa_aot_get_gsharedvt_arg_trampoline(void* arg, void* target) {
  return vexa_aot_module_gsharedvt_arg_trampoline(core_module(), arg, target);
}

void* vexa_aot_get_imt_trampoline(VexaVTable* vtable, VexaImtCheckItem** items, int count, void* fail_tramp) {
  return vexa_aot_module_imt_trampoline(core_module(), vtable, items, count, fail_tramp);
}
}
