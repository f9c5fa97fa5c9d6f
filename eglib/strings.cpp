/*
 * String helpers of the container library.
 *
 * Most behave like their C-library counterparts; the ones with rules of their
 * own are vexaeg_g_strsplit (empty tokens at a leading, trailing or doubled
 * delimiter; the last token takes the rest of the text once max_tokens is
 * reached) and vexaeg_g_strerror, which keeps one text per error number
 * 0–199 for the life of the process: computed once under strerror_lock,
 * published with release order and read afterwards without the lock.
 */
#include "eglib/glib.h"

#include <ctype.h>
#include <errno.h>
#include <string.h>

#include <atomic>
#include <mutex>

// The XSI form of strerror_r, which reports ERANGE and unknown numbers.
// Under g++ (_GNU_SOURCE) <string.h> declares only the GNU form.
extern "C" int __xpg_strerror_r(int errnum, char* buffer, size_t size);

namespace {

// Implements C-callable helpers that measure, copy, format, compare, trim and split
// zero-terminated text. Helpers that build new text return a heap block the caller owns, while
// trimming, reversing and bounded copying work in memory the caller supplies. Text vectors are
// arrays closed by a null pointer; vexaeg_g_strsplit and vexaeg_g_strdupv allocate each element
// separately, so vexaeg_g_strfreev can release either result. Error texts are the exception to
// caller ownership: they stay in a shared table.
constexpr unsigned errno_max = 200;
std::mutex strerror_lock;
// Static storage starts out null, and null means the text has not been computed yet. A published
// pointer is not replaced or freed, so callers may keep it.
std::atomic<const char*> error_messages[errno_max];

// A growable vector of owned texts, null-terminated when released.
struct TextVector {
  char** items = nullptr;
  size_t count = 0;
  size_t capacity = 0;

  // Takes ownership of a heap text.
  void add(char* text) {
    // Two slots must be free, one for the text and one for the terminator. Eight slots therefore
    // hold seven texts; the eighth add sees 7 + 2 > 8 and grows the array to 16.
    if (count + 2 > capacity) {
      capacity = capacity ? capacity * 2 : 8;
      items = static_cast<char**>(vexaeg_realloc(items, vexaeg_size_mul_checked(capacity, sizeof(char*))));
    }
    items[count++] = text;
    items[count] = nullptr;
  }
  // Hands the array to the caller without clearing the fields, so the vector must not be used
  // afterwards.
  char** release() {
    if (!items) {  // no tokens: a vector holding only the terminator
      items = vexaeg_new(char*, 1);
      items[0] = nullptr;
    }
    return items;
  }
};

}  // namespace

extern "C" char* vexaeg_g_strdup(const char* text) {
  if (!text)
    return nullptr;
  size_t len = strlen(text) + 1;
  return static_cast<char*>(memcpy(vexaeg_malloc(len), text, len));
}

extern "C" int vexaeg_g_vasprintf(char** result, const char* format, va_list args) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  int len = vasprintf(result, format, args);
#pragma GCC diagnostic pop
  // The C library does not promise a usable pointer after a failure, so it is reset here and
  // vexaeg_g_strdup_vprintf can return null.
  if (len < 0)
    *result = nullptr;
  return len;
}

extern "C" char* vexaeg_g_strdup_vprintf(const char* format, va_list args) {
  char* text = nullptr;
  if (vexaeg_g_vasprintf(&text, format, args) < 0)
    return nullptr;
  return text;
}

extern "C" char* vexaeg_g_strdup_printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char* text = vexaeg_g_strdup_vprintf(format, args);
  va_end(args);
  return text;
}

// The argument list must end with a null pointer, which is what stops both loops. The first pass
// sums the lengths and the second copies, so "ab" and "c" give a total of 3 and a block of 4
// bytes.
extern "C" char* vexaeg_g_strconcat(const char* first, ...) {
  vexaeg_g_return_val_if_fail(first != NULL, nullptr);
  size_t total = strlen(first);
  va_list args;
  va_start(args, first);
  for (const char* s = va_arg(args, const char*); s; s = va_arg(args, const char*))
    total += strlen(s);
  va_end(args);

  char* result = static_cast<char*>(vexaeg_malloc(total + 1));
  char* out = stpcpy(result, first);
  // The first pass used up the argument list, so it is started again. stpcpy returns the address
  // of the terminator, which lets each text be appended without rescanning.
  va_start(args, first);
  for (const char* s = va_arg(args, const char*); s; s = va_arg(args, const char*))
    out = stpcpy(out, s);
  va_end(args);
  return result;
}

extern "C" size_t vexaeg_g_strnlen(const char* text, size_t n) {
  return strnlen(text, n);
}

extern "C" char* vexaeg_g_strndup(const char* text, size_t n) {
  if (!text)
    return nullptr;
  // Reads at most n bytes, so the source needs no terminator within that range.
  size_t len = strnlen(text, n);
  char* copy = static_cast<char*>(vexaeg_malloc(len + 1));
  memcpy(copy, text, len);
  copy[len] = '\0';
  return copy;
}

// Counts 16-bit units rather than characters: a surrogate pair counts as two.
extern "C" size_t vexaeg_utf16_len(const uint16_t* text) {
  if (!text)
    return 0;
  size_t len = 0;
  while (text[len])
    ++len;
  return len;
}

// Returns the full source length, so a result of at least size means the text was cut. Copying
// "hello" with size 4 stores "hel" and returns 5.
extern "C" size_t vexaeg_g_strlcpy(char* destination, const char* source, size_t size) {
  vexa_assert(source);
  vexa_assert(destination);
  size_t len = strlen(source);
  // With size 0 nothing may be written, and size - 1 would wrap around.
  if (size > 0) {
    size_t n = len < size - 1 ? len : size - 1;
    memcpy(destination, source, n);
    destination[n] = '\0';
  }
  return len;
}

extern "C" int vexaeg_g_snprintf(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  int len = vsnprintf(buffer, size, format, args);
#pragma GCC diagnostic pop
  va_end(args);
  return len;
}

extern "C" int vexaeg_g_fprintf(FILE* file, const char* format, ...) {
  va_list args;
  va_start(args, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  int len = vfprintf(file, format, args);
#pragma GCC diagnostic pop
  va_end(args);
  return len;
}

extern "C" bool vexaeg_g_str_has_prefix(const char* text, const char* prefix) {
  vexaeg_g_return_val_if_fail(text != NULL, false);
  vexaeg_g_return_val_if_fail(prefix != NULL, false);
  return strncmp(text, prefix, strlen(prefix)) == 0;
}

extern "C" bool vexaeg_g_str_has_suffix(const char* text, const char* suffix) {
  vexaeg_g_return_val_if_fail(text != NULL, false);
  vexaeg_g_return_val_if_fail(suffix != NULL, false);
  size_t text_len = strlen(text);
  size_t suffix_len = strlen(suffix);
  // The length test comes first because the subtraction would wrap for a suffix longer than the
  // text.
  return text_len >= suffix_len && memcmp(text + text_len - suffix_len, suffix, suffix_len) == 0;
}

// Moves the remaining text to the front instead of returning a later address, so the result is
// still the pointer that was allocated.
extern "C" char* vexaeg_g_strchug(char* text) {
  vexaeg_g_return_val_if_fail(text != NULL, nullptr);
  char* p = text;
  // isspace is undefined for negative values other than EOF, hence the cast to unsigned char.
  while (*p && isspace((unsigned char)*p))
    ++p;
  if (p != text)
    memmove(text, p, strlen(p) + 1);
  return text;
}

extern "C" char* vexaeg_g_strchomp(char* text) {
  vexaeg_g_return_val_if_fail(text != NULL, nullptr);
  size_t len = strlen(text);
  while (len > 0 && isspace((unsigned char)text[len - 1]))
    text[--len] = '\0';
  return text;
}

extern "C" char* vexaeg_g_strreverse(char* text) {
  if (!text)
    return nullptr;
  size_t len = strlen(text);
  for (size_t i = 0; i < len / 2; ++i) {
    char c = text[i];
    text[i] = text[len - 1 - i];
    text[len - 1 - i] = c;
  }
  return text;
}

// A negative length means the whole text. Otherwise exactly length bytes are read, even past a
// zero byte. Only A to Z change, whatever the locale.
extern "C" char* vexaeg_g_ascii_strdown(const char* text, ssize_t length) {
  vexaeg_g_return_val_if_fail(text != NULL, nullptr);
  size_t len = length < 0 ? strlen(text) : (size_t)length;
  char* result = static_cast<char*>(vexaeg_malloc(len + 1));
  for (size_t i = 0; i < len; ++i) {
    char c = text[i];
    result[i] = (c >= 'A' && c <= 'Z') ? (char)(c + ('a' - 'A')) : c;
  }
  result[len] = '\0';
  return result;
}

// Returns an unsigned value so that bytes from 0x80 up sort after ASCII in both comparison
// functions.
static inline unsigned char ascii_fold(char c) {
  unsigned char u = (unsigned char)c;
  return (u >= 'A' && u <= 'Z') ? (unsigned char)(u + ('a' - 'A')) : u;
}

extern "C" int vexaeg_ascii_strcasecmp(const char* a, const char* b) {
  // Tested before the null checks, so two null pointers compare equal.
  if (a == b)
    return 0;
  vexaeg_g_return_val_if_fail(a != NULL, 0);
  vexaeg_g_return_val_if_fail(b != NULL, 0);
  for (;; ++a, ++b) {
    unsigned char ca = ascii_fold(*a), cb = ascii_fold(*b);
    if (ca != cb)
      return ca < cb ? -1 : 1;
    if (ca == 0)
      return 0;
  }
}

extern "C" int vexaeg_g_ascii_strncasecmp(const char* a, const char* b, size_t n) {
  if (a == b)
    return 0;
  vexaeg_g_return_val_if_fail(a != NULL, 0);
  vexaeg_g_return_val_if_fail(b != NULL, 0);
  for (size_t i = 0; i < n; ++i) {
    unsigned char ca = ascii_fold(a[i]), cb = ascii_fold(b[i]);
    if (ca != cb)
      return ca < cb ? -1 : 1;
    if (ca == 0)
      return 0;
  }
  return 0;
}

extern "C" int vexaeg_g_ascii_xdigit_value(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Elements and array go to free, so both must come from the heap; the walk stops at the first
// null.
extern "C" void vexaeg_g_strfreev(char** vector) {
  if (!vector)
    return;
  for (char** p = vector; *p; ++p)
    free(*p);
  free(vector);
}

extern "C" char** vexaeg_g_strdupv(char** vector) {
  if (!vector)
    return nullptr;
  size_t count = 0;
  while (vector[count])
    ++count;
  char** copy = vexaeg_new(char*, count + 1);
  for (size_t i = 0; i < count; ++i)
    copy[i] = vexaeg_g_strdup(vector[i]);
  copy[count] = nullptr;
  return copy;
}

// The returned text belongs to the table and must not be freed. Both 2 and -2 select slot 2.
extern "C" const char* vexaeg_g_strerror(int err_no) {
  // The sign is ignored; computed unsigned so that INT_MIN has a magnitude.
  unsigned number = err_no < 0 ? 0u - (unsigned)err_no : (unsigned)err_no;
  if (number >= errno_max)
    return "Error number higher than VEXA_ERRNO_MAX";
  if (const char* cached = error_messages[number].load(std::memory_order_acquire))
    return cached;

  std::lock_guard<std::mutex> guard(strerror_lock);
  // Another thread may have filled the slot while this one waited for the lock; storing again
  // would lose the first text.
  if (const char* cached = error_messages[number].load(std::memory_order_acquire))
    return cached;
  size_t size = 128;
  char stack_buffer[128];
  char* buffer = stack_buffer;
  char* text = nullptr;
  for (;;) {
    // ERANGE means the buffer was too small, so the loop retries with 256 bytes, then 512. Other
    // failures get a generic text, which is cached as well.
    int r = __xpg_strerror_r((int)number, buffer, size);
    if (r == 0) {
      text = vexaeg_g_strdup(buffer);
      break;
    }
    if (r != ERANGE) {
      text = vexaeg_g_strdup_printf("Invalid Error code '%u'", number);
      break;
    }
    size *= 2;
    if (buffer != stack_buffer)
      free(buffer);
    buffer = static_cast<char*>(vexaeg_malloc(size));
  }
  if (buffer != stack_buffer)
    free(buffer);
  error_messages[number].store(text, std::memory_order_release);
  return text;
}

// The caller releases the result with vexaeg_g_strfreev. Splitting "a,,b" at "," gives "a", "" and
// "b"; an empty text gives a vector with no tokens.
extern "C" char** vexaeg_g_strsplit(const char* text, const char* delimiter, int max_tokens) {
  const char* string = text;
  vexaeg_g_return_val_if_fail(string != NULL, nullptr);
  vexaeg_g_return_val_if_fail(delimiter != NULL, nullptr);
  // An empty delimiter would match everywhere without moving p, and the loop would not end.
  vexaeg_g_return_val_if_fail(delimiter[0] != 0, nullptr);

  TextVector tokens;
  size_t delimiter_len = strlen(delimiter);
  const char* p = string;
  if (*p && strncmp(p, delimiter, delimiter_len) == 0) {
    tokens.add(vexaeg_g_strdup(""));
    p += delimiter_len;
  }
  // One token is held back for the rest: "a,b,c" with a limit of 2 gives "a" and "b,c". A limit of
  // zero or less means no limit.
  while (*p && (max_tokens <= 0 || tokens.count < (size_t)max_tokens - 1)) {
    if (strncmp(p, delimiter, delimiter_len) == 0) {
      tokens.add(vexaeg_g_strdup(""));
      p += delimiter_len;
      continue;
    }
    const char* next = strstr(p, delimiter);
    const char* end = next ? next : p + strlen(p);
    tokens.add(vexaeg_g_strndup(p, (size_t)(end - p)));
    // Skip the delimiter after the token unless it is exactly the rest: then
    // the next round (or the tail below) turns it into a trailing empty token.
    p = (next && strcmp(next, delimiter) != 0) ? next + delimiter_len : end;
  }
  // Text is left here when the limit ended the loop. A rest that is just the delimiter becomes an
  // empty token, so "a," with a limit of 2 gives "a" and "".
  if (*p)
    tokens.add(strcmp(p, delimiter) == 0 ? vexaeg_g_strdup("") : vexaeg_g_strdup(p));
  return tokens.release();
}
