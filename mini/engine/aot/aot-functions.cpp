// Named functions of AOT images. A function's record lists the GOT slots its
// code reads; each empty one is filled from its patch, the internal calls by
// id with the runtime's own functions (the trampoline handlers, the
// exception stubs, the debugger's entries) that no patch target resolves.
#include "mini/engine/aot/aot-functions.h"
#include "mini/engine/aot/aot-placeholders.h"

#include <string.h>

#include <string>

#include "metadata/image/components.h"
#include "metadata/image/mempool.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/exceptions.h"
#include "metadata/services/jit-icall-ids.h"
#include "metadata/threads/pending-exception.h"
#include "mini/amd64/arch-queries.h"
#include "mini/engine/aot/aot-decode.h"
#include "mini/engine/aot/aot-got.h"
#include "mini/engine/aot/aot-loader.h"
#include "mini/engine/aot/aot-methods.h"
#include "mini/engine/frames/exception-dispatch.h"
#include "mini/engine/seams/patch-targets.h"
#include "mini/engine/seams/trampoline-creation.h"
#include "mini/engine/seams/trampolines.h"
#include "utils/assert-text.h"
#include "utils/atomic.h"

namespace {

// Returns false in every case, so a bool function can report and fail in one return statement.
// Callers that return pointers ignore the result and hand back null themselves.
bool damaged(VexaAotModule* amodule, VexaError* error, const char* name, const char* what) {
  vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "AOT image '%s' is damaged: function '%s': %s", amodule->aot_name,
                       name, what);
  return false;
}

// The component pointer is tested at each call, not when the GOT slot is filled, so the slot can
// hold this address with or without a debugger component. Without one the call does nothing.
void debugger_breakpoint_from_context(void* ctx) {
  if (vexa_component_debugger_private_ptr) vexa_component_debugger_private_ptr->breakpoint_from_context(ctx);
}
void debugger_single_step_from_context(void* ctx) {
  if (vexa_component_debugger_private_ptr) vexa_component_debugger_private_ptr->single_step_from_context(ctx);
}

// The function of an internal call a named function reaches by id; null
// for an id nothing here provides.
void* jit_icall_function(int id) {
  // Ids 1 to VEXA_TRAMPOLINE_NUM stand for trampoline types counted from zero: id 1 gives the
  // handler of type 0, and id VEXA_TRAMPOLINE_NUM that of the last type. Other ids, zero included,
  // go to the switch.
  if (id >= 1 && id <= VEXA_TRAMPOLINE_NUM) return reinterpret_cast<void*>(vexa_get_trampoline_func(id - 1));
  switch (id) {
    case VEXA_JIT_ICALL_vexa_tls_get_lmf_addr_extern: return reinterpret_cast<void*>(&vexa_tls_get_lmf_addr);
    case VEXA_JIT_ICALL_vexa_debugger_agent_breakpoint_from_context:
      return reinterpret_cast<void*>(&debugger_breakpoint_from_context);
    case VEXA_JIT_ICALL_vexa_debugger_agent_single_step_from_context:
      return reinterpret_cast<void*>(&debugger_single_step_from_context);
    case VEXA_JIT_ICALL_vexa_exception_from_token: return reinterpret_cast<void*>(&vexa_exception_from_token);
    // Here and in the next case the getter is called and its result goes into the slot. The
    // neighbouring cases store the address of the function itself.
    case VEXA_JIT_ICALL_vexa_rethrow_preserve_exception: return vexa_get_rethrow_preserve_exception();
    case VEXA_JIT_ICALL_vexa_throw_exception: return vexa_get_throw_exception();
    case VEXA_JIT_ICALL_vexa_thread_force_interruption_checkpoint_noraise:
      return reinterpret_cast<void*>(&vexa_thread_force_interruption_checkpoint_noraise);
    default: return vexa_arch_load_function(id);
  }
}

// The value of one GOT slot of a named function; null with the error set
// when it has none.
void* slot_target(VexaAotModule* amodule, VexaJumpInfo* ji, uint32_t slot, const char* name, VexaError* error) {
  void* target = nullptr;
  switch (ji->type) {
    case VEXA_PATCH_INFO_JIT_ICALL_ADDR:
      target = jit_icall_function(ji->data.index);
      if (!target) damaged(amodule, error, name, "an unknown internal call");
      return target;
    case VEXA_PATCH_INFO_SPECIFIC_TRAMPOLINE_LAZY_FETCH_ADDR: {
      uint32_t len = 0;
      return vexa_create_specific_trampoline(vexa_alc_get_default()->memory_manager,
                                             reinterpret_cast<void*>((uintptr_t)slot),
                                             VEXA_TRAMPOLINE_RGCTX_LAZY_FETCH, &len);
    }
    case VEXA_PATCH_INFO_SPECIFIC_TRAMPOLINES:
      if (!amodule->trampolines[0]) damaged(amodule, error, name, "the image has no specific trampolines");
      return amodule->trampolines[0];
    // The value is the address of the pool's first GOT slot, not what that slot holds. With a base
    // of 40 it is jit_got plus 320 bytes.
    case VEXA_PATCH_INFO_SPECIFIC_TRAMPOLINES_GOT_SLOTS_BASE: {
      const uint32_t base = amodule->info.trampoline_got_offset_base[0];
      if (base >= amodule->got_slots) {
        damaged(amodule, error, name, "the pool's GOT slots lie outside the GOT");
        return nullptr;
      }
      return reinterpret_cast<void**>(amodule->jit_got) + base;
    }
    default:
      // The resolver may have set its own, more exact error, so the general one is added when
      // there is none. A target that comes with an error is dropped.
      target = vexa_resolve_patch_target(nullptr, nullptr, ji, 0, error);
      if (!target && is_ok(error)) damaged(amodule, error, name, "a patch without target");
      return is_ok(error) ? target : nullptr;
  }
}

// Reads the patch list at blob offset `offset` and fills the listed slots
// that are still empty.
bool fill_slots(VexaAotModule* amodule, uint32_t offset, const char* name, VexaError* error) {
  const uint8_t* end = amodule->tables[VEXA_AOT_TABLE_BLOB].end;
  // The offset is compared as a number before a pointer is made from it, so p starts inside the
  // blob.
  if (offset >= (size_t)(end - amodule->blob)) return damaged(amodule, error, name, "its patch list lies outside the blob");
  const uint8_t* p = amodule->blob + offset;
  int32_t n;
  // Each slot number takes at least one byte, so a count above the bytes left cannot be true. This
  // also bounds the allocation below: a count of 1000 with 20 bytes left is refused before 4000
  // bytes are asked for.
  if (!vexa_aot_decode_value(p, end, &n, &p) || n < 0 || n > end - p)
    return damaged(amodule, error, name, "its patch list lies outside the blob");
  if (n == 0) return true;
  VexaMemPool* mp = vexa_mempool_new();
  auto* slots = static_cast<uint32_t*>(vexa_mempool_alloc0(mp, sizeof(uint32_t) * (size_t)n));
  bool ok = true;
  // The whole list is decoded and range-checked before a patch is read or a slot written.
  // decode_patches and the store below index the GOT with these numbers without checking them
  // again.
  for (int32_t i = 0; i < n && ok; ++i) {
    int32_t slot;
    ok = vexa_aot_decode_value(p, end, &slot, &p) && slot >= 0 && (uint64_t)slot < amodule->got_slots;
    if (!ok) damaged(amodule, error, name, "a GOT slot of its list lies outside the GOT");
    else slots[i] = (uint32_t)slot;
  }
  VexaJumpInfo* patches = ok ? decode_patches(amodule, mp, n, false, slots, error) : nullptr;
  auto** got = reinterpret_cast<void**>(amodule->jit_got);
  // A null patches array doubles as the failure mark: it skips or ends this loop and makes the
  // function return false. Slots stored before a failure keep their values.
  for (int32_t i = 0; patches && i < n; ++i) {
    // decode_patches gives this kind to slots that already hold a value, so they are left alone.
    if (patches[i].type == VEXA_PATCH_INFO_NONE) continue;
    void* target = slot_target(amodule, &patches[i], slots[i], name, error);
    if (!target) {
      patches = nullptr;
      break;
    }
    // Other threads may run code that reads the slot without a lock. The barrier makes what the
    // target points to visible before the slot shows the target.
    vexa_memory_barrier();
    got[slots[i]] = target;
  }
  vexa_mempool_destroy(mp);
  return patches != nullptr;
}

}  // namespace

extern "C" {

VexaAotModule* vexa_aot_core_module(void) {
  VexaAotModule* amodule = vexa_defaults.corlib ? vexa_aot_module_of_image(vexa_defaults.corlib) : nullptr;
  vexa_assert_text(amodule, "amodule");
  return amodule;
}

void* load_function_full(VexaAotModule* amodule, const char* name, VexaTrampInfo** out_info,
                                  VexaError* error) {
  // Cleared before the first return, so a failure, or a function without a record, leaves the
  // caller with null and not an old pointer.
  if (out_info) *out_info = nullptr;
  if (amodule->info.flags & VEXA_AOT_FILE_FLAG_LLVM_ONLY) {
    damaged(amodule, error, name, "an llvm-only image exports no functions");
    return nullptr;
  }
  auto* code = static_cast<uint8_t*>(find_symbol(amodule->sofile, amodule->globals, name));
  if (!code) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Symbol '%s' not found in AOT file '%s'.", name,
                         amodule->aot_name);
    return nullptr;
  }
  // The address comes from a symbol of the image and must lie in its code range. The subtraction
  // in the size check below relies on this, as it would go negative for code past the end.
  if (code < amodule->jit_code_start || code >= amodule->jit_code_end) {
    damaged(amodule, error, name, "its code lies outside the image's code");
    return nullptr;
  }
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_AOT, "AOT: FOUND function '%s' in AOT file '%s'.", name,
             amodule->aot_name);
  const std::string record_name = std::string(name) + "_p";
  auto* record = static_cast<const uint8_t*>(find_symbol(amodule->sofile, amodule->globals, record_name.c_str()));
  // Without a record there are no slots to fill and no size or unwind data to describe, so the
  // code is returned with no descriptor.
  if (!record) return code;
  // The record is three 32-bit values at offsets 0, 4 and 8. Copying them with memcpy asks no
  // alignment of the record.
  uint32_t patch_list, code_size, unwind_offset;
  memcpy(&patch_list, record, 4);
  memcpy(&code_size, record + 4, 4);
  memcpy(&unwind_offset, record + 8, 4);
  if (code_size > (size_t)(amodule->jit_code_end - code)) {
    damaged(amodule, error, name, "its code size runs past the image's code");
    return nullptr;
  }
  uint32_t unwind_len = 0;
  // The size and the unwind bytes are checked before fill_slots runs, so a record that fails here
  // leaves the GOT untouched.
  const uint8_t* unwind = vexa_aot_unwind_bytes(amodule, unwind_offset, &unwind_len);
  if (!unwind) {
    damaged(amodule, error, name, "its unwind bytes lie outside the unwind table");
    return nullptr;
  }
  if (!fill_slots(amodule, patch_list, name, error)) return nullptr;
  if (out_info) {
    VexaTrampInfo* info = vexa_tramp_info_create(name, code, code_size, nullptr, nullptr);
    // The descriptor takes the pointer as returned, without a copy made here. The cast drops const
    // to suit the field, and the bytes are not written here.
    info->uw_info = const_cast<uint8_t*>(unwind);
    info->uw_info_len = unwind_len;
    *out_info = info;
  }
  return code;
}

void* vexa_aot_get_trampoline_full(const char* name, VexaTrampInfo** out_info) {
  if (vexa_aot_llvm_only()) {
    if (out_info) *out_info = nullptr;
    return reinterpret_cast<void*>(&vexa_no_trampolines);
  }
  VexaError error;
  error_init(&error);
  void* code = load_function_full(vexa_aot_core_module(), name, out_info, &error);
  if (!code) vexaeg_assertion_message("%s\n", vexa_error_get_message(&error));
  vexa_error_cleanup(&error);
  return code;
}

void* vexa_aot_get_trampoline(const char* name) {
  VexaTrampInfo* info = nullptr;
  void* code = vexa_aot_get_trampoline_full(name, &info);
  // The descriptor is null in llvm-only mode and for a function without a record, and then there
  // is nothing to register.
  if (info) vexa_aot_tramp_info_register(info, nullptr);
  return code;
}
}
