/*
 * Calendars from ICU: which calendars a culture uses, their names,
 * patterns, day, month and era names, and the start dates of the Japanese
 * eras. Lists go to the caller's callback one value at a time.
 */
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <string>
#include <vector>

#include <unicode/ucal.h>
#include <unicode/udat.h>
#include <unicode/udatpg.h>
#include <unicode/uenum.h>
#include <unicode/uldnames.h>
#include <unicode/uloc.h>
#include <unicode/ures.h>
#include <unicode/ustring.h>

#include "native/libs/System.Globalization.Native/calendar-ids.h"
#include "native/libs/System.Globalization.Native/icu-helpers.h"

namespace {

// Answers calendar queries from ICU. The culture queries turn the caller's locale into an ICU
// name, open an ICU object for it, read from it and close it; ICU calls handed a failed status do
// nothing, which lets several be chained before one check. The table of numbers and keywords
// serves both directions: one lookup filters the calendars ICU lists for a culture, the other
// supplies the locale keyword or resource key for names. List values leave through emit one by
// one, so a call that fails late may already have delivered some. The Japanese era functions
// instead probe a calendar with a fixed locale.
struct CalendarName {
  CalendarId id;
  const char* keyword;
};

// In the order a culture's calendar keywords are matched.
constexpr CalendarName kCalendarNames[] = {
    {GREGORIAN, "gregorian"}, {JAPAN, "japanese"}, {THAI, "buddhist"},   {HEBREW, "hebrew"},
    {KOREA, "dangi"},         {PERSIAN, "persian"}, {HIJRI, "islamic"},   {UMALQURA, "islamic-umalqura"},
    {TAIWAN, "roc"},
};

// The keyword is needed because ja_JP alone gives a Gregorian calendar, which has no Japanese
// eras.
const char kJapaneseLocale[] = "ja_JP@calendar=japanese";

// Compares whole keywords without regard to case, so "islamic-umalqura" does not stop at the
// earlier "islamic" entry. On false, id is left unset.
bool keyword_to_id(const char* keyword, CalendarId* id) {
  for (const CalendarName& name : kCalendarNames)
    if (strcasecmp(keyword, name.keyword) == 0) {
      *id = name.id;
      return true;
    }
  return false;
}

// No length is passed on, so text must end in NUL. That is why the pattern functions below refuse
// an unterminated result.
void emit(EnumCalendarInfoCallback callback, const void* context, const UChar* text) { callback(text, context); }

// A formatter's pattern for a date style with no time, to the callback.
bool EnumDatePatterns(const char* locale, UDateFormatStyle style, EnumCalendarInfoCallback callback,
                      const void* context) {
  UErrorCode status = U_ZERO_ERROR;
  // udat_open takes the time style first and the date style second.
  UDateFormat* format = udat_open(UDAT_NONE, style, locale, nullptr, 0, nullptr, 0, &status);
  UChar pattern[256];
  if (U_SUCCESS(status)) udat_toPattern(format, false, pattern, 256, &status);
  udat_close(format);
  // A pattern of exactly 256 units fills the buffer with no room for the NUL, and ICU reports that
  // only as a warning, which U_FAILURE does not catch. The longest pattern that passes has 255
  // units.
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return false;
  emit(callback, context, pattern);
  return true;
}

// Delivers the locale's preferred pattern for the fields named in skeleton. The skeleton must end
// in NUL, since its length is given as -1.
bool EnumBestPattern(const char* locale, const UChar* skeleton, EnumCalendarInfoCallback callback,
                     const void* context) {
  UErrorCode status = U_ZERO_ERROR;
  UDateTimePatternGenerator* generator = udatpg_open(locale, &status);
  UChar pattern[256];
  if (U_SUCCESS(status)) udatpg_getBestPattern(generator, skeleton, -1, pattern, 256, &status);
  udatpg_close(generator);
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return false;
  emit(callback, context, pattern);
  return true;
}

// Reads names of one kind, from index first upwards, out of a formatter whose calendar is swapped
// for the requested one. It stops with false at the first name that cannot be read; earlier names
// have already reached the callback.
bool EnumSymbols(const char* locale, uint16_t calendarId, UDateFormatSymbolType type, int32_t first,
                 EnumCalendarInfoCallback callback, const void* context) {
  UErrorCode status = U_ZERO_ERROR;
  UDateFormat* format = udat_open(UDAT_DEFAULT, UDAT_DEFAULT, locale, nullptr, 0, nullptr, 0, &status);
  char with_calendar[ULOC_FULLNAME_CAPACITY];
  // The keyword is edited in place, so this works on a copy. For example, th_TH with THAI becomes
  // th_TH@calendar=buddhist, and ucal_open picks the calendar from that.
  snprintf(with_calendar, sizeof with_calendar, "%s", locale);
  uloc_setKeywordValue("calendar", GetCalendarName(calendarId), with_calendar, sizeof with_calendar, &status);
  UCalendar* calendar = ucal_open(nullptr, 0, with_calendar, UCAL_DEFAULT, &status);
  // The formatter takes its own copy of the calendar, so ours can be closed right after.
  if (U_SUCCESS(status)) udat_setCalendar(format, calendar);
  ucal_close(calendar);
  bool ok = U_SUCCESS(status);
  int32_t count = ok ? udat_countSymbols(format, type) : 0;
  std::vector<UChar> heap;
  for (int32_t i = first; ok && i < count; i++) {
    UChar small[100];
    UErrorCode symbol_status = U_ZERO_ERROR;
    int32_t length = udat_getSymbols(format, type, i, small, 100, &symbol_status);
    const UChar* symbol = small;
    // A name of exactly 100 units gives the warning and a longer one the overflow error. Either
    // way length is the full size without the NUL, so a name of 120 units is read again into 121.
    if (symbol_status == U_BUFFER_OVERFLOW_ERROR || symbol_status == U_STRING_NOT_TERMINATED_WARNING) {
      heap.assign(static_cast<size_t>(length) + 1, 0);
      // The overflow error must be cleared first, or the second read would return without doing
      // anything.
      symbol_status = U_ZERO_ERROR;
      udat_getSymbols(format, type, i, heap.data(), length + 1, &symbol_status);
      symbol = heap.data();
    }
    ok = U_SUCCESS(symbol_status);
    if (ok) emit(callback, context, symbol);
  }
  udat_close(format);
  return ok;
}

// The narrow era names from the culture's resource bundle, walking up the
// parent cultures; the era names when no culture has them.
bool EnumAbbrevEraNames(const char* locale, uint16_t calendarId, EnumCalendarInfoCallback callback,
                        const void* context) {
  char name[ULOC_FULLNAME_CAPACITY];
  snprintf(name, sizeof name, "%s", locale);
  const char* keyword = GetCalendarName(calendarId);
  // The name gets shorter on each pass: ja_JP, then ja, then the empty parent, which ends the
  // loop.
  while (name[0] != '\0') {
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle* bundle = ures_open(nullptr, name, &status);
    // When one key is missing, the later lookups see the failed status and do nothing, so a single
    // check after the chain is enough.
    UResourceBundle* calendars = ures_getByKey(bundle, "calendar", nullptr, &status);
    UResourceBundle* calendar = ures_getByKey(calendars, keyword, nullptr, &status);
    UResourceBundle* eras = ures_getByKey(calendar, "eras", nullptr, &status);
    UResourceBundle* narrow = ures_getByKey(eras, "narrow", nullptr, &status);
    bool found = U_SUCCESS(status);
    for (int32_t i = 0, n = found ? ures_getSize(narrow) : 0; i < n; i++) {
      UErrorCode item_status = U_ZERO_ERROR;
      int32_t length = 0;
      const UChar* era = ures_getStringByIndex(narrow, i, &length, &item_status);
      // An unreadable entry is left out without failing the whole list.
      if (U_FAILURE(item_status)) continue;
      std::u16string copy(era, static_cast<size_t>(length));
      emit(callback, context, copy.c_str());
    }
    ures_close(narrow);
    ures_close(eras);
    ures_close(calendar);
    ures_close(calendars);
    ures_close(bundle);
    if (found) return true;
    char parent[ULOC_FULLNAME_CAPACITY];
    // After a failed lookup the status still holds that error, and uloc_getParent would do nothing
    // with it.
    status = U_ZERO_ERROR;
    uloc_getParent(name, parent, sizeof parent, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) break;
    // This fits because both buffers have the same size and parent is known to be terminated.
    strcpy(name, parent);
  }
  return EnumSymbols(locale, calendarId, UDAT_ERAS, 0, callback, context);
}

// The caller closes the calendar and must check status before relying on it.
UCalendar* open_japanese_calendar(UErrorCode* status) {
  return ucal_open(nullptr, 0, kJapaneseLocale, UCAL_DEFAULT, status);
}

}  // namespace

const char* GetCalendarName(uint16_t calendarId) {
  for (const CalendarName& name : kCalendarNames)
    if (name.id == calendarId) return name.keyword;
  return "gregorian";
}

const char* GetFoundationCalendarName(uint16_t calendarId) {
  return calendarId == KOREA ? "gregorian" : GetCalendarName(calendarId);
}

// Stores the calendar numbers in ICU's order and returns how many were written, at most capacity.
// A locale that cannot be resolved gives 0.
PALEXPORT int32_t GlobalizationNative_GetCalendars(const UChar* localeName, uint16_t* calendars, int32_t capacity) {
  char locale[kLocaleNameCapacity];
  UErrorCode status = U_ZERO_ERROR;
  GetLocale(localeName, locale, kLocaleNameCapacity, false, &status);
  if (U_FAILURE(status)) return 0;
  // Passing true limits the list to calendars commonly used in the locale, the preferred one
  // first.
  UEnumeration* values = ucal_getKeywordValuesForLocale("calendar", locale, true, &status);
  int32_t count = U_SUCCESS(status) ? uenum_count(values, &status) : 0;
  int32_t written = 0;
  for (int32_t i = 0; U_SUCCESS(status) && i < count && written < capacity; i++) {
    const char* keyword = uenum_next(values, nullptr, &status);
    CalendarId id;
    // A keyword without a table entry, such as "islamic-civil", is skipped and uses no slot, which
    // is why i and written are bounded separately.
    if (U_SUCCESS(status) && keyword && keyword_to_id(keyword, &id)) calendars[written++] = id;
  }
  uenum_close(values);
  return written;
}

// Handles only the two requests with a single value, the calendar's display name (1) and the
// month-day pattern (2), written straight to the caller's buffer. Other data types give
// UnknownError.
PALEXPORT ResultCode GlobalizationNative_GetCalendarInfo(const UChar* localeName, uint16_t calendarId,
                                                         int32_t dataType, UChar* result, int32_t resultCapacity) {
  char locale[kLocaleNameCapacity];
  UErrorCode status = U_ZERO_ERROR;
  GetLocale(localeName, locale, kLocaleNameCapacity, false, &status);
  if (U_FAILURE(status)) return UnknownError;
  if (dataType == 1) {
    ULocaleDisplayNames* names = uldn_open(locale, ULDN_STANDARD_NAMES, &status);
    // If opening failed, this call does nothing and the original error reaches GetResultCode.
    uldn_keyValueDisplayName(names, "calendar", GetCalendarName(calendarId), result, resultCapacity, &status);
    uldn_close(names);
    return GetResultCode(status);
  }
  if (dataType == 2) {
    UDateTimePatternGenerator* generator = udatpg_open(locale, &status);
    udatpg_getBestPattern(generator, u"MMMMd", -1, result, resultCapacity, &status);
    udatpg_close(generator);
    return GetResultCode(status);
  }
  return UnknownError;
}

PALEXPORT int32_t GlobalizationNative_EnumCalendarInfo(EnumCalendarInfoCallback callback, const UChar* localeName,
                                                       uint16_t calendarId, int32_t dataType, const void* context) {
  char locale[kLocaleNameCapacity];
  UErrorCode status = U_ZERO_ERROR;
  GetLocale(localeName, locale, kLocaleNameCapacity, false, &status);
  if (U_FAILURE(status) || !callback) return 0;
  switch (dataType) {
    case 3:
      // The callback receives short, medium, then yMd; the first failure stops the chain and makes
      // the result 0.
      return EnumDatePatterns(locale, UDAT_SHORT, callback, context) &&
             EnumDatePatterns(locale, UDAT_MEDIUM, callback, context) &&
             EnumBestPattern(locale, u"yMd", callback, context);
    case 4:
      return EnumDatePatterns(locale, UDAT_FULL, callback, context) &&
             EnumDatePatterns(locale, UDAT_LONG, callback, context);
    case 5: return EnumBestPattern(locale, u"yMMMM", callback, context);
    // ICU numbers weekdays from 1 (Sunday) and leaves index 0 empty, so weekday lists start at 1
    // and give seven names. Month and era lists start at 0.
    case 6: return EnumSymbols(locale, calendarId, UDAT_STANDALONE_WEEKDAYS, 1, callback, context);
    case 7: return EnumSymbols(locale, calendarId, UDAT_STANDALONE_SHORT_WEEKDAYS, 1, callback, context);
    case 8: return EnumSymbols(locale, calendarId, UDAT_STANDALONE_MONTHS, 0, callback, context);
    case 9: return EnumSymbols(locale, calendarId, UDAT_STANDALONE_SHORT_MONTHS, 0, callback, context);
    case 10: return EnumSymbols(locale, calendarId, UDAT_STANDALONE_SHORTER_WEEKDAYS, 1, callback, context);
    case 11: return EnumSymbols(locale, calendarId, UDAT_MONTHS, 0, callback, context);
    case 12: return EnumSymbols(locale, calendarId, UDAT_SHORT_MONTHS, 0, callback, context);
    case 13: return EnumSymbols(locale, calendarId, UDAT_ERAS, 0, callback, context);
    case 14: return EnumAbbrevEraNames(locale, calendarId, callback, context);
    default: return 0;
  }
}

PALEXPORT int32_t GlobalizationNative_GetLatestJapaneseEra(void) {
  UErrorCode status = U_ZERO_ERROR;
  UCalendar* calendar = open_japanese_calendar(&status);
  // The extended year of this calendar is the Gregorian year, and 9999 lies beyond the start of
  // every era ICU knows, so the era read back is the newest one.
  ucal_set(calendar, UCAL_EXTENDED_YEAR, 9999);
  int32_t era = U_SUCCESS(status) ? ucal_get(calendar, UCAL_ERA, &status) : 0;
  ucal_close(calendar);
  return U_SUCCESS(status) ? era : 0;
}

// Finds the first day of an era by probing, since the ICU calendar API used here has no direct
// query for it. The outputs start at -1, but startYear may be filled in even when the result is 0,
// so only a nonzero result vouches for all three.
PALEXPORT int32_t GlobalizationNative_GetJapaneseEraStartDate(int32_t era, int32_t* startYear, int32_t* startMonth,
                                                              int32_t* startDay) {
  *startYear = *startMonth = *startDay = -1;
  UErrorCode status = U_ZERO_ERROR;
  UCalendar* calendar = open_japanese_calendar(&status);
  bool found = false;
  if (U_SUCCESS(status)) {
    ucal_set(calendar, UCAL_ERA, era);
    // Year 1 of an era maps to the Gregorian year it began in; for Reiwa that is 2019.
    ucal_set(calendar, UCAL_YEAR, 1);
    *startYear = ucal_get(calendar, UCAL_EXTENDED_YEAR, &status);
    // January 1 of that year usually still belongs to the previous era, which makes it a starting
    // point for walking forward.
    ucal_set(calendar, UCAL_MONTH, 0);
    ucal_set(calendar, UCAL_DATE, 1);
    // For Reiwa, the first days of January to April 2019 are still Heisei and May 1 matches.
    // Thirteen passes reach January 1 of the next year, needed for an era that begins after
    // December 1: Showa began on December 25, 1926 and first matches on January 1, 1927.
    for (int month = 0; month < 13 && U_SUCCESS(status) && !found; month++) {
      if (ucal_get(calendar, UCAL_ERA, &status) == era) {
        // Step back to the last day of the previous era, then forward again.
        for (int day = 0; day < 31 && U_SUCCESS(status); day++) {
          // Heisei first matches on February 1, 1989. Stepping back 25 days reaches January 7,
          // still Showa, and one day forward gives January 8. Since months are probed one apart,
          // 31 steps are enough.
          ucal_add(calendar, UCAL_DATE, -1, &status);
          if (ucal_get(calendar, UCAL_ERA, &status) != era) {
            // ICU counts months from 0, so 1 is added to the month when it is stored.
            ucal_add(calendar, UCAL_DATE, 1, &status);
            *startMonth = ucal_get(calendar, UCAL_MONTH, &status) + 1;
            *startDay = ucal_get(calendar, UCAL_DATE, &status);
            found = U_SUCCESS(status);
            break;
          }
        }
        break;
      }
      ucal_add(calendar, UCAL_MONTH, 1, &status);
    }
  }
  ucal_close(calendar);
  return found && U_SUCCESS(status);
}
