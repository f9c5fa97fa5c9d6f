// The recording stand-in's generic barriers (see fake-collector-services.h):
// a counted release store and a plain copy of references. Programs that store
// through the collector's own generic barriers (sgen/sgen-generic-barriers.cpp,
// which the collection tests take in) leave this file out.
#include <atomic>
#include <cstring>

#include "fake-collector-services.h"

namespace {
std::atomic<size_t> stores{0};
}  // namespace

namespace fake_collector_services {
size_t barrier_stores() { return stores.load(); }
void reset_counters() { stores = 0; }
}  // namespace fake_collector_services

extern "C" {

void vexa_gc_wbarrier_generic_store_internal(void* ptr, VexaObject* value) {
  stores++;
  reinterpret_cast<std::atomic<VexaObject*>*>(ptr)->store(value, std::memory_order_release);
}

void vexa_gc_wbarrier_generic_nostore_internal(void*) { stores++; }

void vexa_gc_wbarrier_arrayref_copy_internal(void* dest_ptr, const void* src_ptr, int count) {
  if (count > 0) memmove(dest_ptr, src_ptr, (size_t)count * sizeof(void*));
}

}  // extern "C"
