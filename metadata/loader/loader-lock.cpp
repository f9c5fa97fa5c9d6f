// The loader lock and the global loader-data mutex.
//
// The loader lock serialises class creation and publication, generic-instance
// interning and the other loader-wide caches. It is recursive and
// cooperative: a thread first tries it, and when another thread holds it,
// waits inside a GC-safe region so that a stop-the-world never waits for a
// thread that is only waiting for this lock. The global loader-data mutex
// guards only short native-library cache operations and is a plain recursive
// lock. Both are created once (vexa_loader_init, or the first lock call);
// a failing platform call stops the process with a message naming it.
#include "metadata/loader/loader-lock.h"

#include <mutex>

#include "utils/os-mutex.h"
#include "utils/suspend-policy.h"

namespace {
VexaOSMutex loader_mutex;
VexaOSMutex global_loader_data_mutex;
std::once_flag loader_once;

void create_locks() {
  vexa_os_mutex_init_recursive(&loader_mutex);
  vexa_os_mutex_init_recursive(&global_loader_data_mutex);
}

inline void ensure_locks() { std::call_once(loader_once, create_locks); }
}  // namespace

extern "C" {

void vexa_loader_init(void) { ensure_locks(); }

void vexa_loader_lock(void) {
  ensure_locks();
  if (vexa_os_mutex_trylock(&loader_mutex) == 0) return;
  VEXA_ENTER_GC_SAFE;
  vexa_os_mutex_lock(&loader_mutex);
  VEXA_EXIT_GC_SAFE;
}

void vexa_loader_unlock(void) { vexa_os_mutex_unlock(&loader_mutex); }

void vexa_global_loader_data_lock(void) {
  ensure_locks();
  vexa_os_mutex_lock(&global_loader_data_mutex);
}

void vexa_global_loader_data_unlock(void) { vexa_os_mutex_unlock(&global_loader_data_mutex); }
}
