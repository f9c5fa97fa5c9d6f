// Call tracing: which methods and exceptions a trace selection selects,
// and the ENTER, LEAVE and TAILC lines compiled code prints for the methods
// it selects.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "mini/base/jit-info.h"
#include "mini/engine/profiler-context.h"
#include "mini/engine/seams/call-trace-state.h"

extern "C" {

// Operation kinds of a trace selection.
enum {
  VEXA_TRACEOP_ALL = 0,
  VEXA_TRACEOP_PROGRAM = 1,
  VEXA_TRACEOP_METHOD = 2,
  VEXA_TRACEOP_ASSEMBLY = 3,
  VEXA_TRACEOP_CLASS = 4,
  VEXA_TRACEOP_NAMESPACE = 5,
  VEXA_TRACEOP_EXCEPTION = 6,
  VEXA_TRACEOP_WRAPPER = 7,
};

typedef struct VexaTraceOperation {
  int32_t op;
  int32_t exclude;
  void* data;   // a VexaMethodDesc for METHOD; else a name (namespace, assembly)
  void* data2;  // the class name for CLASS and EXCEPTION
} VexaTraceOperation;

// An ordered list of operations: the last one that matches decides.
typedef struct VexaCallSpec {
  int32_t len;
  int32_t enabled;
  VexaTraceOperation* ops;
} VexaCallSpec;

bool vexa_callspec_eval(VexaMethod* method, const VexaCallSpec* spec);
bool vexa_callspec_eval_exception(VexaClass* klass, const VexaCallSpec* spec);

// The process-wide trace selection (empty: nothing is traced) and its
// enabled flag, which SIGUSR2 toggles: mini/engine/seams/call-trace-state.h.
// The program assembly the PROGRAM operation matches (none: no match).
void vexa_callspec_set_assembly(VexaAssembly* assembly);

// Parses the textual form of a trace selection (trace-selection-parse.cpp); false
// with a message in `error` (freed with g_free) when it is malformed.
bool vexa_callspec_parse(const char* text, VexaCallSpec* spec, char** error);
void vexa_callspec_cleanup(VexaCallSpec* spec);
// Makes the parsed text the process-wide trace selection and switches tracing
// on (unless it says "disabled"); call before any method is compiled.
bool vexa_trace_set_options(const char* text, char** error);
// Drops the process-wide trace selection and switches tracing off.
void vexa_trace_reset(void);

// Called from compiled code; each prints nothing while tracing is off.
void vexa_trace_enter_method(VexaMethod* method, VexaJitInfo* ji, VexaProfilerCallContext* ctx);
void vexa_trace_leave_method(VexaMethod* method, VexaJitInfo* ji, VexaProfilerCallContext* ctx);
void vexa_trace_tail_method(VexaMethod* method, VexaJitInfo* ji, VexaMethod* target);
}
