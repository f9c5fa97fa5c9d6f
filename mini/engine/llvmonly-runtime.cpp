// Descriptors, IMT thunks and vtable-slot pairs of llvm-only execution.
// Nothing here generates code: the thunks are ordinary functions and the
// descriptors carry the argument they pass.
#include "mini/engine/llvmonly-runtime.h"

#include "metadata/loader/memory-manager.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/runtime-callbacks.h"
#include "mini/engine/aot/aot-methods.h"
#include "utils/assert-text.h"
#include "utils/atomic.h"

namespace {

// The table's target for `key`, scanning at most `limit` pairs (0: to the
// terminator); null when no pair holds it.
void* find_target(void** table, VexaMethod* key, int limit) {
  // Pair i keeps its key at index 2i and its target at 2i + 1, so a limit of 2 compares table[0]
  // and table[2]. A null key ends the scan even before the limit is reached.
  for (int i = 0; (limit == 0 || i < limit) && table[2 * i]; ++i)
    if (table[2 * i] == key) return table[2 * i + 1];
  return nullptr;
}

// What the slot's method resolves to: the image's code of the slot when an
// AOT image serves it, else the compiled vtable method. Generic virtual
// methods need their instantiation, which only LLVM-compiled callers pass.
void* resolve_vcall(VexaVTable* vtable, int slot, void** out_arg, VexaError* error) {
  *out_arg = nullptr;
  VexaClass* klass = vtable->klass;
  // Value types skip the image lookup and go straight to the class's vtable entry below.
  if (!vexa_class_is_valuetype(klass))
    if (void* code = vexa_aot_get_method_from_vt_slot(vtable, slot, error)) return vexa_create_ftnptr(code);
  // A null from the lookup has two meanings: with the error set, resolution stops here; without it
  // the image has no code for the slot and the method is compiled instead.
  if (!is_ok(error)) return nullptr;
  VexaMethod* m = vexa_class_get_vtable_entry(klass, slot);
  if (!m) {
    vexa_error_set_error(error, VEXA_ERROR_INVALID_PROGRAM, "vtable slot %d of %s has no method", slot, klass->name);
    return nullptr;
  }
  if (vexa_method_has_bit(m, VEXA_METHOD_IS_GENERIC)) {
    vexa_error_set_not_supported(error, "A generic virtual method is resolved only by its caller's instantiation");
    return nullptr;
  }
  // No path here sets *out_arg to anything but null, so a pair built from this result carries a
  // null argument.
  return vexa_compile_method_checked(m, error);
}

}  // namespace

extern "C" {

// Each call allocates a new descriptor, so two calls for one method give different pointers.
VexaFtnDesc* mini_llvmonly_create_ftndesc(VexaMethod* method, void* addr, void* arg) {
  VexaMemoryManager* mm = vexa_class_get_mem_manager(method->klass);
  auto* desc = static_cast<VexaFtnDesc*>(vexa_mem_manager_alloc0(mm, sizeof(VexaFtnDesc)));
  desc->addr = addr;
  desc->arg = arg;
  desc->method = method;
  return desc;
}

void* llvmonly_imt_tramp_1(void** arg, VexaMethod*) { return arg[1]; }

// The second key is not compared: a method that isn't the first is taken to be the second, and an
// unknown one would get arg[3] too.
void* llvmonly_imt_tramp_2(void** arg, VexaMethod* imt_method) { return arg[0] == imt_method ? arg[1] : arg[3]; }

void* llvmonly_imt_tramp_3(void** arg, VexaMethod* imt_method) {
  if (arg[0] == imt_method) return arg[1];
  if (arg[2] == imt_method) return arg[3];
  return arg[5];
}

// Handles tables of any length. The assertion stops the scan at the null key, so a missing method
// fails there instead of reading past the table.
void* llvmonly_imt_tramp(void** arg, VexaMethod* imt_method) {
  for (int i = 0;; i += 2) {
    vexa_assert_text(arg[i], "arg [i]");
    if (arg[i] == imt_method) return arg[i + 1];
  }
}

void* llvmonly_fallback_imt_tramp_1(void** arg, VexaMethod* imt_method) { return find_target(arg, imt_method, 1); }

void* llvmonly_fallback_imt_tramp_2(void** arg, VexaMethod* imt_method) { return find_target(arg, imt_method, 2); }

void* llvmonly_fallback_imt_tramp(void** arg, VexaMethod* imt_method) { return find_target(arg, imt_method, 0); }

void* mini_llvmonly_init_vtable_slot(VexaVTable* vtable, int slot) {
  VexaError error;
  error_init(&error);
  void* arg = nullptr;
  void* addr = resolve_vcall(vtable, slot, &arg, &error);
  // On failure the slot is left as it was, so a later call can try to resolve it again.
  if (!addr) {
    vexa_error_set_pending_exception_slow(&error);
    return nullptr;
  }
  auto** pair =
      static_cast<void**>(vexa_mem_manager_alloc0(vexa_class_get_mem_manager(vtable->klass), 2 * sizeof(void*)));
  pair[0] = addr;
  pair[1] = arg;
  // The pair must be filled before the slot points at it; without the barrier another thread could
  // follow the slot and read a null address.
  vexa_memory_barrier();
  vtable->vtable[slot] = pair;
  return pair;
}

VexaFtnDesc* mini_llvmonly_get_imt_trampoline(VexaVTable* vtable, VexaImtCheckItem** items, int count,
                                              void* fail_tramp) {
  VexaMemoryManager* mm = vexa_class_get_mem_manager(vtable->klass);
  int equals = 0;
  bool has_target_code = false;
  for (int i = 0; i < count; ++i) {
    if (!items[i]->is_equals) continue;
    ++equals;
    // Slots are filled in this first pass because the second pass copies their contents into the
    // table.
    if (items[i]->has_target_code) has_target_code = true;
    else if (!vtable->vtable[items[i]->value.vtable_slot])
      mini_llvmonly_init_vtable_slot(vtable, items[i]->value.vtable_slot);
  }
  // One extra pair holds the terminator: three matching entries take 2 * (3 + 1) = 8 pointers,
  // with the null key at index 6 and fail_tramp at 7.
  auto** table = static_cast<void**>(vexa_mem_manager_alloc0(mm, (uint32_t)(2 * (equals + 1) * sizeof(void*))));
  int at = 0;
  for (int i = 0; i < count; ++i) {
    VexaImtCheckItem* item = items[i];
    if (!item->is_equals) continue;
    table[2 * at] = item->key;
    // Without target code the thunk's answer is the content of the vtable slot, the {code,
    // argument} pair, and not a bare code address.
    table[2 * at + 1] = item->has_target_code ? item->value.target_code : vtable->vtable[item->value.vtable_slot];
    ++at;
  }
  table[2 * at] = nullptr;
  table[2 * at + 1] = fail_tramp;
  void* thunk;
  // One entry with target code is enough to select the checking thunks. There is none for exactly
  // three entries, so three or more, and also zero, use the scan to the terminator.
  if (fail_tramp || has_target_code) {
    thunk = equals == 1   ? (void*)llvmonly_fallback_imt_tramp_1
            : equals == 2 ? (void*)llvmonly_fallback_imt_tramp_2
                          : (void*)llvmonly_fallback_imt_tramp;
  } else {
    // With no matching entries the general thunk is chosen, and it asserts on its first key if
    // called.
    thunk = equals == 1   ? (void*)llvmonly_imt_tramp_1
            : equals == 2 ? (void*)llvmonly_imt_tramp_2
            : equals == 3 ? (void*)llvmonly_imt_tramp_3
                          : (void*)llvmonly_imt_tramp;
  }
  // The table goes in as the argument the thunk receives as `arg`; the method field stays null
  // from the zeroed allocation.
  auto* desc = static_cast<VexaFtnDesc*>(vexa_mem_manager_alloc0(mm, sizeof(VexaFtnDesc)));
  desc->addr = thunk;
  desc->arg = table;
  return desc;
}
}
