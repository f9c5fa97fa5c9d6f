// Managed strings and user strings as UTF-8 and UTF-16 texts for native
// code. UTF-16 is converted with the foundation's converter, which replaces
// lone surrogates; the units are converted up to the first zero unit, and a
// shorter text is padded with zero bytes to as many bytes as there were
// units, so that callers sizing buffers by the string's length stay inside.
#include "metadata/objects/string-convert.h"

#include <string.h>

#include "eglib/glib.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/string-intern.h"

extern "C" {

char* vexa_utf16_to_utf8len(const uint16_t* units, long count, long* utf8_len, VexaError* error) {
  error_init(error);
  if (utf8_len) *utf8_len = 0;
  if (!units) return nullptr;
  if (count <= 0) return vexaeg_new0(char, 1);
  long prefix = 0;
  while (prefix < count && units[prefix]) prefix++;
  long written = 0;
  char* text = nullptr;
  if (prefix > 0) {
    GError* gerror = nullptr;
    text = vexaeg_g_utf16_to_utf8(units, prefix, nullptr, &written, &gerror);
    if (gerror) {
      vexa_error_set_argument(error, "string", gerror->message);
      vexaeg_g_error_free(gerror);
      vexaeg_g_free(text);
      return nullptr;
    }
  }
  if (utf8_len) *utf8_len = written;
  if (written < count) {
    char* padded = vexaeg_new0(char, (size_t)count + 1);
    if (written > 0) memcpy(padded, text, (size_t)written);
    vexaeg_g_free(text);
    text = padded;
  }
  return text;
}

char* vexa_utf16_to_utf8(const uint16_t* units, long count, VexaError* error) {
  return vexa_utf16_to_utf8len(units, count, nullptr, error);
}

char* vexa_ldstr_utf8(VexaImage* image, uint32_t index, VexaError* error) {
  error_init(error);
  uint32_t bytes = 0;
  const char* data = vexa_user_string_checked(image, index, &bytes, error);
  if (!data) return nullptr;
  // The heap's units may be unaligned.
  size_t count = bytes / 2;
  uint16_t* units = vexaeg_new0(uint16_t, count + 1);
  memcpy(units, data, count * 2);
  char* text = vexa_utf16_to_utf8(units, (long)count, error);
  vexaeg_g_free(units);
  return text;
}

char* vexa_string_to_utf8_checked_internal(VexaString* s, VexaError* error) {
  error_init(error);
  if (!s) return nullptr;
  return vexa_utf16_to_utf8(s->chars, s->length, error);
}

char* vexa_string_handle_to_utf8(VexaObjectHandle s, VexaError* error) {
  return vexa_string_to_utf8_checked_internal(reinterpret_cast<VexaString*>(vexa_handle_get(s)), error);
}

char* vexa_string_to_utf8(VexaString* s) {
  char* text;
  VEXA_ENTER_GC_UNSAFE;
  VexaError error;
  text = vexa_string_to_utf8_checked_internal(s, &error);
  vexa_error_cleanup(&error);
  VEXA_EXIT_GC_UNSAFE;
  return text;
}

char* vexa_string_to_utf8_image(VexaImage* image, VexaObjectHandle s, VexaError* error) {
  long length = 0;
  auto* str = reinterpret_cast<VexaString*>(vexa_handle_get(s));
  error_init(error);
  if (!str) return nullptr;
  char* text = vexa_utf16_to_utf8len(str->chars, str->length, &length, error);
  if (!text || !image) return text;
  size_t size = (size_t)(length < str->length ? str->length : length) + 1;  // with the zero padding
  if (size > UINT32_MAX) {
    vexaeg_g_free(text);
    vexa_error_set_out_of_memory(error, "Could not allocate %zu bytes", size);
    return nullptr;
  }
  char* copy = static_cast<char*>(vexa_image_alloc0(image, (uint32_t)size));
  memcpy(copy, text, size);
  vexaeg_g_free(text);
  return copy;
}

uint16_t* vexa_string_to_utf16_internal_impl(VexaObjectHandle s, VexaError* error) {
  error_init(error);
  auto* str = reinterpret_cast<VexaString*>(vexa_handle_get(s));
  if (!str) return nullptr;
  uint16_t* copy = vexaeg_new0(uint16_t, (size_t)str->length + 1);
  memcpy(copy, str->chars, 2 * (size_t)str->length);
  return copy;
}

}  // extern "C"
