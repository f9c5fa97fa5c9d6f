// The engine's two ways in and out of the thread services: a native thread
// the runtime has not seen attaches on its first managed call (as a
// background thread, so it never holds up shutdown), and a thread ends by
// detaching and leaving (the main thread ends the process with the exit
// code). A foreign thread detaches when it exits through the registry's
// thread-exit hook.
#include "metadata/threads/environment-exit.h"
#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-object.h"
#include "metadata/threads/thread-record.h"

extern "C" {

void vexa_thread_exit(void) { vexa_threads_exit_calling_thread(); }

void vexa_thread_attach_external_native_thread(VexaDomain*, int background) {
  VexaInternalThread* thread = vexa_thread_internal_attach_current();
  if (background) vexa_thread_set_state(thread, VEXA_THREAD_STATE_BACKGROUND);
}

}  // extern "C"
