// The text of an exception as its ToString gives it, shared by the
// unhandled-exception report and the entry point's unhandled-exception print.
#pragma once

#include "metadata/objects/object-layout.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
  VEXA_EXCEPTION_TEXT_OK = 0,
  VEXA_EXCEPTION_TEXT_NULL = 1,      // ToString gave null
  VEXA_EXCEPTION_TEXT_NOT_UTF8 = 2,  // its text is not valid UTF-16
} VexaExceptionTextStatus;

// The exception's most derived ToString as new UTF-8 text; when ToString
// throws, the nested-exception text with both managed backtraces. Null, with
// the status telling why, when there is no text.
char* vexa_exception_to_string_text(VexaObject* exc, VexaExceptionTextStatus* status);
// The exception's message through its most derived get_Message as new
// UTF-8 text; null when there is none or get_Message throws.
char* vexa_exception_message_text(VexaObject* exc);

// The exception's text when its ToString gives none (an object whose class
// does not derive from Exception): the type's full name, ": " and the
// message when there is one, then, when `trace` is not empty, a new line and
// the trace.
char* vexa_exception_text_without_to_string(VexaObject* exc, const char* trace);

// The execution engine's text of an exception's recorded trace (one frame a
// line, indented by two spaces, inlined callees included; newly allocated),
// which Exception.ToString uses; without one it walks the trace frame by frame.
typedef char* (*VexaExceptionTraceText)(VexaObject* exc);
void vexa_install_exception_trace_text(VexaExceptionTraceText func);

// Prints "\nUnhandled Exception:\n<text>\n" on standard error (the two
// preallocated exceptions by name, one with native trace addresses by its
// native backtrace; when ToString gives null, the type's full name, the
// message after ": " and the managed trace).
void vexa_print_unhandled_exception_internal(VexaObject* exc);

#ifdef __cplusplus
}
#endif
