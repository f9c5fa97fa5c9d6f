// GOT and PLT initialisation of AOT images and the trampoline pools.
#include "mini/engine/aot/aot-got.h"

#include <string.h>
#include <sys/mman.h>

#include "eglib/glib.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/types/runtime-callbacks.h"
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

// While this is false, vexa_aot_is_pagefault answers at once without taking a snapshot of the
// modules.
bool make_unreadable;
// Raised under the AOT lock, and registered with the counters by address, so it must stay in
// static storage.
int64_t n_pagefaults;

// Holds the loader lock for a block, so that each return from init_amodule_got releases it, the
// early one after the second state check included.
struct LoaderLockScope {
  LoaderLockScope() { vexa_loader_lock(); }
  ~LoaderLockScope() { vexa_loader_unlock(); }
};

// A GOT slot's current value (the JIT GOT, or the module's copy of the
// shared slots for the LLVM GOT).
void* got_slot(VexaAotModule* amodule, bool llvm, uint32_t slot) {
  // The LLVM slot number is checked here, the JIT one is not: callers pass a number already known
  // to lie inside the GOT. Null means an empty slot or no GOT, and decode_patches treats both as
  // still to be filled.
  if (llvm) return slot < amodule->info.llvm_got_size ? amodule->llvm_got[slot] : nullptr;
  return amodule->jit_got ? reinterpret_cast<void**>(amodule->jit_got)[slot] : nullptr;
}

// The module whose code holds the call that returns to `code` (wholly
// inside its code range), or null.
VexaAotModule* module_of_call_site(uint8_t* code) {
  // The bounds over all images' code turn away most foreign addresses before the module list is
  // copied. The snapshot belongs to this function and is freed below.
  if (!vexa_aot_have_modules() || code < aot_code_low_addr || code > aot_code_high_addr) return nullptr;
  int count = 0;
  VexaAotModule** modules = vexa_aot_modules_snapshot(&count);
  VexaAotModule* amodule = nullptr;
  // The address is where a call returns to, just after a five-byte call instruction. With code
  // starting at 0x1000, the first possible call returns to 0x1005. The end is inclusive because a
  // call may be the last instruction of the range.
  for (int i = 0; i < count && !amodule; ++i)
    if (code >= modules[i]->jit_code_start + 5 && code <= modules[i]->jit_code_end) amodule = modules[i];
  vexaeg_g_free(modules);
  return amodule;
}

// Whether a PLT entry is the "jmp [rip + disp32]" the image's writer lays
// out, through one of the PLT's own GOT slots: the entry and its slot come
// from the image, and patching writes through the slot.
bool plt_entry_jumps_through_its_slot(VexaAotModule* amodule, const uint8_t* entry) {
  // The bytes FF 25 are the x86-64 opcode of a jump through a rip-relative memory slot. The jump
  // takes six bytes, but ten must fit before the end of the PLT.
  if (entry + 10 > amodule->plt_end || entry[0] != 0xff || entry[1] != 0x25 || !amodule->jit_got) return false;
  int32_t disp;
  memcpy(&disp, entry + 2, 4);
  // The displacement counts from the end of the six-byte instruction: an entry at 0x2000 with
  // displacement 0x100 uses the slot at 0x2106.
  const uint8_t* slot = entry + 6 + disp;
  // Entry 0 has no slot to patch, as in init_plt, so the range starts one past the base. With a
  // base of 10 and a plt_size of 4, slots 11 to 13 are accepted, which are byte offsets 88 up to
  // but not including 112. The slot must also start on an eight-byte step.
  const uint8_t* first = amodule->jit_got + 8 * ((size_t)amodule->info.plt_got_offset_base + 1);
  const uint8_t* end = amodule->jit_got + 8 * ((size_t)amodule->info.plt_got_offset_base + amodule->info.plt_size);
  return slot >= first && slot < end && (size_t)(slot - first) % 8 == 0;
}

// Targets that are data or helpers already callable as they are; every
// other target becomes a function pointer.
bool plt_target_is_plain_address(int kind) {
  switch (kind) {
    case VEXA_PATCH_INFO_ABS:
    case VEXA_PATCH_INFO_JIT_ICALL_ID:
    case VEXA_PATCH_INFO_ICALL_ADDR:
    case VEXA_PATCH_INFO_JIT_ICALL_ADDR:
    case VEXA_PATCH_INFO_RGCTX_FETCH:
    case VEXA_PATCH_INFO_SPECIFIC_TRAMPOLINE_LAZY_FETCH_ADDR:
      return true;
    default:
      return false;
  }
}

// Whether a patch kind names code a call can go to. Other kinds (data,
// or places inside a method) have no meaning for a PLT entry, and their
// resolution needs a method this path has not.
bool plt_patch_names_code(int kind) {
  switch (kind) {
    case VEXA_PATCH_INFO_METHOD:
    case VEXA_PATCH_INFO_METHOD_JUMP:
    case VEXA_PATCH_INFO_ICALL_ADDR:
    case VEXA_PATCH_INFO_ICALL_ADDR_CALL:
    case VEXA_PATCH_INFO_JIT_ICALL_ID:
    case VEXA_PATCH_INFO_JIT_ICALL_ADDR:
    case VEXA_PATCH_INFO_JIT_ICALL_ADDR_NOCALL:
    case VEXA_PATCH_INFO_RGCTX_FETCH:
    case VEXA_PATCH_INFO_SPECIFIC_TRAMPOLINE_LAZY_FETCH_ADDR:
      return true;
    default:
      return false;
  }
}

// The target of the patch record at blob offset `info_offset`, resolved with
// class initialisers allowed; null with the error set when it does not decode
// or resolve.
void* resolve_plt_patch(VexaAotModule* amodule, VexaMemPool* mp, uint32_t info_offset, VexaError* error) {
  const uint8_t* end = amodule->tables[VEXA_AOT_TABLE_BLOB].end;
  const uint8_t* p = amodule->blob + info_offset;
  int32_t kind;
  // The tests run in this order because each needs the one before: the offset must lie in the blob
  // before a byte is read, and the kind must be in range before it is used as a patch type.
  if (info_offset >= (size_t)(end - amodule->blob) || !vexa_aot_decode_value(p, end, &kind, &p) || kind < 0 ||
      kind >= VEXA_PATCH_INFO_NUM) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "AOT image '%s' is damaged: PLT patch at blob offset %u",
                         amodule->aot_name, info_offset);
    return nullptr;
  }
  // Tested before decode_patch, so the payload of a kind that cannot be called is not decoded at
  // all.
  if (!plt_patch_names_code(kind)) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "AOT image '%s' is damaged: a PLT patch of kind %d names no code",
                         amodule->aot_name, kind);
    return nullptr;
  }
  VexaJumpInfo ji = {};
  ji.type = kind;
  if (!decode_patch(amodule, mp, &ji, p, &p, error)) return nullptr;
  void* target = vexa_resolve_patch_target(nullptr, nullptr, &ji, 1, error);
  if (!target || !is_ok(error)) return nullptr;
  // Code targets are wrapped by vexa_create_ftnptr, while the plain kinds go into the PLT slot
  // unchanged.
  return plt_target_is_plain_address(ji.type) ? target : vexa_create_ftnptr(target);
}

}  // namespace

extern "C" {

// Each slot number is looked up in the GOT info table, which gives a blob offset where the kind
// and then the payload are read. The array is allocated from mp and is valid until that pool is
// destroyed. Damage to one entry fails the whole call with null and the error set.
VexaJumpInfo* decode_patches(VexaAotModule* amodule, VexaMemPool* mp, int n_patches, bool llvm,
                             const uint32_t* got_offsets, VexaError* error) {
  const VexaAotRegion* table =
      &amodule->tables[llvm ? VEXA_AOT_TABLE_LLVM_GOT_INFO_OFFSETS : VEXA_AOT_TABLE_GOT_INFO_OFFSETS];
  // With no patches one element is still allocated, so that an empty list returns a non-null array
  // and null keeps its meaning of failure.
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
    // A filled slot needs no payload, so decoding stops at the kind and callers see nothing to do.
    // Patches of kind SFLDA are decoded even when the slot has a value, so fill_slots resolves and
    // stores them again.
    if (got_slot(amodule, llvm, got_offsets[i]) && kind != VEXA_PATCH_INFO_SFLDA) {
      ji->type = VEXA_PATCH_INFO_NONE;
      continue;
    }
    // The position after the payload is dropped, because the next patch starts from its own table
    // offset.
    if (!decode_patch(amodule, mp, ji, p, &p, error)) return nullptr;
  }
  return patches;
}

// The state goes from 0 (not done) through 1 (running) to 2 (done). The early preinit pass leaves
// it at 0, so that a later full call still does the rest. A call that finds 1 under the lock was
// made during the full pass itself and returns without starting again.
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
    // Skips what the preinit pass stored, so a second pass fills the remaining slots and does not
    // resolve these again.
    if (amodule->shared_got[i]) continue;
    // The preinit pass fills in the module's own address, which needs no resolving, and leaves the
    // other kinds for the full pass.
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
        // The fourth argument is 0 here, while resolve_plt_patch passes 1 to allow class
        // initialisers.
        void* target = vexa_resolve_patch_target(nullptr, nullptr, ji, 0, &error);
        vexa_assert_text(is_ok(&error), "is_ok (error)");
        amodule->shared_got[i] = target;
        break;
      }
    }
  }
  // Copies the shared values to the front of the JIT GOT. Null entries are skipped, so a slot
  // already filled there is not wiped.
  if (amodule->jit_got)
    for (uint32_t i = 0; i < n; ++i)
      if (amodule->shared_got[i]) reinterpret_cast<void**>(amodule->jit_got)[i] = amodule->shared_got[i];
  vexa_mempool_destroy(mp);
  if (!preinit) {
    vexa_memory_barrier();
    // Stored after the slots: a thread that reads 2 at the top without the lock also sees the
    // filled GOT.
    amodule->got_initialized.store(2, std::memory_order_release);
  }
}

void init_plt(VexaAotModule* amodule) {
  if (amodule->plt_inited.load(std::memory_order_acquire)) return;
  // Entry 0 is not used for calls, so a size of 1 means there is nothing to set up. The flag is
  // still set, so later calls return at the first test.
  if (amodule->info.plt_size <= 1 || !amodule->jit_got) {
    amodule->plt_inited.store(1, std::memory_order_release);
    return;
  }
  uint32_t len = 0;
  void* tramp = vexa_create_specific_trampoline(vexa_alc_get_default()->memory_manager, amodule,
                                                VEXA_TRAMPOLINE_AOT_PLT, &len);
  vexa_os_mutex_lock(&amodule->mutex);
  // Tested again under the mutex because another thread may have finished meanwhile. Storing the
  // trampoline twice could overwrite slots that have since been patched with their real targets.
  if (!amodule->plt_inited.load(std::memory_order_relaxed)) {
    auto** got = reinterpret_cast<void**>(amodule->jit_got);
    // At first each entry jumps to the same trampoline. With a base of 10 and a plt_size of 4,
    // slots 11 to 13 are written.
    for (uint32_t i = 1; i < amodule->info.plt_size; ++i) got[amodule->info.plt_got_offset_base + i] = tramp;
    vexa_memory_barrier();
    amodule->plt_inited.store(1, std::memory_order_release);
  }
  vexa_os_mutex_unlock(&amodule->mutex);
}

uint8_t* vexa_aot_get_plt_entry(uint64_t*, uint8_t* code) {
  VexaAotModule* amodule = module_of_call_site(code);
  if (!amodule) return nullptr;
  // The call instruction before the return address is decoded to find where it goes. A target
  // outside the PLT is a direct call, and the answer is null.
  auto* target = static_cast<uint8_t*>(vexa_arch_get_call_target(code));
  if (target >= amodule->plt && target < amodule->plt_end) return target;
  return nullptr;
}

void vexa_aot_patch_plt_entry(VexaAotModule* amodule, uint8_t* code, uint8_t* plt_entry, void**, uint64_t*,
                              void* target) {
  // A null module is allowed: it is then found from the call site, which must lie in the code of a
  // loaded image.
  if (!amodule) amodule = module_of_call_site(code);
  vexa_assert_text(amodule, "amodule");
  // An entry of a damaged image is left as it is: its calls keep going
  // through the trampoline, which answers the same target.
  if (plt_entry_jumps_through_its_slot(amodule, plt_entry)) vexa_arch_patch_plt_entry(plt_entry, target);
}

void* vexa_aot_plt_resolve(VexaAotModule* amodule, uint64_t* regs, uint8_t* code, VexaError* error) {
  error_init(error);
  uint8_t* plt_entry = vexa_aot_get_plt_entry(regs, code);
  vexa_assert_text(plt_entry, "plt_entry");
  if (!amodule) amodule = module_of_call_site(code);
  vexa_assert_text(amodule, "amodule");
  // Checked before the entry is asked for its patch offset, so a damaged entry is reported and not
  // resolved.
  if (!plt_entry_jumps_through_its_slot(amodule, plt_entry)) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "AOT image '%s' is damaged: PLT entry %p has no GOT slot",
                         amodule->aot_name, plt_entry);
    return nullptr;
  }
  VexaMemPool* mp = vexa_mempool_new();
  void* target = resolve_plt_patch(amodule, mp, vexa_arch_get_plt_info_offset(plt_entry), error);
  // The pool serves the decoding and resolving of this one patch, and the target is used after it
  // is gone. Patching comes last, so a failed resolution leaves the entry on the trampoline and a
  // later call tries again.
  vexa_mempool_destroy(mp);
  if (!target) return nullptr;
  vexa_aot_patch_plt_entry(amodule, code, plt_entry, reinterpret_cast<void**>(amodule->jit_got), regs, target);
  return target;
}

VexaAotPoolEntry get_numerous_trampoline(VexaAotModule* amodule, int kind) {
  // GOT slots taken by one entry of each pool kind. For kind 0 with a GOT base of 100, entry 3
  // starts at slot 100 + 3 * 2 = 106; with 32-byte entries its code lies 96 bytes into the pool.
  static const uint32_t slots_per_entry[VEXA_AOT_TRAMP_NUM] = {2, 2, 1, 2, 0, 1};
  vexa_aot_lock();
  const uint32_t index = amodule->trampoline_index[kind];
  // The image fixes the size of each pool, and entries are handed out in order and not taken back
  // here. The lock covers both the read and the increment, so two threads cannot get the same
  // entry.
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
  // The end of a module's range is exclusive, and the search stops at the first module that holds
  // the address.
  for (int i = 0; i < count && !res; ++i) res = ptr >= (void*)modules[i]->mem_begin && ptr < (void*)modules[i]->mem_end;
  vexaeg_g_free(modules);
  return res;
}

void vexa_aot_handle_pagefault(void* ptr) {
  vexa_aot_lock();
  const uintptr_t page = (uintptr_t)vexa_pagesize();
  // Rounds down to the start of the page, which relies on the page size being a power of two: with
  // 4096-byte pages, 0x12345 becomes 0x12000.
  void* start = reinterpret_cast<void*>((uintptr_t)ptr & ~(page - 1));
  // Access is opened for the whole page, so other addresses on it no longer fault and the counter
  // rises about once per page touched.
  int res = vexa_mprotect(start, page, VEXA_MMAP_READ | VEXA_MMAP_WRITE | VEXA_MMAP_EXEC);
  vexa_assert_text(res == 0, "res == 0");
  ++n_pagefaults;
  vexa_aot_unlock();
}
}
