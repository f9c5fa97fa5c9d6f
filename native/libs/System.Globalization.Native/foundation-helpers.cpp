/*
 * Culture names and string conversions for the entry points that answer
 * from Foundation. Culture identifiers are passed to ICU as given, the way
 * Foundation accepts any identifier and falls back for unknown ones.
 */
#include "native/libs/System.Globalization.Native/foundation-helpers.h"

#include <stdlib.h>
#include <string.h>

#include <unicode/uloc.h>

#include "platform/foundation-string.h"

std::string GetCurrentLocale(const UChar* localeName, int32_t localeLength) {
  if (!localeName || localeLength <= 0) return ns_current_locale_identifier();
  return LocaleFromIdentifier(to_utf8(view(localeName, localeLength)).c_str());
}

std::string LocaleFromIdentifier(const char* localeName) {
  if (!localeName) return ns_current_locale_identifier();
  char id[ULOC_FULLNAME_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = uloc_forLanguageTag(localeName, id, sizeof id, nullptr, &status);
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || length == 0) {
    status = U_ZERO_ERROR;
    uloc_getName(localeName, id, sizeof id, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return "";
  }
  return id;
}

std::string to_utf8(std::u16string_view text) { return ns_to_utf8(text); }
std::u16string to_utf16(std::string_view text) { return ns_to_utf16(text); }

char* heap_utf8(const std::string& text) {
  char* copy = static_cast<char*>(malloc(text.size() + 1));
  if (copy) memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

char* heap_utf8(std::u16string_view text) { return heap_utf8(to_utf8(text)); }
