// Reference-count helpers (see refcount.h).
#include "utils/refcount.h"

#include <stdlib.h>

#include "eglib/glib.h"

// Maintains an atomic count at the start of a record, beginning at 1 for the creator. Raising and
// lowering both use compare-and-swap loops, so a count of zero is noticed before any change and
// never revived.
extern "C" void vexa_refcount_init(void* refcount, void (*destructor)(void* data)) {
  auto* rc = static_cast<VexaRefCount*>(refcount);
  rc->ref.store(1, std::memory_order_relaxed);
  rc->destructor = destructor;
}

extern "C" void* vexa_refcount_tryincrement(void* refcount) {
  if (refcount == nullptr) return nullptr;
  auto* rc = static_cast<VexaRefCount*>(refcount);
  uint32_t old = rc->ref.load(std::memory_order_relaxed);
  do {
    // A failed exchange reloads old, so this test runs again on each retry and catches a
    // concurrent last release.
    if (old == 0) return nullptr;
  } while (!rc->ref.compare_exchange_weak(old, old + 1, std::memory_order_acq_rel));
  return refcount;
}

extern "C" void* vexa_refcount_increment(void* refcount) {
  vexa_assert(refcount);
  if (vexa_refcount_tryincrement(refcount) == nullptr) {
    vexaeg_g_error("%s: cannot increment a ref with value 0", "vexa_refcount_increment");
  }
  return refcount;
}

extern "C" uint32_t vexa_refcount_decrement(void* refcount) {
  vexa_assert(refcount);
  auto* rc = static_cast<VexaRefCount*>(refcount);
  uint32_t old = rc->ref.load(std::memory_order_relaxed);
  do {
    if (old == 0) {
      vexaeg_g_error("%s: cannot decrement a ref with value 0", "vexa_refcount_decrement");
    }
  } while (!rc->ref.compare_exchange_weak(old, old - 1, std::memory_order_acq_rel));
  // Only one caller can take the count from 1 to 0, so the destructor runs once. It may free the
  // record, which is why the result comes from the local copy.
  if (old == 1 && rc->destructor) rc->destructor(refcount);
  return old - 1;
}
