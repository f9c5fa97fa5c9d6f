// Environment.Exit and the runtime's quit step (see environment-exit.h).
#include "metadata/threads/environment-exit.h"

#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "metadata/loader/domain.h"
#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-globals.h"
#include "metadata/threads/thread-services.h"
#include "utils/thread-info.h"

namespace {

std::atomic<VexaDomainFunc> runtime_cleanup{nullptr};

// On Linux the main thread's id is the process id.
bool is_main_thread() { return syscall(SYS_gettid) == getpid(); }

}  // namespace

extern "C" {

void vexa_install_runtime_cleanup(VexaDomainFunc func) { runtime_cleanup.store(func); }

void vexa_runtime_quit_internal(void) {
  if (VexaDomainFunc cleanup = runtime_cleanup.load()) cleanup(vexa_get_root_domain(), nullptr);
}

void vexa_threads_exit_calling_thread(void) {
  if (VexaInternalThread* thread = vexa_thread_internal_current()) vexa_thread_detach_internal(thread);
  if (is_main_thread()) exit(vexa_environment_exitcode_get());
  vexa_thread_info_exit(0);
}

void ves_icall_System_Environment_Exit(int32_t result) {
  vexa_environment_exitcode_set(result);
  if (!vexa_runtime_try_shutdown()) vexa_threads_exit_calling_thread();
  vexa_runtime_quit_internal();
  exit(result);
}

}  // extern "C"
