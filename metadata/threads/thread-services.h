// Start-up and shutdown of the thread services, and the process exit code.
// The start-up entry, vexa_thread_init, is declared with the other start-up
// calls in metadata/services/startup-services.h.
//
// Shutdown is claimed once by compare-and-swap, so exactly one caller runs
// it (vexa_runtime_try_shutdown, environment-exit.h: the process-exit
// notification, then the marks); afterwards the runtime reports that it is
// shutting down and the thread layer refuses new threads (attach without
// force fails).
#pragma once

#include <stdint.h>

#include "metadata/diagnostics/runtime-services.h"
#include "metadata/services/startup-services.h"
#include "metadata/threads/thread-attach.h"

extern "C" {
// True for the one caller that claims shutdown; later callers get false.
bool vexa_runtime_claim_shutdown(void);
// The claimant's last step: the runtime is shutting down, and the thread
// layer refuses new threads (vexa_runtime_is_shutting_down and the exit code
// are declared with the runtime services).
void vexa_runtime_mark_shutting_down(void);
}
