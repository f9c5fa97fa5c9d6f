// Running an assembly's entry point, the application-wide exception events
// (AppContext.UnhandledException and AppContext.FirstChanceException), the
// unhandled-exception print and the core library's startup hooks.
#pragma once

#include "metadata/objects/handles.h"
#include "metadata/types/method.h"
#include "metadata/objects/object-layout.h"
#include "metadata/services/main-args.h"  // the recorded arguments
#include "utils/error.h"

#ifdef __cplusplus
extern "C" {
#endif

// Records the arguments (element 0 the entry assembly's absolute path), makes
// the calling thread the main thread and runs the entry method; the result is
// the exit code (-1 when an exception escaped an int-returning entry point).
int vexa_runtime_run_main_checked(VexaMethod* method, int argc, char* argv[], VexaError* error);
// As above; an exception escaping the entry point is stored in *exc.
int vexa_runtime_try_run_main(VexaMethod* method, int argc, char* argv[], VexaObject** exc);
// Runs the entry method with a prepared string array as its only argument.
int vexa_runtime_exec_main_checked(VexaMethod* method, VexaArray* args, VexaError* error);
// The managed thread object that ran the entry point, or null.
VexaObject* vexa_thread_get_main(void);

// Raises AppContext.UnhandledException, or prints the exception when nobody
// listens; the recorded exit code becomes 1.
void vexa_unhandled_exception_checked(VexaObject* exc, VexaError* error);
void vexa_unhandled_exception_internal(VexaObject* exc);
void vexa_unhandled_exception(VexaObject* exc);
// Raises AppContext.FirstChanceException; a failure is only logged.
void vexa_first_chance_exception_checked(VexaObject* exc, VexaError* error);
void vexa_first_chance_exception_internal(VexaObject* exc);

// Runs System.StartupHookProvider.ProcessStartupHooks when the core library has it.
void vexa_runtime_run_startup_hooks(void);

#ifdef __cplusplus
}
#endif
