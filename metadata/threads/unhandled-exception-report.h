// An exception that escaped managed code on a runtime thread where nothing
// can catch it (a finaliser's): reporting it, then ending the process.
//
// Reporting (raising AppContext.UnhandledException, or printing the
// exception when nobody listens) is start-up's, a layer above the thread
// services: start-up registers it here once the managed-thread layer runs.
// Until then, and in programs without start-up, the exception is not
// reported, only the process ends.
#pragma once

#include "metadata/objects/object-layout.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*VexaUnhandledExceptionReport)(VexaObject* exc);

// Registers (or, with null, removes) the reporting step.
void vexa_thread_set_unhandled_exception_report(VexaUnhandledExceptionReport report);

// Reports the exception; when the runtime's exit code is then 1 (what a
// report leaves), makes it 255 and runs the unhandled-exception hook, which
// does not return. Otherwise (a listener set another code) it returns.
void vexa_thread_internal_unhandled_exception(VexaObject* exc);

#ifdef __cplusplus
}
#endif
