// Toggle references: objects an embedder (the Objective-C bridge) holds
// strongly or weakly, deciding afresh at every stop of the world made by the
// collector. One flat array of {strong, weak} pairs in adding order, from the
// collector's internal memory, changed only under the GC lock. At a stop the
// callback answers drop, strong or weak for each entry and the array is
// compacted in place; a collection then marks the strong entries like roots
// and, at the end, nulls the weak entries it did not reach (or updates them
// to their new addresses).
#include "metadata/gc-client/sgen-toggleref.h"

#include <stdio.h>
#include <string.h>

#include "metadata/objects/handles.h"
#include "sgen/sgen-public.h"

namespace {

struct VexaToggleRef {
  GCObject* strong_ref;
  GCObject* weak_ref;
};

VexaToggleRef* toggleref_array;
int32_t toggleref_array_size;
int32_t toggleref_array_capacity;
VexaToggleRefCallback toggleref_callback;

void ensure_room(int32_t needed) {
  if (!toggleref_array) {
    toggleref_array_capacity = 32;
    toggleref_array = (VexaToggleRef*)sgen_alloc_internal_dynamic(32 * sizeof(VexaToggleRef),
                                                                  INTERNAL_MEM_TOGGLEREF_DATA, true);
  }
  if (needed <= toggleref_array_capacity) return;
  int32_t capacity = toggleref_array_capacity;
  while (capacity < needed) capacity *= 2;
  auto* grown = (VexaToggleRef*)sgen_alloc_internal_dynamic((size_t)capacity * sizeof(VexaToggleRef),
                                                            INTERNAL_MEM_TOGGLEREF_DATA, true);
  memcpy(grown, toggleref_array, (size_t)toggleref_array_size * sizeof(VexaToggleRef));
  sgen_free_internal_dynamic(toggleref_array, (size_t)toggleref_array_capacity * sizeof(VexaToggleRef),
                             INTERNAL_MEM_TOGGLEREF_DATA);
  toggleref_array = grown;
  toggleref_array_capacity = capacity;
}

bool in_range(GCObject* obj, char* start, char* end) { return (char*)obj >= start && (char*)obj < end; }

}  // namespace

extern "C" {

void vexa_gc_toggleref_register_callback(VexaToggleRefCallback callback) { toggleref_callback = callback; }

void vexa_gc_toggleref_add(VexaObject* object, bool strong_ref) {
  if (!toggleref_callback) return;
  VEXA_ENTER_GC_UNSAFE;
  sgen_gc_lock();
  ensure_room(toggleref_array_size + 1);
  VexaToggleRef& entry = toggleref_array[toggleref_array_size++];
  entry.strong_ref = strong_ref ? (GCObject*)object : nullptr;
  entry.weak_ref = strong_ref ? nullptr : (GCObject*)object;
  sgen_gc_unlock();
  VEXA_EXIT_GC_UNSAFE;
}

void sgen_process_togglerefs(void) {
  int32_t w = 0;
  for (int32_t i = 0; i < toggleref_array_size; ++i) {
    GCObject* obj = toggleref_array[i].strong_ref ? toggleref_array[i].strong_ref : toggleref_array[i].weak_ref;
    if (!obj) continue;
    switch (toggleref_callback((VexaObject*)obj)) {
      case VEXA_TOGGLE_REF_DROP:
        break;
      case VEXA_TOGGLE_REF_STRONG:
        toggleref_array[w++] = {obj, nullptr};
        break;
      case VEXA_TOGGLE_REF_WEAK:
        toggleref_array[w++] = {nullptr, obj};
        break;
      default:
        vexa_assert_not_reached();
    }
  }
  toggleref_array_size = w;
}

void sgen_client_mark_togglerefs(char* start, char* end, ScanCopyContext ctx) {
  for (int32_t i = 0; i < toggleref_array_size; ++i) {
    GCObject** slot = &toggleref_array[i].strong_ref;
    if (*slot && in_range(*slot, start, end)) ctx.ops->copy_or_mark_object(slot, ctx.queue);
  }
  sgen_drain_gray_stack(ctx);
}

void sgen_client_clear_togglerefs(char* start, char* end, ScanCopyContext ctx) {
  for (int32_t i = 0; i < toggleref_array_size; ++i) {
    GCObject** slot = &toggleref_array[i].weak_ref;
    if (!*slot || !in_range(*slot, start, end)) continue;
    if (sgen_gc_is_object_ready_for_finalization(*slot))
      *slot = nullptr;
    else
      ctx.ops->copy_or_mark_object(slot, ctx.queue);
  }
  sgen_drain_gray_stack(ctx);
}

void sgen_foreach_toggleref_root(void (*func)(void* obj, void* data), void* data) {
  for (int32_t i = 0; i < toggleref_array_size; ++i)
    if (toggleref_array[i].strong_ref) func(toggleref_array[i].strong_ref, data);
}

int32_t vexa_sgen_toggleref_count(void) { return toggleref_array_size; }
}
