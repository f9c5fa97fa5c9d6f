// The thread registry's hooks into the runtime services (see
// thread-callbacks.h), in their fixed slot order: attach, detach and
// detach-with-lock go to the collector, detach first detaching the thread's
// managed thread object if the registry entry still holds one (a thread
// that ends without detaching from the runtime); the critical-region tests
// and the no-GC flag changes are the collector's.
#include "metadata/threads/thread-callbacks.h"

#include "metadata/gc-client/sgen-runtime.h"
#include "metadata/services/startup-services.h"
#include "metadata/threads/thread-attach.h"
#include "utils/assert-text.h"
#include "utils/collector-services.h"
#include "utils/thread-hooks.h"
#include "utils/thread-info.h"

namespace {

bool thread_attach(VexaThreadInfo* info) { return vexa_gc_thread_attach(info) != nullptr; }

void thread_detach(VexaThreadInfo* info) {
  vexa_assert(info);
  vexa_assert(info == vexa_thread_info_current_unchecked());
  VexaGCHandle handle;
  if (vexa_thread_info_try_get_internal_thread_gchandle(info, &handle)) {
    auto* internal = reinterpret_cast<VexaInternalThread*>(vexa_gchandle_get_target_internal(handle));
    vexa_assert_text(internal, "internal");
    vexa_thread_detach_internal(internal);
  }
  vexa_gc_thread_detach(info);
}

void thread_detach_with_lock(VexaThreadInfo* info) { vexa_gc_thread_detach_with_lock(info); }

bool thread_in_critical_region(VexaThreadInfo* info) { return vexa_gc_thread_in_critical_region(info); }

void thread_flags_changing(uint32_t, uint32_t new_flags) {
  vexa_gc_skip_thread_changing(new_flags & VEXA_THREAD_INFO_FLAGS_NO_GC);
}

void thread_flags_changed(uint32_t, uint32_t new_flags) {
  vexa_gc_skip_thread_changed(new_flags & VEXA_THREAD_INFO_FLAGS_NO_GC);
}

VexaThreadInfoCallbacks callbacks = {thread_attach,
                                     thread_detach,
                                     thread_detach_with_lock,
                                     vexa_thread_ip_in_critical_region,
                                     thread_in_critical_region,
                                     thread_flags_changing,
                                     thread_flags_changed};

}  // namespace

extern "C" void vexa_thread_callbacks_init(void) { vexa_thread_info_callbacks_init(&callbacks); }
