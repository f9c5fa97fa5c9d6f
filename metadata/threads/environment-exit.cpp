// Environment.Exit, shutdown with its process-exit notification, and the
// runtime's quit step (see environment-exit.h).
#include "metadata/threads/environment-exit.h"

#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "metadata/loader/domain.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-globals.h"
#include "metadata/threads/thread-object.h"
#include "metadata/threads/thread-services.h"
#include "utils/thread-info.h"

namespace {

// Ends the process when managed code asks for it: the exit code is recorded, a caller claims the
// shutdown, managed code is notified, the installed cleanup runs on the root domain and the
// process exits. A caller whose claim fails gives up its own thread instead. Until a cleanup is
// installed, the quit step does nothing.
std::atomic<VexaDomainFunc> runtime_cleanup{nullptr};

// On Linux the main thread's id is the process id.
bool is_main_thread() { return syscall(SYS_gettid) == getpid(); }

VexaMethod* on_process_exit() {
  static std::atomic<VexaMethod*> cached{nullptr};
  return vexa_threads_method_once(&cached, vexa_defaults.appcontext_class, "OnProcessExit", 0, "procexit_method");
}

void run_process_exit_notification() {
  VexaHandleFrame frame;
  VexaObject* exc = nullptr;
  VexaError error;
  error_init(&error);
  vexa_runtime_try_invoke(on_process_exit(), nullptr, nullptr, &exc, &error);
  vexa_error_cleanup(&error);  // the notification's failure does not stop the exit
}

}  // namespace

extern "C" {

void vexa_install_runtime_cleanup(VexaDomainFunc func) { runtime_cleanup.store(func); }

void vexa_runtime_quit_internal(void) {
  if (VexaDomainFunc cleanup = runtime_cleanup.load()) cleanup(vexa_get_root_domain(), nullptr);
}

// False means the claim failed and no notification ran here; the shutting-down mark is set after
// OnProcessExit has returned.
bool vexa_runtime_try_shutdown(void) {
  if (!vexa_runtime_claim_shutdown()) return false;
  run_process_exit_notification();
  vexa_runtime_mark_shutting_down();
  return true;
}

void vexa_threads_exit_calling_thread(void) {
  if (VexaInternalThread* thread = vexa_thread_internal_current()) vexa_thread_detach_internal(thread);
  // Ends the whole process with the code recorded last: if Exit(3) holds the claim and the main
  // thread then calls Exit(5), this exits with 5.
  if (is_main_thread()) exit(vexa_environment_exitcode_get());
  vexa_thread_info_exit(0);
}

void ves_icall_System_Environment_Exit(int32_t result) {
  // Recorded before the claim, so a losing caller's code is stored too.
  vexa_environment_exitcode_set(result);
  if (!vexa_runtime_try_shutdown()) vexa_threads_exit_calling_thread();
  vexa_runtime_quit_internal();
  exit(result);
}

}  // extern "C"
