// Conversions shared by the entry points that answer from Foundation.
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>

#include <unicode/utypes.h>

// The locale a UTF-16 culture name stands for: the current locale for a null
// or empty name, otherwise the name as an ICU locale ID.
std::string GetCurrentLocale(const UChar* localeName, int32_t localeLength);
// The locale a UTF-8 culture name stands for (initWithLocaleIdentifier:).
std::string LocaleFromIdentifier(const char* localeName);

inline std::u16string_view view(const UChar* text, int32_t length) {
  return text && length > 0 ? std::u16string_view(text, static_cast<size_t>(length)) : std::u16string_view();
}

// A heap UTF-8 copy (malloc) of UTF-16 text, or of a UTF-8 string.
char* heap_utf8(std::u16string_view text);
char* heap_utf8(const std::string& text);
std::string to_utf8(std::u16string_view text);
std::u16string to_utf16(std::string_view text);

// The default culture from Foundation's preferences (heap UTF-8): the first
// preferred language, else the current locale's language and country.
char* DetectDefaultAppleLocaleName();
