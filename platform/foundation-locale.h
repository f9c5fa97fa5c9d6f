/*
 * Stand-in for the locale services of Foundation that the globalization
 * library's hybrid entry points use: NSLocale's identifiers, codes, display
 * names and preferences, NSNumberFormatter's and NSDateFormatter's settings
 * and symbols, and NSCalendar's week rules. Locales are ICU locale IDs; the
 * answers come from ICU's data for them.
 */
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// NSLocale availableLocaleIdentifiers.
std::vector<std::string> ns_available_locale_identifiers();
// NSLocale preferredLanguages: the languages of the LANGUAGE and LANG
// environment variables, as language tags, in order.
std::vector<std::string> ns_preferred_languages();
// NSLocaleLanguageCode, NSLocaleCountryCode (empty when the locale has none).
std::string ns_locale_language_code(const std::string& locale);
std::string ns_locale_country_code(const std::string& locale);
// The three-letter ISO codes of a two-letter language or country code
// (empty when there is none).
std::string ns_iso3_language(const std::string& language);
std::string ns_iso3_country(const std::string& country);
// NSLocaleMeasurementSystem: "Metric", "U.S." or "U.K.".
std::string ns_locale_measurement_system(const std::string& locale);
// characterDirectionForLanguage: is right-to-left.
bool ns_language_is_right_to_left(const std::string& language);
// displayNameForKey:value: in `display_locale` for a locale identifier, a
// language code or a country code; empty when there is none.
enum class NSDisplayNameKey { identifier, language_code, country_code };
std::string ns_display_name(const std::string& display_locale, NSDisplayNameKey key, const std::string& value);
// The currency code of a locale and its name in `display_locale`.
std::string ns_currency_code(const std::string& locale);
std::string ns_currency_name(const std::string& display_locale, const std::string& code);

enum class NSNumberFormatterStyle { none, decimal, currency, percent };
// The settings and symbols of an NSNumberFormatter for a locale and style.
struct NSNumberFormatterInfo {
  bool valid = false;
  int32_t grouping_size = 0, secondary_grouping_size = 0, maximum_fraction_digits = 0;
  std::string positive_format, negative_format;
  std::string decimal_separator, grouping_separator, currency_symbol, currency_code;
  std::string currency_decimal_separator, currency_grouping_separator;
  std::string plus_sign, minus_sign, percent_symbol, per_mill_symbol;
  std::string nan_symbol, positive_infinity_symbol, negative_infinity_symbol;
  std::string digits;  // the stringValue of the number the formatter reads from "0123456789"
};
NSNumberFormatterInfo ns_number_formatter(const std::string& locale, NSNumberFormatterStyle style);

enum class NSDateFormatterStyle { none, shortStyle, medium, longStyle, full };
// dateFormat of an NSDateFormatter with the given date and time styles, in
// `calendar` (an ICU calendar keyword, empty for the locale's own).
std::string ns_date_format(const std::string& locale, NSDateFormatterStyle date_style,
                           NSDateFormatterStyle time_style, const std::string& calendar = "");
// dateFormatFromTemplate:options:locale:.
std::string ns_date_format_from_template(const std::string& locale, const std::string& skeleton);
// AMSymbol, PMSymbol and the symbol lists of an NSDateFormatter.
enum class NSDateSymbols {
  am_pm, eras, months, short_months, standalone_months, short_standalone_months, standalone_weekdays,
  short_standalone_weekdays, very_short_standalone_weekdays
};
std::vector<std::string> ns_date_symbols(const std::string& locale, NSDateSymbols kind, const std::string& calendar = "");
// NSCalendar firstWeekday (Sunday = 1) and minimumDaysInFirstWeek; 0 when unknown.
int32_t ns_calendar_first_weekday(const std::string& locale);
int32_t ns_calendar_minimum_days_in_first_week(const std::string& locale);
