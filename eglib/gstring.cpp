/*
 * Growable text `GString`: str is always terminated by a zero byte within
 * allocated_len bytes.
 *
 * Appending k bytes grows allocated_len to 2 × (allocated_len + k) + 32 once
 * len + k reaches it; one character grows it to 2 × allocated_len + 34.
 * A string is never created with fewer than one byte of storage, so the
 * terminator always has a place (also for vexaeg_g_string_sized_new (0)).
 */
#include "eglib/glib.h"

#include <string.h>

namespace {

// Smallest buffer for a string built from text: up to 15 characters plus the terminator fit in 16
// bytes, while 16 characters take 17.
constexpr size_t min_allocation = 16;

// Callers must pass allocated_len greater than len, since the terminator is written at index len.
GString* string_from(const char* text, size_t len, size_t allocated_len) {
  GString* string = vexaeg_new(GString, 1);
  string->str = static_cast<char*>(vexaeg_malloc(allocated_len));
  // text may be null when len is 0, as it is for a string created by size alone.
  if (len)
    memcpy(string->str, text, len);
  string->str[len] = '\0';
  string->len = len;
  string->allocated_len = allocated_len;
  return string;
}

// The buffer may move, so pointers taken from str earlier are invalid afterwards.
void grow_to(GString* string, size_t allocated_len) {
  string->str = static_cast<char*>(vexaeg_realloc(string->str, allocated_len));
  string->allocated_len = allocated_len;
}

}  // namespace

extern "C" GString* vexaeg_g_string_new(const char* text) {
  size_t len = text ? strlen(text) : 0;
  return string_from(text, len, len + 1 > min_allocation ? len + 1 : min_allocation);
}

// A negative len means text is zero-terminated and gets measured; otherwise exactly len bytes are
// copied, embedded zeros included. Null text gives an empty string whatever len says.
extern "C" GString* vexaeg_g_string_new_len(const char* text, ssize_t len) {
  size_t n = !text ? 0 : len < 0 ? strlen(text) : (size_t)len;
  return string_from(text, n, n + 1 > min_allocation ? n + 1 : min_allocation);
}

// size counts the terminator: 100 leaves room for 99 characters before the first growth.
extern "C" GString* vexaeg_g_string_sized_new(size_t size) {
  return string_from(nullptr, 0, size ? size : 1);
}

extern "C" GString* vexaeg_g_string_append_len(GString* string, const char* val, ssize_t len) {
  vexaeg_g_return_val_if_fail(string != NULL, string);
  vexaeg_g_return_val_if_fail(val != NULL, string);
  size_t k = len < 0 ? strlen(val) : (size_t)len;
  // Equality also grows, because the terminator needs a byte after the text. With len 10 and 16
  // bytes allocated, k = 5 fits exactly, while k = 6 grows the buffer to 2 × 22 + 32 = 76.
  if (string->len + k >= string->allocated_len) {
    size_t grown = vexaeg_size_mul_checked(string->allocated_len + k, 2);
    vexa_assert(grown <= SIZE_MAX - 32);
    grow_to(string, grown + 32);
  }
  memcpy(string->str + string->len, val, k);
  string->len += k;
  string->str[string->len] = '\0';
  return string;
}

extern "C" GString* vexaeg_g_string_append(GString* string, const char* val) {
  return vexaeg_g_string_append_len(string, val, -1);
}

extern "C" GString* vexaeg_g_string_append_c(GString* string, char c) {
  vexaeg_g_return_val_if_fail(string != NULL, string);
  if (string->len + 1 >= string->allocated_len) {
    size_t grown = vexaeg_size_mul_checked(string->allocated_len, 2);
    vexa_assert(grown <= SIZE_MAX - 34);
    grow_to(string, grown + 34);
  }
  string->str[string->len++] = c;
  string->str[string->len] = '\0';
  return string;
}

extern "C" void vexaeg_g_string_append_vprintf(GString* string, const char* format, va_list args) {
  vexaeg_g_return_if_fail(string != NULL);
  vexaeg_g_return_if_fail(format != NULL);
  char* text = vexaeg_g_strdup_vprintf(format, args);
  // If formatting yields null, the null check in the append leaves the string unchanged.
  vexaeg_g_string_append(string, text);
  free(text);
}

extern "C" void vexaeg_g_string_append_printf(GString* string, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vexaeg_g_string_append_vprintf(string, format, args);
  va_end(args);
}

// When formatting fails the string is left as it was.
extern "C" void vexaeg_g_string_printf(GString* string, const char* format, ...) {
  vexaeg_g_return_if_fail(string != NULL);
  vexaeg_g_return_if_fail(format != NULL);
  va_list args;
  va_start(args, format);
  // The new text is built before the old buffer is freed, so arguments may point into the string's
  // current text.
  char* text = vexaeg_g_strdup_vprintf(format, args);
  va_end(args);
  if (!text)
    return;
  free(string->str);
  string->str = text;
  string->len = strlen(text);
  // No spare room remains, so the next non-empty append reallocates.
  string->allocated_len = string->len + 1;
}

// With free_text false the caller takes over the text buffer and must free it; only the record is
// released here.
extern "C" char* vexaeg_g_string_free(GString* string, bool free_text) {
  vexaeg_g_return_val_if_fail(string != NULL, nullptr);
  char* text = string->str;
  free(string);
  if (free_text) {
    free(text);
    return nullptr;
  }
  return text;
}
