// The unhandled exception of a runtime thread (see
// unhandled-exception-report.h). The report is registered by start-up and
// read without a lock: it is set once before managed code runs.
#include "metadata/threads/unhandled-exception-report.h"

#include <atomic>

#include "metadata/diagnostics/runtime-services.h"
#include "metadata/objects/exceptions.h"

namespace {

std::atomic<VexaUnhandledExceptionReport> report_step{nullptr};

}  // namespace

extern "C" {

void vexa_thread_set_unhandled_exception_report(VexaUnhandledExceptionReport report) { report_step.store(report); }

void vexa_thread_internal_unhandled_exception(VexaObject* exc) {
  if (VexaUnhandledExceptionReport report = report_step.load()) report(exc);
  if (vexa_environment_exitcode_get() != 1) return;
  vexa_environment_exitcode_set(255);
  vexa_invoke_unhandled_exception_hook(exc);
}

}  // extern "C"
