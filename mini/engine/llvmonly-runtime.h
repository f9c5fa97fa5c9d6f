// The run-time half of llvm-only execution that does not depend on code
// compiled by LLVM: function descriptors, the IMT thunks and their tables,
// and the filling of vtable slots with {code, argument} pairs. Code compiled
// this way calls through descriptors instead of trampolines.
#pragma once

#include "metadata/objects/imt.h"
#include "metadata/loader/types.h"
#include "utils/error.h"

extern "C" {

// What llvm-only code calls through: the code and the extra argument passed
// to it as a hidden trailing parameter.
typedef struct VexaFtnDesc {
  void* addr;
  void* arg;
  VexaMethod* method;
  void* unused;
} VexaFtnDesc;

// A zero-filled descriptor from the memory manager owning the method.
VexaFtnDesc* mini_llvmonly_create_ftndesc(VexaMethod* method, void* addr, void* arg);

// IMT thunks: `arg` a table of {key, target} pairs closed by {null, fail
// trampoline}, `imt_method` the interface method called. The plain thunks
// trust that the key is in the table (the one-entry thunk does not look);
// the fallback thunks answer null for a key no entry holds.
void* llvmonly_imt_tramp_1(void** arg, VexaMethod* imt_method);
void* llvmonly_imt_tramp_2(void** arg, VexaMethod* imt_method);
void* llvmonly_imt_tramp_3(void** arg, VexaMethod* imt_method);
void* llvmonly_imt_tramp(void** arg, VexaMethod* imt_method);
void* llvmonly_fallback_imt_tramp_1(void** arg, VexaMethod* imt_method);
void* llvmonly_fallback_imt_tramp_2(void** arg, VexaMethod* imt_method);
void* llvmonly_fallback_imt_tramp(void** arg, VexaMethod* imt_method);

// Resolves vtable slot `slot` of a vtable into a {code, argument} pair
// stored in the slot; null with a pending exception when it does not resolve.
void* mini_llvmonly_init_vtable_slot(VexaVTable* vtable, int slot);

// A descriptor of the IMT thunk for a slot's entries: the table built from
// them (entries without target code read their initialised vtable slot),
// with the thunk the entries call for.
VexaFtnDesc* mini_llvmonly_get_imt_trampoline(VexaVTable* vtable, VexaImtCheckItem** items, int count,
                                              void* fail_tramp);
}
