/*
 * Calendar data answered by Foundation for the hybrid mode, as heap UTF-8:
 * a pattern, or a list of values joined with "||".
 */
#include <string>
#include <vector>

#include "native/libs/System.Globalization.Native/calendar-ids.h"
#include "native/libs/System.Globalization.Native/foundation-helpers.h"
#include "native/libs/System.Globalization.Native/globalization-native.h"
#include "platform/foundation-locale.h"

namespace {

// Answers one numbered request with date data from Foundation for a locale and a calendar. The
// exported function resolves both identifiers once, then its switch picks a pattern, a symbol set
// or the calendar keyword. Lists are flattened by joined, so {"a", "b"} becomes a||b and an empty
// list becomes an empty string. Supported requests end in heap_utf8, because the local strings die
// on return; an unknown request gives null.
std::string joined(const std::vector<std::string>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); i++) {
    if (i) out += "||";
    out += values[i];
  }
  return out;
}

std::string symbols(const std::string& locale, NSDateSymbols kind, const std::string& calendar) {
  return joined(ns_date_symbols(locale, kind, calendar));
}

}  // namespace

PALEXPORT const char* GlobalizationNative_GetCalendarInfoNative(const char* localeName, uint16_t calendarId,
                                                                int32_t dataType) {
  std::string locale = LocaleFromIdentifier(localeName);
  // KOREA becomes "gregorian" here, so the patterns and symbols below that take a calendar are
  // Gregorian for it.
  std::string calendar = GetFoundationCalendarName(calendarId);
  auto format = [&](NSDateFormatterStyle style) {
    return ns_date_format(locale, style, NSDateFormatterStyle::none, calendar);
  };
  switch (dataType) {
    case 1: return heap_utf8(calendar);
    // The template names the wanted fields and the locale arranges them; the calendar is not
    // passed.
    case 2: return heap_utf8(ns_date_format_from_template(locale, "MMMMd"));
    case 3:
      return heap_utf8(joined({format(NSDateFormatterStyle::shortStyle), format(NSDateFormatterStyle::medium),
                               ns_date_format_from_template(locale, "yMd")}));
    case 4: return heap_utf8(joined({format(NSDateFormatterStyle::longStyle), format(NSDateFormatterStyle::full)}));
    case 5: return heap_utf8(ns_date_format_from_template(locale, "MMMM yyyy"));
    case 6: return heap_utf8(symbols(locale, NSDateSymbols::standalone_weekdays, calendar));
    case 7: return heap_utf8(symbols(locale, NSDateSymbols::short_standalone_weekdays, calendar));
    case 8: return heap_utf8(symbols(locale, NSDateSymbols::standalone_months, calendar));
    case 9: return heap_utf8(symbols(locale, NSDateSymbols::short_standalone_months, calendar));
    case 10: return heap_utf8(symbols(locale, NSDateSymbols::very_short_standalone_weekdays, calendar));
    case 11: return heap_utf8(symbols(locale, NSDateSymbols::months, calendar));
    case 12: return heap_utf8(symbols(locale, NSDateSymbols::short_months, calendar));
    case 13:
    // Both era requests share one answer, the era symbols of the calendar.
    case 14: return heap_utf8(symbols(locale, NSDateSymbols::eras, calendar));
    default: return nullptr;
  }
}
