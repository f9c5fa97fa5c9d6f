// Finalisation and ephemeron glue between the collector core and the
// runtime: the embedder's finaliser callbacks, eager finalisation of weak
// references (their handle is freed without running managed code), the list
// of ephemeron arrays with its marking and clearing passes, and the filler
// objects that make free heap ranges walkable.
//
// Ephemeron arrays hold { key, value } pairs; a pair keeps its value alive
// only while its key is alive, and a pair whose key died reads (tombstone,
// null) afterwards. The passes walk each array at the address the copying
// operation returns, since a minor collection may have moved it.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "metadata/loader/domain.h"
#include "utils/assert-text.h"
#include "metadata/gc-client/sgen-client-threads.h"
#include "metadata/gc-client/sgen-runtime.h"
#include "sgen/sgen-public.h"

namespace {
VexaGCFinalizerCallbacks fin_callbacks;
std::atomic<void (*)(VexaObject*)> object_queued_callback{nullptr};

struct EphemeronLink {
  EphemeronLink* next;
  GCObject* array;
};
static_assert(sizeof(EphemeronLink) == 16);
EphemeronLink* ephemeron_list;

struct Ephemeron {
  GCObject* key;
  GCObject* value;
};

std::atomic<GCVTable> array_fill_vtable{nullptr};

GCVTable vtable_of(GCObject* obj) { return (GCVTable)(sgen_object_header(obj) & ~SGEN_VTABLE_BITS_MASK); }

GCObject* tombstone_of(GCObject* array) {
  auto* domain = *(VexaDomain**)((char*)vtable_of(array) + SGEN_CLIENT_VTABLE_DOMAIN_OFFSET);
  return (GCObject*)domain->ephemeron_tombstone;
}

Ephemeron* pairs_of(GCObject* array) { return (Ephemeron*)((char*)array + SGEN_CLIENT_ARRAY_DATA_OFFSET); }

bool live_key(GCObject* key, GCObject* tombstone) {
  return key && key != tombstone && sgen_is_object_alive_for_current_gen(key);
}
}  // namespace

extern "C" {

void vexa_gc_register_finalizer_callbacks(VexaGCFinalizerCallbacks* callbacks) {
  if (callbacks->version != 1)
    vexaeg_g_error("Invalid finalizer callback version. Expected %d but got %d\n", 1, callbacks->version);
  fin_callbacks = *callbacks;
  object_queued_callback.store(callbacks->object_queued_for_finalization, std::memory_order_release);
}

// The runtime side's internal memory types (the core describes its own).
const char* sgen_client_description_for_internal_mem_type(int type) {
  switch (type) {
    case 36:
      return "ephemeron-link";
    case 37:
      return "moved-object";
    default:
      return nullptr;
  }
}

bool sgen_client_class_is_finalization_aware(VexaClass* klass) {
  return fin_callbacks.is_class_finalization_aware && fin_callbacks.is_class_finalization_aware(klass);
}

void sgen_client_object_queued_for_finalization(GCObject* obj) {
  auto callback = object_queued_callback.load(std::memory_order_acquire);
  if (callback && (sgen_client_vtable_get_gc_bits(vtable_of(obj)) & 4)) callback((VexaObject*)obj);
}

// A weak reference's first field holds its runtime handle (the collector's
// handle shifted left by one) and a flag in bit 0.
bool sgen_client_object_finalize_eagerly(GCObject* obj) {
  if (!(sgen_client_vtable_get_gc_bits(vtable_of(obj)) & 8)) return false;
  auto* field = (uintptr_t*)((char*)obj + SGEN_CLIENT_OBJECT_HEADER_SIZE);
  if (SgenGCHandle handle = (SgenGCHandle)(*field >> 1)) sgen_gchandle_free(handle);
  *field &= 1;
  return true;
}

bool vexa_gc_ephemeron_array_add(VexaObject* array) {
  sgen_gc_lock();
  auto* link = (EphemeronLink*)sgen_alloc_internal(INTERNAL_MEM_EPHEMERON_LINK);
  if (!link) {
    sgen_gc_unlock();
    return false;
  }
  link->array = (GCObject*)array;
  link->next = ephemeron_list;
  ephemeron_list = link;
  sgen_gc_unlock();
  return true;
}

bool sgen_is_object_alive_for_current_gen(GCObject* object) {
  if (!sgen_ptr_in_nursery(object) && sgen_current_collection_generation == GENERATION_NURSERY) return true;
  return sgen_object_is_live(object);
}

bool sgen_client_mark_ephemerons(ScanCopyContext ctx) {
  bool nothing_marked = true;
  for (EphemeronLink* link = ephemeron_list; link; link = link->next) {
    if (!sgen_is_object_alive_for_current_gen(link->array)) continue;
    GCObject* array = link->array;
    ctx.ops->copy_or_mark_object(&array, ctx.queue);
    GCObject* tombstone = tombstone_of(array);
    Ephemeron* pairs = pairs_of(array);
    for (uint32_t i = 0, n = sgen_client_array_length(array); i < n; ++i) {
      if (!live_key(pairs[i].key, tombstone)) continue;
      ctx.ops->copy_or_mark_object(&pairs[i].key, ctx.queue);
      if (!pairs[i].value) continue;
      if (!sgen_is_object_alive_for_current_gen(pairs[i].value)) nothing_marked = false;
      ctx.ops->copy_or_mark_object(&pairs[i].value, ctx.queue);
    }
  }
  return nothing_marked;
}

void sgen_client_clear_unreachable_ephemerons(ScanCopyContext ctx) {
  for (EphemeronLink **prev = &ephemeron_list, *link = *prev; link; link = *prev) {
    if (!sgen_is_object_alive_for_current_gen(link->array)) {
      *prev = link->next;
      sgen_free_internal(link, INTERNAL_MEM_EPHEMERON_LINK);
      continue;
    }
    ctx.ops->copy_or_mark_object(&link->array, ctx.queue);
    GCObject* tombstone = tombstone_of(link->array);
    Ephemeron* pairs = pairs_of(link->array);
    for (uint32_t i = 0, n = sgen_client_array_length(link->array); i < n; ++i) {
      GCObject* key = pairs[i].key;
      if (!key || key == tombstone || sgen_is_object_alive_for_current_gen(key)) continue;
      pairs[i].key = tombstone;
      pairs[i].value = nullptr;
    }
    prev = &link->next;
  }
}

void sgen_client_foreach_ephemeron_root(void (*func)(void* value, void* data), void* data) {
  for (EphemeronLink* link = ephemeron_list; link; link = link->next) {
    if (!sgen_is_object_alive_for_current_gen(link->array)) continue;
    GCObject* tombstone = tombstone_of(link->array);
    Ephemeron* pairs = pairs_of(link->array);
    for (uint32_t i = 0, n = sgen_client_array_length(link->array); i < n; ++i)
      if (live_key(pairs[i].key, tombstone) && pairs[i].value) func(pairs[i].value, data);
  }
}

void sgen_client_set_array_fill_vtable(GCVTable vtable) { array_fill_vtable.store(vtable, std::memory_order_release); }
GCVTable sgen_client_get_array_fill_vtable(void) { return array_fill_vtable.load(std::memory_order_acquire); }

bool sgen_client_array_fill_range(char* start, size_t size) {
  if (size <= 31) {
    memset(start, 0, size);
    return false;
  }
  GCVTable vtable = array_fill_vtable.load(std::memory_order_acquire);
  vexa_assert_text(vtable, "array_fill_vtable");  // built at start-up, once the root domain exists
  auto* words = (uintptr_t*)start;
  words[0] = (uintptr_t)vtable;
  words[1] = ~(uintptr_t)0;
  words[2] = 0;
  vexa_assert_text((size - SGEN_CLIENT_ARRAY_DATA_OFFSET) % 8 == 0, "(size - VEXA_SIZEOF_VEXA_ARRAY) % 8 == 0");
  *(uint64_t*)(start + SGEN_CLIENT_ARRAY_LENGTH_OFFSET) = (size - SGEN_CLIENT_ARRAY_DATA_OFFSET) / 8;
  return true;
}

void sgen_client_zero_array_fill_header(void* p, size_t size) {
  if (size >= SGEN_CLIENT_ARRAY_DATA_OFFSET) {
    memset(p, 0, SGEN_CLIENT_ARRAY_DATA_OFFSET);
    return;
  }
  for (size_t i = 0; i < size; ++i)
    if (((char*)p)[i]) {
      fprintf(stderr, "TLAB segment must be zeroed out.\n");
      abort();
    }
}
}
