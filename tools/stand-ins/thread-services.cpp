// The tools' stand-in for the start-up calls of the runtime services that
// are not built yet (metadata/services/startup-services.h): monitors, the
// apartment state. The runtime's thread-local keys are real.
// The main thread's Thread object is the thread services' own. The thread
// registry's hooks go straight to the collector's: a registered thread is a
// collector thread, and one stopped inside compiled code of the collector's
// managed allocators is in a critical region (critical-code.cpp). Its engine
// callbacks (capturing a thread's registers) are the engine's own, installed
// by JIT start-up. Each definition goes when its owner lands.
#include "metadata/services/startup-services.h"

#include "metadata/gc-client/sgen-client-threads.h"
#include "mini/engine/jit-thread-state.h"
#include "tools/stand-ins/critical-code.h"
#include "utils/thread-hooks.h"
#include "utils/thread-info.h"
#include "utils/suspend-policy.h"

namespace {
VexaAssembly* entry_assembly;

bool registry_thread_attach(VexaThreadInfo* entry) { return vexa_gc_thread_attach(entry) != nullptr; }
void registry_flags_changing(uint32_t, uint32_t new_flags) {
  vexa_gc_skip_thread_changing(new_flags & VEXA_THREAD_INFO_FLAGS_NO_GC);
}
void registry_flags_changed(uint32_t, uint32_t new_flags) {
  vexa_gc_skip_thread_changed(new_flags & VEXA_THREAD_INFO_FLAGS_NO_GC);
}
VexaThreadInfoCallbacks registry_callbacks = {
    registry_thread_attach, vexa_gc_thread_detach, vexa_gc_thread_detach_with_lock, vexa_thread_ip_in_critical_region,
    vexa_gc_thread_in_critical_region, registry_flags_changing, registry_flags_changed};
}  // namespace

extern "C" {
void vexa_runtime_init_tls(void) { vexa_tls_init_runtime_keys(); }
void vexa_thread_callbacks_init(void) { vexa_thread_info_callbacks_init(&registry_callbacks); }
void vexa_runtime_ensure_entry_assembly(VexaAssembly* assembly) {
  if (!entry_assembly) entry_assembly = assembly;
}
void vexa_thread_set_apartment_state(uint8_t) {}
void vexa_thread_init_apartment_state(void) {}
void vexa_thread_init_from_native(void) {}
}
