// Recording a class's load failure and reporting it again: the first failure
// is boxed into the class's image pool and kept (class-record.cpp publishes it
// before the failure bit); every later use copies it into the caller's error.
#include <stdarg.h>
#include <string.h>

#include "eglib/glib.h"
#include "metadata/types/class-internals.h"
#include "metadata/image/image.h"
#include "utils/error-internals.h"

namespace {

// The most bytes a class's failure message keeps. A failure caused by another
// class's failure quotes that class's message, so a chain of failed classes
// quotes every message below it; and a value type that needs ever deeper
// instances of itself (struct G<T> { G<G<T>> f; }) fails such a chain, each
// class with a longer name than the one before. Unbounded, the chain's
// messages grew with the square of its length, hundreds of megabytes for one
// small damaged type. No message of a well-formed class comes near the bound.
constexpr size_t kMaxFailureMessage = 4096;
constexpr char kElision[] = " ... ";

// Cuts the middle out of a message longer than the bound, keeping its head
// (what failed) and its tail (the innermost cause), each ending on a whole
// UTF-8 character.
void bound_message(char* text) {
  const size_t length = strlen(text);
  if (length <= kMaxFailureMessage) return;
  const size_t keep = (kMaxFailureMessage - (sizeof kElision - 1)) / 2;
  size_t head = keep;
  while (head > 0 && ((unsigned char)text[head] & 0xC0) == 0x80) head--;
  size_t tail = length - keep;
  while (tail < length && ((unsigned char)text[tail] & 0xC0) == 0x80) tail++;
  memcpy(text + head, kElision, sizeof kElision - 1);
  memmove(text + head + sizeof kElision - 1, text + tail, length - tail + 1);
}

}  // namespace

extern "C" {

int vexa_class_set_type_load_failure(VexaClass* klass, const char* format, ...) {
  if (vexa_class_has_failure(klass)) return 0;
  va_list args;
  va_start(args, format);
  char* text = vexaeg_g_strdup_vprintf(format, args);
  va_end(args);
  if (text) bound_message(text);
  VexaError error;
  error_init(&error);
  vexa_error_set_type_load_class(&error, klass, "%s", text ? text : "");
  vexaeg_g_free(text);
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
