// The core's generic write barriers: a store of a reference into any slot,
// the card of a slot already stored, and a copy of references. A slot that
// comes to hold a nursery object is recorded in the remembered set.
//
// They have their own object file: test programs that link a recording fake
// of the collector's services (its generic store is weak) and the collector
// core get the fake's store unless they take these barriers in.
#include <atomic>

#include "sgen/sgen-cardtable.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-roots.h"
#include "utils/gc-memfuncs.h"

// The value is kept live across the card store, so that a thread stopped
// between the two still holds it where a conservative scan sees it. The
// store releases, as a plain x86 move does: a concurrent marker that reads
// the reference may then read the object a minor collection promoted.
extern "C" void vexa_gc_wbarrier_generic_store_internal(void* ptr, VexaObject* object) {
  auto* value = (GCObject*)object;
  std::atomic_ref<GCObject*>(*(GCObject**)ptr).store(value, std::memory_order_release);
  if (sgen_ptr_in_nursery(value) || sgen_concurrent_collection_in_progress())
    sgen_get_remset()->wbarrier_generic_nostore(ptr);
  asm volatile("" : : "r"(value) : "memory");
}

extern "C" void vexa_gc_wbarrier_generic_nostore_internal(void* ptr) {
  GCObject* value = std::atomic_ref<GCObject*>(*(GCObject**)ptr).load(std::memory_order_relaxed);
  if (sgen_ptr_in_nursery(value) || sgen_concurrent_collection_in_progress())
    sgen_get_remset()->wbarrier_generic_nostore(ptr);
}

extern "C" void vexa_gc_wbarrier_arrayref_copy_internal(void* dest_ptr, const void* src_ptr, int count) {
  if (count <= 0) return;
  if (sgen_ptr_in_nursery(dest_ptr)) {
    vexa_gc_memmove_aligned(dest_ptr, src_ptr, (size_t)count * sizeof(void*));
    return;
  }
  sgen_get_remset()->wbarrier_arrayref_copy(dest_ptr, src_ptr, count);
}
