// Recording stand-in for the collector's GC handles: each handle is a fresh
// odd-free number mapped to its target; frees of handles that are not live
// are counted so that tests can catch double releases.

#include "fake-collector.h"

#include <cstdint>
#include <map>

namespace {
std::map<uintptr_t, VexaObject*>& handles() {
  static std::map<uintptr_t, VexaObject*> table;
  return table;
}
uintptr_t next_handle = 2;
size_t bad_free_count = 0;
}  // namespace

namespace fake_collector {
size_t live_handles() { return handles().size(); }
size_t bad_frees() { return bad_free_count; }
void reset() {
  handles().clear();
  bad_free_count = 0;
}
}  // namespace fake_collector

extern "C" {

VexaGCHandle vexa_gchandle_new_internal(VexaObject* obj, bool) {
  uintptr_t handle = next_handle;
  next_handle += 2;
  handles()[handle] = obj;
  return reinterpret_cast<VexaGCHandle>(handle);
}

VexaObject* vexa_gchandle_get_target_internal(VexaGCHandle gchandle) {
  auto it = handles().find(reinterpret_cast<uintptr_t>(gchandle));
  return it != handles().end() ? it->second : nullptr;
}

void vexa_gchandle_free_internal(VexaGCHandle gchandle) {
  if (handles().erase(reinterpret_cast<uintptr_t>(gchandle)) == 0) bad_free_count++;
}

VexaGCHandle vexa_gchandle_from_handle(VexaObject** handle, bool pinned) {
  return vexa_gchandle_new_internal(handle != nullptr ? *handle : nullptr, pinned);
}

}  // extern "C"
