// The lines exception dispatch prints while call tracing is on: the
// exception being handled, then, for exceptions the trace selection picks,
// the thread's stack at the throw and the filters run; and the catch,
// finally and fault clauses reached in methods the selection picks.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "utils/context.h"

extern "C" {

typedef struct VexaObject VexaObject;

// With tracing on: the "EXCEPTION handling" line of the exception; when the
// selection picks its class, a dump of the thread's stack from the throw
// context. True when the selection picks the exception (its filter lines
// are then printed).
bool vexa_trace_exception_handling(VexaObject* exc, VexaContext* throw_ctx);
void vexa_trace_exception_filter_running(int32_t clause, VexaMethod* method);
void vexa_trace_exception_filter_result(intptr_t result);
// A clause reached in the second pass: `kind` is "catch found at", "finally"
// or "fault"; printed while tracing is on and the selection picks the method.
void vexa_trace_exception_clause(const char* kind, int32_t clause, VexaMethod* method);
}
