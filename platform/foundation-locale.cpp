/*
 * Foundation's locale, formatter and calendar services over ICU (see
 * foundation-locale.h). Each call opens what it needs and closes it again:
 * these serve the hybrid mode's occasional culture-data queries, not hot
 * paths. Strings cross as UTF-8.
 */
#include "platform/foundation-locale.h"
#include "platform/foundation-string.h"

#include <stdlib.h>
#include <stdio.h>
#include <string.h>

#include <memory>

#include <unicode/ucal.h>
#include <unicode/ucurr.h>
#include <unicode/udat.h>
#include <unicode/udatpg.h>
#include <unicode/uloc.h>
#include <unicode/ulocdata.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

namespace {

// Answers questions about locales, number and date formats, currencies and calendars by asking ICU
// and returning plain strings or integers. Calls that yield UTF-16 text mostly go through
// fill_string, which handles buffer size and errors and converts the result here. Date queries
// first obtain a formatter from open_date_format, which merges the calendar into the locale id.
// ICU handles are closed before each call returns, so no state is kept between calls. Failures
// show up as empty strings, empty lists, zero or a default, not as exceptions or error codes.
std::string utf8(const UChar* text, int32_t length) {
  return text && length > 0 ? ns_to_utf8(std::u16string_view(text, static_cast<size_t>(length))) : std::string();
}

// Calls an ICU function that fills a UTF-16 buffer, growing it once when
// ICU reports the length it needs; empty on failure.
template <typename Fill>
std::string fill_string(Fill fill) {
  // Most results fit here. A result of 300 units makes ICU report an overflow and the length 300,
  // and the second call gets room for 301 with the terminator. The callback can therefore run
  // twice and must give the same answer both times.
  UChar buffer[256];
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = fill(buffer, 256, &status);
  if (status == U_BUFFER_OVERFLOW_ERROR && length > 0) {
    std::u16string big(static_cast<size_t>(length) + 1, u'\0');
    // ICU functions return at once when handed a failed status, so it has to be cleared before the
    // second call.
    status = U_ZERO_ERROR;
    length = fill(big.data(), length + 1, &status);
    return U_SUCCESS(status) ? utf8(big.data(), length) : std::string();
  }
  return U_SUCCESS(status) ? utf8(buffer, length) : std::string();
}

// Adds the calendar as a locale keyword: de_DE with buddhist becomes de_DE@calendar=buddhist. If
// ICU refuses the keyword, the locale is used as given.
std::string with_calendar(const std::string& locale, const std::string& calendar) {
  if (calendar.empty()) return locale;
  char id[ULOC_FULLNAME_CAPACITY];
  // The id is edited in place, so it needs a writable buffer with room for the added keyword.
  snprintf(id, sizeof id, "%s", locale.c_str());
  UErrorCode status = U_ZERO_ERROR;
  uloc_setKeywordValue("calendar", calendar.c_str(), id, sizeof id, &status);
  return U_SUCCESS(status) ? std::string(id) : locale;
}

struct NumberFormatCloser {
  void operator()(UNumberFormat* format) const { unum_close(format); }
};
struct DateFormatCloser {
  void operator()(UDateFormat* format) const { udat_close(format); }
};

UDateFormatStyle icu_style(NSDateFormatterStyle style) {
  switch (style) {
    case NSDateFormatterStyle::shortStyle: return UDAT_SHORT;
    case NSDateFormatterStyle::medium: return UDAT_MEDIUM;
    case NSDateFormatterStyle::longStyle: return UDAT_LONG;
    case NSDateFormatterStyle::full: return UDAT_FULL;
    // Any other style leaves that half out, so a pattern can hold a date alone or a time alone.
    default: return UDAT_NONE;
  }
}

std::unique_ptr<UDateFormat, DateFormatCloser> open_date_format(const std::string& locale, UDateFormatStyle date_style,
                                                                UDateFormatStyle time_style,
                                                                const std::string& calendar) {
  UErrorCode status = U_ZERO_ERROR;
  std::string id = with_calendar(locale, calendar);
  // ICU takes the time style before the date style, the reverse of this function's parameters. The
  // null zone selects the default time zone and the null pattern leaves the choice to the styles.
  UDateFormat* format = udat_open(time_style, date_style, id.c_str(), nullptr, 0, nullptr, 0, &status);
  if (U_FAILURE(status)) {
    udat_close(format);
    return nullptr;
  }
  return std::unique_ptr<UDateFormat, DateFormatCloser>(format);
}

// Returns 0 when the calendar cannot be opened. That cannot be mistaken for a weekday, as ICU
// numbers them from 1 for Sunday.
int32_t calendar_attribute(const std::string& locale, UCalendarAttribute attribute) {
  UErrorCode status = U_ZERO_ERROR;
  UCalendar* calendar = ucal_open(nullptr, 0, locale.c_str(), UCAL_DEFAULT, &status);
  int32_t value = U_SUCCESS(status) ? ucal_getAttribute(calendar, attribute) : 0;
  ucal_close(calendar);
  return value;
}

}  // namespace

std::vector<std::string> ns_available_locale_identifiers() {
  std::vector<std::string> identifiers;
  for (int32_t i = 0, n = uloc_countAvailable(); i < n; i++)
    if (const char* name = uloc_getAvailable(i)) identifiers.emplace_back(name);
  return identifiers;
}

// Reads the user's languages in order of preference and returns them as language tags: LANGUAGE
// set to de_DE.UTF-8:fr gives de-DE and fr.
std::vector<std::string> ns_preferred_languages() {
  std::vector<std::string> languages;
  auto add = [&](std::string name) {
    // Drops the encoding and modifier, which are not part of the language. This must come before
    // the test for C, so that C.UTF-8 is skipped as well.
    size_t cut = name.find_first_of(".@");
    if (cut != std::string::npos) name.resize(cut);
    if (name.empty() || name == "C" || name == "POSIX") return;
    char tag[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    uloc_toLanguageTag(name.c_str(), tag, sizeof tag, false, &status);
    // The tag is read up to its terminator, so a result that filled the buffer without one is
    // discarded.
    if (U_SUCCESS(status) && status != U_STRING_NOT_TERMINATED_WARNING) languages.emplace_back(tag);
  };
  if (const char* list = getenv("LANGUAGE")) {
    std::string all = list;
    // Running while start equals the size lets the last piece be handled even when it is empty;
    // add ignores empty names. After that piece start is one past the size and the loop ends.
    for (size_t start = 0; start <= all.size();) {
      size_t end = all.find(':', start);
      if (end == std::string::npos) end = all.size();
      add(all.substr(start, end - start));
      start = end + 1;
    }
  }
  // LANG counts only when LANGUAGE is unset or gave no usable entry.
  if (languages.empty())
    if (const char* lang = getenv("LANG")) add(lang);
  return languages;
}

std::string ns_locale_language_code(const std::string& locale) {
  char code[ULOC_LANG_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = uloc_getLanguage(locale.c_str(), code, sizeof code, &status);
  // The same status test serves the country code below. A locale without the requested part gives
  // an empty string, so en yields a language but no country.
  return U_SUCCESS(status) && status != U_STRING_NOT_TERMINATED_WARNING ? std::string(code, length) : std::string();
}

std::string ns_locale_country_code(const std::string& locale) {
  char code[ULOC_COUNTRY_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = uloc_getCountry(locale.c_str(), code, sizeof code, &status);
  return U_SUCCESS(status) && status != U_STRING_NOT_TERMINATED_WARNING ? std::string(code, length) : std::string();
}

std::string ns_iso3_language(const std::string& language) { return uloc_getISO3Language(language.c_str()); }

std::string ns_iso3_country(const std::string& country) {
  // ICU looks for the country inside a locale id, so the bare code is put behind the undetermined
  // language: US becomes und_US, which gives USA.
  std::string id = "und_" + country;
  return uloc_getISO3Country(id.c_str());
}

std::string ns_locale_measurement_system(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  UMeasurementSystem system = ulocdata_getMeasurementSystem(locale.c_str(), &status);
  // Metric is the answer both on failure and for systems other than the two named below.
  if (U_FAILURE(status)) return "Metric";
  return system == UMS_US ? "U.S." : system == UMS_UK ? "U.K." : "Metric";
}

bool ns_language_is_right_to_left(const std::string& language) {
  UErrorCode status = U_ZERO_ERROR;
  // The call has to stay on the left of the test, since it sets the status that is checked after
  // it.
  return uloc_getCharacterOrientation(language.c_str(), &status) == ULOC_LAYOUT_RTL && U_SUCCESS(status);
}

// The value is what gets named and display_locale is the language of the answer: country code DE
// shown in en gives Germany.
std::string ns_display_name(const std::string& display_locale, NSDisplayNameKey key, const std::string& value) {
  if (value.empty()) return {};
  const char* display = display_locale.c_str();
  switch (key) {
    case NSDisplayNameKey::identifier:
      return fill_string([&](UChar* b, int32_t n, UErrorCode* s) { return uloc_getDisplayName(value.c_str(), display, b, n, s); });
    case NSDisplayNameKey::language_code:
      return fill_string(
          [&](UChar* b, int32_t n, UErrorCode* s) { return uloc_getDisplayLanguage(value.c_str(), display, b, n, s); });
    case NSDisplayNameKey::country_code: {
      // As in ns_iso3_country, a lone country code needs a language part in front to be read as a
      // country.
      std::string id = "und_" + value;
      return fill_string([&](UChar* b, int32_t n, UErrorCode* s) { return uloc_getDisplayCountry(id.c_str(), display, b, n, s); });
    }
  }
  return {};
}

std::string ns_currency_code(const std::string& locale) {
  return fill_string([&](UChar* b, int32_t n, UErrorCode* s) { return ucurr_forLocale(locale.c_str(), b, n, s); });
}

std::string ns_currency_name(const std::string& display_locale, const std::string& code) {
  std::u16string iso = ns_to_utf16(code);
  // ICU reads exactly three units from the code, so other lengths are turned away before the call.
  if (iso.size() != 3) return {};
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  const UChar* name = ucurr_getName(iso.c_str(), display_locale.c_str(), UCURR_LONG_NAME, nullptr, &length, &status);
  // The name is in memory that ICU manages, so it is copied into a string here and not freed.
  return U_SUCCESS(status) ? utf8(name, length) : std::string();
}

NSNumberFormatterInfo ns_number_formatter(const std::string& locale, NSNumberFormatterStyle style) {
  NSNumberFormatterInfo info;
  // Any style other than currency, percent or decimal falls through to the explicit pattern below.
  UNumberFormatStyle icu = style == NSNumberFormatterStyle::currency ? UNUM_CURRENCY
                           : style == NSNumberFormatterStyle::percent ? UNUM_PERCENT
                           : style == NSNumberFormatterStyle::decimal ? UNUM_DECIMAL
                                                                      : UNUM_PATTERN_DECIMAL;
  UErrorCode status = U_ZERO_ERROR;
  // At least one integer digit, no grouping and at most six fraction digits: 1234.5 stays 1234.5,
  // and 0.1234567 is rounded to 0.123457.
  const UChar plain[] = u"#0.######";
  UNumberFormat* raw = icu == UNUM_PATTERN_DECIMAL ? unum_open(icu, plain, -1, locale.c_str(), nullptr, &status)
                                                   : unum_open(icu, nullptr, 0, locale.c_str(), nullptr, &status);
  // Takes ownership before the status check, so the early return cannot leak the formatter.
  std::unique_ptr<UNumberFormat, NumberFormatCloser> format(raw);
  if (U_FAILURE(status)) return info;
  UNumberFormat* f = format.get();
  info.valid = true;
  info.grouping_size = unum_getAttribute(f, UNUM_GROUPING_SIZE);
  info.secondary_grouping_size = unum_getAttribute(f, UNUM_SECONDARY_GROUPING_SIZE);
  info.maximum_fraction_digits = unum_getAttribute(f, UNUM_MAX_FRACTION_DIGITS);
  std::string pattern = fill_string([&](UChar* b, int32_t n, UErrorCode* s) { return unum_toPattern(f, false, b, n, s); });
  // A pattern may carry its negative form after a semicolon: #,##0.00;(#,##0.00) splits into
  // #,##0.00 and (#,##0.00). Without one, the negative form is the positive one with a minus in
  // front, so #,##0.### gives -#,##0.###.
  size_t separator = pattern.rfind(';');
  info.positive_format = separator == std::string::npos ? pattern : pattern.substr(0, separator);
  info.negative_format = separator == std::string::npos ? "-" + pattern : pattern.substr(separator + 1);
  auto symbol = [&](UNumberFormatSymbol which) {
    return fill_string([&](UChar* b, int32_t n, UErrorCode* s) { return unum_getSymbol(f, which, b, n, s); });
  };
  info.decimal_separator = symbol(UNUM_DECIMAL_SEPARATOR_SYMBOL);
  info.grouping_separator = symbol(UNUM_GROUPING_SEPARATOR_SYMBOL);
  info.currency_symbol = symbol(UNUM_CURRENCY_SYMBOL);
  info.currency_code = symbol(UNUM_INTL_CURRENCY_SYMBOL);
  info.currency_decimal_separator = symbol(UNUM_MONETARY_SEPARATOR_SYMBOL);
  info.currency_grouping_separator = symbol(UNUM_MONETARY_GROUPING_SEPARATOR_SYMBOL);
  info.plus_sign = symbol(UNUM_PLUS_SIGN_SYMBOL);
  info.minus_sign = symbol(UNUM_MINUS_SIGN_SYMBOL);
  info.percent_symbol = symbol(UNUM_PERCENT_SYMBOL);
  info.per_mill_symbol = symbol(UNUM_PERMILL_SYMBOL);
  info.nan_symbol = symbol(UNUM_NAN_SYMBOL);
  info.positive_infinity_symbol = symbol(UNUM_INFINITY_SYMBOL);
  // Composed from the two symbols already read, so it must follow both assignments.
  info.negative_infinity_symbol = info.minus_sign + info.positive_infinity_symbol;
  UErrorCode parse_status = U_ZERO_ERROR;
  int64_t digits = unum_parseInt64(f, u"0123456789", -1, nullptr, &parse_status);
  info.digits = U_SUCCESS(parse_status) ? std::to_string(digits) : std::string();
  return info;
}

std::string ns_date_format(const std::string& locale, NSDateFormatterStyle date_style,
                           NSDateFormatterStyle time_style, const std::string& calendar) {
  auto format = open_date_format(locale, icu_style(date_style), icu_style(time_style), calendar);
  if (!format) return {};
  // The false argument asks for the standard pattern letters, not ones localized for the language.
  return fill_string([&](UChar* b, int32_t n, UErrorCode* s) { return udat_toPattern(format.get(), false, b, n, s); });
}

// Turns a skeleton, which names the wanted fields, into the locale's own arrangement of them:
// yMMMd for en_US gives MMM d, y.
std::string ns_date_format_from_template(const std::string& locale, const std::string& skeleton) {
  UErrorCode status = U_ZERO_ERROR;
  UDateTimePatternGenerator* generator = udatpg_open(locale.c_str(), &status);
  if (U_FAILURE(status)) {
    udatpg_close(generator);
    return {};
  }
  std::u16string wide = ns_to_utf16(skeleton);
  // The generator and wide are used by reference inside the callback, so both must live until
  // fill_string returns; only then is the generator closed.
  std::string pattern = fill_string([&](UChar* b, int32_t n, UErrorCode* s) {
    return udatpg_getBestPattern(generator, wide.data(), static_cast<int32_t>(wide.size()), b, n, s);
  });
  udatpg_close(generator);
  return pattern;
}

std::vector<std::string> ns_date_symbols(const std::string& locale, NSDateSymbols kind, const std::string& calendar) {
  // The medium styles do not affect the result. The formatter is opened only to reach the symbols
  // of this locale and calendar.
  auto format = open_date_format(locale, UDAT_MEDIUM, UDAT_MEDIUM, calendar);
  std::vector<std::string> symbols;
  if (!format) return symbols;
  UDateFormatSymbolType type = UDAT_AM_PMS;
  // Weekday tables are indexed by ICU's day numbers, which start at 1 for Sunday, so slot 0 holds
  // no day. Starting at 1 turns a count of 8 into seven names, Sunday first.
  int32_t first = 0;
  switch (kind) {
    case NSDateSymbols::am_pm: type = UDAT_AM_PMS; break;
    case NSDateSymbols::eras: type = UDAT_ERAS; break;
    case NSDateSymbols::months: type = UDAT_MONTHS; break;
    case NSDateSymbols::short_months: type = UDAT_SHORT_MONTHS; break;
    case NSDateSymbols::standalone_months: type = UDAT_STANDALONE_MONTHS; break;
    case NSDateSymbols::short_standalone_months: type = UDAT_STANDALONE_SHORT_MONTHS; break;
    case NSDateSymbols::standalone_weekdays: type = UDAT_STANDALONE_WEEKDAYS, first = 1; break;
    case NSDateSymbols::short_standalone_weekdays: type = UDAT_STANDALONE_SHORT_WEEKDAYS, first = 1; break;
    case NSDateSymbols::very_short_standalone_weekdays: type = UDAT_STANDALONE_NARROW_WEEKDAYS, first = 1; break;
  }
  // The count comes from ICU because it depends on the calendar; some calendars have thirteen
  // months.
  int32_t count = udat_countSymbols(format.get(), type);
  for (int32_t i = first; i < count; i++)
    symbols.push_back(fill_string(
        [&](UChar* b, int32_t n, UErrorCode* s) { return udat_getSymbols(format.get(), type, i, b, n, s); }));
  return symbols;
}

// The result uses ICU's numbering, where 1 is Sunday and 2 is Monday, so callers that count from 0
// must convert it.
int32_t ns_calendar_first_weekday(const std::string& locale) {
  return calendar_attribute(locale, UCAL_FIRST_DAY_OF_WEEK);
}

int32_t ns_calendar_minimum_days_in_first_week(const std::string& locale) {
  return calendar_attribute(locale, UCAL_MINIMAL_DAYS_IN_FIRST_WEEK);
}
