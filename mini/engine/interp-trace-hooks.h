// What the interpreter calls for call tracing. Call tracing publishes its
// functions here when a trace selection is set and withdraws them when it is
// reset; the interpreter reaches tracing only through this record, so that
// it does not depend on the trace printer's unit.
#pragma once

#include <atomic>

#include "metadata/loader/types.h"
#include "mini/ir/profiler-call-context.h"

typedef struct VexaJitInfo VexaJitInfo;

struct VexaInterpTraceHooks {
  bool (*selects)(VexaMethod* method);
  void (*enter)(VexaMethod* method, VexaJitInfo* ji, VexaProfilerCallContext* ctx);
  void (*leave)(VexaMethod* method, VexaJitInfo* ji, VexaProfilerCallContext* ctx);
};

// Null while no trace selection is set.
extern std::atomic<const VexaInterpTraceHooks*> vexa_interp_trace_hooks;

// Whether call tracing selects the method (never while no selection is set).
inline bool vexa_interp_trace_selects(VexaMethod* method) {
  const VexaInterpTraceHooks* hooks = vexa_interp_trace_hooks.load(std::memory_order_acquire);
  return hooks && hooks->selects(method);
}
