// The call context compiled code builds on its own frame for a profiler or
// trace event, and the accessors that hand profilers copies of its values.
#pragma once

#include "metadata/loader/types.h"
#include "mini/ir/profiler-call-context.h"

extern "C" {

// Copies of the context's values, freed with mini_profiler_context_free_buffer;
// null when the value does not exist (no `this`, an index past the
// parameters, no return value).
void* mini_profiler_context_get_this(VexaProfilerCallContext* ctx);
void* mini_profiler_context_get_argument(VexaProfilerCallContext* ctx, uint32_t index);
void* mini_profiler_context_get_result(VexaProfilerCallContext* ctx);
void mini_profiler_context_free_buffer(void* buffer);
}
