// Stand-in for the two runtime services (metadata/diagnostics/runtime-services.h)
// the thread services do not define: the entry assembly's AOT id is none
// unless a test sets fake_runtime_aotid, and no managed caller is found.
//
// The rest of the seam is the real thread services' (metadata_threads). The
// tests that call internal calls from threads never attached as managed
// threads read the exceptions those calls leave pending through recording
// wrappers (`runtime_services_wraps` links them): on an unattached thread
// vexa_set_pending_exception keeps the exception here, where
// vexa_thread_execute_interruption and fake_runtime_take_pending_exception
// find it; on an attached thread both are the real ones.
#include "metadata/diagnostics/runtime-services.h"

#include "eglib/glib.h"
#include "metadata/threads/thread-globals.h"

namespace {
thread_local VexaObject* unattached_pending = nullptr;
}  // namespace

extern "C" {
const char* fake_runtime_aotid = nullptr;
char* vexa_runtime_get_aotid(void) { return fake_runtime_aotid ? vexaeg_g_strdup(fake_runtime_aotid) : nullptr; }
// No managed frames run in these tests: no caller.
VexaAssembly* vexa_runtime_get_caller_from_stack_mark(void*) { return nullptr; }

void __real_vexa_set_pending_exception(VexaObject* exc);
bool __real_vexa_thread_execute_interruption(VexaObject** exc_out);

void __wrap_vexa_set_pending_exception(VexaObject* exc) {
  if (vexa_thread_internal_current()) __real_vexa_set_pending_exception(exc);
  else unattached_pending = exc;
}

bool __wrap_vexa_thread_execute_interruption(VexaObject** exc_out) {
  if (unattached_pending) {
    *exc_out = unattached_pending;
    unattached_pending = nullptr;
    return true;
  }
  return __real_vexa_thread_execute_interruption(exc_out);
}

// The calling thread's pending exception, taken (and cleared); null when
// there is none.
VexaObject* fake_runtime_take_pending_exception(void) {
  VexaObject* exc = nullptr;
  return __wrap_vexa_thread_execute_interruption(&exc) ? exc : nullptr;
}
}
