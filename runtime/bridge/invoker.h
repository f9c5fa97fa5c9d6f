// The invoker's records: the method description managed code fills for every
// message (its layout is a contract with managed code), the free list of
// memory to release after a call, and the inherited-implementation send the
// constructor path uses. The invoker itself is tavrine_invoke_trampoline
// (managed-bridge-seam.h).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "platform/objc/objc-runtime.h"
#include "utils/collector-services.h"

// The per-message record: the managed method to run, its semantic flags and
// one bind-as slot per Objective-C argument (receiver and selector
// included), each 0 or a GC handle of the type object naming the
// Objective-C-side type; slot 0 is the return value's, slot i + 1 that of
// parameter i. The slots follow the fixed part.
struct MethodDescription {
  VexaGCHandle method;
  int32_t semantic;
  int32_t bindas_count;
};
static_assert(offsetof(MethodDescription, method) == 0);
static_assert(offsetof(MethodDescription, semantic) == 8);
static_assert(offsetof(MethodDescription, bindas_count) == 12);
static_assert(sizeof(MethodDescription) == 16);

enum : int32_t {
  kTavrineArgumentSemanticMask = 0x3,
  kTavrineArgumentSemanticCopy = 0x1,
  kTavrineRetainReturnValue = 0x400,
  kTavrineCategoryInstanceMethod = 0x800,
};

// Slot `index` of the description's bind-as slots (null past the count).
inline VexaGCHandle* tavrine_method_description_bindas(MethodDescription* description, int32_t index) {
  if (!description || index < 0 || index >= description->bindas_count) return nullptr;
  return reinterpret_cast<VexaGCHandle*>(reinterpret_cast<char*>(description) + sizeof(MethodDescription)) + index;
}

// Memory released with the bridge's free after a call, newest first.
struct TavrineFreeList {
  void* data;
  TavrineFreeList* next;
};

extern "C" {

// Pushes `data` (not null) on the list.
void tavrine_free_list_push(TavrineFreeList** list, void* data);
// Frees every entry and every node, and empties the list.
void tavrine_free_list_release(TavrineFreeList** list);

// Sends `selector` to `receiver` with the implementation of the nearest
// superclass whose implementation is neither the receiver class's nor
// `own_implementation`, and answers its pointer-sized result.
void* tavrine_invoke_objc_method_implementation(id receiver, SEL selector, IMP own_implementation);
}
