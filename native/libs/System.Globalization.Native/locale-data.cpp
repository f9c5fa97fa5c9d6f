/*
 * Culture data from ICU: the available cultures, canonical and default
 * names, and the integer and string facts of a culture, written into the
 * caller's UTF-16 buffers. Every write is bounded by the caller's capacity;
 * a result that does not fit makes the call fail.
 */
#include <stdlib.h>
#include <string.h>

#include <memory>

#include <unicode/ucal.h>
#include <unicode/ucurr.h>
#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/ulocdata.h>
#include <unicode/unum.h>
#include <unicode/ures.h>
#include <unicode/ustring.h>

#include "native/libs/System.Globalization.Native/foundation-helpers.h"
#include "native/libs/System.Globalization.Native/icu-helpers.h"
#include "native/libs/System.Globalization.Native/numeric-patterns.h"

namespace {

struct NumberFormatCloser {
  void operator()(UNumberFormat* format) const { unum_close(format); }
};
using NumberFormatPtr = std::unique_ptr<UNumberFormat, NumberFormatCloser>;

NumberFormatPtr open_number_format(const char* locale, UNumberFormatStyle style, UErrorCode* status) {
  UNumberFormat* format = unum_open(style, nullptr, 0, locale, nullptr, status);
  if (U_FAILURE(*status)) {
    unum_close(format);
    return nullptr;
  }
  return NumberFormatPtr(format);
}

// The pattern number of a formatter's pattern, or `not_found`.
int32_t GetNumericPattern(const char* locale, UNumberFormatStyle style, NumericPatternTable table, bool negative,
                          int32_t not_found) {
  UErrorCode status = U_ZERO_ERROR;
  NumberFormatPtr format = open_number_format(locale, style, &status);
  if (!format) return not_found;
  UChar pattern[256];
  int32_t length = unum_toPattern(format.get(), false, pattern, 256, &status);
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return not_found;
  std::string shape = NumericPatternShape(std::u16string_view(pattern, static_cast<size_t>(length)), negative);
  int32_t index = FindNumericPattern(shape, table);
  return index < 0 ? not_found : index;
}

bool number_attribute(const char* locale, UNumberFormatStyle style, UNumberFormatAttribute attribute, int32_t* value) {
  UErrorCode status = U_ZERO_ERROR;
  NumberFormatPtr format = open_number_format(locale, style, &status);
  if (!format) return false;
  *value = unum_getAttribute(format.get(), attribute);
  return true;
}

bool calendar_attribute(const char* locale, UCalendarAttribute attribute, int32_t* value) {
  UErrorCode status = U_ZERO_ERROR;
  UCalendar* calendar = ucal_open(nullptr, 0, locale, UCAL_DEFAULT, &status);
  if (U_SUCCESS(status)) *value = ucal_getAttribute(calendar, attribute);
  ucal_close(calendar);
  return U_SUCCESS(status);
}

UErrorCode number_symbol(const char* locale, UNumberFormatSymbol symbol, UChar* value, int32_t valueLength) {
  UErrorCode status = U_ZERO_ERROR;
  NumberFormatPtr format = open_number_format(locale, UNUM_DECIMAL, &status);
  if (format) unum_getSymbol(format.get(), symbol, value, valueLength, &status);
  return status;
}

// The ten digits, each followed by 0xFFFF, as far as the buffer allows.
UErrorCode digit_list(const char* locale, UChar* value, int32_t valueLength) {
  UErrorCode status = U_ZERO_ERROR;
  NumberFormatPtr format = open_number_format(locale, UNUM_DECIMAL, &status);
  if (!format) return status;
  int32_t position = 0;
  for (int digit = 0; digit < 10 && position < valueLength - 3; digit++) {
    UNumberFormatSymbol symbol =
        digit == 0 ? UNUM_ZERO_DIGIT_SYMBOL : static_cast<UNumberFormatSymbol>(UNUM_ONE_DIGIT_SYMBOL + digit - 1);
    int32_t room = valueLength - position - 1;  // one unit stays for the separator
    int32_t length = unum_getSymbol(format.get(), symbol, value + position, room, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || length >= room) {
      if (U_SUCCESS(status)) status = U_BUFFER_OVERFLOW_ERROR;
      return status;
    }
    position += length;
    value[position++] = 0xFFFF;
  }
  if (position < valueLength) value[position] = 0;
  return status;
}

UErrorCode am_pm(const char* locale, int32_t index, UChar* value, int32_t valueLength) {
  UErrorCode status = U_ZERO_ERROR;
  UDateFormat* format = udat_open(UDAT_DEFAULT, UDAT_DEFAULT, locale, nullptr, 0, nullptr, 0, &status);
  if (U_SUCCESS(status)) udat_getSymbols(format, UDAT_AM_PMS, index, value, valueLength, &status);
  udat_close(format);
  return status;
}

// A display string in the given display locale, again in English when ICU
// answers with its own default.
template <typename Get>
UErrorCode display_string(Get get, const char* display_locale, UChar* value, int32_t valueLength) {
  UErrorCode status = U_ZERO_ERROR;
  get(display_locale, value, valueLength, &status);
  if (status == U_USING_DEFAULT_WARNING) {
    status = U_ZERO_ERROR;
    get("en", value, valueLength, &status);
  }
  return status;
}

UErrorCode copy_chars(const char* text, UChar* value, int32_t valueLength) {
  UErrorCode status = U_ZERO_ERROR;
  u_charsToUChars_safe(text, value, valueLength, &status);
  return status;
}

UErrorCode currency_name(const char* locale, const char* display_locale, UChar* value, int32_t valueLength) {
  UErrorCode status = U_ZERO_ERROR;
  UChar code[4];
  ucurr_forLocale(locale, code, 4, &status);
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return U_FAILURE(status) ? status : U_ILLEGAL_ARGUMENT_ERROR;
  int32_t length = 0;
  const UChar* name = ucurr_getName(code, display_locale, UCURR_LONG_NAME, nullptr, &length, &status);
  if (U_FAILURE(status)) return status;
  CopyTerminated(name, length, value, valueLength, &status);
  return status;
}

UErrorCode locale_info_string(const char* locale, int32_t type, UChar* value, int32_t valueLength,
                              const char* ui_locale) {
  char code[ULOC_FULLNAME_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  auto display_name = [&](const char* display, UChar* v, int32_t n, UErrorCode* s) {
    return uloc_getDisplayName(locale, display, v, n, s);
  };
  auto display_language = [&](const char* display, UChar* v, int32_t n, UErrorCode* s) {
    return uloc_getDisplayLanguage(locale, display, v, n, s);
  };
  auto display_country = [&](const char* display, UChar* v, int32_t n, UErrorCode* s) {
    return uloc_getDisplayCountry(locale, display, v, n, s);
  };
  switch (type) {
    case 2: return display_string(display_name, ui_locale, value, valueLength);
    case 4: return display_string(display_language, locale, value, valueLength);
    case 8: return display_string(display_country, locale, value, valueLength);
    case 14: return number_symbol(locale, UNUM_DECIMAL_SEPARATOR_SYMBOL, value, valueLength);
    case 15: return number_symbol(locale, UNUM_GROUPING_SEPARATOR_SYMBOL, value, valueLength);
    case 19: return digit_list(locale, value, valueLength);
    case 20: return number_symbol(locale, UNUM_CURRENCY_SYMBOL, value, valueLength);
    case 21: return number_symbol(locale, UNUM_INTL_CURRENCY_SYMBOL, value, valueLength);
    case 22: return number_symbol(locale, UNUM_MONETARY_SEPARATOR_SYMBOL, value, valueLength);
    case 23: return number_symbol(locale, UNUM_MONETARY_GROUPING_SEPARATOR_SYMBOL, value, valueLength);
    case 40: return am_pm(locale, 0, value, valueLength);
    case 41: return am_pm(locale, 1, value, valueLength);
    case 80: return number_symbol(locale, UNUM_PLUS_SIGN_SYMBOL, value, valueLength);
    case 81: return number_symbol(locale, UNUM_MINUS_SIGN_SYMBOL, value, valueLength);
    case 89:
      uloc_getLanguage(locale, code, sizeof code, &status);
      return U_SUCCESS(status) ? copy_chars(code, value, valueLength) : status;
    case 90:
      uloc_getCountry(locale, code, sizeof code, &status);
      return U_SUCCESS(status) ? copy_chars(code, value, valueLength) : status;
    case 103:
    case 104: {
      const char* iso = type == 103 ? uloc_getISO3Language(locale) : uloc_getISO3Country(locale);
      return iso && *iso ? copy_chars(iso, value, valueLength) : U_ILLEGAL_ARGUMENT_ERROR;
    }
    case 105: return number_symbol(locale, UNUM_NAN_SYMBOL, value, valueLength);
    case 106: return number_symbol(locale, UNUM_INFINITY_SYMBOL, value, valueLength);
    case 109:
      uloc_getParent(locale, code, sizeof code, &status);
      if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return U_ILLEGAL_ARGUMENT_ERROR;
      status = copy_chars(code, value, valueLength);
      if (U_SUCCESS(status)) FixupLocaleName(value, valueLength);
      return status;
    case 111: return display_string(display_language, ui_locale, value, valueLength);
    case 114: return display_string(display_name, "en", value, valueLength);
    case 115: return display_string(display_name, locale, value, valueLength);
    case 118: return number_symbol(locale, UNUM_PERCENT_SYMBOL, value, valueLength);
    case 119: return number_symbol(locale, UNUM_PERMILL_SYMBOL, value, valueLength);
    case 4097: return display_string(display_language, "en", value, valueLength);
    case 4098: return display_string(display_country, "en", value, valueLength);
    case 4103: return currency_name(locale, "en_US", value, valueLength);
    case 4104: return currency_name(locale, locale, value, valueLength);
    default: return U_UNSUPPORTED_ERROR;
  }
}

bool locale_info_int(const char* locale, int32_t type, int32_t* value) {
  UErrorCode status = U_ZERO_ERROR;
  switch (type) {
    case 1:
      *value = static_cast<int32_t>(uloc_getLCID(locale));
      return true;
    case 13: {
      UMeasurementSystem system = ulocdata_getMeasurementSystem(locale, &status);
      if (U_FAILURE(status)) return false;
      *value = system == UMS_US ? 1 : 0;
      return true;
    }
    case 17: return number_attribute(locale, UNUM_DECIMAL, UNUM_MAX_FRACTION_DIGITS, value);
    case 25: return number_attribute(locale, UNUM_CURRENCY, UNUM_MAX_FRACTION_DIGITS, value);
    case 27:
      *value = GetNumericPattern(locale, UNUM_CURRENCY, NumericPatternTable::CurrencyPositive, false, 0);
      return true;
    case 28:
      *value = GetNumericPattern(locale, UNUM_CURRENCY, NumericPatternTable::CurrencyNegative, true, 0);
      return true;
    case 112: {
      ULayoutType layout = uloc_getCharacterOrientation(locale, &status);
      if (U_FAILURE(status)) return false;
      *value = layout == ULOC_LAYOUT_RTL ? 1 : 0;
      return true;
    }
    case 116:
      *value = GetNumericPattern(locale, UNUM_PERCENT, NumericPatternTable::PercentNegative, true, 0);
      return true;
    case 117:
      *value = GetNumericPattern(locale, UNUM_PERCENT, NumericPatternTable::PercentPositive, false, 0);
      return true;
    case 4108: {
      int32_t first = 0;
      if (!calendar_attribute(locale, UCAL_FIRST_DAY_OF_WEEK, &first)) return false;
      *value = first - 1;
      return true;
    }
    case 4109: {
      int32_t days = 0;
      if (!calendar_attribute(locale, UCAL_MINIMAL_DAYS_IN_FIRST_WEEK, &days)) return false;
      if (days == 1) *value = 0;
      else if (days == 7) *value = 1;
      else if (days >= 4 && days <= 6) *value = 2;
      else return false;
      return true;
    }
    case 4112:
      *value = GetNumericPattern(locale, UNUM_DECIMAL, NumericPatternTable::NumberNegative, true, 1);
      return true;
    default: return false;
  }
}

}  // namespace

PALEXPORT int32_t GlobalizationNative_GetLocales(UChar* value, int32_t valueLength) {
  int32_t count = uloc_countAvailable();
  if (count <= 0) return -1;
  int32_t total = 0;
  for (int32_t i = 0; i < count; i++) {
    const char* name = uloc_getAvailable(i);
    size_t length = name ? strlen(name) : 0;
    if (length == 0) return -2;
    if (length > 0xFFFF) return -2;
    int32_t entry = static_cast<int32_t>(length) + 1;
    if (value) {
      if (total + entry > valueLength) return -3;
      value[total] = static_cast<UChar>(length);
      for (size_t j = 0; j < length; j++) value[total + 1 + j] = name[j] == '_' ? u'-' : static_cast<UChar>(name[j]);
    }
    total += entry;
  }
  return total;
}

PALEXPORT int32_t GlobalizationNative_GetLocaleName(const UChar* localeName, UChar* value, int32_t valueLength) {
  char locale[kLocaleNameCapacity];
  UErrorCode status = U_ZERO_ERROR;
  GetLocale(localeName, locale, kLocaleNameCapacity, true, &status);
  u_charsToUChars_safe(locale, value, valueLength, &status);
  if (U_FAILURE(status)) return 0;
  FixupLocaleName(value, valueLength);
  return 1;
}

PALEXPORT int32_t GlobalizationNative_GetDefaultLocaleName(UChar* value, int32_t valueLength) {
  std::string locale = uloc_getDefault();
  if (locale == "en_US_POSIX") locale.clear();
  if (locale.empty()) {
    char* detected = DetectDefaultAppleLocaleName();
    if (detected) locale = detected;
    free(detected);
  }
  char base[kLocaleNameCapacity];
  UErrorCode status = U_ZERO_ERROR;
  uloc_getBaseName(locale.c_str(), base, kLocaleNameCapacity, &status);
  if (status == U_STRING_NOT_TERMINATED_WARNING) return 0;
  u_charsToUChars_safe(base, value, valueLength, &status);
  if (U_FAILURE(status)) return 0;
  FixupLocaleName(value, valueLength);
  char collation[ULOC_KEYWORDS_CAPACITY];
  int32_t collation_length = uloc_getKeywordValue(locale.c_str(), "collation", collation, sizeof collation, &status);
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return 0;
  if (collation_length > 0) {
    int32_t length = u_strlen(value);
    if (length + 1 + collation_length >= valueLength) return 0;
    value[length] = u'_';
    u_charsToUChars(collation, value + length + 1, collation_length + 1);
  }
  return 1;
}

PALEXPORT int32_t GlobalizationNative_IsPredefinedLocale(const UChar* localeName) {
  char locale[kLocaleNameCapacity];
  UErrorCode status = U_ZERO_ERROR;
  GetLocale(localeName, locale, kLocaleNameCapacity, false, &status);
  if (U_FAILURE(status)) return 0;
  UResourceBundle* bundle = ures_open(nullptr, locale, &status);
  ures_close(bundle);
  return status == U_ZERO_ERROR ? 1 : 0;
}

PALEXPORT int32_t GlobalizationNative_GetLocaleTimeFormat(const UChar* localeName, int32_t shortFormat, UChar* value,
                                                          int32_t valueLength) {
  char locale[kLocaleNameCapacity];
  UErrorCode status = U_ZERO_ERROR;
  GetLocale(localeName, locale, kLocaleNameCapacity, false, &status);
  if (U_FAILURE(status)) return 0;
  UDateFormat* format =
      udat_open(shortFormat ? UDAT_SHORT : UDAT_MEDIUM, UDAT_NONE, locale, nullptr, 0, nullptr, 0, &status);
  if (U_SUCCESS(status)) udat_toPattern(format, false, value, valueLength, &status);
  udat_close(format);
  return UErrorCodeToBool(status) && status != U_STRING_NOT_TERMINATED_WARNING;
}

PALEXPORT int32_t GlobalizationNative_GetLocaleInfoInt(const UChar* localeName, int32_t type, int32_t* value) {
  char locale[kLocaleNameCapacity];
  UErrorCode status = U_ZERO_ERROR;
  GetLocale(localeName, locale, kLocaleNameCapacity, false, &status);
  if (U_FAILURE(status)) return 0;
  return locale_info_int(locale, type, value) ? 1 : 0;
}

PALEXPORT int32_t GlobalizationNative_GetLocaleInfoGroupingSizes(const UChar* localeName, int32_t type,
                                                                 int32_t* primaryGroupSize,
                                                                 int32_t* secondaryGroupSize) {
  char locale[kLocaleNameCapacity];
  UErrorCode status = U_ZERO_ERROR;
  GetLocale(localeName, locale, kLocaleNameCapacity, false, &status);
  if (U_FAILURE(status)) return 0;
  UNumberFormatStyle style;
  if (type == 16) style = UNUM_DECIMAL;
  else if (type == 24) style = UNUM_CURRENCY;
  else return 0;
  NumberFormatPtr format = open_number_format(locale, style, &status);
  if (!format) return 0;
  *primaryGroupSize = unum_getAttribute(format.get(), UNUM_GROUPING_SIZE);
  *secondaryGroupSize = unum_getAttribute(format.get(), UNUM_SECONDARY_GROUPING_SIZE);
  return 1;
}

PALEXPORT int32_t GlobalizationNative_GetLocaleInfoString(const UChar* localeName, int32_t type, UChar* value,
                                                          int32_t valueLength, const UChar* uiLocaleName) {
  char locale[kLocaleNameCapacity];
  char ui_locale[kLocaleNameCapacity];
  UErrorCode status = U_ZERO_ERROR;
  GetLocale(localeName, locale, kLocaleNameCapacity, false, &status);
  if (U_FAILURE(status)) return 0;
  GetLocale(uiLocaleName, ui_locale, kLocaleNameCapacity, false, &status);
  if (U_FAILURE(status)) return 0;
  status = locale_info_string(locale, type, value, valueLength, ui_locale);
  return UErrorCodeToBool(status) && status != U_STRING_NOT_TERMINATED_WARNING;
}
