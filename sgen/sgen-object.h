// Object header helpers. During collections the vtable word of an object
// carries three tag bits (vtables are 8-byte aligned): forwarded (the word
// without tags is the address of the copy; a zero address counts as not
// forwarded), pinned and cemented. A filler object (free space made walkable)
// has all ones in its second word.
#pragma once

#include <stdint.h>

#include <atomic>

#include "sgen/sgen-conf.h"
#include "sgen/sgen-public.h"

inline void sgen_object_set_header(GCObject* obj, uintptr_t word) {
  std::atomic_ref<uintptr_t>(*(uintptr_t*)obj).store(word, std::memory_order_relaxed);
}

inline bool sgen_object_is_pinned(const GCObject* obj) { return sgen_object_header(obj) & SGEN_PINNED_BIT; }
inline bool sgen_object_is_cemented(const GCObject* obj) { return sgen_object_header(obj) & SGEN_CEMENTED_BIT; }

inline void sgen_forward_object(GCObject* obj, GCObject* copy) {
  sgen_object_set_header(obj, (uintptr_t)copy | SGEN_FORWARDED_BIT);
}
inline void sgen_pin_object_tag(GCObject* obj) { sgen_object_set_header(obj, sgen_object_header(obj) | SGEN_PINNED_BIT); }
inline void sgen_unpin_object_tag(GCObject* obj) {
  sgen_object_set_header(obj, sgen_object_header(obj) & ~SGEN_PINNED_BIT);
}
inline void sgen_cement_object_tag(GCObject* obj) {
  sgen_object_set_header(obj, sgen_object_header(obj) | SGEN_CEMENTED_BIT);
}

// The pinned tag set by one of several workers racing to copy or pin obj:
// null when this thread's compare-and-swap set it, else the address to use
// instead (the copy another worker forwarded obj to, or obj already pinned).
inline GCObject* sgen_object_try_pin_par(GCObject* obj) {
  std::atomic_ref<uintptr_t> header(*(uintptr_t*)obj);
  uintptr_t word = header.load(std::memory_order_acquire);
  do {
    if (word & SGEN_FORWARDED_BIT) return (GCObject*)(word & ~SGEN_VTABLE_BITS_MASK);
    if (word & SGEN_PINNED_BIT) return obj;
  } while (!header.compare_exchange_weak(word, word | SGEN_PINNED_BIT, std::memory_order_acq_rel));
  return nullptr;
}

inline bool sgen_object_is_filler(const GCObject* obj) {
  return *(const uintptr_t*)((const char*)obj + SGEN_CLIENT_OBJECT_SYNC_OFFSET) == ~(uintptr_t)0;
}
