// The interface method table in front of a runtime vtable (imt.cpp): slot
// numbers of interface methods, the build of one slot (the implementation's
// code directly, or a thunk searching the methods that share the slot), and
// the generic virtual method instantiations added to a slot's thunk once
// called often enough. The search plan is the record the engine's thunk
// builder reads.
#pragma once

#include <stdint.h>

#include <type_traits>

#include "metadata/types/method.h"
#include "metadata/objects/runtime-vtable.h"

// One method collected for a slot (a list, newest first).
struct VexaImtBuilderEntry {
  VexaMethod* key;
  VexaImtBuilderEntry* next;
  union {
    int vtable_slot;
    void* target_code;
  } value;
  uint32_t children;  // entries after this one in the list
  uint8_t has_target_code;
};

// One step of the search plan handed to the thunk builder.
struct VexaImtCheckItem {
  VexaMethod* key;
  uint32_t check_target_idx;  // equality: next item (0 for the last); comparison: start of the upper half
  union {
    int vtable_slot;
    void* target_code;
  } value;
  uint8_t* jmp_code;     // working fields of the thunk builder
  uint8_t* code_target;
  int32_t chunk_size;
  uint8_t is_equals;
  uint8_t compare_done;
  uint8_t has_target_code;
};

// One generic virtual method instantiation seen through one slot.
struct VexaGenericVirtualCase {
  VexaMethod* method;
  void* code;
  uint32_t count;
  VexaGenericVirtualCase* next;
};

static_assert(std::is_trivially_destructible_v<VexaImtCheckItem>);

enum { VEXA_GENERIC_VIRTUAL_THRESHOLD = 10 };

extern "C" {

int vexa_method_get_imt_slot(VexaMethod* method);
void vexa_vtable_build_imt_slot(VexaVTable* vtable, int imt_slot);
void vexa_method_add_generic_virtual_invocation(VexaVTable* vtable, void** vtable_slot, VexaMethod* method,
                                                void* code);
void vexa_set_always_build_imt_trampolines(int value);

}  // extern "C"
