// Process-wide locks of the thread layer and the current-thread slot.
#include "metadata/threads/thread-globals.h"

#include <pthread.h>

#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace {
thread_local VexaInternalThread* current_thread = nullptr;
}  // namespace

extern "C" {

VexaOSMutex* vexa_threads_mutex(void) {
  static VexaOSMutex* mutex = [] {
    auto* made = new VexaOSMutex;
    vexa_os_mutex_init_recursive(made);
    return made;
  }();
  return mutex;
}

void vexa_threads_lock(void) { vexa_os_mutex_lock(vexa_threads_mutex()); }
void vexa_threads_unlock(void) { vexa_os_mutex_unlock(vexa_threads_mutex()); }

VexaInternalThread* vexa_thread_internal_current(void) { return current_thread; }
// Compiled code finds the current thread (its thread-static block) through
// the runtime's thread key, and thread dumps and crash reports through the
// thread record's slot, so both follow the slot.
void vexa_thread_internal_set_current(VexaInternalThread* thread) {
  current_thread = thread;
  pthread_setspecific(vexa_tls_key_thread, thread);
  if (VexaThreadInfo* info = vexa_thread_info_current_unchecked()) vexa_thread_info_tls_set(info, TLS_KEY_THREAD, thread);
}
}
