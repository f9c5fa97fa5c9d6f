/*
 * Culture data answered by Foundation for the hybrid mode: heap UTF-8
 * strings the caller frees, or int32 values with -1 for what is unknown.
 * These entry points never fail: an unknown culture gets what Foundation
 * gives for it.
 */
#include <stdlib.h>
#include <string.h>

#include "native/libs/System.Globalization.Native/foundation-helpers.h"
#include "native/libs/System.Globalization.Native/globalization-native.h"
#include "native/libs/System.Globalization.Native/numeric-patterns.h"
#include "platform/foundation-locale.h"
#include "platform/foundation-string.h"

namespace {

// The locale in which the string cases below ask Foundation for English display names and currency
// names.
const char* const kEnglish = "en_GB";

// The pattern number of a Foundation format, or -1.
int32_t NormalizeNumericPattern(const std::string& format, bool negative, NumericPatternTable table) {
  std::string shape = NumericPatternShape(std::string_view(format), negative);
  // Only shapes of one to five characters reach the table search. An empty shape or a longer one
  // gives -1, the same answer the integer queries give for an unknown type.
  if (shape.empty() || shape.size() >= 6) return -1;
  return FindNumericPattern(shape, table);
}

// Used by the two grouping-size entry points to choose the formatter they read. A type other than
// 16 or 24 is not an error: it selects the style without number formatting, and the caller gets
// that formatter's grouping size.
NSNumberFormatterStyle style_for(int32_t type) {
  if (type == 16) return NSNumberFormatterStyle::decimal;
  if (type == 24) return NSNumberFormatterStyle::currency;
  return NSNumberFormatterStyle::none;
}

// The codes do not rise with the day count: 4 to 6 days give 2, while 7 gives 1. Counts of 2 and
// 3, and those outside 1 to 7, have no code and give -1.
int32_t minimum_days_code(int32_t days) {
  if (days == 1) return 0;
  if (days == 7) return 1;
  if (days >= 4 && days <= 6) return 2;
  return -1;
}

// The parent of an identifier: the part before its last '-'. Identifiers of
// the undetermined language ("und", "und-Latn-US") have no parent culture.
std::string parent_identifier(const std::string& identifier) {
  // The prefix matches in any letter case, but must be the whole identifier or be followed by a
  // separator, so a longer language part that merely begins with "und" does not count. The size
  // test comes first and keeps the index 3 within the string.
  bool undetermined = identifier.size() >= 3 && strncasecmp(identifier.c_str(), "und", 3) == 0 &&
                      (identifier.size() == 3 || identifier[3] == '-' || identifier[3] == '_');
  // Without this return, "und-Latn-US" would be cut to "und-Latn" below.
  if (undetermined) return "";
  // Cuts one level at a time: "zh-Hans-CN" gives "zh-Hans", that gives "zh", and "zh", having no
  // dash, gives the empty string.
  size_t dash = identifier.rfind('-');
  return dash == std::string::npos ? "" : identifier.substr(0, dash);
}

// Takes the culture twice: `locale` is the converted identifier that Foundation is asked about,
// while `name` is the caller's own text, read only for the parent name and allowed to be null.
std::string locale_info_string(const char* name, const std::string& locale, int32_t type) {
  // These are lambdas so that a formatter is built only by the cases that read one; the
  // display-name cases never pay for it.
  auto decimal = [&] { return ns_number_formatter(locale, NSNumberFormatterStyle::decimal); };
  auto currency = [&] { return ns_number_formatter(locale, NSNumberFormatterStyle::currency); };
  std::string language = ns_locale_language_code(locale), country = ns_locale_country_code(locale);
  switch (type) {
    case 2: return ns_display_name(kEnglish, NSDisplayNameKey::identifier, locale);
    case 4: return ns_display_name(locale, NSDisplayNameKey::language_code, language);
    case 8: return ns_display_name(locale, NSDisplayNameKey::country_code, country);
    case 14: return decimal().decimal_separator;
    case 15: return decimal().grouping_separator;
    case 19: return decimal().digits;
    case 20: return currency().currency_symbol;
    case 21: return currency().currency_code;
    case 22: return currency().currency_decimal_separator;
    case 23: return currency().currency_grouping_separator;
    case 40: {
      auto symbols = ns_date_symbols(locale, NSDateSymbols::am_pm);
      // The size is tested before indexing, here and for the second symbol below, so a list that
      // is shorter than expected gives an empty string.
      return symbols.size() > 0 ? symbols[0] : "";
    }
    case 41: {
      auto symbols = ns_date_symbols(locale, NSDateSymbols::am_pm);
      return symbols.size() > 1 ? symbols[1] : "";
    }
    case 80: return decimal().plus_sign;
    case 81: return decimal().minus_sign;
    case 89: return language;
    case 90: return country;
    // A locale without a language, or without a country in the next case, is answered here with an
    // empty string and no ISO lookup.
    case 103: return language.empty() ? "" : ns_iso3_language(language);
    case 104: return country.empty() ? "" : ns_iso3_country(country);
    case 105: return decimal().nan_symbol;
    case 106: return decimal().positive_infinity_symbol;
    case 107: return decimal().negative_infinity_symbol;
    case 109: return parent_identifier(name ? name : "");
    case 111:
    case 4097: return ns_display_name(kEnglish, NSDisplayNameKey::language_code, language);
    case 114: return ns_display_name(kEnglish, NSDisplayNameKey::identifier, locale);
    case 115: return ns_display_name(locale, NSDisplayNameKey::identifier, locale);
    case 118: return decimal().percent_symbol;
    case 119: return decimal().per_mill_symbol;
    case 4098: return ns_display_name(kEnglish, NSDisplayNameKey::country_code, country);
    // Two steps: the locale gives its currency code, then the code is named, in English here and
    // in the locale's own language in the next case.
    case 4103: return ns_currency_name(kEnglish, ns_currency_code(locale));
    case 4104: return ns_currency_name(locale, ns_currency_code(locale));
    default: return "";
  }
}

int32_t locale_info_int(const std::string& locale, int32_t type) {
  switch (type) {
    case 1: return -1;
    // Compares with the system reported for "en_US" instead of a fixed value: 1 means the same
    // system as the United States, 0 a different one.
    case 13: return ns_locale_measurement_system(locale) == ns_locale_measurement_system("en_US") ? 1 : 0;
    case 17: return ns_number_formatter(locale, NSNumberFormatterStyle::decimal).maximum_fraction_digits;
    case 25: return ns_number_formatter(locale, NSNumberFormatterStyle::currency).maximum_fraction_digits;
    case 27:
      // The format, the flag and the table must agree in sign. Each pattern case here passes false
      // with a positive format and table, or true with negative ones.
      return NormalizeNumericPattern(ns_number_formatter(locale, NSNumberFormatterStyle::currency).positive_format,
                                     false, NumericPatternTable::CurrencyPositive);
    case 28:
      return NormalizeNumericPattern(ns_number_formatter(locale, NSNumberFormatterStyle::currency).negative_format,
                                     true, NumericPatternTable::CurrencyNegative);
    case 112: return ns_language_is_right_to_left(ns_locale_language_code(locale)) ? 1 : 0;
    case 116:
      return NormalizeNumericPattern(ns_number_formatter(locale, NSNumberFormatterStyle::percent).negative_format,
                                     true, NumericPatternTable::PercentNegative);
    case 117:
      return NormalizeNumericPattern(ns_number_formatter(locale, NSNumberFormatterStyle::percent).positive_format,
                                     false, NumericPatternTable::PercentPositive);
    // Foundation counts weekdays from 1 for Sunday, and the result counts from 0: Sunday becomes
    // 0, Monday 1, Saturday 6.
    case 4108: return ns_calendar_first_weekday(locale) - 1;
    case 4109: return minimum_days_code(ns_calendar_minimum_days_in_first_week(locale));
    case 4112:
      return NormalizeNumericPattern(ns_number_formatter(locale, NSNumberFormatterStyle::decimal).negative_format,
                                     true, NumericPatternTable::NumberNegative);
    default: return -1;
  }
}

}  // namespace

// Tries three sources in order: the first preferred language, then the current locale's language
// and country joined by '-', and last, when either of those is empty, the current identifier as it
// stands. The result is a heap string.
char* DetectDefaultAppleLocaleName() {
  std::vector<std::string> preferred = ns_preferred_languages();
  if (!preferred.empty()) return heap_utf8(preferred.front());
  std::string current = ns_current_locale_identifier();
  std::string language = ns_locale_language_code(current), country = ns_locale_country_code(current);
  if (!language.empty() && !country.empty()) return heap_utf8(language + "-" + country);
  return heap_utf8(current);
}

// Echoes the name as a new heap string without asking Foundation about it; null is treated as an
// empty name.
PALEXPORT const char* GlobalizationNative_GetLocaleNameNative(const char* localeName) {
  return heap_utf8(std::string(localeName ? localeName : ""));
}

// Packs the names one after another, each as a unit holding its length followed by its characters,
// with no terminator. With a null `value` nothing is written and the return is the number of units
// needed, so a caller can size the buffer first. For example, "en_US" takes 6 units: 5, then
// "en-US".
PALEXPORT int32_t GlobalizationNative_GetLocalesNative(UChar* value, int32_t valueLength) {
  std::vector<std::string> identifiers = ns_available_locale_identifiers();
  if (identifiers.empty()) return -1;
  int32_t total = 0;
  for (const std::string& identifier : identifiers) {
    std::u16string name = to_utf16(identifier);
    // The length has to fit in one 16-bit unit. The skip applies with and without a buffer, so
    // both passes give the same total.
    if (name.empty() || name.size() > 0xFFFF) continue;
    int32_t entry = static_cast<int32_t>(name.size()) + 1;
    if (value) {
      // Checked before the entry is written, so nothing lands past `valueLength`; entries already
      // copied stay in the buffer.
      if (total + entry > valueLength) return -3;
      value[total] = static_cast<UChar>(name.size());
      for (size_t i = 0; i < name.size(); i++) value[total + 1 + i] = name[i] == u'_' ? u'-' : name[i];
    }
    total += entry;
  }
  return total;
}

PALEXPORT const char* GlobalizationNative_GetLocaleTimeFormatNative(const char* localeName, int32_t shortFormat) {
  // The date style is none, so the pattern covers the time alone. A nonzero `shortFormat` picks
  // the short style, zero the medium one.
  return heap_utf8(ns_date_format(LocaleFromIdentifier(localeName), NSDateFormatterStyle::none,
                                  shortFormat ? NSDateFormatterStyle::shortStyle : NSDateFormatterStyle::medium));
}

PALEXPORT int32_t GlobalizationNative_GetLocaleInfoPrimaryGroupingSizeNative(const char* localeName, int32_t type) {
  return ns_number_formatter(LocaleFromIdentifier(localeName), style_for(type)).grouping_size;
}

PALEXPORT int32_t GlobalizationNative_GetLocaleInfoSecondaryGroupingSizeNative(const char* localeName, int32_t type) {
  return ns_number_formatter(LocaleFromIdentifier(localeName), style_for(type)).secondary_grouping_size;
}

PALEXPORT int32_t GlobalizationNative_GetLocaleInfoIntNative(const char* localeName, int32_t type) {
  return locale_info_int(LocaleFromIdentifier(localeName), type);
}

PALEXPORT const char* GlobalizationNative_GetLocaleInfoStringNative(const char* localeName, int32_t type) {
  // The original name goes along with the converted one because the parent name is cut from the
  // caller's text.
  return heap_utf8(locale_info_string(localeName, LocaleFromIdentifier(localeName), type));
}
