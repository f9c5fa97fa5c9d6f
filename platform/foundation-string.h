/*
 * Stand-in for the string services of Foundation that the globalization
 * library's hybrid entry points use: locale-aware comparison and search with
 * the original platform's compare options, canonical composition and
 * decomposition, and locale-aware casing. It answers from ICU, with
 * collators at the strength the options imply.
 */
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>

// NSStringCompareOptions, with the original platform's values.
enum : uint32_t {
  NSCaseInsensitiveSearch = 1,
  NSLiteralSearch = 2,
  NSBackwardsSearch = 4,
  NSDiacriticInsensitiveSearch = 128,
  NSWidthInsensitiveSearch = 256,
};

struct NSRange {
  int64_t location;  // kNSNotFound when nothing was found
  int64_t length;
};
constexpr int64_t kNSNotFound = INT64_MAX;

// UTF-16 and UTF-8 forms of a string (ill-formed sequences become U+FFFD).
std::string ns_to_utf8(std::u16string_view text);
std::u16string ns_to_utf16(std::string_view text);

// The locale ID of the process's current locale (NSLocale currentLocale).
std::string ns_current_locale_identifier();

// precomposedStringWithCanonicalMapping and decomposedStringWithCanonicalMapping.
std::u16string ns_precomposed(std::u16string_view text);
std::u16string ns_decomposed(std::u16string_view text);

// compare:options:range:locale: over the whole of `text`: -1, 0 or 1.
int ns_compare(std::u16string_view text, std::u16string_view other, uint32_t options, const std::string& locale);

// rangeOfString:options:range:locale: over the whole of `text`.
NSRange ns_range_of_string(std::u16string_view text, std::u16string_view target, uint32_t options,
                           const std::string& locale);

// uppercaseStringWithLocale: and lowercaseStringWithLocale: (an empty locale:
// uppercaseString and lowercaseString, which use no locale's rules).
std::u16string ns_uppercase(std::u16string_view text, const std::string& locale);
std::u16string ns_lowercase(std::u16string_view text, const std::string& locale);
