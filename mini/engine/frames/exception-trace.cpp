// Exception trace lines (see exception-trace.h). They go to standard output
// beside the call-trace lines and are flushed at once, so that a trace read
// after a crash is complete.
#include "mini/engine/frames/exception-trace.h"

#include <stdio.h>
#include <string.h>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/string-convert.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method-queries.h"
#include "mini/engine/frames/stack-trace.h"
#include "mini/engine/seams/call-trace-state.h"
#include "utils/error.h"
#include "utils/threads-posix.h"

namespace {

const char kNoMessage[] = "(System.Exception.Message property not available)";

void* thread_id() { return (void*)vexa_native_thread_id_get(); }

// The exception's message as its own Message property gives it (a heap
// string). The two exceptions thrown when the runtime cannot run managed
// code safely are not asked; a property that throws counts as missing.
char* exception_message(VexaObject* exc) {
  VexaClass* klass = vexa_object_get_class(exc);
  if (!strcmp(klass->name, "OutOfMemoryException") || !strcmp(klass->name, "StackOverflowException"))
    return vexaeg_g_strdup_printf("(No exception message for: %s)\n", klass->name);
  VexaMethod* getter = vexa_class_get_method_from_name(vexa_defaults.exception_class, "get_Message", 0);
  VexaMethod* method = getter ? vexa_object_get_virtual_method_internal(exc, getter) : nullptr;
  if (!method)
    return vexaeg_g_strdup(kNoMessage);
  VexaError error;
  error_init(&error);
  VexaObject* thrown = nullptr;
  VexaObject* message = vexa_runtime_try_invoke(method, exc, nullptr, &thrown, &error);
  if (!is_ok(&error) || thrown || !message) {
    vexa_error_cleanup(&error);
    return vexaeg_g_strdup(kNoMessage);
  }
  char* text = vexa_string_to_utf8_checked_internal(reinterpret_cast<VexaString*>(message), &error);
  if (!is_ok(&error) || !text) {
    vexa_error_cleanup(&error);
    vexaeg_g_free(text);
    return vexaeg_g_strdup("(error while display System.Exception.Message property)");
  }
  return text;
}

char* method_name(VexaMethod* method) { return vexa_method_full_name(method, true); }

}  // namespace

extern "C" {

bool vexa_trace_exception_handling(VexaObject* exc, VexaContext* throw_ctx) {
  if (!vexa_trace_is_enabled())
    return false;
  VexaClass* klass = vexa_object_get_class(exc);
  char* message = exception_message(exc);
  printf("[%p:] EXCEPTION handling: %s.%s: %s\n", thread_id(), klass->name_space, klass->name, message);
  fflush(stdout);
  vexaeg_g_free(message);
  if (!vexa_trace_eval_exception(klass))
    return false;
  vexa_print_thread_dump_internal(nullptr, throw_ctx);
  return true;
}

void vexa_trace_exception_filter_running(int32_t clause, VexaMethod* method) {
  char* name = method_name(method);
  printf("[%p:] EXCEPTION running filter clause %d in '%s'.\n", thread_id(), clause, name);
  fflush(stdout);
  vexaeg_g_free(name);
}

void vexa_trace_exception_filter_result(intptr_t result) {
  printf("[%p:] EXCEPTION filter result: %d\n", thread_id(), (int)result);
  fflush(stdout);
}

void vexa_trace_exception_clause(const char* kind, int32_t clause, VexaMethod* method) {
  if (!method || !vexa_trace_is_enabled() || !vexa_trace_eval(method))
    return;
  char* name = method_name(method);
  printf("EXCEPTION: %s clause %d of %s\n", kind, clause, name);
  fflush(stdout);
  vexaeg_g_free(name);
}
}
