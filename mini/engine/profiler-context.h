// The call context compiled code builds on its own frame for a profiler or
// trace event, and the accessors that hand profilers copies of its values
// (installed into the profiler interface at start-up).
#pragma once

#include "metadata/loader/types.h"
#include "mini/ir/profiler-call-context.h"

extern "C" {

// Turns debug information on (when it is off) so that compiled methods
// record where their locals live; a profiler calls it before methods compile.
void mini_profiler_context_enable(void);
// Copies of the context's values, freed with mini_profiler_context_free_buffer;
// null when the value does not exist (no `this`, an index past the
// parameters, no return value).
void* mini_profiler_context_get_this(VexaProfilerCallContext* ctx);
void* mini_profiler_context_get_argument(VexaProfilerCallContext* ctx, uint32_t index);
void* mini_profiler_context_get_result(VexaProfilerCallContext* ctx);
// A copy of local `index`; null past the method's locals, for a local the
// compiled code recorded as dead, or when the method has no debug record.
void* mini_profiler_context_get_local(VexaProfilerCallContext* ctx, uint32_t index);
void mini_profiler_context_free_buffer(void* buffer);
// Installs the six accessors into the profiler interface (start-up).
void mini_profiler_install_context_accessors(void);
}
