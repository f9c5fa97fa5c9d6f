// Objects for the monitor tests: bare headers (monitors only read the
// synchronisation word and the address), whose monitors are handed back to
// the pool when the object goes, as the collector would by clearing the
// weak handle; and threads registered for the time they run.
#pragma once

#include <atomic>
#include <thread>
#include <utility>

#include "metadata/threads/monitor.h"
#include "metadata/threads/w32event.h"
#include "support/fake-thread-hooks.h"
#include "utils/thread-info.h"

namespace monitor_test {

struct Obj {
  Obj() = default;
  Obj(const Obj&) = delete;
  Obj& operator=(const Obj&) = delete;
  // The object dies: its monitor's weak handle loses its target.
  ~Obj() {
    if (VexaMonitor* mon = vexa_monitor_of(&o))
      vexa_gchandle_set_target(reinterpret_cast<VexaGCHandle>(mon->object_handle), nullptr);
  }
  uintptr_t word() const { return reinterpret_cast<uintptr_t>(o.synchronisation); }
  VexaObject* p() { return &o; }
  VexaObject o{};
};

// The monitor's status word, read as its other users change it.
inline uint32_t status_of(VexaMonitor* mon) { return std::atomic_ref<uint32_t>(mon->owner_status).load(); }
// True once some thread sleeps waiting to enter the object's monitor.
inline bool has_entrant(VexaObject* obj) {
  VexaMonitor* mon = vexa_monitor_of(obj);
  return mon && static_cast<int32_t>(status_of(mon)) < 0;
}

inline void init() {
  fake_thread_hooks::init_registry();
  vexa_w32handle_init();
  vexa_w32event_init();
  vexa_monitor_init();
}

// A native thread that runs `f` registered with the thread registry.
template <typename F>
std::thread registered(F f) {
  return std::thread([f = std::move(f)]() mutable {
    vexa_thread_info_attach();
    f();
    vexa_thread_info_detach();
  });
}

// Interrupts a registered thread the way Thread.Interrupt does.
inline void interrupt(VexaThreadInfo* info) { vexa_thread_info_finish_interrupt(vexa_thread_info_prepare_interrupt(info)); }

}  // namespace monitor_test
