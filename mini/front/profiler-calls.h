// The calls compiled code makes for a profiler's method events and for call
// tracing: at the method's entry, before each return and before a tail
// call, each with the method and, when asked, a call context built on the
// method's own frame (the argument addresses, `this` first, and on leave the
// result's address).
#pragma once

#include <stdint.h>

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// The unit's profiler_call_flags: the profiler's call-instrumentation flags
// and, from the compile driver, whether call tracing selects the method
// (the trace entry points then replace the profiler's).
enum {
  VEXA_PROFILER_CALL_ENTER = 2,
  VEXA_PROFILER_CALL_ENTER_CONTEXT = 4,
  VEXA_PROFILER_CALL_LEAVE = 8,
  VEXA_PROFILER_CALL_LEAVE_CONTEXT = 16,
  VEXA_PROFILER_CALL_TAIL_CALL = 32,
  VEXA_PROFILER_CALL_TRACED = 1 << 8,
  // What tracing a method asks for: entry and leave with contexts, tail calls.
  VEXA_PROFILER_CALL_TRACE_FLAGS = 2 | 4 | 8 | 16 | 32 | (1 << 8),
};

#ifdef __cplusplus
}
#endif
