// The call context compiled code builds on its own frame for a profiler or
// trace event: the front end writes it, the engine's accessors read it.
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
}
