// The error setters whose messages name types and members: missing fields
// and methods (with type descriptions), bad images, missing files and
// arguments out of range.
#include <stdarg.h>

#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "metadata/objects/exceptions.h"
#include "metadata/image/image.h"

// The image's assembly name (image-reader.cpp).
extern "C" const char* vexa_image_get_name(VexaImage* image);

namespace {

// " Due to: " and the formatted reason, when the reason is not empty.
void append_reason(GString* s, const char* msg_format, va_list args) {
  // Tested before the va_list is touched; with a null or empty format the message ends after the
  // member's description.
  if (!msg_format || !*msg_format) return;
  // args can be walked once here; a second formatting pass would need va_copy.
  char* reason = vexaeg_g_strdup_vprintf(msg_format, args);
  if (reason && *reason) vexaeg_g_string_append_printf(s, " Due to: %s", reason);
  vexaeg_g_free(reason);
}

// [namespace "."] class name, or "<unknown type>".
void append_class(GString* s, VexaClass* klass) {
  // An empty namespace writes no leading dot: System and Foo give System.Foo, while an empty one
  // and Foo give Foo.
  if (!klass) {
    vexaeg_g_string_append(s, "<unknown type>");
    return;
  }
  if (klass->name_space && *klass->name_space) vexaeg_g_string_append_printf(s, "%s.", klass->name_space);
  vexaeg_g_string_append(s, klass->name);
}

// The first argument later becomes the file or parameter name of the exception. Left unset for a
// null pointer, it makes the conversion of a bad image or a missing file use the constructor that
// takes just the message.
void set_formatted(VexaError* error, int code, const char* first_argument, const char* msg_format, va_list args) {
  vexa_error_set_specific(error, code, vexaeg_g_strdup_vprintf(msg_format, args));
  if (first_argument) vexa_error_set_first_argument(error, first_argument);
}

}  // namespace

extern "C" {

// The text runs type, class, field, reason. Without sig_type, class System.Foo, field x and reason
// gone give "Field not found: System.Foo.x Due to: gone".
void vexa_error_set_field_missing(VexaError* error, VexaClass* klass, const char* field_name, VexaType* sig_type,
                                  const char* msg_format, ...) {
  GString* s = vexaeg_g_string_new("Field not found: ");
  if (sig_type) {
    vexa_type_get_desc(s, sig_type, true);
    vexaeg_g_string_append_c(s, ' ');
  }
  append_class(s, klass);
  vexaeg_g_string_append_printf(s, ".%s", field_name ? field_name : "<unknown field>");
  va_list args;
  va_start(args, msg_format);
  append_reason(s, msg_format, args);
  va_end(args);
  // Freeing with false releases the GString but keeps its character buffer, which is passed on and
  // must not be freed here.
  vexa_error_set_specific(error, VEXA_ERROR_MISSING_FIELD, vexaeg_g_string_free(s, false));
}

// Without a signature the text has no parentheses after the method name, so an unknown signature
// can be told from an empty parameter list, which is written as ().
void vexa_error_set_method_missing(VexaError* error, VexaClass* klass, const char* method_name,
                                   VexaMethodSignature* sig, const char* msg_format, ...) {
  GString* s = vexaeg_g_string_new("Method not found: ");
  if (sig) {
    vexa_type_get_desc(s, sig->ret, true);
    vexaeg_g_string_append_c(s, ' ');
  }
  append_class(s, klass);
  vexaeg_g_string_append_printf(s, ".%s", method_name ? method_name : "<unknown method>");
  if (sig) {
    if (sig->generic_param_count) {
      vexaeg_g_string_append_c(s, '<');
      // The signature gives a count of type parameters and no names, so they are written by
      // position: a count of 2 gives <!0,!1>.
      for (uint32_t i = 0; i < sig->generic_param_count; i++)
        vexaeg_g_string_append_printf(s, "%s!%u", i ? "," : "", i);
      vexaeg_g_string_append_c(s, '>');
    }
    vexaeg_g_string_append_c(s, '(');
    for (int i = 0; i < sig->param_count; i++) {
      if (i) vexaeg_g_string_append_c(s, ',');
      vexa_type_get_desc(s, sig->params[i], true);
    }
    vexaeg_g_string_append_c(s, ')');
  }
  va_list args;
  va_start(args, msg_format);
  append_reason(s, msg_format, args);
  va_end(args);
  vexa_error_set_specific(error, VEXA_ERROR_MISSING_METHOD, vexaeg_g_string_free(s, false));
}

void vexa_error_set_bad_image_by_name(VexaError* error, const char* image_name, const char* msg_format, ...) {
  va_list args;
  va_start(args, msg_format);
  set_formatted(error, VEXA_ERROR_BAD_IMAGE, image_name, msg_format, args);
  va_end(args);
}

void vexa_error_set_bad_image(VexaError* error, VexaImage* image, const char* msg_format, ...) {
  va_list args;
  va_start(args, msg_format);
  // Without an image there is no first argument, just the message.
  set_formatted(error, VEXA_ERROR_BAD_IMAGE, image ? vexa_image_get_name(image) : nullptr, msg_format, args);
  va_end(args);
}

void vexa_error_set_file_not_found(VexaError* error, const char* file_name, const char* msg_format, ...) {
  va_list args;
  va_start(args, msg_format);
  set_formatted(error, VEXA_ERROR_FILE_NOT_FOUND, file_name, msg_format, args);
  va_end(args);
}

void vexa_error_set_simple_file_not_found(VexaError* error, const char* assembly_name) {
  // assembly_name is used twice, inside the text and as the first argument, from which
  // FileNotFoundException gets its file name.
  vexa_error_set_file_not_found(error, assembly_name,
                                "Could not load file or assembly '%s' or one of its dependencies.", assembly_name);
}

void vexa_error_set_argument_out_of_range(VexaError* error, const char* param_name, const char* msg_format, ...) {
  va_list args;
  va_start(args, msg_format);
  set_formatted(error, VEXA_ERROR_ARGUMENT_OUT_OF_RANGE, param_name, msg_format, args);
  va_end(args);
}

}  // extern "C"
