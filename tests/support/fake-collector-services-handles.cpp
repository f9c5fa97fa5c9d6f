// The recording stand-in's GC handles (see fake-collector-services.h): a map
// from handle to target. Programs that link the runtime side's GC handles
// (metadata_gc_client_gchandles) leave this file out.
#include <map>
#include <mutex>

#include "fake-collector-services.h"

namespace {
std::mutex lock;
auto& handles = *new std::map<uintptr_t, VexaObject*>();
uintptr_t next_handle = 2;
size_t bad_free_count = 0;

VexaGCHandle new_handle(VexaObject* obj) {
  std::lock_guard<std::mutex> g(lock);
  uintptr_t handle = next_handle;
  next_handle += 2;
  handles[handle] = obj;
  return reinterpret_cast<VexaGCHandle>(handle);
}
}  // namespace

namespace fake_collector_services {
size_t live_handles() {
  std::lock_guard<std::mutex> g(lock);
  return handles.size();
}
size_t bad_frees() {
  std::lock_guard<std::mutex> g(lock);
  return bad_free_count;
}
void reset_handles() {
  std::lock_guard<std::mutex> g(lock);
  handles.clear();
  bad_free_count = 0;
}
}  // namespace fake_collector_services

extern "C" {

VexaGCHandle vexa_gchandle_new_internal(VexaObject* obj, bool) { return new_handle(obj); }

VexaGCHandle vexa_gchandle_new_weakref_internal(VexaObject* obj, bool) { return new_handle(obj); }

VexaObject* vexa_gchandle_get_target_internal(VexaGCHandle gchandle) {
  std::lock_guard<std::mutex> g(lock);
  auto it = handles.find(reinterpret_cast<uintptr_t>(gchandle));
  return it != handles.end() ? it->second : nullptr;
}

void vexa_gchandle_set_target(VexaGCHandle gchandle, VexaObject* obj) {
  std::lock_guard<std::mutex> g(lock);
  auto it = handles.find(reinterpret_cast<uintptr_t>(gchandle));
  if (it != handles.end()) it->second = obj;
}

void vexa_gchandle_free_internal(VexaGCHandle gchandle) {
  std::lock_guard<std::mutex> g(lock);
  if (handles.erase(reinterpret_cast<uintptr_t>(gchandle)) == 0)
    bad_free_count++;
}

}  // extern "C"
