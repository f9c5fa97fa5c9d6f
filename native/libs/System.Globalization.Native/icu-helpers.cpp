/*
 * Culture-name conversion and result mapping shared by the ICU entry points.
 * A managed culture name is copied as ASCII (nothing outside it is a valid
 * ICU locale ID, and '/' could reach ICU's file lookups), then normalised by
 * ICU, and its language part checked against the language buffer's size.
 */
#include "native/libs/System.Globalization.Native/icu-helpers.h"

#include <string.h>

#include <unicode/uloc.h>
#include <unicode/ustring.h>

int32_t GetLocale(const UChar* localeName, char* locale, int32_t localeLength, bool canonicalize, UErrorCode* status) {
  if (U_FAILURE(*status)) return 0;
  char ascii[kLocaleNameCapacity];
  int32_t i = 0;
  if (localeName) {
    for (; i < kLocaleNameCapacity - 1 && localeName[i] != 0; i++) {
      UChar unit = localeName[i];
      if (unit > 127 || unit == u'/') {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
      }
      ascii[i] = static_cast<char>(unit);
    }
  }
  ascii[i] = '\0';
  int32_t length = canonicalize ? uloc_canonicalize(ascii, locale, localeLength, status)
                                : uloc_getName(ascii, locale, localeLength, status);
  if (U_FAILURE(*status)) return length;
  if (*status == U_STRING_NOT_TERMINATED_WARNING) {
    *status = U_ILLEGAL_ARGUMENT_ERROR;
    return length;
  }
  char language[kLanguageCapacity];
  uloc_getLanguage(locale, language, kLanguageCapacity, status);
  if (*status == U_BUFFER_OVERFLOW_ERROR || *status == U_STRING_NOT_TERMINATED_WARNING)
    *status = U_ILLEGAL_ARGUMENT_ERROR;
  return length;
}

void u_charsToUChars_safe(const char* text, UChar* buffer, int32_t capacity, UErrorCode* status) {
  if (U_FAILURE(*status)) return;
  size_t length = strlen(text);
  if (length >= static_cast<size_t>(capacity < 0 ? 0 : capacity)) {
    *status = U_BUFFER_OVERFLOW_ERROR;
    return;
  }
  u_charsToUChars(text, buffer, static_cast<int32_t>(length) + 1);
}

void FixupLocaleName(UChar* value, int32_t valueLength) {
  for (int32_t i = 0; i < valueLength && value[i] != 0; i++)
    if (value[i] == u'_') value[i] = u'-';
}

ResultCode GetResultCode(UErrorCode status) {
  if (status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING) return InsufficientBuffer;
  if (status == U_MEMORY_ALLOCATION_ERROR) return OutOfMemory;
  return U_SUCCESS(status) ? Success : UnknownError;
}

void CopyTerminated(const UChar* text, int32_t length, UChar* buffer, int32_t capacity, UErrorCode* status) {
  if (U_FAILURE(*status)) return;
  if (length < 0 || length >= capacity) {
    *status = U_BUFFER_OVERFLOW_ERROR;
    return;
  }
  u_memcpy(buffer, text, length);
  buffer[length] = 0;
}
