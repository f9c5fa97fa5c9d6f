// GOT and PLT initialisation of AOT images and the trampoline pools.
#include "mini/engine/aot/aot-got.h"

#include <string.h>
#include <sys/mman.h>

#include "eglib/glib.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/loader-lock.h"
#include "mini/amd64/trampolines.h"
#include "mini/engine/aot/aot-decode.h"
#include "mini/engine/aot/aot-loader.h"
#include "mini/engine/seams/patch-targets.h"
#include "mini/engine/seams/trampoline-creation.h"
#include "mini/engine/seams/trampolines.h"
#include "utils/assert-text.h"
#include "utils/atomic.h"
#include "utils/counters.h"
#include "utils/valloc.h"

namespace {

bool make_unreadable;
int64_t n_pagefaults;

struct LoaderLockScope {
  LoaderLockScope() { vexa_loader_lock(); }
  ~LoaderLockScope() { vexa_loader_unlock(); }
};

// A GOT slot's current value (the JIT GOT, or the module's copy of the
// shared slots for the LLVM GOT).
void* got_slot(VexaAotModule* amodule, bool llvm, uint32_t slot) {
  if (llvm) return slot < amodule->info.llvm_got_size ? amodule->llvm_got[slot] : nullptr;
  return amodule->jit_got ? reinterpret_cast<void**>(amodule->jit_got)[slot] : nullptr;
}

}  // namespace

extern "C" {

VexaJumpInfo* decode_patches(VexaAotModule* amodule, VexaMemPool* mp, int n_patches, bool llvm,
                             const uint32_t* got_offsets, VexaError* error) {
  const VexaAotRegion* table =
      &amodule->tables[llvm ? VEXA_AOT_TABLE_LLVM_GOT_INFO_OFFSETS : VEXA_AOT_TABLE_GOT_INFO_OFFSETS];
  auto* patches =
      static_cast<VexaJumpInfo*>(vexa_mempool_alloc0(mp, sizeof(VexaJumpInfo) * (n_patches ? n_patches : 1)));
  for (int i = 0; i < n_patches; ++i) {
    VexaJumpInfo* ji = &patches[i];
    uint32_t offset;
    if (!vexa_aot_offset_table_lookup(table, got_offsets[i], &offset) ||
        offset >= (size_t)(amodule->tables[VEXA_AOT_TABLE_BLOB].end - amodule->blob)) {
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "AOT image '%s' is damaged: GOT slot %u has no patch",
                           amodule->aot_name, got_offsets[i]);
      return nullptr;
    }
    const uint8_t* p = amodule->blob + offset;
    int32_t kind;
    if (!vexa_aot_decode_value(p, amodule->tables[VEXA_AOT_TABLE_BLOB].end, &kind, &p)) {
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "AOT image '%s' is damaged: GOT slot %u has no patch",
                           amodule->aot_name, got_offsets[i]);
      return nullptr;
    }
    ji->type = kind;
    if (got_slot(amodule, llvm, got_offsets[i]) && kind != VEXA_PATCH_INFO_SFLDA) {
      ji->type = VEXA_PATCH_INFO_NONE;
      continue;
    }
    if (!decode_patch(amodule, mp, ji, p, &p, error)) return nullptr;
  }
  return patches;
}

void init_amodule_got(VexaAotModule* amodule, bool preinit) {
  if (amodule->got_initialized.load(std::memory_order_acquire) == 2) return;
  LoaderLockScope lock;
  if (amodule->got_initialized.load(std::memory_order_relaxed) != 0) return;
  if (!preinit) amodule->got_initialized.store(1, std::memory_order_relaxed);
  const uint32_t n = amodule->info.nshared_got_entries;
  VexaMemPool* mp = vexa_mempool_new();
  uint32_t* slots = static_cast<uint32_t*>(vexa_mempool_alloc0(mp, sizeof(uint32_t) * (n ? n : 1)));
  for (uint32_t i = 0; i < n; ++i) slots[i] = i;
  VexaError error;
  error_init(&error);
  VexaJumpInfo* patches = decode_patches(amodule, mp, (int)n, false, slots, &error);
  vexa_assert_text(patches, "patches");
  for (uint32_t i = 0; i < n; ++i) {
    VexaJumpInfo* ji = &patches[i];
    if (amodule->shared_got[i]) continue;
    if (preinit) {
      if (ji->type == VEXA_PATCH_INFO_AOT_MODULE) amodule->shared_got[i] = amodule;
      continue;
    }
    switch (ji->type) {
      case VEXA_PATCH_INFO_AOT_MODULE:
        amodule->shared_got[i] = amodule;
        break;
      case VEXA_PATCH_INFO_IMAGE:
        amodule->shared_got[i] = amodule->assembly->image;
        break;
      case VEXA_PATCH_INFO_VANDILET_GOT_ADDR:
        amodule->shared_got[i] = amodule->jit_got;
        break;
      case VEXA_PATCH_INFO_NONE:
        break;
      default: {
        void* target = vexa_resolve_patch_target(nullptr, nullptr, ji, 0, &error);
        vexa_assert_text(is_ok(&error), "is_ok (error)");
        amodule->shared_got[i] = target;
        break;
      }
    }
  }
  if (amodule->jit_got)
    for (uint32_t i = 0; i < n; ++i)
      if (amodule->shared_got[i]) reinterpret_cast<void**>(amodule->jit_got)[i] = amodule->shared_got[i];
  vexa_mempool_destroy(mp);
  if (!preinit) {
    vexa_memory_barrier();
    amodule->got_initialized.store(2, std::memory_order_release);
  }
}

void init_plt(VexaAotModule* amodule) {
  if (amodule->plt_inited.load(std::memory_order_acquire)) return;
  if (amodule->info.plt_size <= 1 || !amodule->jit_got) {
    amodule->plt_inited.store(1, std::memory_order_release);
    return;
  }
  uint32_t len = 0;
  void* tramp = vexa_create_specific_trampoline(vexa_alc_get_default()->memory_manager, amodule,
                                                VEXA_TRAMPOLINE_TYPE_AOT_PLT, &len);
  vexa_os_mutex_lock(&amodule->mutex);
  if (!amodule->plt_inited.load(std::memory_order_relaxed)) {
    auto** got = reinterpret_cast<void**>(amodule->jit_got);
    for (uint32_t i = 1; i < amodule->info.plt_size; ++i) got[amodule->info.plt_got_offset_base + i] = tramp;
    vexa_memory_barrier();
    amodule->plt_inited.store(1, std::memory_order_release);
  }
  vexa_os_mutex_unlock(&amodule->mutex);
}

uint8_t* vexa_aot_get_plt_entry(uint64_t*, uint8_t* code) {
  if (!vexa_aot_have_modules() || code < vexa_aot_code_low_addr || code > vexa_aot_code_high_addr) return nullptr;
  int count = 0;
  VexaAotModule** modules = vexa_aot_modules_snapshot(&count);
  VexaAotModule* amodule = nullptr;
  for (int i = 0; i < count && !amodule; ++i)
    // The call that returns to `code` lies wholly inside the module's code.
    if (code >= modules[i]->jit_code_start + 5 && code <= modules[i]->jit_code_end) amodule = modules[i];
  vexaeg_g_free(modules);
  if (!amodule) return nullptr;
  auto* target = static_cast<uint8_t*>(vexa_arch_get_call_target(code));
  if (target >= amodule->plt && target < amodule->plt_end) return target;
  return nullptr;
}

VexaAotPoolEntry vexa_aot_get_numerous_trampoline(VexaAotModule* amodule, int kind) {
  static const uint32_t slots_per_entry[VEXA_AOT_TRAMP_NUM] = {2, 2, 1, 2, 0, 1};
  vexa_aot_lock();
  const uint32_t index = amodule->trampoline_index[kind];
  if (index >= amodule->info.num_trampolines[kind]) {
    const char* name = amodule->assembly && amodule->assembly->image ? amodule->assembly->image->name : nullptr;
    vexaeg_assertion_message("Ran out of trampolines of type %d in '%s' (limit %d)\n", kind,
                             name ? name : "System.Private.CoreLib", (int)amodule->info.num_trampolines[kind]);
  }
  amodule->trampoline_index[kind] = index + 1;
  vexa_aot_unlock();
  VexaAotPoolEntry entry;
  entry.code = amodule->trampolines[kind] + (size_t)index * amodule->info.trampoline_size[kind];
  entry.got_offset = amodule->info.trampoline_got_offset_base[kind] + index * slots_per_entry[kind];
  entry.size = amodule->info.trampoline_size[kind];
  return entry;
}

void vexa_aot_set_make_unreadable(bool unreadable) {
  make_unreadable = unreadable;
  if (unreadable) vexa_counters_register("AOT: pagefaults", VEXA_COUNTER_JIT | VEXA_COUNTER_INT, &n_pagefaults);
}

bool vexa_aot_is_pagefault(void* ptr) {
  if (!make_unreadable) return false;
  int count = 0;
  VexaAotModule** modules = vexa_aot_modules_snapshot(&count);
  bool res = false;
  for (int i = 0; i < count && !res; ++i) res = ptr >= (void*)modules[i]->mem_begin && ptr < (void*)modules[i]->mem_end;
  vexaeg_g_free(modules);
  return res;
}

void vexa_aot_handle_pagefault(void* ptr) {
  vexa_aot_lock();
  const uintptr_t page = (uintptr_t)vexa_pagesize();
  void* start = reinterpret_cast<void*>((uintptr_t)ptr & ~(page - 1));
  int res = vexa_mprotect(start, page, VEXA_MMAP_READ | VEXA_MMAP_WRITE | VEXA_MMAP_EXEC);
  vexa_assert_text(res == 0, "res == 0");
  ++n_pagefaults;
  vexa_aot_unlock();
}
}
