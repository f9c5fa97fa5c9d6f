// The copy step shared by the minor and the major collector's serial
// operations: copy an object of the nursery, or of a major-heap block being
// evacuated, into the major heap through the minor collector's promotion
// allocation, forward the original to the copy, and queue the copy for
// scanning. When the heap has no room the object stays where it is, pinned.
#pragma once

#include <string.h>

#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-gray.h"
#include "sgen/sgen-minor-collector.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-object.h"

// An object must be scanned when its layout has references or its type keeps
// a loader allocator alive (the scan visits that allocator).
inline bool sgen_object_needs_scanning(GCVTable vt, SgenDescriptor desc) {
  return sgen_gc_descr_has_references(desc) || sgen_client_vtable_get_loader_alloc(vt) != 0;
}

extern "C" void sgen_pin_major_object_for_copy(GCObject* obj, SgenGrayQueue* queue);
// The same for a copy made by one of several workers: returns obj, or the
// copy another worker forwarded it to first.
extern "C" GCObject* sgen_pin_major_object_par(GCObject* obj, SgenGrayQueue* queue, size_t size);

// Copies obj (neither forwarded nor pinned) and returns the copy, or obj
// itself when it had to be pinned in place.
inline GCObject* sgen_copy_object_no_checks(GCObject* obj, SgenGrayQueue* queue) {
  auto vt = (GCVTable)(sgen_object_header(obj) & ~SGEN_VTABLE_BITS_MASK);
  SgenDescriptor desc = sgen_client_vtable_get_descriptor(vt);
  bool has_references = sgen_gc_descr_has_references(desc);
  size_t size = SGEN_ALIGN_UP(sgen_par_object_get_size(vt, obj));
  GCObject* dest = sgen_minor_collector.alloc_for_promotion(vt, obj, size, has_references);
  if (G_UNLIKELY(!dest)) {
    if (sgen_ptr_in_nursery(obj))
      sgen_pin_object(obj, queue);
    else
      sgen_pin_major_object_for_copy(obj, queue);
    sgen_set_pinned_from_failed_allocation(size);
    return obj;
  }
  memcpy((char*)dest + sizeof(void*), (char*)obj + sizeof(void*), size - sizeof(void*));
  if (sgen_client_vtable_get_rank(vt)) {
    char** bounds = (char**)((char*)obj + SGEN_CLIENT_ARRAY_BOUNDS_OFFSET);
    if (*bounds) *(char**)((char*)dest + SGEN_CLIENT_ARRAY_BOUNDS_OFFSET) = (char*)dest + (*bounds - (char*)obj);
  }
  sgen_forward_object(obj, dest);
  if (sgen_object_needs_scanning(vt, desc)) sgen_gray_object_enqueue_fast(queue, dest, desc);
  return dest;
}

// The copy step of a parallel worker, for a nursery object other workers may
// copy at the same time: each copies into a slot of its own, and the
// compare-and-swap that installs the forwarding word decides which copy
// survives. A loser zeroes its slot (a zero first word marks it unallocated)
// and returns the winner's copy; only the winner queues the copy. When the
// major heap has no room the object is pinned in place instead (a nursery
// object, or a major-heap object of an evacuated block), never copied to a
// null destination.
inline GCObject* sgen_copy_object_no_checks_par(GCObject* obj, SgenGrayQueue* queue) {
  std::atomic_ref<uintptr_t> header(*(uintptr_t*)obj);
  uintptr_t word = header.load(std::memory_order_acquire);
  if (word & SGEN_FORWARDED_BIT) return (GCObject*)(word & ~SGEN_VTABLE_BITS_MASK);
  if (word & SGEN_PINNED_BIT) return obj;
  auto vt = (GCVTable)(word & ~SGEN_VTABLE_BITS_MASK);
  SgenDescriptor desc = sgen_client_vtable_get_descriptor(vt);
  bool has_references = sgen_gc_descr_has_references(desc);
  size_t size = SGEN_ALIGN_UP(sgen_par_object_get_size(vt, obj));
  GCObject* dest = sgen_minor_collector.alloc_for_promotion_par(vt, obj, size, has_references);
  if (G_UNLIKELY(!dest))
    return sgen_ptr_in_nursery(obj) ? sgen_pin_object_par(obj, queue, size) : sgen_pin_major_object_par(obj, queue, size);
  memcpy((char*)dest + sizeof(void*), (char*)obj + sizeof(void*), size - sizeof(void*));
  if (sgen_client_vtable_get_rank(vt)) {
    char** bounds = (char**)((char*)obj + SGEN_CLIENT_ARRAY_BOUNDS_OFFSET);
    if (*bounds) *(char**)((char*)dest + SGEN_CLIENT_ARRAY_BOUNDS_OFFSET) = (char*)dest + (*bounds - (char*)obj);
  }
  word = header.load(std::memory_order_acquire);
  if (!(word & (SGEN_FORWARDED_BIT | SGEN_PINNED_BIT)) &&
      header.compare_exchange_strong(word, (uintptr_t)dest | SGEN_FORWARDED_BIT, std::memory_order_acq_rel)) {
    if (sgen_object_needs_scanning(vt, desc)) sgen_gray_object_enqueue_fast(queue, dest, desc, true);
    return dest;
  }
  // Lost: another worker forwarded the object (or pinned it when its own
  // copy found no room).
  for (size_t i = 0; i < size / sizeof(uintptr_t); ++i)
    std::atomic_ref<uintptr_t>(((uintptr_t*)dest)[i]).store(0, std::memory_order_relaxed);
  return (word & SGEN_FORWARDED_BIT) ? (GCObject*)(word & ~SGEN_VTABLE_BITS_MASK) : obj;
}

// The loader-allocator object a type keeps alive, or null.
extern "C" GCObject* sgen_loader_allocator_target(GCVTable vt);
