// Recording a class's load failure and reporting it again: the first failure
// is boxed into the class's image pool and kept (class-record.cpp publishes it
// before the failure bit); every later use copies it into the caller's error.
#include <stdarg.h>

#include "eglib/glib.h"
#include "metadata/types/class-internals.h"
#include "metadata/image/image.h"
#include "utils/error-internals.h"

extern "C" {

int vexa_class_set_type_load_failure(VexaClass* klass, const char* format, ...) {
  if (vexa_class_has_failure(klass)) return 0;
  VexaError error;
  error_init(&error);
  va_list args;
  va_start(args, format);
  vexa_error_vset_type_load_class(&error, klass, format, args);
  va_end(args);
  int first = vexa_class_set_failure(klass, vexa_error_box(&error, klass->image));
  vexa_error_cleanup(&error);
  return first;
}

int vexa_class_set_type_load_failure_caused_by(VexaClass* klass, VexaClass* cause, const char* format, ...) {
  if (vexa_class_has_failure(klass)) return 0;
  va_list args;
  va_start(args, format);
  char* text = vexaeg_g_strdup_vprintf(format, args);
  va_end(args);
  char* reason = nullptr;
  if (cause && vexa_class_has_failure(cause)) {
    VexaError inner;
    vexa_error_set_for_class_failure(&inner, cause);
    const char* message = vexa_error_get_plain_message(&inner);
    char* name = vexa_type_get_full_name(cause);
    reason = vexaeg_g_strdup_printf(" (caused by %s: %s)", name ? name : "?", message ? message : "?");
    vexaeg_g_free(name);
    vexa_error_cleanup(&inner);
  }
  int first = vexa_class_set_type_load_failure(klass, "%s%s", text ? text : "", reason ? reason : "");
  vexaeg_g_free(reason);
  vexaeg_g_free(text);
  return first;
}

void vexa_error_set_for_class_failure(VexaError* error, VexaClass* klass) {
  error_init(error);
  VexaErrorBoxed* boxed = vexa_class_get_exception_data(klass);
  if (!boxed || !vexa_error_set_from_boxed(error, boxed))
    vexa_error_set_type_load_class(error, klass, "Could not load type '%s.%s'", klass->name_space, klass->name);
}

}  // extern "C"

extern "C" {

const char* vexa_error_get_plain_message(VexaError* error) {
  auto* internal = reinterpret_cast<VexaErrorInternal*>(error);
  if (internal->error_code != VEXA_ERROR_NONE && internal->full_message) return internal->full_message;
  return vexa_error_get_message(error);
}

}  // extern "C"
