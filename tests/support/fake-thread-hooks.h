// Stand-ins for the two hook tables of the thread registry
// (utils/thread-hooks.h): the runtime services' registry hooks
// (VexaThreadInfoCallbacks) and the execution engine's thread-state hooks
// (VexaThreadInfoRuntimeCallbacks), with the collector's per-thread record
// whose size the registry is initialised with. They record what the registry
// asks and answer simply; tests steer them through the knobs below.
#pragma once

#include <atomic>

#include "utils/mach-arch.h"
#include "utils/thread-info.h"

// The collector's per-thread record: it begins with the registry entry.
struct FakeSgenThreadInfo {
  VexaThreadInfo info;
  std::atomic<int32_t> in_critical_region;
  std::atomic<int32_t> attached;
};

namespace fake_thread_hooks {
// Initialises the registry once per process with the fake hooks installed,
// the fake collector record size, and the runtime TLS keys.
void init_registry();
// Reads the registers of a suspended registered thread; false when the
// thread cannot be read.
inline bool read_thread_registers(VexaThreadInfo* info, VexaContext* ctx) {
  x86_thread_state64_t ts;
  x86_float_state64_t fs;
  mach_msg_type_number_t count, fpcount;
  kern_return_t ret;
  do {
    ret = vexa_mach_arch_get_thread_states(info->native_handle, reinterpret_cast<thread_state_t>(&ts), &count,
                                           reinterpret_cast<thread_state_t>(&fs), &fpcount);
  } while (ret == KERN_ABORTED);
  if (ret != KERN_SUCCESS) return false;
  vexa_mach_arch_thread_states_to_vexa_context(reinterpret_cast<thread_state_t>(&ts),
                                               reinterpret_cast<thread_state_t>(&fs), ctx);
  return true;
}

// The hook tables (installed by init_registry).
VexaThreadInfoCallbacks* runtime_services_callbacks();
VexaThreadInfoRuntimeCallbacks* engine_callbacks();

// Runtime-services knobs and records.
extern std::atomic<bool> refuse_attach;
extern std::atomic<int> attach_calls;
extern std::atomic<int> detach_calls;
extern std::atomic<int> detach_with_lock_calls;
extern std::atomic<int> flags_changing_calls;
extern std::atomic<int> flags_changed_calls;
// ip_in_critical_region answers true this many more times.
extern std::atomic<int> ip_critical_answers;

// Marks the calling registered thread as running managed code: its domain and
// JIT per-thread slots are set, so the engine's hooks report unwind data.
void mark_managed(VexaThreadInfo* info);
}  // namespace fake_thread_hooks

extern "C" {
// Entry of the engine's asynchronous-call trampoline (see setup_async_callback).
void fake_engine_async_trampoline(void);
}
