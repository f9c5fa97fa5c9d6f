// The call context compiled code builds on its own frame for a profiler or
// trace event, and the accessors that hand profilers copies of its values.
#pragma once

#include "metadata/loader/types.h"
#include "utils/context.h"

extern "C" {

// One event's view of a call: the argument addresses (`this` first) and,
// on leave, the address of the return value.
typedef struct VexaProfilerCallContext {
  VexaContext context;  // zero in contexts compiled code builds
  void* interp_frame;   // null in compiled code
  VexaMethod* method;
  void* return_value;   // null on entry
  void** args;
} VexaProfilerCallContext;

// Copies of the context's values, freed with mini_profiler_context_free_buffer;
// null when the value does not exist (no `this`, an index past the
// parameters, no return value).
void* mini_profiler_context_get_this(VexaProfilerCallContext* ctx);
void* mini_profiler_context_get_argument(VexaProfilerCallContext* ctx, uint32_t index);
void* mini_profiler_context_get_result(VexaProfilerCallContext* ctx);
void mini_profiler_context_free_buffer(void* buffer);
}
