// Ending the process or the calling thread: Environment.Exit, the runtime's
// quit step and the execution engine's clean-up it runs.
//
// Exit records the exit code; the caller that claims shutdown runs the
// managed process-exit notification (AppContext.OnProcessExit, an exception
// from it discarded), marks the runtime and the thread layer as shutting
// down, runs the quit step and exits the process with the code; a later
// caller only ends its own thread (the main thread ending the process with
// the recorded code).
#pragma once

#include <stdint.h>

extern "C" {
// The execution engine's clean-up, run by vexa_runtime_quit_internal with
// (root domain, 0).
typedef struct VexaDomain VexaDomain;
typedef void (*VexaDomainFunc)(VexaDomain* domain, void* user_data);
void vexa_install_runtime_cleanup(VexaDomainFunc func);
void vexa_runtime_quit_internal(void);

// True for the one caller that starts shutdown, after the process-exit
// notification has run and the runtime is marked as shutting down; later
// callers get false at once.
bool vexa_runtime_try_shutdown(void);

// Detaches the calling thread and ends it; the main thread ends the process
// with the recorded exit code instead.
[[noreturn]] void vexa_threads_exit_calling_thread(void);

[[noreturn]] void ves_icall_System_Environment_Exit(int32_t result);
}
