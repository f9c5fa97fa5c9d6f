// The interpreter's view of call tracing (interp-trace-hooks.h).
#include "mini/engine/interp-trace-hooks.h"

std::atomic<const VexaInterpTraceHooks*> vexa_interp_trace_hooks{nullptr};
