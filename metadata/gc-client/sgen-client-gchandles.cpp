// The runtime's GC handles over the collector's: a runtime handle is the
// collector's handle shifted left by one, so that it is always even and a
// tagged word (low bit set) can never be mistaken for one.
#include "sgen/sgen-public.h"
#include "utils/collector-services.h"

namespace {
VexaGCHandle to_runtime(SgenGCHandle handle) { return (VexaGCHandle)((uintptr_t)(uint32_t)(handle << 1)); }
SgenGCHandle to_collector(VexaGCHandle handle) { return (SgenGCHandle)((uintptr_t)handle >> 1); }
}  // namespace

extern "C" {

VexaGCHandle vexa_gchandle_new_internal(VexaObject* obj, bool pinned) {
  return to_runtime(sgen_gchandle_new((GCObject*)obj, pinned));
}

VexaGCHandle vexa_gchandle_new_weakref_internal(VexaObject* obj, bool track) {
  return to_runtime(sgen_gchandle_new_weakref((GCObject*)obj, track));
}

VexaObject* vexa_gchandle_get_target_internal(VexaGCHandle gchandle) {
  return (VexaObject*)sgen_gchandle_get_target(to_collector(gchandle));
}

void vexa_gchandle_set_target(VexaGCHandle gchandle, VexaObject* obj) {
  sgen_gchandle_set_target(to_collector(gchandle), (GCObject*)obj);
}

void vexa_gchandle_free_internal(VexaGCHandle gchandle) { sgen_gchandle_free(to_collector(gchandle)); }
}
