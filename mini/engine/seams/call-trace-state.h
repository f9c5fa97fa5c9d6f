// Call tracing's switch and selection as exception dispatch and the signal
// handlers ask them: whether tracing is on, whether a selection was set
// (SIGUSR2 toggles tracing only then), and what the selection picks.
// A seam: the engine's frames room sits below the engine, so the
// declarations live here; `mini/engine/call-tracing.cpp` defines them.
#pragma once

#include "metadata/loader/types.h"

extern "C" {

bool vexa_trace_eval(VexaMethod* method);
bool vexa_trace_eval_exception(VexaClass* klass);
void vexa_trace_enable(bool enable);
bool vexa_trace_is_enabled(void);
bool vexa_trace_is_configured(void);
}
