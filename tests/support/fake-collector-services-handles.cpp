// The recording stand-in's GC handles (see fake-collector-services.h): fresh
// even numbers kept in a ledger with their targets. Programs that link the
// runtime side's GC handles (metadata_gc_client_gchandles) leave this file out.
#include <atomic>

#include "fake-collector-services.h"
#include "handle-ledger.h"

namespace {
auto& handles = *new HandleLedger<uintptr_t, VexaObject*>();
std::atomic<uintptr_t> next_handle{2};

VexaGCHandle new_handle(VexaObject* obj) {
  uintptr_t handle = next_handle.fetch_add(2);
  handles.add(handle, obj);
  return reinterpret_cast<VexaGCHandle>(handle);
}
}  // namespace

namespace fake_collector_services {
size_t live_handles() { return handles.live(); }
size_t bad_frees() { return handles.bad_frees(); }
void reset_handles() { handles.clear(); }
}  // namespace fake_collector_services

extern "C" {

VexaGCHandle vexa_gchandle_new_internal(VexaObject* obj, bool) { return new_handle(obj); }

VexaGCHandle vexa_gchandle_new_weakref_internal(VexaObject* obj, bool) { return new_handle(obj); }

VexaObject* vexa_gchandle_get_target_internal(VexaGCHandle gchandle) {
  VexaObject* target = nullptr;
  handles.find(reinterpret_cast<uintptr_t>(gchandle), &target);
  return target;
}

void vexa_gchandle_set_target(VexaGCHandle gchandle, VexaObject* obj) {
  handles.update(reinterpret_cast<uintptr_t>(gchandle), obj);
}

void vexa_gchandle_free_internal(VexaGCHandle gchandle) { handles.free(reinterpret_cast<uintptr_t>(gchandle)); }

}  // extern "C"
